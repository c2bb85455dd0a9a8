#pragma once

// Base header: any folder may include it.

#include <cstdint>

enum MessageId : int32_t
{
    MSG_QUIT = 4,
};

// A message the engine broadcasts to every system; lives on the sender's stack.
struct Message
{
    explicit Message(int32_t id) : m_id(id) {}
    virtual ~Message() = default;

    int32_t m_id;
};
