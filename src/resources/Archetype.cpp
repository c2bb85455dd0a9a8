#include "resources/Archetype.h"

#include "entities/FactorySys.h"

Archetype::Archetype(std::string name, std::string path, ResourceKind kind)
    : Resource(std::move(name), std::move(path), kind), m_template(new Entity(false, ""))
{
    // An unreadable file is reported by the reader and leaves the template empty.
    m_template->LoadArchetype(m_path);
}

Archetype::Archetype(const Archetype& other)
    : Resource(other), m_template(new Entity(*other.m_template, false, true, false))
{
}

std::unique_ptr<Resource> Archetype::Clone() const
{
    return std::unique_ptr<Resource>(new Archetype(*this));
}

Entity* Archetype::Instantiate() const
{
    return FactorySys::Instance()->InstantiateArchetype(*m_template);
}
