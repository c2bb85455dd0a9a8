// The scripted-input reader, and the window system handling every event it yields.
#include "FuzzWorld.h"

#include "app/WinSys.h"
#include "platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::InputScriptParse parse = platform::ParseInputScript(fuzz::AsText(data, size));
    fuzz::Input world;
    if (!world.StartEngine())
        return 0;
    // Every event in the next frame, whatever its stamp, so that none is left unhandled.
    for (platform::ScriptedEvent& event : parse.events)
        event.frame = 1;
    platform::InputScript script;
    script.SetEvents(std::move(parse.events));
    script.PostFrame(1);
    world.RunFrames(2);
    return 0;
}
