// Animation files read by the resource manager's scan, copied out, saved and read back.
#include "FuzzWorld.h"

#include "resources/AnimationFile.h"
#include "resources/ResourceManager.h"

// The input must be on disk before StartEngine, whose scan makes the animation "Fuzz" of it. The
// outcome is judged by a round trip, and a save that fails ends the input unjudged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world(fuzz::Resources::Samples);
    world.Write("Assets/Animations/Fuzz.xml", data, size);
    if (!world.StartEngine())
        return 0;
    const Animation animation = ResourceManager::Instance()->CopyAnimationResource("Fuzz");
    world.RunFrames(1);
    const std::string saved = (world.Root() / "Assets/Animations/Saved.xml").string();
    if (ResourceManager::Instance()->SaveAnimationAs(animation, saved))
    {
        const Animation reread = ResourceManager::Instance()->CopyAnimationResource("Saved");
        // A difference in frames or sheet name traps, which libFuzzer reports as a crash.
        if (reread.m_frames != animation.m_frames || reread.m_sheetName != animation.m_sheetName)
            __builtin_trap();
    }
    return 0;
}
