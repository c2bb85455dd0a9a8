// Taking an entity apart while its scripts' destructors still look at it.
#include "entities/Entity.h"
#include "scripts/GameLogic.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace test
{
namespace
{
class EntityTeardown : public EngineFixture
{
};

// The sound player's destructor asks its owner for its audio component while the other
// scripts are being destroyed around it: it must find empty tables, not freed ones (the
// sanitizer suite catches the read of a freed table).
TEST_F(EntityTeardown, ScriptDestructorsFindTheirOwnersTablesEmpty)
{
    ASSERT_TRUE(StartEngine());
    auto entity = std::make_unique<Entity>(true, "Speaker");
    for (const char* type : {"audio", "audioplayer", "cavetilebehaviour", "uibehaviour", "weatherbehaviour"})
        ASSERT_EQ(entity->AddComponent(type), Entity::kAdded) << type;
    GameLogic::Instance()->Init(); // the sound player takes its audio component
    entity->DestroyComponents();
    EXPECT_EQ(entity->GetComponent("audioplayer"), nullptr);
    EXPECT_EQ(entity->GetComponent("audio"), nullptr);
    entity.reset();
}
} // namespace
} // namespace test
