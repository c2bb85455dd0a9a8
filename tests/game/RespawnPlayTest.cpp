// Long seeded plays of every playable level made of deaths and respawns: random keys for a
// random while, then a death as a spike gives it, over and over. The player must never end
// up below the level's lowest floor, and never hang in the air for seconds on end.
//   TOLVARA_RESPAWN_PLAY_ROUNDS=N ravelin_tests --gtest_filter=RespawnPlay.*   plays longer
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/Script.h"
#include "scripts/player/PlayerController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kDefaultRounds = 200; // respawns per level and frame time
// Seconds in the air out of water without getting anywhere before it counts as stuck
// (bouncing on a boar in the rain gets somewhere; hanging on something that is not ground
// does not).
constexpr double kLongestHang = 3.0;

// At the test frame time and at the frame times of a display at 60 and at 30 Hz.
class RespawnPlay : public EngineFixture, public ::testing::WithParamInterface<double>
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        fs::copy(fs::path(TOLVARA_SOURCE_DIR) / "Assets", assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    double FrameSeconds() const override { return GetParam(); }

    static int Rounds()
    {
        const char* value = std::getenv("TOLVARA_RESPAWN_PLAY_ROUNDS");
        return value ? std::max(1, std::atoi(value)) : kDefaultRounds;
    }

    bool Load(const std::string& level)
    {
        platform::ResetKeyboard();
        for (int pass = 0; pass < 2; ++pass)
        {
            // The first pass lets a change the play started finish.
            if (pass == 1)
                GameLogic::Instance()->ChangeLevel(level);
            for (int i = 0; i < 1000 && GameLogic::Instance()->ChangePending(); ++i)
                m_engine->RunFrame();
        }
        return GameLogic::Instance()->GetLevelName() == level;
    }

    // The top of the lowest thing the player can stand on, swim down to or die on.
    static float LowestFloor()
    {
        float lowest = 1.0e9f;
        for (const char* tag : {"floor", "FloorTiles", "underwaterCol", "Spike", "Ice"})
            for (Entity* entity : FactorySys::Instance()->FindEntitiesByTag(tag))
            {
                const auto* box = entity->GetComponent<AABB>();
                const auto* body = entity->GetComponent<RigidBody>();
                const auto* transform = entity->GetComponent<TransformComponent>();
                if (box && body && transform)
                    lowest = std::min(lowest, transform->m_position.y + body->offset.y + box->maxPos.y);
            }
        return lowest;
    }

    // Random keys held for a random while: mostly walking on, with jumps, turns, attacks,
    // the weather keys and the key that takes the player back to its checkpoint.
    void HoldRandomKeys(std::mt19937& random)
    {
        static const int keys[] = {VK_RIGHT, VK_LEFT, VK_SPACE, 'C', '1', '2', '3', 'X'};
        static const int weights[] = {50, 15, 25, 5, 4, 4, 4, 2};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        platform::ResetKeyboard();
        const int count = std::uniform_int_distribution<int>(0, 2)(random);
        for (int i = 0; i < count; ++i)
            platform::SetKeyDown(keys[pick(random)], true);
    }

    std::string m_where;
};

std::string Describe(const Vec3& at, const PlayerController& player, const RigidBody& body)
{
    std::ostringstream text;
    text << "player at (" << at.x << ", " << at.y << ") state " << PlayerController::StateName(player.m_state)
         << " grounded " << body.grounded << " water " << body.inWater << " ghost " << body.ghost;
    return text.str();
}

TEST_P(RespawnPlay, PlayersNeverFallThroughTheGroundNorHangInTheAir)
{
    RegisterAllComponents();
    for (const char* script : {"playercontroller", "jumpcheckbehaviour", "wildboarbehaviour"})
        if (!FindPrototype(script))
            GTEST_SKIP() << "the level scripts are not all in this build";
    ASSERT_TRUE(StartEngine());
    const int rounds = Rounds();
    uint32_t seed = static_cast<uint32_t>(1.0 / GetParam());
    for (const char* level : {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml", "Gold_Level4.xml"})
    {
        ASSERT_TRUE(Load(level)) << level;
        std::mt19937 random(++seed);
        const float floor = LowestFloor();
        ASSERT_LT(floor, 1.0e9f) << level << " has no floor";
        int respawns = 0;
        double hanging = 0.0;
        Vec3 anchor{};
        for (int round = 0; round < rounds; ++round)
        {
            // A random walk that found the exit starts the level again.
            if (GameLogic::Instance()->GetLevelName() != level || GameLogic::Instance()->ChangePending())
                ASSERT_TRUE(Load(level)) << level;
            // Play on for a while, changing keys now and then.
            const int frames = std::uniform_int_distribution<int>(20, 400)(random);
            for (int frame = 0; frame < frames; ++frame)
            {
                if (frame % 40 == 0)
                    HoldRandomKeys(random);
                m_engine->RunFrame();
                if (GameLogic::Instance()->GetLevelName() != level || GameLogic::Instance()->ChangePending())
                    break;
                Entity* entity = FactorySys::Instance()->FindPlayer();
                ASSERT_NE(entity, nullptr) << level;
                const Vec3 at = entity->GetComponent<TransformComponent>()->m_position;
                const auto& player = *entity->GetComponent<PlayerController>();
                const auto& body = *entity->GetComponent<RigidBody>();
                ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << level;
                ASSERT_GE(at.y - 54.0f, floor - 64.0f)
                    << level << " round " << round << " after " << respawns << " respawns: below the ground, "
                    << Describe(at, player, body);
                const bool inAir = player.m_state == PlayerController::JUMP && !body.inWater;
                if (!inAir || std::hypot(at.x - anchor.x, at.y - anchor.y) > 8.0f)
                {
                    anchor = at;
                    hanging = 0.0;
                }
                else
                    hanging += GetParam();
                ASSERT_LT(hanging, kLongestHang) << level << " round " << round << ": hanging in the air for "
                                                 << kLongestHang << " s, " << Describe(at, player, body);
            }
            if (GameLogic::Instance()->GetLevelName() != level || GameLogic::Instance()->ChangePending())
                continue;
            // A death as a spike gives it, then no keys until the respawn; as often as not at a
            // checkpoint further on, as if the player had reached it.
            Entity* entity = FactorySys::Instance()->FindPlayer();
            const auto checkpoints = FactorySys::Instance()->FindEntitiesByTag("Checkpoint");
            if (!checkpoints.empty() && random() % 2 == 0)
                entity->m_respawnPoint = checkpoints[random() % checkpoints.size()]
                                             ->GetComponent<TransformComponent>()
                                             ->m_position;
            auto& player = *entity->GetComponent<PlayerController>();
            if (player.m_state != PlayerController::CUTSCENE)
                player.m_state = PlayerController::DEATH;
            platform::ResetKeyboard();
            for (int frame = 0; frame < 260 && player.m_state == PlayerController::DEATH; ++frame)
                m_engine->RunFrame();
            ASSERT_NE(player.m_state, PlayerController::DEATH) << level << ": no respawn";
            ++respawns;
            hanging = 0.0;
        }
        platform::ResetKeyboard();
        EXPECT_GT(respawns, rounds / 2) << level;
    }
}
// Jumping against a wall does not climb it: level 2's cliff, with its boars sent away.
TEST_P(RespawnPlay, JumpingAgainstTheCliffDoesNotClimbIt)
{
    RegisterAllComponents();
    if (!FindPrototype("playercontroller") || !FindPrototype("jumpcheckbehaviour"))
        GTEST_SKIP() << "the player's scripts are not in this build";
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Load("Gold_Level2.xml"));
    for (Entity* boar : FactorySys::Instance()->FindEntitiesByTag("Fireboar"))
        boar->m_active = false;
    Entity* player = FactorySys::Instance()->FindPlayer();
    ASSERT_NE(player, nullptr);
    Script::MoveEntityTo(player, {1560.0f, 60.0f, 0.0f});
    platform::SetKeyDown(VK_RIGHT, true);
    platform::SetKeyDown(VK_SPACE, true);
    float highest = -1.0e9f;
    for (int frame = 0; frame < static_cast<int>(6.0 / GetParam()); ++frame)
    {
        m_engine->RunFrame();
        highest = std::max(highest, player->GetComponent<TransformComponent>()->m_position.y - 54.0f);
    }
    platform::ResetKeyboard();
    EXPECT_LT(highest, 320.0f) << "the player's feet rose above the cliff's top";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RespawnPlay, ::testing::Values(0.01, 1.0 / 60.0, 1.0 / 30.0));
} // namespace
} // namespace test
