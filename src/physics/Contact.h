#pragma once

#include "core/Vec.h"
#include "physics/PendingRemovals.h"

#include <cstdint>
#include <span>
#include <vector>

class RigidBody;
class TransformComponent;

// One pair of overlapping boxes found in the current step.
struct Contact
{
    RigidBody* first = nullptr;  // body of the pair's first collider (earlier in the bodies table)
    RigidBody* second = nullptr; // body of the second collider
    Vec3 firstMove{};            // displacement given to `first` by the last position correction
    Vec3 secondMove{};           // displacement given to `second` by that correction
    Vec3 normal{};               // unit axis from `second` towards `first` (±x or ±y)
    float penetration = 0.0f;    // overlap depth along `normal`; shrinks as corrections proceed
    float restitution = 0.0f;    // the smaller of the two bodies' restitutions
    float friction = 0.0f;       // sqrt of the product of the bodies' frictions; no pass applies it
    float impulse = 0.0f;        // impulse of the last velocity correction; 0 when found separating
    bool trigger = false;        // either body is a ghost; the resolution passes skip it
    // The owners' transforms as the box test found them, so that corrections need no
    // lookup; null in a record made by hand, which then looks them up.
    TransformComponent* firstTransform = nullptr;
    TransformComponent* secondTransform = nullptr;
};

// The contacts of one step, overwritten from index 0 at every step. It starts with
// room for kInitialCapacity records and grows when a step finds more, up to its limit
// (kMaxRecords unless the physics system sets more): past that further contacts are
// counted as dropped, since a pile of bodies all overlapping one another would otherwise
// make the resolution passes run for minutes.
class ContactTable
{
public:
    static constexpr size_t kInitialCapacity = 1024;
    static constexpr size_t kMaxRecords = 16384;

    void SetLimit(size_t limit) { m_limit = limit; }
    size_t Limit() const { return m_limit; }

    ContactTable() : m_records(kInitialCapacity) {}

    // A cleared record at index Count(), Count() growing by one; null (counted in
    // Dropped()) when the table is full.
    Contact* Append();
    // Count() and Dropped() become 0; the storage is kept.
    void Clear()
    {
        m_forgotten.Clear();
        m_count = 0;
        m_dropped = 0;
        ++m_version;
    }
    // Removes every record that names `body`, keeping the order of the others (a body
    // leaving its system must not stay reachable through the table). The records go when the
    // table is next read or appended to, in one pass for every body forgotten since, so that
    // unloading many bodies costs one walk of the table.
    void Forget(const RigidBody* body);

    // Contacts found since the last Clear that did not fit.
    uint64_t Dropped() const { return m_dropped; }
    uint32_t Count() const
    {
        RemoveForgotten();
        return m_count;
    }
    // Grows with every Append, Clear and Forget: which bodies touch which may have changed.
    uint64_t Version() const { return m_version; }
    size_t Capacity() const { return m_records.size(); }
    Contact& operator[](size_t index)
    {
        RemoveForgotten();
        return m_records[index];
    }
    const Contact& operator[](size_t index) const
    {
        RemoveForgotten();
        return m_records[index];
    }
    // The valid records, in table order.
    std::span<Contact> Records() { return {m_records.data(), Count()}; }
    std::span<const Contact> Records() const { return {m_records.data(), Count()}; }

private:
    void RemoveForgotten() const
    {
        if (!m_forgotten.Empty())
            RemoveForgottenNow();
    }
    void RemoveForgottenNow() const;

    // Mutable: the forgotten records are only taken out when the table is next read.
    mutable std::vector<Contact> m_records;
    mutable uint32_t m_count = 0;
    mutable PendingRemovals m_forgotten;
    uint64_t m_dropped = 0;
    uint64_t m_version = 1;
    size_t m_limit = kMaxRecords;
};
