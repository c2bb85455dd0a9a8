#pragma once

#include "physics/Contact.h"

#include <cstdint>
#include <utility>
#include <vector>

// Separating velocity of a contact: (first.velocity - second.velocity) · normal.
float SeparatingVelocity(const Contact& contact);
// Moves both bodies apart along the normal by `share` of the penetration, in inverse
// proportion to their masses (a Static body does not move), and records the moves.
void CorrectPenetration(Contact& contact, float share);
// Corrects one contact's velocity towards its restitution target with an impulse
// along the normal (velocity built up by this step's acceleration alone does not
// bounce). A separating contact records impulse 0 and changes nothing, and so does a
// pair neither of which is Dynamic; false in both cases, true when an impulse was applied.
bool CorrectVelocity(Contact& contact, float dt);

// The two resolution passes. Each repeatedly picks the worst remaining contact: the
// deepest penetration of at least `epsilon` (ties: the later record), then the most
// negative separating velocity (ties: the earlier record); trigger contacts are
// skipped. The position pass makes at most 5 × count + 1 corrections, the velocity
// pass at most 5 × count. A contact that can take no impulse (neither body Dynamic)
// leaves the velocity pass when picked; it still counts as touching.
//
// Two implementations make exactly the same choices with the same arithmetic: the
// plain one scans the table for every pick; the indexed one keeps the contacts of each
// body and a tournament tree of the candidates, so a pick costs a logarithm instead of
// a scan. Buffers are kept between steps.
class ContactResolver
{
public:
    bool m_scan = false; // use the plain scans (the reference the indexed passes are tested against)

    // Both passes, penetrations first, as a step runs them.
    void Resolve(ContactTable& contacts, float share, float epsilon, float dt);
    void ResolvePenetrations(ContactTable& contacts, float share, float epsilon);
    void ResolveVelocities(ContactTable& contacts, float dt);

private:
    // Winner among the contact indices entered in it; -1 when none is. `earlierWins(a, b)`
    // decides a game between entered indices a < b.
    class Tournament
    {
    public:
        template <class Entered, class EarlierWins>
        void Build(uint32_t count, const Entered& entered, const EarlierWins& earlierWins);
        template <class EarlierWins>
        void Update(uint32_t index, bool entered, const EarlierWins& earlierWins);
        int32_t Winner() const { return m_nodes.size() > 1 ? m_nodes[1] : -1; }

    private:
        template <class EarlierWins> void Replay(uint32_t node, const EarlierWins& earlierWins);
        std::vector<int32_t> m_nodes; // heap order: node n plays the winners of 2n and 2n + 1
        uint32_t m_leaves = 0;
    };

    void IndexBodies(const ContactTable& contacts);
    // Calls `visit(i)` once for every non-trigger contact naming a body of contact `index`
    // whose flag is set. A body whose correction changed nothing (a Static body's zero
    // move, a velocity that stayed) changes none of its contacts, so its list is left
    // out: that keeps a ground under many bodies from making every pick a scan.
    template <class Visit>
    void ForEachNeighbour(const ContactTable& contacts, uint32_t index, bool firstChanged, bool secondChanged,
                          Visit visit);

    void IndexedPenetrations(ContactTable& contacts, float share, float epsilon);
    void IndexedVelocities(ContactTable& contacts, float dt);
    void ScanPenetrations(ContactTable& contacts, float share, float epsilon);
    void ScanVelocities(ContactTable& contacts, float dt);

    // Where the contacts of a contact's two bodies lie in m_links.
    struct LinkRanges
    {
        uint32_t firstBegin = 0;
        uint32_t firstEnd = 0;
        uint32_t secondBegin = 0;
        uint32_t secondEnd = 0;
    };

    std::vector<std::pair<uintptr_t, uint32_t>> m_links; // (body address, contact index), sorted
    std::vector<LinkRanges> m_ranges;                    // by contact index
    std::vector<float> m_separating;
    std::vector<bool> m_leftOut; // velocity pass: contacts that could take no impulse
    Tournament m_tournament;
};
