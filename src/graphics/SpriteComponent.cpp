/*
 * Keeps a sprite's saved settings, reads and writes them as XML, and steps its sheet animation.
 * One field table serves both reading and writing, while the animations are handled separately as
 * a row of child elements. Loading or outside writes can leave the animation and frame numbers out
 * of range, so ClampToCurrentAnimation corrects them before they are used. Code that changes
 * m_animations must call RebuildAnimationNameList afterwards, as the name list does not follow by
 * itself.
 */
#include "graphics/SpriteComponent.h"

#include "core/Globals.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/SystemLink.h"
#include "entities/XmlValues.h"
#include "graphics/GraphicsSys.h"
#include "resources/ResourceManager.h"

SpriteComponent::SpriteComponent() : ComponentClass(ComponentKind::Sprite, kTypeName)
{
    RebuildAnimationNameList();
}

SpriteComponent::~SpriteComponent()
{
    // Normally Unregister has run; this keeps the layer map from holding a dead sprite
    // whoever destroys it.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->ForgetSprite(this);
}

std::unique_ptr<SpriteComponent> SpriteComponent::MakeCopy() const
{
    // The copy constructor carries the shader name over, so it is reset afterwards; a sprite
    // copied directly keeps its source's name. The copy is not registered here.
    auto sprite = std::make_unique<SpriteComponent>(*this);
    sprite->m_shadeName = "Fading";
    sprite->RebuildAnimationNameList();
    return sprite;
}

void SpriteComponent::Register()
{
    EnterSystem(this, &GraphicsSys::RegisterSprite);
}

void SpriteComponent::Unregister()
{
    LeaveSystem(this, &GraphicsSys::UnregisterSprite);
}

// In the "texture" element, followed by one "animN" element per animation.
const FieldList<SpriteComponent>& SpriteComponent::Fields()
{
    using S = SpriteComponent;
    // Built once, on the first call, and shared by all sprites.
    static const FieldList<S> list{
        // A registered sprite sits in the layer it was created in; it moves to the one read.
        Saved("layer", &S::m_layer)
            .ReadWith(
                [](S& sprite, pugi::xml_node texture)
                {
                    // Storing the number alone would leave a registered sprite filed under its old
                    // layer, so an attached owner's sprite goes through ChangeLayer. Otherwise
                    // there is no entry to move and the field is simply set.
                    const uint32_t layer = ReadUnsigned(texture.attribute("layer"));
                    if (sprite.m_owner && sprite.m_owner->m_attached)
                        GraphicsSys::Instance()->ChangeLayer(&sprite, layer);
                    else
                        sprite.m_layer = layer;
                }),
        Saved("curr_anim", &S::m_currAnim),
        Saved("curr_sprite", &S::m_currSprite).IntRow("Curr sprite", "##texVC"),
        Saved("time_per_frame", &S::m_timePerFrame).FloatRow("Time per frame", "##texMax"),
        NotSaved(&S::m_timer).FloatRow("Current time", "##texCur"),
        Saved("animating", &S::m_animating).CheckRow("Animate", "##animating"),
        Saved("repeat", &S::m_repeat).CheckRow("Repeat", "##repeat"),
        Saved("flipped", &S::m_flipped).CheckRow("Flipped", "##flipped"),
        Saved("onMask", &S::m_onMask).CheckRow("OnMask", "##onmask"),
        Saved("colour", &S::m_colour).ColourRow("Color", "Sprite Color Picker##3b", "SprColPicker##4"),
        Saved("custom_shade", &S::m_customShade).CheckRow("Custom Shader", "##customshade"),
        NotSaved(&S::m_shadeName).TextRow("Shader Name", "##customshader", 64),
    };
    return list;
}

void SpriteComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    const pugi::xml_node texture = component.child("texture");
    ReadFields(Fields(), *this, texture);

    // Loading replaces the animations, so reading into a used sprite does not append to its old
    // ones.
    m_animations.clear();
    const ResourceManager* resources = ResourceManager::Instance();
    // Only the first element is found by name. Each element after "anim0" is then taken as an
    // animation whatever it is called, so no other kind of element may follow it; without "anim0"
    // none are loaded.
    for (pugi::xml_node anim = texture.child("anim0"); anim; anim = anim.next_sibling())
        if (anim.type() == pugi::node_element)
            m_animations.push_back(
                resources->CopyAnimationKeepingName(anim.attribute("animationName").value()));
    RebuildAnimationNameList();
}

void SpriteComponent::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node texture = AppendComponentElement(parent).append_child("texture");
    WriteFields(Fields(), *this, texture);
    // Only names are written; Deserialize fetches the animations again from the resource manager
    // by name.
    for (size_t i = 0; i < m_animations.size(); ++i)
        texture.append_child(("anim" + std::to_string(i)).c_str())
            .append_attribute("animationName")
            .set_value(m_animations[i].m_name.c_str());
}

void SpriteComponent::RebuildAnimationNameList()
{
    m_animationNameList.Clear();
    for (const Animation& animation : m_animations)
        m_animationNameList.Add(animation.m_name);
    if (m_animations.empty())
        m_animationNameList.Add("None");
}

// The pointer leads into m_animations and goes stale when that vector changes. An animation
// without frames is still returned, with m_currSprite at 0, so callers must check the frame count
// before using a frame.
const Animation* SpriteComponent::ClampToCurrentAnimation()
{
    if (m_animations.empty())
        return nullptr;
    if (m_currAnim >= m_animations.size())
        m_currAnim = 0;
    const Animation& animation = m_animations[m_currAnim];
    if (m_currSprite >= animation.m_frameCount)
        m_currSprite = 0;
    return &animation;
}

bool SpriteComponent::AnimationStepAllowed(const Entity* selected) const
{
    // The null test keeps a sprite without an owner from counting as selected when nothing is
    // selected.
    const bool inPlayOrSelected = g_playing || (selected != nullptr && selected == m_owner);
    return inPlayOrSelected && !g_paused && m_animating && !m_animations.empty();
}

void SpriteComponent::StepAnimation(float dt)
{
    const Animation* animation = ClampToCurrentAnimation();
    if (!animation)
        return;
    m_timer += dt;
    if (m_timePerFrame > m_timer)
        return;
    // Subtracting instead of zeroing keeps the remainder: at 0.2 a frame, a timer of 0.15 plus a
    // dt of 0.1 advances one frame and leaves 0.05. After a long dt the surplus is worked off one
    // frame per call.
    m_timer -= m_timePerFrame;
    // Guards the remainder below against division by zero.
    if (animation->m_frameCount == 0)
        return;
    m_currSprite = (m_currSprite + 1) % animation->m_frameCount;
    // The test follows the advance: with four frames, a sprite started at 0 stops on reaching 3,
    // but one started at 3 wraps to 0 and plays through.
    if (!m_repeat && m_currSprite == animation->m_frameCount - 1)
        m_animating = false;
}

Mat4 SpriteComponent::CellTextureMatrix(const AnimationFrame& frame, bool flipped)
{
    const float uMax = static_cast<float>(frame.uMax);
    const float vMax = static_cast<float>(frame.vMax);
    float uOffset = frame.u / uMax;
    float uScale = 1.0f / uMax;
    if (flipped)
    {
        // Mirroring starts from the cell's right edge and runs backwards. In a sheet four cells
        // wide, cell 1 maps 0..1 to 0.25..0.5 normally and to 0.5..0.25 when flipped.
        uOffset = (frame.u + 1) / uMax;
        uScale = -1.0f / uMax;
    }
    // The scale applies first, shrinking the quad's 0..1 range to one cell, and the translation
    // then moves it to the chosen cell.
    return mat4::Multiply(mat4::Translate(uOffset, frame.v / vMax, 0.0f),
                          mat4::Scale(uScale, 1.0f / vMax, 1.0f));
}
