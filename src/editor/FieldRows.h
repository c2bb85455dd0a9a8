#pragma once

#include "entities/FieldList.h"

#include <vector>

// The properties-panel rows of a field list (entities/FieldList.h), in list order: one row
// for each field that has one, built from the rows of editor/PropertyRows.h. Immediate mode:
// call every frame.
namespace field_rows
{
// Draws the row of `spec` over `values` (one value; a float vector row gets one per float it
// spans). True when the user changed a value this frame.
bool Draw(const FieldSpec& spec, const std::vector<FieldPtr>& values);

// The rows of `list` for `object`; true when one changed a value. A change in a field marked
// allSelected goes to the same field of every object in `others` too.
template <class T> bool Draw(const FieldList<T>& list, T& object, const std::vector<T*>& others = {})
{
    bool any = false;
    const std::vector<Field<T>>& fields = list.fields;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const Field<T>& field = fields[i];
        if (!field.spec.HasRow() || !field.member)
            continue;
        // A float vector row edits this field and the float fields after it.
        size_t span = 1;
        if (field.spec.row == FieldRow::Vector && std::holds_alternative<float T::*>(*field.member))
            span = static_cast<size_t>(field.spec.count);
        std::vector<FieldPtr> values;
        for (size_t k = i; k < i + span && k < fields.size(); ++k)
            values.push_back(fields[k].Of(object));
        if (!Draw(field.spec, values))
            continue;
        any = true;
        if (field.changed)
            field.changed(object);
        if (!field.spec.allSelected)
            continue;
        for (T* other : others)
        {
            if (!other || other == &object)
                continue;
            for (size_t k = i; k < i + values.size(); ++k)
                fields[k].Copy(object, *other);
            if (field.changed)
                field.changed(*other);
        }
    }
    return any;
}
} // namespace field_rows
