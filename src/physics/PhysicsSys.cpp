/*
 * Runs the physics step over bodies and colliders that register themselves in tables. Step
 * flattens the body table into m_stepBodies, whose index is shared by the start positions and the
 * repair of non-finite results. Bodies fit for testing are narrowed into m_tested, whose pairs
 * fill the contact table and the current pair lists; the resolver works from the contacts, and
 * events come from comparing the current lists with those of the step before. Each stage reads
 * what an earlier one left, so their order matters. Between steps, queries read the last contact
 * table, and adding or forgetting a component marks m_stepBodies stale.
 */
#include "physics/PhysicsSys.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "physics/Collider.h"
#include "physics/Finite.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
#ifdef TOLVARA_DEBUG_VELOCITIES
constexpr bool kDrawVelocities = true;
#else
constexpr bool kDrawVelocities = false;
#endif

const Colour kVelocityColour{165, 42, 42, 255};

TransformComponent* TransformOf(const GameComponent& component)
{
    return component.m_owner ? component.m_owner->GetComponent<TransformComponent>() : nullptr;
}

// A static ghost does not count as fixed, so the exhaustive walk still pairs it with static bodies
// and its overlaps can raise trigger events.
bool IsFixed(const RigidBody& body)
{
    return body.state == RigidBody::Static && !body.ghost;
}

// Each coordinate that is not finite takes `fallback`'s.
Vec3 FiniteOr(const Vec3& v, const Vec3& fallback)
{
    // With v = (NaN, 5, infinity) and fallback = (1, 2, 3) the result is (1, 5, 3): coordinates
    // that are still good are kept.
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y,
            std::isfinite(v.z) ? v.z : fallback.z};
}

// A family moved by a non-finite delta: every member's undefined coordinates take the
// restored root's, since the members' own earlier positions are not known here.
void RestoreFamily(Entity& entity, const Vec3& root)
{
    for (Entity* child : entity.m_children)
    {
        TransformComponent* transform = child ? child->GetComponent<TransformComponent>() : nullptr;
        if (transform && !AllFinite(transform->m_position))
        {
            transform->m_position = FiniteOr(transform->m_position, root);
            transform->UpdateMatrix();
        }
        // The walk goes on below a child that has no transform or a finite position, since a
        // deeper descendant may still hold an undefined one.
        if (child)
            RestoreFamily(*child, root);
    }
}

std::string LevelText(const std::string& level)
{
    return level.empty() ? "the current level" : "level '" + level + "'";
}
} // namespace

PhysicsSys::PhysicsSys() : Systems("PhysicsSys"), m_drawVelocities(kDrawVelocities)
{
    // The lambda captures this, so the registration must not outlive the system; the destructor
    // removes it under the same key.
    FactorySys::AddTableClearer(this, [this] { ClearComponentTables(); });
    if (GraphicsSys::HasInstance())
        ConnectRenderer();
}

PhysicsSys::~PhysicsSys()
{
    FactorySys::RemoveTableClearer(this);
    // The draw hook captures this as well and is unset for the same reason. The renderer may not
    // exist at this point, hence the test.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->SetDebugListDraw(nullptr);
}

void PhysicsSys::ConnectRenderer()
{
    GraphicsSys::Instance()->SetDebugListDraw(
        [this]()
        {
            GraphicsSys* graphics = GraphicsSys::Instance();
            // Must come before m_debugDraw is drawn, because the outlines are added to that list
            // and would otherwise miss this frame.
            if (m_debugDrawing)
                OutlineColliders();
            graphics->DrawDebugList(m_debugDraw);
            if (m_drawVelocities)
                graphics->DrawDebugList(m_velocityLines);
            // Only the requested outlines last a single frame. The velocity lines stay until the
            // next step replaces them, so they remain visible on frames without a step, such as
            // while paused.
            m_debugDraw.Clear();
        });
}

void PhysicsSys::Update(double dt)
{
    if (g_playing && !g_paused)
        Step(dt);
}

void PhysicsSys::Step(double dt)
{
    const float step = static_cast<float>(dt);
    // Comes first because the stages below follow the raw pointers in m_stepBodies, which may
    // belong to components removed since the last step.
    RefreshStepBodies();
    // The start positions have to be taken before integration moves anything, as they are what a
    // failed result falls back to.
    RejectUndefinedAndKeepStarts();
    IntegrateBodies(step);
    // Only the contacts are emptied here; the current pair lists were already emptied at the end
    // of the previous ReportEvents.
    m_contacts.Clear();
    DetectContacts();
    ReportDroppedContacts();
    m_resolver.m_scan = m_exhaustive;
    m_resolver.Resolve(m_contacts, m_penetrationShare, m_penetrationEpsilon, step);
    // Runs before the events so that handlers see finite values, and because a handler may destroy
    // bodies that m_stepBodies still points at.
    ReplaceNonFiniteResults();
    ReportEvents();
    m_velocityLines.Clear();
    if (m_drawVelocities)
        DrawVelocities();
}

void PhysicsSys::RefreshStepBodies()
{
    // The revisions reveal direct changes to the transform and body tables. No revision of
    // m_colliders is compared, so a changed collider is noticed only through the flag that
    // AddCollider and ForgetCollider set.
    if (!m_stepBodiesStale && m_stepBodiesTransforms == m_transforms.Revision() &&
        m_stepBodiesBodies == m_bodies.Revision())
        return;
    m_stepBodies.clear();
    for (const auto& [uid, body] : m_bodies)
    {
        const Entity* owner = body->m_owner;
        // A body lacking an owner, transform or box still gets an entry, with null in place of
        // what is absent, so later stages must test these pointers before use.
        m_stepBodies.push_back(
            {body, owner ? TransformOf(*body) : nullptr, owner ? owner->GetComponent<AABB>() : nullptr});
    }
    m_stepBodiesStale = false;
    m_stepBodiesTransforms = m_transforms.Revision();
    m_stepBodiesBodies = m_bodies.Revision();
}

void PhysicsSys::RejectUndefinedAndKeepStarts()
{
    // One walk for both: neither moves a transform, and each body is visited once.
    m_startPositions.resize(m_stepBodies.size());
    for (size_t i = 0; i < m_stepBodies.size(); ++i)
    {
        const StepBody& entry = m_stepBodies[i];
        entry.body->RejectUndefined();
        // The value stored for a body without a transform is just a placeholder that keeps the
        // indexes aligned; ReplaceNonFiniteResults uses a start position only where there is a
        // transform.
        m_startPositions[i] = entry.transform ? entry.transform->m_position : Vec3{};
    }
}

void PhysicsSys::ReplaceNonFiniteResults()
{
    // Extreme sizes or masses (3e38) overflow in the step; a transform must never take the
    // result, or the undefined position spreads to the camera, the renderer and the save.
    size_t replaced = 0;
    std::string first;
    for (size_t i = 0; i < m_stepBodies.size(); ++i)
    {
        RigidBody& body = *m_stepBodies[i].body;
        TransformComponent* transform = m_stepBodies[i].transform;
        const bool position = transform && !AllFinite(transform->m_position);
        if (!position && AllFinite(body.velocity.x, body.velocity.y, body.velocity.z, body.acceleration.x,
                                   body.acceleration.y, body.acceleration.z))
            continue;
        if (position)
        {
            // The start may itself be undefined if the entity was placed that way, so its bad
            // coordinates fall back once more. RestoreFamily relies on receiving a finite root.
            const Vec3 start = FiniteOr(m_startPositions[i], Vec3{});
            transform->m_position = start;
            transform->UpdateMatrix();
            if (transform->m_owner)
                RestoreFamily(*transform->m_owner, start);
        }
        body.velocity = FiniteOr(body.velocity, Vec3{});
        body.acceleration = FiniteOr(body.acceleration, Vec3{});
        if (replaced++ == 0)
            first = body.m_owner ? body.m_owner->m_name : "a body without an entity";
    }
    // The repair is made in every step that needs it; only the message is limited to one per
    // level, until BeginLevel allows it again.
    if (replaced > 0 && !m_nonFiniteReported)
    {
        m_nonFiniteReported = true;
        Log("PhysicsSys::Step::Non-finite results in " + LevelText(m_levelName) + " replaced (" +
            std::to_string(replaced) + " bodies, the first '" + first +
            "'): positions kept, velocities and accelerations 0");
    }
}

void PhysicsSys::ReportDroppedContacts()
{
    if (m_contacts.Dropped() == 0 || m_contactsDroppedReported)
        return;
    m_contactsDroppedReported = true;
    Log("PhysicsSys::Step::More than " + std::to_string(m_contacts.Limit()) + " contacts in " +
        LevelText(m_levelName) + ": " + std::to_string(m_contacts.Dropped()) +
        " dropped in one step, those with fixed ground and the first others kept");
}

void PhysicsSys::BeginLevel(const std::string& name)
{
    m_levelName = name;
    m_contactsDroppedReported = false;
    m_nonFiniteReported = false;
}

void PhysicsSys::IntegrateBodies(float dt)
{
    for (const StepBody& entry : m_stepBodies)
        if (entry.transform && entry.body->IsIntegrated())
            entry.body->Integrate(*entry.transform, dt, m_gravity);
}

void PhysicsSys::DetectContacts()
{
    // Must come first: the limit below depends on the size of m_tested, and the pairs are indexes
    // into it. At 4 contacts per body, 1000 tested boxes ask for room for 4000, unless the floor
    // is higher.
    CollectTestedBoxes();
    // Room for every body resting among its neighbours, however many bodies there are; only
    // bodies heaped onto one another need more.
    m_contacts.SetLimit(std::max(m_contactFloor, m_contactsPerBody * m_tested.size()));
    m_broadPhase.m_method = m_pairSearch;
    // The pairs are held by address and may be walked up to three times, so the pair search must
    // not run again before this method ends. Null selects the exhaustive walk.
    const std::vector<IndexPair>* pairs = m_exhaustive ? nullptr : &m_broadPhase.FindPairs(m_sweepBoxes);
    ForEachCandidatePair(pairs, [this](size_t a, size_t b) { TestPair(m_tested[a], m_tested[b]); });
    if (m_contacts.Dropped() == 0)
        return;
    // Too many for the table: the contacts with fixed ground go first, so that what is
    // dropped can at worst let bodies sink into one another, never through the ground.
    m_contacts.Clear();
    // The first walk has filled the pair lists too. Add would refuse the repeats but leave them in
    // the old order, so they are emptied to make events follow the order of the new walks.
    m_currentCollisions.Clear();
    m_currentTriggers.Clear();
    for (const bool withFixed : {true, false})
        ForEachCandidatePair(pairs,
                             [this, withFixed](size_t a, size_t b)
                             {
                                 // Each candidate pair matches exactly one of the two walks: a
                                 // crate on fixed ground is tested in the first, a crate on
                                 // another movable crate in the second.
                                 if ((IsFixed(*m_tested[a].body) || IsFixed(*m_tested[b].body)) == withFixed)
                                     TestPair(m_tested[a], m_tested[b]);
                             });
}

template <class Test>
void PhysicsSys::ForEachCandidatePair(const std::vector<IndexPair>* pairs, const Test& test) const
{
    if (pairs)
    {
        for (const auto& [a, b] : *pairs)
            test(a, b);
        return;
    }
    // b starts after a, so a pair comes up once and never with itself. Four boxes, two of them
    // fixed, give 6 - 1 = 5 tests.
    for (size_t a = 0; a < m_tested.size(); ++a)
        for (size_t b = a + 1; b < m_tested.size(); ++b)
            if (!IsFixed(*m_tested[a].body) || !IsFixed(*m_tested[b].body))
                test(a, b);
}

void PhysicsSys::CollectTestedBoxes()
{
    m_tested.clear();
    m_sweepBoxes.clear();
    for (const StepBody& entry : m_stepBodies)
    {
        if (!entry.body->m_enabled || !entry.box || !entry.transform)
            continue;
        // Both lists grow together, so index i names the same body in each; a skipped body must be
        // left out of both. The pair search is given x and y only.
        m_tested.push_back({entry.box, entry.body, entry.transform});
        const Vec3 centre = entry.transform->m_position + entry.body->offset;
        m_sweepBoxes.push_back({centre.x, centre.y, entry.box->maxPos.x, entry.box->maxPos.y,
                                IsFixed(*entry.body), entry.box->rotated});
    }
}

void PhysicsSys::TestPair(const BoxView& a, const BoxView& b)
{
    if (!CollideBoxes(a, b, m_contacts))
        return;
    // One ghost is enough to make the pair a trigger. Both owners are certain to be set here,
    // since a body without one has no transform and was not collected. Pairs are kept by entity,
    // so several touching bodies of the same two entities count as one pair.
    PairList& list = a.body->ghost || b.body->ghost ? m_currentTriggers : m_currentCollisions;
    list.Add(a.body->m_owner, b.body->m_owner);
}

void PhysicsSys::ReportEvents()
{
    // Without handlers the comparison is skipped, but the swaps below still happen, so a handler
    // added later is compared against the latest step.
    if (!m_events.Empty())
    {
        m_reporting = true;
        ReportPairs(m_previousCollisions, m_currentCollisions, CollisionEvents::kCollisionEnter,
                    CollisionEvents::kCollisionStay, CollisionEvents::kCollisionExit);
        ReportPairs(m_previousTriggers, m_currentTriggers, CollisionEvents::kTriggerEnter,
                    CollisionEvents::kTriggerStay, CollisionEvents::kTriggerExit);
        // Reset before compacting: from here on nothing walks the lists by position, so ForgetBody
        // may go back to deferred removal.
        m_reporting = false;
        for (PairList* list :
             {&m_previousCollisions, &m_currentCollisions, &m_previousTriggers, &m_currentTriggers})
            list->Compact();
    }
    // This step's pairs become the previous ones, and the older list is emptied for reuse with its
    // storage.
    swap(m_previousCollisions, m_currentCollisions);
    m_currentCollisions.Clear();
    swap(m_previousTriggers, m_currentTriggers);
    m_currentTriggers.Clear();
}

// A pair touching in steps 1 and 2 but not in 3 gets enter, stay, then exit. If a handler destroys
// an entity, ForgetBody blanks its pairs in both lists, so the loops send no further event for
// them, not even an exit.
void PhysicsSys::ReportPairs(PairList& previous, PairList& current, const char* enter, const char* stay,
                             const char* exit)
{
    // By position: a handler that destroys an entity blanks its pairs in place.
    for (size_t i = 0; i < current.Size(); ++i)
        if (current[i] != EntityPair{})
            m_events.Dispatch(previous.Contains(current[i]) ? stay : enter, current[i]);
    for (size_t i = 0; i < previous.Size(); ++i)
        if (previous[i] != EntityPair{} && !current.Contains(previous[i]))
            m_events.Dispatch(exit, previous[i]);
}

void PhysicsSys::DrawVelocities()
{
    // Walks m_bodies and not m_stepBodies, because handlers have just run and may have removed
    // bodies that the step list still holds.
    for (const auto& [uid, body] : m_bodies)
    {
        if (!body->m_enabled || !body->m_owner || !body->m_owner->m_active)
            continue;
        if (const TransformComponent* transform = TransformOf(*body))
            m_velocityLines.AddLine(transform->m_position, transform->m_position + body->velocity,
                                    kVelocityColour, 0.0f);
    }
}

void PhysicsSys::SetDebugDrawing(bool on)
{
    m_debugDrawing = on;
    // This overwrites a value set directly on m_drawVelocities. Lines begin to be recorded with
    // the next step.
    m_drawVelocities = on || kDrawVelocities;
}

void PhysicsSys::OutlineColliders() const
{
    for (const auto& [uid, collider] : m_colliders)
        if (collider->m_enabled && collider->m_owner && collider->m_owner->m_active)
            collider->DrawDebug();
}

std::vector<RigidBody*> PhysicsSys::GetContacts(const std::string& name) const
{
    if (m_indexContacts)
    {
        // The indexed list is copied out, because the next rebuild empties or discards the
        // original.
        const std::vector<RigidBody*>* indexed = IndexedContacts(name);
        return indexed ? *indexed : std::vector<RigidBody*>();
    }
    std::vector<RigidBody*> touching;
    for (const Contact& contact : m_contacts.Records())
    {
        if (contact.first->m_owner && contact.first->m_owner->m_name == name)
            touching.push_back(contact.second);
        else if (contact.second->m_owner && contact.second->m_owner->m_name == name)
            touching.push_back(contact.first);
    }
    return touching;
}

const std::vector<RigidBody*>* PhysicsSys::IndexedContacts(const std::string& name) const
{
    // Renaming an entity makes the index stale just as a new table does. A contact adds at most
    // two names, so 100 contacts need no more than 200; the map is dropped once it holds over 2 *
    // 100 + 256 = 456.
    if (m_indexedTable != m_contacts.Version() || m_indexedNames != g_entityNamesStamp)
    {
        // The storage is kept, as the same names come back step after step, unless names of
        // levels gone by have piled up.
        if (m_contactsByName.size() > 2 * size_t(m_contacts.Count()) + 256)
            m_contactsByName.clear();
        for (auto& [owner, bodies] : m_contactsByName)
            bodies.clear();
        // Each contact once, as the scan takes it: the second body for the first's owner,
        // else the first body for the second's (a contact within one name counts once).
        for (const Contact& contact : m_contacts.Records())
        {
            const Entity* first = contact.first->m_owner;
            const Entity* second = contact.second->m_owner;
            if (first)
                m_contactsByName[first->m_name].push_back(contact.second);
            if (second && (!first || first->m_name != second->m_name))
                m_contactsByName[second->m_name].push_back(contact.first);
        }
        m_indexedTable = m_contacts.Version();
        m_indexedNames = g_entityNamesStamp;
    }
    // A name kept from an earlier step may give an empty list instead of null; GetContacts returns
    // an empty result for both. The pointer holds only until the next rebuild.
    const auto found = m_contactsByName.find(name);
    return found == m_contactsByName.end() ? nullptr : &found->second;
}

void PhysicsSys::AddBody(RigidBody* body)
{
    // The body must already be attached to its owner, whose id is the key in the table.
    m_bodies.Add(body->m_owner->m_uid, body);
    m_stepBodiesStale = true;
}

void PhysicsSys::AddCollider(Collider* collider)
{
    m_colliders.Add(collider->m_owner->m_uid, collider);
    m_stepBodiesStale = true;
}

void PhysicsSys::ForgetBody(RigidBody* body)
{
    // Must be called while m_owner is still set, as both the table key and the pair lists depend
    // on it. Pairs name entities, so all pairs of the owner go, including those made by another of
    // its bodies.
    m_bodies.Remove(body->m_owner->m_uid, body);
    m_stepBodiesStale = true;
    m_contacts.Forget(body);
    for (PairList* list :
         {&m_previousCollisions, &m_currentCollisions, &m_previousTriggers, &m_currentTriggers})
    {
        // While handlers run, the lists are walked by position: the pairs are blanked there
        // and then, and compacted once the walk is over.
        if (m_reporting)
            list->Forget(body->m_owner);
        else
            list->Remove(body->m_owner);
    }
}

void PhysicsSys::ForgetCollider(Collider* collider)
{
    m_colliders.Remove(collider->m_owner->m_uid, collider);
    m_stepBodiesStale = true;
}

void PhysicsSys::ClearComponentTables()
{
    m_transforms.Clear();
    m_bodies.Clear();
    m_colliders.Clear();
    // m_stepBodies still points at components that were just taken out, so the next step must
    // rebuild it before reading it.
    m_stepBodiesStale = true;
    m_contacts.Clear();
    // The previous lists are emptied too, so the next step sends no exit for entities that are
    // gone and reports every pair it finds as an enter.
    for (PairList* list :
         {&m_previousCollisions, &m_currentCollisions, &m_previousTriggers, &m_currentTriggers})
        list->Clear();
}
