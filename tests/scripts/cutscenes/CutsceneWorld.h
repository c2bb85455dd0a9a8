#pragma once

#include "entities/Entity.h"
#include "support/EngineFixture.h"

#include <string>

namespace test
{
// A headless engine on a copy of the real Assets tree (so sprites have their frames and
// sounds play), started on one of the cutscene test levels, with stand-ins for the levels
// the cutscenes hand over to. Frames last 0.01 s.
class CutsceneWorld : public EngineFixture
{
protected:
    static constexpr double kFrame = 0.01;
    double FrameSeconds() const override { return kFrame; }
    void PrepareAssets(TempAssets& assets) override;

    // The test level to start on ("Opening.xml", "Ending.xml", "Chase.xml").
    virtual std::string StartLevel() const = 0;
    // Hook to change the level text before the engine starts.
    virtual std::string EditLevel(std::string text) const { return text; }

    void RunFrames(int frames);
    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    template <class Pred> bool RunUntil(Pred done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            RunFrames(1);
        }
        return done();
    }

public:
    // The current level's file name.
    static std::string LevelName();
    static Entity* Find(const std::string& name);
    template <class T> static T* Get(const std::string& entity)
    {
        Entity* e = Find(entity);
        return e ? e->GetComponent<T>() : nullptr;
    }
};
} // namespace test
