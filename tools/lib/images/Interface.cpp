#include "../Palette.h"
#include "../PixelFont.h"
#include "Common.h"
#include "Images.h"

#include <cmath>

namespace content::images
{
namespace
{
using art::Canvas;
using art::Ramp;
using art::Rgba;
using namespace palette;
namespace font = art::font;

constexpr float kPi = 3.14159265f;
const char* kFolder = "Interface";

// A riveted brass frame round a dark plate.
void Frame(Canvas& c, int x, int y, int w, int h, Rgba fill)
{
    // Each fill covers the middle of the one before, which leaves a one-pixel outline, two pixels
    // of brass and an inner outline. The plate starts 4 pixels in, so a 100 by 22 button keeps 92
    // by 14 pixels for its face.
    c.FillRect(x, y, w, h, kOutline);
    c.Block(x + 1, y + 1, w - 2, h - 2, kBrass);
    c.FillRect(x + 3, y + 3, w - 6, h - 6, kOutline);
    for (int j = y + 4; j < y + h - 4; ++j)
        for (int i = x + 4; i < x + w - 4; ++i)
            c.Set(i, j, art::Bayer(i, j) < 0.12f ? Shade(fill, -0.08f) : fill);
    for (int cx : {x + 2, x + w - 3})
        for (int cy : {y + 2, y + h - 3})
        {
            c.Set(cx, cy, kBrass.light);
        }
}

Canvas Button(const std::string& label, bool hovered)
{
    // This size must match the cell size of the sheet in Buttons.
    Canvas c(100, 22);
    const Rgba fill = hovered ? Rgba::Hex(0x4a3a66) : kPanel;
    Frame(c, 0, 0, 100, 22, fill);
    const Rgba text = hovered ? kFire.light : kParchment;
    font::DrawCentred(c, 50, 8, label, text, 1, kOutline);
    if (hovered)
    {
        // Arrows either side of the label.
        const int half = font::TextWidth(label) / 2;
        for (int k = 0; k < 3; ++k)
        {
            // Column k is 5, 3, then 1 pixel tall and moves one pixel closer to the label, so both
            // arrows point inwards at the text. Measuring from half the text width keeps the gap
            // the same for short and long labels.
            c.FillRect(50 - half - 8 + k, 9 + k, 1, 5 - 2 * k, kFire.light);
            c.FillRect(50 + half + 7 - k, 9 + k, 1, 5 - 2 * k, kFire.light);
        }
    }
    return c;
}

void Buttons(ContentWriter& writer)
{
    // Each button animation holds the resting frame and the hovered frame, in that order.
    const std::vector<std::pair<const char*, const char*>> buttons = {{"ButtonStartGame", "START GAME"},
                                                                      {"ButtonResume", "RESUME"},
                                                                      {"ButtonHowToPlay", "HOW TO PLAY"},
                                                                      {"ButtonQuitGame", "QUIT GAME"},
                                                                      {"ButtonYes", "YES"},
                                                                      {"ButtonNo", "NO"},
                                                                      {"ButtonBack", "BACK"},
                                                                      {"ButtonCredits", "CREDITS"},
                                                                      {"ButtonOptions", "OPTIONS"},
                                                                      {"ButtonFullscreen", "FULLSCREEN"},
                                                                      {"ButtonVolumeOff", "SOUND: OFF"},
                                                                      {"ButtonLevel1", "LEVEL 1"},
                                                                      {"ButtonLevel2", "LEVEL 2"},
                                                                      {"ButtonLevel3", "LEVEL 3"},
                                                                      {"ButtonLevel4", "LEVEL 4"},
                                                                      {"ButtonLevelSelect", "LEVEL SELECT"},
                                                                      {"ButtonMainMenu", "MAIN MENU"},
                                                                      {"ButtonWindowed", "WINDOWED"},
                                                                      {"ButtonVolumeOn", "SOUND: ON"},
                                                                      {"ButtonMyLevels", "MY LEVELS"}};
    SpriteSheet sheet("Buttons", 100, 22, 2, int(buttons.size()));
    for (size_t row = 0; row < buttons.size(); ++row)
    {
        sheet.Put(0, int(row), Button(buttons[row].second, false));
        sheet.Put(1, int(row), Button(buttons[row].second, true));
        writer.WriteAnimation(kFolder, buttons[row].first, sheet.Name(), sheet.Row(int(row), 2));
    }
    sheet.Write(writer, kFolder);
}

// Sets a title band over rows of text 11 pixels apart. Text is neither wrapped nor checked against
// the height, so the caller picks a size that fits: the eighth line of the credits starts at 28 +
// 7 * 11 = 105 in a panel 150 high. An empty string leaves a blank row.
Canvas Panel(int w, int h, const std::string& title, const std::vector<std::string>& lines)
{
    Canvas c(w, h);
    Frame(c, 0, 0, w, h, kPanel);
    c.FillRect(4, 4, w - 8, 15, kPanelLight);
    c.FillRect(4, 19, w - 8, 1, kBrass.dark);
    font::DrawCentred(c, w / 2, 8, title, kBrass.light, 1, kOutline);
    int y = 28;
    for (const std::string& line : lines)
    {
        // "KEY|ACTION" lines are set in two columns.
        const size_t bar = line.find('|');
        if (bar == std::string::npos)
            font::DrawCentred(c, w / 2, y, line, kParchment, 1, kOutline);
        else
        {
            // The key ends 6 pixels left of the middle and the action starts 6 pixels right of it,
            // at 114 and 126 in a 240-wide panel. Only the first bar splits the line.
            const std::string key = line.substr(0, bar), action = line.substr(bar + 1);
            font::DrawText(c, w / 2 - 6 - font::TextWidth(key), y, key, kFire.light);
            font::DrawText(c, w / 2 + 6, y, action, kParchment);
        }
        y += 11;
    }
    return c;
}

void Panels(ContentWriter& writer)
{
    auto single = [&](const std::string& name, const Canvas& image)
    { WriteStrip(writer, kFolder, name, {image}, kFolder); };
    single("PanelHowToPlay", Panel(240, 150, "HOW TO PLAY",
                                   {"ARROWS|WALK", "SPACE|JUMP, SWIM UP", "C|SWING THE WRENCH",
                                    "1|CLEAR: CUT PLANTS", "2|RAIN: VINES GROW", "3|SNOW: WATER FREEZES",
                                    "X|BACK TO CHECKPOINT", "ESC|PAUSE", "BOARS CHANGE WITH THE WEATHER!"}));
    single("PanelConfirm", Panel(200, 90, "ARE YOU SURE?", {"QUIT TOLVARA", "AND LEAVE THE VALLEY?"}));
    single("PanelCredits",
           Panel(240, 150, "CREDITS",
                 {"TOLVARA", "A GAME BY BRASSMOOR", "", "DESIGN, CODE, ART, SOUND:", "THE BRASSMOOR TEAM",
                  "BUILT ON THE RAVELIN ENGINE", "", "THANK YOU FOR PLAYING!"}));
    single("PanelLevelSelect", Panel(240, 150, "SELECT A LEVEL", {}));
    single("PanelOptions", Panel(240, 150, "OPTIONS", {}));
    single("PanelMyLevels", Panel(240, 150, "MY LEVELS", {}));
    single("PanelPause", Panel(128, 112, "PAUSED", {}));
}

// The title in large brass capitals with a dark rim.
Canvas Title(const std::string& text, int scale)
{
    const int w = font::TextWidth(text, scale) + 8, h = font::kGlyphHeight * scale + 8;
    Canvas letters(w, h);
    font::DrawText(letters, 4, 4, text, kBrass.mid, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (letters.At(x, y).a != 0)
            {
                const int row = (y - 4) % scale;
                // Colour bands follow the enlarged font rows. At scale 4 the letters are light
                // above row 12, dark below row 24 and mid between, and the top pixel row of each
                // of the first three font rows, at 4, 8 and 12, gets the bright core colour.
                const Rgba colour = y < 4 + scale * 2   ? kBrass.light
                                    : y > 4 + scale * 5 ? kBrass.dark
                                                        : kBrass.mid;
                letters.Set(x, y, row == 0 && y < 4 + scale * 3 ? kFireCore : colour);
            }
    // The second outline pass thickens the rim. The same silhouette in the outline colour is then
    // laid 2 pixels lower and the rimmed letters go on top, so a dark edge shows beneath them; the
    // result is 2 pixels taller to hold it.
    Canvas shadow = letters;
    shadow.Outline(kOutline);
    shadow.Outline(kOutline);
    Canvas result(w, h + 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shadow.At(x, y).a != 0)
                result.Set(x, y + 2, kOutline);
    result.Blit(shadow, 0, 0);
    return result;
}

void Gear(Canvas& c, float x, float y, float radius, const Ramp& ramp, float turn)
{
    for (int k = 0; k < 10; ++k)
    {
        // Ten teeth stand 36 degrees apart. Each is a wedge from 0.8 to 1.15 of the radius, so its
        // root lies under the disc drawn next and no gap shows between them.
        const float a = k * 2 * kPi / 10 + turn;
        c.FillPolygon({{x + std::cos(a - 0.16f) * radius * 0.8f, y + std::sin(a - 0.16f) * radius * 0.8f},
                       {x + std::cos(a - 0.12f) * radius * 1.15f, y + std::sin(a - 0.12f) * radius * 1.15f},
                       {x + std::cos(a + 0.12f) * radius * 1.15f, y + std::sin(a + 0.12f) * radius * 1.15f},
                       {x + std::cos(a + 0.16f) * radius * 0.8f, y + std::sin(a + 0.16f) * radius * 0.8f}},
                      ramp.mid);
    }
    c.Sphere(x, y, radius, radius, ramp);
    c.FillEllipse(x, y, radius * 0.45f, radius * 0.45f, ramp.dark);
    c.FillEllipse(x, y, radius * 0.25f, radius * 0.25f, Rgba());
}

Canvas StudioSplash()
{
    Canvas c(320, 180, kBlack);
    c.VerticalGradient(0, 0, 320, 180, Rgba::Hex(0x120e1c), Rgba::Hex(0x2a2238));
    Canvas emblem(320, 180);
    // The centres are about 41.2 pixels apart and the radii add up to 41, so the teeth overlap
    // like meshing gears. The second gear's turn of 0.3 radians is close to half the tooth spacing
    // of 0.63.
    Gear(emblem, 146, 62, 26, kBrass, 0);
    Gear(emblem, 184, 78, 15, Ramp::Of(Rgba::Hex(0xb07a3a), 0.35f), 0.3f);
    emblem.Outline(kOutline);
    c.Blit(emblem, 0, 0);
    const Canvas name = Title("BRASSMOOR", 3);
    c.Blit(name, 160 - name.Width() / 2, 112);
    font::DrawCentred(c, 160, 150, "GAMES MADE BY HAND", kParchment, 1);
    return c;
}

Canvas TitleSplash()
{
    Canvas c = Landscape();
    // Crop the 480-wide landscape to the 16:9 splash.
    Canvas splash(320, 180);
    // Takes columns 60 to 379 and rows 90 to 269, so the landscape must be at least 270 rows high
    // to fill the splash.
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            splash.Set(x, y, c.At(x + 60, y + 90));
    const Canvas boar = FireBoarFrame(0).Scaled(2);
    splash.Blit(boar, 96, 84);
    const Canvas title = Title("TOLVARA", 5);
    splash.Blit(title, 160 - title.Width() / 2, 14);
    font::DrawCentred(splash, 160, 68, "A TALE OF FIRE, RAIN AND SNOW", kWhite, 1, kOutline);
    return splash;
}

Canvas MenuBackground()
{
    // Below row 120 an ordered dither changes a growing share of the pixels: the limit rises from
    // 0 by 1/260 a row and reaches 0.5 at row 250, so there is no hard edge.
    Canvas c = Landscape();
    // Darken towards the bottom so the buttons stand out.
    for (int y = 120; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (art::Bayer(x, y) < (y - 120) / 260.0f)
                c.Set(x, y, Shade(c.At(x, y), 0.35f));
    return c;
}
} // namespace

void MakeInterface(ContentWriter& writer)
{
    Buttons(writer);
    Panels(writer);
    WriteStrip(writer, kFolder, "TolvaraLogo", {Title("TOLVARA", 4)}, kFolder);
    WriteStrip(writer, kFolder, "SplashBrassmoor", {StudioSplash()}, kFolder);
    WriteStrip(writer, kFolder, "SplashTolvara", {TitleSplash()}, kFolder);
    WriteStrip(writer, kFolder, "MenuBackground", {MenuBackground()}, kFolder);
}
} // namespace content::images
