#pragma once

#include "core/Vec.h"
#include "editor/LevelEditor.h"
#include "platform/WindowMessage.h"
#include "support/EngineFixture.h"

#include <initializer_list>
#include <optional>
#include <string>

class Entity;

namespace test
{
// A headless engine started with --editor on tests/editor/levels/EditorTest.xml (a
// camera far away; "Low" (layer 10), "High" (layer 20) and "Plain" (no sprite) stacked
// at the origin; "Box" at (300, 0) and "Crate" at (300, 200)), the window active. Input
// goes through the window messages, as the user's would.
class EditorWorld : public EngineFixture
{
protected:
    static constexpr const char* kLevel = "Assets/Data/Levels/EditorTest.xml";
    // A level camera over "Boar" at (-400, 0), with "Badge" (layer 90) hanging from it at
    // (50, 300); "Sky", a background covering everything;
    // "Player" at the origin under "Panel", a larger disabled sprite on a higher layer;
    // "Ground", a parent without a sprite at (300, -200) with two "Tile" children at
    // (300, -200) and (364, -200).
    static constexpr const char* kFamiliesLevel = "Assets/Data/Levels/EditorFamilies.xml";

    void PrepareAssets(TempAssets& assets) override;
    void SetUp() override;
    // Shuts the engine down and starts it again on the same tree, as a second run would.
    void RestartEngine();
    virtual bool StartInEditor() const { return true; }
    // False: a real window with a GL context (the test must skip without a display).
    virtual bool Headless() const { return true; }

    void Frames(int count = 1);
    // Moves the pointer to the window pixel over world point (x, y) of the editor camera.
    void MouseToWorld(float x, float y);
    void Click(float x, float y);
    void Button(platform::MouseButton button, bool down);
    void Wheel(int notches);
    void Key(int vk, bool down);
    // Holds the keys down for a frame, then lets them go (in reverse) for a frame.
    void Chord(std::initializer_list<int> keys);
    // Lets the key cool-down of the toggle keys run out.
    void Settle() { Frames(4); }

    Entity* Named(const std::string& name) const;
    Vec3 PositionOf(const std::string& name) const;
    // The level as a file would hold it now.
    std::string LevelFile() const;
    std::string ReadFile(const std::string& relative) const;

    void Start();

    LevelEditor* m_editor = nullptr;
};
} // namespace test
