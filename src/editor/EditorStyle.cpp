/*
 * Sets the look of the editor's UI: its font, spacing and dark palette. ApplyEditorStyle writes to
 * the style of the current ImGui context, so that context must exist first.
 */
#include "editor/EditorStyle.h"

#include <imgui.h>

namespace
{
constexpr float kFontPixels = 14.0f;

// Colour channels are given as 0 to 255 and alpha as 0 to 1; a channel of 51 becomes 0.2.
ImVec4 Rgba(int r, int g, int b, float alpha)
{
    return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, alpha);
}
} // namespace

void AddEditorFont(ImFontAtlas& fonts)
{
    ImFontConfig font;
    // Set before the font is added, as ImGui falls back to its own default size when this is 0.
    font.SizePixels = kFontPixels;
    // Drops fonts added earlier, so the one added next is the first in the atlas, which ImGui uses
    // by default.
    fonts.Clear();
    fonts.AddFontDefault(&font);
}

void ApplyEditorStyle()
{
    // Fills in every colour first; entries not set below keep ImGui's dark values. Called later,
    // it would overwrite the palette.
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(8.0f, 6.0f);
    style.FramePadding = ImVec2(5.0f, 3.0f);
    style.ItemSpacing = ImVec2(6.0f, 4.0f);
    style.ItemInnerSpacing = ImVec2(4.0f, 4.0f);
    style.IndentSpacing = 14.0f;
    style.ScrollbarSize = 12.0f;
    style.WindowRounding = 3.0f;
    style.ChildRounding = 2.0f;
    style.FrameRounding = 2.0f;
    style.PopupRounding = 2.0f;
    style.ScrollbarRounding = 6.0f;
    style.GrabRounding = 2.0f;
    style.WindowBorderSize = 1.0f;
    style.FrameBorderSize = 0.0f;

    ImVec4* colours = style.Colors;
    colours[ImGuiCol_Text] = Rgba(225, 228, 232, 1.0f);
    colours[ImGuiCol_TextDisabled] = Rgba(128, 132, 140, 1.0f);
    // Partly transparent, so what is drawn behind a window shows through.
    colours[ImGuiCol_WindowBg] = Rgba(22, 25, 30, 0.78f);
    // Alpha 0: a child region adds no second layer over its window's background.
    colours[ImGuiCol_ChildBg] = Rgba(22, 25, 30, 0.0f);
    colours[ImGuiCol_PopupBg] = Rgba(28, 31, 37, 0.96f);
    colours[ImGuiCol_Border] = Rgba(70, 76, 88, 0.6f);
    colours[ImGuiCol_FrameBg] = Rgba(48, 54, 64, 0.85f);
    colours[ImGuiCol_FrameBgHovered] = Rgba(62, 92, 120, 0.85f);
    colours[ImGuiCol_FrameBgActive] = Rgba(70, 110, 145, 0.95f);
    colours[ImGuiCol_TitleBg] = Rgba(30, 34, 41, 0.9f);
    colours[ImGuiCol_TitleBgActive] = Rgba(38, 64, 88, 0.95f);
    colours[ImGuiCol_TitleBgCollapsed] = Rgba(30, 34, 41, 0.6f);
    colours[ImGuiCol_MenuBarBg] = Rgba(30, 34, 41, 0.95f);
    colours[ImGuiCol_CheckMark] = Rgba(96, 190, 130, 1.0f);
    colours[ImGuiCol_SliderGrab] = Rgba(96, 150, 200, 1.0f);
    colours[ImGuiCol_SliderGrabActive] = Rgba(120, 175, 225, 1.0f);
    colours[ImGuiCol_Button] = Rgba(52, 78, 104, 0.85f);
    colours[ImGuiCol_ButtonHovered] = Rgba(66, 104, 140, 1.0f);
    colours[ImGuiCol_ButtonActive] = Rgba(80, 124, 166, 1.0f);
    colours[ImGuiCol_Header] = Rgba(52, 78, 104, 0.7f);
    colours[ImGuiCol_HeaderHovered] = Rgba(66, 104, 140, 0.85f);
    colours[ImGuiCol_HeaderActive] = Rgba(80, 124, 166, 1.0f);
    colours[ImGuiCol_Separator] = Rgba(70, 76, 88, 0.6f);
    // Drawn over everything behind an open modal, such as those of EditorPopups.
    colours[ImGuiCol_ModalWindowDimBg] = Rgba(10, 12, 15, 0.45f);
}
