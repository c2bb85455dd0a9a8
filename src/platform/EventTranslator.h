#pragma once

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform
{
// Turns SDL events into the window messages of platform/WindowMessage.h and posts
// them. Keeps what a message needs from earlier events: the files of a drop in
// progress and the size before a resize, from which the dragged edge is told.
class EventTranslator
{
public:
    // `windowId` 0 takes window events of any window.
    EventTranslator(uint32_t windowId, int width, int height);

    // `userSizing`: the window is neither fullscreen nor maximised, so a resize from
    // outside is the user dragging its frame.
    void Translate(const SDL_Event& event, bool userSizing);
    // The program resized the window itself: that is no user's sizing.
    void NoteSize(int width, int height);

private:
    void TranslateKey(const SDL_Event& event);
    void TranslateText(const char* text);
    void TranslateWindowEvent(const SDL_Event& event, bool userSizing);
    void TranslateResize(int width, int height, bool userSizing);

    uint32_t m_windowId;
    int m_width;
    int m_height;
    std::vector<std::string> m_droppedFiles;
};
} // namespace platform
