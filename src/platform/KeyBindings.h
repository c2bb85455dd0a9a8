#pragma once

#include <array>
#include <cstddef>

// The player's keys for the game's actions. Scripts keep asking for the virtual key they
// know (VK_SPACE to jump); a binding makes another physical key stand for it, where the
// keyboard state is filled. The action's own key keeps working as well; a physical key
// bound to an action no longer stands for itself (a bound arrow key moves no menu
// highlight). Enter and Escape, the menus' press and way back, are never bound.
namespace platform
{
enum class GameKey : size_t
{
    WalkLeft,
    WalkRight,
    Jump,
    Attack,
    Pause,
    WeatherClear,
    WeatherRain,
    WeatherSnow,
    Checkpoint,
    Count,
};
inline constexpr size_t kGameKeyCount = static_cast<size_t>(GameKey::Count);

struct GameKeyInfo
{
    const char* name;  // the settings file's element
    const char* label; // what the options panel shows
    int key;           // the virtual key scripts ask for
};
const std::array<GameKeyInfo, kGameKeyCount>& GameKeys();

// The physical key bound to the action: its own key unless bound, 0 when another action
// took its own key.
int BoundKey(GameKey action);
// Binds `physicalKey` to the action; its own key (or 0) takes the binding away. Another
// action that had the key goes back to its own key (to none when it was its own). False,
// changing nothing, for a key that is not a valid code, or Enter or Escape. Every key is
// let go, so nothing held stays down under its old meaning.
bool BindKey(GameKey action, int physicalKey);
// Every action back to its own key.
void ResetKeyBindings();
bool KeyBindingsAreDefault();

// The virtual key a physical key stands for now.
int TranslateKey(int physicalKey);

// The last physical key that went down (an options panel waiting for a new key); 0 when
// none did since the last call.
void NotePhysicalKeyDown(int physicalKey);
int TakePressedPhysicalKey();
} // namespace platform
