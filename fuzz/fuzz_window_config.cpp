// The window configuration, read when the window system starts, then a few frames that
// keep the configured aspect through a resize and a round trip to fullscreen.
#include "FuzzWorld.h"

#include "app/WinSys.h"
#include "platform/MessageQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::World world;
    world.Write("Assets/Configurations/WinConfig.xml", data, size);
    if (!world.StartEngine())
        return 0;
    using platform::WindowMessage;
    platform::PostWindowMessage(
        WindowMessage::Sizing(platform::PixelRect{0, 0, 640, 400}, platform::SizingEdge::BottomRight));
    platform::PostWindowMessage(WindowMessage::Size(640, 360));
    world.RunFrames(1);
    WinSys::Instance()->ToggleFullscreen();
    WinSys::Instance()->ToggleFullscreen();
    world.RunFrames(1);
    return 0;
}
