/*
 * Condenses the state of the world into one 64-bit number by running chosen fields of each entity
 * through a single hash. The order of entities and fields is part of the result, so adding,
 * dropping or moving a field makes the digests in existing recordings differ. Fields go in one by
 * one, not as whole structs, which keeps padding bytes out of the hash.
 */
#include "app/StateDigest.h"

#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"

#include <cstdio>
#include <cstring>

namespace
{
// FNV-1a, 64 bits: small, stable across builds and machines, enough to tell states apart.
class Fingerprint
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            m_value ^= bytes[i];
            m_value *= 0x100000001b3ull;
        }
    }
    // Hashes the bytes as they lie in memory, so T must be a plain value without padding or
    // pointers. 0.0 and -0.0 give different results.
    template <class T> void Value(const T& value) { Bytes(&value, sizeof value); }
    void Vector(const Vec3& v)
    {
        Value(v.x);
        Value(v.y);
        Value(v.z);
    }
    uint64_t Result() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};
} // namespace

uint64_t StateDigest()
{
    Fingerprint print;
    // Without a factory the digest is the hash's starting value, the same as for a world with no
    // entities.
    if (!FactorySys::HasInstance())
        return print.Result();
    for (const auto& entity : FactorySys::Instance()->m_entities)
    {
        print.Value(entity->m_uid);
        print.Bytes(entity->m_name.data(), entity->m_name.size());
        print.Value(entity->m_active);
        // A component the entity lacks adds nothing to the hash.
        if (const auto* transform = entity->GetComponent<TransformComponent>())
        {
            print.Vector(transform->m_position);
            print.Vector(transform->m_scale);
            print.Value(transform->m_theta);
        }
        if (const auto* body = entity->GetComponent<RigidBody>())
        {
            print.Value(body->state);
            print.Vector(body->velocity);
            print.Vector(body->acceleration);
            print.Value(body->grounded);
            print.Value(body->ghost);
            print.Value(body->inWater);
            print.Value(body->m_enabled);
        }
    }
    return print.Result();
}

std::string StateDigestText()
{
    // The leading zeros matter, because a replay compares digests as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(StateDigest()));
    return text;
}
