#include "editor/PropertiesPanel.h"

#include "core/AppHost.h"
#include "core/NameList.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/EntityTags.h"

#include <algorithm>
#include <imgui.h>

namespace
{
// Links an add code to its pop-up. The title doubles as the ImGui id for opening and drawing it,
// so titles must differ from each other.
struct PopupText
{
    int32_t code;
    const char* title;
    const char* text;
};

constexpr PopupText kPopups[] = {
    {-1, "Component does not exist",
     "Component does not exist.\n Inform Vemund, you should not see this popup.\n\n"},
    {-2, "Another Collider already exists", "Unable to add another collider component.\n\n"},
    {-3, "Component already exists",
     "Component already exists.\n Inform Vemund, you should not see this popup. \n\n"},
    {-4, "No Rigidbody component", "Entity does not have a Rigidbody component attached.\n\n"},
    {-5, "No Camera component", "The entity does not have a camera component attached.\n\n"},
};

// Gives null for a code without an entry, 0 included, which DrawPopup uses to tell that nothing is
// open.
const PopupText* FindPopup(int32_t code)
{
    for (const PopupText& popup : kPopups)
        if (popup.code == code)
            return &popup;
    return nullptr;
}

// "None" and then every tag, as the tag combo lists them.
NameList TagNames()
{
    NameList names;
    // Placed first so that index 0 is "None", the entry EntityRows falls back to. The loop skips a
    // tag of that name to avoid listing it twice.
    names.Add("None");
    for (const auto& [name, record] : g_tags)
        if (name != "None")
            names.Add(name);
    return names;
}

NameList RegisteredNames()
{
    NameList names;
    for (const auto& [typeName, prototype] : g_componentRegistry)
        names.Add(typeName);
    return names;
}
} // namespace

const char* PropertiesPanel::PopupTitle(int32_t code)
{
    const PopupText* popup = FindPopup(code);
    return popup ? popup->title : nullptr;
}

int32_t PropertiesPanel::AddToAll(const std::vector<Entity*>& selection, const std::string& typeName)
{
    int32_t shown = 0;
    // A failure doesn't stop the loop, and null entries are skipped. If three entities give -2,
    // success and -4, the second keeps its new component and -4 is returned.
    for (Entity* entity : selection)
        if (entity)
            if (const int32_t code = entity->AddComponent(typeName); code != Entity::kAdded)
                shown = code;
    return shown;
}

void PropertiesPanel::Draw(LevelEditor& editor)
{
    const float w = static_cast<float>(TheApp().WindowWidth());
    const float h = static_cast<float>(TheApp().WindowHeight());
    // Docked on the right between the menu bar and the status line, wide enough at
    // 1280 x 720 for its numbers and buttons; the designer drags its left edge to resize.
    const float top = ImGui::GetFrameHeight();
    const float height = h - 2.0f * top;
    const float width =
        std::clamp(m_width > 0.0f ? m_width : kInitialWidth, kMinWidth, std::max(kMinWidth, 0.6f * w));
    ImGui::SetNextWindowPos(ImVec2(w - width, top));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWidth, height),
                                        ImVec2(std::max(kMinWidth, 0.6f * w), height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_HorizontalScrollbar |
                                   ImGuiWindowFlags_AlwaysVerticalScrollbar;
    const bool open = ImGui::Begin("Object Properties", nullptr, flags);
    // Resizing by the left edge moves the window; the next frame docks it again.
    if (ImGui::GetWindowWidth() != width)
        m_width = ImGui::GetWindowWidth();
    m_shownWidth = ImGui::GetWindowWidth();
    if (open && editor.Selected())
    {
        Entity& entity = *editor.Selected();
        // Each entity's rows have ids of their own: a field being typed in when another
        // entity gets selected must not write its text into the other entity's field.
        ImGui::PushID(entity.m_uid);
        EntityRows(editor, entity);
        DrawSections(entity, SectionContext{editor.Selection(), editor.m_modifyAllTransforms});
        ImGui::Separator();
        AddRemoveRows(editor, entity);
        ImGui::PopID();
    }
    DrawPopup();
    ImGui::End();
}

void PropertiesPanel::EntityRows(LevelEditor& editor, Entity& entity)
{
    ImGui::TextUnformatted("Name :");
    ImGui::SameLine();
    char name[kNameChars + 1] = {};
    entity.m_name.copy(name, kNameChars);
    ImGui::SetNextItemWidth(-1.0f);
    const bool entered =
        ImGui::InputText("##entityname", name, sizeof name, ImGuiInputTextFlags_EnterReturnsTrue);
    // Applied when the typing ends: each keystroke would take a number of its own.
    if ((entered || ImGui::IsItemDeactivatedAfterEdit()) && *name && entity.m_name != name)
        entity.SetName(name);
    if (rows::Checkbox("Persistant", "##entityispersistant", entity.m_persistant))
        entity.PropagatePersistence();
    rows::Checkbox("Active", "##entityactive", entity.m_active);
    rows::Checkbox("Is Player", "##entityisplayer", entity.m_player);

    const NameList tags = TagNames();
    int index = 0;
    for (size_t i = 0; i < tags.m_names.size(); ++i)
        if (tags.m_names[i] == entity.m_tag)
            index = static_cast<int>(i);
    if (rows::Combo("Tag :", "##entitytag", index, tags))
        entity.m_tag = sections::NameAt(tags, index);
    if (ImGui::Button("Manage##1"))
        editor.m_showTagManager = true;
    rows::Checkbox("Modify All trans", "##modifyalltrans", editor.m_modifyAllTransforms);
}

void PropertiesPanel::AddRemoveRows(LevelEditor& editor, Entity& entity)
{
    const NameList registered = RegisteredNames();
    int& toAdd = sections::Picked("##comptoadd", registered.m_names.size());
    rows::Combo("Component to add ", "##comptoadd", toAdd, registered);
    if (ImGui::Button("Add Component") && !registered.Empty())
        if (const int32_t code = AddToAll(editor.Selection(), registered.m_names[toAdd]))
            RequestPopup(code);

    // Entity keeps "No Components" in the list while it holds none; there is nothing to remove then.
    const NameList& present = entity.PresentComponents();
    const bool holdsAny = !entity.m_components.empty() || !entity.m_scripts.empty();
    int& toRemove = sections::Picked("##comptorm", present.m_names.size());
    rows::Combo("Component to Rm ", "##comptorm", toRemove, present);
    if (ImGui::Button("Remove Component") && holdsAny && !present.Empty())
        entity.RemoveComponent(present.m_names[toRemove]);
}

void PropertiesPanel::DrawPopup()
{
    // A request is used up in one pass, so OpenPopup is called once per failure and not on each
    // frame. A request of -2 sets m_open to -2 and m_requested to 0, and pressing OK sets m_open
    // to 0. A code without a title opens nothing.
    if (m_requested != 0)
    {
        // A new request replaces the one open: the last failure is the one shown.
        if (m_open != 0 && m_open != m_requested)
            m_open = 0;
        if (const char* title = PopupTitle(m_requested))
        {
            ImGui::OpenPopup(title);
            m_open = m_requested;
        }
        m_requested = 0;
    }
    const PopupText* popup = FindPopup(m_open);
    if (!popup)
        return;
    // False means ImGui no longer has the pop-up open, and the else branch then clears m_open to
    // match. EndPopup belongs only to the true case.
    if (ImGui::BeginPopupModal(popup->title, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted(popup->text);
        if (ImGui::Button("OK", ImVec2(120, 0)))
        {
            ImGui::CloseCurrentPopup();
            m_open = 0;
        }
        ImGui::EndPopup();
    }
    else
        m_open = 0;
}
