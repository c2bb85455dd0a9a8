#include "editor/EditorWorld.h"
#include "graphics/GraphicsSys.h"

#include <GL/glew.h>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
class EditorGl : public test::EditorWorld
{
protected:
    bool Headless() const override { return false; }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        EditorWorld::SetUp();
    }

    // The window's pixel (x, y from the top left) as the frame left it before the swap.
    std::array<int, 3> PixelAfterEditor(int x, int y)
    {
        std::array<unsigned char, 4> rgba{};
        GraphicsSys::Instance()->SetEditorDraw(
            [&](double dt)
            {
                m_editor->Frame(dt);
                glReadPixels(x, static_cast<GLint>(GraphicsSys::Instance()->Height()) - 1 - y, 1, 1, GL_RGBA,
                             GL_UNSIGNED_BYTE, rgba.data());
            });
        Frames(1);
        return {rgba[0], rgba[1], rgba[2]};
    }
};

void ExpectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 4) << "channel " << i;
}
} // namespace

TEST_F(EditorGl, TheMenuBarAndThePropertiesWindowAreDrawnOverTheLevel)
{
    ASSERT_TRUE(GraphicsSys::Instance()->HasGL());
    Frames(2);
    // The menu bar is nearly opaque; the properties window lets the (black) scene through.
    ExpectNear(PixelAfterEditor(400, 10), {29, 32, 39});
    ExpectNear(PixelAfterEditor(1150, 500), {17, 20, 23});
}
