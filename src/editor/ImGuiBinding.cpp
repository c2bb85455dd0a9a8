#include "editor/ImGuiBinding.h"

#include "editor/EditorInput.h"
#include "editor/EditorStyle.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <string>

namespace imgui_binding
{
namespace
{
bool g_rendererReady = false;
ImGuiContext* g_context = nullptr; // the editor's own; tests may make others current

const char* GetClipboard(void*)
{
    // ImGui receives a bare pointer, so the text must outlive the call; it holds until the next
    // clipboard read.
    static std::string text;
    text = platform::GetClipboardText();
    return text.c_str();
}

void SetClipboard(void*, const char* text)
{
    platform::SetClipboardText(text ? text : "");
}

// The values are indices into KeysDown, which editor_input::SetKey fills by virtual key code.
// Letters can stand as characters because their key codes equal the capitals' ASCII codes.
void MapKeys(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = VK_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = VK_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = VK_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = VK_UP;
    io.KeyMap[ImGuiKey_DownArrow] = VK_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = VK_PRIOR;
    io.KeyMap[ImGuiKey_PageDown] = VK_NEXT;
    io.KeyMap[ImGuiKey_Home] = VK_HOME;
    io.KeyMap[ImGuiKey_End] = VK_END;
    io.KeyMap[ImGuiKey_Insert] = VK_INSERT;
    io.KeyMap[ImGuiKey_Delete] = VK_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = VK_BACK;
    io.KeyMap[ImGuiKey_Space] = VK_SPACE;
    io.KeyMap[ImGuiKey_Enter] = VK_RETURN;
    io.KeyMap[ImGuiKey_Escape] = VK_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = VK_RETURN;
    const struct
    {
        ImGuiKey key;
        int vk;
    } letters[] = {{ImGuiKey_A, 'A'}, {ImGuiKey_C, 'C'}, {ImGuiKey_V, 'V'},
                   {ImGuiKey_X, 'X'}, {ImGuiKey_Y, 'Y'}, {ImGuiKey_Z, 'Z'}};
    for (const auto& letter : letters)
        io.KeyMap[letter.key] = letter.vk;
}

bool Held(int vk)
{
    // GetKeyState, not GetAsyncKeyState: reading must not consume the went-down bit
    // that scripts look for.
    return (GetKeyState(vk) & 0x8000) != 0;
}

// Held, or held by the UI for a frame yet after a quick tap (editor_input::NextFrame).
bool ModifierDown(int vk, int left, int right)
{
    return Held(vk) || editor_input::Down(vk) || editor_input::Down(left) || editor_input::Down(right);
}

// One atlas for the process: the font is unpacked and laid out once, not by every editor (one
// is made at every start of the engine). Never freed; an editor's context only borrows it.
ImFontAtlas* SharedFonts()
{
    static ImFontAtlas* const fonts = []
    {
        auto* atlas = new ImFontAtlas();
        AddEditorFont(*atlas);
        return atlas;
    }();
    return fonts;
}
} // namespace

bool Initialized()
{
    return g_context != nullptr;
}

void Init()
{
    if (Initialized())
        return;
    IMGUI_CHECKVERSION();
    g_context = ImGui::CreateContext(SharedFonts());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // window layout is fixed by the editor, not remembered
    io.LogFilename = nullptr;
    io.BackendPlatformName = "ravelin_platform";
    io.GetClipboardTextFn = &GetClipboard;
    io.SetClipboardTextFn = &SetClipboard;
    MapKeys(io);
    ApplyEditorStyle();
}

void Shutdown()
{
    if (!Initialized())
        return;
    // The renderer has to be shut down while its context still exists.
    if (g_rendererReady)
        ImGui_ImplOpenGL3_Shutdown();
    g_rendererReady = false;
    ImGui::DestroyContext(g_context);
    g_context = nullptr;
}

void BeginFrame(double dt, float width, float height, bool drawWithGl)
{
    ImGui::SetCurrentContext(g_context);
    ImGuiIO& io = ImGui::GetIO();
    if (drawWithGl && !g_rendererReady)
        g_rendererReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (drawWithGl && g_rendererReady)
        ImGui_ImplOpenGL3_NewFrame(); // creates the device objects on its first call
    io.DisplaySize = ImVec2(width > 0.0f ? width : 1.0f, height > 0.0f ? height : 1.0f);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 60.0f;
    editor_input::NextFrame();
    io.KeyCtrl = ModifierDown(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    io.KeyShift = ModifierDown(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    io.KeyAlt = ModifierDown(VK_MENU, VK_LMENU, VK_RMENU);
    if (!io.Fonts->IsBuilt())
    {
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ImGui::NewFrame();
}

void EndFrame(bool drawWithGl)
{
    // Render also ends the ImGui frame, so it runs even when nothing is drawn.
    ImGui::Render();
    if (drawWithGl && g_rendererReady)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Drops wheel movement and typed characters that have piled up since the last frame; the state of
// held keys and mouse buttons is left as it is.
void DiscardPendingInput()
{
    if (!Initialized())
        return;
    ImGui::SetCurrentContext(g_context);
    ImGuiIO& io = ImGui::GetIO();
    io.MouseWheel = 0.0f;
    io.MouseWheelH = 0.0f;
    io.InputQueueCharacters.resize(0);
}
} // namespace imgui_binding
