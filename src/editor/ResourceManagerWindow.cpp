/*
 * Lists the loaded resources as buttons under collapsing headers and turns a press into an editor
 * action. Draw runs every frame: ItemButtons gives the pressed name, and Draw passes it to
 * OpenLevel, PlaceArchetype, the editor's highlight or the animation tools. The editor's flags
 * decide whether the window shows and whether the level list is forced open, while m_wasShown lets
 * Draw notice the frame in which it opens. The animation tools are drawn from here too, with or
 * without the window.
 */
#include "editor/ResourceManagerWindow.h"

#include "core/AppHost.h"
#include "core/Log.h"
#include "editor/LevelEditor.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "resources/Archetype.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"

#include <imgui.h>

namespace
{
// One button per name, 95 % of the window wide; the pressed name, or empty.
template <class Names> std::string ItemButtons(const Names& names)
{
    // A copy, not a reference into the container, so the name stays valid if the action that
    // follows changes the list.
    std::string pressed;
    const float width = ImGui::GetWindowWidth() * 0.95f;
    for (const auto& item : names)
    {
        // Takes both plain lists of strings and maps, whose key is the name. The explicit return
        // type keeps this a reference to the item instead of a copy.
        const std::string& name = [&]() -> const std::string&
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string>)
                return item;
            else
                return item.first;
        }();
        // ImGui does not display "##", but it counts towards the id, so the label is never an
        // empty string.
        if (ImGui::Button((name + "##").c_str(), ImVec2(width, 0.0f)))
            pressed = name;
    }
    return pressed;
}
} // namespace

// The texture coordinates span the whole image, which is stretched to the square whatever its
// proportions. The white tint leaves the colours alone and the border has zero alpha.
void DrawSpritePreview(const SpriteResource& sprite)
{
    if (!ImGui::GetCurrentContext() || !sprite.Texture())
        return;
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(sprite.Texture())),
                 ImVec2(500.0f, 500.0f), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f),
                 ImVec4(1.0f, 1.0f, 1.0f, 1.0f), ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
}

void ResourceManagerWindow::Draw(LevelEditor& editor)
{
    if (editor.m_showResources)
    {
        ResourceManager* resources = ResourceManager::Instance();
        // The level files are read afresh each time the window opens: levels saved or
        // copied in since show up.
        if (!m_wasShown)
            resources->ReloadLevelList();
        const float width = static_cast<float>(TheApp().WindowWidth());
        ImGui::SetNextWindowPos(ImVec2(0.2f * width + 10.0f, 30.0f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(320.0f, 480.0f), ImGuiCond_FirstUseEver);
        if (ImGui::Begin("Resource Manager", &editor.m_showResources))
        {
            // Opened once for the request; the user may close it again at once.
            if (editor.m_resourcesFocusLevels)
                ImGui::SetNextItemOpen(true, ImGuiCond_Always);
            // Cleared only when the contents are drawn: a request made while the window is
            // collapsed waits until it is expanded.
            editor.m_resourcesFocusLevels = false;
            if (ImGui::CollapsingHeader("Level Files"))
                if (const std::string name = ItemButtons(resources->LevelList()); !name.empty())
                    OpenLevel(editor, name);
            if (ImGui::CollapsingHeader("Archetypes"))
                if (const std::string name = ItemButtons(resources->Archetypes()); !name.empty())
                    PlaceArchetype(editor, name);
            if (ImGui::CollapsingHeader("Audio Resources"))
                if (const std::string name = ItemButtons(resources->AudioResources()); !name.empty())
                    editor.SetHighlightedResource(ResourceKind::Audio, name);
            if (ImGui::CollapsingHeader("Sprite Resources"))
                if (const std::string name = ItemButtons(resources->SpriteResources()); !name.empty())
                {
                    editor.SetHighlightedResource(ResourceKind::Sprite, name);
                    m_tools.OpenSheet(editor, name);
                }
            if (ImGui::CollapsingHeader("Animation Resources"))
                if (const std::string name = ItemButtons(resources->AnimationResources()); !name.empty())
                    m_tools.OpenAnimation(editor, name);
            // The pressed name is dropped: shaders are only listed.
            if (ImGui::CollapsingHeader("Shader Resources"))
                ItemButtons(resources->ShaderResources());
        }
        ImGui::End();
    }
    // Read after Begin, which clears the flag when the user closes the window, so the next opening
    // counts as new and reloads the level list.
    m_wasShown = editor.m_showResources;
    m_tools.Draw(editor);
}

// Takes the bare file name from the list and resolves it through LevelPath. Dropping the focus
// request keeps the next Draw from forcing the level list open again.
void ResourceManagerWindow::OpenLevel(LevelEditor& editor, const std::string& fileName)
{
    editor.m_resourcesFocusLevels = false;
    editor.OpenLevel(ResourceManager::Instance()->LevelPath(fileName));
    GraphicsSys::Instance()->UpdateProjection();
}

// Returns the placed and selected entity, or null for an unknown name, an empty entry or an
// archetype without a template; those leave the highlight as it was. If Instantiate gives nothing,
// the archetype stays highlighted but the selection does not change.
Entity* ResourceManagerWindow::PlaceArchetype(LevelEditor& editor, const std::string& name)
{
    const auto& archetypes = ResourceManager::Instance()->Archetypes();
    const auto found = archetypes.find(name);
    if (found == archetypes.end() || !found->second || !found->second->m_template)
        return nullptr;
    editor.SetHighlightedResource(ResourceKind::Archetype, name);
    Entity* placed = found->second->Instantiate();
    if (!placed)
    {
        LogError("Archetype '" + name + "' has nothing to place.");
        return nullptr;
    }
    if (auto* transform = placed->GetComponent<TransformComponent>())
        if (const Camera* camera = editor.EditorCamera())
        {
            const Vec3 at = camera->Position();
            // Only x and y come from the camera; the entity keeps its own depth. A camera at (12,
            // 5, -10) and an entity at z 2 give (12, 5, 2). Without a transform or an editor
            // camera it stays where it was created.
            transform->SetPosition(at.x, at.y, transform->GetPosition().z);
        }
    editor.Select(placed);
    return placed;
}
