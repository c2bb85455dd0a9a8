#include "Levels.h"

#include "Pieces.h"

#include "core/Serializer.h"
#include "entities/Entity.h"
#include "entities/EntityTags.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/RigidBody.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>

namespace content::levels
{
namespace
{
namespace fs = std::filesystem;

Entity* StillCamera(LevelBuilder& b)
{
    Entity* camera = b.Add("camera", {});
    camera->AddComponent("camera");
    return camera;
}

void MenuMusic(LevelBuilder& b, const std::string& name, const std::string& music, float volume)
{
    Entity* entity = b.Add(name, {});
    b.AddSounds(entity, {{music, volume}});
    // The settings are written out because empty ones would give only the enabled element, without
    // the AudioPlayer one.
    b.AddScript(entity, "audioplayer", "<enabled comp_enabled=\"true\"/><AudioPlayer/>");
}

void BuildSplash(LevelBuilder& b)
{
    StillCamera(b);
    // The title has the same size and the next layer up, 11 against 10, so it covers this picture
    // once shown.
    Entity* splash = b.AddSprite("Splash", {}, {kViewWidth, kViewHeight, 1}, {{"SplashBrassmoor"}, 10});
    b.AddScript(splash, "splashscreen");
    // The script shows this child once the studio picture has had its time.
    Entity* title = b.AddSprite("SplashTitle", {}, {kViewWidth, kViewHeight, 1}, {{"SplashTolvara"}, 11},
                                splash, "Fireboar");
    Hide(title);
    MenuMusic(b, "SplashSound", "SunChime", 0.6f);
}

void BuildMainMenu(LevelBuilder& b)
{
    StillCamera(b);
    b.AddSprite("MenuBackground", {}, {kViewWidth, kViewHeight, 1}, {{"MenuBackground"}, 0});
    Entity* menu = b.Add("MainMenu", {0.0f, -100.0f, 0.0f});
    b.AddScript(menu, "mainmenuscript");
    b.AddSprite("Logo", {0.0f, 230.0f, 0.0f}, {480, 160, 1}, {{"TolvaraLogo"}, 15}, menu, "Tolvara Logo");
    for (const auto& [tag, animation] :
         {std::pair{"HTP Menu", "PanelHowToPlay"}, std::pair{"Confirmation Menu", "PanelConfirm"},
          std::pair{"Credit Menu", "PanelCredits"}, std::pair{"Level Select Menu", "PanelLevelSelect"},
          std::pair{"Options Menu", "PanelOptions"}, std::pair{"My Levels Menu", "PanelMyLevels"}})
    {
        Entity* panel = b.AddSprite(tag, {0.0f, 0.0f, 0.0f}, {900, 600, 1}, {{animation}, 16}, menu, tag);
        Hide(panel);
    }
    struct Row
    {
        const char* tag;
        int type;
        const char* animation;
        Vec3 at;
        bool shown;
    };
    const Row rows[] = {
        {"Start Game Button", 0, "ButtonStartGame", {0, 116, 0}, true},
        {"HTP Game Button", 2, "ButtonHowToPlay", {0, 50, 0}, true},
        {"Level Select Button", 15, "ButtonLevelSelect", {0, -16, 0}, true},
        {"My Levels Button", 19, "ButtonMyLevels", {0, -82, 0}, true},
        {"Options Button", 8, "ButtonOptions", {0, -148, 0}, true},
        {"Credits Button", 7, "ButtonCredits", {0, -214, 0}, true},
        {"Quit Game Button", 3, "ButtonQuitGame", {0, -280, 0}, true},
        {"Yes Button", 4, "ButtonYes", {-180, -160, 0}, false},
        {"No Button", 5, "ButtonNo", {180, -160, 0}, false},
        {"Back Button", 6, "ButtonBack", {0, -250, 0}, false},
        {"lvl1 Button", 11, "ButtonLevel1", {0, 150, 0}, false},
        {"lvl2 Button", 12, "ButtonLevel2", {0, 70, 0}, false},
        {"lvl3 Button", 13, "ButtonLevel3", {0, -10, 0}, false},
        {"lvl4 Button", 14, "ButtonLevel4", {0, -90, 0}, false},
        // State labels: the button on show while the sound plays (it mutes) reads "SOUND: ON".
        {"VolOn Button", 18, "ButtonVolumeOn", {0, 60, 0}, false},
        {"VolOff Button", 10, "ButtonVolumeOff", {0, 60, 0}, false},
        {"Fullscreen Button", 9, "ButtonFullscreen", {0, -40, 0}, false},
        {"Windowed Button", 17, "ButtonWindowed", {0, -40, 0}, false},
    };
    for (const Row& row : rows)
        AddButton(b, menu, row.tag, row.type, row.animation, row.at, 20, row.shown);
    MenuMusic(b, "MenuMusic", "MusicMenu", 0.6f);
}

void AddCutScene(LevelBuilder& b, const std::string& name, const std::string& animation, Vec3 at, Vec3 from,
                 Vec3 to, float delay, float in, float stay, float out, uint32_t layer)
{
    Entity* image = b.AddSprite(name, at, from, {{animation}, layer});
    // std::to_string writes six decimals, so a scale of 240 is stored as 240.000000.
    auto vec = [](const char* tag, Vec3 v)
    {
        return "<" + std::string(tag) + " x=\"" + std::to_string(v.x) + "\" y=\"" + std::to_string(v.y) +
               "\" z=\"" + std::to_string(v.z) + "\"/>";
    };
    b.AddScript(image, "cutscene",
                "<enabled comp_enabled=\"true\"/><CutScene delayTime=\"" + std::to_string(delay) +
                    "\" inTime=\"" + std::to_string(in) + "\" stayTime=\"" + std::to_string(stay) +
                    "\" outTime=\"" + std::to_string(out) + "\">" + vec("startScale", from) +
                    vec("endScale", to) + "</CutScene>");
}

void BuildOpening(LevelBuilder& b)
{
    StillCamera(b);
    b.AddSprite("Sky", {}, {kViewWidth, kViewHeight, 1}, {{"SkyDusk"}, 0});
    // The logo's four times add up to 6.5 and the ship's to 7, so both fit the seven seconds of
    // the opening.
    AddCutScene(b, "OpeningLogo", "TolvaraLogo", {0, 60, 0}, {240, 80, 1}, {720, 240, 1}, 0.5f, 2.0f, 2.5f,
                1.5f, 10);
    AddCutScene(b, "OpeningShip", "BrokenShip", {0, -180, 0}, {96, 48, 1}, {384, 192, 1}, 1.5f, 2.0f, 2.0f,
                1.5f, 11);
    Entity* intro = b.Add("Intro", {});
    // Seven seconds of the opening, then the menu.
    b.AddScript(intro, "introscript",
                "<enabled comp_enabled=\"true\"/><IntroScript><level file=\"Gold_Opening.xml\"/>"
                "<level file=\"Main Menu.xml\"/></IntroScript>");
    MenuMusic(b, "OpeningMusic", "MusicOpening", 0.6f);
}

// The closing picture, the boar at home by the campfire among its friends, under the title,
// with the credits; then the menu.
void BuildCredits(LevelBuilder& b)
{
    Pieces pieces(b, nullptr);
    StillCamera(b);
    const float ground = -250.0f;
    b.AddSprite("Sky", {}, {kViewWidth, kViewHeight, 1}, {{"SkyDusk"}, layers::kSky});
    b.AddSprite("Hills", {0.0f, ground + 180.0f, 0.0f}, {kViewWidth, 360, 1}, {{"HillsNear"}, layers::kFar});
    pieces.Ground(-kViewWidth * 0.5f, kViewWidth * 0.5f, ground, 200.0f);
    b.AddSprite("Campfire", {0.0f, ground + 32.0f, 0.0f}, {64, 64, 1},
                {{"Torch"}, layers::kMechanism, 0.15f});
    // All four face the fire (the picture faces left).
    for (const auto& [x, flipped] : {std::pair{-470.0f, true}, std::pair{-240.0f, true},
                                     std::pair{240.0f, false}, std::pair{470.0f, false}})
        b.AddSprite("Friend", {x, ground + 95.0f, 0.0f}, {240, 180, 1},
                    {{"BoarIdle"}, layers::kCreature, 0.25f, flipped});
    AddCutScene(b, "ClosingTitle", "TolvaraLogo", {0.0f, 250.0f, 0.0f}, {240, 80, 1}, {480, 160, 1}, 0.2f,
                1.5f, 4.5f, 0.8f, 15);
    pieces.Sign(0.0f, 60.0f,
                "THE END\n\nTOLVARA, A GAME BY BRASSMOOR\nDESIGN, CODE, ART, SOUND: THE BRASSMOOR TEAM\n"
                "BUILT ON THE RAVELIN ENGINE\n\nTHANK YOU FOR PLAYING!",
                24.0f);
    Entity* credits = b.Add("Credits", {});
    // Seven seconds of it, then the menu.
    b.AddScript(credits, "introscript",
                "<enabled comp_enabled=\"true\"/><IntroScript><level file=\"Gold_Credits.xml\"/>"
                "<level file=\"Main Menu.xml\"/></IntroScript>");
    MenuMusic(b, "CreditsMusic", "MusicEnding", 0.6f);
}

EmitterComponent& Rainfall(LevelBuilder& b, Entity* entity)
{
    // Emitting is off and the rate is 0 at first; the reference lets a caller change that. At a
    // rate of 300 and a life of 1.4 about 420 drops live at once, under the limit of 600.
    EmitterComponent& drops = b.AddEmitter(entity, "ParticleRain", 600);
    drops.m_emitting = false;
    drops.m_rate = 0.0f;
    drops.m_life = 1.4f;
    drops.m_scale = 20.0f;
    drops.m_modScale = 8.0f;
    drops.m_defVel = {-60.0f, -700.0f, 0.0f};
    drops.m_modVel = {40.0f, 120.0f, 0.0f};
    drops.m_modPos = {1500.0f, 20.0f, 0.0f};
    drops.m_colour = {170, 190, 230, 180};
    return drops;
}

void BuildCutsceneBeginning(LevelBuilder& b)
{
    Pieces pieces(b, nullptr);
    Entity* camera = StillCamera(b);
    b.AddScript(
        camera, "camerabehaviour",
        "<enabled comp_enabled=\"true\"/><cameraBehaviour follow=\"true\" enablelimits=\"false\" "
        "smartcap=\"false\" clamp_0=\"-10000\" clamp_1=\"-10000\" clamp_2=\"10000\" clamp_3=\"10000\"/>");
    // As a child of the camera this rain follows the view, while Rain1 below has no parent and
    // stands at a fixed place.
    Entity* rain = b.Add("Rain", {0.0f, 420.0f, 0.0f}, {1, 1, 1}, camera);
    Rainfall(b, rain).m_rate = 300.0f;
    b.AddSounds(rain, {{"RainLoop", 0.3f}, {"RainLoop", 0.3f}, {"RainLoop", 0.5f}});
    Entity* black =
        b.AddSprite("BlackGround", {}, {kViewWidth, kViewHeight, 1}, {{"Black"}, layers::kInterface}, camera);
    // Alpha 0 keeps the full-view black picture invisible at first; raising it covers the view.
    black->GetComponent<SpriteComponent>()->m_colour = {255, 255, 255, 0};

    pieces.Backdrop(-1600.0f, 2800.0f, {}, -200.0f, "SkyStorm");
    pieces.Ground(-1600.0f, 2800.0f, -200.0f);
    b.AddSprite("BrokenShip", {1500.0f, -104.0f, 0.0f}, {384, 192, 1}, {{"BrokenShip"}, layers::kBack});
    Entity* crash = b.AddSprite("Crash", {400.0f, 120.0f, 0.0f}, {64, 32, 1}, {{"Crash"}, layers::kFront});
    Hide(crash);
    Entity* drizzle = b.Add("Rain1", {0.0f, 380.0f, 0.0f});
    Rainfall(b, drizzle);
    b.AddSounds(drizzle, {{"RainLoop", 0.2f}, {"RainLoop", 0.2f}, {"RainLoop", 0.4f}});

    Entity* walker = b.AddSprite("Traveller", {-560.0f, -200.0f + kPlayerFeet + 1.0f, 0.0f}, {144, 144, 1},
                                 {{"PlayerCutscene"}, layers::kPlayer, 0.15f});
    // The box reaches down to the feet whatever kPlayerFeet is: its centre works out at -143 and,
    // with a half height of 56, its bottom at -199, one unit above the ground at -200.
    b.AddBox(walker, RigidBody::Static, {kPlayerHalfWidth, 56.0f}, true, {0.0f, 56.0f - kPlayerFeet});
    b.AddSounds(walker, {{"MusicOpening", 0.6f}, {"Thunder", 1.0f}, {"MusicMeadow", 0.5f}});
    b.AddScript(walker, "playercutscene");
    for (const auto& [name, x] : {std::pair{"RainTrigger", -100.0f}, std::pair{"Scene2Trigger", 480.0f}})
    {
        // The walker starts at x = -560, so walking right it meets RainTrigger before
        // Scene2Trigger. A half height of 400 makes each an 800-unit wall that the walk cannot
        // miss.
        Entity* trigger = b.Add(name, {x, 0.0f, 0.0f});
        b.AddBox(trigger, RigidBody::Static, {24.0f, 400.0f}, true);
    }
}

void BuildCutsceneEnding(LevelBuilder& b)
{
    Pieces pieces(b, nullptr);
    // The tiki floats about a line at y = -375 (the ending script keeps it there): the ground
    // lies below it and the camera looks down at both.
    const float ground = -450.0f;
    const Vec3 view{0.0f, -150.0f, 0.0f};
    Entity* camera = StillCamera(b);
    camera->GetComponent<TransformComponent>()->m_position = view;
    pieces.Backdrop(-1400.0f, 1400.0f, view, ground, "SkyDay");
    pieces.Ground(-1400.0f, 1400.0f, ground);
    b.AddSprite("Flowers", {-320.0f, ground + 32.0f, 0.0f}, {64, 64, 1}, {{"Flowers"}, layers::kFront, 0.3f});

    Entity* ending = b.Add("Ending", {});
    b.AddSounds(ending, {{"SunChime", 0.6f},
                         {"PlayerWalk", 0.5f},
                         {"BubblesRise", 0.8f},
                         {"BoarBounce", 0.9f},
                         {"MusicEnding", 0.6f}});
    b.AddScript(ending, "cinematicending");
    Entity* boar = b.AddSprite("Boar", {-560.0f, ground + 126.0f, 0.0f}, {320, 240, 1},
                               {{"BoarWalk", "BoarBounce"}, layers::kCreature, 0.2f}, ending, "Fireboar");
    // Offset -70 and half height 55 put the bottom of the box 125 below the sprite's centre, which
    // is 126 above the ground: one unit of clearance.
    b.AddBox(boar, RigidBody::Dynamic, {70.0f, 55.0f}, false, {0.0f, -70.0f});
    Entity* bubbles = b.AddSprite("Bubbles", {-60.0f, ground + 220.0f, 0.0f}, {128, 128, 1},
                                  {{"BubbleCluster"}, layers::kFront, 0.15f}, ending, "Bubbles");
    Hide(bubbles);
    b.AddSprite("Tiki", {420.0f, -375.0f, 0.0f}, {64, 96, 1}, {{"TikiFloat"}, layers::kFront, 0.18f}, ending,
                "Tiki");
    Entity* friends = b.Add("Friends", {300.0f, ground + 60.0f, 0.0f}, {1, 1, 1}, ending, "enemies");
    b.AddBox(friends, RigidBody::Static, {40.0f, 60.0f}, true);
    for (float x : {330.0f, 520.0f})
        b.AddSprite("Friend", {x, ground + 126.0f, 0.0f}, {320, 240, 1},
                    {{"BoarIdle"}, layers::kCreature, 0.25f}, friends);
    Entity* campfire = b.AddSprite("Campfire", {-60.0f, ground + 32.0f, 0.0f}, {64, 64, 1},
                                   {{"Torch"}, layers::kMechanism, 0.15f}, nullptr, "Checkpoint");
    // The sprite's centre is 32 above the ground; adding 28 lifts the box centre to 60, so a half
    // height of 60 starts at the ground.
    b.AddBox(campfire, RigidBody::Static, {20.0f, 60.0f}, true, {0.0f, 28.0f});
    Entity* waypoint = b.Add("Waypoint", {560.0f, ground + 300.0f, 0.0f}, {1, 1, 1}, nullptr, "waypoint");
    // A half height of 400 around ground + 300 spans from 100 below the ground to 700 above it, so
    // something floating past still touches it.
    b.AddBox(waypoint, RigidBody::Static, {20.0f, 400.0f}, true);
    // Where the boar, drifting off with the tiki, leaves the picture: the scene ends there.
    Entity* end = b.Add("EndOfScene", {900.0f, ground + 300.0f, 0.0f}, {1, 1, 1}, nullptr, "floor");
    b.AddBox(end, RigidBody::Static, {20.0f, 600.0f}, true);
}

// The frame every playable level shares: camera and interface, backdrop, weather, player,
// the walls at both ends; `Finish` puts the earth behind the holes once the ground is laid.
struct Playable
{
    Playable(LevelBuilder& b, Course* course, const std::string& level, float right, bool snow,
             const std::string& sky, const std::string& music, bool cave = false, float top = 900.0f)
        : pieces(b, course), m_right(right)
    {
        if (course)
        {
            course->level = level;
            course->snowAllowed = snow;
        }
        // The camera starts where its limits will hold it.
        const Vec3 view{kViewWidth * 0.5f, kPlayerFeet + 1.0f, 0.0f};
        pieces.Camera(view, 0.0f, kBottom, right, top, snow);
        pieces.Backdrop(0.0f, right, view, 0.0f, sky, cave);
        pieces.Weather(music);
        pieces.Player({kStart, 0.0f, 0.0f});
        pieces.EdgeWalls(0.0f, right);
    }
    // Ground reaching down to the level's bottom, whatever its height.
    void Ground(float left, float right, float top, const std::string& tag = "floor")
    {
        pieces.Ground(left, right, top, top - kBottom, tag);
    }
    void Finish() { pieces.Underground(0.0f, m_right, kBottom); }

    static constexpr float kBottom = -448.0f;
    static constexpr float kStart = 200.0f;
    Pieces pieces;
    float m_right;
};

// Rain from the start. Walking and jumping first, then the weather keys and the vines that
// grow in the rain over a harmless dip, swimming and breath in a short pool, a ledge, a long
// pool, and a vine bridge over spikes; then all of it together: a swim to a step up, a bridge
// grown from the ledge over spikes, a deep pool below it, two steps up to a high bridge,
// a last swim and a last bridge over spikes.
void BuildLevel1(LevelBuilder& b, Course* course)
{
    Playable level(b, course, "Gold_Level1.xml", 18700.0f, false, "SkyStorm", "MusicMeadow");
    Pieces& p = level.pieces;
    p.Sign(520.0f, 250.0f, "ARROW KEYS: WALK\nSPACE: JUMP");
    level.Ground(0.0f, 1000.0f, 0.0f);
    p.Sign(1000.0f, 330.0f, "JUMP UP THE STEP");
    level.Ground(1000.0f, 1600.0f, 128.0f);
    level.Ground(1600.0f, 2200.0f, 0.0f);
    p.Sign(2050.0f, 250.0f, "JUMP OVER THE DIP");
    level.Ground(2200.0f, 2392.0f, -128.0f);
    level.Ground(2392.0f, 3000.0f, 0.0f);
    p.Checkpoint(2500.0f, 0.0f);
    p.Sign(2800.0f, 270.0f,
           "KEYS 1 AND 2 CHANGE THE WEATHER\n1: CLEAR   2: RAIN\nVINES GROW IN THE RAIN: PRESS 2");
    // The first bridge spans a dip the player can climb out of: seen grow, nothing at stake.
    p.VineBridge(3000.0f, 384.0f, 0.0f);
    level.Ground(3000.0f, 3384.0f, -128.0f);
    level.Ground(3384.0f, 4200.0f, 0.0f);
    p.Checkpoint(3600.0f, 0.0f);
    p.Sign(3950.0f, 270.0f, "IN WATER HOLD SPACE TO SWIM UP\nYOUR BREATH LASTS 15 SECONDS");
    p.Water(4200.0f, 4712.0f, -40.0f, -360.0f, 200.0f);
    level.Ground(4712.0f, 5400.0f, 0.0f);
    p.Platform(4950.0f, 256.0f, 144.0f);
    p.Checkpoint(5250.0f, 0.0f);
    p.Sign(5300.0f, 300.0f, "A LONGER SWIM: KEEP GOING");
    p.Water(5400.0f, 6424.0f, -40.0f, -360.0f, 200.0f);
    level.Ground(6424.0f, 7200.0f, 0.0f);
    p.Checkpoint(6600.0f, 0.0f);
    p.Sign(6900.0f, 270.0f, "SPIKES BELOW!\nLET THE RAIN GROW THE BRIDGE, THEN CROSS");
    p.VineBridgeOverSpikes(7200.0f, 512.0f, 0.0f);
    level.Ground(7712.0f, 8400.0f, 0.0f);
    p.Checkpoint(7900.0f, 0.0f);
    p.Sign(8150.0f, 300.0f, "NOW ALL OF IT TOGETHER\nSWIM ACROSS, THEN JUMP UP");
    p.Water(8400.0f, 9168.0f, -40.0f, -360.0f, 200.0f);
    level.Ground(9168.0f, 9600.0f, 0.0f);
    level.Ground(9600.0f, 10400.0f, 128.0f);
    p.Checkpoint(9800.0f, 128.0f);
    p.Sign(10000.0f, 420.0f, "THE CLEAR TAKES THE VINES BACK\nKEEP IT RAINING TO CROSS");
    p.VineBridgeOverSpikes(10400.0f, 384.0f, 128.0f);
    level.Ground(10784.0f, 11300.0f, 128.0f);
    p.Sign(11000.0f, 420.0f, "A DEEP POOL: MIND YOUR BREATH");
    p.Water(11300.0f, 12452.0f, -40.0f, -360.0f, 200.0f);
    level.Ground(12452.0f, 12900.0f, 0.0f);
    level.Ground(12452.0f, 13000.0f, 0.0f);
    p.Checkpoint(12750.0f, 0.0f);
    p.Sign(12700.0f, 330.0f, "UP TWO STEPS, THEN ACROSS HIGH");
    level.Ground(13000.0f, 13400.0f, 128.0f);
    level.Ground(13400.0f, 14200.0f, 256.0f);
    p.VineBridgeOverSpikes(14200.0f, 512.0f, 256.0f);
    level.Ground(14712.0f, 15400.0f, 256.0f);
    p.Sign(15200.0f, 520.0f, "DOWN, AND ONE MORE SWIM");
    level.Ground(15400.0f, 16000.0f, 0.0f);
    p.Water(16000.0f, 16768.0f, -40.0f, -360.0f, 200.0f);
    level.Ground(16768.0f, 17200.0f, 0.0f);
    p.Checkpoint(16950.0f, 0.0f);
    p.Sign(16900.0f, 300.0f, "THE LAST BRIDGE");
    p.VineBridgeOverSpikes(17200.0f, 512.0f, 0.0f);
    level.Ground(17712.0f, 18700.0f, 0.0f);
    p.Exit(18450.0f, 0.0f, "loadlevel2script", true);
    level.Finish();
}

// Clear skies. A burning boar, put out by the rain, throws the player up a cliff; a vine
// plant cut in the clear; spikes to jump; rain again for a second boar; a plant again; and a
// third boar, in the rain, up the last cliff. Then together: a plant before spikes, a drop,
// a boar in the clear to put out and ride up a cliff, a plant beside spikes, and
// a last boar up to a last plant and spikes. Birds overhead.
void BuildLevel2(LevelBuilder& b, Course* course)
{
    Playable level(b, course, "Gold_Level2.xml", 16400.0f, false, "SkyDay", "MusicMeadow", false, 1500.0f);
    Pieces& p = level.pieces;
    level.Ground(0.0f, 1800.0f, 0.0f);
    p.Bird(1700.0f, 600.0f, 620.0f);
    p.Bird(4800.0f, 3300.0f, 960.0f);
    p.Bird(10400.0f, 8200.0f, 900.0f);
    p.Checkpoint(640.0f, 0.0f);
    p.Sign(420.0f, 270.0f, "A BOAR BURNS IN THE CLEAR: DO NOT TOUCH IT\nPRESS 2: THE RAIN PUTS IT OUT");
    p.Sign(1150.0f, 420.0f, "IN THE RAIN A BOAR THROWS YOU UP HIGH");
    p.Boar(1300.0f, 0.0f, 1000.0f, 1600.0f);
    level.Ground(1800.0f, 3400.0f, 320.0f);
    p.Checkpoint(2150.0f, 320.0f);
    p.Sign(2250.0f, 600.0f, "THE RAIN FEEDS THE PLANT\nPRESS 1 FOR CLEAR, THEN C TO CUT IT");
    p.Plant(2500.0f, 320.0f);
    p.Sign(3200.0f, 590.0f, "SPIKES: JUMP OVER");
    p.Spikes(3400.0f, 3592.0f, 192.0f);
    level.Ground(3592.0f, 5800.0f, 320.0f);
    p.Checkpoint(3700.0f, 320.0f);
    p.Sign(3800.0f, 600.0f, "ANOTHER BOAR: RAIN FIRST");
    p.Boar(4100.0f, 320.0f, 3850.0f, 4300.0f);
    p.Sign(4650.0f, 600.0f, "BACK TO CLEAR FOR THE PLANT");
    p.Plant(4950.0f, 320.0f);
    p.Checkpoint(5100.0f, 320.0f);
    p.Sign(5300.0f, 640.0f, "ONE MORE CLIFF");
    p.Boar(5480.0f, 320.0f, 5300.0f, 5650.0f);
    level.Ground(5800.0f, 7000.0f, 640.0f);
    p.Checkpoint(6000.0f, 640.0f);
    p.Sign(6350.0f, 920.0f, "A PLANT, THEN SPIKES\nCLEAR, CUT, JUMP");
    p.Plant(6700.0f, 640.0f);
    p.Spikes(7000.0f, 7192.0f, 512.0f);
    level.Ground(7192.0f, 8000.0f, 640.0f);
    p.Sign(7700.0f, 920.0f, "DROP DOWN");
    level.Ground(8000.0f, 10200.0f, 320.0f);
    p.Checkpoint(8300.0f, 320.0f);
    p.Sign(9050.0f, 600.0f, "A BURNING BOAR BEFORE A CLIFF\nRAIN, THEN LET IT THROW YOU UP");
    p.Boar(9950.0f, 320.0f, 9800.0f, 10080.0f);
    level.Ground(10200.0f, 11400.0f, 640.0f);
    p.Checkpoint(10400.0f, 640.0f);
    p.Sign(10750.0f, 920.0f, "THE LAST PLANT AND SPIKES\nYOU KNOW WHAT TO DO");
    p.Plant(11100.0f, 640.0f);
    p.Spikes(11400.0f, 11592.0f, 512.0f);
    level.Ground(11592.0f, 12600.0f, 640.0f);
    p.Checkpoint(11800.0f, 640.0f);
    p.Sign(12150.0f, 920.0f, "DOWN AGAIN: A BOAR, A CLIFF, A PLANT");
    level.Ground(12600.0f, 14400.0f, 320.0f);
    p.Checkpoint(13500.0f, 320.0f);
    p.Boar(14150.0f, 320.0f, 14000.0f, 14280.0f);
    level.Ground(14400.0f, 15300.0f, 640.0f);
    p.Plant(14950.0f, 640.0f);
    p.Spikes(15300.0f, 15492.0f, 512.0f);
    level.Ground(15492.0f, 16400.0f, 640.0f);
    p.Exit(16100.0f, 640.0f, "loadlevel3script", true);
    level.Finish();
}

// Rain again, and snow answers the third weather key: a pool to freeze and walk over, a
// boar to freeze and jump, a step; a second pool that the rain would thaw, a second boar,
// a step. Then together: a pool frozen to cross before rain puts a boar out to throw the
// player up a cliff, and snow again for a wide pool and a boar on the heights; rain
// again to swim the thawed pool below and ride a boar up the last cliff.
void BuildLevel3(LevelBuilder& b, Course* course)
{
    Playable level(b, course, "Gold_Level3.xml", 17800.0f, true, "SkyDusk", "MusicFrost", false, 1400.0f);
    Pieces& p = level.pieces;
    level.Ground(0.0f, 1200.0f, 0.0f);
    p.Sign(560.0f, 270.0f, "KEY 3 CALLS THE SNOW\nSNOW FREEZES THE WATER: WALK ON THE ICE");
    p.Checkpoint(900.0f, 0.0f);
    p.FrozenWater(1200.0f, 2224.0f, 0.0f, -384.0f);
    level.Ground(2224.0f, 3800.0f, 0.0f);
    p.Checkpoint(2400.0f, 0.0f);
    p.Sign(2650.0f, 270.0f, "A FROZEN BOAR DOES NOT BURN\nJUMP OVER IT, OR STAND ON IT");
    p.Boar(3100.0f, 0.0f, 2850.0f, 3400.0f);
    p.Sign(3650.0f, 340.0f, "JUMP UP");
    level.Ground(3800.0f, 4800.0f, 128.0f);
    p.Checkpoint(3950.0f, 128.0f);
    p.Sign(4350.0f, 400.0f, "RAIN THAWS THE ICE, SNOW FREEZES IT");
    p.FrozenWater(4800.0f, 5568.0f, 128.0f, -256.0f);
    level.Ground(5568.0f, 6800.0f, 128.0f);
    p.Checkpoint(5700.0f, 128.0f);
    p.Boar(6200.0f, 128.0f, 5950.0f, 6450.0f);
    level.Ground(6800.0f, 7700.0f, 256.0f);
    p.Checkpoint(7000.0f, 256.0f);
    p.Sign(7300.0f, 540.0f, "CROSS ON THE ICE, THEN CALL THE RAIN:\nTHE BOAR THROWS YOU UP THE CLIFF");
    p.FrozenWater(7700.0f, 8468.0f, 256.0f, -128.0f);
    level.Ground(8468.0f, 9700.0f, 256.0f);
    p.Checkpoint(8650.0f, 256.0f);
    p.Boar(9400.0f, 256.0f, 9150.0f, 9550.0f);
    level.Ground(9700.0f, 11000.0f, 576.0f);
    p.Checkpoint(9900.0f, 576.0f);
    p.Sign(10350.0f, 860.0f, "SNOW AGAIN: FREEZE THE POOL AND THE BOAR");
    p.FrozenWater(11000.0f, 12024.0f, 576.0f, 192.0f);
    level.Ground(12024.0f, 13600.0f, 576.0f);
    p.Boar(12700.0f, 576.0f, 12450.0f, 12950.0f);
    p.Checkpoint(13300.0f, 576.0f);
    level.Ground(13600.0f, 14200.0f, 256.0f);
    p.Sign(13900.0f, 560.0f, "CALL THE RAIN: SWIM THE THAWED POOL\nAND LET THE BOAR THROW YOU UP");
    p.FrozenWater(14200.0f, 14968.0f, 256.0f, -128.0f);
    level.Ground(14968.0f, 16000.0f, 256.0f);
    p.Checkpoint(15100.0f, 256.0f);
    p.Boar(15700.0f, 256.0f, 15450.0f, 15850.0f);
    level.Ground(16000.0f, 17800.0f, 576.0f);
    p.Exit(17500.0f, 576.0f, "loadlevel4script", true);
    level.Finish();
}

// Clear, with snow: a totem, a spike that drops from the ceiling, a plate that a boar
// (frozen on it) holds down to raise a gate; then a second spike, a second plate whose boar
// the clear sets walking again, an iced pool and a frozen boar to jump, a boar put out
// by the rain to ride up to a ledge with a third spike, snow again for a
// pool the rain thawed, and last the boss
// chase to a pit where the vines give way under the boss.
void BuildLevel4(LevelBuilder& b, Course* course)
{
    Playable level(b, course, "Gold_Level4.xml", 15300.0f, true, "SkyDusk", "MusicFrost", true);
    Pieces& p = level.pieces;
    level.Ground(0.0f, 5700.0f, 0.0f);
    p.Checkpoint(500.0f, 0.0f);
    p.Totem(800.0f, 0.0f);
    p.Sign(1050.0f, 330.0f, "A SPIKE DROPS FROM THE CEILING\nWAIT UNTIL IT RISES, THEN RUN");
    p.MovingSpike(1400.0f, 200.0f);
    p.Checkpoint(1800.0f, 0.0f);
    p.Sign(2100.0f, 300.0f,
           "THE PLATE RAISES THE GATE WHILE SOMETHING STANDS ON IT\n"
           "PRESS 3 WHEN THE BOAR IS ON THE PLATE");
    p.Boar(2250.0f, 0.0f, 2000.0f, 2450.0f);
    p.PressurePlate(2250.0f, 2650.0f, 0.0f);
    p.Checkpoint(3000.0f, 0.0f);
    p.Sign(3250.0f, 330.0f, "ANOTHER SPIKE: WAIT FOR IT");
    p.MovingSpike(3600.0f, 200.0f);
    p.Checkpoint(4000.0f, 0.0f);
    p.Sign(4300.0f, 330.0f, "PRESS 1: THE CLEAR SETS THE BOAR WALKING\nPRESS 3 WHEN IT IS ON THE PLATE");
    p.Boar(4450.0f, 0.0f, 4200.0f, 4650.0f);
    p.PressurePlate(4450.0f, 4850.0f, 0.0f);
    p.Checkpoint(5200.0f, 0.0f);
    p.Totem(5000.0f, 0.0f);
    p.Sign(5450.0f, 330.0f, "SNOW HOLDS THE ICE\nCROSS, THEN JUMP THE FROZEN BOAR");
    p.FrozenWater(5700.0f, 6468.0f, 0.0f, -384.0f);
    level.Ground(6468.0f, 9000.0f, 0.0f);
    p.Checkpoint(6600.0f, 0.0f);
    p.Boar(7100.0f, 0.0f, 6850.0f, 7350.0f);
    p.Checkpoint(7700.0f, 0.0f);
    p.Totem(7450.0f, 0.0f);
    p.Sign(7950.0f, 330.0f, "PRESS 2: THE RAIN PUTS THE BOAR OUT\nIT THROWS YOU UP TO THE LEDGE");
    p.Boar(8700.0f, 0.0f, 8450.0f, 8880.0f);
    level.Ground(9000.0f, 10200.0f, 320.0f);
    p.Totem(9250.0f, 320.0f);
    p.Sign(9450.0f, 650.0f, "A SPIKE UP HERE TOO");
    p.MovingSpike(9800.0f, 520.0f);
    level.Ground(10200.0f, 10700.0f, 0.0f);
    p.Checkpoint(10350.0f, 0.0f);
    p.Sign(10450.0f, 330.0f, "THE RAIN THAWED THE POOL: SNOW AGAIN");
    p.FrozenWater(10700.0f, 11340.0f, 0.0f, -384.0f);
    level.Ground(11340.0f, 11900.0f, 0.0f);
    p.Checkpoint(11500.0f, 0.0f);
    p.Sign(11650.0f, 300.0f, "SOMETHING IS FOLLOWING YOU... RUN!");
    level.Ground(11900.0f, 14000.0f, 0.0f, "FloorTiles");
    p.ChaseBoss(12000.0f, 0.0f, 14000.0f, 14448.0f);
    p.Platform(14160.0f, 128.0f, 0.0f);
    p.Spikes(14000.0f, 14448.0f, -128.0f);
    level.Ground(14448.0f, 15300.0f, 0.0f);
    p.Totem(14700.0f, 0.0f);
    p.Exit(15100.0f, 0.0f, "loadlevelend", false);
    level.Finish();
}

using Builder = std::function<void(LevelBuilder&, Course*)>;

const std::map<std::string, Builder>& Builders()
{
    static const std::map<std::string, Builder> builders = {
        {kSplashLevel, [](LevelBuilder& b, Course*) { BuildSplash(b); }},
        {"Main Menu.xml", [](LevelBuilder& b, Course*) { BuildMainMenu(b); }},
        {"Gold_Opening.xml", [](LevelBuilder& b, Course*) { BuildOpening(b); }},
        {"Gold_Cutscene_Beginning.xml", [](LevelBuilder& b, Course*) { BuildCutsceneBeginning(b); }},
        {"Gold_Level1.xml", BuildLevel1},
        {"Gold_Level2.xml", BuildLevel2},
        {"Gold_Level3.xml", BuildLevel3},
        {"Gold_Level4.xml", BuildLevel4},
        {"Gold_Cutscene_Ending.xml", [](LevelBuilder& b, Course*) { BuildCutsceneEnding(b); }},
        {"Gold_Credits.xml", [](LevelBuilder& b, Course*) { BuildCredits(b); }},
    };
    return builders;
}

// The singletons and name counters the builder uses, fresh for every level (as for a
// level being read) and gone again afterwards, whatever happens.
struct BuilderSystems
{
    BuilderSystems() { ResetEntityGlobals(); }
    ~BuilderSystems()
    {
        // Entities go with the factory here, so no Entity pointer from the level may be used after
        // the scope ends.
        FactorySys::DestroyInstance();
        ResourceManager::DestroyInstance();
        Serializer::DestroyInstance();
        ResetEntityGlobals();
    }
};

std::set<std::string> StemsBelow(const fs::path& folder, const std::set<std::string>& extensions)
{
    std::set<std::string> stems;
    std::error_code error;
    // A missing folder sets the error and gives an empty set, so every name wanted from it is then
    // reported missing. The stem drops folder and extension: Audio/Rain/Thunder.ogg counts as
    // Thunder.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && extensions.count(it->path().extension().string()))
            stems.insert(it->path().stem().string());
    return stems;
}

bool AllPresent(const std::string& level, const std::set<std::string>& wanted,
                const std::set<std::string>& present, const char* kind)
{
    bool ok = true;
    // The loop goes on after a miss, so one run lists all the missing names.
    for (const std::string& name : wanted)
        if (!present.count(name))
        {
            std::cerr << "make_levels: " << level << ": the " << kind << " \"" << name << "\" is missing\n";
            ok = false;
        }
    return ok;
}

// The recurring pieces as archetypes, each built alone at the origin.
const std::vector<std::pair<std::string, std::function<void(Pieces&)>>>& ArchetypePieces()
{
    static const std::vector<std::pair<std::string, std::function<void(Pieces&)>>> pieces = {
        {"Boar", [](Pieces& p) { p.Boar(0.0f, 0.0f, -300.0f, 300.0f); }},
        {"Bird", [](Pieces& p) { p.Bird(400.0f, -400.0f, 400.0f); }},
        {"Checkpoint", [](Pieces& p) { p.Checkpoint(0.0f, 0.0f); }},
        {"Spikes", [](Pieces& p) { p.Spikes(-128.0f, 128.0f, 0.0f); }},
        {"GroundTiles", [](Pieces& p) { p.Ground(-256.0f, 256.0f, 0.0f); }},
        {"PressurePlateGate", [](Pieces& p) { p.PressurePlate(0.0f, 300.0f, 0.0f); }},
        {"Totem", [](Pieces& p) { p.Totem(0.0f, 0.0f); }},
        {"MovingSpike", [](Pieces& p) { p.MovingSpike(0.0f, 260.0f); }},
        {"VinePlant", [](Pieces& p) { p.Plant(0.0f, 0.0f); }},
        // What a level built in the editor from nothing needs besides: someone to play,
        // something to stand on above the ground, a way out.
        {"Camera",
         [](Pieces& p) {
             p.Camera({0.0f, 0.0f, 0.0f}, -2048.0f, -1024.0f, 2048.0f, 1024.0f, false);
         }},
        {"Player",
         [](Pieces& p) {
             p.Player({0.0f, 0.0f, 0.0f});
         }},
        {"Platform", [](Pieces& p) { p.Platform(-128.0f, 256.0f, 0.0f); }},
        {"LevelExit", [](Pieces& p) { p.Exit(0.0f, 0.0f, "loadlevel2script", true); }},
    };
    return pieces;
}
} // namespace

const std::vector<std::string>& GameLevels()
{
    static const std::vector<std::string> levels = {kSplashLevel,
                                                    "Main Menu.xml",
                                                    "Gold_Opening.xml",
                                                    "Gold_Cutscene_Beginning.xml",
                                                    "Gold_Level1.xml",
                                                    "Gold_Level2.xml",
                                                    "Gold_Level3.xml",
                                                    "Gold_Level4.xml",
                                                    "Gold_Cutscene_Ending.xml",
                                                    "Gold_Credits.xml"};
    return levels;
}

const std::vector<std::string>& PlayableLevels()
{
    static const std::vector<std::string> levels = {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml",
                                                    "Gold_Level4.xml"};
    return levels;
}

bool BuildLevel(const std::string& fileName, LevelBuilder& builder, Course* course)
{
    // An unknown name returns false and leaves builder and course untouched.
    const auto found = Builders().find(fileName);
    if (found == Builders().end())
        return false;
    found->second(builder, course);
    return true;
}

Course CourseOf(const std::string& fileName)
{
    // Declared first so it is destroyed last. The returned course holds its own strings and
    // numbers, so it survives the cleanup.
    BuilderSystems systems;
    LevelBuilder builder;
    Course course;
    BuildLevel(fileName, builder, &course);
    return course;
}

// The scripts the levels use that this build does not register.
std::set<std::string> ScriptsMissingFromThisBuild()
{
    std::set<std::string> missing;
    for (const std::string& level : GameLevels())
    {
        // Each level gets fresh systems inside the loop, so names and entities do not carry over;
        // only the script names are copied out.
        BuilderSystems systems;
        LevelBuilder builder;
        BuildLevel(level, builder, nullptr);
        missing.insert(builder.MissingScripts().begin(), builder.MissingScripts().end());
    }
    return missing;
}

bool GenerateLevels(const fs::path& assetsRoot, std::vector<std::string>* written)
{
    // A level written without its scripts would not play: a build lacking some writes nothing.
    if (const std::set<std::string> missing = ScriptsMissingFromThisBuild(); !missing.empty())
    {
        for (const std::string& script : missing)
            std::cerr << "make_levels: the script \"" << script << "\" is not in this build\n";
        std::cerr << "make_levels: nothing written: build with every game script to make the levels\n";
        return false;
    }
    const std::set<std::string> animations = StemsBelow(assetsRoot / "Animations", {".xml"});
    const std::set<std::string> sounds = StemsBelow(assetsRoot / "Audio", {".ogg", ".wav", ".mp3", ".flac"});
    std::error_code error;
    fs::create_directories(assetsRoot / kLevelFolder, error);
    fs::create_directories(assetsRoot / kArchetypeFolder, error);
    std::set<std::string> tags;
    bool ok = true;
    auto save = [&](const std::string& what, const std::string& relative, LevelBuilder& builder,
                    const std::function<bool()>& write)
    {
        tags.insert(builder.Tags().begin(), builder.Tags().end());
        if (!AllPresent(what, builder.Animations(), animations, "animation") ||
            !AllPresent(what, builder.SoundsUsed(), sounds, "sound") || !write())
        {
            ok = false;
            return;
        }
        if (written)
            written->push_back(relative);
    };
    for (const std::string& level : GameLevels())
    {
        BuilderSystems systems;
        LevelBuilder builder;
        BuildLevel(level, builder, nullptr);
        const std::string relative = std::string(kLevelFolder) + "/" + level;
        save(level, relative, builder,
             [&] { return FactorySys::Instance()->SaveLevel((assetsRoot / relative).string()); });
    }
    for (const auto& [name, build] : ArchetypePieces())
    {
        BuilderSystems systems;
        LevelBuilder builder;
        Pieces pieces(builder, nullptr);
        build(pieces);
        const std::string relative = std::string(kArchetypeFolder) + "/" + name + ".xml";
        // The piece's first entity is its root; the rest hang below it or stand beside it
        // (waypoints, rails), and only the root's family goes into the template.
        Entity* root = FactorySys::Instance()->m_entities.front().get();
        // The player's hit box and ground sensor place themselves by the player every frame;
        // in the template they hang from it, so that one placing brings all three.
        if (root->m_player)
            for (const auto& entity : FactorySys::Instance()->m_entities)
                if (entity.get() != root && !entity->m_parent &&
                    (entity->m_name == "hitbox" || entity->m_name == "JumpCheck"))
                    root->AddChild(entity.get());
        save(name, relative, builder, [&] { return root->SaveArchetype((assetsRoot / relative).string()); });
    }
    // The tag manager lists every tag the levels use.
    ResetTagTable();
    for (const std::string& tag : tags)
        AddTagRecord(tag, 200, 200, 200, 255);
    const std::string tagFile = (assetsRoot / "Configurations/EntityTags.xml").string();
    fs::create_directories(assetsRoot / "Configurations", error);
    if (WriteTagFile(tagFile) && written)
        written->push_back("Configurations/EntityTags.xml");
    else if (!fs::exists(tagFile))
        ok = false;
    ResetTagTable();
    return ok;
}
} // namespace content::levels
