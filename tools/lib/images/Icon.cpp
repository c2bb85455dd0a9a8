#include "Icon.h"

#include "../Palette.h"
#include "Images.h"

#include <fstream>
#include <iostream>
#include <stb_image_write.h>

namespace content::images
{
namespace
{
using art::Canvas;
using art::Rgba;
using namespace palette;

constexpr int kDesign = 64;

Canvas Design()
{
    Canvas c(kDesign, kDesign);
    c.FillRect(2, 2, kDesign - 4, kDesign - 4, kOutline);
    c.Block(3, 3, kDesign - 6, kDesign - 6, kBrass);
    c.VerticalGradient(6, 6, kDesign - 12, kDesign - 12, Rgba::Hex(0x2b2240), Rgba::Hex(0x5a3524));
    c.Blit(FireBoarFrame(0), 0, 10);
    return c;
}

// Each target pixel is the mean of the design pixels whose centres fall in it, weighted by
// alpha so that the transparent corners do not darken the rim.
Canvas Resampled(const Canvas& source, int size)
{
    Canvas out(size, size);
    const double scale = double(source.Width()) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = int(y * scale); sy < int((y + 1) * scale + 0.999); ++sy)
                for (int sx = int(x * scale); sx < int((x + 1) * scale + 0.999); ++sx)
                {
                    const Rgba p = source.At(sx, sy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                    ++count;
                }
            if (a > 0)
                out.Set(x, y,
                        Rgba(std::uint8_t(r / a), std::uint8_t(g / a), std::uint8_t(b / a),
                             std::uint8_t(a / count)));
        }
    return out;
}
} // namespace

Canvas AppIcon(int size)
{
    const Canvas design = Design();
    if (size >= kDesign && size % kDesign == 0)
        return design.Scaled(size / kDesign);
    return Resampled(design, size);
}

bool WriteIcons(const std::filesystem::path& root, std::vector<std::string>* written)
{
    bool ok = true;
    for (int size : kIconSizes)
    {
        const std::string edge = std::to_string(size);
        const std::string relative = edge + "x" + edge + "/apps/tolvara.png";
        const std::filesystem::path path = root / relative;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const Canvas icon = AppIcon(size);
        if (error || !stbi_write_png(path.c_str(), size, size, 4, icon.Pixels().data(), size * 4))
        {
            std::cerr << "make_icons: could not write " << path.string() << "\n";
            ok = false;
            continue;
        }
        if (written)
            written->push_back(relative);
    }
    return ok;
}
} // namespace content::images
