#pragma once

// Base header: any folder may include it.

#include <atomic>
#include <cstdint>

// Process-wide stamps that only ever grow: a value is handed out once. Whoever keeps something
// it looked up, together with the stamp of what it looked in, can tell whether that changed
// since, even when it was destroyed and made anew in between. Never 0.
inline uint64_t NextChangeStamp()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
