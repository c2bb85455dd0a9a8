// Pictures of the weather's look: the showcase with a weather entity and rain and snow
// emitters added, played in a window at 60 frames a second on the virtual clock; one
// picture each of Clear, Rain between flashes, Rain in a lightning flash and Snow (reached
// from Rain), written at half size as clear.png, rain.png, flash.png and snow.png.
//   weather_look [OUT_DIR]     (default: docs/weather)
// Run from the repository root on a display (xvfb-run serves).
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "game/GameScripts.h"
#include "graphics/GraphicsSys.h"
#include "platform/Clock.h"
#include "scripts/GameLogic.h"
#include "scripts/weather/WeatherBehaviour.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Serves both as the engine's fixed step and as the step of the virtual clock in main, so game
// time and clock time advance together however long a frame takes to draw.
constexpr double kFrame = 1.0 / 60.0;
// Counted in frames: 5 * kSecond is 300 calls of RunFrame.
constexpr int kSecond = 60;
const char* const kShowcase = "Assets/Data/Levels/Showcase.xml";

// Returns one entity as level XML. `attributes` lands inside the component's opening tag and
// `velocities` among its child elements, so the first must be name="value" pairs and the second
// whole elements; nothing is escaped. The emitter loads idle, with emitting false and a rate of 0,
// and gives no particles until something raises them.
std::string Emitter(const std::string& name, float y, const std::string& attributes,
                    const std::string& velocities)
{
    return "<entity_name name=\"" + name +
           "\" player=\"false\" tag=\"None\" persistant=\"false\">"
           "<component comp_type=\"particle system\" max_particle=\"4000\" curr_sprite=\"0\" "
           "curr_frames=\"0\" "
           "max_frames=\"60\" emitting=\"false\" animating=\"false\" rate=\"0\" " +
           attributes + "><enabled comp_enabled=\"true\"/>" + velocities +
           "<offset offset_x=\"0\" offset_y=\"0\" offset_z=\"0\"/></component>"
           "<component comp_type=\"transform\"><enabled comp_enabled=\"true\"/><position x=\"0\" y=\"" +
           std::to_string(y) +
           "\" z=\"0\"/><rotation theta=\"0\"/><scale x=\"1\" y=\"1\"/><immovable is_immovable=\"false\"/>"
           "</component></entity_name>";
}

// The weather entity with its seven sound entries, and the two emitters over the whole view.
std::string WeatherEntities()
{
    std::string sounds;
    const char* names[] = {"MusicMeadow", "DayLoop",  "RainLoop",  "SunChime",
                           "Thunder",     "WindLoop", "MusicChase"};
    // The index becomes part of the element name, sound0 to sound6, so the order of `names`
    // decides each sound's number. The bound must match the length of `names`.
    for (int i = 0; i < 7; ++i)
        sounds +=
            "<sound" + std::to_string(i) + " soundName=\"" + names[i] +
            "\" volumeInit=\"1\" volume=\"0.5\" volumeMin=\"0\" volumeMax=\"1\" rate=\"0\" loopNum=\"0\" "
            "affectByDistance=\"false\" distanceMin=\"0\" distanceMax=\"100\"/>";
    // main finds this entity by the name "Weather" and then asks it for its WeatherBehaviour, so
    // both the name and that component have to stay.
    const std::string weather =
        "<entity_name name=\"Weather\" player=\"false\" tag=\"None\" persistant=\"false\">"
        "<component comp_type=\"audio\"><enabled comp_enabled=\"true\"/><audio curSound=\"0\"/><sound>" +
        sounds +
        "</sound></component><component comp_type=\"transform\"><enabled comp_enabled=\"true\"/>"
        "<position x=\"0\" y=\"0\" z=\"0\"/><rotation theta=\"0\"/><scale x=\"1\" y=\"1\"/>"
        "<immovable is_immovable=\"false\"/></component>"
        "<component comp_type=\"weatherbehaviour\"><enabled comp_enabled=\"true\"/>"
        "<weather_variables max=\"4294967296\" test_inc=\"0\" counter=\"0\" test=\"0\"/></component>"
        "</entity_name>";
    // At its base speed and life a drop falls 900 * 1.1 = 990 units, from y 430 to -560, well past
    // the lower view edge at -360. The x spread of 1500 is wider than the 1280 view, which keeps
    // the sides covered despite the slant.
    const std::string rain = Emitter(
        "Rain", 430.0f,
        "scale=\"22\" animation_name=\"ParticleRain\" red=\"190\" green=\"200\" blue=\"230\" alpha=\"190\" "
        "life=\"1.1\" modScale=\"8\" modRed=\"0\" modGreen=\"0\" modBlue=\"0\" modAlpha=\"40\" "
        "modLife=\"0.3\"",
        "<defVel x=\"-60\" y=\"-900\" z=\"0\"/><modPos x=\"1500\" y=\"10\" z=\"0\"/>"
        "<modVel x=\"20\" y=\"100\" z=\"0\"/>");
    // Blue already stands at 255, so its spread stays 0: a channel pushed higher would wrap round
    // to a dark value.
    const std::string snow = Emitter(
        "Snow", 400.0f,
        "scale=\"12\" animation_name=\"ParticleSnow\" red=\"245\" green=\"248\" blue=\"255\" alpha=\"230\" "
        "life=\"8\" modScale=\"8\" modRed=\"0\" modGreen=\"0\" modBlue=\"0\" modAlpha=\"30\" modLife=\"2\"",
        "<defVel x=\"-20\" y=\"-110\" z=\"0\"/><modPos x=\"1500\" y=\"10\" z=\"0\"/>"
        "<modVel x=\"60\" y=\"40\" z=\"0\"/>");
    return weather + rain + snow;
}

// Copies the showcase with the weather entities added and leaves the showcase file itself
// untouched. A showcase that cannot be read gives an empty text, which fails the search for the
// closing tag and so returns false.
bool WriteLevel(const fs::path& path)
{
    std::ifstream in(kShowcase, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const size_t end = level.rfind("</scene>");
    if (end == std::string::npos)
        return false;
    level.insert(end, WeatherEntities());
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // engine opens the file.
    std::ofstream(path, std::ios::binary) << level;
    return true;
}

// Write callback for stb_image_write; `context` is the ofstream that WritePicture passes in. A
// failed write stays in the stream's state, where WritePicture looks for it.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::ofstream*>(context);
    out->write(static_cast<const char*>(data), size);
}

// The window at half size (each pixel the mean of four), top row first.
bool WritePicture(const fs::path& path)
{
    const GraphicsSys* graphics = GraphicsSys::Instance();
    const std::vector<uint8_t> window = graphics->ReadWindowPixels();
    const int width = static_cast<int>(graphics->Width());
    const int height = static_cast<int>(graphics->Height());
    if (window.empty())
        return false;
    // Integer division drops the last column or row of an odd-sized window, so the 2 x 2 blocks
    // below never read outside it.
    const int w = width / 2;
    const int h = height / 2;
    std::vector<uint8_t> half(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                // The window's rows come bottom first with four bytes a pixel. At a height of 720,
                // output row 0 averages window rows 719 and 718; the fourth byte is skipped.
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            window[(static_cast<size_t>(height - 1 - (2 * y + dy)) * width + 2 * x + dx) * 4 +
                                   c];
                // Adding 2 rounds to the nearest value: a sum of 7 gives 2, and the largest sum,
                // 1020, still gives 255.
                half[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    std::ofstream out(path, std::ios::binary);
    return stbi_write_png_to_func(AppendBytes, &out, w, h, 3, half.data(), w * 3) != 0 && out.good();
}
} // namespace

int main(int argc, char** argv)
{
    const fs::path outDir = argc > 1 ? argv[1] : "docs/weather";
    fs::create_directories(outDir);
    const fs::path level = fs::temp_directory_path() / "WeatherLook.xml";
    if (!WriteLevel(level))
    {
        std::cerr << "weather_look: cannot read " << kShowcase << "\n";
        return 1;
    }
    // The options and the clock are set before the Engine is constructed, so that it starts with
    // this level and this time step.
    g_launchOptions.level = level.string();
    g_launchOptions.fixedDt = kFrame;
    platform::UseVirtualClock(kFrame);

    InstallGameScripts();
    int status = 0;
    {
        Engine engine;
        engine.Initialize();
        // The level is needed only while the engine initializes. Removing it before the checks
        // means a failed start leaves no file behind either.
        fs::remove(level);
        if (engine.StartupFailed() || !GraphicsSys::Instance()->HasGL())
        {
            std::cerr << "weather_look: the game did not start in a window\n";
            return 1;
        }
        Entity* entity = FactorySys::Instance()->FindEntityByName("Weather");
        const WeatherBehaviour* weather = entity ? entity->GetComponent<WeatherBehaviour>() : nullptr;
        if (!weather)
        {
            std::cerr << "weather_look: the weather entity did not load\n";
            return 1;
        }
        const auto run = [&](int frames)
        {
            for (int i = 0; i < frames && g_running; ++i)
                engine.RunFrame();
        };
        // Tests `done` before each frame, so a condition that already holds runs none. The limit
        // keeps a condition that is never met from hanging the tool.
        const auto runUntil = [&](const std::function<bool()>& done, int limit)
        {
            for (int i = 0; i < limit && g_running && !done(); ++i)
                engine.RunFrame();
        };
        // A picture that fails sets the exit status to 1, but the remaining ones are still taken.
        const auto shoot = [&](const char* name)
        {
            if (!WritePicture(outDir / name))
                status = 1;
            std::cout << "weather_look: " << (outDir / name).string() << "\n";
        };

        run(5 * kSecond); // the crates settle
        shoot("clear.png");
        GameLogic::Instance()->SetWeather(Weather::Rain);
        run(6 * kSecond); // the rain thickens; the first flash comes after 5 to 7 s
        // Asks for more than 0.5 on the flash delay as well as no flash, so the picture is not
        // taken right on the edge of the next one.
        runUntil([&] { return weather->m_flash <= 0.0f && weather->m_flashDelay > 0.5f; }, 10 * kSecond);
        shoot("rain.png");
        runUntil([&] { return weather->m_flash >= 1.0f; }, 10 * kSecond);
        shoot("flash.png");
        // Lets the flash end first, so that its light does not carry over into the snow.
        runUntil([&] { return weather->m_flash <= 0.0f && weather->m_flashDelay > 0.0f; }, 10 * kSecond);
        GameLogic::Instance()->SetWeather(Weather::Snow);
        // A flake at base speed takes about 6.9 s (760 / 110) from y 400 to the lower edge at
        // -360, so 8 s gives the snow time to fill the view.
        run(8 * kSecond);
        shoot("snow.png");
    }
    return status;
}
