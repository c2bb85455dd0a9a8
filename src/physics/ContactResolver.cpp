#include "physics/ContactResolver.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kPassesPerContact = 5;

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void MoveOwner(RigidBody& body, TransformComponent* transform, const Vec3& move)
{
    if (!transform && body.m_owner)
        transform = body.m_owner->GetComponent<TransformComponent>();
    if (transform)
        transform->TranslateMovable(move);
}

// What a correction of one contact tells the others about its two bodies.
struct Correction
{
    const RigidBody* first;
    const RigidBody* second;
    Vec3 firstMove;
    Vec3 secondMove;
};

Correction CorrectionOf(const Contact& contact)
{
    return {contact.first, contact.second, contact.firstMove, contact.secondMove};
}

void ApplyCorrection(Contact& contact, const Correction& k)
{
    if (contact.first == k.first)
        contact.penetration -= Dot(k.firstMove, contact.normal);
    else if (contact.first == k.second)
        contact.penetration -= Dot(k.secondMove, contact.normal);
    if (contact.second == k.first)
        contact.penetration += Dot(k.firstMove, contact.normal);
    else if (contact.second == k.second)
        contact.penetration += Dot(k.secondMove, contact.normal);
}

bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

bool TakesPenetrationPass(const Contact& contact, float epsilon)
{
    return !contact.trigger && contact.penetration >= epsilon;
}

bool TakesVelocityPass(const Contact& contact, float separating)
{
    return !contact.trigger && separating < 0.0f;
}
} // namespace

float SeparatingVelocity(const Contact& contact)
{
    return Dot(contact.first->velocity - contact.second->velocity, contact.normal);
}

void CorrectPenetration(Contact& contact, float share)
{
    RigidBody& first = *contact.first;
    RigidBody& second = *contact.second;
    const float total = 1.0f / first.mass + 1.0f / second.mass;
    const float m = contact.penetration / total;
    const Vec3& n = contact.normal;
    contact.firstMove = {};
    contact.secondMove = {};
    if (first.state != RigidBody::Static)
        contact.firstMove = {n.x * m * share / first.mass, n.y * m * share / first.mass,
                             n.z * m * share / first.mass};
    if (second.state != RigidBody::Static)
        contact.secondMove = {-n.x * m * share / second.mass, -n.y * m * share / second.mass,
                              -n.z * m * share / second.mass};
    if (first.state != RigidBody::Static)
        MoveOwner(first, contact.firstTransform, contact.firstMove);
    if (second.state != RigidBody::Static)
        MoveOwner(second, contact.secondTransform, contact.secondMove);
}

bool CorrectVelocity(Contact& contact, float dt)
{
    RigidBody& first = *contact.first;
    RigidBody& second = *contact.second;
    const float separating = SeparatingVelocity(contact);
    if (separating > 0.0f)
    {
        contact.impulse = 0.0f;
        return false;
    }
    float target = -contact.restitution * separating;
    const float accelerated = Dot(first.acceleration - second.acceleration, contact.normal) * dt;
    if (accelerated < 0.0f)
        target = std::max(0.0f, target + contact.restitution * accelerated);
    const float change = target - separating;
    const float weight = (first.state == RigidBody::Dynamic ? 1.0f / first.mass : 0.0f) +
                         (second.state == RigidBody::Dynamic ? 1.0f / second.mass : 0.0f);
    if (weight == 0.0f)
        return false;
    contact.impulse = change / weight;
    const Vec3 j = contact.normal * contact.impulse;
    if (first.state != RigidBody::Static)
        first.velocity += Vec3{j.x / first.mass, j.y / first.mass, j.z / first.mass};
    else
        first.velocity = {};
    if (second.state != RigidBody::Static)
        second.velocity -= Vec3{j.x / second.mass, j.y / second.mass, j.z / second.mass};
    else
        second.velocity = {};
    return true;
}

template <class Entered, class EarlierWins>
void ContactResolver::Tournament::Build(uint32_t count, const Entered& entered,
                                        const EarlierWins& earlierWins)
{
    m_leaves = 1;
    while (m_leaves < count)
        m_leaves *= 2;
    m_nodes.assign(2 * m_leaves, -1);
    for (uint32_t i = 0; i < count; ++i)
        m_nodes[m_leaves + i] = entered(i) ? static_cast<int32_t>(i) : -1;
    for (uint32_t node = m_leaves - 1; node >= 1; --node)
        Replay(node, earlierWins);
}

template <class EarlierWins>
void ContactResolver::Tournament::Update(uint32_t index, bool entered, const EarlierWins& earlierWins)
{
    m_nodes[m_leaves + index] = entered ? static_cast<int32_t>(index) : -1;
    for (uint32_t node = (m_leaves + index) / 2; node >= 1; node /= 2)
    {
        const int32_t before = m_nodes[node];
        Replay(node, earlierWins);
        // The same winner, and not the leaf whose key changed: nothing above can change.
        // (A winner whose key changed too still has its own update to come, which passes here.)
        if (m_nodes[node] == before && before != static_cast<int32_t>(index))
            return;
    }
}

template <class EarlierWins>
void ContactResolver::Tournament::Replay(uint32_t node, const EarlierWins& earlierWins)
{
    const int32_t left = m_nodes[2 * node];
    const int32_t right = m_nodes[2 * node + 1];
    if (left < 0 || right < 0)
        m_nodes[node] = left < 0 ? right : left;
    else
        m_nodes[node] = earlierWins(uint32_t(left), uint32_t(right)) ? left : right;
}

void ContactResolver::IndexBodies(const ContactTable& contacts)
{
    m_links.clear();
    for (uint32_t i = 0; i < contacts.Count(); ++i)
    {
        if (contacts[i].trigger)
            continue;
        m_links.emplace_back(reinterpret_cast<uintptr_t>(contacts[i].first), i);
        m_links.emplace_back(reinterpret_cast<uintptr_t>(contacts[i].second), i);
    }
    std::sort(m_links.begin(), m_links.end());
    m_ranges.assign(contacts.Count(), LinkRanges{});
    for (uint32_t begin = 0, end = 0; begin < m_links.size(); begin = end)
    {
        while (end < m_links.size() && m_links[end].first == m_links[begin].first)
            ++end;
        for (uint32_t link = begin; link < end; ++link)
        {
            LinkRanges& ranges = m_ranges[m_links[link].second];
            if (reinterpret_cast<uintptr_t>(contacts[m_links[link].second].first) == m_links[begin].first)
                ranges.firstBegin = begin, ranges.firstEnd = end;
            else
                ranges.secondBegin = begin, ranges.secondEnd = end;
        }
    }
}

template <class Visit>
void ContactResolver::ForEachNeighbour(const ContactTable& contacts, uint32_t index, bool firstChanged,
                                       bool secondChanged, Visit visit)
{
    const RigidBody* first = contacts[index].first;
    const LinkRanges ranges = m_ranges[index];
    if (firstChanged)
        for (uint32_t link = ranges.firstBegin; link < ranges.firstEnd; ++link)
            visit(m_links[link].second);
    if (!secondChanged)
        return;
    for (uint32_t link = ranges.secondBegin; link < ranges.secondEnd; ++link)
    {
        const Contact& other = contacts[m_links[link].second];
        // A contact naming both bodies was met among the first body's contacts.
        if (!firstChanged || (other.first != first && other.second != first))
            visit(m_links[link].second);
    }
}

void ContactResolver::Resolve(ContactTable& contacts, float share, float epsilon, float dt)
{
    if (m_scan)
    {
        ScanPenetrations(contacts, share, epsilon);
        ScanVelocities(contacts, dt);
        return;
    }
    // The passes change penetrations and velocities, never which bodies a contact names.
    IndexBodies(contacts);
    IndexedPenetrations(contacts, share, epsilon);
    IndexedVelocities(contacts, dt);
}

void ContactResolver::ResolvePenetrations(ContactTable& contacts, float share, float epsilon)
{
    if (m_scan)
        return ScanPenetrations(contacts, share, epsilon);
    IndexBodies(contacts);
    IndexedPenetrations(contacts, share, epsilon);
}

void ContactResolver::ResolveVelocities(ContactTable& contacts, float dt)
{
    if (m_scan)
        return ScanVelocities(contacts, dt);
    IndexBodies(contacts);
    IndexedVelocities(contacts, dt);
}

void ContactResolver::IndexedPenetrations(ContactTable& contacts, float share, float epsilon)
{
    const auto entered = [&](uint32_t i) { return TakesPenetrationPass(contacts[i], epsilon); };
    // The deeper penetration wins; among equals the later record.
    const auto earlierWins = [&](uint32_t a, uint32_t b)
    { return contacts[a].penetration > contacts[b].penetration; };
    m_tournament.Build(contacts.Count(), entered, earlierWins);
    const uint32_t limit = kPassesPerContact * contacts.Count();
    for (uint32_t iterations = 0; iterations <= limit; ++iterations)
    {
        const int32_t worst = m_tournament.Winner();
        if (worst < 0)
            return;
        CorrectPenetration(contacts[worst], share);
        const Correction k = CorrectionOf(contacts[worst]);
        // A Static body's move is +0 on every axis, and penetrations, which start
        // positive, never become -0: adding or taking +0 leaves them bit for bit.
        ForEachNeighbour(contacts, uint32_t(worst), k.first->state != RigidBody::Static,
                         k.second->state != RigidBody::Static,
                         [&](uint32_t i)
                         {
                             ApplyCorrection(contacts[i], k);
                             m_tournament.Update(i, entered(i), earlierWins);
                         });
    }
}

void ContactResolver::ScanPenetrations(ContactTable& contacts, float share, float epsilon)
{
    const uint32_t limit = kPassesPerContact * contacts.Count();
    for (uint32_t iterations = 0; iterations <= limit; ++iterations)
    {
        int32_t worst = -1;
        for (uint32_t i = 0; i < contacts.Count(); ++i)
            if (TakesPenetrationPass(contacts[i], epsilon) &&
                (worst < 0 || contacts[i].penetration >= contacts[worst].penetration))
                worst = static_cast<int32_t>(i);
        if (worst < 0)
            return;
        CorrectPenetration(contacts[worst], share);
        const Correction k = CorrectionOf(contacts[worst]);
        for (Contact& contact : contacts.Records())
            if (!contact.trigger)
                ApplyCorrection(contact, k);
    }
}

void ContactResolver::IndexedVelocities(ContactTable& contacts, float dt)
{
    m_separating.resize(contacts.Count());
    for (uint32_t i = 0; i < contacts.Count(); ++i)
        m_separating[i] = contacts[i].trigger ? 0.0f : SeparatingVelocity(contacts[i]);
    m_leftOut.assign(contacts.Count(), false);
    const auto entered = [&](uint32_t i)
    { return !m_leftOut[i] && TakesVelocityPass(contacts[i], m_separating[i]); };
    // The faster closing wins; among equals the earlier record.
    const auto earlierWins = [&](uint32_t a, uint32_t b) { return !(m_separating[b] < m_separating[a]); };
    m_tournament.Build(contacts.Count(), entered, earlierWins);
    const uint32_t limit = kPassesPerContact * contacts.Count();
    for (uint32_t iterations = 0; iterations < limit;)
    {
        const int32_t worst = m_tournament.Winner();
        if (worst < 0)
            return;
        const Contact& contact = contacts[worst];
        const Vec3 firstBefore = contact.first->velocity;
        const Vec3 secondBefore = contact.second->velocity;
        // A pair that cannot take an impulse (a Kinematic body on Static ground) would be
        // picked again and again and starve every other contact: it leaves this pass.
        if (!CorrectVelocity(contacts[worst], dt))
        {
            m_leftOut[worst] = true;
            m_tournament.Update(uint32_t(worst), false, earlierWins);
            continue;
        }
        ++iterations;
        ForEachNeighbour(contacts, uint32_t(worst), !SameBits(firstBefore, contact.first->velocity),
                         !SameBits(secondBefore, contact.second->velocity),
                         [&](uint32_t i)
                         {
                             m_separating[i] = SeparatingVelocity(contacts[i]);
                             m_tournament.Update(i, entered(i), earlierWins);
                         });
    }
}

void ContactResolver::ScanVelocities(ContactTable& contacts, float dt)
{
    const uint32_t limit = kPassesPerContact * contacts.Count();
    m_leftOut.assign(contacts.Count(), false);
    for (uint32_t iterations = 0; iterations < limit;)
    {
        int32_t worst = -1;
        float worstSeparating = 0.0f;
        for (uint32_t i = 0; i < contacts.Count(); ++i)
        {
            if (contacts[i].trigger || m_leftOut[i])
                continue;
            const float separating = SeparatingVelocity(contacts[i]);
            if (TakesVelocityPass(contacts[i], separating) && (worst < 0 || separating < worstSeparating))
            {
                worst = static_cast<int32_t>(i);
                worstSeparating = separating;
            }
        }
        if (worst < 0)
            return;
        if (!CorrectVelocity(contacts[worst], dt))
        {
            m_leftOut[worst] = true;
            continue;
        }
        ++iterations;
    }
}
