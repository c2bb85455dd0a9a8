// Signs: hints in the world drawn with the engine's text where they stand.
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "scripts/camera/CameraWorld.h"
#include "scripts/levelflow/SignBehaviour.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

namespace test
{
namespace
{
class Sign : public CameraWorld
{
protected:
    SignBehaviour* MakeSign(const Vec3& at, const std::string& text)
    {
        Entity* sign = Make("Sign", at);
        sign->AddComponent(SignBehaviour::kTypeName);
        auto* script = sign->GetComponent<SignBehaviour>();
        script->m_text = text;
        return script;
    }
    // What `sign` queues in one update.
    static std::vector<ScreenText> Drawn(SignBehaviour* sign)
    {
        // Nothing here empties the queue between updates, so the count taken first tells where
        // this update's entries begin. The tail is copied out after Update, so the result stays
        // valid when later updates queue more.
        const size_t before = GraphicsSys::Instance()->QueuedText().size();
        sign->Update(0.01);
        const auto& all = GraphicsSys::Instance()->QueuedText();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
};

TEST_F(Sign, DrawsItsLinesCentredWhereItStandsAndNothingOutOfView)
{
    Entity* camera = MakeCamera("", {1000.0f, 0.0f, 0.0f});
    const float w = static_cast<float>(GraphicsSys::Instance()->Width());
    const float h = static_cast<float>(GraphicsSys::Instance()->Height());
    // Standing 100 right of the camera and 50 above it, the sign belongs at the same offset from
    // the screen centre while the camera's scale is 1.
    SignBehaviour* sign = MakeSign({1100.0f, 50.0f, 0.0f}, "PRESS 2\nFOR RAIN");
    const auto text = Drawn(sign);
    ASSERT_EQ(text.size(), 4u) << "two lines, each with its shadow";
    // Each shadow is queued before its line, which puts the lines themselves at indices 1 and 3.
    EXPECT_EQ(text[1].text, "PRESS 2");
    EXPECT_EQ(text[3].text, "FOR RAIN");
    const float width = GraphicsSys::Instance()->Glyphs().TextWidth("PRESS 2", text[1].scale);
    EXPECT_NEAR(text[1].x + width * 0.5f, w * 0.5f + 100.0f, 0.5f) << "centred on the sign";
    EXPECT_GT(text[1].y, text[3].y) << "the first line above";
    // The midpoint of the two lines sits 26 * 0.35 = 9.1 below the sign's height.
    EXPECT_NEAR((text[1].y + text[3].y) * 0.5f, h * 0.5f + 50.0f - 26.0f * 0.35f, 1.0f);
    EXPECT_NEAR(text[1].scale * 48.0f, 26.0f, 1e-3f) << "glyphs as high as its size";

    // A wider view (more of the world) draws it smaller; out of view nothing is drawn.
    camera->GetComponent<Camera>()->m_Scale = 2.0f;
    const auto smaller = Drawn(sign);
    ASSERT_EQ(smaller.size(), 4u);
    EXPECT_NEAR(smaller[1].scale * 48.0f, 13.0f, 1e-3f);
    // Back to scale 1, so the empty result comes from the distance, 4000 from the camera, and not
    // from the scale.
    camera->GetComponent<Camera>()->m_Scale = 1.0f;
    sign->m_owner->GetComponent<TransformComponent>()->SetPosition(5000.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Drawn(sign).empty());
}

TEST_F(Sign, ReadsBackWhatItSavesAndAnUnusableSizeBecomesTheDefault)
{
    SignBehaviour* sign = MakeSign({}, "SWIM: HOLD SPACE\nBREATH RUNS OUT");
    sign->m_size = 40.0f;
    pugi::xml_document document;
    // The document stays in memory, so this compares saved values without going through XML text.
    sign->Serialize(document);
    SignBehaviour read;
    read.Deserialize(document.first_child());
    EXPECT_EQ(read.m_text, sign->m_text);
    EXPECT_EQ(read.m_size, 40.0f);
    // Before the first round the size is 40, so reading 0 must set the default and not merely keep
    // the old value.
    for (const char* size : {"0", "-3", "nan", "lots"})
    {
        document.first_child().child("Sign").attribute("size") = size;
        read.Deserialize(document.first_child());
        EXPECT_EQ(read.m_size, SignBehaviour::kDefaultSize) << size;
    }
}
} // namespace
} // namespace test
