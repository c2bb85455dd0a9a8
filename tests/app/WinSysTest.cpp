/*
 * Drives the window system with synthetic messages and checks the state it derives from them:
 * buttons, keys, mouse position, focus pauses, sizing, file drops and quitting. Messages go either
 * straight into WndProc() or through the queue, where Update() pumps them as in a real frame.
 * WinSysTest starts a default engine first, while WinSysStartup leaves starting to each test,
 * because configuration files and launch options have to be in place before Initialize(). Most
 * tests run headless; the last needs a real display.
 */
#include "app/WinSys.h"

#include "app/DroppedFiles.h"
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "editor/LevelEditor.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "support/EngineFixture.h"

#include "editor/EditorInput.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <imgui.h>
#include <thread>

namespace
{
using platform::MessageKind;
using platform::MouseButton;
using platform::PixelRect;
using platform::SizingEdge;
using platform::WindowMessage;

// The editor UI's input state, as the editor will create it.
class EditorUiContext
{
public:
    // ImGui makes a new context current when there is none, which is what Io() and the window
    // system's feed rely on.
    EditorUiContext() { ImGui::CreateContext(); }
    // Without an argument this destroys the current context, so a test that switched it away has
    // to put it back first.
    ~EditorUiContext() { ImGui::DestroyContext(); }
    ImGuiIO& Io() { return ImGui::GetIO(); }
};

class WinSysTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(StartEngine());
        // These tests feed a UI context of their own, or none.
        LevelEditor::DestroyInstance();
        m_win = WinSys::Instance();
    }

    // Takes the message by value, so what WndProc() writes into it is lost to the caller. The
    // sizing tests call WndProc() directly for that reason.
    int64_t Send(WindowMessage message) { return m_win->WndProc(message); }
    void Click(MouseButton button, MessageKind kind) { Send(WindowMessage::Button(kind, button)); }

    // Points to the shared instance and does not own it.
    WinSys* m_win = nullptr;
};

// Pressed and released are edges that each message clears before it sets its own, while down is a
// level that lasts. An edge also needs a change of level: a second down or a second up yields
// none.
TEST_F(WinSysTest, ButtonEdgesLastOnlyUntilTheNextMessage)
{
    const auto left = static_cast<size_t>(MouseButton::Left);
    Click(MouseButton::Left, MessageKind::ButtonDown);
    EXPECT_TRUE(m_win->m_mousePressed[left]);
    EXPECT_TRUE(m_win->m_mouseDown[left]);
    Click(MouseButton::Left, MessageKind::ButtonDown); // already down: no new press
    EXPECT_FALSE(m_win->m_mousePressed[left]);
    Click(MouseButton::Left, MessageKind::ButtonUp);
    EXPECT_TRUE(m_win->m_mouseReleased[left]);
    EXPECT_FALSE(m_win->m_mouseDown[left]);
    Click(MouseButton::Left, MessageKind::ButtonUp); // was not down: no release
    EXPECT_FALSE(m_win->m_mouseReleased[left]);

    // Through the pump: a quick click followed by a move in the same frame loses its release.
    platform::PostWindowMessage(WindowMessage::Button(MessageKind::ButtonDown, MouseButton::Right));
    platform::PostWindowMessage(WindowMessage::Button(MessageKind::ButtonUp, MouseButton::Right));
    m_win->Update(0.0);
    EXPECT_TRUE(m_win->m_mouseReleased[static_cast<size_t>(MouseButton::Right)]);
    platform::PostWindowMessage(WindowMessage::Button(MessageKind::ButtonDown, MouseButton::Right));
    platform::PostWindowMessage(WindowMessage::Button(MessageKind::ButtonUp, MouseButton::Right));
    // The move is a third message in the same pump, so it clears the release that the second one
    // had set.
    platform::PostWindowMessage(WindowMessage::MouseAt(3, 4));
    m_win->Update(0.0);
    EXPECT_FALSE(m_win->m_mouseReleased[static_cast<size_t>(MouseButton::Right)]);
}

TEST_F(WinSysTest, FirstButtonCapturesTheMouseLastReleaseFreesIt)
{
    Click(MouseButton::Left, MessageKind::ButtonDown);
    EXPECT_TRUE(platform::MouseCaptured());
    Click(MouseButton::Middle, MessageKind::ButtonDown);
    // The middle button is still down, so the capture must outlast this release. It ends only when
    // no button is held.
    Click(MouseButton::Left, MessageKind::ButtonUp);
    EXPECT_TRUE(platform::MouseCaptured());
    Click(MouseButton::Middle, MessageKind::ButtonUp);
    EXPECT_FALSE(platform::MouseCaptured());
}

TEST_F(WinSysTest, AutoRepeatMovesAKeyToHeldWithoutPressingItAgain)
{
    EditorUiContext ui;
    Send(WindowMessage::Key(MessageKind::KeyDown, 'A'));
    EXPECT_TRUE(ui.Io().KeysDown['A']);
    EXPECT_TRUE(m_win->m_keyWentDown['A']);
    EXPECT_FALSE(m_win->m_keyHeld['A']);

    ui.Io().KeysDown['A'] = false; // so a second mark would show
    Send(WindowMessage::Key(MessageKind::KeyDown, 'A'));
    Send(WindowMessage::Key(MessageKind::KeyDown, 'A'));
    EXPECT_FALSE(ui.Io().KeysDown['A']);
    EXPECT_FALSE(m_win->m_keyWentDown['A']);
    EXPECT_TRUE(m_win->m_keyHeld['A']);

    ui.Io().KeysDown['A'] = true;
    // The UI does not lose the key at once. The first NextFrame() still shows it down and the
    // second clears it, so even a key tapped between two frames is seen by one UI frame.
    Send(WindowMessage::Key(MessageKind::KeyUp, 'A'));
    EXPECT_FALSE(m_win->m_keyHeld['A']);
    editor_input::NextFrame(); // a key pressed and let go between two frames
    EXPECT_TRUE(ui.Io().KeysDown['A']) << "a UI frame sees it down once";
    editor_input::NextFrame();
    EXPECT_FALSE(ui.Io().KeysDown['A']);
    Send(WindowMessage::Key(MessageKind::KeyDown, 'A'));
    EXPECT_TRUE(ui.Io().KeysDown['A']);
    EXPECT_TRUE(m_win->m_keyWentDown['A']);

    // The key code serves as an index into per-key tables, so one beyond them has to be dropped
    // before any access.
    Send(WindowMessage::Key(MessageKind::KeyDown, 9999)); // outside the tables: ignored
}

TEST_F(WinSysTest, CharactersWheelAndMouseFeedTheEditorUi)
{
    EditorUiContext ui;
    Send(WindowMessage::Character('x'));
    Send(WindowMessage::Character(0)); // not a character
    ASSERT_EQ(ui.Io().InputQueueCharacters.Size, 1);
    EXPECT_EQ(ui.Io().InputQueueCharacters[0], 'x');

    // Any delta that is not positive counts as one notch down, 0 included.
    for (auto [delta, total] : {std::pair{120, 1.0f}, {0, 0.0f}, {-120, -1.0f}, {1, 0.0f}})
    {
        Send(WindowMessage::Wheel(delta));
        EXPECT_EQ(ui.Io().MouseWheel, total) << delta;
    }

    EXPECT_EQ(Send(WindowMessage::MouseAt(10, 20)), 1);
    EXPECT_EQ(ui.Io().MousePos.x, 10.0f);
    EXPECT_EQ(ui.Io().MousePos.y, 20.0f);
    Click(MouseButton::Right, MessageKind::ButtonDown);
    // Index 1 is the right button in ImGui's own numbering.
    EXPECT_TRUE(ui.Io().MouseDown[1]);
}

TEST_F(WinSysTest, WithoutAnEditorUiTheFeedIsSkipped)
{
    // A context that exists but is not current must come through untouched.
    EditorUiContext ui;
    ImGuiContext* context = ImGui::GetCurrentContext();
    // With no current context ImGui::GetIO() may not be called, so each message below has to check
    // for one before it feeds the UI.
    ImGui::SetCurrentContext(nullptr);
    Send(WindowMessage::Key(MessageKind::KeyDown, 'A'));
    Send(WindowMessage::Character('x'));
    Send(WindowMessage::Wheel(120));
    Send(WindowMessage::MouseAt(1, 2));
    Click(MouseButton::Left, MessageKind::ButtonDown);
    // Made current again before the checks, because Io() reads the current context and the
    // destructor destroys it.
    ImGui::SetCurrentContext(context);
    // The window system's own key state does not depend on the UI and is still kept.
    EXPECT_TRUE(m_win->m_keyWentDown['A']);
    EXPECT_FALSE(ui.Io().KeysDown['A']);
    EXPECT_EQ(ui.Io().InputQueueCharacters.Size, 0);
    EXPECT_EQ(ui.Io().MouseWheel, 0.0f);
    EXPECT_NE(ui.Io().MousePos.x, 1.0f);
    EXPECT_FALSE(ui.Io().MouseDown[0]);
}

TEST_F(WinSysTest, MousePositionInPixelsAndWorldUnits)
{
    ASSERT_EQ(m_win->m_width, 1280u);
    ASSERT_EQ(m_win->m_height, 720u);
    Send(WindowMessage::MouseAt(100, 60));
    EXPECT_EQ(m_win->m_mousePos[0], 100.0f);
    EXPECT_EQ(m_win->m_mousePos[1], 60.0f);
    // No camera yet: one unit a pixel, the origin at the window centre, y up.
    EXPECT_EQ(m_win->m_mouseWorldPos[0], -540.0f);
    EXPECT_EQ(m_win->m_mouseWorldPos[1], 300.0f);

    // The view gives units per pixel and the camera's position. Pixel 740, 400 is 100 right of and
    // 40 below the centre, so x is 100 * 2 + 1000 = 1200 and y is -40 * 2 - 50 = -130.
    m_win->SetCameraViewSource([] { return CameraView{2.0f, 1000.0f, -50.0f}; });
    Send(WindowMessage::MouseAt(740, 400));
    EXPECT_EQ(m_win->m_mouseWorldPos[0], 1200.0f);
    EXPECT_EQ(m_win->m_mouseWorldPos[1], -130.0f);
}

TEST_F(WinSysTest, RegainingTheFocusLiftsOnlyThePauseItsLossMade)
{
    // Losing the focus pauses only during play, so without this the first case would never pause.
    g_playing = true;
    struct Case
    {
        const char* name;
        bool pausedBefore;    // the player's pause, set before the focus went
        bool scriptTakesOver; // the pause menu takes the focus pause over while away
        bool pausedAfter;
    };
    const Case cases[] = {
        {"focus pause only", false, false, false},
        {"the player's pause", true, false, true},
        {"taken over by the pause menu", false, true, true},
    };
    for (const Case& c : cases)
    {
        g_paused = c.pausedBefore;
        Send(WindowMessage::Activation(false));
        EXPECT_TRUE(g_paused) << c.name;
        // Clearing the flag is how the menu claims the pause: g_paused stays true, but it no
        // longer counts as made by the focus loss, so the return of the focus leaves it alone.
        if (c.scriptTakesOver)
            g_pauseFromFocusLoss = false;
        Send(WindowMessage::Activation(true));
        EXPECT_EQ(g_paused, c.pausedAfter) << c.name;
    }
}

TEST(FocusLossPauses, EveryLevelButTheMenuAndTheStoryLevels)
{
    for (const char* level :
         {"Gold_Opening.xml", "Gold_Cutscene_Beginning.xml", "Gold_Cutscene_Ending.xml", "Main Menu.xml"})
        EXPECT_FALSE(WinSys::FocusLossPauses(level)) << level;
    // The names match exactly: another case or an added ending makes it a different level, and an
    // empty name also pauses.
    for (const char* level : {"Gold_Level1.xml", "Gold_Level4.xml", "", "main menu.xml", "Main Menu.xml.bak"})
        EXPECT_TRUE(WinSys::FocusLossPauses(level)) << level;
}

TEST_F(WinSysTest, LosingFocusWhilePlayingPauses)
{
    Send(WindowMessage::Activation(true));
    EXPECT_TRUE(g_windowActive);
    EXPECT_FALSE(g_paused);

    // Outside play the focus loss only marks the window inactive.
    g_playing = false;
    Send(WindowMessage::Activation(false));
    EXPECT_FALSE(g_windowActive);
    EXPECT_FALSE(g_paused);

    g_playing = true; // in a level that is not exempt (no level name yet)
    Send(WindowMessage::Activation(false));
    EXPECT_TRUE(g_paused);
}

TEST_F(WinSysTest, HeadlessWindowIsActiveAfterItsFirstPump)
{
    m_win->Update(0.0);
    EXPECT_TRUE(m_win->m_active);
    EXPECT_TRUE(g_windowActive);
    // A posted message has no effect until the next Update() takes it from the queue.
    platform::PostWindowMessage(WindowMessage::Activation(false));
    m_win->Update(0.0);
    EXPECT_FALSE(m_win->m_active);
}

// Each case gives the rectangle a drag proposes and the one it must become. Dragging a side
// derives the height from the width, dragging top or bottom derives the width from the height, and
// a corner first decides which of the two to keep.
TEST(AspectCorrection, KeepsTheRatioForTheDraggedEdge)
{
    struct Case
    {
        SizingEdge edge;
        PixelRect proposed;
        PixelRect corrected;
    };
    // The ratio is height over width, 0.5625, so a height is the width times it and a width is the
    // height divided by it.
    const double ratio = 720.0 / 1280.0;
    // The edge opposite the dragged corner stays put. For TopLeft, a width of 1280 asks for a
    // height of 720, and the bottom stays at 100, so the top moves to -620. For BottomLeft, a
    // height of 720 asks for a width of 1280, and the right stays at 100, so the left moves to
    // -1180. An empty rectangle stays empty.
    const Case cases[] = {
        {SizingEdge::Right, {10, 20, 1610, 500}, {10, 20, 1610, 920}},
        {SizingEdge::Left, {-5, 0, 995, 10}, {-5, 0, 995, 562}}, // 1000 * 0.5625 = 562.5, truncated
        {SizingEdge::Bottom, {0, 0, 10, 360}, {0, 0, 640, 360}},
        {SizingEdge::Top, {0, 100, 10, 460}, {0, 100, 640, 460}},
        // Corners: too tall keeps the height, too wide keeps the width.
        {SizingEdge::BottomRight, {0, 0, 100, 720}, {0, 0, 1280, 720}},
        {SizingEdge::BottomRight, {0, 0, 1280, 100}, {0, 0, 1280, 720}},
        {SizingEdge::TopLeft, {0, 0, 1280, 100}, {0, -620, 1280, 100}},
        {SizingEdge::TopRight, {50, 0, 150, 720}, {50, 0, 1330, 720}},
        {SizingEdge::BottomLeft, {0, 0, 100, 720}, {-1180, 0, 100, 720}},
        {SizingEdge::BottomRight, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // CorrectAspect() changes the rectangle in place, so it works on a copy and the proposed
        // one remains for the failure text.
        PixelRect rect = c.proposed;
        WinSys::CorrectAspect(rect, c.edge, ratio);
        EXPECT_EQ(rect, c.corrected) << "edge " << static_cast<int>(c.edge) << " from " << c.proposed.left
                                     << "," << c.proposed.top << "," << c.proposed.right << ","
                                     << c.proposed.bottom;
    }
}

TEST_F(WinSysTest, SizingCorrectsOnlyWhileKeepingTheAspect)
{
    WindowMessage sizing = WindowMessage::Sizing(PixelRect{0, 0, 1000, 100}, SizingEdge::Right);
    // The correction is written back into the message, so a named message is passed and its
    // rectangle read afterwards. A width of 1000 gives 562.5, cut to 562.
    m_win->WndProc(sizing);
    EXPECT_EQ(sizing.rect, (PixelRect{0, 0, 1000, 562}));

    m_win->m_keepAspect = false;
    // A fresh message is needed, since the first one already carries the corrected rectangle.
    sizing = WindowMessage::Sizing(PixelRect{0, 0, 1000, 100}, SizingEdge::Right);
    m_win->WndProc(sizing);
    EXPECT_EQ(sizing.rect, (PixelRect{0, 0, 1000, 100}));
}

TEST_F(WinSysTest, PumpedSizingResizesTheWindow)
{
    platform::PostWindowMessage(WindowMessage::Sizing(PixelRect{0, 0, 640, 100}, SizingEdge::Right));
    m_win->Update(0.0);
    // The proposed height of 100 is corrected to 640 * 0.5625 = 360 before the window takes the
    // size.
    EXPECT_EQ(m_win->m_width, 640u);
    EXPECT_EQ(m_win->m_height, 360u);
}

TEST_F(WinSysTest, FullscreenAndBackRestoresTheWindowedSize)
{
    EXPECT_FALSE(m_win->m_fullscreen);
    m_win->ToggleFullscreen();
    EXPECT_TRUE(m_win->m_fullscreen);
    // This size has a ratio of 0.625. Taking it over would distort later sizing, so the ratio has
    // to stay at that of the windowed size.
    Send(WindowMessage::Size(1920, 1200)); // what the desktop gives the fullscreen window
    EXPECT_DOUBLE_EQ(m_win->m_aspectRatio, 720.0 / 1280.0);
    m_win->ToggleFullscreen();
    EXPECT_FALSE(m_win->m_fullscreen);
    // The windowed size is remembered apart from the current one, which the Size message above has
    // overwritten.
    EXPECT_EQ(m_win->m_width, 1280u);
    EXPECT_EQ(m_win->m_height, 720u);
    EXPECT_DOUBLE_EQ(m_win->m_aspectRatio, 720.0 / 1280.0);

    m_win->Init(); // re-applies without toggling
    EXPECT_FALSE(m_win->m_fullscreen);
}

TEST(DroppedFiles, SortedByType)
{
    using Kind = DropAction::Kind;
    using platform::MessageBoxIcon;
    // Builds an expected import of one file; its message box stays at its default, since the
    // comparison covers the whole action.
    auto import = [](Kind kind, const char* path)
    {
        DropAction action;
        action.kind = kind;
        action.path = path;
        return action;
    };
    // Builds an expected message box, leaving the kind and path at their defaults.
    auto box = [](MessageBoxIcon icon, const char* caption, const std::string& text)
    {
        DropAction action;
        action.box = {icon, caption, text};
        return action;
    };
    auto error = [&](const char* text) { return box(MessageBoxIcon::Error, "", text); };
    auto unsupported = [&](const std::string& path)
    { return box(MessageBoxIcon::Information, "File is not supported.", path); };

    struct Case
    {
        std::vector<std::string> files;
        std::vector<DropAction> actions;
    };
    // A shader is recognised by a marker anywhere in the file name, which hero.vs.png shows, but
    // not in its folders, which .vscode shows. Two files need a shader first and its counterpart
    // second: a.vs with b.vs imports the first and reports the second. Two files starting with
    // something else give one error and no import. The actions keep the order of the files.
    const Case cases[] = {
        {{}, {error("Dropping 0 files is not supported.")}},
        {{"a.vs", "b.fs", "c.png"}, {error("Dropping more than 2 files is not supported.")}},
        {{""}, {}},
        {{"/art/hero.png"}, {import(Kind::ImportSprite, "/art/hero.png")}},
        {{"/sfx/jump.ogg"}, {import(Kind::ImportAudio, "/sfx/jump.ogg")}},
        {{"/notes.txt"}, {unsupported("/notes.txt")}},
        {{"/art/hero.vs.png"}, {import(Kind::ImportShader, "/art/hero.vs.png")}},
        {{"/home/me/.vscode/hero.png"}, {import(Kind::ImportSprite, "/home/me/.vscode/hero.png")}},
        {{"/s/basic.vs"}, {import(Kind::ImportShader, "/s/basic.vs")}},
        {{"/s/basic.vs", "/s/basic.fs"},
         {import(Kind::ImportShader, "/s/basic.vs"), import(Kind::ImportShader, "/s/basic.fs")}},
        {{"/s/basic.fs", "/s/basic.vs"},
         {import(Kind::ImportShader, "/s/basic.fs"), import(Kind::ImportShader, "/s/basic.vs")}},
        {{"/s/basic.fs", "/s/readme.txt"},
         {import(Kind::ImportShader, "/s/basic.fs"), unsupported("/s/readme.txt")}},
        {{"/s/a.vs", "/s/b.vs"}, {import(Kind::ImportShader, "/s/a.vs"), unsupported("/s/b.vs")}},
        {{"/art/hero.png", "/sfx/jump.ogg"}, {error("Dropping 2 files is only supported for shader files.")}},
    };
    for (const Case& c : cases)
    {
        const std::vector<DropAction> actions = SortDroppedFiles(c.files);
        EXPECT_EQ(actions, c.actions) << ::testing::PrintToString(c.files);
    }
}

TEST_F(WinSysTest, DroppedFilesShowTheirMessageBoxes)
{
    std::vector<platform::MessageBoxRequest> shown;
    // The hook receives each request, so the test can compare the texts.
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) { shown.push_back(box); });
    Send(WindowMessage::Drop({"/art/hero.png", "/sfx/jump.ogg"}));
    Send(WindowMessage::Drop({"/s/basic.fs", "/s/readme.txt"}));
    // Two boxes in all: the first drop is refused as a whole with one, and in the second only the
    // text file causes one, since the shader is imported without a message.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Dropping 2 files is only supported for shader files.");
    EXPECT_EQ(shown[1].caption, "File is not supported.");
    EXPECT_EQ(shown[1].text, "/s/readme.txt");
}

TEST_F(WinSysTest, DestroyQuitsThroughTheBroadcastButTheFrameCompletes)
{
    platform::PostWindowMessage(WindowMessage::Of(MessageKind::Destroy));
    // No measured time is negative, so an entry still at -1 after the frame belongs to a system
    // that was skipped.
    std::fill(m_engine->m_systemMilliseconds.begin(), m_engine->m_systemMilliseconds.end(), -1.0);
    // The window system comes first in the list, so the quit arrives before the others have
    // updated; they still have to finish this frame.
    m_engine->RunFrame();
    EXPECT_FALSE(m_engine->m_running);
    EXPECT_FALSE(g_running);
    for (const auto& [name, ms] : m_engine->SystemTimes())
        EXPECT_GE(ms, 0.0) << name << " was not updated after the quit";
}

TEST(WinSysText, NarrowIsUtf8WideIsUtf32)
{
    // The accented letter takes two bytes in UTF-8 and the last symbol four, while each is a
    // single 32-bit wide character. That covers a character beyond 16 bits in both directions.
    const std::wstring wide = L"Level \u00E9t\u00E9 \U0001F600.xml";
    const std::string narrow = WinSys::ToNarrow(wide);
    EXPECT_EQ(narrow, "Level \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80.xml");
    EXPECT_EQ(WinSys::ToWide(narrow), wide);
    // The byte FF never occurs in valid UTF-8, so it becomes the replacement character instead of
    // ending or failing the conversion.
    EXPECT_EQ(WinSys::ToWide("bad \xFF"), L"bad \uFFFD");
}

// Start-up with other window configurations and command lines.
class WinSysStartup : public test::EngineFixture
{
protected:
    void WriteWinConfig(const std::string& text)
    {
        m_assets->Write("Assets/Configurations/WinConfig.xml", text);
    }
    // Starts the engine by hand so that its start-up output can be returned. The caller has to
    // check StartupFailed() itself, and options and files must be set beforehand.
    std::string StartAndCaptureOutput()
    {
        testing::internal::CaptureStdout();
        m_engine = std::make_unique<Engine>();
        m_engine->Initialize();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(WinSysStartup, MissingWindowConfigurationOpens1280By720AndSaysSo)
{
    std::filesystem::remove(m_assets->Root() / "Assets/Configurations/WinConfig.xml");
    // Asks for the start-up messages that the checks below look for.
    g_launchOptions.verbose = true;
    const std::string output = StartAndCaptureOutput();
    ASSERT_FALSE(m_engine->StartupFailed()) << m_engine->StartupError();
    EXPECT_NE(output.find("Window Config File failed to be read in."), std::string::npos) << output;
    EXPECT_NE(output.find("Opening a 1280 x 720 window instead."), std::string::npos) << output;
    EXPECT_EQ(WinSys::Instance()->m_width, 1280u);
    EXPECT_EQ(WinSys::Instance()->m_height, 720u);
    EXPECT_DOUBLE_EQ(WinSys::Instance()->m_aspectRatio, 0.5625);
}

TEST_F(WinSysStartup, ConfigurationIsReadByPosition)
{
    // The element and attribute names are arbitrary here because only the order counts: height,
    // width, keep the aspect, fullscreen. Height comes before width, so 600 and 800 would show a
    // swap. The flags also accept words, with Yes in mixed case.
    WriteWinConfig("<WinConfig><System><a x='600'/><b y='800'/><c z='no'/><d w='Yes'/></System></WinConfig>");
    g_launchOptions.verbose = true;
    const std::string output = StartAndCaptureOutput();
    ASSERT_FALSE(m_engine->StartupFailed()) << m_engine->StartupError();
    EXPECT_NE(output.find("Window Config File successfully read in."), std::string::npos);
    WinSys* win = WinSys::Instance();
    EXPECT_EQ(win->m_height, 600u);
    EXPECT_EQ(win->m_width, 800u);
    EXPECT_FALSE(win->m_keepAspect);
    EXPECT_TRUE(win->m_fullscreen);
    // The configured width is kept as the windowed size although the window starts in fullscreen,
    // so leaving fullscreen has a size to return to.
    EXPECT_EQ(win->m_savedWidth, 800u);
}

TEST_F(WinSysStartup, SizeEntriesMustBeWholeNumbers)
{
    struct Case
    {
        const char* height;
        const char* width;
        // The entry the error has to name, so that a bad height is not reported as a bad width.
        const char* named;
    };
    // 7.2e2 equals 720 but is not written as plain digits. 0 and -720 are whole numbers that make
    // no window, and 99999999999 does not fit 32 bits.
    const Case cases[] = {
        {"720", "wide", "width"}, {"", "1280", "height"},     {"7.2e2", "1280", "height"},
        {"720", "0", "width"},    {"-720", "1280", "height"}, {"720", "99999999999", "width"},
    };
    for (const Case& c : cases)
    {
        // The reset puts the globals back for each case, so the headless flag has to be set again
        // after it.
        test::ResetEngineState();
        g_headless = true;
        WriteWinConfig(std::string("<WinConfig><System><h v='") + c.height + "'/><w v='" + c.width +
                       "'/><k v='1'/><f v='0'/></System></WinConfig>");
        Engine engine;
        engine.Initialize();
        EXPECT_TRUE(engine.StartupFailed()) << c.height << " x " << c.width;
        EXPECT_NE(engine.StartupError().find(c.named), std::string::npos) << engine.StartupError();
        EXPECT_NE(engine.StartupError().find("WinConfig.xml"), std::string::npos) << engine.StartupError();
        // The window system reads this file itself, so it is already in the list when it fails,
        // unlike with a broken engine configuration, where the list stays empty.
        EXPECT_EQ(engine.m_systems.size(), 1u); // nothing after the window system
    }
}

TEST_F(WinSysStartup, WindowCreationFailureStopsStartUp)
{
    // Only a window that is not headless goes through SDL's video driver, which is made to fail
    // here.
    g_headless = false;
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied to a string, because the pointer from getenv() may not survive the setenv() below.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Engine engine;
    engine.Initialize();
    // Put back before the checks, so later tests that open a window find the driver they expect.
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(engine.StartupFailed());
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // error begins with the text.
    EXPECT_EQ(engine.StartupError().rfind("Window creation failed", 0), 0u) << engine.StartupError();
    EXPECT_EQ(engine.m_systems.size(), 1u);
}

TEST_F(WinSysStartup, FrameLimitQuitsThroughTheQuitPathAfterExactlyThatManyFrames)
{
    // Set before start-up, like every launch option in these tests.
    g_launchOptions.frames = 3;
    ASSERT_TRUE(StartEngine());
    // Returns only because the limit ends the loop; nothing else here asks the engine to quit.
    m_engine->Run();
    EXPECT_EQ(WinSys::Instance()->FramesPumped(), 3u);
    EXPECT_FALSE(g_running);
}

TEST_F(WinSysStartup, InputScriptEventsArriveInTheirFrames)
{
    // The leading number is the frame an event belongs to, counted from 1. The last line cannot be
    // read, so it is reported by its line number and the four before it still take effect.
    m_assets->Write("input.txt",
                    "2 key down SPACE\n3 key up SPACE\n3 mouse move 640 360\n5 quit\nbad line\n");
    g_launchOptions.inputFile = "input.txt";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartEngine());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 5:"), std::string::npos);
    WinSys* win = WinSys::Instance();
    m_engine->RunFrame();
    // No event belongs to frame 1, so the key is still up.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE), 0);
    m_engine->RunFrame();
    EXPECT_NE(GetAsyncKeyState(VK_SPACE), 0);
    EXPECT_TRUE(win->m_keyWentDown[VK_SPACE]);
    m_engine->RunFrame();
    // Only the top bit says that the key is down now. The low bit can still tell of an earlier
    // press, so it is masked out.
    EXPECT_EQ(GetAsyncKeyState(VK_SPACE) & 0x8000, 0);
    // Pixel 640 is the middle of a window 1280 wide, which is world x 0.
    EXPECT_EQ(win->m_mouseWorldPos[0], 0.0f);
    m_engine->RunFrame();
    EXPECT_TRUE(m_engine->m_running);
    m_engine->RunFrame();
    // The quit belongs to frame 5: after frame 4 the engine was still running, and this frame ends
    // it.
    EXPECT_FALSE(m_engine->m_running);
}

TEST_F(WinSysStartup, DeveloperModeAcceptsDropsOnlyWhileTheEditorIsActive)
{
    g_launchOptions.developer = true;
    ASSERT_TRUE(StartEngine());
    WinSys* win = WinSys::Instance();
    EXPECT_TRUE(g_editorActive);
    EXPECT_TRUE(win->m_dragAccepting);
    g_editorActive = false;
    // The window follows the editor's flag only when it updates, so one frame has to pass before
    // drops are refused.
    win->Update(0.0);
    EXPECT_FALSE(win->m_dragAccepting);
}
} // namespace

namespace
{
// Pumps frames until the window system reports the size (the display server answers in its own time).
bool PumpUntilSize(WinSys* win, uint32_t width, uint32_t height)
{
    // Waits at least 10 ms a try and gives up after 300, so about three seconds at the least if
    // the size never comes.
    for (int attempt = 0; attempt < 300 && (win->m_width != width || win->m_height != height); ++attempt)
    {
        win->Update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Checked again because the loop also ends when the tries run out.
    return win->m_width == width && win->m_height == height;
}

TEST_F(WinSysStartup, ExclusiveDisplayFullscreenAndBack)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    // A window of 640 by 360 is small enough to differ from a usual desktop, so both changes of
    // size can be seen.
    WriteWinConfig("<WinConfig><System><h v='360'/><w v='640'/><k v='1'/><f v='0'/></System></WinConfig>");
    g_headless = false;
    ASSERT_TRUE(StartEngine());
    WinSys* win = WinSys::Instance();
    EXPECT_EQ(platform::WindowTitle(win->m_hwnd), "Tolvara by Brassmoor");
    int width = 0;
    int height = 0;
    // Asks the platform for the real size, so the test does not rest on what the window system
    // believes.
    platform::GetClientSize(win->m_hwnd, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);

    // Desktop fullscreen takes the display's size without changing its mode. (Only this test
    // goes fullscreen: two fullscreen windows on one display without a window manager fight.)
    SDL_DisplayMode before;
    SDL_GetCurrentDisplayMode(0, &before);
    win->ToggleFullscreen();
    // The toggle has already put the fullscreen rectangle here, while the reported width and
    // height follow only once the display server answers.
    const PixelRect desktop = win->m_windowRect;
    EXPECT_TRUE(PumpUntilSize(win, desktop.Width(), desktop.Height()))
        << win->m_width << " x " << win->m_height;
    SDL_DisplayMode after;
    SDL_GetCurrentDisplayMode(0, &after);
    // Equal modes before and after show that the window grew to the desktop and the display was
    // not switched.
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
    win->ToggleFullscreen();
    // The way back is just as slow, so it is pumped too before the client size is read.
    EXPECT_TRUE(PumpUntilSize(win, 640, 360));
    platform::GetClientSize(win->m_hwnd, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
}
} // namespace
