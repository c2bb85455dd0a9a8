/*
 * Switches the sprites and button scripts of menu entities on and off, and holds the flag that
 * tells the menus whether the keys or the pointer lead. Showing and enabling are separate
 * switches, so a button can stay in view while it is disabled. The entity helpers look the
 * component up on each call and skip the work when the entity or the component is missing, so
 * callers need no checks of their own.
 */
#include "scripts/menus/MenuEntities.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/Cursor.h"
#include "scripts/menus/Button.h"

namespace menu
{
namespace
{
void SetSpriteEnabled(Entity* entity, bool enabled)
{
    if (SpriteComponent* sprite = entity ? entity->GetComponent<SpriteComponent>() : nullptr)
        sprite->m_enabled = enabled;
}

void SetButtonEnabled(Entity* button, bool enabled)
{
    if (Button* script = button ? button->GetComponent<Button>() : nullptr)
        script->m_enabled = enabled;
}
} // namespace

void Show(Entity* entity)
{
    SetSpriteEnabled(entity, true);
}

void Hide(Entity* entity)
{
    SetSpriteEnabled(entity, false);
}

void Enable(Entity* button)
{
    SetButtonEnabled(button, true);
}

void Disable(Entity* button)
{
    SetButtonEnabled(button, false);
}

void ShowAndEnable(Entity* button)
{
    Show(button);
    Enable(button);
}

void HideAndDisable(Entity* button)
{
    Hide(button);
    Disable(button);
}

bool IsEnabled(const Entity* button)
{
    const Button* script = button ? button->GetComponent<Button>() : nullptr;
    // The entity's own active flag counts too: an inactive button is not on offer even while its
    // script is enabled.
    return script && script->m_enabled && button->m_active;
}

void InitButton(Entity* button)
{
    if (Button* script = button ? button->GetComponent<Button>() : nullptr)
        script->Init();
}

void SetLayer(Entity* entity, uint32_t layer)
{
    if (SpriteComponent* sprite = entity ? entity->GetComponent<SpriteComponent>() : nullptr)
        GraphicsSys::Instance()->ChangeLayer(sprite, layer);
}

Entity* LastChildTagged(const Entity* parent, const std::string& tag)
{
    Entity* found = nullptr;
    if (parent)
        for (Entity* child : parent->m_children)
            if (child && child->m_tag == tag)
                found = child;
    // The loop does not stop at a match, so among children sharing a tag the last one wins.
    return found;
}

Vec3 PositionOf(const Entity* entity)
{
    const TransformComponent* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetPosition() : Vec3{};
}

namespace
{
bool s_keysLead = false;
} // namespace

void LetKeysLead(bool keysLead)
{
    s_keysLead = keysLead;
}

bool KeysLead()
{
    return s_keysLead;
}

void ShowCursor()
{
    // The call is itself the step, so it runs at least once. If it raises the count by one, a
    // count of -3 takes three calls to reach 0.
    while (platform::ShowCursor(true) < 0)
    {
    }
}

void HideCursor()
{
    while (platform::ShowCursor(false) >= 0)
    {
    }
}
} // namespace menu
