/*
 * Opens the game window from its configuration and, once a frame, turns platform messages into
 * input state, pausing, resizing and quitting. Update counts the frame and calls PostFrameInput,
 * which posts live events first and scripted ones after them; then it hands the queued messages
 * one by one to WndProc until none is left. An input tap can watch or hold back what is posted in
 * that phase. m_width and m_height are shared by the mouse mapping, the aspect ratio and the
 * fullscreen switch, so they have to follow the window's real size.
 */
#include "app/WinSys.h"
#include "app/AppServices.h"

#include "app/DroppedFiles.h"
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/BasePath.h"
#include "core/ConfigValues.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/Message.h"
#include "core/Serializer.h"
#include "editor/EditorInput.h"
#include "graphics/GraphicsSys.h"
#include "platform/MessageQueue.h"
#include "platform/Unicode.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::MessageKind;
using platform::MouseButton;
using platform::PixelRect;
using platform::SizingEdge;
using platform::WindowMessage;

namespace
{
// The engine is told when there is one; otherwise the message is only logged.
void StopStartup(const std::string& message)
{
    if (g_engine)
        g_engine->FailStartup(message);
    else
        LogError(message);
}

// The renderer follows the window once it exists; the window's own start-up comes first.
void ResizeRenderer()
{
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->Resize();
}

// Converting a double outside the range of int32_t is undefined in C++, so the value is clamped
// first. 3.9 gives 3, and NaN or infinity gives 0.
int32_t Truncate(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

bool ParseSide(const std::string& text, const char* entry, const std::string& path, uint32_t& out)
{
    long long value = 0;
    // The range is checked on the wide type before narrowing; 4294967297 would otherwise wrap to 1
    // and pass. `out` keeps its old value on failure.
    if (ParseConfigInteger(text, value) && value >= 1 && value <= WinSys::kLargestSide)
    {
        out = static_cast<uint32_t>(value);
        return true;
    }
    StopStartup("Window configuration '" + path + "': the " + entry +
                " entry must be a whole number from 1 to " + std::to_string(WinSys::kLargestSide) +
                ", not '" + text + "'");
    return false;
}
} // namespace

WinSys::WinSys() : Systems("WinSys")
{
    InstallAppServices();
    if (!ReadWindowConfig())
        return;
    m_windowRect = PixelRect{0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};
    // The windowed size that ToggleFullscreen returns to when it leaves fullscreen.
    m_savedWidth = m_width;
    m_savedHeight = m_height;
    UpdateAspectRatio();
    CreateWindow();
    if (!m_hwnd)
        return;
    if (g_developerMode)
        Log("Window is Initialized");
    if (!g_launchOptions.inputFile.empty())
        m_inputScript.Load(g_launchOptions.inputFile);
    // Flipped first so that the toggle lands on the configured state. If fullscreen is configured,
    // the flag goes to false here and the toggle enters fullscreen, saving the window's placement
    // on the way.
    m_fullscreen = !m_fullscreen;
    ToggleFullscreen();
}

WinSys::~WinSys()
{
    platform::DestroyGameWindow(m_hwnd);
    // Comes after the window is destroyed, so messages still queued for it do not reach a later
    // window.
    platform::ClearMessageQueue();
}

// A file that cannot be read is no failure: the fallback size is used and the result is true.
// False means that a side in the file was wrong, and the constructor then opens no window.
bool WinSys::ReadWindowConfig()
{
    const std::string path = WindowConfigPath();
    Serializer* serializer = Serializer::Instance();
    if (path.empty() || !serializer->Load(path))
    {
        Log("Window Config File failed to be read in.");
        Log("Opening a " + std::to_string(kFallbackWidth) + " x " + std::to_string(kFallbackHeight) +
            " window instead.");
        m_width = kFallbackWidth;
        m_height = kFallbackHeight;
        return true;
    }
    const pugi::xml_node system = serializer->Document().child("WinConfig").child("System");
    ReportUnexpectedEntries(system, {"Height", "Width", "KeepAspect", "Fullscreen"}, path);
    // The values are taken by position, so their order in the file decides: height, width, keep
    // aspect, fullscreen.
    const std::vector<std::string> values = ReadPositionalValues(system, 4);
    if (!ParseSide(values[0], "height (first)", path, m_height) ||
        !ParseSide(values[1], "width (second)", path, m_width))
        return false;
    m_keepAspect = ParseConfigBool(values[2]);
    m_fullscreen = ParseConfigBool(values[3]);
    Log("Window Config File successfully read in.");
    return true;
}

void WinSys::CreateWindow()
{
    std::string error;
    m_hwnd = platform::CreateGameWindow(kTitle, static_cast<int>(m_width), static_cast<int>(m_height),
                                        g_headless, error);
    if (!m_hwnd)
        StopStartup("Window creation failed: " + error);
}

// The ratio is height over width, so 1280 x 720 gives 0.5625. CorrectAspect relies on it being
// this way round.
void WinSys::UpdateAspectRatio()
{
    // A minimised window reports no width; the ratio of the last real size stays.
    if (m_width > 0)
        m_aspectRatio = static_cast<double>(m_height) / static_cast<double>(m_width);
}

void WinSys::Init()
{
    platform::SetFullscreen(m_hwnd, m_fullscreen);
}

void WinSys::ToggleFullscreen()
{
    if (m_fullscreen)
    {
        m_fullscreen = false;
        platform::SetFullscreen(m_hwnd, false);
        m_width = m_savedWidth;
        m_height = m_savedHeight;
        platform::RestorePlacement(m_hwnd, m_savedPlacement);
    }
    else
    {
        m_fullscreen = true;
        m_windowRect = platform::DesktopRect(m_hwnd);
        // Must be read before the switch below, or the fullscreen placement would be saved and
        // later restored as the window's own.
        m_savedPlacement = platform::GetPlacement(m_hwnd);
        platform::SetFullscreen(m_hwnd, true);
    }
    // Both branches end here, so the ratio and the renderer follow whichever size is now in force.
    UpdateAspectRatio();
    ResizeRenderer();
}

void WinSys::OnStartupComplete()
{
    g_editorActive = true;
    // Set together with g_editorActive, so that Update sees no change and does not switch file
    // dropping a second time.
    m_dragAccepting = true;
    if (g_developerMode)
        platform::AcceptDroppedFiles(true);
}

namespace
{
// The platform takes a plain function as observer, so the tap and the current phase are kept here
// for TapMessage. s_tap is set anew each frame and not owned.
WinSys::InputTap* s_tap = nullptr;
bool s_livePump = false;

// Runs only while the observer is installed, which needs a tap, so s_tap is not null here. False
// keeps a live message from the game; a scripted one goes through whatever the tap does.
bool TapMessage(const WindowMessage& message)
{
    if (s_livePump)
        return s_tap->Live(message);
    s_tap->Scripted(message);
    return true;
}
} // namespace

void WinSys::PostFrameInput()
{
    // Only the frame's input phase is watched: what the program posts itself elsewhere (the
    // window's first activation, the frame limit below) happens again on a replay.
    s_tap = m_inputTap;
    if (s_tap)
        platform::SetPostObserver(&TapMessage);
    // The flag covers the live pump alone. If it were still set while the script posts, a replay's
    // own events would reach Player::Live and be dropped.
    s_livePump = true;
    platform::PumpEvents(m_hwnd);
    s_livePump = false;
    m_inputScript.PostFrame(m_framesPumped);
    platform::SetPostObserver(nullptr);
    // The frame limit closes the window like a user would, so the run ends through the quit path.
    if (!m_quitRequested && g_launchOptions.frames > 0 &&
        m_framesPumped >= static_cast<uint64_t>(g_launchOptions.frames))
    {
        // Makes sure the closing message is posted once, and tells Update not to ask the quit
        // guard about it.
        m_quitRequested = true;
        platform::PostWindowMessage(WindowMessage::Of(MessageKind::Destroy));
    }
}

void WinSys::Update(double)
{
    // Counted before the input, so the script and the frame limit see the number of the frame now
    // running.
    ++m_framesPumped;
    PostFrameInput();
    WindowMessage message;
    while (platform::PeekWindowMessage(message))
    {
        if (message.kind == MessageKind::Quit)
        {
            // The guard may hold a quit back by returning true. It is not asked when the frame
            // limit ended the run, as nobody may be there to answer.
            if (!m_quitRequested && m_quitGuard && m_quitGuard())
                continue;
            BroadcastQuit();
            // The loop goes on after a quit, so messages still in the queue are handled too.
            continue;
        }
        WndProc(message);
        // Comes after WndProc because handling may change the message: OnSizing writes the
        // corrected rectangle into it.
        platform::CompleteMessage(m_hwnd, message);
    }
    m_active = platform::IsActiveWindow(m_hwnd);
    // The platform is called only when the editor's state has changed since the last frame.
    if (g_developerMode && m_dragAccepting != g_editorActive)
    {
        m_dragAccepting = g_editorActive;
        platform::AcceptDroppedFiles(m_dragAccepting);
    }
}

void WinSys::BroadcastQuit()
{
    if (g_engine)
    {
        g_engine->m_running = false;
        // The message lives on this stack, so a system must not keep the pointer after
        // HandleMessage returns.
        Message quit(MSG_QUIT);
        for (Systems* system : g_engine->m_systems)
            system->HandleMessage(&quit);
    }
    g_running = false;
}

int64_t WinSys::WndProc(WindowMessage& message)
{
    // Edges last only until the next message: scripts that poll them once a frame can
    // miss a quick click.
    m_mousePressed.fill(false);
    m_mouseReleased.fill(false);
    switch (message.kind)
    {
    case MessageKind::Destroy:
        platform::PostQuitMessage(0);
        return 0;
    case MessageKind::Activate:
        OnActivate(message.active);
        return 0;
    case MessageKind::KeyDown:
        OnKeyDown(message.key);
        return 0;
    case MessageKind::KeyUp:
        OnKeyUp(message.key);
        return 0;
    case MessageKind::Char:
        // Zero and characters that need more than 16 bits, such as most emoji, are not passed to
        // the editor.
        if (message.character >= 1 && message.character <= 0xFFFF)
            editor_input::AddCharacter(message.character);
        return 0;
    case MessageKind::MouseMove:
        OnMouseMove(message.x, message.y);
        return 1;
    case MessageKind::ButtonDown:
        OnButtonDown(message.button);
        return 0;
    case MessageKind::ButtonUp:
        OnButtonUp(message.button);
        return 0;
    case MessageKind::MouseWheel:
        // Each message counts as one step whatever its size: a delta of 240 moves as far as one of
        // 120.
        editor_input::AddWheel(message.wheelDelta > 0 ? 1.0f : -1.0f);
        return 0;
    case MessageKind::Sizing:
        OnSizing(message);
        return 0;
    case MessageKind::Size:
        OnSize(message.width, message.height);
        return 0;
    case MessageKind::DropFiles:
        OnDropFiles(message.files);
        return 0;
    default:
        return 0;
    }
}

// Compares the exact file name, case and extension included. Any other name, the empty one too,
// allows the pause.
bool WinSys::FocusLossPauses(const std::string& levelFileName)
{
    static const char* const kNeverPaused[] = {"Gold_Opening.xml", "Gold_Cutscene_Beginning.xml",
                                               "Gold_Cutscene_Ending.xml", "Main Menu.xml"};
    return std::none_of(std::begin(kNeverPaused), std::end(kNeverPaused),
                        [&](const char* name) { return levelFileName == name; });
}

void WinSys::OnActivate(bool active)
{
    g_windowActive = active;
    if (active)
    {
        // Only the pause the focus loss made is lifted; one the player or a script set stays.
        if (g_pauseFromFocusLoss && g_paused)
            g_paused = false;
        g_pauseFromFocusLoss = false;
        return;
    }
    const std::string level =
        GameLogic::HasInstance() ? GameLogic::Instance()->GetLevelName() : std::string();
    // A game that is already paused does not set the focus flag, so a pause the player made before
    // switching away is still there on return.
    if (g_playing && !g_paused && FocusLossPauses(level))
    {
        g_paused = true;
        g_pauseFromFocusLoss = true;
    }
}

void WinSys::OnKeyDown(int vk)
{
    if (vk < 0 || vk >= static_cast<int>(m_keyWentDown.size()))
        return;
    // A further key-down without a key-up between is the keyboard's repeat: it moves the key from
    // "went down" to "held", where it stays until OnKeyUp. The first press thus shows in
    // m_keyWentDown only until the first repeat.
    if (m_keyWentDown[vk] || m_keyHeld[vk])
    {
        m_keyHeld[vk] = true;
        m_keyWentDown[vk] = false;
        return;
    }
    editor_input::SetKey(vk, true);
    m_keyWentDown[vk] = true;
}

void WinSys::OnKeyUp(int vk)
{
    if (vk < 0 || vk >= static_cast<int>(m_keyWentDown.size()))
        return;
    editor_input::SetKey(vk, false);
    m_keyWentDown[vk] = false;
    m_keyHeld[vk] = false;
}

void WinSys::OnMouseMove(int x, int y)
{
    editor_input::SetMousePosition(static_cast<float>(x), static_cast<float>(y));
    m_mousePos[0] = static_cast<float>(x);
    m_mousePos[1] = static_cast<float>(y);
    const CameraView camera = m_cameraView ? m_cameraView() : CameraView{};
    // Window pixels start at the top left with y downwards, the world has the view's centre as
    // origin with y upwards. In a 1280 x 720 window, pixel (960, 180) with scale 2 and the camera
    // at (100, 0) gives (740, 360).
    m_mouseWorldPos[0] = static_cast<float>((x - m_width * 0.5) * camera.scale + camera.x);
    m_mouseWorldPos[1] = static_cast<float>((m_height * 0.5 - y) * camera.scale + camera.y);
}

bool WinSys::AnyButtonDown() const
{
    return std::find(m_mouseDown.begin(), m_mouseDown.end(), true) != m_mouseDown.end();
}

void WinSys::OnButtonDown(MouseButton button)
{
    const auto i = static_cast<size_t>(button);
    // Has to be read before m_mouseDown changes, or it would always be false.
    const bool firstButton = !AnyButtonDown();
    m_mousePressed[i] = !(m_mousePressed[i] || m_mouseDown[i]);
    m_mouseDown[i] = true;
    editor_input::SetMouseButton(static_cast<int>(i), true);
    // With the mouse captured, the release still arrives when the pointer has left the window, so
    // a button cannot stay stuck down.
    if (firstButton && !platform::MouseCaptured())
        platform::CaptureMouse(true);
}

void WinSys::OnButtonUp(MouseButton button)
{
    const auto i = static_cast<size_t>(button);
    // A release counts only when the press was seen here, not when the button went down outside
    // the window.
    m_mouseReleased[i] = m_mousePressed[i] || m_mouseDown[i];
    m_mouseDown[i] = false;
    m_mousePressed[i] = false;
    editor_input::SetMouseButton(static_cast<int>(i), false);
    // Capture ends with the last button, so dragging with two buttons survives the release of one.
    if (!AnyButtonDown() && platform::MouseCaptured())
        platform::CaptureMouse(false);
}

void WinSys::CorrectAspect(PixelRect& rect, SizingEdge edge, double ratio)
{
    // Written as a negated test so that NaN is caught as well; a ratio of zero would lead to a
    // division by zero below.
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        return;
    const double w = rect.Width();
    const double h = rect.Height();
    switch (edge)
    {
    case SizingEdge::Left:
    case SizingEdge::Right:
        // On a side edge the width leads: 800 wide at 0.5625 makes the height 450. On the top or
        // bottom edge the height leads, and 450 gives 800 back.
        rect.bottom = rect.top + Truncate(w * ratio);
        return;
    case SizingEdge::Top:
    case SizingEdge::Bottom:
        rect.right = rect.left + Truncate(h / ratio);
        return;
    default:
        break;
    }
    int32_t width = rect.Width();
    int32_t height = rect.Height();
    // At a corner the side that is too short is lengthened. At 0.5625, 800 x 600 is too tall and
    // becomes 1066 x 600, while 1000 x 400 becomes 1000 x 562. The width test keeps the division
    // from meeting zero.
    const bool tallerThanRatio = width <= 0 || static_cast<float>(height) / static_cast<float>(width) > ratio;
    if (tallerThanRatio)
        width = Truncate(h / ratio);
    else
        height = Truncate(w * ratio);
    // The corner opposite the dragged one stays put, so the window grows towards the pointer and
    // does not wander.
    if (edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight)
        rect.top = rect.bottom - height;
    else
        rect.bottom = rect.top + height;
    if (edge == SizingEdge::TopLeft || edge == SizingEdge::BottomLeft)
        rect.left = rect.right - width;
    else
        rect.right = rect.left + width;
}

void WinSys::OnSizing(WindowMessage& message)
{
    if (m_keepAspect)
    {
        CorrectAspect(message.rect, message.edge, m_aspectRatio);
        ResizeRenderer();
    }
    int width = 0;
    int height = 0;
    // The client area is asked for, since the message's rectangle is not the size stored in
    // m_width and m_height.
    platform::GetClientSize(m_hwnd, width, height);
    OnSize(width, height);
}

// Negative sizes become 0 before the unsigned conversion, which would turn them into huge ones.
// The aspect ratio is left alone here, so small rounding errors during a drag do not add up in it.
void WinSys::OnSize(int width, int height)
{
    m_width = static_cast<uint32_t>(std::max(width, 0));
    m_height = static_cast<uint32_t>(std::max(height, 0));
    ResizeRenderer();
}

void WinSys::OnDropFiles(const std::vector<std::string>& files)
{
    // SortDroppedFiles decides what each file is; here the actions are only carried out, in the
    // order it gives.
    for (const DropAction& action : SortDroppedFiles(files))
    {
        switch (action.kind)
        {
        case DropAction::Kind::ImportShader:
            ResourceManager::Instance()->ImportShaderFile(action.path);
            break;
        case DropAction::Kind::ImportSprite:
            ResourceManager::Instance()->ImportSpriteFile(action.path);
            break;
        case DropAction::Kind::ImportAudio:
            ResourceManager::Instance()->ImportAudioFile(action.path);
            break;
        case DropAction::Kind::ShowMessage:
            platform::ShowMessageBox(action.box);
            break;
        }
    }
}

// The two conversions below copy character by character between the wide types, which is right
// only while one wchar_t holds a whole code point.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide strings are UTF-32 on this platform");

std::string WinSys::ToNarrow(const std::wstring& wide)
{
    return platform::EncodeUtf8(std::u32string(wide.begin(), wide.end()));
}

std::wstring WinSys::ToWide(const std::string& narrow)
{
    const std::u32string decoded = platform::DecodeUtf8(narrow);
    return std::wstring(decoded.begin(), decoded.end());
}
