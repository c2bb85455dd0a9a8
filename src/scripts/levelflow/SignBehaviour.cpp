/*
 * Draws the sign's text anew on every Update, as screen text centred on the owner's position. The
 * world position becomes a window position through the active camera, the text is split into
 * lines, and each visible line is queued twice, as shadow and as ink. Fields loads and edits the
 * text and its size, and replaces a size that cannot be used.
 */
#include "scripts/levelflow/SignBehaviour.h"

#include "core/Log.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"
#include "graphics/Camera.h"
#include "graphics/GlyphCache.h"
#include "graphics/GraphicsSys.h"
#include "scripts/ScriptKind.h"

#include <cmath>
#include <sstream>

namespace
{
constexpr float kLineSpacing = 1.35f; // of the glyph height, baseline to baseline
const Colour kInk{255, 246, 214, 255};
const Colour kShadow{30, 20, 10, 210};
} // namespace

SignBehaviour::SignBehaviour() : ScriptClass(kTypeName, ScriptKind::SignBehaviour) {}

void SignBehaviour::Update(double)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    const Camera* camera = graphics->ActiveCamera();
    const TransformComponent* transform = OwnerTransform();
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones, before the division below.
    if (!camera || !transform || m_text.empty() || !(camera->m_Scale > 0.0f))
        return;
    const float w = static_cast<float>(graphics->Width()), h = static_cast<float>(graphics->Height());
    const Vec3 at = transform->GetPosition();
    const Vec2 centre = camera->WorldToWindow(at.x, at.y, w, h);
    // Text shrinks as the camera's scale grows: size 40 at scale 2 gives 20 pixels.
    const float pixels = m_size / camera->m_Scale;
    const float scale = pixels / static_cast<float>(GlyphCache::kPixelHeight);
    std::vector<std::string> lines;
    std::istringstream text(m_text);
    // An empty line in the middle keeps its row, but a newline at the very end adds none.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const float step = pixels * kLineSpacing;
    // The block is centred on the sign: the first baseline above the middle.
    float y = centre.y + step * (static_cast<float>(lines.size()) - 1.0f) * 0.5f - pixels * 0.35f;
    for (const std::string& line : lines)
    {
        // Measured per line, so lines of different length are each centred.
        const float width = graphics->Glyphs().TextWidth(line, scale);
        const float x = centre.x - width * 0.5f;
        // Only what can be seen is queued.
        if (x < w && x + width > 0.0f && y + pixels > 0.0f && y - pixels < h)
        {
            // At least one pixel, so small text keeps a visible shadow; the 8 percent takes over
            // above 12.5 pixels.
            const float drop = std::fmax(1.0f, pixels * 0.08f);
            graphics->DrawScreenText({line, x + drop, y - drop, scale, kShadow});
            graphics->DrawScreenText({line, x, y, scale, kInk});
        }
        // Window y grows upwards, so lines go down by subtracting, and unseen lines still take
        // their row. Three lines at 20 pixels have a step of 27 and baselines at +20, -7 and -34
        // from the centre.
        y -= step;
    }
}

const FieldList<SignBehaviour>& SignBehaviour::Fields()
{
    using S = SignBehaviour;
    static const FieldList<S> list{
        Saved("text", &S::m_text).TextRow("Text", "##signtext", 512),
        Saved("size", &S::m_size)
            .ReadWith(
                [](S& sign, pugi::xml_node element)
                {
                    const pugi::xml_attribute size = element.attribute("size");
                    sign.m_size = ReadFloat(size);
                    // The finite test is needed for infinity, which would pass the minimum.
                    if (std::isfinite(sign.m_size) && sign.m_size >= kMinSize)
                        return;
                    // Logs only when the attribute exists, so a sign saved without a size takes
                    // the default silently.
                    if (size)
                        Log("SignBehaviour::Deserialize::Size " + std::string(size.value()) +
                            " replaced by " + std::to_string(kDefaultSize));
                    sign.m_size = kDefaultSize;
                })
            .FloatRow("Size", "##signsize", 1.0f, 4.0f)
            .Accept(FieldAccept::Positive),
    };
    return list;
}
