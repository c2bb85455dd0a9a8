/*
 * Draws the panel's rows through ImGui: a label, then a widget on the same line, with a return
 * value that tells whether the user changed something in this frame. The simple rows keep nothing
 * themselves and work on the caller's variable. Colour, FilePick and PickedEntry need memory
 * between frames; it lives in file-wide maps keyed by id, so two rows with one id share an entry,
 * and ForgetState empties them. Item widths are set just before the widget, because ImGui applies
 * them to the next item only.
 */
#include "editor/PropertyRows.h"

#include "core/NameList.h"
#include "editor/FileBrowser.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <imgui.h>
#include <map>
#include <vector>

namespace rows
{
namespace
{
constexpr float kMinComboWidth = 40.0f;

// A null or empty label draws nothing and skips SameLine, so the widget then starts the row
// itself.
void Label(const char* label)
{
    if (label && *label)
    {
        ImGui::TextUnformatted(label);
        ImGui::SameLine();
    }
}

// Fields reach the panel's right edge, and no further: their numbers and step buttons
// stay in view at any width of the panel.
void FullWidth()
{
    // ImGui measures a negative width back from the right edge, so the smallest one reaches the
    // edge itself; 0 would mean the default width.
    ImGui::SetNextItemWidth(-FLT_MIN);
}

// A combo leaves room for the button that may follow it on its line ("Add Animation",
// "PlaySound", ...).
void WidthBeforeButton()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    // One fixed text is measured whatever button follows. With 300 pixels of room and 130 for the
    // button the combo gets 170; with 160 it would get 30, below kMinComboWidth, so it takes the
    // whole line.
    const float button =
        ImGui::CalcTextSize("Remove Animation").x + style.FramePadding.x * 2 + style.ItemSpacing.x;
    const float room = ImGui::GetContentRegionAvail().x;
    ImGui::SetNextItemWidth(room - button >= kMinComboWidth ? room - button : -FLT_MIN);
}

ImVec4 ToFloat(const uint8_t rgba[4])
{
    return ImVec4(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}

uint8_t ToByte(float v)
{
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128, and a byte that went through ToFloat
    // comes back unchanged. The clamp comes first because casting a float outside the byte's range
    // is undefined.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The colour each picker showed when it opened, for its "Previous" swatch.
std::map<std::string, ImVec4> s_previousColours;
std::map<std::string, FileBrowser> s_browsers;
std::map<std::string, int> s_picked;

std::map<std::string, ImVec4>& PreviousColours()
{
    return s_previousColours;
}

const std::vector<ImVec4>& Palette()
{
    // Built on the first call and kept, since an open picker asks for it every frame.
    static const std::vector<ImVec4> palette = []
    {
        std::vector<ImVec4> colours;
        for (int i = 0; i < 32; ++i)
        {
            ImVec4 c;
            ImGui::ColorConvertHSVtoRGB(i / 31.0f, 0.8f, 0.8f, c.x, c.y, c.z);
            c.w = 1.0f;
            colours.push_back(c);
        }
        return colours;
    }();
    return palette;
}
} // namespace

bool FloatField(const char* label, const char* id, float& value, float step, float fastStep,
                const char* format)
{
    Label(label);
    FullWidth();
    return ImGui::InputFloat(id, &value, step, fastStep, format);
}

bool IntField(const char* label, const char* id, int32_t& value)
{
    Label(label);
    FullWidth();
    int v = value;
    if (!ImGui::InputInt(id, &v))
        return false;
    value = v;
    return true;
}

bool VectorField(const char* label, const char* id, float* values, int count, int decimals)
{
    Label(label);
    char format[16];
    // Builds the fields' own format: 2 decimals give "%.2f". The clamp keeps the precision to one
    // digit.
    std::snprintf(format, sizeof format, "%%.%df", std::clamp(decimals, 0, 9));
    FullWidth();
    return ImGui::InputScalarN(id, ImGuiDataType_Float, values, std::clamp(count, 1, 4), nullptr, nullptr,
                               format, ImGuiInputTextFlags_EnterReturnsTrue);
}

bool Checkbox(const char* label, const char* id, bool& value)
{
    Label(label);
    return ImGui::Checkbox(id, &value);
}

bool Combo(const char* label, const char* id, int& index, const char* items)
{
    Label(label);
    WidthBeforeButton();
    return ImGui::Combo(id, &index, items);
}

bool Combo(const char* label, const char* id, int& index, const NameList& names)
{
    return Combo(label, id, index, names.ComboItems());
}

bool Colour(const char* label, const char* buttonId, const char* popupId, uint8_t rgba[4])
{
    Label(label);
    ImVec4 colour = ToFloat(rgba);
    if (ImGui::ColorButton(buttonId, colour))
    {
        // Stored only on the click that opens the picker, so "Previous" keeps the starting colour
        // while rgba follows the edits.
        PreviousColours()[popupId] = colour;
        ImGui::OpenPopup(popupId);
    }
    bool changed = false;
    if (ImGui::BeginPopup(popupId))
    {
        float picked[4] = {colour.x, colour.y, colour.z, colour.w};
        changed = ImGui::ColorPicker4("##picker", picked,
                                      ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_AlphaBar);
        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::TextUnformatted("Current");
        ImGui::ColorButton("##current", ImVec4(picked[0], picked[1], picked[2], picked[3]),
                           ImGuiColorEditFlags_AlphaPreviewHalf, ImVec2(60, 40));
        ImGui::TextUnformatted("Previous");
        const ImVec4 previous = PreviousColours()[popupId];
        if (ImGui::ColorButton("##previous", previous, ImGuiColorEditFlags_AlphaPreviewHalf, ImVec2(60, 40)))
        {
            picked[0] = previous.x, picked[1] = previous.y, picked[2] = previous.z, picked[3] = previous.w;
            changed = true;
        }
        ImGui::Separator();
        ImGui::TextUnformatted("Palette");
        const std::vector<ImVec4>& palette = Palette();
        for (size_t i = 0; i < palette.size(); ++i)
        {
            // The palette buttons share one label, so the index has to tell their ids apart.
            ImGui::PushID(static_cast<int>(i));
            if (i % 8 != 0)
                ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.y);
            if (ImGui::ColorButton("##palette", palette[i], ImGuiColorEditFlags_NoAlpha, ImVec2(20, 20)))
            {
                // Alpha stays as it was: a palette entry replaces only red, green and blue.
                picked[0] = palette[i].x, picked[1] = palette[i].y, picked[2] = palette[i].z;
                changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndGroup();
        ImGui::EndPopup();
        // The picker, "Previous" and the palette all write to `picked`, so this one place turns
        // any of them into bytes.
        if (changed)
            for (int i = 0; i < 4; ++i)
                rgba[i] = ToByte(picked[i]);
    }
    return changed;
}

bool Text(const char* label, const char* id, std::string& value, size_t maxChars)
{
    Label(label);
    // One more than maxChars, for the terminating NUL. A longer value is shown cut, but the string
    // itself is shortened only once the user edits it.
    std::vector<char> buffer(maxChars + 1, '\0');
    std::copy_n(value.begin(), std::min(value.size(), maxChars), buffer.begin());
    if (!ImGui::InputText(id, buffer.data(), buffer.size()))
        return false;
    value = buffer.data();
    return true;
}

bool Drag(const char* label, const char* id, float& value, float speed, float min, float max,
          const char* format)
{
    Label(label);
    return ImGui::DragFloat(id, &value, speed, min, max, format);
}

bool Slider(const char* label, const char* id, float& value, float min, float max, const char* format,
            float power)
{
    Label(label);
    if (power == 1.0f || !(min < max))
        return ImGui::SliderFloat(id, &value, min, max, format);
    // The power curve on the distance from the end nearer zero (from zero itself when the
    // range holds it): fine steps there, coarse ones far away. The slider runs over the
    // curve's parameter and shows the value.
    const float origin = min < 0.0f && max > 0.0f ? 0.0f : (std::fabs(min) < std::fabs(max) ? min : max);
    // Maps a value to the slider's parameter, negative below the origin. With a range of 0 to 100
    // and power 2, the value 25 gives 0.5, so the lowest quarter of the range fills half the
    // slider. Each side is scaled by its own reach; a side of no length gives 0 instead of a
    // division by zero.
    auto toCurve = [&](float v)
    {
        const float reach = v < origin ? origin - min : max - origin;
        const float t = reach > 0.0f ? std::pow(std::fabs(v - origin) / reach, 1.0f / power) : 0.0f;
        return v < origin ? -t : t;
    };
    const float t0 = toCurve(min);
    const float t1 = toCurve(max);
    // Clamped for the grab's position only: a value outside the range is still shown as it is, and
    // stays so until the slider is moved.
    float t = toCurve(std::clamp(value, min, max));
    char shown[64];
    std::snprintf(shown, sizeof shown, format, value);
    std::string text = shown;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
        text.insert(at, 1, '%'); // the slider's own format must not read the text as one
    // NoInput turns off typing into the slider, which would set the curve's parameter and not the
    // value shown.
    if (!ImGui::SliderFloat(id, &t, t0, t1, text.c_str(), ImGuiSliderFlags_NoInput))
        return false;
    // The inverse of toCurve: 0.5 over 0 to 100 with power 2 gives 100 * 0.25 = 25. The clamp
    // catches rounding at the ends.
    const float reach = t < 0.0f ? origin - min : max - origin;
    value = std::clamp(origin + (t < 0.0f ? -1.0f : 1.0f) * reach * std::pow(std::fabs(t), power), min, max);
    return true;
}

bool FilePick(const char* label, const char* id, std::string& path, const std::string& directory,
              const std::string& extension)
{
    Label(label);
    // Each id has a browser of its own, created on first use, which must outlive the frame in
    // which the button was pressed.
    FileBrowser& browser = s_browsers[id];
    const size_t slash = path.find_last_of("/\\");
    const std::string shown =
        path.empty() ? "(choose)" : path.substr(slash == std::string::npos ? 0 : slash + 1);
    ImGui::PushID(id);
    if (ImGui::Button(shown.c_str()))
        browser.Open("Choose a file", directory, extension);
    std::string chosen;
    // Drawn every frame, not just after a press; `path` changes only in the frame that reports a
    // choice.
    const bool picked = browser.Draw(chosen);
    ImGui::PopID();
    if (picked)
        path = chosen;
    return picked;
}
// The remembered choice of a list, 0 for a new id. The list may shrink between frames, so an index
// past its end returns to 0: entry 4 of a list now 3 long becomes 0. An empty list also gives 0,
// so callers must check for entries before indexing. The reference stays valid while other ids are
// added, as map nodes do not move.
int& PickedEntry(const char* id, size_t count)
{
    int& index = s_picked[id];
    if (index < 0 || static_cast<size_t>(index) >= count)
        index = 0;
    return index;
}

// References returned by PickedEntry dangle after this call, so none may be held across it.
void ForgetState()
{
    s_previousColours.clear();
    s_browsers.clear();
    s_picked.clear();
}
} // namespace rows
