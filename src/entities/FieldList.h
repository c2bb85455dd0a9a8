#pragma once

#include "core/Colour.h"
#include "core/Vec.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// Each component and script declares its fields once, in a FieldList: where a value sits in
// the file, the member that holds it, what a missing value reads as, and the row the editor
// shows for it. ReadFields and WriteFields below work from the list, and so do the
// properties panel's rows (editor/FieldRows.h). A value whose reading or writing is special
// names its own functions in the list, so that the file keeps its order. Plain data: nothing
// here knows the editor.

// The kind of row the editor draws for a field; None: the field has no row.
enum class FieldRow : uint8_t
{
    None,
    Float,    // text field with - and + buttons
    Int,      // the same for a whole number; an unsigned member takes no value below 0
    Vector,   // float fields applied on Enter: a Vec3, or a float and the fields after it
    Checkbox, //
    Combo,    // over `items`; the member holds the entry's index
    Colour,   // swatch and picker
    Text,     //
    Drag,     // horizontal drag
    Slider,   // slider with a power curve
};

// What a value reads as when the file lacks it.
enum class FieldMissing : uint8_t
{
    Zero,           // 0, false or empty, as the file conventions say (a value that does not parse too)
    Default,        // the class's default; so does a number that does not parse as a whole
    DefaultElement, // a Vec3: the default when its element is missing, 0 for a missing attribute
    Checked,        // 0; a value that is not a finite number reads as the default and is logged
};

// The values a row takes; a value typed outside them is dropped.
enum class FieldAccept : uint8_t
{
    Any,
    NonNegative,
    Positive,
};

// The description of one field, apart from its member.
struct FieldSpec
{
    // In the file: the child element holding the value (null: the element the list reads)
    // and the attribute names (one, or three for a Vec3 or four for a Colour; null: not saved).
    const char* element = nullptr;
    std::array<const char*, 4> keys{};
    FieldMissing missing = FieldMissing::Zero;
    // Whole numbers read and written as unsigned; colour channels taken modulo 256, not clamped.
    bool wraps = false;

    // In the editor.
    FieldRow row = FieldRow::None;
    const char* label = nullptr;
    const char* id = nullptr;      // the widget's id ("##..."); a colour's button id
    const char* popupId = nullptr; // a colour's picker pop-up
    const char* format = "%.4f";
    const char* items = nullptr; // a combo's entries, NUL-separated
    float step = 0.01f;          // float rows
    float fastStep = 1.0f;
    float speed = 1.0f; // drags; min == max leaves a drag unclamped
    float min = 0.0f;
    float max = 0.0f;
    float power = 1.0f; // sliders
    int count = 3;      // vector rows: how many values (a float row spans the fields after it)
    int decimals = 4;
    size_t maxChars = 64; // text rows
    FieldAccept accept = FieldAccept::Any;
    bool allSelected = false; // with "Modify All", the change goes to every selected entity

    bool Saved() const { return keys[0] != nullptr; }
    bool HasRow() const { return row != FieldRow::None; }
};

// A field's value in one object, by its type.
using FieldPtr = std::variant<bool*, float*, int32_t*, uint32_t*, Vec3*, Colour*, std::string*>;
using ConstFieldPtr = std::variant<const bool*, const float*, const int32_t*, const uint32_t*, const Vec3*,
                                   const Colour*, const std::string*>;

// One field of class T: its description and its member, or the functions that read or write
// it when that is special.
template <class T> class Field
{
public:
    using Member = std::variant<bool T::*, float T::*, int32_t T::*, uint32_t T::*, Vec3 T::*, Colour T::*,
                                std::string T::*>;
    using ReadFunction = void (*)(T& object, pugi::xml_node element);
    using WriteFunction = void (*)(const T& object, pugi::xml_node element);
    using ChangedFunction = void (*)(T& object);

    FieldSpec spec;
    std::optional<Member> member;
    ReadFunction read = nullptr;       // replaces the reading by the description
    WriteFunction write = nullptr;     // replaces the writing
    ChangedFunction changed = nullptr; // after the editor changed the value
    bool readApart = false;            // written from the list, read by the class's own code

    FieldPtr Of(T& object) const
    {
        return std::visit([&](auto m) -> FieldPtr { return &(object.*m); }, *member);
    }
    ConstFieldPtr Of(const T& object) const
    {
        return std::visit([&](auto m) -> ConstFieldPtr { return &(object.*m); }, *member);
    }
    void Copy(const T& from, T& to) const
    {
        std::visit([&](auto m) { to.*m = from.*m; }, *member);
    }

    // Where the value sits in the file.
    Field& In(const char* element) { return spec.element = element, *this; }
    Field& Keys(const char* x, const char* y, const char* z, const char* w = nullptr)
    {
        spec.keys = {x, y, z, w};
        return *this;
    }
    Field& OrDefault() { return spec.missing = FieldMissing::Default, *this; }
    Field& OrDefaultElement() { return spec.missing = FieldMissing::DefaultElement, *this; }
    Field& Checked() { return spec.missing = FieldMissing::Checked, *this; }
    Field& Wraps() { return spec.wraps = true, *this; }
    Field& ReadWith(ReadFunction function) { return read = function, *this; }
    Field& WriteWith(WriteFunction function) { return write = function, *this; }
    Field& ReadApart() { return readApart = true, *this; }

    // The editor's row.
    Field& FloatRow(const char* label, const char* id, float step = 0.01f, float fastStep = 1.0f,
                    const char* format = "%.4f")
    {
        Row(FieldRow::Float, label, id);
        spec.step = step, spec.fastStep = fastStep, spec.format = format;
        return *this;
    }
    Field& IntRow(const char* label, const char* id) { return Row(FieldRow::Int, label, id); }
    Field& VectorRow(const char* label, const char* id, int decimals, int count = 3)
    {
        Row(FieldRow::Vector, label, id);
        spec.decimals = decimals, spec.count = count;
        return *this;
    }
    Field& CheckRow(const char* label, const char* id) { return Row(FieldRow::Checkbox, label, id); }
    Field& ComboRow(const char* label, const char* id, const char* items)
    {
        Row(FieldRow::Combo, label, id);
        spec.items = items;
        return *this;
    }
    Field& ColourRow(const char* label, const char* buttonId, const char* popupId)
    {
        Row(FieldRow::Colour, label, buttonId);
        spec.popupId = popupId;
        return *this;
    }
    Field& TextRow(const char* label, const char* id, size_t maxChars)
    {
        Row(FieldRow::Text, label, id);
        spec.maxChars = maxChars;
        return *this;
    }
    Field& DragRow(const char* label, const char* id, float speed, float min, float max, const char* format)
    {
        Row(FieldRow::Drag, label, id);
        spec.speed = speed, spec.min = min, spec.max = max, spec.format = format;
        return *this;
    }
    Field& SliderRow(const char* label, const char* id, float min, float max, const char* format, float power)
    {
        Row(FieldRow::Slider, label, id);
        spec.min = min, spec.max = max, spec.format = format, spec.power = power;
        return *this;
    }
    Field& Accept(FieldAccept accept) { return spec.accept = accept, *this; }
    Field& AllSelected() { return spec.allSelected = true, *this; }
    Field& OnChange(ChangedFunction function) { return changed = function, *this; }

private:
    Field& Row(FieldRow row, const char* label, const char* id)
    {
        spec.row = row, spec.label = label, spec.id = id;
        return *this;
    }
};

// A saved field: `name` is the attribute of a number, flag or text, the element of a Vec3
// (attributes "x", "y", "z") or of a Colour ("red", "green", "blue", "alpha"). Members of a
// base class name the class: Saved<AABB>("comp_enabled", static_cast<bool AABB::*>(...)).
template <class T, class V> Field<T> Saved(const char* name, V T::*member)
{
    Field<T> field;
    field.member = member;
    if constexpr (std::is_same_v<V, Vec3>)
        field.spec.element = name, field.spec.keys = {"x", "y", "z", nullptr};
    else if constexpr (std::is_same_v<V, Colour>)
        field.spec.element = name, field.spec.keys = {"red", "green", "blue", "alpha"};
    else
        field.spec.keys = {name, nullptr, nullptr, nullptr};
    return field;
}

// A value the editor shows and the file does not hold.
template <class T, class V> Field<T> NotSaved(V T::*member)
{
    Field<T> field;
    field.member = member;
    return field;
}

// A value read and written only by its own functions.
template <class T>
Field<T> Special(typename Field<T>::ReadFunction read, typename Field<T>::WriteFunction write)
{
    Field<T> field;
    field.read = read;
    field.write = write;
    return field;
}

// The fields of class T, in the order the file holds them. `context` names the reader in
// the diagnostics of checked values ("RigidBody::Deserialize").
template <class T> struct FieldList
{
    FieldList(std::initializer_list<Field<T>> list, const char* readContext = "")
        : fields(list), context(readContext)
    {
    }

    std::vector<Field<T>> fields;
    const char* context;
};

// The value of `spec` in `element` into `value`; `fallback` is the default the missing
// rule may need (unused for FieldMissing::Zero).
void ReadFieldValue(const FieldSpec& spec, FieldPtr value, ConstFieldPtr fallback, pugi::xml_node element,
                    const char* context);
// Appends the value to `element` (its child element is found or appended).
void WriteFieldValue(const FieldSpec& spec, ConstFieldPtr value, pugi::xml_node element);

// Reads every saved field of the list from `element` into `object`.
template <class T> void ReadFields(const FieldList<T>& list, T& object, pugi::xml_node element)
{
    std::optional<T> defaults; // built only for a field whose missing value reads as its default
    for (const Field<T>& field : list.fields)
    {
        if (field.read)
        {
            field.read(object, element);
            continue;
        }
        if (!field.spec.Saved() || field.readApart)
            continue;
        if (field.spec.missing != FieldMissing::Zero && !defaults)
            defaults.emplace();
        ReadFieldValue(field.spec, field.Of(object),
                       defaults ? field.Of(std::as_const(*defaults)) : ConstFieldPtr{}, element,
                       list.context);
    }
}

// Appends every saved field of `object` to `element`, in list order.
template <class T> void WriteFields(const FieldList<T>& list, const T& object, pugi::xml_node element)
{
    for (const Field<T>& field : list.fields)
    {
        if (field.write)
            field.write(object, element);
        else if (field.spec.Saved())
            WriteFieldValue(field.spec, field.Of(object), element);
    }
}
