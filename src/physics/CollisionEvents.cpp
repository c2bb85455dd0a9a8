/*
 * Keeps collision handlers by event name and runs them, in subscription order, for a pair of
 * entities.
 */
#include "physics/CollisionEvents.h"

#include "core/Log.h"

#include <algorithm>

bool CollisionEvents::Subscribe(const std::string& name, CollisionHandler handler)
{
    if (!handler || std::find(kNames.begin(), kNames.end(), std::string_view(name)) == kNames.end())
    {
        Log("PhysicsSys::Subscribe::No event \"" + name + "\"");
        return false;
    }
    m_handlers[name].push_back(std::move(handler));
    ++m_handlerCount;
    return true;
}

void CollisionEvents::Dispatch(std::string_view name, const EntityPair& pair) const
{
    const auto found = m_handlers.find(std::string(name));
    if (found == m_handlers.end())
        return;
    const std::vector<CollisionHandler>& handlers = found->second;
    // Taken before the loop: if the first of two handlers subscribes a third, that one waits for
    // the next dispatch.
    const size_t count = handlers.size();
    // The pair is a reference compared again before each handler, so emptying it skips the rest.
    for (size_t i = 0; i < count && pair != EntityPair{}; ++i)
    {
        // A copy: the handler may subscribe another one and so move the vector.
        const CollisionHandler handler = handlers[i];
        handler(pair.first, pair.second);
    }
}

void CollisionEvents::Clear()
{
    m_handlers.clear();
    m_handlerCount = 0;
}
