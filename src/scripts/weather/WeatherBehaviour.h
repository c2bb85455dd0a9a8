#pragma once

#include "scripts/Script.h"

#include <cstdint>
#include <random>

class AudioComponent;
class EmitterComponent;
struct SoundChannel;

// Makes the game's weather seen and heard; one per level. Every frame it reads the weather
// and fades the rain and snow emitters, runs the lightning while it rains (the flash is the
// screen tint, over the "MaskGradient" mask), mixes the ambient sounds, keeps the weather
// props animating, and on a change plays the one-shot and starts the ground tiles'
// transition. While the boss chase runs it cross-fades the level music into the chase music.
//
// What a level gives it (each missing piece is skipped and reported once):
// - on its own entity an "audio" component with seven entries, in this order:
//   0 the level music (looped), 1 the clear-day ambience (looped), 2 the rain loop (looped),
//   3 the one-shot when the weather turns Clear, 4 the one-shot when it turns Rain (thunder),
//   5 the snow wind loop (looped, only when "Snow" exists), 6 the chase music (looped, only
//   when "ChaseBoss" exists);
// - an entity "Rain" with a "particle system" (the rain emitter), and for Snow an entity
//   "Snow" with one (the snow emitter); "ChaseBoss" with its "chasebossbehaviour" is optional;
// - sprites tagged "PropSnow" (animating until frame 4 in Snow, frame 0 otherwise) and
//   "PropRain" (faster in Rain);
// - ground tiles tagged "FloorTiles" and "TileEdge" with six transition animations in this
//   order: Clear to Rain, Rain to Clear, Clear to Snow, Snow to Clear, Rain to Snow, Snow to Rain.
// Type name "weatherbehaviour"; file element "weather_variables" with "max", "test_inc",
// "counter" and "test".
class WeatherBehaviour : public ScriptClass<WeatherBehaviour>
{
public:
    static constexpr const char* kTypeName = "weatherbehaviour";
    static constexpr int kEntryCount = 7;
    static constexpr const char* kMaskName = "MaskGradient";

    WeatherBehaviour();
    // Copies the lightning state; the copy has a fresh generator and the default bounds.
    WeatherBehaviour(const WeatherBehaviour& other);

    // Finds the emitters, the audio and the boss, takes the current weather as handled and
    // starts the loops.
    void Init() override;
    void Update(double dt) override;
    // Stops the ambience loops (entries 1, 2 and 5) and gives the screen its plain look.
    void Exit() override;
    void Deserialize(pugi::xml_node component) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "weather_variables";
    static const FieldList<WeatherBehaviour>& Fields();
    // Leaving the game (the level unloads) also gives the screen its plain look back.
    void Unregister() override;

    // The tile animation for a change between two weathers; -1 for no change or a value
    // that is not a weather.
    static int TileAnimation(uint8_t from, uint8_t to);
    // The colour grade of full snow; the grade fades there and back at kCoolPerSecond.
    static constexpr float kSnowGrade[3] = {0.80f, 0.90f, 1.0f};
    static constexpr float kCoolPerSecond = 1.0f;

    float m_flashRange = 0.0f; // divisor turning a generator draw into a fraction; Init: 2^32
    float m_flashStep = 0.0f;  // change of m_flash per Rain frame; its sign is the direction
    float m_flashDelay = 0.0f; // seconds before the next flash begins
    float m_flash = 0.0f;      // lightning intensity, the screen tint while it rains
    uint8_t m_currentWeather = 0;
    uint8_t m_lastWeather = 0; // the weather whose change was handled last
    Entity* m_rain = nullptr;  // not owned, nor the three below
    Entity* m_snow = nullptr;
    AudioComponent* m_audio = nullptr;
    Entity* m_chaseBoss = nullptr;
    std::mt19937 m_generator{5489u};
    float m_ambientMin = 0.1f;
    float m_ambientMax = 0.3f;
    float m_cool = 0.0f; // 0 no snow grade, 1 the full one

private:
    void UpdateMusic(float dt);
    void UpdateSnow(float dt);
    void UpdateRain(float dt);
    void UpdateClear(float dt);
    void LightningStep(float dt);
    void UpdateGrade(float dt);
    // Ends a frame: a weather change not yet handled plays `oneShot` (when not -1), then
    // starts the tile transition.
    void HandleChange(int oneShot);
    void StartTileTransition() const;
    void SetPropSnowAnimating(uint32_t stopFrame) const;
    void SetPropRain(bool setAnimating, float timePerFrame) const;

    // Moves entry `index`'s volume by `delta`, stopping at `bound` (a ceiling when rising, a
    // floor when falling), and applies it to the entry's channel.
    void RampEntry(int index, float delta, float bound) const;
    SoundChannel* Entry(int index) const;
    // The emitter of "Rain" or "Snow"; null (reported once when `required`) without one.
    EmitterComponent* Emitter(Entity* entity, const char* name, bool required) const;
    // Emitters wind down (`emitting` off) or up, `perSecond` towards 0 or towards 400.
    static void WindEmitter(EmitterComponent* emitter, bool up, float perSecond, float dt);
    bool BossChasing() const;

    bool m_firstUpdate = true;
};
