// The splash screen and the intro's walk through its levels.
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/IntroScript.h"
#include "scripts/menus/MenuWorld.h"
#include "scripts/menus/SplashScreen.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace test
{
namespace
{
class Splash : public MenuWorld
{
};

// Counts frames from the start: about 300 to the second image and about 300 more to the request
// for the menu.
TEST_F(Splash, ShowsEachImageForThreeSecondsThenAsksForTheMainMenu)
{
    ASSERT_TRUE(Start("Gold_Opening.xml"));
    EXPECT_LT(CursorCount(), 0);
    EXPECT_TRUE(Shown("Splash"));
    EXPECT_FALSE(Shown("Second Image"));
    const int swapped = RunUntil([] { return Shown("Second Image"); }, 1000);
    // 3.0 s at 0.01 s a frame, give or take the rounding of the sum.
    EXPECT_GE(swapped, 300);
    EXPECT_LE(swapped, 301);
    EXPECT_FALSE(Shown("Splash"));
    const int asked = RunUntil([] { return GameLogic::Instance()->ChangePending(); }, 1000);
    EXPECT_GE(swapped + asked, 600) << "the menu is asked for after 6 s, not before";
    // Each of the two waits may run one frame over through rounding, hence 602 and not 601.
    EXPECT_LE(swapped + asked, 602);
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), "Main Menu.xml");
    // The request only marks a change as pending; the main menu itself comes some frames later.
    RunUntil([] { return g_inMainMenu; }, 400);
    EXPECT_TRUE(g_inMainMenu);
}

// Replaces the opening level with a lone splash entity that has no child to show as its second
// image.
class SplashWithoutSecondImage : public MenuWorld
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        // The base class writes its own Gold_Opening.xml, so it must run first or it would
        // overwrite this one.
        MenuWorld::PrepareAssets(assets);
        assets.Write("Assets/Data/Levels/Gold_Opening.xml", R"(<scene>
	<entity_name name="Splash" player="false" tag="None" persistant="false">
		<component comp_type="splashscreen"><enabled comp_enabled="true" /></component>
	</entity_name>
</scene>)");
    }
};

TEST_F(SplashWithoutSecondImage, GoesToTheMainMenuAfterTheFirstAndSaysWhy)
{
    // Capturing begins before the start, so the message is caught whether it comes while loading
    // or later.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start("Gold_Opening.xml"));
    const int asked = RunUntil([] { return GameLogic::Instance()->ChangePending(); }, 1000);
    const std::string err = testing::internal::GetCapturedStderr();
    // One frame later than the swap to a second image in the full splash, which takes 300 to 301.
    EXPECT_GE(asked, 301);
    EXPECT_LE(asked, 302);
    EXPECT_NE(err.find("has no child tagged \"Fireboar\""), std::string::npos) << err;
}

// A level holding one IntroScript with the given list.
class Intro : public MenuWorld
{
protected:
    // The elements are raw XML placed inside the IntroScript node. The file must be written before
    // the engine starts and loads it.
    void StartWith(const std::string& levelElements)
    {
        m_assets->Write(
            "Assets/Data/Levels/Gold_Opening.xml",
            "<scene><entity_name name=\"Intro\" player=\"false\" tag=\"None\" persistant=\"false\">"
            "<component comp_type=\"introscript\"><enabled comp_enabled=\"true\" /><IntroScript>" +
                levelElements + "</IntroScript></component></entity_name></scene>");
        ASSERT_TRUE(Start("Gold_Opening.xml"));
    }
    static IntroScript& Script() { return *Find("Intro").GetComponent<IntroScript>(); }
};

TEST_F(Intro, WaitsSevenSecondsInItsLevelThenAsksForTheNext)
{
    StartWith(R"(<level file="Gold_Opening.xml" /><level file="Gold_Level1.xml" />)");
    EXPECT_EQ(Script().m_levels.size(), 2u);
    const int asked = RunUntil([] { return GameLogic::Instance()->ChangePending(); }, 1000);
    // 7 s are 700 frames; the range of 700 to 704 leaves room for rounding. The first entry is the
    // level being played, so the second is the one asked for.
    EXPECT_NEAR(asked, 702, 2);
    EXPECT_EQ(GameLogic::Instance()->GetLevelName(), "Gold_Level1.xml");

    // The list is written back as it was read.
    pugi::xml_document document;
    Script().Serialize(document);
    std::ostringstream text;
    // Raw format adds no indents or line breaks, so the text can be compared exactly. The space
    // before "/>" in the input is not kept.
    document.child("component").child("IntroScript").print(text, "", pugi::format_raw);
    EXPECT_EQ(
        text.str(),
        R"(<IntroScript><level file="Gold_Opening.xml"/><level file="Gold_Level1.xml"/></IntroScript>)");
}

TEST_F(Intro, AnEmptyListOrAnIndexPastItsEndDoesNothing)
{
    // Entries that name a path are left out.
    testing::internal::CaptureStderr();
    // Both entries contain a slash, so neither is a plain file name and the list ends up empty.
    StartWith(R"(<level file="../../secret.xml" /><level file="Levels/Gold_Level1.xml" />)");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a level file name"), std::string::npos);
    EXPECT_TRUE(Script().m_levels.empty());
    // 10 s, well past the seven-second wait. With an empty list the timer must not even start.
    RunFrames(1000);
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    EXPECT_EQ(Script().m_timer, 0.0);
    Script().m_levels = {"Gold_Level1.xml"};
    // In a list of one entry, 1 is the first index past the end.
    Script().m_index = 1;
    RunFrames(10);
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
}
} // namespace
} // namespace test
