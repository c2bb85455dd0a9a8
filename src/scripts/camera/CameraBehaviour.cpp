/*
 * Moves the active camera towards the player or a fixed point, then applies limits and shake.
 * Update runs in a fixed order: choose an aim, ease towards it, keep the target in view, clamp to
 * the limits, shake, and rebuild the matrices. Because of that order the limits override the
 * framing, and the shake may briefly pass the limits. Other code steers it through PanTo, SetMode,
 * Shake and SetLimits, which only store state that the next Update reads.
 */
#include "scripts/camera/CameraBehaviour.h"

#include "entities/FactorySys.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Keeps a view of half extent `half` centred at `centre` within [low, high]. When the
// range is narrower than the view (or inverted) no centre fits both ends; the nearer
// end wins, so the camera settles instead of flipping between them every frame.
float ClampAxis(float centre, float half, float low, float high)
{
    // For a range of 0 to 100 and half 20, the centre may lie between 20 and 80, so 90 becomes 80.
    // For a range of 0 to 30, lowest is 20 and highest 10: a centre of 14 is 4 from highest and 6
    // from lowest, so it becomes 10. A tie goes to highest.
    const float lowest = low + half;
    const float highest = high - half;
    if (lowest <= highest)
    {
        if (centre + half > high)
            return highest;
        if (centre - half < low)
            return lowest;
        return centre;
    }
    return std::fabs(centre - highest) <= std::fabs(centre - lowest) ? highest : lowest;
}

// Writes one framing value, only for a camera that frames its play.
void WriteIfFramed(const CameraBehaviour& camera, pugi::xml_node element, const char* name, float value)
{
    if (camera.Framed())
        WriteFloat(element.append_attribute(name), value);
}

// A C-library draw in 0 .. 32767 whatever RAND_MAX is, so a shake stays within 5 units.
int ShakeDraw()
{
    // Dividing a draw by 3276.7 gives 0 to 10, and taking off 5 centres it on zero.
    return std::rand() % 32768;
}
} // namespace

CameraBehaviour::CameraBehaviour() : ScriptClass(kTypeName, ScriptKind::CameraBehaviour) {}

void CameraBehaviour::Init()
{
    // The player may not exist yet; Update looks again as long as the target is null.
    m_target = FindPlayer();
    if (m_smartcap)
        ComputeSmartLimits();
    // Deserialize only collects the names, and the report waits until here, when the owner can be
    // named.
    if (!m_nonFiniteLimits.empty())
        ReportMissing("has camera limits that are not finite numbers (" + m_nonFiniteLimits +
                      "); they read as 0");
}

void CameraBehaviour::Update(double dt)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    Camera* active = graphics->ActiveCamera();
    // An editor camera counts as no camera here, so the script never drags the editor's view
    // along.
    TransformComponent* c = active && !graphics->IsEditorCamera(active) ? active->Transform() : nullptr;
    if (!c)
    {
        ReportMissing("has no active camera with a transform to move");
        return;
    }
    if (!m_target)
        m_target = FindPlayer();

    Vec3 aim;
    TransformComponent* targetTransform = m_target ? m_target->GetComponent<TransformComponent>() : nullptr;
    // Following wins over panning when both flags are set, and panning takes over if the target
    // has no transform. With neither, Update returns early, so limits, shake timer and matrices
    // are left alone too.
    const bool following = m_follow && targetTransform;
    if (following)
        aim = FramingAim(targetTransform->GetPosition());
    else if (m_panToPoint)
        aim = m_panPoint;
    else
        return;

    const Vec3 from = c->GetPosition();
    // The step is a fraction of the remaining gap, not a distance: a dt of 0.02 and an m_maxSpeed
    // of 5 give 0.1, so a gap of 200 shrinks by 20 in this frame. The camera thus slows down as it
    // nears the aim.
    const float step = static_cast<float>(dt) * m_maxSpeed;
    c->Translate({(aim.x - from.x) * step, (aim.y - from.y) * step, (aim.z - from.z) * step});
    // This must follow the easing, because it corrects the lag that the easing leaves. A pan has
    // no target to keep in view.
    if (following && m_keepInView > 0.0f)
        KeepInView(*c, *active, targetTransform->GetPosition());

    if (m_enablelimits)
    {
        // The limits apply to the camera component on this script's own entity, with that camera's
        // size and scale, while the easing above moved the active camera.
        if (auto* own = Owner<Camera>(); own && own->Transform())
        {
            const Vec3 p = own->Position();
            const Vec2 clamped = ClampCentre({p.x, p.y}, own->m_width, own->m_height, own->m_Scale);
            own->SetPosition(clamped.x, clamped.y, p.z);
        }
        else
            ReportMissing("has limits on but no camera component of its own");
    }

    if (m_shaking)
    {
        m_shakeTimer -= static_cast<float>(dt);
        // The frame in which the timer runs out is still shaken, as only the flag is cleared here;
        // the next frame is the first steady one.
        if (m_shakeTimer <= 0.0f)
            m_shaking = false;
        const int r1 = ShakeDraw();
        const int r2 = ShakeDraw();
        // The offset is added to the real position and not taken back. While following or panning,
        // the easing of later frames pulls the camera back towards its aim.
        Camera* shaken = Owner<Camera>() ? Owner<Camera>() : active;
        const Vec3 p = shaken->Position();
        shaken->SetPosition(p.x + r2 / 3276.7f - 5.0f, p.y + r1 / 3276.7f - 5.0f, p.z);
    }
    // The matrices come last so that they include every move made above.
    active->UpdateMatrices();
}

Vec3 CameraBehaviour::FramingAim(const Vec3& target) const
{
    // Ahead of the way the target faces (a sprite turned left is flipped), and above it.
    const auto* sprite = m_target ? m_target->GetComponent<SpriteComponent>() : nullptr;
    // A target without a sprite counts as facing right.
    const float facing = sprite && sprite->m_flipped ? -1.0f : 1.0f;
    return {target.x + m_lookAhead * facing, target.y + m_offsetY, target.z};
}

void CameraBehaviour::KeepInView(TransformComponent& view, const Camera& camera, const Vec3& target) const
{
    // The lag may not leave the target outside the middle part of the view (a boar's throw
    // is faster than the camera's catching up).
    const float halfW = camera.m_width * camera.m_Scale * 0.5f * m_keepInView;
    // m_keepInView is the share of the view the target may roam. With a width of 1600, scale 1 and
    // a share of 0.5, halfW is 400: for a target at 1500 a camera at 1000 is moved to 1100. Depth
    // is left unchanged.
    const float halfH = camera.m_height * camera.m_Scale * 0.5f * m_keepInView;
    const Vec3 p = view.GetPosition();
    const float x = std::clamp(p.x, target.x - halfW, target.x + halfW);
    const float y = std::clamp(p.y, target.y - halfH, target.y + halfH);
    if (x != p.x || y != p.y)
        view.Translate({x - p.x, y - p.y, 0.0f});
}

Vec2 CameraBehaviour::ClampCentre(Vec2 centre, float width, float height, float zoom) const
{
    // The clamp fields are ordered left, bottom, right, top, so each axis takes one of the first
    // two as its low end and one of the last two as its high end.
    return {ClampAxis(centre.x, width * kLimitFactor * zoom, m_clamp_0, m_clamp_2),
            ClampAxis(centre.y, height * kLimitFactor * zoom, m_clamp_1, m_clamp_3)};
}

void CameraBehaviour::PanTo(const Vec3& point)
{
    m_panPoint = point;
    SetMode(kModePan);
}

void CameraBehaviour::SetMode(uint16_t mode)
{
    // The low byte switches following and the high byte panning: 0x0001 follows, 0x0100 pans and
    // 0x0101 sets both. Any nonzero byte counts as on, so Mode may return a different number from
    // the one set here.
    m_follow = (mode & 0xFF) != 0;
    m_panToPoint = (mode >> 8) != 0;
}

uint16_t CameraBehaviour::Mode() const
{
    return static_cast<uint16_t>((m_panToPoint ? kModePan : 0) | (m_follow ? kModeFollow : 0));
}

void CameraBehaviour::Shake(float seconds)
{
    // A new call replaces the time left instead of adding to it, and zero or a negative time ends
    // a running shake.
    m_shakeTimer = seconds;
    m_shaking = seconds > 0.0f;
}

void CameraBehaviour::SetLimits(float minX, float minY, float maxX, float maxY)
{
    m_clamp_0 = minX;
    m_clamp_1 = minY;
    m_clamp_2 = maxX;
    m_clamp_3 = maxY;
}

CameraLimits CameraBehaviour::GetCameraLimits() const
{
    return {m_clamp_0, m_clamp_1, m_clamp_2, m_clamp_3};
}

void CameraBehaviour::ComputeSmartLimits()
{
    constexpr float kHighest = std::numeric_limits<float>::max();
    // The bounds start inside out, so the first entity found replaces all four. The upper ones
    // start at the negated maximum because numeric_limits min() is the smallest positive float.
    float left = kHighest, bottom = kHighest, right = -kHighest, top = -kHighest;
    bool any = false;
    for (const auto& entity : FactorySys::Instance()->m_entities)
    {
        const auto* t = entity->GetComponent<TransformComponent>();
        if (!t)
            continue;
        any = true;
        const Vec3 p = t->GetPosition();
        // Each entity is taken as a box around its position sized by its scale. Every entity with
        // a transform counts, the camera's own included.
        left = std::min(left, p.x - kLimitFactor * t->m_scale.x);
        right = std::max(right, p.x + kLimitFactor * t->m_scale.x);
        bottom = std::min(bottom, p.y - kLimitFactor * t->m_scale.y);
        top = std::max(top, p.y + kLimitFactor * t->m_scale.y);
    }
    // Without this return the inside-out starting values would become the limits.
    if (!any)
    {
        ReportMissing("finds no entity to compute its limits from; the file's limits stay");
        return;
    }
    SetLimits(left, bottom, right, top);
}

void CameraBehaviour::Deserialize(pugi::xml_node component)
{
    ScriptClass::Deserialize(component);
    // The fields read such a value as 0; Init says so, naming the entity.
    const pugi::xml_node element = component.child(kFileElement);
    // The list is rebuilt on each read, so loading the same script again does not repeat old
    // names.
    m_nonFiniteLimits.clear();
    for (const char* name : {"clamp_0", "clamp_1", "clamp_2", "clamp_3"})
        if (HoldsNonFiniteFloat(element.attribute(name)))
            m_nonFiniteLimits += (m_nonFiniteLimits.empty() ? "" : ", ") + std::string(name);
}

bool CameraBehaviour::Framed() const
{
    // One nonzero value is enough to have all three written, zeros included. The comparison with 0
    // is exact, as 0 means the feature is off.
    return m_lookAhead != 0.0f || m_offsetY != 0.0f || m_keepInView != 0.0f;
}

const FieldList<CameraBehaviour>& CameraBehaviour::Fields()
{
    using C = CameraBehaviour;
    // The list is built on the first call and shared by all instances, so the lambdas take the
    // camera as a parameter and capture nothing. The NotSaved entries have an editor row but no
    // place in the file. Reading limits keepInView to 0 to 1, since a share above 1 would let the
    // target leave the view.
    static const FieldList<C> list{
        NotSaved(&C::m_maxSpeed).FloatRow("Max Speed", "##maxspeed"),
        NotSaved(&C::m_zoom).FloatRow("Zoom", "##cambehaviourzoom"),
        Saved("follow", &C::m_follow).CheckRow("Player Follow", "##playerfollow"),
        Saved("enablelimits", &C::m_enablelimits).CheckRow("Enable Limits", "##enablelimits"),
        Saved("smartcap", &C::m_smartcap).CheckRow("Enable Smartcap", "##smartcap"),
        Saved("clamp_0", &C::m_clamp_0).VectorRow("Edges", "##edges", 3, 4),
        Saved("clamp_1", &C::m_clamp_1),
        Saved("clamp_2", &C::m_clamp_2),
        Saved("clamp_3", &C::m_clamp_3),
        // Framing: absent in older levels, which keep the plain follow; written only where a
        // level frames its play, so other files stay as they were.
        Saved("lookAhead", &C::m_lookAhead)
            .Checked()
            .FloatRow("Look Ahead", "##lookahead", 1.0f, 10.0f)
            .WriteWith([](const C& camera, pugi::xml_node element)
                       { WriteIfFramed(camera, element, "lookAhead", camera.m_lookAhead); }),
        Saved("offsetY", &C::m_offsetY)
            .Checked()
            .FloatRow("Vertical Offset", "##camoffsety", 1.0f, 10.0f)
            .WriteWith([](const C& camera, pugi::xml_node element)
                       { WriteIfFramed(camera, element, "offsetY", camera.m_offsetY); }),
        Saved("keepInView", &C::m_keepInView)
            .ReadWith(
                [](C& camera, pugi::xml_node element)
                { camera.m_keepInView = std::clamp(ReadFloat(element.attribute("keepInView")), 0.0f, 1.0f); })
            .SliderRow("Keep In View", "##keepinview", 0.0f, 1.0f, "%.2f", 1.0f)
            .WriteWith([](const C& camera, pugi::xml_node element)
                       { WriteIfFramed(camera, element, "keepInView", camera.m_keepInView); }),
    };
    return list;
}
