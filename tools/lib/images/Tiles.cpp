/*
 * Paints the 32-pixel terrain tiles in code and writes them out as sprite sheets with their
 * animations. MakeTiles drives everything: painters return a Canvas, Single stores one as a
 * one-frame sheet, and WeatherTiles and MakeWater blend pairs of pictures with Dissolve into rows
 * of frames. The randomness comes from fixed seeds, so drawing the same tile twice gives the same
 * pixels. The blends depend on that, because a state is drawn afresh for each transition it takes
 * part in.
 */
#include "../Palette.h"
#include "../Random.h"
#include "../SpriteSheet.h"
#include "Images.h"

#include <cmath>
#include <functional>

namespace content::images
{
namespace
{
using art::Bayer;
using art::Canvas;
using art::Ramp;
using art::Rgba;
using namespace palette;

constexpr int kTile = 32;
constexpr float kPi = 3.14159265f;

enum class Weather
{
    Clear,
    Rain,
    Snow
};

// A value noise that repeats every tile width, so neighbouring tiles join without a seam.
float TileNoise(int x, int salt)
{
    // The double remainder brings negative columns into 0 to 31, so x = -1 and x = 31 seed the
    // same value. A new generator for each call makes the result depend on column and salt alone,
    // not on the order of calls.
    Random random{std::uint64_t(((x % kTile + kTile) % kTile) * 7919 + salt * 104729)};
    return random.Unit();
}

void Soil(Canvas& c, int top, const Ramp& dirt, int salt)
{
    c.FillRect(0, top, kTile, kTile - top, dirt.mid);
    Random random{std::uint64_t(salt)};
    for (int i = 0; i < 26; ++i)
    {
        const int x = random.Int(0, kTile - 1), y = random.Int(top + 2, kTile - 1);
        c.Set(x, y, random.Unit() < 0.5f ? dirt.dark : dirt.light);
    }
    // Pebbles, kept away from the left and right edges so they never cut at a seam.
    for (int i = 0; i < 3; ++i)
    {
        const float x = random.Range(5, 27), y = random.Range(float(top + 6), 28);
        c.Sphere(x, y, random.Range(1.5f, 2.6f), random.Range(1.2f, 2.0f), kStone);
    }
    // A darker band at the bottom reads as depth when tiles stack.
    for (int x = 0; x < kTile; ++x)
        if (Bayer(x, kTile - 1) < 0.5f)
            c.Set(x, kTile - 1, dirt.dark);
}

Canvas Ground(Weather weather)
{
    Canvas c(kTile, kTile);
    const Ramp dirt = weather == Weather::Rain ? Ramp::Of(Shade(kDirt.mid, 0.18f), 0.3f) : kDirt;
    Soil(c, 6, dirt, 17);
    const Ramp& grass = weather == Weather::Rain ? kWetGrass : kGrass;
    for (int x = 0; x < kTile; ++x)
    {
        // Turf with a ragged lower edge and blades above it.
        const int hang = 8 + int(TileNoise(x, 1) * 4);
        // With both noises at 0.5, hang is 10 and blade is 1: y runs from 3 to 9, the turf fills
        // rows 5 to 11 after the shift by 2, and the dark line lands on row 12.
        const int blade = int(TileNoise(x, 2) * 3.5f);
        for (int y = 4 - blade; y < hang; ++y)
        {
            Rgba colour = y < 6 ? grass.light : y < hang - 2 ? grass.mid : grass.dark;
            if (y < 4)
                colour = x % 2 ? grass.mid : grass.light;
            c.Set(x, y + 2, colour);
        }
        c.Set(x, hang + 2, dirt.dark);
    }
    if (weather == Weather::Rain)
    {
        // Wet shine and drops on the turf.
        for (int x : {3, 11, 20, 27})
        {
            c.Set(x, 7, Rgba::Hex(0xbfe8ff));
            c.Set(x + 1, 7, Rgba::Hex(0x8fd2ff));
        }
        for (int x : {6, 16, 24})
            c.Set(x, 12 + x % 3, Rgba::Hex(0x8fd2ff));
    }
    if (weather == Weather::Snow)
    {
        for (int x = 0; x < kTile; ++x)
        {
            // The sine makes two full waves in 32 columns, so the snow line meets itself at the
            // seam. At x = 4 the sine is 1; with noise 0.5 that is 1.7, rounded to 2, so depth is
            // 8 and snow fills rows 1 to 8.
            const int depth = 6 + int(std::round(std::sin(x * 2 * kPi / kTile * 2) * 1.2f + TileNoise(x, 3)));
            for (int y = 1; y < 1 + depth; ++y)
                c.Set(x, y, y < 3 ? kSnow.light : y < depth - 1 ? kSnow.mid : kSnow.dark);
            // Short icicles under the snow.
            if (TileNoise(x, 4) > 0.82f)
            {
                c.Set(x, depth + 1, kIce.light);
                c.Set(x, depth + 2, kIce.mid);
            }
        }
    }
    return c;
}

// The ground's rounded left end: the outer columns are cut away along a curve.
Canvas Edge(const Canvas& ground)
{
    Canvas c = ground;
    for (int y = 0; y < kTile; ++y)
    {
        const float t = float(y) / (kTile - 1);
        // The cut shrinks along a quarter sine and widens again below row 24: 5 columns at row 0,
        // 1 at row 24, and 5 at row 31, where 5 - 4 + 4.2 rounds to 5.
        const int cut = int(std::round(5 - 4 * std::sin(t * kPi * 0.5f) + (y > 24 ? (y - 24) * 0.6f : 0)));
        for (int x = 0; x < cut; ++x)
            c.Set(x, y, Rgba());
        if (cut < kTile && y > 9)
            c.Set(cut, y, kDirt.dark);
    }
    return c;
}

// `count` frames that dissolve picture `from` into picture `to` in an ordered pattern; the
// last frame is exactly `to`.
std::vector<Canvas> Dissolve(const Canvas& from, const Canvas& to, int count, int salt)
{
    // Both pictures must have the same size, since `from` sets the frame size and `to` is read at
    // the same positions. Each pixel's threshold stays fixed while t grows, so a pixel that has
    // switched never switches back.
    std::vector<Canvas> frames;
    for (int k = 0; k < count; ++k)
    {
        const float t = float(k) / (count - 1);
        Canvas frame(from.Width(), from.Height());
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
            {
                // A fine pattern and a half-weight one in 4-pixel blocks are mixed, and dividing
                // by 1.5 restores the range. Values 0.5 and 0.25 give 0.625 / 1.5 = 0.417, so with
                // six frames (t in steps of 0.2) that pixel changes in the fourth, at t = 0.6.
                const float threshold = (Bayer(x + salt, y) + Bayer(x / 4, y / 4 + salt) * 0.5f) / 1.5f;
                frame.Set(x, y, threshold < t || k == count - 1 ? to.At(x, y) : from.At(x, y));
            }
        frames.push_back(frame);
    }
    return frames;
}

// The six weather transitions in the order the weather script numbers them.
void WeatherTiles(ContentWriter& writer, const std::string& name, const std::function<Canvas(Weather)>& draw)
{
    const std::pair<Weather, Weather> changes[] = {
        {Weather::Clear, Weather::Rain}, {Weather::Rain, Weather::Clear}, {Weather::Clear, Weather::Snow},
        {Weather::Snow, Weather::Clear}, {Weather::Rain, Weather::Snow},  {Weather::Snow, Weather::Rain}};
    const char* labels[] = {"ClearToRain", "RainToClear", "ClearToSnow",
                            "SnowToClear", "RainToSnow",  "SnowToRain"};
    constexpr int kFrames = 6;
    SpriteSheet sheet(name, kTile, kTile, kFrames, 6);
    for (int row = 0; row < 6; ++row)
    {
        // The row picks the pair of states, its label and the dither offset, so changes and labels
        // must keep the same order. Row 0 of GroundTop becomes the animation GroundTopClearToRain.
        const std::vector<Canvas> frames =
            Dissolve(draw(changes[row].first), draw(changes[row].second), kFrames, row);
        for (int k = 0; k < kFrames; ++k)
            sheet.Put(k, row, frames[k]);
        writer.WriteAnimation("Tiles", name + labels[row], name, sheet.Row(row, kFrames));
    }
    sheet.Write(writer, "Tiles");
}

void Single(ContentWriter& writer, const std::string& name, const Canvas& image)
{
    SpriteSheet sheet(name, image.Width(), image.Height(), 1, 1);
    sheet.Put(0, 0, image);
    sheet.Write(writer, "Tiles");
    writer.WriteAnimation("Tiles", name, name, {sheet.Cell(0, 0)});
}

Canvas Fill()
{
    Canvas c(kTile, kTile);
    Soil(c, 0, kDirt, 29);
    return c;
}

Canvas WoodPlatform()
{
    Canvas c(kTile, 16);
    c.Block(0, 2, kTile, 10, kWood);
    for (int x : {0, 16})
    {
        c.FillRect(x, 2, 1, 10, kWood.dark);
        c.Set(x + 3, 5, kBrass.light);
        c.Set(x + 3, 8, kBrass.mid);
        c.Set(x + 12, 5, kBrass.light);
        c.Set(x + 12, 8, kBrass.mid);
    }
    c.FillRect(0, 7, kTile, 1, kWood.dark);
    c.FillRect(3, 12, 3, 3, kWood.dark);
    c.FillRect(26, 12, 3, 3, kWood.dark);
    return c;
}

Canvas StoneBricks(const Ramp& stone, int salt)
{
    Canvas c(kTile, kTile);
    Random random{std::uint64_t(salt)};
    for (int row = 0; row < 4; ++row)
    {
        const int offset = row % 2 ? 8 : 0;
        for (int b = -1; b < 2; ++b)
        {
            const int x = b * 16 + offset;
            const Ramp ramp = Ramp::Of(Shade(stone.mid, random.Range(-0.08f, 0.1f)), 0.3f);
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 16; ++i)
                {
                    // Bricks that pass the right edge continue on the left: in odd rows the brick
                    // at x = 24 fills columns 24 to 31 and then 0 to 7, so tiles join without a
                    // cut.
                    const int px = ((x + i) % kTile + kTile) % kTile;
                    const bool mortar = i == 15 || j == 7;
                    Rgba colour = mortar ? stone.dark : j == 0 || i == 0 ? ramp.light : ramp.mid;
                    c.Set(px, row * 8 + j, colour);
                }
        }
    }
    for (int i = 0; i < 10; ++i)
        c.Set(random.Int(1, 30), random.Int(1, 30), stone.dark);
    return c;
}

Canvas Spikes(bool up)
{
    Canvas c(kTile, kTile);
    c.Block(0, 26, kTile, 6, kStone);
    for (int k = 0; k < 4; ++k)
    {
        // Tips stand at 4, 12, 20 and 28; a half width of 3.5 keeps all four bases between 0.5 and
        // 31.5, inside the tile.
        const float x = 4 + k * 8.0f;
        c.FillPolygon({{x - 3.5f, 26}, {x, 6}, {x + 3.5f, 26}}, kSteel.mid);
        c.FillPolygon({{x - 3.5f, 26}, {x, 6}, {x - 0.5f, 26}}, kSteel.light);
        c.FillPolygon({{x + 2.2f, 26}, {x + 0.5f, 10}, {x + 3.5f, 26}}, kSteel.dark);
    }
    c.Outline(kOutline);
    if (!up)
    {
        Canvas flipped(kTile, kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                flipped.Set(x, y, c.At(x, kTile - 1 - y));
        return flipped;
    }
    return c;
}

Canvas Water(int frame, int frames)
{
    Canvas c(kTile, kTile);
    // One full turn is shared among the frames, so the step after the last frame returns to frame
    // 0 and the loop closes.
    const float phase = frame * 2 * kPi / frames;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
        {
            // Two 16-pixel waves fit the tile, so the crest joins at the sides; it swings between
            // rows 1.5 and 4.5. Pixels above it are skipped and stay unpainted.
            const float crest = 3 + std::sin(x * 2 * kPi / 16 + phase) * 1.5f;
            if (y < crest)
                continue;
            Rgba colour = y < crest + 1.5f ? kWater.light : y > 20 ? kWater.dark : kWater.mid;
            // Drifting light streaks.
            const float streak = std::sin((x + y * 0.5f) * 2 * kPi / 32 - phase) + std::sin(y * 2 * kPi / 8);
            // The streak sum peaks at 2, so above 1.6 both sines must exceed 0.6. Its phase is
            // subtracted where the crest's is added, so the streaks drift the opposite way.
            if (y > crest + 3 && streak > 1.6f)
                colour = Rgba::Hex(0x8fd2ff, 190);
            c.Set(x, y, colour);
        }
    return c;
}

Canvas Ice()
{
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
        {
            Rgba colour = y < 2 ? kIce.light : kIce.mid;
            // These give thin slanted lines: x - y + 40 lies between 9 and 71, so the second test
            // hits only at 29 and 58, where x - y is -11 or 18.
            if ((x + 2 * y) % 23 == 0 || (x - y + 40) % 29 == 0)
                colour = kIce.light;
            if (y > 24 && Bayer(x, y) < (y - 24) / 8.0f)
                colour = kIce.dark;
            c.Set(x, y, colour);
        }
    for (int i = 0; i < 6; ++i)
        c.Set(9 + i, 10 + i / 2, kIce.dark); // a crack
    c.Set(5, 4, kWhite);
    c.Set(6, 4, kWhite);
    c.Set(5, 5, kWhite);
    return c;
}

void MakeWater(ContentWriter& writer)
{
    constexpr int kWaves = 8;
    SpriteSheet sheet("Water", kTile, kTile, 8, 3);
    std::vector<Canvas> waves;
    for (int k = 0; k < kWaves; ++k)
    {
        waves.push_back(Water(k, kWaves));
        sheet.Put(k, 0, waves.back());
    }
    const std::vector<Canvas> freeze = Dissolve(waves[0], Ice(), 6, 3);
    for (int k = 0; k < 6; ++k)
        sheet.Put(k, 1, freeze[k]);
    // The thaw ends on the liquid's first frame, so the switch back to waves is seamless.
    const std::vector<Canvas> thaw = Dissolve(Ice(), waves[0], 8, 5);
    for (int k = 0; k < 8; ++k)
        sheet.Put(k, 2, thaw[k]);
    sheet.Write(writer, "Tiles");
    writer.WriteAnimation("Tiles", "WaterWaves", "Water", sheet.Row(0, kWaves));
    writer.WriteAnimation("Tiles", "WaterFreeze", "Water", sheet.Row(1, 6));
    writer.WriteAnimation("Tiles", "WaterThaw", "Water", sheet.Row(2, 8));
}
} // namespace

void MakeTiles(ContentWriter& writer)
{
    WeatherTiles(writer, "GroundTop", [](Weather w) { return Ground(w); });
    WeatherTiles(writer, "GroundEdge", [](Weather w) { return Edge(Ground(w)); });
    Single(writer, "GroundFill", Fill());
    Single(writer, "PlatformWood", WoodPlatform());
    Single(writer, "StoneBricks", StoneBricks(kStone, 5));
    Single(writer, "CaveRock", StoneBricks(kPurpleStone, 9));
    Single(writer, "Spikes", Spikes(true));
    Single(writer, "SpikesDown", Spikes(false));
    Single(writer, "IceBlock", Ice());
    MakeWater(writer);
}
} // namespace content::images
