#pragma once

#include "entities/Entity.h"
#include "resources/Resource.h"

// An entity template read from an archetype file. The template is detached: it only
// holds data, and it owns its children.
class Archetype : public Resource
{
public:
    // Reads the file into an empty template; an unreadable file leaves it empty.
    Archetype(std::string name, std::string path, ResourceKind kind = ResourceKind::Archetype);

    // A copy whose template is a copy of this template's family.
    std::unique_ptr<Resource> Clone() const override;
    void ShowPreview() const override {}

    // A live copy of the template and its family in the factory's list; returns the root.
    Entity* Instantiate() const;

    EntityFamily m_template;

private:
    Archetype(const Archetype& other);
};
