// The player's scripts in files: the test level saved again, and what bad values read as.
#include "entities/FactorySys.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/PlayerController.h"
#include "scripts/player/PlayerWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>

namespace test
{
namespace
{
// Adds nothing to PlayerWorld; the empty class gives the tests here a suite name of their own.
class PlayerFiles : public PlayerWorld
{
};

// Every script of the level (player, hit box, ground sensor, camera, backgrounds) writes
// back exactly what it read.
TEST_F(PlayerFiles, TheTestLevelSavesByteForByte)
{
    ASSERT_TRUE(Start(""));
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel("Saved.xml"));
    // The comparison is of whole strings, so a change in attribute order, number formatting or
    // white space fails it just as a lost value does.
    EXPECT_EQ(m_assets->Read("Saved.xml"), PlayerTestLevelText());
}

// The caller owns the document because the returned node is only a handle into it and must not
// outlive it. The parse check is an EXPECT, since an ASSERT cannot be used in a function that
// returns a value.
pugi::xml_node ComponentOf(pugi::xml_document& document, const char* text)
{
    EXPECT_TRUE(document.load_string(text));
    return document.first_child();
}

struct BadValueCase
{
    const char* element;
};

class PlayerControllerReads : public ::testing::TestWithParam<BadValueCase>
{
};

TEST_P(PlayerControllerReads, MissingUnparseableOrNonFiniteValuesAsTheDefaults)
{
    pugi::xml_document document;
    PlayerController player;
    // The fields are filled with odd values first, so a Deserialize that merely skipped a missing
    // or bad attribute would leave 99 behind and differ from the fresh object below.
    player.m_breath = player.m_attackCoolDown = player.m_jumpingCollDown = player.m_slidingCoolDown = 99.0f;
    player.m_isRight = false;
    player.m_hitBoxOffset = {9.0f, 9.0f, 9.0f};
    player.Deserialize(ComponentOf(document, GetParam().element));
    const PlayerController defaults;
    EXPECT_EQ(player.m_breath, defaults.m_breath);
    EXPECT_EQ(player.m_attackCoolDown, defaults.m_attackCoolDown);
    EXPECT_EQ(player.m_jumpingCollDown, defaults.m_jumpingCollDown);
    EXPECT_EQ(player.m_slidingCoolDown, defaults.m_slidingCoolDown);
    EXPECT_EQ(player.m_isRight, defaults.m_isRight);
    // A NaN that got through would fail here too, since NaN compares unequal to everything.
    EXPECT_EQ(player.m_hitBoxOffset.x, 0.0f);
    EXPECT_EQ(player.m_hitBoxOffset.z, 0.0f);
}

// The cases go from no PlayerController element, through one without attributes, to one where each
// attribute is present but empty, not a number, or not finite. "1x" counts as unparseable as a
// whole and is not read as 1.
INSTANTIATE_TEST_SUITE_P(
    Values, PlayerControllerReads,
    ::testing::Values(BadValueCase{"<component comp_type=\"playercontroller\"/>"},
                      BadValueCase{"<component><PlayerController/></component>"},
                      BadValueCase{
                          "<component><PlayerController isRight=\"\" breath=\"lots\" attackCoolDown=\"1x\" "
                          "jumpingCollDown=\"nan\" slidingCoolDown=\"inf\"><hitBoxOffset x=\"-inf\" "
                          "y=\"\" z=\"nan\"/></PlayerController></component>"}));

TEST(PlayerControllerRead, KeepsGoodValues)
{
    pugi::xml_document document;
    PlayerController player;
    player.Deserialize(ComponentOf(document,
                                   "<component><PlayerController isInvul=\"true\" isRight=\"false\" "
                                   "breath=\"3.5\"><hitBoxOffset x=\"4\" y=\"-2\" z=\"1\"/>"
                                   "</PlayerController></component>"));
    EXPECT_TRUE(player.m_isInvul);
    EXPECT_FALSE(player.m_isRight);
    EXPECT_EQ(player.m_breath, 3.5f);
    EXPECT_EQ(player.m_hitBoxOffset.y, -2.0f);
}

TEST(HitBox, AnAttackLastsThreeTenthsOfASecondWhateverTheFileHeld)
{
    pugi::xml_document document;
    HitBoxBehaviour hitBox;
    hitBox.Deserialize(ComponentOf(
        document, "<component><HitBoxBehaviour hitBoxLifeSpan=\"2\" isAttacking=\"true\"/></component>"));
    EXPECT_EQ(hitBox.m_hitBoxLifeSpan, 2.0f);
    // The file said isAttacking="true"; Init drops that, so a loaded hit box starts idle.
    hitBox.Init();
    EXPECT_FALSE(hitBox.m_isAttacking);
    for (int attack = 0; attack < 2; ++attack)
    {
        hitBox.m_isAttacking = true;
        int frames = 0;
        // The cap of 1000 frames ends the loop if an attack never finishes.
        while (hitBox.m_isAttacking && frames < 1000)
        {
            hitBox.Update(0.01);
            ++frames;
        }
        // The first attack uses up the 2 seconds from the file, 2 / 0.01 = 200 frames. Its end
        // resets the life span to kLifeSpan, so the second takes 0.3 / 0.01 = 30. One frame of
        // slack allows for rounding in the repeated subtraction.
        EXPECT_NEAR(frames, attack == 0 ? 200 : 30, 1);
        EXPECT_EQ(hitBox.m_hitBoxLifeSpan, HitBoxBehaviour::kLifeSpan);
    }
}
} // namespace
} // namespace test
