#include "graphics/SpriteComponent.h"

#include "core/Globals.h"
#include "entities/Entity.h"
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

void SpriteComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    const pugi::xml_node texture = component.child("texture");
    const uint32_t layer = ReadUnsigned(texture.attribute("layer"));
    m_currAnim = ReadUnsigned(texture.attribute("curr_anim"));
    m_currSprite = ReadUnsigned(texture.attribute("curr_sprite"));
    m_timePerFrame = ReadFloat(texture.attribute("time_per_frame"));
    m_animating = ReadBool(texture.attribute("animating"));
    m_repeat = ReadBool(texture.attribute("repeat"));
    m_flipped = ReadBool(texture.attribute("flipped"));
    m_onMask = ReadBool(texture.attribute("onMask"));
    m_customShade = ReadBool(texture.attribute("custom_shade"));
    const pugi::xml_node colour = texture.child("colour");
    m_colour.r = static_cast<uint8_t>(ReadUnsigned(colour.attribute("red"), 255));
    m_colour.g = static_cast<uint8_t>(ReadUnsigned(colour.attribute("green"), 255));
    m_colour.b = static_cast<uint8_t>(ReadUnsigned(colour.attribute("blue"), 255));
    m_colour.a = static_cast<uint8_t>(ReadUnsigned(colour.attribute("alpha"), 255));

    // A registered sprite sits in the layer it was created in; move it to the one read.
    if (m_owner && m_owner->m_attached)
        GraphicsSys::Instance()->ChangeLayer(this, layer);
    else
        m_layer = layer;

    m_animations.clear();
    const ResourceManager* resources = ResourceManager::Instance();
    for (pugi::xml_node anim = texture.child("anim0"); anim; anim = anim.next_sibling())
        if (anim.type() == pugi::node_element)
            m_animations.push_back(
                resources->CopyAnimationKeepingName(anim.attribute("animationName").value()));
    RebuildAnimationNameList();
}

void SpriteComponent::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node texture = AppendComponentElement(parent).append_child("texture");
    texture.append_attribute("layer").set_value(m_layer);
    texture.append_attribute("curr_anim").set_value(m_currAnim);
    texture.append_attribute("curr_sprite").set_value(m_currSprite);
    WriteFloat(texture.append_attribute("time_per_frame"), m_timePerFrame);
    WriteBool(texture.append_attribute("animating"), m_animating);
    WriteBool(texture.append_attribute("repeat"), m_repeat);
    WriteBool(texture.append_attribute("flipped"), m_flipped);
    WriteBool(texture.append_attribute("onMask"), m_onMask);
    WriteBool(texture.append_attribute("custom_shade"), m_customShade);
    pugi::xml_node colour = texture.append_child("colour");
    colour.append_attribute("red").set_value(m_colour.r);
    colour.append_attribute("green").set_value(m_colour.g);
    colour.append_attribute("blue").set_value(m_colour.b);
    colour.append_attribute("alpha").set_value(m_colour.a);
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
    m_timer -= m_timePerFrame;
    if (animation->m_frameCount == 0)
        return;
    m_currSprite = (m_currSprite + 1) % animation->m_frameCount;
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
        uOffset = (frame.u + 1) / uMax;
        uScale = -1.0f / uMax;
    }
    return mat4::Multiply(mat4::Translate(uOffset, frame.v / vMax, 0.0f),
                          mat4::Scale(uScale, 1.0f / vMax, 1.0f));
}
