/*
 * Owns the live entities in one list and carries them through creation, lookup, level reading and
 * writing, and destruction. Parents and children sit side by side in that list, while the family
 * links live in the entities themselves. Level and tag files both pass through the Serializer's
 * single document, so building one discards the other. The constructor fills the component
 * registry if needed and loads the tags; the destructor clears the entities, then the registry,
 * and saves changed tags last.
 */
#include "entities/FactorySys.h"

#include "core/BasePath.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"
#include "core/UserPaths.h"
#include "entities/ComponentRegistry.h"
#include "entities/EntityFiles.h"
#include "entities/EntityTags.h"

#include <algorithm>
#include <filesystem>

namespace
{
// A function-local static is built on first use, so a clearer can be handed in before any factory
// exists.
std::vector<std::pair<const void*, std::function<void()>>>& TableClearers()
{
    static std::vector<std::pair<const void*, std::function<void()>>> clearers;
    return clearers;
}
} // namespace

void FactorySys::AddTableClearer(const void* owner, std::function<void()> clear)
{
    // Leaves one clearer per owner; handing in a second replaces the first and moves it to the end
    // of the running order.
    RemoveTableClearer(owner);
    TableClearers().emplace_back(owner, std::move(clear));
}

void FactorySys::RemoveTableClearer(const void* owner)
{
    std::erase_if(TableClearers(), [owner](const auto& clearer) { return clearer.first == owner; });
}

FactorySys::FactorySys() : Systems("FactorySys")
{
    // The registry may still be filled by an earlier factory that was told to keep it.
    if (!ComponentRegistryFilled())
        RegisterAllComponents();
    if (EngineConfigured())
        m_tagFilePath = TagFilePath();
    LoadTags();
}

FactorySys::~FactorySys()
{
    Clear(false);
    if (!m_keepRegistry)
        ClearComponentRegistry();
    // Writing the tags uses the Serializer, which must therefore still exist when the factory
    // goes.
    SaveChangedTags();
    Log("FactorySys::Dtor::Success");
}

void FactorySys::Update(double) {}

void FactorySys::Clear(bool keepPersistent)
{
    if (!keepPersistent)
    {
        m_entities.clear();
        // A clearer must not add or remove clearers while it runs, as that would invalidate this
        // loop over the vector.
        for (const auto& [owner, clear] : TableClearers())
            clear();
        return;
    }
    // Each entity is judged by its own flag; a persistent parent does not keep a child that is not
    // persistent.
    m_entities.remove_if([](const std::unique_ptr<Entity>& entity) { return !entity->m_persistant; });
    // Renumbered from fresh counters: the kept names are assigned directly, in list order.
    g_nameCounts.clear();
    for (const std::unique_ptr<Entity>& entity : m_entities)
    {
        // Everything from the first '(' is dropped. The first entity of a base name gets it bare
        // and later ones count from 0: "Crate(4)", "Crate(7)" and "Crate" become "Crate",
        // "Crate(0)" and "Crate(1)".
        const std::string base = entity->m_name.substr(0, entity->m_name.find('('));
        const auto [count, inserted] = g_nameCounts.try_emplace(base, 0);
        entity->m_name = inserted ? base : base + "(" + std::to_string(count->second++) + ")";
    }
}

// Takes ownership without looking for duplicates, so an entity already in the list must not be
// passed again or it would be deleted twice; Contains answers that question. The returned pointer
// stays valid until the entity is destroyed.
Entity* FactorySys::AddEntity(std::unique_ptr<Entity> entity)
{
    m_entities.push_back(std::move(entity));
    return m_entities.back().get();
}

bool FactorySys::Contains(const Entity* entity) const
{
    // From the back: the entity asked about is usually the one just added.
    return std::any_of(m_entities.rbegin(), m_entities.rend(),
                       [entity](const std::unique_ptr<Entity>& live) { return live.get() == entity; });
}

Entity* FactorySys::CreateEntity(const std::string& name)
{
    return AddEntity(std::make_unique<Entity>(true, name));
}

void FactorySys::DestroyEntity(Entity* entity)
{
    // Only addresses are compared, so a pointer that is not in the list is never followed.
    const auto found =
        std::find_if(m_entities.begin(), m_entities.end(),
                     [entity](const std::unique_ptr<Entity>& live) { return live.get() == entity; });
    if (found != m_entities.end())
        m_entities.erase(found);
}

Entity* FactorySys::FindPlayer() const
{
    // List order decides: an entity merely named "Player" wins over a flagged one that comes
    // later.
    for (const std::unique_ptr<Entity>& entity : m_entities)
        if (entity->m_player || entity->m_name == "Player")
            return entity.get();
    return nullptr;
}

Entity* FactorySys::FindEntityByName(const std::string& name) const
{
    for (const std::unique_ptr<Entity>& entity : m_entities)
        if (entity->m_name == name)
            return entity.get();
    return nullptr;
}

Entity* FactorySys::FindEntityById(int32_t uid) const
{
    for (const std::unique_ptr<Entity>& entity : m_entities)
        if (entity->m_uid == uid)
            return entity.get();
    return nullptr;
}

std::vector<Entity*> FactorySys::FindEntitiesByTag(const std::string& tag) const
{
    std::vector<Entity*> tagged;
    for (const std::unique_ptr<Entity>& entity : m_entities)
        if (entity->m_tag == tag)
            tagged.push_back(entity.get());
    return tagged;
}

void FactorySys::AddTag(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    AddTagRecord(name, red, green, blue, alpha);
}

void FactorySys::RemoveTag(const std::string& name)
{
    RemoveTagRecord(name);
}

void FactorySys::LoadTags()
{
    if (m_tagFilePath.empty())
        return;
    // What a save cut short left beside the player's copy.
    if (const std::string writable = WritablePathFor(BasePath(), m_tagFilePath); !writable.empty())
        RemoveStaleSaveTemporary(WithXmlExtension(writable));
    // Once the player has changed the tags, their copy is the tag file.
    ReadTagFile(ReadablePathFor(BasePath(), m_tagFilePath));
}

bool FactorySys::SaveTags() const
{
    // Without a configured path there is nowhere sensible to write.
    if (m_tagFilePath.empty())
        return false;
    const std::string target = WritablePathFor(BasePath(), m_tagFilePath);
    if (target.empty())
    {
        LogError("Tags not saved: there is no folder for the player's files (neither XDG_DATA_HOME nor HOME "
                 "names one)");
        return false;
    }
    std::error_code error;
    // The error is not examined here; whether the tags could be written is left to WriteTagFile's
    // result.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    return WriteTagFile(target);
}

void FactorySys::SaveChangedTags() const
{
    // Tested before the file state, so an unreadable file is reported at exit only when there are
    // changes to lose.
    if (!g_tagsChanged || m_tagFilePath.empty())
        return;
    if (g_tagFileState == TagFileState::Unreadable)
    {
        LogError("Tag changes not saved: '" + m_tagFilePath +
                 "' could not be read whole and is left as it was");
        return;
    }
    SaveTags();
}

bool FactorySys::ValidateScene(pugi::xml_node scene) const
{
    // Each top-level entity sits at depth 0, so a family may occupy levels 0 to kMaxDepth
    // inclusive.
    for (pugi::xml_node element : scene.children())
        if (element.type() == pugi::node_element && !EntityElementWithinDepth(element, 0))
        {
            Log("FactorySys::ReadScene::Refused: entities nested too deep.");
            return false;
        }
    return true;
}

bool FactorySys::ReadScene(pugi::xml_node scene)
{
    // The whole scene is checked before the first entity is made; checking one at a time would
    // leave half a level behind on refusal.
    if (!ValidateScene(scene))
        return false;
    for (pugi::xml_node element : scene.children())
        if (element.type() == pugi::node_element)
            ReadEntityElement(element);
    return true;
}

Entity* FactorySys::ReadEntityElement(pugi::xml_node element)
{
    // Listed before it is read: Entity::ReadEntity then finds itself in the list and does not hand
    // itself over a second time, and its children are appended after it.
    Entity* entity = AddEntity(std::make_unique<Entity>(true, "Entity"));
    entity->ReadEntity(element);
    return entity;
}

void FactorySys::WriteEntities(pugi::xml_node parent) const
{
    // Children are in the list too, but WriteEntity does nothing for them; their parent writes
    // them inside its own element.
    for (const std::unique_ptr<Entity>& entity : m_entities)
        entity->WriteEntity(parent);
}

void FactorySys::BuildScene()
{
    pugi::xml_document& document = Serializer::Instance()->Document();
    // Invalidates every node still held from the document's earlier contents, such as a scene just
    // loaded.
    document.reset();
    WriteEntities(document.append_child("scene"));
}

bool FactorySys::SaveDocument(const std::string& path)
{
    const std::string target = WithXmlExtension(path);
    Log("saving");
    // Writes whatever the shared document holds now, so nothing may use the Serializer between
    // BuildScene and this call; saving the tags, for one, would replace the scene.
    return SaveDocumentReplacing(Serializer::Instance()->Document(), target);
}

bool FactorySys::SaveLevel(const std::string& path)
{
    BuildScene();
    return SaveDocument(path);
}

Entity* FactorySys::InstantiateArchetype(const Entity& archetype)
{
    Entity* root = AddEntity(std::make_unique<Entity>(archetype, true, false, false));
    InstantiateChildren(archetype, root);
    return root;
}

// Walks the template depth first, listing each copy before linking it to its parent's copy. A root
// R with children A (itself holding A1) and B is appended as R, A, A1, B.
void FactorySys::InstantiateChildren(const Entity& source, Entity* copy)
{
    for (const Entity* child : source.m_children)
    {
        Entity* childCopy = AddEntity(std::make_unique<Entity>(*child, true, false, false));
        copy->AddChild(childCopy);
        InstantiateChildren(*child, childCopy);
    }
}
