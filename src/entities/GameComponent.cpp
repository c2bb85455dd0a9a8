/*
 * Builds the opening part of a component's XML element, its type and then its enabled flag, for
 * derived classes to extend, and reads that flag back.
 */
#include "entities/GameComponent.h"

#include "entities/XmlValues.h"

pugi::xml_node GameComponent::AppendTypedElement(pugi::xml_node parent) const
{
    pugi::xml_node component = parent.append_child("component");
    component.append_attribute("comp_type").set_value(m_typeName.c_str());
    return component;
}

pugi::xml_node GameComponent::AppendComponentElement(pugi::xml_node parent) const
{
    pugi::xml_node component = AppendTypedElement(parent);
    WriteBool(component.append_child("enabled").append_attribute("comp_enabled"), m_enabled);
    return component;
}

void GameComponent::ReadEnabled(pugi::xml_node component)
{
    // pugixml gives null handles for absent nodes, so this chain needs no checks.
    m_enabled = ReadBool(component.child("enabled").attribute("comp_enabled"));
}
