/*
 * Exercises Entity as the owner of components and as a node in a family tree: names and ids,
 * adding and removing components with the flags that follow, destruction, linking and copying. The
 * constructor's flag makes an entity attached or detached: an attached one gets a numbered name
 * and registers its components, a detached one keeps its name as given and registers nothing, and
 * both draw ids from the same counter. Name counters, the id counter and the count of registered
 * fakes are global, so tests that expect exact names or ids may reset the counter first.
 * Components and scripts sit in two separate tables, which matters for lookup, listing and
 * teardown order.
 */
#include "entities/Entity.h"
#include "entities/ComponentRegistry.h"
#include "entities/EntityWorld.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using test::EntityWorld;
using test::FakeComponent;

class EntityTest : public EntityWorld
{
};

// Creates the entities one after another in the order given, since each creation moves the counter
// that the next name depends on.
std::vector<std::string> NamesOf(const std::vector<std::string>& requested)
{
    std::vector<std::string> names;
    for (const std::string& name : requested)
        names.push_back(FactorySys::Instance()->CreateEntity(name)->m_name);
    return names;
}

TEST_F(EntityTest, AttachedEntitiesGetNumberedNames)
{
    struct Case
    {
        std::vector<std::string> requested;
        std::vector<std::string> expected;
    };
    // A number in brackets is cut from the request before counting. "Door(7)" is therefore the
    // third request for "Door": the first gets the bare name, the second (0) and the third (1). In
    // the same way "Lamp(3)" comes out as plain "Lamp" when it is the first.
    const Case cases[] = {
        {{"Door", "Door", "Door(7)"}, {"Door", "Door(0)", "Door(1)"}},
        {{"Entity", "Entity", "Entity"}, {"Entity", "Entity(0)", "Entity(1)"}},
        {{"Lamp(3)", "Lamp"}, {"Lamp", "Lamp(0)"}},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a bare name, whatever was created before it.
        g_nameCounts.clear();
        EXPECT_EQ(NamesOf(c.requested), c.expected) << c.requested.front();
    }
}

TEST_F(EntityTest, DetachedNamesAndRenamesToTheSameNameLeaveCountersAlone)
{
    // Keeps its number and touches no counter, which is why the first attached "Door" below still
    // gets the bare name.
    Entity detached(false, "Door(7)");
    EXPECT_EQ(detached.m_name, "Door(7)");
    Entity* door = Factory()->CreateEntity("Door");
    EXPECT_EQ(door->m_name, "Door");
    // Had this rename been counted as a request, the next entity would be "Door(1)" and not
    // "Door(0)".
    door->SetName("Door");
    EXPECT_EQ(Factory()->CreateEntity("Door")->m_name, "Door(0)");
}

TEST_F(EntityTest, EveryConstructionAndCopyTakesTheNextId)
{
    // Starting from zero makes the expected ids exact. The copy takes a fresh id and not its
    // source's, and being detached makes no difference.
    g_nextUid = 0;
    Entity first(true, "A");
    Entity copy(first, true, false, false);
    Entity detached(false, "B");
    EXPECT_EQ(first.m_uid, 0);
    EXPECT_EQ(copy.m_uid, 1);
    EXPECT_EQ(detached.m_uid, 2);
    EXPECT_EQ(g_nextUid, 3);
}

TEST_F(EntityTest, AddComponentResultCodes)
{
    Entity entity(true, "E");
    EXPECT_EQ(entity.AddComponent("no such thing"), Entity::kUnknownType);
    EXPECT_EQ(entity.AddComponent("transform"), Entity::kAdded);
    EXPECT_EQ(entity.AddComponent("transform"), Entity::kAlreadyPresent);
    // Tried before the camera is there, so the order of these calls matters: the refusal must
    // leave nothing behind, and the same call succeeds once the camera has been added.
    EXPECT_EQ(entity.AddComponent("camerabehaviour"), Entity::kNeedsCamera);
    EXPECT_EQ(entity.GetComponent("camerabehaviour"), nullptr);
    EXPECT_EQ(entity.AddComponent("camera"), Entity::kAdded);
    EXPECT_EQ(entity.AddComponent("camerabehaviour"), Entity::kAdded);
    EXPECT_EQ(entity.m_scripts.count("camerabehaviour"), 1u);
    EXPECT_TRUE(entity.m_hasScripts);
}

TEST_F(EntityTest, ColliderBringsARigidBodyThatStaysWhenASecondColliderIsRefused)
{
    Entity entity(true, "E");
    EXPECT_EQ(entity.AddComponent("AABB collider"), Entity::kAdded);
    EXPECT_NE(entity.GetComponent("rigidbody"), nullptr);
    EXPECT_TRUE(entity.m_hasCollider);

    // Without this removal the last check would prove nothing. Now a rigid body can only come from
    // the refused call, which creates one before it turns the second collider down. Removing the
    // body leaves the collider slot taken, hence kSecondCollider.
    entity.RemoveComponent("rigidbody");
    EXPECT_EQ(entity.AddComponent("BC collider"), Entity::kSecondCollider);
    EXPECT_EQ(entity.GetComponent("BC collider"), nullptr);
    EXPECT_NE(entity.GetComponent("rigidbody"), nullptr);
}

TEST_F(EntityTest, CameraTakesOverTheTag)
{
    Entity entity(true, "E");
    // Set before the camera is added, to show that the camera replaces a tag already in place.
    entity.m_tag = "Enemy";
    entity.AddComponent("camera");
    EXPECT_EQ(entity.m_tag, "camera");
    EXPECT_TRUE(entity.m_isCamera);
    entity.RemoveComponent("camera");
    EXPECT_FALSE(entity.m_isCamera);
}

TEST_F(EntityTest, RemoveComponentNeverRemovesTheTransformAndFreesTheColliderSlot)
{
    Entity entity(true, "E");
    entity.AddComponent("transform");
    entity.RemoveComponent("transform");
    EXPECT_NE(entity.GetComponent("transform"), nullptr);

    // A collider added under its alias frees the slot as well when removed.
    for (const char* collider : {"collision mesh", "AABB collider"})
    {
        // The second round also proves the first: had the slot stayed taken, adding would return
        // kSecondCollider and not kAdded.
        ASSERT_EQ(entity.AddComponent(collider), Entity::kAdded) << collider;
        entity.RemoveComponent(collider);
        EXPECT_FALSE(entity.m_hasCollider) << collider;
    }
    EXPECT_EQ(entity.AddComponent("BC collider"), Entity::kAdded);

    entity.AddComponent("playercontroller");
    entity.RemoveComponent("playercontroller");
    EXPECT_EQ(entity.GetComponent("playercontroller"), nullptr);
    // The flag falls once the last script is gone, not merely when some script is removed.
    EXPECT_FALSE(entity.m_hasScripts);
    entity.RemoveComponent("playercontroller"); // absent: only reported
}

TEST_F(EntityTest, AttachedComponentsRegisterAndUnregisterDetachedOnesNever)
{
    {
        // Lives in an inner scope so that its destructor runs before the count is read again: 2
        // after both additions, 1 after the sprite goes, 0 when destruction unregisters the
        // script.
        Entity attached(true, "A");
        attached.AddComponent("sprite");
        attached.AddComponent("playercontroller");
        EXPECT_EQ(FakeComponent::s_registered, 2);
        attached.RemoveComponent("sprite");
        EXPECT_EQ(FakeComponent::s_registered, 1);
    }
    EXPECT_EQ(FakeComponent::s_registered, 0);
    Entity detached(false, "D");
    detached.AddComponent("sprite");
    detached.RemoveComponent("sprite");
    // Unregistering a component that had never been registered would leave -1 here.
    EXPECT_EQ(FakeComponent::s_registered, 0);
}

TEST_F(EntityTest, NameListsForTheEditor)
{
    Entity entity(true, "E");
    // Taken in the registry's own order, which AddableComponents has to follow, as the lists are
    // compared element by element.
    std::vector<std::string> everyName;
    for (const auto& [name, prototype] : g_componentRegistry)
        everyName.push_back(name);
    // An empty entity yields a placeholder entry and not an empty list.
    EXPECT_EQ(entity.PresentComponents().m_names, std::vector<std::string>{"No Components"});
    EXPECT_EQ(entity.AddableComponents().m_names, everyName);

    entity.AddComponent("transform");
    entity.AddComponent("playercontroller");
    entity.AddComponent("collision mesh");
    // The collider was added as "collision mesh" but is listed as "AABB collider", and it brought
    // the rigid body along. Components come first and scripts after them, so "playercontroller"
    // stands behind "transform".
    EXPECT_EQ(entity.PresentComponents().m_names,
              (std::vector<std::string>{"AABB collider", "rigidbody", "transform", "playercontroller"}));
    // Every other registry name stays addable (the registry grows with the game's classes).
    std::vector<std::string> stillAddable;
    // Present names drop out, with one twist: the collider is taken out under "collision mesh",
    // the name it was added by, while "AABB collider" stays in the list.
    for (const std::string& name : everyName)
        if (name != "transform" && name != "playercontroller" && name != "collision mesh" &&
            name != "rigidbody")
            stillAddable.push_back(name);
    EXPECT_EQ(entity.AddableComponents().m_names, stillAddable);
    EXPECT_NE(std::find(stillAddable.begin(), stillAddable.end(), "AABB collider"), stillAddable.end());
    // Each entry ends in a zero byte, as ImGui combos expect: 14 + 10 + 10 + 17 = 51 characters.
    // The length is passed explicitly because a std::string built from the literal alone would
    // stop at the first zero.
    EXPECT_EQ(entity.PresentComponents().m_combo,
              std::string("AABB collider\0rigidbody\0transform\0playercontroller\0", 51));
}

TEST_F(EntityTest, GetComponentFindsComponentsThenScriptsAndNullOtherwise)
{
    Entity entity(true, "E");
    entity.AddComponent("transform");
    entity.AddComponent("playercontroller");
    EXPECT_NE(entity.GetComponent<TransformComponent>("transform"), nullptr);
    EXPECT_EQ(entity.GetComponent("playercontroller")->m_kind, ComponentKind::Script);
    EXPECT_EQ(entity.GetComponent("sprite"), nullptr);
    // The component exists but has another type, so the typed lookup gives null and not a wrongly
    // cast pointer.
    EXPECT_EQ(entity.GetComponent<TransformComponent>("playercontroller"), nullptr);
}

// Looks its owner's components up as it goes, as a script stopping its sound does.
class ProbeComponent : public FakeComponent
{
public:
    ProbeComponent(std::vector<std::string> names, int& found)
        : FakeComponent(ComponentKind::Script, "probe"), m_names(std::move(names)), m_found(found)
    {
    }
    // Uses m_owner without a null check, so the owner must be set before a probe is destroyed.
    ~ProbeComponent() override
    {
        for (const std::string& name : m_names)
            m_found += m_owner->GetComponent(name) ? 1 : 0;
    }

private:
    std::vector<std::string> m_names;
    // Refers to the test's own counter, because the count is read after the probes are gone.
    int& m_found;
};

TEST_F(EntityTest, ComponentsBeingDestroyedNeverReachHalfDestroyedTables)
{
    const std::vector<std::string> components = {"a", "b", "c", "d", "e", "f", "g"};
    const std::vector<std::string> scripts = {"s1", "s2", "s3", "s4", "s5", "s6", "s7"};
    std::vector<std::string> everything = components;
    everything.insert(everything.end(), scripts.begin(), scripts.end());
    int found = 0;
    {
        Entity entity(false, "Owner");
        for (const std::string& name : everything)
        {
            auto probe = std::make_unique<ProbeComponent>(everything, found);
            // The probes go straight into the tables, past AddComponent, so the owner and, further
            // down, m_hasScripts are set by hand.
            probe->m_owner = &entity;
            const bool script = name.starts_with('s');
            (script ? entity.m_scripts : entity.m_components)[name] = std::move(probe);
        }
        entity.m_hasScripts = true;
    }
    // Components go first and each of them still finds every script; no one finds a
    // component or script of the table being destroyed.
    EXPECT_EQ(found, 7 * 7);
}

TEST_F(EntityTest, AddChildRefusesSelfRepeatsCyclesAndTooDeepFamilies)
{
    Entity a(true, "A"), b(true, "B"), c(true, "C");
    EXPECT_FALSE(a.AddChild(&a));
    EXPECT_TRUE(a.AddChild(&b));
    EXPECT_FALSE(a.AddChild(&b));
    EXPECT_FALSE(b.AddChild(&a));
    EXPECT_TRUE(b.AddChild(&c));
    EXPECT_FALSE(c.AddChild(&a)) << "grandparent as child would close a cycle";
    // The refused calls must leave the list as it was, with b in it once.
    EXPECT_EQ(a.m_children, std::vector<Entity*>{&b});
    EXPECT_TRUE(c.m_isChild);
    EXPECT_EQ(c.m_parent, &b);

    // Holds kMaxDepth + 1 entities, numbered from 0, so the last one sits at depth kMaxDepth and
    // one more child would pass the limit. The vector owns them, while AddChild only links them.
    std::vector<std::unique_ptr<Entity>> chain;
    chain.push_back(std::make_unique<Entity>(false, "0"));
    for (int i = 1; i <= Entity::kMaxDepth; ++i)
    {
        chain.push_back(std::make_unique<Entity>(false, std::to_string(i)));
        ASSERT_TRUE(chain[i - 1]->AddChild(chain[i].get()));
    }
    Entity tooDeep(false, "deep");
    EXPECT_FALSE(chain.back()->AddChild(&tooDeep));
    EXPECT_EQ(chain.back()->Depth(), Entity::kMaxDepth);
}

TEST_F(EntityTest, ChildLinksStayConsistent)
{
    Entity a(true, "A"), b(true, "B");
    // Held by pointer so that the test can destroy it midway, while its parent and its child are
    // still alive.
    auto child = std::make_unique<Entity>(true, "C");
    a.AddChild(child.get());

    b.RemoveChild(child.get()); // not b's child: nothing happens
    EXPECT_EQ(child->m_parent, &a);

    b.AddChild(child.get()); // re-parenting leaves the old parent
    EXPECT_TRUE(a.m_children.empty());
    EXPECT_EQ(child->m_parent, &b);

    auto grandchild = std::make_unique<Entity>(true, "G");
    child->AddChild(grandchild.get());
    child.reset(); // destroying a parent unlinks both sides, children survive
    EXPECT_TRUE(b.m_children.empty());
    EXPECT_EQ(grandchild->m_parent, nullptr);
    EXPECT_FALSE(grandchild->m_isChild);
}

TEST_F(EntityTest, PropagatePersistenceReachesDirectChildren)
{
    Entity a(true, "A"), b(true, "B"), c(true, "C");
    a.AddChild(&b);
    b.AddChild(&c);
    a.m_persistant = true;
    // Goes down one level only: b takes the flag from a, but b's own child c does not.
    a.PropagatePersistence();
    EXPECT_TRUE(b.m_persistant);
    EXPECT_FALSE(c.m_persistant);
}

TEST_F(EntityTest, CopyClonesComponentsForTheNewOwner)
{
    Entity* source = Spawn("Crate", 5.0f, 6.0f);
    source->AddComponent("camera");
    source->AddComponent("playercontroller");
    // Has to follow the adding of the camera, which overwrites the tag. The copy must still read
    // "Box", so cloning a camera does not take over the tag as adding one does.
    source->m_tag = "Box";
    source->m_player = true;
    source->m_respawnPoint = {1.0f, 2.0f, 3.0f};
    source->m_active = false;
    Entity copy(*source, true, false, false);
    EXPECT_EQ(copy.m_name, "Crate(0)");
    EXPECT_EQ(copy.m_tag, "Box");
    EXPECT_TRUE(copy.m_player);
    EXPECT_FALSE(copy.m_active);
    EXPECT_EQ(copy.m_respawnPoint, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(copy.m_isCamera);
    EXPECT_FALSE(copy.m_isChild);
    auto* transform = copy.GetComponent<TransformComponent>("transform");
    ASSERT_NE(transform, nullptr);
    // Each clone must point to the entity that holds it; a pointer kept from the source would lead
    // to the wrong owner.
    EXPECT_EQ(transform->m_owner, &copy);
    EXPECT_EQ(transform->GetPosition(), (Vec3{5.0f, 6.0f, 0.0f}));
    EXPECT_EQ(copy.GetComponent("playercontroller")->m_owner, &copy);
    EXPECT_EQ(copy.PresentComponents().m_names, source->PresentComponents().m_names);
}

TEST_F(EntityTest, CopyWithChildrenEitherBuildsADetachedFamilyOrListsTheCopies)
{
    Entity* root = Spawn("Root");
    Entity* child = Spawn("Child");
    Entity* grandchild = Spawn("Grandchild");
    root->AddChild(child);
    child->AddChild(grandchild);
    // Counted after all three have been spawned, as the baseline for both kinds of copy.
    const size_t live = Factory()->m_entities.size();

    {
        // Detached, with the children copied beneath it: the copies keep their plain names and the
        // factory's count stays the same. EntityFamily takes over the raw pointer and frees the
        // whole tree at the end of the scope.
        EntityFamily clipboard(new Entity(*root, false, true, false));
        ASSERT_EQ(clipboard->m_children.size(), 1u);
        EXPECT_EQ(clipboard->m_children[0]->m_name, "Child");
        ASSERT_EQ(clipboard->m_children[0]->m_children.size(), 1u);
        EXPECT_EQ(Factory()->m_entities.size(), live);
    } // the family frees its members

    Entity* pasted = Factory()->AddEntity(std::make_unique<Entity>(*root, true, false, true));
    // The root is handed over by AddEntity, while the copies of child and grandchild join the
    // factory during the copying, which makes three.
    EXPECT_EQ(Factory()->m_entities.size(), live + 3);
    ASSERT_EQ(pasted->m_children.size(), 1u);
    EXPECT_TRUE(Factory()->Contains(pasted->m_children[0]));
    EXPECT_EQ(pasted->m_children[0]->m_children.size(), 1u);
}

TEST(EntityNames, CompareIgnoringCase)
{
    // A plain character comparison would say the opposite, since capital B (66) comes before small
    // a (97).
    EXPECT_TRUE(NameLessIgnoringCase("apple", "Banana"));
    EXPECT_FALSE(NameLessIgnoringCase("Banana", "apple"));
    // Names that differ only in case count as equal, and a strict ordering must answer false for
    // equals.
    EXPECT_FALSE(NameLessIgnoringCase("door", "DOOR"));
}
} // namespace
