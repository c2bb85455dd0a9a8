#pragma once

#include "core/DebugDrawList.h"
#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "entities/ComponentTable.h"
#include "physics/AABB.h"
#include "physics/BroadPhase.h"
#include "physics/CollisionEvents.h"
#include "physics/Contact.h"
#include "physics/ContactResolver.h"
#include "physics/PairList.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class Collider;
class RigidBody;
class TransformComponent;

// Rigid bodies, colliders and the fixed physics step: integration, contact detection,
// resolution of penetrations and velocities, and collision events.
class PhysicsSys : public Systems, public SingleInstance<PhysicsSys>
{
public:
    ~PhysicsSys() override;
    // One Step(dt) while playing and not paused; nothing otherwise.
    void Update(double dt) override;
    // Integrates every movable body, rebuilds the contact table, resolves penetrations
    // and then velocities, and reports the collision and trigger events.
    void Step(double dt);

    // The bodies touching every entity named exactly `name` in the last step, in
    // contact order (trigger contacts included): for each contact whose first body's
    // owner has the name, its second body; else, when the second's owner has it, the first.
    std::vector<RigidBody*> GetContacts(const std::string& name) const;
    // Contact queries read an index of the table by owner name, built at the first query
    // after the table or an entity name changed, so each costs what it returns; false:
    // every query scans the whole table (the plain way, which the index must match).
    bool m_indexContacts = true;

    // Empties every component table and the pair lists (the factory calls it once all
    // entities are gone).
    void ClearComponentTables();
    // Forgets the last step's contacts (level unloading).
    void ClearContacts() { m_contacts.Clear(); }
    // A level named `name` is being loaded: its diagnostics (contacts dropped, non-finite
    // results replaced) are said once each, naming it.
    void BeginLevel(const std::string& name);
    // Enter a body or collider in its table (their Create and Clone).
    void AddBody(RigidBody* body);
    void AddCollider(Collider* collider);
    // Take a body or collider out of the tables (their Unregister). A body leaving also
    // leaves the contact table and the pair lists, so nothing keeps pointing at it.
    void ForgetBody(RigidBody* body);
    void ForgetCollider(Collider* collider);

    ContactTable m_contacts;   // contacts of the last step; Count() valid records
    float m_gravity = -100.0f; // added to each integrated body's acceleration.y every step
    // Attached components by owner id; iteration in ascending id (insertion order among
    // equal ids) fixes the order of integration and of pair testing.
    ComponentTable<TransformComponent> m_transforms;
    ComponentTable<RigidBody> m_bodies;
    ComponentTable<Collider> m_colliders;
    float m_penetrationShare = 0.8f;   // fraction of a penetration removed per correction
    float m_penetrationEpsilon = 0.2f; // smallest penetration that is corrected
    PairList m_previousCollisions;
    PairList m_currentCollisions;
    PairList m_previousTriggers;
    PairList m_currentTriggers;
    CollisionEvents m_events; // "OnCollisionEnter" ... "OnTriggerExit"

    // Velocity lines: while set, every step replaces m_velocityLines with one line per
    // enabled body of an active entity, from its position along its velocity. Off unless
    // the build sets TOLVARA_DEBUG_VELOCITIES; a test or tool may set it directly.
    bool m_drawVelocities;
    DebugDrawList m_velocityLines;
    // Collider outlines asked for by DrawDebug (the editor, OutlineColliders); the
    // renderer draws and clears this list once per frame.
    DebugDrawList m_debugDraw;

    // Physics debug drawing (`--physics-debug`): while on, the renderer outlines every
    // collider each frame and draws the velocity lines, which are then recorded.
    // Switching it off leaves the velocity lines as the build chose.
    void SetDebugDrawing(bool on);
    bool DebugDrawing() const { return m_debugDrawing; }
    // Asks every enabled collider of an active entity for its outline (into m_debugDraw).
    void OutlineColliders() const;
    // Hands the debug lists to the renderer's debug-list hook, which draws them every frame
    // (requested outlines, then the velocity lines while they are on) and then clears the
    // requested ones. Done on creation when the renderer exists, else by the engine once
    // both exist; undone on destruction.
    void ConnectRenderer();

    // Test every pair of bodies and scan the table for every resolution pick, instead of
    // the broad phase and the indexed passes. Both give the same contacts, order and
    // results; this one is the reference the other is checked against.
    // Contacts a step keeps room for: this many for each body it tests (a box packed among its
    // eight neighbours shares four contacts of its own), and never fewer than the floor.
    size_t m_contactsPerBody = 4;
    size_t m_contactFloor = ContactTable::kMaxRecords;
    bool m_exhaustive = false;
    // How the broad phase finds pairs (its own choice unless a test or benchmark fixes one).
    BroadPhase::Method m_pairSearch = BroadPhase::Method::Choose;
    // How much resolution work the steps so far have done.
    const ContactResolver::Work& ResolutionWork() const { return m_resolver.m_work; }

private:
    friend class SingleInstance<PhysicsSys>;
    PhysicsSys();

    // A body with its owner's transform and box (null when absent), found once and kept
    // until a table changes, since looking components up by name is the costly part of
    // a step with many bodies.
    struct StepBody
    {
        RigidBody* body;
        TransformComponent* transform;
        const AABB* box;
    };

    void RefreshStepBodies();
    void RejectUndefinedAndKeepStarts();
    void IntegrateBodies(float dt);
    void DetectContacts();
    const std::vector<RigidBody*>* IndexedContacts(const std::string& name) const;
    // Calls test(a, b) for every pair of m_tested that may touch, in detection order: the
    // broad phase's pairs, or every pair but two fixed boxes when `pairs` is null.
    template <class Test>
    void ForEachCandidatePair(const std::vector<IndexPair>* pairs, const Test& test) const;
    // The enabled bodies with a box and a transform, and their boxes as the pair search sees them.
    void CollectTestedBoxes();
    void ReportDroppedContacts();
    // A position, velocity or acceleration the step left undefined is replaced: the
    // position by the one the step started from, the others by 0.
    void ReplaceNonFiniteResults();
    void TestPair(const BoxView& a, const BoxView& b);
    void ReportEvents();
    void ReportPairs(PairList& previous, PairList& current, const char* enter, const char* stay,
                     const char* exit);
    void DrawVelocities();

    std::vector<StepBody> m_stepBodies; // every body, in bodies order
    bool m_stepBodiesStale = true;
    // Transforms register themselves straight into their table, and a body's table may be
    // changed by a test or tool directly: the revisions tell of either.
    uint64_t m_stepBodiesTransforms = 0;
    uint64_t m_stepBodiesBodies = 0;
    std::vector<Vec3> m_startPositions; // of m_stepBodies' transforms, as the step began
    std::string m_levelName;
    bool m_contactsDroppedReported = false;
    bool m_nonFiniteReported = false;
    std::vector<BoxView> m_tested; // enabled bodies with a box and a transform, in bodies order
    std::vector<SweepBox> m_sweepBoxes;
    BroadPhase m_broadPhase;
    ContactResolver m_resolver;
    // Owner name -> the bodies GetContacts gives for it, for one table version and one
    // g_entityNamesStamp.
    mutable std::unordered_map<std::string, std::vector<RigidBody*>> m_contactsByName;
    mutable uint64_t m_indexedTable = 0;
    mutable uint64_t m_indexedNames = 0;
    bool m_reporting = false; // event handlers are running; pair lists keep their positions
    bool m_debugDrawing = false;
};
