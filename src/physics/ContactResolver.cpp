/*
 * Pushes overlapping bodies apart, then exchanges impulses between them, correcting the worst
 * remaining contact again and again until none qualifies or a limit is reached. The scan route
 * walks the whole table for each pick and works on the bodies directly. The indexed route copies
 * the bodies into m_states, lists the contacts of each body, and after a correction refreshes only
 * the contacts it can have changed. Its picks come from a tournament tree or, when the contacts
 * split into small islands, from a short word list per island. Velocity passes by islands also
 * record inputs and picks, so that an island with unchanged input can replay its results.
 */
#include "physics/ContactResolver.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
// Bounds a pass in proportion to the table. With 10 contacts the limit is 50: the velocity loops
// make up to 50 corrections, the position loops 51, since they count from 0 to the limit
// inclusive.
constexpr uint32_t kPassesPerContact = 5;

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A contact without a stored transform falls back on the owner's component; a body with neither
// stays where it is.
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
    // Tested separately from `first`, since a contact may share both bodies with the corrected
    // one, in either order.
    if (contact.second == k.first)
        contact.penetration += Dot(k.firstMove, contact.normal);
    else if (contact.second == k.second)
        contact.penetration += Dot(k.secondMove, contact.normal);
}

// Compares bits, not values: +0 and -0 differ. FindIslands needs this, because an impulse sets a
// Static body's velocity to +0, which would change a -0.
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

// Plain division, chosen when the mass is a float as in RigidBody. The overload below serves the
// divisors kept in BodyState, so both routes run the same formulas.
float Quotient(float x, float divisor)
{
    return x / divisor;
}

template <class Divisor> float Quotient(float x, const Divisor& divisor)
{
    return divisor.Divide(x);
}

// The moves that take `share` of a penetration away, in inverse proportion to the masses.
template <class Body>
void PenetrationMoves(const Body& first, const Body& second, const Vec3& n, float penetration, float share,
                      Vec3& firstMove, Vec3& secondMove)
{
    // Masses 1 and 3 give a total of 4/3. A penetration of 0.4 then gives m = 0.3, and with a
    // share of 1 the first body moves 0.3 and the second 0.1, together the whole 0.4.
    const float total = Quotient(1.0f, first.mass) + Quotient(1.0f, second.mass);
    const float m = ExactDivisor::Of(total).Divide(penetration);
    firstMove = {};
    secondMove = {};
    // A Static body keeps a zero move, yet its mass still counts in `total`. Against a Static body
    // of equal mass, the other one takes half of penetration * share per correction, and the
    // contact is picked again while epsilon or more remains.
    if (first.state != RigidBody::Static)
        firstMove = {Quotient(n.x * m * share, first.mass), Quotient(n.y * m * share, first.mass),
                     Quotient(n.z * m * share, first.mass)};
    if (second.state != RigidBody::Static)
        secondMove = {Quotient(-n.x * m * share, second.mass), Quotient(-n.y * m * share, second.mass),
                      Quotient(-n.z * m * share, second.mass)};
}

// The restitution target less the separating velocity: what an impulse must change.
// `accelerated` is the closing velocity this step's accelerations alone built up.
float VelocityChange(float separating, float restitution, float accelerated)
{
    // Separating at -4 with restitution 0.5 gives a target of 2 and a change of 2 - (-4) = 6.
    float target = -restitution * separating;
    // Speed gained from this step's acceleration must not bounce, or a body at rest on the ground
    // would keep hopping. With -0.2 separating, all of it accelerated, and restitution 0.5, the
    // target is 0.1 - 0.1 = 0 and the body just stops. The max keeps the target from turning into
    // an approach.
    if (accelerated < 0.0f)
        target = std::max(0.0f, target + restitution * accelerated);
    return target - separating;
}

template <class Body>
float AccelerationAlong(const Body& first, const Body& second, const Vec3& normal, float dt)
{
    // Negative when the accelerations drive the bodies together, as gravity does for a body above
    // resting ground.
    return Dot(first.acceleration - second.acceleration, normal) * dt;
}

// How much the two bodies give to an impulse: only Dynamic bodies weigh in.
template <class Body> float ImpulseWeight(const Body& first, const Body& second)
{
    // The result is 0 when neither body is Dynamic; callers check for that before dividing by it.
    return (first.state == RigidBody::Dynamic ? Quotient(1.0f, first.mass) : 0.0f) +
           (second.state == RigidBody::Dynamic ? Quotient(1.0f, second.mass) : 0.0f);
}

// A Static body takes no impulse, and its velocity is set to rest.
template <class Body> void ApplyImpulse(Body& first, Body& second, const Vec3& normal, float impulse)
{
    // The normal points towards `first`, so a positive impulse pushes `first` along it and
    // `second` against it. Two Dynamic bodies of mass 2 closing at 4 without restitution have
    // weight 1 and impulse 4: each velocity changes by 2 and the closing speed becomes 0.
    const Vec3 j = normal * impulse;
    if (first.state != RigidBody::Static)
        first.velocity +=
            Vec3{Quotient(j.x, first.mass), Quotient(j.y, first.mass), Quotient(j.z, first.mass)};
    else
        first.velocity = {};
    if (second.state != RigidBody::Static)
        second.velocity -=
            Vec3{Quotient(j.x, second.mass), Quotient(j.y, second.mass), Quotient(j.z, second.mass)};
    else
        second.velocity = {};
}
} // namespace

// Negative while the bodies approach: `first` at -3 along the normal and `second` at 1 give -4.
float SeparatingVelocity(const Contact& contact)
{
    return Dot(contact.first->velocity - contact.second->velocity, contact.normal);
}

// Moves the transforms at once and stores the moves in the contact, but leaves `penetration` as it
// was. The caller must pass the moves on to the records, this one included.
void CorrectPenetration(Contact& contact, float share)
{
    RigidBody& first = *contact.first;
    RigidBody& second = *contact.second;
    PenetrationMoves(first, second, contact.normal, contact.penetration, share, contact.firstMove,
                     contact.secondMove);
    if (first.state != RigidBody::Static)
        MoveOwner(first, contact.firstTransform, contact.firstMove);
    if (second.state != RigidBody::Static)
        MoveOwner(second, contact.secondTransform, contact.secondMove);
}

// Works on the bodies themselves. False means that no impulse was applied, and ScanVelocities then
// leaves the contact out for the rest of its pass.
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
    const float change =
        VelocityChange(separating, contact.restitution, AccelerationAlong(first, second, contact.normal, dt));
    const float weight = ImpulseWeight(first, second);
    // Neither body is Dynamic, and dividing by this weight would give an infinity or a NaN. The
    // contact keeps the impulse it had.
    if (weight == 0.0f)
        return false;
    contact.impulse = change / weight;
    ApplyImpulse(first, second, contact.normal, contact.impulse);
    return true;
}

// Tells whether m_pairs and m_bodies still describe this table, record by record, so that
// LinkBodies can be skipped. Pointers are compared without reading the bodies; what may have
// changed inside them is copied afresh by PrepareIndexed.
bool ContactResolver::LinksMatch(const ContactTable& contacts) const
{
    if (m_pairs.size() != contacts.Count())
        return false;
    for (uint32_t i = 0; i < contacts.Count(); ++i)
    {
        const Contact& contact = contacts[i];
        const BodyPair pair = m_pairs[i];
        // A trigger has kNoBody as its first place. Returning on a mismatch also ensures that
        // kNoBody is not used as an index just below.
        if (contact.trigger != (pair.first == kNoBody))
            return false;
        if (!contact.trigger &&
            (m_bodies[pair.first] != contact.first || m_bodies[pair.second] != contact.second))
            return false;
    }
    return true;
}

// Returns the body's index in m_bodies and appends the body when it is first seen. The mask needs
// a table size that is a power of two, and the loop ends only because a free slot exists;
// LinkBodies provides both.
uint32_t ContactResolver::PlaceOf(RigidBody* body)
{
    // Open addressing on the pointer's bits; the table is at most half full.
    const uint64_t mask = m_placeTable.size() - 1;
    // Takes the upper half of the 64-bit product, to which all the kept pointer bits contribute. A
    // taken slot sends the search on to the next one, and the mask wraps it round.
    for (uint64_t at = (reinterpret_cast<uintptr_t>(body) >> 4) * 0x9e3779b97f4a7c15ull >> 32;; ++at)
    {
        std::pair<RigidBody*, uint32_t>& entry = m_placeTable[at & mask];
        if (entry.first == body)
            return entry.second;
        // Null marks a free slot, so `body` itself must not be null.
        if (!entry.first)
        {
            entry = {body, static_cast<uint32_t>(m_bodies.size())};
            m_bodies.push_back(body);
            return entry.second;
        }
    }
}

// Builds the contact lists of the bodies: those of body b are m_bodyContacts from
// m_contactsFrom[b] up to, not including, m_contactsFrom[b + 1]. Contacts (A,B) and (B,C) place A,
// B and C at 0, 1 and 2, with m_contactsFrom {0, 1, 3, 4} and m_bodyContacts {0, 0, 1, 1}.
// Triggers appear in no list, so corrections do not reach them.
void ContactResolver::LinkBodies(const ContactTable& contacts)
{
    // Bodies are placed in the order the table first names them, and each body's contacts
    // are counted, then listed: linear in the contacts, where sorting them was not.
    const uint32_t count = contacts.Count();
    // Recorded picks name contacts by index and are put back through m_pairs, so they mean nothing
    // once the links are rebuilt.
    m_islandsKept = false;
    m_merged = {};
    m_bodies.clear();
    // A contact adds at most two bodies, so four slots per contact keep half the table free. Five
    // contacts ask for 20 slots and get 32, for at most 10 bodies.
    m_placeTable.assign(std::bit_ceil(std::max<size_t>(16, 4 * size_t{count})), {nullptr, 0});
    m_pairs.assign(count, BodyPair{kNoBody, kNoBody});
    for (uint32_t i = 0; i < count; ++i)
        if (!contacts[i].trigger)
            m_pairs[i] = {PlaceOf(contacts[i].first), PlaceOf(contacts[i].second)};
    // Counts go one slot up, so that the running sum below turns them into starting positions:
    // counts 1, 2, 1 are stored as {0, 1, 2, 1} and become {0, 1, 3, 4}.
    m_contactsFrom.assign(m_bodies.size() + 1, 0);
    for (const BodyPair pair : m_pairs)
    {
        if (pair.first == kNoBody)
            continue;
        ++m_contactsFrom[pair.first + 1];
        // A contact naming one body twice is listed once.
        if (pair.second != pair.first)
            ++m_contactsFrom[pair.second + 1];
    }
    for (size_t b = 0; b < m_bodies.size(); ++b)
        m_contactsFrom[b + 1] += m_contactsFrom[b];
    m_bodyContacts.resize(m_contactsFrom.back());
    // A separate write position per body, so that filling the lists leaves m_contactsFrom intact.
    // Contacts are added in table order, which keeps each list ascending.
    m_listEnd.assign(m_contactsFrom.begin(), m_contactsFrom.end() - 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        const BodyPair pair = m_pairs[i];
        if (pair.first == kNoBody)
            continue;
        m_bodyContacts[m_listEnd[pair.first]++] = i;
        if (pair.second != pair.first)
            m_bodyContacts[m_listEnd[pair.second]++] = i;
    }
}

uint32_t ContactResolver::NormalAxes(const Vec3& normal)
{
    // A normal that is not finite turns even a zero change into a NaN.
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z))
        return kEveryAxis;
    // One bit per axis, 1, 2 and 4 for x, y and z: the normal (0, -1, 0) gives 2. A component of
    // -0 counts as zero.
    return (normal.x != 0.0f ? 1u : 0u) | (normal.y != 0.0f ? 2u : 0u) | (normal.z != 0.0f ? 4u : 0u);
}

// Uses the bits of NormalAxes, so that a move can be matched against a contact's normal. kMoved is
// added even when a finite move is zero on all three axes, which tells it from the plain 0 passed
// for a Static body.
uint32_t ContactResolver::MoveAxes(const Vec3& move)
{
    if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z))
        return kEveryAxis;
    return kMoved | (move.x != 0.0f ? 1u : 0u) | (move.y != 0.0f ? 2u : 0u) | (move.z != 0.0f ? 4u : 0u);
}

// Names the axes on which an impulse changed the velocity, by bits, so a change from +0 to -0
// counts. The result 0 means the body is exactly as before and its contacts need no refresh.
uint32_t ContactResolver::VelocityAxes(const Vec3& before, const Vec3& after)
{
    const auto differs = [](float a, float b)
    { return std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(b); };
    const uint32_t axes = (differs(before.x, after.x) ? 1u : 0u) | (differs(before.y, after.y) ? 2u : 0u) |
                          (differs(before.z, after.z) ? 4u : 0u);
    // A wide velocity can make a difference overflow to infinity, and infinity times a normal's 0
    // is a NaN: an axis the normal does not use then matters after all. From the first such
    // velocity on, a change counts for every axis until the pass ends.
    if (axes != 0 && (m_wideVelocities || !Narrow(after)))
    {
        m_wideVelocities = true;
        return kEveryAxis;
    }
    return axes;
}

bool ContactResolver::Narrow(const Vec3& velocity)
{
    // Differences of such velocities cannot overflow.
    constexpr float kNarrow = 1e38f;
    // The largest float is about 3.4e38, so two values under 1e38 differ by less than 2e38. A NaN
    // fails the comparison and counts as not narrow.
    return std::fabs(velocity.x) < kNarrow && std::fabs(velocity.y) < kNarrow &&
           std::fabs(velocity.z) < kNarrow;
}

// Visits, once each, the contacts of the two bodies whose normals share an axis with that body's
// mask. A mask of 0 skips the body's list. The contact `index` is in its own bodies' lists, so it
// can be visited too.
template <class Visit>
void ContactResolver::ForEachNeighbour(uint32_t index, uint32_t firstAxes, uint32_t secondAxes, Visit visit)
{
    const BodyPair pair = m_pairs[index];
    if (firstAxes != 0)
        for (uint32_t k = m_contactsFrom[pair.first]; k < m_contactsFrom[pair.first + 1]; ++k)
        {
            const uint32_t other = m_bodyContacts[k];
            if ((m_axes[other] & firstAxes) != 0)
                visit(other);
        }
    if (secondAxes == 0)
        return;
    for (uint32_t k = m_contactsFrom[pair.second]; k < m_contactsFrom[pair.second + 1]; ++k)
    {
        const uint32_t other = m_bodyContacts[k];
        if ((m_axes[other] & secondAxes) == 0)
            continue;
        // A contact naming both bodies may have been met among the first body's contacts.
        const bool met = (m_axes[other] & firstAxes) != 0 &&
                         (m_pairs[other].first == pair.first || m_pairs[other].second == pair.first);
        if (!met)
            visit(other);
    }
}

void ContactResolver::Resolve(ContactTable& contacts, float share, float epsilon, float dt)
{
    // Has to run first: on the indexed route it prepares what the velocity pass is told here not
    // to prepare again.
    ResolvePenetrations(contacts, share, epsilon);
    // The position pass moves transforms only: the links and the bodies' copies still hold.
    VelocityPass(contacts, dt, false);
}

void ContactResolver::ResolvePenetrations(ContactTable& contacts, float share, float epsilon)
{
    if (m_scan)
        return ScanPenetrations(contacts, share, epsilon);
    PrepareIndexed(contacts);
    IndexedPenetrations(contacts, share, epsilon);
}

// Prepares for itself, since the bodies may have changed since an earlier pass.
void ContactResolver::ResolveVelocities(ContactTable& contacts, float dt)
{
    VelocityPass(contacts, dt, true);
}

void ContactResolver::VelocityPass(ContactTable& contacts, float dt, bool prepare)
{
    // Times the velocity pass alone, including its preparation when that is asked for. The seconds
    // add up over calls.
    const auto start = std::chrono::steady_clock::now();
    if (m_scan)
        ScanVelocities(contacts, dt);
    else
    {
        if (prepare)
            PrepareIndexed(contacts);
        IndexedVelocities(contacts, dt);
    }
    m_work.velocitySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ContactResolver::PrepareIndexed(const ContactTable& contacts)
{
    // The passes change penetrations and velocities, never which bodies a contact names.
    if (!LinksMatch(contacts))
        LinkBodies(contacts);
    m_islandsFound.reset(); // a pass on its own looks for its islands again
    m_axes.resize(contacts.Count());
    for (uint32_t i = 0; i < contacts.Count(); ++i)
        m_axes[i] = static_cast<uint8_t>(NormalAxes(contacts[i].normal));
    // Refreshed even when the links still match, because velocities, accelerations, masses and
    // states may differ from the last call. The passes calculate with these copies, so a velocity
    // changed on a body before IndexedVelocities writes back would be lost.
    m_states.resize(m_bodies.size());
    for (size_t b = 0; b < m_bodies.size(); ++b)
    {
        const RigidBody& body = *m_bodies[b];
        m_states[b] = {body.velocity, body.acceleration, ExactDivisor::Of(body.mass), body.state};
    }
}

// Works on flat copies of penetrations and normals and writes the penetrations back at the end.
// Until then the contacts hold the original values, which UndoIslandPenetrations relies on.
void ContactResolver::IndexedPenetrations(ContactTable& contacts, float share, float epsilon)
{
    const uint32_t count = contacts.Count();
    m_penetrations.resize(count);
    m_normals.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        m_penetrations[i] = contacts[i].penetration;
        m_normals[i] = contacts[i].normal;
    }
    // Settled before the first correction, because Move goes by this flag and by the targets
    // collected here.
    m_deferMoves = CanDeferMoves(contacts);
    m_islandsFound = m_islands && FindIslands();
    // By islands when the moves wait for the end, which leaves their order free.
    if (!m_deferMoves || !*m_islandsFound || !IslandPenetrations(contacts, share, epsilon))
        TournamentPenetrations(contacts, share, epsilon);
    for (uint32_t i = 0; i < count; ++i)
        contacts[i].penetration = m_penetrations[i];
    // The deferred positions reach the transforms only here, after the last correction.
    if (m_deferMoves)
        PlaceMovedBodies();
}

// With 4 contacts, of which 1 and 3 are both 0.5 deep, the positions are 2 and 0: contact 3 has
// the smaller word and goes first. A trigger, or a contact shallower than epsilon, gets kOut and
// is not picked.
uint64_t ContactResolver::PenetrationWord(uint32_t i, uint32_t count, float epsilon) const
{
    // The deeper penetration wins, among equals the later record: the smallest word, so
    // keys are negated and positions reversed.
    return m_pairs[i].first != kNoBody && m_penetrations[i] >= epsilon
               ? MinTree::Entry(-m_penetrations[i], count - 1 - i)
               : MinTree::kOut;
}

// Corrects one contact and refreshes the penetrations that its moves affect. The caller chooses
// where the moves are stored: the tournament passes the contact's own fields, the island run
// passes m_moves, so that giving up leaves the contacts untouched. The signs are those of
// ApplyCorrection.
template <class SetWord>
void ContactResolver::CorrectPenetrationIndexed(const ContactTable& contacts, uint32_t worst, float share,
                                                Vec3& firstMove, Vec3& secondMove, SetWord setWord)
{
    const Contact& contact = contacts[worst];
    const BodyPair pair = m_pairs[worst];
    const BodyState& first = m_states[pair.first];
    const BodyState& second = m_states[pair.second];
    PenetrationMoves(first, second, m_normals[worst], m_penetrations[worst], share, firstMove, secondMove);
    if (first.state != RigidBody::Static)
        Move(pair.first, contact.firstTransform, firstMove);
    if (second.state != RigidBody::Static)
        Move(pair.second, contact.secondTransform, secondMove);
    // A Static body's move is +0 on every axis, and so is a move along another axis than a
    // contact's normal; penetrations, which start positive, never become -0: adding or
    // taking ±0 leaves them bit for bit.
    ForEachNeighbour(worst, first.state != RigidBody::Static ? MoveAxes(firstMove) : 0u,
                     second.state != RigidBody::Static ? MoveAxes(secondMove) : 0u,
                     [&](uint32_t i)
                     {
                         const BodyPair other = m_pairs[i];
                         const Vec3& normal = m_normals[i];
                         float& penetration = m_penetrations[i];
                         if (other.first == pair.first)
                             penetration -= Dot(firstMove, normal);
                         else if (other.first == pair.second)
                             penetration -= Dot(secondMove, normal);
                         if (other.second == pair.first)
                             penetration += Dot(firstMove, normal);
                         else if (other.second == pair.second)
                             penetration += Dot(secondMove, normal);
                         // Called after the new penetration is stored, since the callers work the
                         // word out from it.
                         setWord(i);
                     });
}

// Picks from a tree with one word per contact, so finding the worst needs no walk of the table.
// Tree positions run backwards: with 5 contacts, contact 4 is at position 0. Build, PositionOf and
// Set must all convert the same way.
[[gnu::flatten]] void ContactResolver::TournamentPenetrations(ContactTable& contacts, float share,
                                                              float epsilon)
{
    const uint32_t count = contacts.Count();
    m_tree.Build(count,
                 [&](uint32_t position) { return PenetrationWord(count - 1 - position, count, epsilon); });
    const uint32_t limit = kPassesPerContact * count;
    // The limit itself is included, as in ScanPenetrations; IslandPenetrations adds 1 to its limit
    // to match.
    for (uint32_t iterations = 0; iterations <= limit; ++iterations)
    {
        const uint64_t winner = m_tree.Winner();
        if (winner == MinTree::kOut)
            break;
        const uint32_t worst = count - 1 - MinTree::PositionOf(winner);
        Contact& contact = contacts[worst];
        CorrectPenetrationIndexed(contacts, worst, share, contact.firstMove, contact.secondMove,
                                  [&](uint32_t i)
                                  { m_tree.Set(count - 1 - i, PenetrationWord(i, count, epsilon)); });
        ++m_work.positionCorrections;
    }
}

// Goes back to the state before the first island pick, so that the tournament can start afresh.
// Clearing m_moved is enough to drop the deferred positions, since no transform has been written
// yet. Returns false for the caller to pass on.
bool ContactResolver::UndoIslandPenetrations(const ContactTable& contacts)
{
    for (uint32_t i = 0; i < contacts.Count(); ++i)
        m_penetrations[i] = contacts[i].penetration;
    m_moved.assign(m_bodies.size(), 0);
    return false;
}

[[gnu::flatten]] bool ContactResolver::IslandPenetrations(ContactTable& contacts, float share, float epsilon)
{
    // Islands share no moving body, so each runs its picks to the end on its own. That
    // is the tournament over all contacts unless it would have stopped at its limit.
    const uint32_t count = contacts.Count();
    // Such a contact moves nothing when picked, so the tournament picks it again and again,
    // up to its limit (a step never makes one: Static bodies are not tested together).
    for (const uint32_t i : m_looseContacts)
        if (m_penetrations[i] >= epsilon)
            return false;
    const size_t limit = size_t{kPassesPerContact} * count + 1;
    m_moves.resize(count);
    m_correctedContacts.clear();
    for (uint32_t k = 0; k < m_islandCount; ++k)
    {
        const Island& island = m_islandList[k];
        for (uint32_t j = island.from; j < island.to; ++j)
            m_islandWords[j] = PenetrationWord(m_islandContacts[j], count, epsilon);
        for (;;)
        {
            uint64_t best = MinTree::kOut;
            for (uint32_t j = island.from; j < island.to; ++j)
                best = std::min(best, m_islandWords[j]);
            if (best == MinTree::kOut)
                break;
            // One more pick would exceed what the tournament makes. It would have stopped with its
            // picks spread over the islands by depth, which running them one after another cannot
            // reproduce, so the attempt is undone.
            if (m_correctedContacts.size() == limit)
                return UndoIslandPenetrations(contacts);
            const uint32_t worst = count - 1 - MinTree::PositionOf(best);
            m_correctedContacts.push_back(worst);
            // The contacts refreshed here have a slot in this island: a correction spreads only
            // through bodies that are not Static, and such a body's contacts share one island.
            CorrectPenetrationIndexed(contacts, worst, share, m_moves[worst].first, m_moves[worst].second,
                                      [&](uint32_t i)
                                      { m_islandWords[m_slotOf[i]] = PenetrationWord(i, count, epsilon); });
        }
    }
    // A contact corrected several times is listed several times, but m_moves holds its last moves,
    // so copying them again changes nothing. Contacts that were not corrected keep their earlier
    // moves.
    for (const uint32_t i : m_correctedContacts)
    {
        contacts[i].firstMove = m_moves[i].first;
        contacts[i].secondMove = m_moves[i].second;
    }
    m_work.positionCorrections += m_correctedContacts.size();
    return true;
}

// Decides whether the moves can be added up per body and written once at the end. This takes a
// single transform per moving body, plainly its owner's, and an owner without children. False
// makes Move act on the transforms at once.
bool ContactResolver::CanDeferMoves(const ContactTable& contacts)
{
    m_moveTargets.assign(m_bodies.size(), nullptr);
    m_targetKnown.assign(m_bodies.size(), false);
    for (uint32_t i = 0; i < contacts.Count(); ++i)
    {
        const BodyPair pair = m_pairs[i];
        if (pair.first == kNoBody)
            continue;
        const Contact& contact = contacts[i];
        for (const auto& [place, given] :
             {std::pair{pair.first, contact.firstTransform}, std::pair{pair.second, contact.secondTransform}})
        {
            if (m_states[place].state == RigidBody::Static)
                continue; // never moved
            const RigidBody& body = *m_bodies[place];
            TransformComponent* transform = given          ? given
                                            : body.m_owner ? body.m_owner->GetComponent<TransformComponent>()
                                                           : nullptr;
            // A separate flag, because null is also a valid answer: the body has been looked up
            // and has no transform.
            if (m_targetKnown[place])
            {
                // The records disagree about the transform to move, so one running position cannot
                // stand for both.
                if (m_moveTargets[place] != transform)
                    return false;
                continue;
            }
            // A move also moves the children, which may be moved as bodies of their own: in
            // that case the order of all the moves matters, and they are made as they come.
            // So they are when a transform is not plainly its body's own.
            if (transform && (!transform->m_owner || transform->m_owner != body.m_owner ||
                              !transform->m_owner->m_children.empty()))
                return false;
            // May be null; Move then does nothing for this body, just as MoveOwner does without a
            // transform.
            m_moveTargets[place] = transform;
            m_targetKnown[place] = true;
        }
    }
    m_placedPositions.resize(m_bodies.size());
    m_moved.assign(m_bodies.size(), 0);
    return true;
}

void ContactResolver::Move(uint32_t place, TransformComponent* transform, const Vec3& move)
{
    if (!m_deferMoves)
        return MoveOwner(*m_bodies[place], transform, move);
    // CanDeferMoves has checked that the records of this body agree on one transform, so the
    // stored target replaces the argument.
    TransformComponent* target = m_moveTargets[place];
    if (!target)
        return;
    // The same additions in the same order as moving the transform itself.
    if (!m_moved[place])
        m_placedPositions[place] = target->m_position;
    m_moved[place] = 1;
    m_placedPositions[place] += move;
}

// The matrix is updated once per moved body, however many corrections it took. m_moved is set only
// where there is a target, so the pointer is not null here.
void ContactResolver::PlaceMovedBodies()
{
    for (size_t b = 0; b < m_bodies.size(); ++b)
        if (m_moved[b])
        {
            m_moveTargets[b]->m_position = m_placedPositions[b];
            m_moveTargets[b]->UpdateMatrix();
        }
}

// Applies the rule of PenetrationWord by walking the table before each pick: the comparison with
// >= lets the later of two equal penetrations win. Needs no links, but the cost of a pick grows
// with the table.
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
        ++m_work.positionCorrections;
        // Reads the moves that CorrectPenetration has just stored in the contact.
        const Correction k = CorrectionOf(contacts[worst]);
        for (Contact& contact : contacts.Records())
            if (!contact.trigger)
                ApplyCorrection(contact, k);
    }
}

void ContactResolver::IndexedVelocities(ContactTable& contacts, float dt)
{
    const uint32_t count = contacts.Count();
    m_contactData.resize(count);
    m_impulses.resize(count);
    m_separating.resize(count);
    m_leftOut.assign(count, 0);
    m_wideVelocities = false;
    // One wide velocity at the start is enough to rule out the axis shortcut for the whole pass;
    // see VelocityAxes.
    for (const BodyState& state : m_states)
        m_wideVelocities = m_wideVelocities || !Narrow(state.velocity);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Contact& contact = contacts[i];
        // Starts from the contact's present impulse, so a contact that is not picked gets the same
        // value back.
        m_impulses[i] = contact.impulse;
        m_separating[i] = 0.0f;
        if (contact.trigger)
            continue;
        const BodyPair pair = m_pairs[i];
        const BodyState& first = m_states[pair.first];
        const BodyState& second = m_states[pair.second];
        // Neither changes during the pass.
        m_contactData[i] = {contact.normal, contact.restitution,
                            AccelerationAlong(first, second, contact.normal, dt),
                            ExactDivisor::Of(ImpulseWeight(first, second))};
        m_separating[i] = Dot(first.velocity - second.velocity, contact.normal);
    }
    const uint32_t limit = kPassesPerContact * count;
    // The position pass before this one, on the same table, has looked for the islands already.
    const bool islands = m_islandsFound ? *m_islandsFound : m_islands && FindIslands();
    m_islandsFound.reset();
    if (islands)
        RunIslandPicks(limit);
    else
    {
        m_tree.Build(count, [&](uint32_t i) { return FirstVelocityWord(i); });
        RunVelocityPicks(limit);
    }
    // Bodies see the result only now; the picks have worked on m_states alone.
    for (size_t b = 0; b < m_bodies.size(); ++b)
        m_bodies[b]->velocity = m_states[b].velocity;
    for (uint32_t i = 0; i < count; ++i)
        contacts[i].impulse = m_impulses[i];
}

[[gnu::flatten]] void ContactResolver::RunVelocityPicks(uint32_t limit)
{
    // The count goes up only for a real correction, so contacts that leave the pass do not use up
    // the limit. The loop still ends, because a contact can leave only once.
    for (uint32_t iterations = 0; iterations < limit;)
    {
        const uint64_t winner = m_tree.Winner();
        if (winner == MinTree::kOut)
            return;
        const uint32_t worst = MinTree::PositionOf(winner);
        const VelocityContact& contact = m_contactData[worst];
        // A pair that cannot take an impulse (a Kinematic body on Static ground) would be
        // picked again and again and starve every other contact: it leaves this pass.
        if (contact.weight.value == 0.0f)
        {
            // Without the flag, UpdateSeparating would give the contact a word again as soon as a
            // neighbour's correction changed one of its bodies.
            m_leftOut[worst] = true;
            m_tree.Set(worst, MinTree::kOut);
            continue;
        }
        ++iterations;
        ++m_work.velocityCorrections;
        CorrectIndexed(worst, [&](uint32_t i, uint64_t word) { m_tree.Set(i, word); });
    }
}

// Applies one impulse to the copied bodies and hands setWord a new word for each contact it may
// have affected, to be stored in the tree or in an island's slots. The weight must not be 0. For a
// body of mass 2 falling at 4 onto Static ground, with restitution 0.5 and no acceleration, the
// change is 6, the weight 0.5 and the impulse 12: the velocity rises by 6 and the body leaves at
// 2.
template <class SetWord> void ContactResolver::CorrectIndexed(uint32_t worst, SetWord setWord)
{
    const VelocityContact& contact = m_contactData[worst];
    const BodyPair pair = m_pairs[worst];
    BodyState& first = m_states[pair.first];
    BodyState& second = m_states[pair.second];
    // Copied because ApplyImpulse writes through the references, and the axes are found by
    // comparing before with after.
    const Vec3 firstBefore = first.velocity;
    const Vec3 secondBefore = second.velocity;
    // The key is the separating velocity of the bodies as they are now.
    const float change = VelocityChange(m_separating[worst], contact.restitution, contact.accelerated);
    m_impulses[worst] = Quotient(change, contact.weight);
    ApplyImpulse(first, second, contact.normal, m_impulses[worst]);
    // A velocity that changed only along axes where a contact's normal is 0 adds the same
    // ±0 terms to its separating velocity: the same value, or a zero of either sign, which
    // is never picked.
    ForEachNeighbour(worst, VelocityAxes(firstBefore, first.velocity),
                     VelocityAxes(secondBefore, second.velocity),
                     [&](uint32_t i) { setWord(i, UpdateSeparating(i)); });
}

// Works the key out in full from the present velocities and stores it, since CorrectIndexed takes
// it as the bodies' current approach. A contact that is not closing, or has left the pass, gets
// kOut.
uint64_t ContactResolver::UpdateSeparating(uint32_t i)
{
    const BodyPair pair = m_pairs[i];
    const float separating =
        Dot(m_states[pair.first].velocity - m_states[pair.second].velocity, m_contactData[i].normal);
    m_separating[i] = separating;
    return separating < 0.0f && !m_leftOut[i] ? MinTree::Entry(separating, i) : MinTree::kOut;
}

// Used both ways: with values from before a pick it undoes the pick, with values from after it
// repeats the pick without calculating.
void ContactResolver::PutBack(const Values& values)
{
    // Keeps the axis shortcut off where the skipped picks would have turned it off themselves.
    m_wideVelocities = m_wideVelocities || !Narrow(values.firstVelocity) || !Narrow(values.secondVelocity);
    m_states[m_pairs[values.contact].first].velocity = values.firstVelocity;
    m_states[m_pairs[values.contact].second].velocity = values.secondVelocity;
    m_impulses[values.contact] = values.impulse;
}

// The word before the first pick, when no contact has left yet. Positions are not reversed here:
// of two equal separating velocities the earlier contact wins, as with the strict < in
// ScanVelocities.
uint64_t ContactResolver::FirstVelocityWord(uint32_t i) const
{
    return m_pairs[i].first != kNoBody && m_separating[i] < 0.0f ? MinTree::Entry(m_separating[i], i)
                                                                 : MinTree::kOut;
}

// Groups contacts that can influence one another, by union-find over the bodies. With contacts
// (A,B), (B,G) and (C,G) on resting Static ground G, the islands are {0, 1} and {2}. Returns false
// when an island has more than kLargestScannedIsland contacts; the island tables are then
// unfinished and must not be used.
bool ContactResolver::FindIslands()
{
    // A Static body at rest keeps its velocity through every impulse (it is set to rest),
    // so it joins nothing; every other body joins the contacts that name it.
    const auto joins = [&](uint32_t b)
    { return m_states[b].state != RigidBody::Static || !SameBits(m_states[b].velocity, Vec3{}); };
    const auto root = [&](uint32_t b)
    {
        // Points each body passed at its grandparent, which shortens the chain for later searches.
        while (m_rootOf[b] != b)
            b = m_rootOf[b] = m_rootOf[m_rootOf[b]];
        return b;
    };
    m_rootOf.resize(m_bodies.size());
    for (uint32_t b = 0; b < m_rootOf.size(); ++b)
        m_rootOf[b] = b;
    const uint32_t count = static_cast<uint32_t>(m_pairs.size());
    for (uint32_t i = 0; i < count; ++i)
    {
        const BodyPair pair = m_pairs[i];
        // Both bodies have to join. Linking through resting ground would make one island of
        // everything that stands on it.
        if (pair.first != kNoBody && joins(pair.first) && joins(pair.second))
            m_rootOf[root(pair.first)] = root(pair.second);
    }
    // Islands are numbered in the order of their first contacts.
    constexpr uint32_t kNone = ~uint32_t{0};
    std::vector<uint32_t>& islandOfRoot = m_slotOf; // scratch, by body, until the slots are set
    islandOfRoot.assign(m_bodies.size(), kNone);
    m_islandOf.assign(count, kNone);
    m_looseContacts.clear();
    uint32_t islands = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BodyPair pair = m_pairs[i];
        if (pair.first == kNoBody)
            continue;
        // One joining body is enough: if both join, the loop above has already given them the same
        // root.
        const uint32_t body = joins(pair.first) ? pair.first : joins(pair.second) ? pair.second : kNone;
        if (body == kNone)
        {
            m_looseContacts.push_back(i); // between Static bodies at rest
            continue;
        }
        uint32_t& island = islandOfRoot[root(body)];
        if (island == kNone)
            island = islands++;
        m_islandOf[i] = island;
    }
    std::vector<uint32_t>& sizes = m_rootOf; // scratch, by island, now that the roots are known
    // Overwrites the roots, so root() must not be called from here on.
    sizes.assign(islands, 0);
    for (uint32_t i = 0; i < count; ++i)
        if (m_islandOf[i] != kNone && ++sizes[m_islandOf[i]] > kLargestScannedIsland)
            return false;
    // Grows but does not shrink, because the entries hold the inputs and picks that later passes
    // compare with. m_islandCount says how many are in use.
    if (m_islandList.size() < islands)
        m_islandList.resize(islands);
    m_islandCount = islands;
    // Lays the islands out one after another: sizes 2 and 1 start at 0 and 2. Each `to` begins at
    // `from` and moves on as the contacts are filled in below.
    for (uint32_t k = 0, from = 0; k < islands; ++k)
    {
        m_islandList[k].from = m_islandList[k].to = from;
        from += sizes[k];
    }
    m_islandContacts.resize(count);
    m_islandWords.resize(count);
    m_slotOf.assign(count, kNone);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (m_islandOf[i] == kNone)
            continue;
        Island& island = m_islandList[m_islandOf[i]];
        // The reverse of m_islandContacts: from a contact to its slot, which is also where its
        // word is in m_islandWords.
        m_slotOf[i] = island.to;
        m_islandContacts[island.to++] = i;
    }
    return true;
}

// Walks the values that decide an island's picks. Separating velocities are left out, as they
// follow from these. A value that influenced the picks but was not visited here would let an
// outdated result be repeated. A body named by several contacts is visited once for each.
template <class Visit> void ContactResolver::ForEachIslandInput(uint32_t k, Visit visit) const
{
    // Per contact: its index, its data, its impulse and both bodies.
    const Island& island = m_islandList[k];
    for (uint32_t j = island.from; j < island.to; ++j)
    {
        const uint32_t i = m_islandContacts[j];
        visit(i);
        visit(m_contactData[i]);
        visit(m_impulses[i]);
        visit(m_states[m_pairs[i].first]);
        visit(m_states[m_pairs[i].second]);
    }
}

// True when the input equals the stored one bit for bit, so the recorded picks still hold.
// Otherwise the new input replaces the old, and the caller has to start the island afresh to keep
// input and picks together.
bool ContactResolver::SameIslandInput(uint32_t k)
{
    Island& island = m_islandList[k];
    // kInputWords must match what ForEachIslandInput visits per contact, counted in 32-bit words;
    // otherwise the copy below would not fit the buffer.
    const size_t words = kInputWords * (island.to - island.from);
    // The size is checked first, so that the comparison does not read past the stored input.
    if (m_islandsKept && island.input.size() == words)
    {
        const uint32_t* at = island.input.data();
        bool same = true;
        ForEachIslandInput(k,
                           [&](const auto& value)
                           {
                               same = same && std::memcmp(at, &value, sizeof(value)) == 0;
                               at += sizeof(value) / sizeof(uint32_t);
                           });
        if (same)
            return true;
    }
    island.input.resize(words);
    uint32_t* at = island.input.data();
    ForEachIslandInput(k,
                       [&](const auto& value)
                       {
                           static_assert(sizeof(value) % sizeof(uint32_t) == 0);
                           std::memcpy(at, &value, sizeof(value));
                           at += sizeof(value) / sizeof(uint32_t);
                       });
    return false;
}

// Discards the recorded picks and takes the words from m_separating, which IndexedVelocities has
// just filled.
void ContactResolver::StartIsland(uint32_t k)
{
    Island& island = m_islandList[k];
    island.taken = 0;
    island.ended = false;
    island.repeating = false;
    island.picks.clear();
    island.before.clear();
    island.after.clear();
    for (uint32_t j = island.from; j < island.to; ++j)
        m_islandWords[j] = FirstVelocityWord(m_islandContacts[j]);
}

// Makes one more pick in the island and records it, or marks the island as ended. It may run ahead
// of the merge; the recorded values let SettleIsland take back what was not used.
[[gnu::flatten]] void ContactResolver::StepIsland(uint32_t k)
{
    Island& island = m_islandList[k];
    for (;;)
    {
        uint64_t best = MinTree::kOut;
        for (uint32_t j = island.from; j < island.to; ++j)
            best = std::min(best, m_islandWords[j]);
        if (best == MinTree::kOut)
        {
            island.ended = true;
            return;
        }
        const uint32_t worst = MinTree::PositionOf(best);
        // Leaves the pass without a recorded pick, so the merge does not count it, and the search
        // goes on for another contact.
        if (m_contactData[worst].weight.value == 0.0f)
        {
            m_leftOut[worst] = 1;
            m_islandWords[m_slotOf[worst]] = MinTree::kOut;
            continue;
        }
        const BodyState& first = m_states[m_pairs[worst].first];
        const BodyState& second = m_states[m_pairs[worst].second];
        // The word is kept as well, because the merge orders the picks of different islands by it.
        island.picks.push_back(best);
        // Has to come before CorrectIndexed. `first` and `second` are references, so the same
        // expressions give the new velocities afterwards.
        island.before.push_back({worst, m_impulses[worst], first.velocity, second.velocity});
        CorrectIndexed(worst, [&](uint32_t i, uint64_t word) { m_islandWords[m_slotOf[i]] = word; });
        island.after.push_back({worst, m_impulses[worst], first.velocity, second.velocity});
        return;
    }
}

// A repeating island has its list of picks, but m_states does not show their effect yet. This puts
// the recorded results in, oldest first so that the latest stand, and the island can go on from
// there.
void ContactResolver::CatchUpIsland(uint32_t k)
{
    Island& island = m_islandList[k];
    m_work.repeatedCorrections += island.picks.size();
    for (const Values& after : island.after)
        PutBack(after);
    // Worked out as the picks do, from the velocities as they are now: the same bits. A
    // contact that left the pass may be picked again: it leaves again and changes nothing.
    for (uint32_t j = island.from; j < island.to; ++j)
        m_islandWords[j] = UpdateSeparating(m_islandContacts[j]);
    // m_states now includes the recorded picks, so SettleIsland must undo the surplus instead of
    // replaying.
    island.repeating = false;
}

// The word of the island's first pick not yet taken by the merge. A new pick is worked out only
// when the record is used up, and kOut means that the island has nothing more to give.
uint64_t ContactResolver::NextIslandWord(uint32_t k)
{
    Island& island = m_islandList[k];
    if (island.taken == island.picks.size() && !island.ended)
    {
        if (island.repeating)
            CatchUpIsland(k);
        StepIsland(k);
    }
    return island.taken < island.picks.size() ? island.picks[island.taken] : MinTree::kOut;
}

// Leaves the island as it is after exactly `taken` picks. A repeating island has not touched
// m_states and gets that many recorded results; another has gone through its whole record and has
// the surplus undone. With 6 picks recorded and 4 taken, before[5] and then before[4] are put
// back.
void ContactResolver::SettleIsland(uint32_t k)
{
    Island& island = m_islandList[k];
    if (island.repeating)
    {
        m_work.repeatedCorrections += island.taken;
        for (uint32_t j = 0; j < island.taken; ++j)
            PutBack(island.after[j]);
        return;
    }
    // Runs backwards, so that the earliest undone pick is put back last: a body changed by several
    // of them ends with its velocity from before the first.
    for (uint32_t j = static_cast<uint32_t>(island.picks.size()); j-- > island.taken;)
        PutBack(island.before[j]);
}

// The same islands under the same limit share out the picks as last time, so the earlier counts
// are reused and no tournament is held.
uint32_t ContactResolver::RepeatMerge()
{
    for (uint32_t k = 0; k < m_islandCount; ++k)
        m_islandList[k].taken = m_islandList[k].lastTaken;
    return m_merged.iterations;
}

// Counts off the islands' picks in the order in which one tournament over the contacts would make
// them. An island's own picks do not depend on the others; the order decides which of them still
// fall within the limit.
uint32_t ContactResolver::MergeIslandPicks(uint32_t limit)
{
    // Each island works out its share of the limit ahead; the merge asks for more where needed.
    for (uint32_t k = 0; k < m_islandCount; ++k)
    {
        const Island& island = m_islandList[k];
        // An island of 3 contacts prepares up to 15 picks. Repeating islands are passed over, as
        // their picks are already on record.
        const size_t share = size_t{kPassesPerContact} * (island.to - island.from);
        while (!island.repeating && !island.ended && island.picks.size() < share)
            StepIsland(k);
    }
    // One tournament over the islands' next picks, as over all contacts.
    m_tree.Build(m_islandCount, [&](uint32_t k) { return NextIslandWord(k); });
    uint32_t iterations = 0;
    while (iterations < limit)
    {
        const uint64_t winner = m_tree.Winner();
        if (winner == MinTree::kOut)
            break;
        // The word carries the index of a contact, not the island's place in the tree, so the
        // island is looked up from it.
        const uint32_t k = m_islandOf[MinTree::PositionOf(winner)];
        // Every other island's next pick is at least the winner: the island's own next picks
        // below it come first, without a game of the tournament.
        uint64_t next;
        // If the winner closes at -2 and the island's next pick at -3, that pick is counted
        // straight away; one at -1 goes back to the tree to meet the other islands.
        do
        {
            ++m_islandList[k].taken;
            ++iterations;
            next = NextIslandWord(k);
        } while (next < winner && iterations < limit);
        m_tree.Set(k, next);
    }
    return iterations;
}

// Sorts the islands into those to repeat and those to work out again, merges their picks up to the
// limit, and settles each one, so that m_states and m_impulses are final when IndexedVelocities
// copies them back.
[[gnu::flatten]] void ContactResolver::RunIslandPicks(uint32_t limit)
{
    // When every island repeats, so does the merge of their picks.
    bool allRepeating = m_islandCount == m_merged.islands && limit == m_merged.limit;
    for (uint32_t k = 0; k < m_islandCount; ++k)
    {
        Island& island = m_islandList[k];
        if (SameIslandInput(k))
        {
            island.repeating = true;
            // `taken` still holds the count from the island's last pass; RepeatMerge needs it
            // after the reset below.
            island.lastTaken = island.taken;
            island.taken = 0;
        }
        else
        {
            allRepeating = false;
            StartIsland(k);
        }
    }
    const uint32_t iterations = allRepeating ? RepeatMerge() : MergeIslandPicks(limit);
    // Kept for the next pass, which may skip the merge only if the island count and the limit are
    // the same.
    m_merged = {m_islandCount, limit, iterations};
    m_work.velocityCorrections += iterations;
    ++m_work.islandPasses;
    for (uint32_t k = 0; k < m_islandCount; ++k)
        SettleIsland(k);
    // From now on the stored inputs and picks belong together and may be compared with; LinkBodies
    // withdraws this.
    m_islandsKept = true;
}

// Works the separating velocities out from the bodies before each pick, so it needs neither links
// nor copies. The strict < keeps the earlier of two equal contacts.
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
            // The contact has no Dynamic body. It leaves without using up the limit, as in
            // RunVelocityPicks, or it would be found worst again on the next walk.
            m_leftOut[worst] = true;
            continue;
        }
        ++iterations;
        ++m_work.velocityCorrections;
    }
}
