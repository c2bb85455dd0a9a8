#include "graphics/SpriteComponent.h"

#include "engine/Globals.h"
#include "entities/Entity.h"
#include "graphics/GraphicsSys.h"

SpriteComponent::SpriteComponent() : GameComponent(ComponentKind::Sprite, kTypeName)
{
    RebuildAnimationNameList();
}

std::unique_ptr<GameComponent> SpriteComponent::Create(Entity* owner, bool registerWithSystem) const
{
    auto sprite = std::make_unique<SpriteComponent>();
    sprite->m_owner = owner;
    if (registerWithSystem)
        sprite->Register();
    return sprite;
}

std::unique_ptr<GameComponent> SpriteComponent::Clone(Entity* owner, bool registerWithSystem) const
{
    auto sprite = std::make_unique<SpriteComponent>(*this);
    sprite->m_owner = owner;
    sprite->m_shadeName = "Fading";
    sprite->RebuildAnimationNameList();
    if (registerWithSystem)
        sprite->Register();
    return sprite;
}

void SpriteComponent::Register()
{
    if (m_owner)
        GraphicsSys::Instance()->RegisterSprite(this);
}

void SpriteComponent::Unregister()
{
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->UnregisterSprite(this);
}

void SpriteComponent::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
    RebuildAnimationNameList();
}

void SpriteComponent::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent);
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
