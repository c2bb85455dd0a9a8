/*
 * Builds the objects of a side-scrolling level by adding entities to the builder `m_b` and giving
 * them pictures, boxes, sounds, emitters and scripts, whose settings travel as XML text. Positions
 * are worked out from ground heights and edges handed in by the caller, with y pointing up, and
 * children get level coordinates just as their parents do. Terrain methods also describe what they
 * build to `m_course` when there is one. `Ground` notes its span in `m_grounds`, which
 * `Underground` reads later, so `Underground` has to run after the grounds are laid.
 */
#include "Pieces.h"

#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace content::levels
{
namespace
{
// Writes a number for an XML attribute without trailing zeros: 0.85 becomes "0.850000" and then
// "0.85", while 320 becomes "320.000000", "320." and finally "320". Anything smaller than the
// sixth decimal is lost.
std::string Num(float value)
{
    std::string text = std::to_string(value);
    // The decimal point stops the search, so zeros in front of it survive: 100 stays "100", and 0
    // ends as "0" instead of an empty string.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Tiles cover [left, right) in whole tiles from the left.
int TileCount(float left, float right)
{
    // Rounds to the nearest whole tile and never returns less than one: 2.4 tiles give 2, 2.6 give
    // 3, and an empty or reversed span gives 1. Tiles are not stretched to fit, so callers that
    // want picture and box to match pass whole tiles.
    return std::max(1, static_cast<int>(std::lround((right - left) / kTile)));
}
} // namespace

namespace
{
// Sounds of things in the world fade with their distance from the camera: a boar or a
// bridge off screen is not heard over what the player is doing. (The ceiling spike carries:
// its clang warns before it is seen.)
void FadeWithDistance(Entity* entity)
{
    // Reaches only the channels that exist at this moment, so call it after `AddSounds`. The
    // entity must have an audio component, because the pointer is used unchecked.
    for (const auto& channel : entity->GetComponent<AudioComponent>()->m_channels)
    {
        channel->affectByDistance = true;
        channel->distanceMin = 800.0f;
        channel->distanceMax = 1000.0f;
        channel->volumeMin = 0.0f;
    }
}
} // namespace

// Describes a walkable or wettable span to the course, if the level keeps one. The numbers are a
// second copy of those given to the boxes, so a change to a piece's size or place has to be made
// in both.
void Pieces::Record(float left, float right, float top, SurfaceKind kind, float bottom)
{
    if (m_course)
        m_course->surfaces.push_back({left, right, top, kind, bottom});
}

// Hangs what must stay on screen (rain, snow, weather indicator, pause menu) under the camera as
// children, placed relative to `at`, so that it travels with the view. The returned camera already
// carries its menu.
Entity* Pieces::Camera(Vec3 at, float left, float bottom, float right, float top, bool snow)
{
    Entity* camera = m_b.Add("camera", at);
    camera->AddComponent("camera");
    // The behaviour keeps half a view minus a fifth inside the clamps; these put the view's
    // edges on the level's edges.
    const float spareX = kViewWidth * 0.1f, spareY = kViewHeight * 0.1f;
    // The clamps go in the order left, bottom, right, top, each moved inwards by a tenth of the
    // view. On a view 1000 wide the behaviour holds the centre 400 inside a clamp; the spare 100
    // makes that 500, exactly half the view, so the picture stops at the level's edge.
    m_b.AddScript(camera, "camerabehaviour",
                  "<enabled comp_enabled=\"true\"/><cameraBehaviour follow=\"true\" enablelimits=\"true\" "
                  "smartcap=\"false\" clamp_0=\"" +
                      Num(left + spareX) + "\" clamp_1=\"" + Num(bottom + spareY) + "\" clamp_2=\"" +
                      Num(right - spareX) + "\" clamp_3=\"" + Num(top - spareY) +
                      // Framing: the view aims 320 ahead of the player and 125 above its middle
                      // (the ground below its feet takes a quarter of the view), and the player
                      // never leaves the middle 70 %, however fast a boar throws it.
                      "\" lookAhead=\"320\" offsetY=\"125\" keepInView=\"0.7\"/>");

    // Rain and snow fall from just above the view across its whole width.
    Entity* rain = m_b.Add("Rain", {at.x, at.y + 420.0f, 0.0f}, {1, 1, 1}, camera);
    EmitterComponent& drops = m_b.AddEmitter(rain, "ParticleRain", 600);
    // The rain starts switched off and waits for the weather to turn it on.
    drops.m_emitting = false;
    drops.m_life = 1.4f;
    drops.m_scale = 20.0f;
    drops.m_modScale = 8.0f;
    // Speed and life belong together: 700 a second for 1.4 seconds is a fall of 980, from 420
    // above the camera's position to 560 below it. A shorter life or slower fall would let drops
    // vanish in mid-view.
    drops.m_defVel = {-60.0f, -700.0f, 0.0f};
    drops.m_modVel = {40.0f, 120.0f, 0.0f};
    drops.m_modPos = {1500.0f, 20.0f, 0.0f};
    drops.m_colour = {170, 190, 230, 180};
    drops.m_modColour = {20, 20, 20, 40};
    // Only levels that ask for snow get the second emitter. Its flakes are slower but live longer:
    // 160 for 5 seconds is a fall of 800, from 420 above the camera's position to 380 below.
    if (snow)
    {
        Entity* flakes = m_b.Add("Snow", {at.x, at.y + 420.0f, 0.0f}, {1, 1, 1}, camera);
        EmitterComponent& snowfall = m_b.AddEmitter(flakes, "ParticleSnow", 900);
        snowfall.m_emitting = false;
        snowfall.m_life = 5.0f;
        snowfall.m_scale = 12.0f;
        snowfall.m_modScale = 8.0f;
        snowfall.m_defVel = {-30.0f, -160.0f, 0.0f};
        snowfall.m_modVel = {60.0f, 40.0f, 0.0f};
        snowfall.m_modPos = {1500.0f, 20.0f, 0.0f};
        snowfall.m_colour = {235, 240, 255, 220};
        snowfall.m_modColour = {10, 10, 0, 30};
    }

    // The weather indicator in the top left corner: the sun sinks behind the cloud when
    // the weather turns.
    const Vec3 corner{at.x - 560.0f, at.y + 280.0f, 0.0f};
    m_b.AddSprite("sun", corner, {96, 96, 1}, {{"Sun"}, layers::kInterface, 0.25f}, camera);
    // One layer above the sun and shifted right and down, so that the cloud covers part of it.
    Entity* cloud = m_b.AddSprite("cloud", {corner.x + 36.0f, corner.y - 30.0f, 0.0f}, {128, 80, 1},
                                  {{"Cloud"}, layers::kInterface + 1}, camera);
    // A miniature shower under the icon: 120 for half a second is only 60 units, which keeps the
    // drops in the corner.
    EmitterComponent& drizzle = m_b.AddEmitter(cloud, "ParticleRain", 40);
    drizzle.m_life = 0.5f;
    drizzle.m_scale = 10.0f;
    drizzle.m_defVel = {0.0f, -120.0f, 0.0f};
    drizzle.m_modPos = {50.0f, 4.0f, 0.0f};
    drizzle.m_colour = {200, 210, 240, 200};
    Entity* indicator = m_b.Add("WeatherIndicator", corner, {1, 1, 1}, camera);
    m_b.AddScript(indicator, "uibehaviour");
    PauseMenu(camera);
    return camera;
}

// Builds the whole menu in advance and hides it, so opening it is a matter of showing sprites. It
// takes its centre from the camera's transform, so the camera has to be in its place before this
// is called.
void Pieces::PauseMenu(Entity* camera)
{
    const Vec3 at = camera->GetComponent<TransformComponent>()->m_position;
    Entity* menu = m_b.AddSprite("PauseMenu", {at.x, at.y + 100.0f, 0.0f}, {1025, 896, 1},
                                 {{"PanelPause"}, layers::kMenu}, camera);
    Hide(menu);
    m_b.AddScript(menu, "pausemenuscript");
    // The two panels have the size and place of the menu itself and lie two layers above it, one
    // above the buttons, so a shown panel covers the buttons beneath. Each is found by its tag,
    // which doubles as its name.
    for (const auto& [tag, animation] :
         {std::pair{"HTP Menu", "PanelHowToPlay"}, std::pair{"Confirmation Menu", "PanelConfirm"}})
    {
        Entity* panel = m_b.AddSprite(tag, {at.x, at.y + 100.0f, 0.0f}, {1025, 896, 1},
                                      {{animation}, layers::kMenu + 2}, menu, tag);
        Hide(panel);
    }
    struct Row
    {
        const char* tag;
        int type;
        const char* animation;
    };
    // The order here is the order on screen from top to bottom, while `type` is the number handed
    // to the button script. Rows can be moved freely, but a number must stay with its button.
    const Row rows[] = {{"Resume Game Button", 1, "ButtonResume"},
                        {"HTP Game Button", 2, "ButtonHowToPlay"},
                        {"Main Menu Button", 16, "ButtonMainMenu"},
                        {"Quit Game Button", 3, "ButtonQuitGame"},
                        {"Yes Button", 4, "ButtonYes"},
                        {"No Button", 5, "ButtonNo"},
                        {"Back Button", 6, "ButtonBack"}};
    // Seven rows 80 apart run from 250 above the camera's position down to 230 below it. Buttons
    // are 66 high, which leaves a gap of 14, and the menu picture spans 548 above to 348 below, so
    // they all lie on it.
    float y = at.y + 250.0f;
    for (const Row& row : rows)
    {
        AddButton(m_b, menu, row.tag, row.type, row.animation, {at.x, y, 0.0f}, layers::kMenu + 1, false);
        y -= 80.0f;
    }
}

// Stacks the scenery from back to front: one sky picture, then either three outdoor layers or a
// single cave wall. `view` is where the camera starts, `left` and `right` are the level's edges,
// and the scenery's height follows `groundTop`, not the camera.
void Pieces::Backdrop(float left, float right, Vec3 view, float groundTop, const std::string& sky, bool cave)
{
    const Vec3 fullView{kViewWidth, kViewHeight, 1.0f};
    // The sky fills the view; the scenery stands on the horizon a little above the ground.
    const float centreY = groundTop + 200.0f;
    // Exactly one view in size and centred on the camera's start, so a single picture is enough
    // where the layers below need two copies.
    Entity* skyEntity = m_b.AddSprite("Sky", {view.x, view.y, 0.0f}, fullView, {{sky}, layers::kSky});
    m_b.AddScript(
        skyEntity, "background",
        "<enabled comp_enabled=\"true\"/><Background rate=\"0\" capx=\"1920\" capy=\"1080\" cap0=\"-5000\" "
        "cap1=\"15000\" cap2=\"400\" cap3=\"-50\"><prevCamPos x=\"0\" y=\"0\" z=\"0\"/>"
        "<pivot x=\"0\" y=\"0\" z=\"0\"/></Background>");
    struct Layer
    {
        const char* name;
        const char* animation;
        float rate, lift;
    };
    const Layer far[] = {{"Mountains", "MountainsFar", 0.85f, 40.0f},
                         {"Hills", "HillsNear", 0.65f, -40.0f},
                         {"Forest", "ForestFront", 0.4f, -80.0f}};
    const Layer caves[] = {{"CaveWall", "CaveBack", 0.7f, 0.0f}};
    // The two tables differ in length, so the chosen one is copied into a vector to give the loop
    // a single type. The reference keeps that temporary alive to the end of the method.
    const auto& chosen = cave ? std::vector<Layer>(std::begin(caves), std::end(caves))
                              : std::vector<Layer>(std::begin(far), std::end(far));
    uint32_t layer = layers::kFar;
    // Two copies of each picture leapfrog each other over the level's length.
    const float width = kViewWidth * 1.5f;
    for (const Layer& part : chosen)
    {
        for (int copy = 0; copy < 2; ++copy)
        {
            // The first copy starts at the view's left edge and the second follows without a gap.
            // With a view 1000 wide and centred on 0, pictures are 1500 wide: centres at 250 and
            // 1750, covering -500 to 1000 and 1000 to 2500.
            Entity* picture = m_b.AddSprite(
                part.name, {view.x - kViewWidth * 0.5f + width * (0.5f + copy), centreY + part.lift, 0.0f},
                {width, kViewHeight, 1.0f}, {{part.animation}, layer});
            // `capx` repeats the picture's width, and the caps lie two widths beyond either end of
            // the level, which leaves room for both copies to be moved past its edges.
            m_b.AddScript(picture, "background",
                          "<enabled comp_enabled=\"true\"/><Background rate=\"" + Num(part.rate) +
                              "\" capx=\"" + Num(width) + "\" capy=\"1080\" cap0=\"" +
                              Num(left - width * 2.0f) + "\" cap1=\"" + Num(right + width * 2.0f) +
                              "\" cap2=\"400\" cap3=\"-50\"><prevCamPos x=\"0\" y=\"0\" z=\"0\"/>"
                              "<pivot x=\"0\" y=\"0\" z=\"0\"/></Background>");
        }
        // Each nearer picture goes one layer up, so the forest covers the hills and the hills
        // cover the mountains.
        ++layer;
    }
}

// Puts the music and the weather's sounds on one entity at the origin, with the script that
// governs them. The rain, the wind and the chase music begin at volume zero, so a level opens with
// its own music and the day loop. The level's music stays first in the list.
Entity* Pieces::Weather(const std::string& music)
{
    Entity* weather = m_b.Add("Weather", {});
    // Effects over music: the loops sit well below the one-shots.
    m_b.AddSounds(weather, {{music, 0.6f},
                            {"DayLoop", 0.3f},
                            {"RainLoop", 0.0f},
                            {"SunChime", 0.7f},
                            {"Thunder", 0.9f},
                            {"WindLoop", 0.0f},
                            {"MusicChase", 0.0f}});
    m_b.AddScript(weather, "weatherbehaviour",
                  "<enabled comp_enabled=\"true\"/><weather_variables max=\"4294967296\" test_inc=\"0\" "
                  "counter=\"0\" test=\"0\"/>");
    return weather;
}

// `feet` is the point on the ground where the player starts. The entity's centre goes
// `kPlayerFeet` above it, plus 1 so that the box does not start inside the ground. The hitbox and
// the ground sensor are entities of their own, not children.
Entity* Pieces::Player(Vec3 feet)
{
    const Vec3 at{feet.x, feet.y + kPlayerFeet + 1.0f, 0.0f};
    // The course keeps the point on the ground, not the raised centre computed above.
    if (m_course)
        m_course->start = feet;
    Entity* player = m_b.AddSprite("Player", at, {144, 144, 1},
                                   {{"PlayerIdle", "PlayerWalk", "PlayerSwim", "PlayerJump", "PlayerDrown",
                                     "PlayerAttack", "PlayerPush", "PlayerDeath", "PlayerCutscene"},
                                    layers::kPlayer,
                                    0.12f},
                                   nullptr, "Player");
    player->m_player = true;
    // The offset puts the bottom of the box exactly `kPlayerFeet` below the centre, whatever the
    // half height of 56. Were `kPlayerFeet` 60, the offset would be -4 and the bottom -4 - 56 =
    // -60. Change both 56s together.
    m_b.AddBox(player, RigidBody::Dynamic, {kPlayerHalfWidth, 56.0f}, false, {0.0f, 56.0f - kPlayerFeet});
    // Entries by the controller's index: death, hit, attack, land, (three spare), jump, swim,
    // walk, drown, into the water, out of it, push.
    m_b.AddSounds(player, {{"PlayerDeath", 0.9f},
                           {"PlayerHit", 0.8f},
                           {"PlayerAttack", 0.8f},
                           {"PlayerLand", 0.6f},
                           {"PlayerLand", 0.6f},
                           {"PlayerHit", 0.8f},
                           {"Pickup", 0.8f},
                           {"PlayerJump", 0.7f},
                           {"PlayerSwim", 0.6f},
                           {"PlayerWalk", 0.5f},
                           {"PlayerDrown", 0.8f},
                           {"PlayerSplashIn", 0.8f},
                           {"PlayerSplashOut", 0.7f},
                           {"PlayerPush", 0.6f}});
    // The `hitBoxOffset` of 90 is the distance at which the hitbox is placed below; keep the two
    // equal.
    m_b.AddScript(
        player, "playercontroller",
        "<enabled comp_enabled=\"true\"/><PlayerController isInvul=\"false\" isCheat=\"false\" "
        "isRight=\"true\" isSliding=\"false\" attackCoolDown=\"0\" jumpingCollDown=\"1\" "
        "slidingCoolDown=\"2\" breath=\"15\"><hitBoxOffset x=\"90\" y=\"0\" z=\"0\"/></PlayerController>");
    // Breath bubbles: the controller takes the emitter of the first child.
    Entity* bubbles = m_b.Add("Bubbles", {at.x + 20.0f, at.y + 30.0f, 0.0f}, {1, 1, 1}, player);
    EmitterComponent& emitter = m_b.AddEmitter(bubbles, "ParticleBubble", 60);
    emitter.m_emitting = false;
    emitter.m_rate = 6.0f;
    emitter.m_life = 1.2f;
    emitter.m_scale = 14.0f;
    emitter.m_modScale = 6.0f;
    emitter.m_defVel = {0.0f, 90.0f, 0.0f};
    emitter.m_modVel = {30.0f, 20.0f, 0.0f};
    emitter.m_colour = {210, 235, 255, 200};

    // Starts 90 to the right, since the player begins facing right. With a half width of 44 it
    // covers 46 to 134 ahead of the player's centre.
    Entity* hitbox = m_b.Add("hitbox", {at.x + 90.0f, at.y, 0.0f}, {1, 1, 1}, nullptr, "player_hitbox");
    m_b.AddBox(hitbox, RigidBody::Dynamic, {44.0f, 48.0f}, true);
    m_b.AddScript(
        hitbox, "hitboxbehaviour",
        "<enabled comp_enabled=\"true\"/><HitBoxBehaviour hitBoxLifeSpan=\"0.3\" isAttacking=\"false\"/>");
    // The centre lies 40 below the player's, and the half height is `kPlayerFeet` - 34, so the
    // sensor's bottom ends 6 below the feet. The player starts 1 above the ground, so 5 of those
    // already overlap it.
    Entity* sensor = m_b.Add("JumpCheck", {at.x, at.y - 40.0f, 0.0f});
    // Reaches a few units below the feet, touching ground only while standing on it, and is
    // as wide as the player: whatever holds the player up at the very edge of its box counts
    // (a wall beside it does not: the sensor takes only tops under it for ground).
    m_b.AddBox(sensor, RigidBody::Dynamic, {kPlayerHalfWidth, kPlayerFeet - 40.0f + 6.0f}, true);
    m_b.AddScript(sensor, "jumpcheckbehaviour", "<enabled comp_enabled=\"true\"/><JumpCheckBehaviour/>");
    return player;
}

// Fills what would otherwise be sky below ground level with darkened earth. It sweeps the recorded
// grounds from left to right and closes the gaps between them, the narrow dips and the strips
// behind edge tiles, down to `bottom`. Grounds added after this call get no earth.
void Pieces::Underground(float left, float right, float bottom)
{
    constexpr float kMaxDip = 8.0f * kTile;
    // A copy, so that sorting leaves `m_grounds` in the order in which the grounds were laid. The
    // sweep below relies on ascending left edges, which callers of `Ground` need not provide.
    std::vector<Span> grounds = m_grounds;
    std::sort(grounds.begin(), grounds.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    // Lays whole tiles from the top left corner, so the last column or row may stick out beyond
    // `to` or `floor`: 2.5 tiles of width take three columns. The tolerance of 1 keeps a rounding
    // error from adding a needless column or row. A span with no width or height adds nothing.
    auto fill = [&](float from, float to, float top, float floor)
    {
        for (float x = from; x < to - 1.0f; x += kTile)
            for (float y = top; y > floor + 1.0f; y -= kTile)
            {
                Entity* tile = m_b.AddSprite("Underground", {x + kTile * 0.5f, y - kTile * 0.5f, 0.0f},
                                             {kTile, kTile, 1}, {{"GroundFill"}, layers::kBack - 1});
                // In shadow, behind water, spikes and whatever stands in the hole.
                tile->GetComponent<SpriteComponent>()->m_colour = {105, 85, 80, 255};
            }
    };
    // `x` is the right end of what the sweep has covered and `lastTop` the height of the ground
    // handled last. Without any grounds the loop is skipped, and the closing step fills the whole
    // width from height 0.
    float x = left;
    float lastTop = grounds.empty() ? 0.0f : grounds.front().top;
    for (size_t i = 0; i < grounds.size(); ++i)
    {
        const Span& ground = grounds[i];
        // A gap is filled only up to the lower of its two sides, so that no earth shows above
        // either: between tops of 300 and 180 it reaches 180. Before the first ground both values
        // are that ground's own top.
        if (ground.left > x + 1.0f)
            fill(x, ground.left, std::min(lastTop, ground.top), bottom);
        // A dip between two higher grounds: the earth behind it up to the lower of the two.
        // A wide valley is open to the sky.
        if (i > 0 && i + 1 < grounds.size() && ground.right - ground.left <= kMaxDip)
        {
            const float rim = std::min(grounds[i - 1].top, grounds[i + 1].top);
            if (rim > ground.top + 1.0f)
                fill(ground.left, ground.right, rim, ground.top);
        }
        // The rounded edge tiles of a ground show what is behind them: earth there too.
        fill(ground.left, std::min(ground.right, ground.left + kTile), ground.top, bottom);
        if (ground.right - kTile > ground.left + kTile)
            fill(ground.right - kTile, ground.right, ground.top, bottom);
        // A ground lying within a wider one before it must not pull the sweep back, or the part
        // already covered would be taken for a gap.
        x = std::max(x, ground.right);
        lastTop = ground.top;
    }
    // Whatever remains up to the level's right edge continues at the height of the last ground.
    if (x < right - 1.0f)
        fill(x, right, lastTop, bottom);
}

// An entity without a picture; text and size go to its script as attributes.
void Pieces::Sign(float x, float y, const std::string& text, float size)
{
    Entity* sign = m_b.Add("Sign", {x, y, 0.0f});
    std::string escaped;
    // A quote would end the attribute early, and an XML reader turns a raw line break in an
    // attribute into a space, so both are written as entities. A two-line sign keeps its break
    // this way.
    for (char c : text)
        escaped += c == '\n' ? std::string("&#10;") : c == '"' ? std::string("&quot;") : std::string(1, c);
    m_b.AddScript(sign, "signbehaviour",
                  "<enabled comp_enabled=\"true\"/><Sign text=\"" + escaped + "\" size=\"" + Num(size) +
                      "\"/>");
}

// Closes the level with two invisible solid walls. They stand outside it, with their inner faces
// exactly on `left` and `right`: a centre at `left` - 32 with a half width of 32 ends at `left`.
// They are centred on height 0 and reach from -2000 to 2000, so play has to stay within that
// range.
void Pieces::EdgeWalls(float left, float right)
{
    constexpr float kHalfWidth = 32.0f, kHalfHeight = 2000.0f;
    for (float x : {left - kHalfWidth, right + kHalfWidth})
    {
        Entity* wall = m_b.Add("LevelEdge", {x, 0.0f, 0.0f});
        m_b.AddBox(wall, RigidBody::Static, {kHalfWidth, kHalfHeight});
    }
}

// A ground is one solid box with a row of pictures as its children, so the player slides over no
// seams between tiles. `top` is the walking surface and `depth` reaches down from it; it must be
// more than a tile, as the filler takes what is left below the top row.
void Pieces::Ground(float left, float right, float top, float depth, const std::string& tag)
{
    m_grounds.push_back({left, right, top});
    Entity* ground =
        m_b.Add("Ground", {(left + right) * 0.5f, top - depth * 0.5f, 0.0f}, {1, 1, 1}, nullptr, tag);
    m_b.AddBox(ground, RigidBody::Static, {(right - left) * 0.5f, depth * 0.5f});
    Record(left, right, top, SurfaceKind::Solid, top - depth);
    const int columns = TileCount(left, right);
    const std::vector<std::string> top6 = {"GroundTopClearToRain", "GroundTopRainToClear",
                                           "GroundTopClearToSnow", "GroundTopSnowToClear",
                                           "GroundTopRainToSnow",  "GroundTopSnowToRain"};
    if (tag == "FloorTiles")
    {
        // The weather animates every floor tile: the body gets a picture of its own too, one
        // that shows nothing.
        ground->AddComponent(SpriteComponent::kTypeName);
        // The look is set first and the colour after it. An alpha of 0 hides the picture while the
        // sprite itself stays enabled and can be animated like the others.
        m_b.SetLook(ground, {top6, layers::kGround});
        ground->GetComponent<SpriteComponent>()->m_colour = {255, 255, 255, 0};
    }
    const std::vector<std::string> edge6 = {"GroundEdgeClearToRain", "GroundEdgeRainToClear",
                                            "GroundEdgeClearToSnow", "GroundEdgeSnowToClear",
                                            "GroundEdgeRainToSnow",  "GroundEdgeSnowToRain"};
    for (int column = 0; column < columns; ++column)
    {
        const float x = left + kTile * (static_cast<float>(column) + 0.5f);
        // Ends get the rounded picture and a tag of their own, "TileEdge", so they can be told
        // apart from the flat "FloorTiles" between them.
        const bool edge = column == 0 || column == columns - 1;
        Entity* tile =
            m_b.AddSprite("GroundTile", {x, top - kTile * 0.5f, 0.0f}, {kTile, kTile, 1},
                          {edge ? edge6 : top6, layers::kGround}, ground, edge ? "TileEdge" : "FloorTiles");
        auto* sprite = tile->GetComponent<SpriteComponent>();
        // These pictures show a change from one weather to another, so they play once and hold
        // their last frame instead of starting over.
        sprite->m_repeat = false;
        sprite->m_timePerFrame = 0.1f;
        // One edge picture serves both ends: drawn as it is on the left, mirrored on the right.
        sprite->m_flipped = edge && column == columns - 1;
        const float fillHeight = depth - kTile;
        m_b.AddSprite("GroundFill", {x, top - kTile - fillHeight * 0.5f, 0.0f}, {kTile, fillHeight, 1},
                      {{"GroundFill"}, layers::kGround}, ground);
    }
}

// Like a ground, but not noted in `m_grounds`, so `Underground` puts no earth below it. `top` is
// the walking surface; a width in whole tiles keeps the planks and the box equally long.
void Pieces::Platform(float left, float width, float top)
{
    // Thin, so that the player walks under one that hangs a jump above the ground.
    const float height = 16.0f;
    Entity* platform =
        m_b.Add("Platform", {left + width * 0.5f, top - height * 0.5f, 0.0f}, {1, 1, 1}, nullptr, "floor");
    m_b.AddBox(platform, RigidBody::Static, {width * 0.5f, height * 0.5f});
    Record(left, left + width, top, SurfaceKind::Solid, top - height);
    for (int column = 0; column < TileCount(left, left + width); ++column)
        m_b.AddSprite("Plank", {left + kTile * (column + 0.5f), top - height * 0.5f, 0.0f},
                      {kTile, height, 1}, {{"PlatformWood"}, layers::kGround}, platform);
}

// One trigger box spans the whole row, from `top` down to 48 below it, while the pictures are
// single tiles. The row is not recorded as a surface, because it is nothing to stand on.
void Pieces::Spikes(float left, float right, float top)
{
    Entity* row = m_b.Add("Spikes", {(left + right) * 0.5f, top - 24.0f, 0.0f}, {1, 1, 1}, nullptr, "Spike");
    m_b.AddBox(row, RigidBody::Static, {(right - left) * 0.5f, 24.0f}, true);
    for (int column = 0; column < TileCount(left, right); ++column)
        m_b.AddSprite("Spike", {left + kTile * (column + 0.5f), top - kTile * 0.5f, 0.0f}, {kTile, kTile, 1},
                      {{"Spikes"}, layers::kMechanism}, row);
}

// A trigger covers the whole pool, so bodies pass into it, and a solid bed closes it from below.
// `displacement` is handed on to the script.
void Pieces::Water(float left, float right, float top, float bottom, float displacement)
{
    const float height = top - bottom;
    Entity* water = m_b.Add("Water", {(left + right) * 0.5f, top - height * 0.5f, 0.0f}, {1, 1, 1}, nullptr,
                            "water_collider");
    m_b.AddBox(water, RigidBody::Static, {(right - left) * 0.5f, height * 0.5f}, true);
    m_b.AddScript(water, "waterbehaviour",
                  "<enabled comp_enabled=\"true\" displacement=\"" + Num(displacement) + "\"/>");
    Record(left, right, top, SurfaceKind::Water);
    // Counts whole tiles only, so that a pool 2.7 tiles deep gets two rows and none reaching below
    // its floor. A shallower pool than one tile still gets a row.
    const int rows = std::max(1, static_cast<int>(height / kTile));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < TileCount(left, right); ++column)
        {
            Entity* tile =
                m_b.AddSprite("WaterTile", {left + kTile * (column + 0.5f), top - kTile * (row + 0.5f), 0.0f},
                              {kTile, kTile, 1}, {{"WaterWaves"}, layers::kWater, 0.15f}, water);
            tile->GetComponent<SpriteComponent>()->m_colour = {255, 255, 255, 170};
        }
    // The pool's floor counts as ground for the sensor.
    Entity* bed = m_b.Add("PoolBed", {(left + right) * 0.5f, bottom - 32.0f, 0.0f}, {1, 1, 1}, nullptr,
                          "underwaterCol");
    m_b.AddBox(bed, RigidBody::Static, {(right - left) * 0.5f, 32.0f});
}

// Splits the pool in two: ordinary water from one tile below `top` downwards, and above it a row
// of cells that can turn solid one by one. The pool must therefore be deeper than one tile.
void Pieces::FrozenWater(float left, float right, float top, float bottom)
{
    Water(left, right, top - kTile, bottom, 0.0f);
    // Each cell of the top row freezes into a walkable block in the snow.
    for (int column = 0; column < TileCount(left, right); ++column)
    {
        Entity* ice = m_b.AddSprite(
            "FrozenWater", {left + kTile * (column + 0.5f), top - kTile * 0.5f, 0.0f}, {kTile, kTile, 1},
            {{"WaterWaves", "WaterFreeze", "WaterThaw"}, layers::kWater, 0.12f}, nullptr, "water");
        ice->GetComponent<SpriteComponent>()->m_colour = {255, 255, 255, 120};
        m_b.AddBox(ice, RigidBody::Static, {kTile * 0.5f, kTile * 0.5f});
        // The cells start thawed. Body and box are both off, so the player drops through to the
        // water below until they are switched on.
        ice->GetComponent<RigidBody>()->m_enabled = false;
        ice->GetComponent<AABB>(AABB::kTypeName)->m_enabled = false;
        m_b.AddSounds(ice, {{"WaterFreeze", 0.8f}, {"WaterThaw", 0.8f}});
        // Every cell of every pool freezes at once: only those near are heard.
        FadeWithDistance(ice);
        m_b.AddScript(ice, "frozenwaterbehaviour");
    }
    Record(left, right, top, SurfaceKind::Ice);
    if (m_course)
        m_course->surfaces.push_back({left, right, top - kTile, SurfaceKind::Water});
}

// The spikes' tips lie two tiles below the surface of the bridge, over just the stretch it has to
// span.
void Pieces::VineBridgeOverSpikes(float left, float reach, float top)
{
    VineBridge(left, reach, top);
    Spikes(left, left + reach, top - 2.0f * kTile);
}

// The bridge is one solid body that slides right by `reach` from under its ledge. It is two tiles
// longer than that, so it stays anchored: with a reach of 5 tiles it is 7 long, lies from -7 to 0
// relative to `left` at home, and from -2 to 5 when extended.
void Pieces::VineBridge(float left, float reach, float top)
{
    const float length = reach + kTile * 2.0f;
    const float height = 32.0f;
    // At home the bridge lies under the ledge it grows from.
    Entity* bridge =
        m_b.AddSprite("VineBridge", {left - length * 0.5f, top - height * 0.5f, 0.0f}, {kTile, height, 1},
                      {{"VineBridge"}, layers::kMechanism}, nullptr, "floor");
    bridge->GetComponent<SpriteComponent>()->m_timePerFrame = 0.15f;
    m_b.AddBox(bridge, RigidBody::Static, {length * 0.5f, height * 0.5f});
    m_b.AddSounds(bridge, {{"VineStart", 0.8f}, {"VineCreak", 0.5f}, {"VineStop", 0.8f}});
    FadeWithDistance(bridge);
    m_b.AddScript(bridge, "vinebridgebehaviour",
                  "<enabled comp_enabled=\"true\"/><vine_bridge_variables isvertical=\"false\" "
                  "verticalDirection=\"0\" horizontalDirection=\"1\" x_move_distance=\"" +
                      Num(reach) + "\" y_move_distance=\"0\" movespeed=\"1.5\"/>");
    // The bridge's own picture is one tile in its middle; the pieces fill in the rest and move
    // with it as children.
    for (int column = 0; column < TileCount(0.0f, length); ++column)
    {
        const float x = left - length + kTile * (column + 0.5f);
        // With an odd number of tiles, one piece would fall exactly on the bridge's own picture:
        // of 7, column 3 lies at -7 + 3.5 = -3.5, the middle. It is left out. With an even number
        // none coincides, and all are drawn.
        if (std::fabs(x - (left - length * 0.5f)) < 1.0f)
            continue;
        Entity* piece = m_b.AddSprite("VinePiece", {x, top - height * 0.5f, 0.0f}, {kTile, height, 1},
                                      {{"VineBridge"}, layers::kMechanism}, bridge);
        piece->GetComponent<SpriteComponent>()->m_timePerFrame = 0.15f;
    }
    // Recorded as it lies when extended, since that is when it can be crossed.
    Record(left - kTile, left + reach, top, SurfaceKind::Solid);
}

// Its box is solid, not a trigger, and stands on the ground with a height of 192, so the plant
// bars the way.
void Pieces::Plant(float x, float groundTop)
{
    Entity* plant = m_b.AddSprite("VinePlant", {x, groundTop + 96.0f, 0.0f}, {96, 192, 1},
                                  {{"VinePlantRain", "VinePlantClear", "VinePlantCut"}, layers::kMechanism},
                                  nullptr, "Dvine");
    auto* sprite = plant->GetComponent<SpriteComponent>();
    // Fully grown in the clear: the frame at which it can be cut.
    sprite->m_currAnim = 1;
    sprite->m_currSprite = 6;
    sprite->m_repeat = false;
    m_b.AddBox(plant, RigidBody::Static, {36.0f, 96.0f});
    m_b.AddSounds(plant, {{"PlantCut", 0.9f}, {"PlantSquelch", 0.8f}, {"PlantTink", 0.8f}});
    FadeWithDistance(plant);
    m_b.AddScript(plant, "plantbehaviour", "<enabled comp_enabled=\"true\"/><PlantBehaviour/>");
}

void Pieces::Boar(float x, float groundTop, float patrolLeft, float patrolRight)
{
    // The boar's box sits 70 below its transform (the boar script keeps it there).
    Entity* boar = m_b.AddSprite(
        "Boar", {x, groundTop + 126.0f, 0.0f}, {320, 240, 1},
        {{"BoarIdle", "BoarRain", "BoarWalk", "BoarFreeze", "BoarBounce"}, layers::kCreature, 0.2f}, nullptr,
        "Fireboar");
    // The height of 126 follows from this box: 70 for the offset, 55 for the half height and 1 so
    // that it starts just clear of the ground.
    m_b.AddBox(boar, RigidBody::Dynamic, {70.0f, 55.0f}, false, {0.0f, -70.0f});
    m_b.AddSounds(boar, {{"BoarSnort", 0.7f}, {"BoarGrowl", 0.7f}, {"BoarBounce", 0.9f}});
    FadeWithDistance(boar);
    EmitterComponent& fire = m_b.AddEmitter(boar, "ParticleEmber", 200);
    fire.m_rate = 75.0f;
    fire.m_life = 0.6f;
    fire.m_modLife = 0.3f;
    fire.m_scale = 18.0f;
    fire.m_modScale = 10.0f;
    fire.m_defVel = {60.0f, 80.0f, 0.0f};
    fire.m_modVel = {40.0f, 60.0f, 0.0f};
    fire.m_offset = {60.0f, -20.0f, 0.0f};
    fire.m_modPos = {20.0f, 30.0f, 0.0f};
    fire.m_colour = {240, 140, 40, 220};
    fire.m_modColour = {20, 60, 20, 30};
    m_b.AddScript(boar, "wildboarbehaviour");
    // The whole patrol counts as a place to bounce from, since the boar may be anywhere along it.
    Record(patrolLeft, patrolRight, groundTop, SurfaceKind::Bounce);
    // The waypoints are triggers from the ground to 120 above it. The boar's box starts between 1
    // and 111, so it cannot pass over or under them. Expects `patrolLeft` to be the smaller of the
    // two.
    for (const auto& [tag, wx] : {std::pair{"waypoint_L", patrolLeft}, std::pair{"waypoint_R", patrolRight}})
    {
        Entity* waypoint = m_b.Add("Waypoint", {wx, groundTop + 60.0f, 0.0f}, {1, 1, 1}, nullptr, tag);
        m_b.AddBox(waypoint, RigidBody::Static, {16.0f, 60.0f}, true);
    }
}

void Pieces::Bird(float fromX, float toX, float y)
{
    // Birds fly leftwards from their spawn marker to their end marker, where they start over;
    // the script keeps them level and lets them pass through everything.
    const float right = std::max(fromX, toX), left = std::min(fromX, toX);
    Entity* bird =
        m_b.AddSprite("Bird", {right, y, 0.0f}, {64, 64, 1}, {{"BirdFly"}, layers::kBack + 1, 0.12f});
    m_b.AddBox(bird, RigidBody::Kinematic, {20.0f, 20.0f}, true, {0.0f, -2.0f});
    for (const auto& [tag, mx] : {std::pair{"bird_spawn", right}, std::pair{"bird_end", left}})
    {
        // The markers stand at the bird's own height and reach 40 above and below it, so its level
        // flight runs into them.
        Entity* marker = m_b.Add(tag, {mx, y, 0.0f}, {1, 1, 1}, bird, tag);
        m_b.AddBox(marker, RigidBody::Static, {16.0f, 40.0f}, true);
        // The markers stay put while the bird flies between them.
        marker->GetComponent<TransformComponent>()->m_immovable = true;
    }
    m_b.AddScript(bird, "birdbehaviour");
}

// The trigger reaches from 32 below the ground to 128 above it, which makes it taller than the
// picture. The flame is a child with an emitter of its own.
void Pieces::Checkpoint(float x, float groundTop)
{
    Entity* checkpoint =
        m_b.AddSprite("Checkpoint", {x, groundTop + 48.0f, 0.0f}, {96, 96, 1},
                      {{"CheckpointIdle", "CheckpointLit"}, layers::kMechanism}, nullptr, "Checkpoint");
    checkpoint->GetComponent<SpriteComponent>()->m_timePerFrame = 0.15f;
    m_b.AddBox(checkpoint, RigidBody::Static, {40.0f, 80.0f}, true);
    m_b.AddSounds(checkpoint, {{"CheckpointChime", 0.8f}, {"CheckpointFire", 0.4f}});
    FadeWithDistance(checkpoint);
    m_b.AddScript(checkpoint, "checkpointbehaviour", "<enabled comp_enabled=\"true\"/><CheckPoint/>");
    Entity* flame = m_b.Add("CheckpointFlame", {x, groundTop + 80.0f, 0.0f}, {1, 1, 1}, checkpoint);
    EmitterComponent& fire = m_b.AddEmitter(flame, "ParticleEmber", 80);
    // Unlit at first: here the whole component is off, where the rain only stops emitting.
    flame->GetComponent<EmitterComponent>()->m_enabled = false;
    fire.m_rate = 30.0f;
    fire.m_life = 0.8f;
    fire.m_scale = 14.0f;
    fire.m_modScale = 8.0f;
    fire.m_defVel = {0.0f, 90.0f, 0.0f};
    fire.m_modVel = {30.0f, 30.0f, 0.0f};
    fire.m_modPos = {12.0f, 4.0f, 0.0f};
    fire.m_colour = {250, 170, 60, 220};
    fire.m_modColour = {10, 50, 20, 30};
}

// Hangs a spike from a block two tiles wide, whose lower face lies at `ceilingBottom`. The block
// is solid and the spike a trigger.
void Pieces::MovingSpike(float x, float ceilingBottom)
{
    Entity* ceiling =
        m_b.AddSprite("Ceiling", {x, ceilingBottom + kTile * 0.5f, 0.0f}, {kTile * 2.0f, kTile, 1},
                      {{"StoneBricks"}, layers::kGround}, nullptr, "floor");
    m_b.AddBox(ceiling, RigidBody::Static, {kTile, kTile * 0.5f});
    // The extra 8 pushes the top of the spike into the block, so no gap shows between them at
    // rest.
    Entity* spike =
        m_b.AddSprite("MovingSpike", {x, ceilingBottom - kTile * 0.5f + 8.0f, 0.0f}, {kTile, kTile, 1},
                      {{"SpikesDown"}, layers::kMechanism}, nullptr, "MovingSpike_Top");
    m_b.AddBox(spike, RigidBody::Static, {28.0f, 24.0f}, true);
    m_b.AddSounds(spike, {{"SpikeOut", 0.6f}, {"SpikeIn", 0.45f}});
    // The spikes of a level keep time together: only the one near is heard.
    FadeWithDistance(spike);
    m_b.AddScript(spike, "movingspikes");
}

void Pieces::PressurePlate(float plateX, float gateX, float groundTop)
{
    Entity* plate = m_b.AddSprite("PressurePlate", {plateX, groundTop + 8.0f, 0.0f}, {128, 32, 1},
                                  {{"PressurePlate"}, layers::kMechanism}, nullptr, "PressurePlate");
    // The plate sinks 64 under its load: its trigger reaches high enough to keep touching
    // what stands on it all the way down.
    m_b.AddBox(plate, RigidBody::Static, {60.0f, 40.0f}, true, {0.0f, 30.0f});
    m_b.AddSounds(plate, {{"PressurePlate", 0.9f}, {"DoorOpen", 0.8f}});
    FadeWithDistance(plate);
    // The gate is the plate's first child: taller than a jump, it only lets the player under
    // while it is raised.
    Entity* gate = m_b.AddSprite("Gate", {gateX, groundTop + 160.0f, 0.0f}, {64, 320, 1},
                                 {{"Gate"}, layers::kMechanism + 1}, plate, "floor");
    m_b.AddBox(gate, RigidBody::Static, {30.0f, 160.0f});
    m_b.AddScript(plate, "pressureplatebehaviour");
}

// The player can walk past the totem, as its box is a trigger. The flame sits on top as a hidden
// child: it begins at 136, 8 below the totem's upper end at 144, so the two join without a gap.
void Pieces::Totem(float x, float groundTop)
{
    Entity* totem = m_b.AddSprite("Totem", {x, groundTop + 72.0f, 0.0f}, {96, 144, 1},
                                  {{"TotemDark", "TotemLit"}, layers::kMechanism, 0.2f}, nullptr, "Totem");
    m_b.AddBox(totem, RigidBody::Static, {48.0f, 72.0f}, true);
    m_b.AddSounds(totem, {{"TotemIgnite", 0.9f}});
    FadeWithDistance(totem);
    m_b.AddScript(totem, "totembehaviour");
    Entity* flame = m_b.AddSprite("TotemFlame", {x, groundTop + 168.0f, 0.0f}, {64, 64, 1},
                                  {{"TotemFlame"}, layers::kMechanism, 0.12f}, totem);
    Hide(flame);
}

// The caller chooses the script that runs the exit, and without `sound` the portal has no audio
// component from here.
void Pieces::Exit(float x, float groundTop, const std::string& script, bool sound)
{
    Entity* exit = m_b.AddSprite("LevelExit", {x, groundTop + 96.0f, 0.0f}, {144, 192, 1},
                                 {{"ExitPortal"}, layers::kMechanism, 0.12f}, nullptr, "LevelExit");
    m_b.AddBox(exit, RigidBody::Static, {48.0f, 90.0f}, true);
    EmitterComponent& glow = m_b.AddEmitter(exit, "ParticleGlow", 120);
    glow.m_rate = 40.0f;
    glow.m_life = 1.2f;
    glow.m_scale = 12.0f;
    glow.m_modScale = 8.0f;
    glow.m_defVel = {0.0f, 60.0f, 0.0f};
    glow.m_modVel = {60.0f, 30.0f, 0.0f};
    glow.m_modPos = {50.0f, 80.0f, 0.0f};
    glow.m_colour = {180, 230, 255, 200};
    glow.m_modColour = {40, 20, 0, 40};
    if (sound)
        m_b.AddSounds(exit, {{"ExitPortal", 0.9f}});
    m_b.AddScript(exit, script);
    if (m_course)
    {
        // Repeats the centre and half size of the trigger above, so the course knows the area that
        // ends the level. Change both together.
        m_course->exitCentre = {x, groundTop + 96.0f, 0.0f};
        m_course->exitHalfSize = {48.0f, 90.0f, 0.0f};
    }
}

void Pieces::ChaseBoss(float x, float groundTop, float pitLeft, float pitRight)
{
    Entity* boss = m_b.AddSprite("ChaseBoss", {x, groundTop + 97.0f, 0.0f}, {288, 192, 1},
                                 {{"ChaseBossRoar", "ChaseBossRun"}, layers::kCreature}, nullptr, "Boss");
    // The box sits 16 below the centre and is 80 in half height, so a centre 97 above the ground
    // leaves its bottom 1 clear of it.
    m_b.AddBox(boss, RigidBody::Dynamic, {56.0f, 80.0f}, false, {0.0f, -16.0f});
    m_b.AddSounds(boss,
                  {{"BossCharge", 0.8f}, {"BossRoar", 1.0f}, {"BossLanding", 0.9f}, {"BossVineSnap", 0.9f}});
    m_b.AddScript(boss, "chasebossbehaviour");
    // The vines over the pit give way under the boss; the trigger below sees it fall.
    // Placed where the boss, gliding over the gap, has already left the ledge behind it.
    Entity* vine = m_b.AddSprite("Vine", {pitLeft + 130.0f, groundTop - 8.0f, 0.0f}, {96, 32, 1},
                                 {{"VineBridge"}, layers::kMechanism}, nullptr, "Vine");
    // Reaches 16 above the ledge, so the boss meets it while running at ground level; as a trigger
    // it holds nothing up.
    m_b.AddBox(vine, RigidBody::Static, {40.0f, 24.0f}, true);
    // As wide as the pit and between 440 and 600 below its rim, so that a fall anywhere in the pit
    // passes through it.
    Entity* trigger = m_b.Add("BossTrigger", {(pitLeft + pitRight) * 0.5f, groundTop - 520.0f, 0.0f});
    m_b.AddBox(trigger, RigidBody::Static, {(pitRight - pitLeft) * 0.5f, 80.0f}, true);
    m_b.AddScript(trigger, "pantobossdeath");
}
// Switches off the picture only: boxes, scripts, sounds and children stay as they are, and
// children with sprites have to be hidden one by one. The entity must have a sprite.
void Hide(Entity* entity)
{
    entity->GetComponent<SpriteComponent>()->m_enabled = false;
}

// Makes a button whose tag is also its name, with a trigger exactly as large as its picture: half
// sizes of 150 and 33 for 300 by 66. `type` tells the script which button it is. A hidden button
// still has its box and script.
Entity* AddButton(LevelBuilder& b, Entity* parent, const std::string& tag, int type,
                  const std::string& animation, Vec3 at, uint32_t layer, bool shown)
{
    Entity* button = b.AddSprite(tag, at, {300, 66, 1}, {{animation}, layer}, parent, tag);
    b.AddBox(button, RigidBody::Static, {150.0f, 33.0f}, true);
    b.AddSounds(button, {{"ButtonHover", 0.7f}, {"ButtonClick", 0.8f}});
    b.AddScript(button, "button",
                "<enabled comp_enabled=\"true\"/><Button type=\"" + std::to_string(type) +
                    "\"><minPos x=\"0\" y=\"0\" z=\"0\"/><maxPos x=\"0\" y=\"0\" z=\"0\"/></Button>");
    if (!shown)
        Hide(button);
    return button;
}
} // namespace content::levels
