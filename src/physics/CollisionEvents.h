#pragma once

#include "physics/PairList.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Called with the first and second entity of a pair.
using CollisionHandler = std::function<void(Entity* first, Entity* second)>;

// The subscription point for the six collision and trigger events. Nothing in the game
// subscribes; scripts poll PhysicsSys::GetContacts instead.
class CollisionEvents
{
public:
    static constexpr const char* kCollisionEnter = "OnCollisionEnter";
    static constexpr const char* kCollisionStay = "OnCollisionStay";
    static constexpr const char* kCollisionExit = "OnCollisionExit";
    static constexpr const char* kTriggerEnter = "OnTriggerEnter";
    static constexpr const char* kTriggerStay = "OnTriggerStay";
    static constexpr const char* kTriggerExit = "OnTriggerExit";
    static constexpr std::array<const char*, 6> kNames{kCollisionEnter, kCollisionStay, kCollisionExit,
                                                       kTriggerEnter,   kTriggerStay,   kTriggerExit};

    // Adds `handler` under one of the six names, after the ones already there. Any other
    // name is refused (false) with a diagnostic: nothing would ever call it.
    bool Subscribe(const std::string& name, CollisionHandler handler);
    // Calls every handler of `name` in subscription order. Handlers may subscribe more
    // handlers (called from the next dispatch on) and destroy entities: `pair` is read
    // before every call, and once a destroyed entity has blanked it (PairList::Forget)
    // no further handler is called with it.
    void Dispatch(std::string_view name, const EntityPair& pair) const;
    bool Empty() const { return m_handlerCount == 0; }
    void Clear();

private:
    std::unordered_map<std::string, std::vector<CollisionHandler>> m_handlers;
    size_t m_handlerCount = 0;
};
