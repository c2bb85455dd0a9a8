#pragma once

#include "editor/AnimationTools.h"

#include <string>

class Entity;
class LevelEditor;
class SpriteResource;

// A 500 x 500 image of the whole sprite in the current window; nothing outside an editor
// frame or for a texture not made. The editor installs it as the sprites' preview.
void DrawSpritePreview(const SpriteResource& sprite);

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
