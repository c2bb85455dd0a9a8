// The level and archetype file forms of an entity: writers and tolerant readers.
#include "entities/EntityFiles.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/XmlValues.h"

#include <set>
#include <string>
#include <vector>

namespace
{
const char* const kEntityElement = "entity_name";
const char* const kArchetypeRoot = "archetype";
const char* const kArchetypeEntity = "archetype_ID";
const char* const kChildren = "children";
const char* const kExtraChildren = "extra_children"; // the level format's name for grandchildren

void WriteEntityAttributes(pugi::xml_node element, const Entity& entity)
{
    element.append_attribute("name").set_value(entity.m_name.c_str());
    WriteBool(element.append_attribute("player"), entity.m_player);
    element.append_attribute("tag").set_value(entity.m_tag.c_str());
    WriteBool(element.append_attribute("persistant"), entity.m_persistant);
}

void WriteUnknownAfter(pugi::xml_node element, const Entity& entity, const std::string& after)
{
    for (const Entity::UnknownComponent& unknown : entity.m_unknownComponents)
        if (unknown.after == after)
            element.append_copy(unknown.element->document_element());
}

void WriteComponents(pugi::xml_node element, const Entity& entity)
{
    WriteUnknownAfter(element, entity, "");
    for (const auto& [typeName, component] : entity.m_components)
    {
        component->Serialize(element);
        WriteUnknownAfter(element, entity, typeName);
    }
    for (const auto& [typeName, script] : entity.m_scripts)
    {
        script->Serialize(element);
        WriteUnknownAfter(element, entity, typeName);
    }
}

std::shared_ptr<const pugi::xml_document> CopyOf(pugi::xml_node element)
{
    auto copy = std::make_shared<pugi::xml_document>();
    copy->append_copy(element);
    return copy;
}
} // namespace

pugi::xml_node FindChildContainer(pugi::xml_node entityElement)
{
    for (pugi::xml_node child : entityElement.children())
        if (child.type() == pugi::node_element && !child.attribute("comp_type"))
            return child;
    return {};
}

bool EntityElementWithinDepth(pugi::xml_node entityElement, int depth)
{
    // Iterative: the files this guards against are exactly the ones too deep to recurse into.
    std::vector<std::pair<pugi::xml_node, int>> pending{{entityElement, depth}};
    while (!pending.empty())
    {
        const auto [element, level] = pending.back();
        pending.pop_back();
        if (level > Entity::kMaxDepth)
            return false;
        for (pugi::xml_node child : FindChildContainer(element).children())
            if (child.type() == pugi::node_element)
                pending.emplace_back(child, level + 1);
    }
    return true;
}

void Entity::WriteEntity(pugi::xml_node parent) const
{
    if (!m_isChild)
        WriteElement(parent, kChildren);
}

void Entity::WriteChild(pugi::xml_node parent) const
{
    WriteElement(parent, kExtraChildren);
}

void Entity::WriteElement(pugi::xml_node parent, const char* containerName) const
{
    pugi::xml_node element = parent.append_child(kEntityElement);
    WriteEntityAttributes(element, *this);
    WriteComponents(element, *this);
    if (m_children.empty())
        return;
    pugi::xml_node container = element.append_child(containerName);
    for (const Entity* child : m_children)
        child->WriteChild(container);
}

pugi::xml_node Entity::ReadHeaderAndComponents(pugi::xml_node element)
{
    // The name is the first attribute, whatever it is called.
    const std::string name = element.first_attribute().value();
    if (m_attached)
        SetName(name);
    else
        m_name = name;
    m_player = ReadBool(element.attribute("player"));
    m_tag = element.attribute("tag").value();
    m_persistant = ReadBool(element.attribute("persistant"));
    // A collider brings its rigid body before the body's own element is reached (the
    // names sort that way), so a body already present but not yet read still takes
    // its saved values; a second element of the same type is skipped.
    // What the entity holds already (a second element of an archetype file) keeps its
    // values: only components this element brings are read.
    std::set<std::string> read;
    for (const auto* held : {&m_components, &m_scripts})
        for (const auto& [typeName, component] : *held)
            read.insert(typeName);
    std::string lastKnown;
    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute type = child.attribute("comp_type");
        if (!type)
            return child; // the children's container; anything after it is ignored
        const std::string typeName = type.value();
        if (!FindPrototype(typeName))
        {
            LogError("Entity \"" + name + "\": component type \"" + typeName +
                     "\" is not known to this build; it is kept as read and saved back");
            m_unknownComponents.push_back({lastKnown, CopyOf(child)});
            continue;
        }
        lastKnown = typeName;
        if (read.count(typeName))
        {
            Log("Component already exists within this entity.");
            continue;
        }
        // A body brought by its collider is present already and only needs its values.
        if (GetComponent(typeName) || AddComponent(typeName) == kAdded)
        {
            read.insert(typeName);
            GetComponent(typeName)->Deserialize(child);
        }
    }
    return {};
}

void Entity::ReadEntity(pugi::xml_node element)
{
    ReadElement(element, true, Depth(), false);
}

void Entity::ReadChild(pugi::xml_node element, bool attach)
{
    ReadElement(element, attach, Depth(), false);
}

void Entity::ReadElement(pugi::xml_node element, bool attach, int depth, bool unlisted)
{
    const pugi::xml_node container = ReadHeaderAndComponents(element);
    // A child made by the reader is known not to be listed: asking the factory would
    // scan its whole list for every child, quadratic in a wide family.
    if (attach && unlisted)
        FactorySys::Instance()->AddEntity(std::unique_ptr<Entity>(this));
    else if (attach)
        JoinFactoryList();
    if (container)
        ReadChildren(container, attach, depth);
}

void Entity::ReadChildren(pugi::xml_node container, bool attach, int depth)
{
    if (depth + 1 > kMaxDepth)
    {
        Log("Entity::ReadChildren::Refused: entities nested too deep are not read.");
        return;
    }
    for (pugi::xml_node element : container.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        // Linked before it is read, so that its stored relative position becomes
        // absolute again and a save writes back exactly what was read.
        auto* child = new Entity(attach, attach ? "Entity" : "");
        if (!AddChild(child) && !attach)
        {
            delete child;
            continue;
        }
        child->ReadElement(element, attach, depth + 1, true);
    }
}

void Entity::JoinFactoryList()
{
    FactorySys* factory = FactorySys::Instance();
    if (!factory->Contains(this))
        factory->AddEntity(std::unique_ptr<Entity>(this));
}

bool Entity::SaveArchetype(const std::string& path) const
{
    Log("saving...");
    pugi::xml_document& document = Serializer::Instance()->Document();
    document.reset();
    pugi::xml_node element = document.append_child(kArchetypeRoot).append_child(kArchetypeEntity);
    WriteEntityAttributes(element, *this);
    WriteComponents(element, *this);
    if (!m_children.empty())
    {
        pugi::xml_node container = element.append_child(kChildren);
        for (const Entity* child : m_children)
            child->WriteChild(container);
    }
    return SaveDocumentReplacing(document, WithXmlExtension(path));
}

bool Entity::LoadArchetype(const std::string& path)
{
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(path))
    {
        Log("file failed to be loaded.");
        return false;
    }
    const pugi::xml_node root = serializer->Document().child(kArchetypeRoot);
    if (!root)
    {
        Log("file failed to be loaded.");
        return false;
    }
    for (pugi::xml_node element : root.children())
        if (element.type() == pugi::node_element && !EntityElementWithinDepth(element, Depth()))
        {
            Log("file failed to be loaded: entities nested too deep.");
            return false;
        }
    for (pugi::xml_node element : root.children())
        if (element.type() == pugi::node_element)
            ReadElement(element, false, Depth(), false);
    return true;
}
