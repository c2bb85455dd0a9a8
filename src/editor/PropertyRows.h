#pragma once

#include <cstdint>
#include <string>

struct NameList;

// The rows of the properties panel, each written once: a text label and, on the same
// line, its widget, whose own label is an id starting with "##". Immediate mode: call
// them every frame in the order the rows appear. Each returns true when the user
// changed the value this frame; values are written through the reference.
namespace rows
{
// Text field for one float with - and + buttons; applied when the field reports a change.
bool FloatField(const char* label, const char* id, float& value, float step = 0.01f, float fastStep = 1.0f,
                const char* format = "%.4f");
// Text field for one integer with - and + buttons.
bool IntField(const char* label, const char* id, int32_t& value);
// `count` float fields (1 to 4) with `decimals` decimals, applied only on Enter.
bool VectorField(const char* label, const char* id, float* values, int count, int decimals);
bool Checkbox(const char* label, const char* id, bool& value);
// Selector over a NUL-separated list; `index` is the chosen entry.
bool Combo(const char* label, const char* id, int& index, const char* items);
bool Combo(const char* label, const char* id, int& index, const NameList& names);
// A swatch that opens the colour picker pop-up `popupId` (picker, "Current" and
// "Previous" swatches, "Palette"); the colour is written back as bytes.
bool Colour(const char* label, const char* buttonId, const char* popupId, uint8_t rgba[4]);
// A text field of at most `maxChars` characters, applied as typed.
bool Text(const char* label, const char* id, std::string& value, size_t maxChars);
// Horizontal drag; min == max leaves it unclamped.
bool Drag(const char* label, const char* id, float& value, float speed, float min, float max,
          const char* format);
// Slider over [min, max] with a power curve.
bool Slider(const char* label, const char* id, float& value, float min, float max, const char* format,
            float power);
// The chosen file's name on a button that opens the file browser in `directory`, offering
// files ending in `extension`; `path` becomes the chosen file's path.
bool FilePick(const char* label, const char* id, std::string& path, const std::string& directory,
              const std::string& extension);
// Drops what rows keep between frames (colours as their pickers opened, open file
// browsers); the editor calls it with its UI.
void ForgetState();
} // namespace rows
