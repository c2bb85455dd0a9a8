#pragma once

#include "editor/AnimationTools.h"

#include <string>

class Entity;
class LevelEditor;

// The "Resource Manager" window: the level files (opening one), the archetypes (placing
// one at the editor camera), and the loaded sounds, sprites, animations and shaders; a
// sprite opens the spritesheet window, an animation the animation editor.
class ResourceManagerWindow
{
public:
    void Draw(LevelEditor& editor);

    // The presses of the window's items.
    void OpenLevel(LevelEditor& editor, const std::string& fileName);
    Entity* PlaceArchetype(LevelEditor& editor, const std::string& name);

    AnimationTools& Tools() { return m_tools; }

private:
    AnimationTools m_tools;
    bool m_wasShown = false;
};
