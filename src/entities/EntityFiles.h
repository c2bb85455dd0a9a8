#pragma once

#include <pugixml.hpp>

// The first child element of an entity element without "comp_type": the container of
// its child entities, whatever its name. Null when there is none.
pugi::xml_node FindChildContainer(pugi::xml_node entityElement);

// False when the entity family described by `entityElement`, taken to sit at `depth`,
// reaches deeper than Entity::kMaxDepth. Never recurses.
bool EntityElementWithinDepth(pugi::xml_node entityElement, int depth);
