#pragma once

#include "support/EngineFixture.h"

#include <string>
#include <vector>

class Entity;
class Button;

namespace test
{
// The menu test levels (main menu, splash, a playable level with the pause menu) on a
// copy of the real Assets tree, played headless at 0.01 s a frame. The levels are copied
// into the levels folder under the game's file names, so level changes between them work.
class MenuWorld : public EngineFixture
{
protected:
    static constexpr double kFrame = 0.01;
    double FrameSeconds() const override { return kFrame; }
    void PrepareAssets(TempAssets& assets) override;

    // Starts the level file `levelFile` of the levels folder with `input` as scripted input.
    bool Start(const std::string& levelFile, const std::string& input = "");
    void RunFrames(int frames);
    // Frames until `done` holds (checked after each frame), at most `limit`; limit + 1 when it never did.
    template <class Done> int RunUntil(Done done, int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            RunFrames(1);
            if (done())
                return i;
        }
        return limit + 1;
    }

    // Moves the pointer onto the centre of the button (world units, no message) and
    // releases the left button over it, then runs one frame.
    void Click(const std::string& entityName);
    // Runs frames until the menu click cooldown is over.
    void WaitForCooldown();

    static Entity& Find(const std::string& entityName);
    static bool Shown(const std::string& entityName);
    static bool Offered(const std::string& entityName); // its button script is enabled
    static Button& ButtonOf(const std::string& entityName);
    static int CursorCount();
    // Every entity of `names` on show lies inside the active camera's view (picture and size).
    static void ExpectShownInView(const std::vector<std::string>& names, const std::string& what);
};
} // namespace test
