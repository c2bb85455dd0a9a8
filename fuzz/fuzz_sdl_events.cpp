// SDL events as the platform layer translates them into window messages (typed UTF-8
// text, window sizes, keys, the mouse, drops), then handled by the window system. The
// input is a sequence of records: a kind byte, then the bytes that kind reads.
#include "FuzzWorld.h"

#include "platform/EventTranslator.h"

#include <SDL.h>
#include <cstring>
#include <string>

namespace
{
// Walks once through the input without owning it. Reads past the end give zeros, so a record cut
// short still becomes a whole event.
class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Builds the number low byte first: the bytes 01 02 00 00 give 0x0201, which is 513. The
    // shifts are done unsigned, so a high fourth byte simply becomes the sign.
    int32_t Int()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(value);
    }
    // The first byte is the length, capped at `most`: a length byte of 200 with a cap of 31 takes
    // 31 bytes and leaves the others for the fields that follow. Text that meets the end of the
    // input comes out shorter instead of being padded with zeros.
    std::string Text(size_t most)
    {
        const size_t length = std::min<size_t>(Byte(), most);
        std::string text;
        while (text.size() < length && !Empty())
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// `dropped` belongs to the caller because a drop event keeps only a pointer into it: the string
// must stay alive and unchanged until the event has been translated.
SDL_Event NextEvent(Bytes& in, std::string& dropped)
{
    // Zeroed first, so fields that a kind does not set are zero rather than stray memory.
    SDL_Event event{};
    static const Uint8 kWindowEvents[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                          SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED,
                                          SDL_WINDOWEVENT_CLOSE};
    // Two of the eleven values are keys, so keys come up twice as often as the other kinds: a byte
    // of 13 gives 2, a key. A value of 10 falls to the default and asks to quit.
    switch (in.Byte() % 11)
    {
    case 0:
    {
        event.type = SDL_TEXTINPUT;
        // One byte less than the array holds, so the zero after the longest text survives as its
        // terminator.
        const std::string text = in.Text(sizeof(event.text.text) - 1);
        std::memcpy(event.text.text, text.data(), text.size());
        break;
    }
    case 1:
        event.type = SDL_WINDOWEVENT;
        event.window.event = kWindowEvents[in.Byte() % std::size(kWindowEvents)];
        event.window.data1 = in.Int();
        event.window.data2 = in.Int();
        break;
    case 2:
    case 3:
        event.type = in.Byte() % 2 ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.repeat = in.Byte() % 2;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(in.Int() % SDL_NUM_SCANCODES);
        event.key.keysym.sym = in.Int();
        event.key.keysym.mod = static_cast<Uint16>(in.Int());
        break;
    case 4:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = in.Int();
        event.motion.y = in.Int();
        break;
    case 5:
        event.type = in.Byte() % 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = in.Byte();
        event.button.x = in.Int();
        event.button.y = in.Int();
        break;
    case 6:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = in.Int();
        event.wheel.y = in.Int();
        event.wheel.direction = in.Byte() % 2;
        break;
    case 7:
        event.type = SDL_DROPBEGIN;
        break;
    case 8:
        // The window system only sorts a drop (it imports nothing outside developer mode).
        event.type = SDL_DROPFILE;
        dropped = in.Text(255);
        // A byte divisible by 8 sends a drop without a file name. The name's bytes have been read
        // by then, so the records after it start at the same place either way.
        event.drop.file = in.Byte() % 8 ? dropped.data() : nullptr;
        break;
    case 9:
        event.type = SDL_DROPCOMPLETE;
        break;
    default:
        event.type = SDL_QUIT;
        break;
    }
    return event;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    if (!world.StartEngine())
        return 0;
    Bytes in(data, size);
    platform::EventTranslator translator(0, 1280, 720);
    // Each pass reads at least the kind byte, so the loop ends with the input; the cap bounds the
    // time a long input can take.
    for (int events = 0; !in.Empty() && events < 4096; ++events)
    {
        std::string dropped;
        const SDL_Event event = NextEvent(in, dropped);
        // One more byte after each record picks the flag. The event is read in its own statement
        // before it, which fixes the order in which the bytes are used.
        translator.Translate(event, in.Byte() % 2);
    }
    world.RunFrames(2);
    return 0;
}
