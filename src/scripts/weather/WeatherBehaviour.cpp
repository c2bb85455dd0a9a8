/*
 * Turns the weather held by GameLogic into sound, particles, screen colour and tile animation, a
 * small step per frame. Init finds the entities and starts the loops, so later frames only move
 * their volumes. Update mixes the music, runs the branch for the current weather and then fades
 * the snow grade. The branches set different targets for the same emitters and loops, so a change
 * halfway through a fade turns it round from where it stands. Each branch ends in HandleChange,
 * which compares m_currentWeather with m_lastWeather to start the one-time effects.
 */
#include "scripts/weather/WeatherBehaviour.h"

#include "audio/AudioComponent.h"
#include "core/Log.h"
#include "entities/FieldList.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"
#include "scripts/ScriptKind.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"

#include <algorithm>

namespace
{
// Audio entries by role.
constexpr int kMusic = 0;
constexpr int kDayAmbience = 1;
constexpr int kRainLoop = 2;
constexpr int kClearOneShot = 3;
constexpr int kRainOneShot = 4;
constexpr int kSnowLoop = 5;
constexpr int kChaseMusic = 6;
constexpr float kLoopStartVolume = 0.6f;
constexpr float kMaxEmitterRate = 400.0f;
// Grey level of the screen tint in Clear. In Rain the tint is m_flash instead, which rests at 0
// between flashes.
constexpr float kClearDaylight = 0.3f;
constexpr float kFlashRange = 4294967296.0f; // 2^32: a generator draw over it is a fraction

// The lightning's state as read from a file is kept within this size, so that no sum of
// steps can overflow to infinity.
constexpr float kLightningLimit = 1.0e6f;

// The sign of `delta` decides whether `bound` is a ceiling or a floor. A value already past the
// bound lands on it at once: 0.6 rising towards 0.3 becomes 0.3 in one call.
float Towards(float value, float delta, float bound)
{
    return delta >= 0.0f ? std::min(value + delta, bound) : std::max(value + delta, bound);
}
} // namespace

WeatherBehaviour::WeatherBehaviour() : ScriptClass(kTypeName, ScriptKind::WeatherBehaviour) {}

// The entity and audio pointers are not copied: they stay null until the copy's own Init looks
// them up.
WeatherBehaviour::WeatherBehaviour(const WeatherBehaviour& other)
    : ScriptClass(other), m_flashRange(other.m_flashRange), m_flashStep(other.m_flashStep),
      m_flashDelay(other.m_flashDelay), m_flash(other.m_flash)
{
}

// Direction matters: each pair of weathers has two neighbouring indices, such as 2 for Clear to
// Snow and 3 for the way back.
int WeatherBehaviour::TileAnimation(uint8_t from, uint8_t to)
{
    using namespace Weather;
    if (from == Clear && to == Rain)
        return 0;
    if (from == Rain && to == Clear)
        return 1;
    if (from == Clear && to == Snow)
        return 2;
    if (from == Snow && to == Clear)
        return 3;
    if (from == Rain && to == Snow)
        return 4;
    if (from == Snow && to == Rain)
        return 5;
    return -1;
}

void WeatherBehaviour::Init()
{
    // Replaces a "max" loaded before this call, so the divisor matches the generator's 32-bit
    // draws.
    m_flashRange = kFlashRange;
    m_rain = FindEntity("Rain");
    m_snow = FindEntity("Snow");
    m_currentWeather = m_lastWeather = GameLogic::Instance()->GetWeather();
    m_firstUpdate = true;
    m_audio = OwnerAudio();
    m_chaseBoss = FindEntity("ChaseBoss");

    PlaySound(kMusic, -1);
    PlaySound(kDayAmbience, -1);
    PlaySound(kRainLoop, -1);
    if (SoundChannel* music = Entry(kMusic))
        music->volume = kLoopStartVolume;
    if (SoundChannel* day = Entry(kDayAmbience))
        day->volume = kLoopStartVolume;
    // Starting from 0 lets UpdateRain fade the loop in: half a unit per second up to 3.0 takes six
    // seconds.
    if (SoundChannel* rain = Entry(kRainLoop))
        rain->volume = 0.0f;
    if (m_snow)
    {
        PlaySound(kSnowLoop, -1);
        if (SoundChannel* wind = Entry(kSnowLoop))
            wind->volume = 0.0f;
    }
    if (m_chaseBoss)
    {
        PlaySound(kChaseMusic, -1);
        if (SoundChannel* chase = Entry(kChaseMusic))
            chase->SetVolume(0.0f);
    }
}

// The music is mixed before the switch, so the boss cross-fade goes on even when the weather value
// is unknown. Such a value is logged and skips both HandleChange and the grade.
void WeatherBehaviour::Update(double frameTime)
{
    const float dt = static_cast<float>(frameTime);
    const GameLogic* logic = GameLogic::Instance();
    m_currentWeather = logic->GetWeather();
    logic->TakeLevelWeatherAsHandled(m_lastWeather, m_firstUpdate);

    UpdateMusic(dt);
    switch (m_currentWeather)
    {
    case Weather::Snow:
        UpdateSnow(dt);
        break;
    case Weather::Rain:
        UpdateRain(dt);
        break;
    case Weather::Clear:
        UpdateClear(dt);
        break;
    default:
        Log("Should not come here");
        return;
    }
    UpdateGrade(dt);
}

// Both entries move by dt in opposite directions, so a full cross-fade takes one second. Without a
// boss neither is touched, and the level music keeps its volume from Init.
void WeatherBehaviour::UpdateMusic(float dt)
{
    if (!m_chaseBoss)
        return;
    const bool chasing = BossChasing();
    RampEntry(kMusic, chasing ? -dt : dt, chasing ? 0.0f : 1.0f);
    RampEntry(kChaseMusic, chasing ? dt : -dt, chasing ? 1.0f : 0.0f);
}

// Needs m_chaseBoss to be non-null, which UpdateMusic checks first.
bool WeatherBehaviour::BossChasing() const
{
    const auto* boss = m_chaseBoss->GetComponent<ChaseBossBehaviour>();
    if (!boss)
        return ReportMissing(
            "finds \"ChaseBoss\" without its \"chasebossbehaviour\": the music stays with the level");
    return boss->m_chasing;
}

void WeatherBehaviour::UpdateSnow(float dt)
{
    WindEmitter(Emitter(m_rain, "Rain", true), false, 200.0f, dt);
    WindEmitter(Emitter(m_snow, "Snow", true), true, 40.0f, dt);
    SetPropSnowAnimating(4);
    RampEntry(kDayAmbience, -dt, m_ambientMin);
    RampEntry(kRainLoop, -dt / 2.0f, 0.0f);
    RampEntry(kSnowLoop, dt / 2.0f, 2.0f);
    // Snow has no one-shot, hence -1; the tile transition still starts.
    HandleChange(-1);
}

void WeatherBehaviour::UpdateRain(float dt)
{
    if (m_snow)
        WindEmitter(Emitter(m_snow, "Snow", false), false, 100.0f, dt);
    WindEmitter(Emitter(m_rain, "Rain", true), true, 40.0f, dt);
    // The step comes before the tint is set, so the screen shows this frame's intensity.
    LightningStep(dt);
    GraphicsSys* graphics = GraphicsSys::Instance();
    // Comparing names first avoids looking up and setting the mask again on every rainy frame. If
    // the animation is missing, the tint below still applies.
    if (graphics->Mask().m_name != kMaskName)
    {
        if (ResourceManager::Instance()->GetAnimationResource(kMaskName))
            graphics->SetMask(kMaskName);
        else
            ReportMissing(std::string("finds no animation \"") + kMaskName + "\" for the storm's shade");
    }
    graphics->SetScreenTint(m_flash, m_flash, m_flash, 1.0f);
    SetPropRain(false, 0.1f);
    SetPropSnowAnimating(0);
    RampEntry(kDayAmbience, -dt, m_ambientMin);
    RampEntry(kRainLoop, dt / 2.0f, 3.0f);
    RampEntry(kSnowLoop, -dt / 2.0f, 0.0f);
    HandleChange(kRainOneShot);
}

void WeatherBehaviour::UpdateClear(float dt)
{
    GraphicsSys::Instance()->SetScreenTint(kClearDaylight, kClearDaylight, kClearDaylight, 1.0f);
    if (m_snow)
        WindEmitter(Emitter(m_snow, "Snow", false), false, 100.0f, dt);
    WindEmitter(Emitter(m_rain, "Rain", true), false, 200.0f, dt);
    SetPropSnowAnimating(0);
    SetPropRain(true, 0.2f);
    RampEntry(kDayAmbience, dt, m_ambientMax);
    RampEntry(kRainLoop, -dt / 2.0f, 0.0f);
    RampEntry(kSnowLoop, -dt / 2.0f, 0.0f);
    HandleChange(kClearOneShot);
}

void WeatherBehaviour::LightningStep(float dt)
{
    // An intensity below 0 marks the end of a flash: the falling step is turned upwards and a new
    // wait is drawn. With all lightning values at 0, the first Rain frame moves to -0.005 and the
    // second arrives here.
    if (m_flash < 0.0f)
    {
        m_flashStep = -m_flashStep;
        const float draw = static_cast<float>(m_generator());
        // Init sets the range; a script updated without it still gets a delay of 5 to 7 s.
        const float range = m_flashRange > 0.0f ? m_flashRange : kFlashRange;
        m_flash = 0.0f;
        // A draw of 2147483648 over 2^32 gives 0.5, so the wait is 0.5 * 2 + 5 = 6 seconds.
        m_flashDelay = draw / range * 2.0f + 5.0f;
    }
    else
    {
        // The intensity climbs slowly at first, then ever faster, turns once past full
        // light (or at a band edge), and comes down the same steps.
        const float sign = m_flashStep > 0.0f ? 1.0f : -1.0f;
        // The band sets the step's size and the old sign its direction. The order of the tests
        // counts: 0.07 meets the first two conditions and takes the first. Rising at 0.2, the step
        // is 0.025 and the next value 0.225.
        if (m_flash < 0.1f)
            m_flashStep = sign * 0.005f;
        else if (m_flash > 0.05f && m_flash < 0.4f)
            m_flashStep = sign * 0.025f;
        else if (m_flash > 0.4f && m_flash < 1.0f)
            m_flashStep = sign * 0.25f;
        else
            m_flashStep = -m_flashStep;
    }
    // A frame advances either the wait or the flash, so the intensity holds still until the delay
    // has run out.
    if (m_flashDelay > 0.0f)
        m_flashDelay -= dt;
    else
        m_flash += m_flashStep;
}

// Runs after every known weather, so the grade also fades out once the snow has ended. Halfway, at
// m_cool 0.5, the red channel is 1 + (0.8 - 1) * 0.5 = 0.9; blue stays at 1.
void WeatherBehaviour::UpdateGrade(float dt)
{
    m_cool = Towards(m_cool, m_currentWeather == Weather::Snow ? kCoolPerSecond * dt : -kCoolPerSecond * dt,
                     m_currentWeather == Weather::Snow ? 1.0f : 0.0f);
    const auto channel = [&](int i) { return 1.0f + (kSnowGrade[i] - 1.0f) * m_cool; };
    GraphicsSys::Instance()->SetScreenGrade(channel(0), channel(1), channel(2));
}

void WeatherBehaviour::HandleChange(int oneShot)
{
    if (m_currentWeather == m_lastWeather)
        return;
    if (oneShot >= 0)
        PlaySound(oneShot, 0);
    // Must come before m_lastWeather is updated, since the transition is chosen from the old and
    // the new value.
    StartTileTransition();
    m_lastWeather = m_currentWeather;
}

void WeatherBehaviour::StartTileTransition() const
{
    const int animation = TileAnimation(m_lastWeather, m_currentWeather);
    // Without this return, -1 would turn into a huge unsigned animation index below.
    if (animation < 0)
        return;
    for (const char* tag : {"FloorTiles", "TileEdge"})
        for (Entity* tile : FindEntitiesWithTag(tag))
        {
            auto* sprite = tile->GetComponent<SpriteComponent>();
            if (!sprite)
            {
                ReportMissing(std::string("finds a \"") + tag + "\" tile without a sprite");
                continue;
            }
            sprite->m_currAnim = static_cast<uint32_t>(animation);
            sprite->m_currSprite = 0;
            sprite->m_animating = true;
            // The transition plays through once from its first frame instead of looping.
            sprite->m_repeat = false;
        }
}

// Called every frame: a prop keeps running until it shows `stopFrame` and is halted there. A new
// weather with another stop frame sets it going again.
void WeatherBehaviour::SetPropSnowAnimating(uint32_t stopFrame) const
{
    for (Entity* prop : FindEntitiesWithTag("PropSnow"))
        if (auto* sprite = prop->GetComponent<SpriteComponent>())
            sprite->m_animating = sprite->m_currSprite != stopFrame;
}

// Rain passes false and only changes the speed, leaving a halted prop halted; Clear also switches
// the animation on.
void WeatherBehaviour::SetPropRain(bool setAnimating, float timePerFrame) const
{
    for (Entity* prop : FindEntitiesWithTag("PropRain"))
        if (auto* sprite = prop->GetComponent<SpriteComponent>())
        {
            if (setAnimating)
                sprite->m_animating = true;
            sprite->m_timePerFrame = timePerFrame;
        }
}

// The channel belongs to the audio component, so use the pointer at once and don't keep it. Null
// means no audio or no such entry, and callers must check.
SoundChannel* WeatherBehaviour::Entry(int index) const
{
    // The owner's current audio: the editor may have removed the one Init found.
    AudioComponent* audio = OwnerAudio();
    if (!audio)
    {
        ReportMissing("has no audio component");
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= audio->m_channels.size())
    {
        ReportMissing("has no sound entry " + std::to_string(index));
        return nullptr;
    }
    return audio->m_channels[static_cast<size_t>(index)].get();
}

void WeatherBehaviour::RampEntry(int index, float delta, float bound) const
{
    if (SoundChannel* entry = Entry(index))
        entry->SetVolume(Towards(entry->volume, delta, bound));
}

EmitterComponent* WeatherBehaviour::Emitter(Entity* entity, const char* name, bool required) const
{
    EmitterComponent* emitter = entity ? entity->GetComponent<EmitterComponent>() : nullptr;
    if (!emitter && required)
        ReportMissing(std::string("finds no entity \"") + name + "\" with a particle system");
    return emitter;
}

// Emission switches at once while the rate slides. From 400 at 200 per second it reaches 0 in two
// seconds; from 0 at 40 per second it needs ten to reach 400. A new rise starts from whatever rate
// is left.
void WeatherBehaviour::WindEmitter(EmitterComponent* emitter, bool up, float perSecond, float dt)
{
    if (!emitter)
        return;
    emitter->m_emitting = up;
    emitter->m_rate = up ? Towards(emitter->m_rate, perSecond * dt, kMaxEmitterRate)
                         : Towards(emitter->m_rate, -perSecond * dt, 0.0f);
}

void WeatherBehaviour::Exit()
{
    // Looks the channels up directly rather than through Entry, so an absent sound is not reported
    // on the way out.
    for (int index : {kDayAmbience, kRainLoop, kSnowLoop})
        if (AudioComponent* audio = OwnerAudio();
            audio && static_cast<size_t>(index) < audio->m_channels.size())
            audio->m_channels[static_cast<size_t>(index)]->Stop();
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->ResetScreenEffects();
}

void WeatherBehaviour::Unregister()
{
    Script::Unregister();
    // The graphics system may already be gone when the script leaves, hence the check.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->ResetScreenEffects();
}

// The list is built on the first call and shared by all instances. The quoted names are the keys
// in the file, so renaming one loses the values saved under it.
const FieldList<WeatherBehaviour>& WeatherBehaviour::Fields()
{
    using W = WeatherBehaviour;
    static const FieldList<W> list{
        Saved("max", &W::m_flashRange),
        Saved("test_inc", &W::m_flashStep),
        Saved("counter", &W::m_flashDelay),
        Saved("test", &W::m_flash),
    };
    return list;
}

void WeatherBehaviour::Deserialize(pugi::xml_node component)
{
    // The base call fills the fields, so the clamp has to follow it: a "counter" of 5000000
    // becomes 1000000. "max" needs no limit here, as LightningStep falls back to kFlashRange when
    // it is not positive.
    ScriptClass::Deserialize(component);
    for (float* lightning : {&m_flashStep, &m_flashDelay, &m_flash})
        *lightning = std::clamp(*lightning, -kLightningLimit, kLightningLimit);
}
