#pragma once

#include "core/Colour.h"
#include "core/Mat4.h"
#include "core/NameList.h"
#include "entities/ComponentClass.h"
#include "graphics/SpriteLookups.h"
#include "resources/Animation.h"

#include <cstdint>
#include <string>
#include <vector>

template <class T> struct FieldList;

// A textured quad with sprite-sheet animations. Scripts drive it by writing the fields
// directly (switch animation, restart, flip, stop). Type name "sprite"; registered
// sprites sit in the renderer's layer map under their layer and owner id.
class SpriteComponent : public ComponentClass<SpriteComponent>
{
public:
    static constexpr const char* kTypeName = "sprite";
    static constexpr uint32_t kDefaultLayer = 10;

    SpriteComponent();
    SpriteComponent(const SpriteComponent&) = default;
    // Leaves the renderer's layer map if it is still there.
    ~SpriteComponent() override;

    // Created: a sprite with the defaults; registered: entered in layer 10. Copied: every
    // field but m_shadeName (the copy's is "Fading"); registered in the copy's layer.
    std::unique_ptr<SpriteComponent> MakeCopy() const;
    // Reads "texture" with its "colour" and the "anim0"... elements; a registered sprite
    // is moved to the layer read.
    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<SpriteComponent>& Fields();
    // Leaves the renderer's layer map.
    void Unregister() override;

    // The names of m_animations, or the one name "None" when there are none.
    void RebuildAnimationNameList();

    // The animation shown after the out-of-range fixes of a draw (m_currAnim and
    // m_currSprite reset to 0 when past the end); null without animations.
    const Animation* ClampToCurrentAnimation();
    // Whether the animation step runs this frame: in play, or while play is stopped only
    // for the sprite of `selected` (the editor's selection); never while paused, and only
    // while animating with at least one animation.
    bool AnimationStepAllowed(const Entity* selected) const;
    // Adds dt to the timer and advances at most one frame; a non-repeating animation
    // stops on its last frame. Call only when AnimationStepAllowed().
    void StepAnimation(float dt);

    // The texture matrix picking cell `frame` out of its sheet, mirrored when `flipped`.
    static Mat4 CellTextureMatrix(const AnimationFrame& frame, bool flipped);

    uint32_t m_layer = kDefaultLayer;
    std::vector<Animation> m_animations;
    uint32_t m_currAnim = 0;
    uint32_t m_currSprite = 0;
    float m_timePerFrame = 0.2f;
    float m_timer = 0.0f;
    bool m_animating = false;
    bool m_repeat = true;
    bool m_flipped = false;
    bool m_onMask = false;
    Colour m_colour;
    NameList m_animationNameList; // for the editor's animation selector
    bool m_customShade = false;
    std::string m_shadeName = "Fading"; // named shader used while m_customShade is set
    SpriteLookups m_lookups;            // the renderer's; not saved, not copied

private:
    friend class ComponentClass<SpriteComponent>;
    void Register();
};
