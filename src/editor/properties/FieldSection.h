#pragma once

#include "editor/FieldRows.h"
#include "editor/properties/Sections.h"
#include "entities/Entity.h"

#include <vector>

// The same component of every other selected entity, when the section acts on all of them
// ("Modify All").
template <class T> std::vector<T*> OtherSelected(const Entity& entity, const SectionContext& context)
{
    std::vector<T*> others;
    if (!context.modifyAll)
        return others;
    for (Entity* selected : context.selection)
        if (selected && selected != &entity)
            if (T* component = selected->GetComponent<T>())
                others.push_back(component);
    return others;
}

// A section that is only the rows of its class's field list (T::Fields()).
template <class T> void FieldSection(Entity& entity, GameComponent& component, const SectionContext& context)
{
    field_rows::Draw(T::Fields(), static_cast<T&>(component), OtherSelected<T>(entity, context));
}
