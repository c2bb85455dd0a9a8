#include "scripts/levelflow/SignBehaviour.h"

#include "core/Log.h"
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
    if (!camera || !transform || m_text.empty() || !(camera->m_Scale > 0.0f))
        return;
    const float w = static_cast<float>(graphics->Width()), h = static_cast<float>(graphics->Height());
    const Vec3 at = transform->GetPosition();
    const Vec2 centre = camera->WorldToWindow(at.x, at.y, w, h);
    const float pixels = m_size / camera->m_Scale;
    const float scale = pixels / static_cast<float>(GlyphCache::kPixelHeight);
    std::vector<std::string> lines;
    std::istringstream text(m_text);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const float step = pixels * kLineSpacing;
    // The block is centred on the sign: the first baseline above the middle.
    float y = centre.y + step * (static_cast<float>(lines.size()) - 1.0f) * 0.5f - pixels * 0.35f;
    for (const std::string& line : lines)
    {
        const float width = graphics->Glyphs().TextWidth(line, scale);
        const float x = centre.x - width * 0.5f;
        // Only what can be seen is queued.
        if (x < w && x + width > 0.0f && y + pixels > 0.0f && y - pixels < h)
        {
            const float drop = std::fmax(1.0f, pixels * 0.08f);
            graphics->DrawScreenText({line, x + drop, y - drop, scale, kShadow});
            graphics->DrawScreenText({line, x, y, scale, kInk});
        }
        y -= step;
    }
}

void SignBehaviour::Deserialize(pugi::xml_node component)
{
    Script::Deserialize(component);
    const pugi::xml_node element = component.child("Sign");
    m_text = element.attribute("text").as_string();
    m_size = ReadFloat(element.attribute("size"));
    if (!std::isfinite(m_size) || m_size < kMinSize)
    {
        if (element.attribute("size"))
            Log("SignBehaviour::Deserialize::Size " + std::string(element.attribute("size").value()) +
                " replaced by " + std::to_string(kDefaultSize));
        m_size = kDefaultSize;
    }
}

void SignBehaviour::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node element = AppendComponentElement(parent).append_child("Sign");
    element.append_attribute("text") = m_text.c_str();
    WriteFloat(element.append_attribute("size"), m_size);
}
