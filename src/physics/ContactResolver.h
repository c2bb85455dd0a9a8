#pragma once

#include "physics/Contact.h"
#include "physics/ExactDivisor.h"
#include "physics/MinTree.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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
// a scan, and runs the velocity pass on a compact copy of the bodies it touches. The
// body links are kept between steps while the table names the same bodies in the same
// places, as it does in every step of a scene at rest.
//
// Contacts joined only through Static bodies at rest do not change each other's
// corrections. Such islands run their picks on their own, each with a scan of its few
// contacts. The position pass runs every island to its end and places the moved bodies
// when it ends: the same additions, in the same order, to each body's position (the
// tournament over all contacts where a moved body has children, or where it would have
// stopped at its limit). The velocity pass runs the islands ahead and merges their picks
// by key, which takes each island's corrections in the order of one tournament over all
// contacts, up to the pass's limit; what an island ran beyond its share is undone. An
// island whose input is bit for bit the last step's makes the same picks again: they are
// taken from the last step instead of being worked out, and when every island repeats, so
// does the merge.
class ContactResolver
{
public:
    bool m_scan = false;   // use the plain scans (the reference the indexed passes are tested against)
    bool m_islands = true; // passes by islands (false: one tournament over all contacts)

    // What the passes have done since the resolver was made.
    struct Work
    {
        uint64_t positionCorrections = 0;
        uint64_t velocityCorrections = 0;
        uint64_t repeatedCorrections = 0; // of those, taken from the step before
        uint64_t islandPasses = 0;        // velocity passes run by islands
        double velocitySeconds = 0.0;     // wall time spent in velocity passes
    };
    Work m_work;

    // Both passes, penetrations first, as a step runs them.
    void Resolve(ContactTable& contacts, float share, float epsilon, float dt);
    void ResolvePenetrations(ContactTable& contacts, float share, float epsilon);
    void ResolveVelocities(ContactTable& contacts, float dt);

private:
    static constexpr uint32_t kNoBody = ~uint32_t{0};

    // The bodies a contact names, as places in m_bodies (kNoBody for a trigger contact).
    struct BodyPair
    {
        uint32_t first;
        uint32_t second;
    };

    // What the velocity pass reads and writes of a body.
    struct BodyState
    {
        Vec3 velocity;
        Vec3 acceleration;
        ExactDivisor mass;
        int32_t state;
    };

    // What the velocity pass reads of a contact; none of it changes during the pass.
    struct VelocityContact
    {
        Vec3 normal;
        float restitution;
        float accelerated;   // closing velocity built up by this step's accelerations alone
        ExactDivisor weight; // of the bodies' inverse masses in an impulse
    };

    bool LinksMatch(const ContactTable& contacts) const;
    void LinkBodies(const ContactTable& contacts);
    // The body's place in m_bodies, given the next one when it has none yet.
    uint32_t PlaceOf(RigidBody* body);
    // Calls `visit(i)` once for every non-trigger contact naming a body of contact `index`
    // whose axes meet that body's. A body whose correction changed nothing (a Static body's
    // zero move, a velocity that stayed) has none, so its list is left out: that keeps a
    // ground under many bodies from making every pick a scan.
    template <class Visit>
    void ForEachNeighbour(uint32_t index, uint32_t firstAxes, uint32_t secondAxes, Visit visit);
    // Axis sets: bit k stands for component k. A contact is a neighbour of a change when the
    // two sets meet: its normal's non-zero components, and those a move or a velocity change
    // touched. kMoved stands for any move, and meets a normal that is not finite.
    static constexpr uint32_t kMoved = 8;
    static constexpr uint32_t kEveryAxis = 15;
    static uint32_t NormalAxes(const Vec3& normal);
    static uint32_t MoveAxes(const Vec3& move);
    // The components whose bits changed; every axis once a velocity too wide to skip any
    // contact safely has been seen in this pass.
    uint32_t VelocityAxes(const Vec3& before, const Vec3& after);
    static bool Narrow(const Vec3& velocity);

    // Links the bodies when the table names others than last time, and copies them into m_states.
    void PrepareIndexed(const ContactTable& contacts);
    // The velocity pass, timed; `prepare` false when the position pass has just prepared.
    void VelocityPass(ContactTable& contacts, float dt, bool prepare);
    void IndexedPenetrations(ContactTable& contacts, float share, float epsilon);
    uint64_t PenetrationWord(uint32_t i, uint32_t count, float epsilon) const;
    // Corrects contact `worst`'s penetration, giving each contact whose penetration it
    // changed to `setWord(i)`.
    template <class SetWord>
    void CorrectPenetrationIndexed(const ContactTable& contacts, uint32_t worst, float share, Vec3& firstMove,
                                   Vec3& secondMove, SetWord setWord);
    void TournamentPenetrations(ContactTable& contacts, float share, float epsilon);
    // False, with nothing changed, when the tournament would have stopped at its limit.
    bool IslandPenetrations(ContactTable& contacts, float share, float epsilon);
    bool UndoIslandPenetrations(const ContactTable& contacts);
    // The position pass moves each body's copy of its position and places the bodies when
    // it ends, unless a moved body has children (their moves would interleave).
    bool CanDeferMoves(const ContactTable& contacts);
    void Move(uint32_t place, TransformComponent* transform, const Vec3& move);
    void PlaceMovedBodies();
    void IndexedVelocities(ContactTable& contacts, float dt);
    void RunVelocityPicks(uint32_t limit);
    // Applies the velocity correction of contact `worst`, giving each contact whose
    // separating velocity it changed to `setWord(i, word)`.
    template <class SetWord> void CorrectIndexed(uint32_t worst, SetWord setWord);
    // A contact's tournament word as the velocity pass begins.
    uint64_t FirstVelocityWord(uint32_t i) const;
    // Works out contact `i`'s separating velocity from its bodies as they are now; its word.
    uint64_t UpdateSeparating(uint32_t i);

    // Groups the contacts into islands; false when one is too large for its picks to scan.
    bool FindIslands();
    void RunIslandPicks(uint32_t limit);
    // The merge of the islands' picks up to the limit, and the last one again; the number taken.
    uint32_t MergeIslandPicks(uint32_t limit);
    uint32_t RepeatMerge();
    // Whether island `k` has the input it had when its picks were worked out; keeps this one.
    bool SameIslandInput(uint32_t k);
    // Calls `visit(value)` for every value island `k`'s picks are worked out from.
    template <class Visit> void ForEachIslandInput(uint32_t k, Visit visit) const;
    void StartIsland(uint32_t k);
    // One pick of island `k`, or none when it has nothing left to correct.
    void StepIsland(uint32_t k);
    uint64_t NextIslandWord(uint32_t k);
    // Brings a repeating island to the state after all its known picks, to pick further.
    void CatchUpIsland(uint32_t k);
    // Leaves island `k` in the state after the picks the merge took.
    void SettleIsland(uint32_t k);
    void ScanPenetrations(ContactTable& contacts, float share, float epsilon);
    void ScanVelocities(ContactTable& contacts, float dt);

    std::vector<RigidBody*> m_bodies;     // every body of a non-trigger contact, once
    std::vector<BodyPair> m_pairs;        // by contact index
    std::vector<uint32_t> m_contactsFrom; // body b's contacts: m_bodyContacts[m_contactsFrom[b] ..
    std::vector<uint32_t> m_bodyContacts; //   m_contactsFrom[b + 1]), ascending
    std::vector<std::pair<RigidBody*, uint32_t>> m_placeTable; // body to place, while linking
    std::vector<uint32_t> m_listEnd;

    // The velocity pass's copies, written back when it ends.
    std::vector<BodyState> m_states;            // by place in m_bodies
    std::vector<VelocityContact> m_contactData; // by contact index
    std::vector<float> m_impulses;
    std::vector<float> m_penetrations; // the position pass's copies, by contact index
    std::vector<Vec3> m_normals;
    bool m_deferMoves = false;
    std::vector<TransformComponent*> m_moveTargets; // by place in m_bodies
    std::vector<bool> m_targetKnown;
    std::vector<Vec3> m_placedPositions;
    std::vector<uint8_t> m_moved;               // bytes: read and set at every pick
    std::vector<std::pair<Vec3, Vec3>> m_moves; // by contact, while the islands run
    std::vector<uint32_t> m_correctedContacts;
    std::optional<bool> m_islandsFound; // by the position pass, for the velocity pass after it
    std::vector<float> m_separating;
    std::vector<uint8_t> m_leftOut; // velocity pass: contacts that could take no impulse
    std::vector<uint8_t> m_axes;    // by contact index: NormalAxes of its normal
    bool m_wideVelocities = false;  // velocity pass: some velocity at or beyond 1e38 (or not finite)
    MinTree m_tree;

    // What a velocity correction leaves in its contact and bodies (or found there).
    struct Values
    {
        uint32_t contact;
        float impulse;
        Vec3 firstVelocity;
        Vec3 secondVelocity;
    };
    // Puts a contact's impulse and its bodies' velocities back as `values` holds them.
    void PutBack(const Values& values);
    // An island's contacts are m_islandContacts[from .. to), ascending, with their words in
    // the same places of m_islandWords. The picks are kept for the next step.
    struct Island
    {
        uint32_t from = 0;
        uint32_t to = 0;
        uint32_t taken = 0;          // picks the merge has taken
        uint32_t lastTaken = 0;      // by the merge of the last pass
        bool ended = false;          // nothing left to correct after the last pick
        bool repeating = false;      // the picks are the last step's: the state is still the input
        std::vector<uint64_t> picks; // the word of every pick worked out
        std::vector<Values> before;  // by pick
        std::vector<Values> after;   // by pick
        std::vector<uint32_t> input; // the bits the picks were worked out from
    };
    // An island's pick scans its contacts: larger ones take the tournament over all.
    static constexpr uint32_t kLargestScannedIsland = 16;
    static constexpr size_t kInputWords = // per contact
        (sizeof(uint32_t) + sizeof(VelocityContact) + sizeof(float) + 2 * sizeof(BodyState)) /
        sizeof(uint32_t);
    std::vector<Island> m_islandList; // kept with their picks between passes
    uint32_t m_islandCount = 0;
    bool m_islandsKept = false; // the links are those the islands' picks were worked out on
    struct Merge
    {
        uint32_t islands = ~uint32_t{0};
        uint32_t limit = 0;
        uint32_t iterations = 0;
    };
    Merge m_merged; // of the last pass
    std::vector<uint32_t> m_islandContacts;
    std::vector<uint64_t> m_islandWords;
    std::vector<uint32_t> m_slotOf;        // by contact index: its place in m_islandContacts
    std::vector<uint32_t> m_islandOf;      // by contact index
    std::vector<uint32_t> m_looseContacts; // in no island: between Static bodies at rest
    std::vector<uint32_t> m_rootOf;        // union-find over bodies
};
