#pragma once

// The editor's Dear ImGui binding: the UI context with its key map and clipboard, fed
// from the window procedure (EditorInput), and drawn with the OpenGL 3 back end when
// the renderer has a context. Headless the UI still runs a full frame, so the editor's
// windows and input can be tested without a display.
namespace imgui_binding
{
// Creates the context and applies the editor style. Nothing when it exists already.
void Init();
void Shutdown();
bool Initialized();
// Starts a UI frame of `width` x `height` window pixels lasting `dt` seconds; with
// `drawWithGl` the OpenGL back end is made ready first (on the current context).
void BeginFrame(double dt, float width, float height, bool drawWithGl);
// Finishes the frame and, with a GL context, draws it over the current framebuffer.
void EndFrame(bool drawWithGl);
// Drops wheel turns and typed text gathered while no UI frame ran (during play).
void DiscardPendingInput();
} // namespace imgui_binding
