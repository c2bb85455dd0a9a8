#pragma once

#include "support/EngineFixture.h"

#include <string>

class Entity;
class PlayerController;
class RigidBody;
class SpriteComponent;
struct Vec3;

namespace test
{
// The player test level (ground, a spike pit with a checkpoint before it, a pool, a
// following camera, a parallax background) on a copy of the real Assets tree, played
// headless at 0.01 s a frame with the scripted input given to Start.
class PlayerWorld : public EngineFixture
{
protected:
    static constexpr double kFrame = 0.01;
    double FrameSeconds() const override { return kFrame; }
    void PrepareAssets(TempAssets& assets) override;

    // Starts the level named `levelFile` (a copy of the test level) with `input` as the
    // scripted input; false when start-up failed.
    bool Start(const std::string& input, const std::string& levelFile = "PlayerTest.xml");
    // Ends the running engine and starts a fresh one the same way (for comparing two runs).
    bool Restart(const std::string& input, const std::string& levelFile = "PlayerTest.xml");
    void RunFrames(int frames);
    // Runs frames until `done` holds (checked after each frame) or `limit` frames have run;
    // returns the frames run.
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

    static Entity& Player();
    static PlayerController& Controller();
    static RigidBody& Body();
    static SpriteComponent& Sprite();
    static Vec3 Position(const std::string& entityName);
    // How many times the player's sound entry has started since Start.
    static int Starts(int entry);
};

// The test level as committed.
std::string PlayerTestLevelText();
} // namespace test
