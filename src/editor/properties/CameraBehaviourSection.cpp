/*
 * Draws the rows for a CameraBehaviour, most of them bound directly to its fields, so an edit
 * takes effect at once on this one component.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/camera/CameraBehaviour.h"

void CameraBehaviourSection(Entity&, GameComponent& component, const SectionContext&)
{
    // The cast is unchecked: the caller must pass a CameraBehaviour.
    auto& camera = static_cast<CameraBehaviour&>(component);
    rows::FloatField("Max Speed", "##maxspeed", camera.m_maxSpeed);
    rows::FloatField("Zoom", "##cambehaviourzoom", camera.m_zoom);
    rows::Checkbox("Player Follow", "##playerfollow", camera.m_follow);
    rows::Checkbox("Enable Limits", "##enablelimits", camera.m_enablelimits);
    rows::Checkbox("Enable Smartcap", "##smartcap", camera.m_smartcap);
    // VectorField edits one array, so the four separate clamp fields are gathered here and written
    // back together, in the same order, only when the row reports a change.
    float edges[4] = {camera.m_clamp_0, camera.m_clamp_1, camera.m_clamp_2, camera.m_clamp_3};
    if (rows::VectorField("Edges", "##edges", edges, 4, 3))
    {
        camera.m_clamp_0 = edges[0];
        camera.m_clamp_1 = edges[1];
        camera.m_clamp_2 = edges[2];
        camera.m_clamp_3 = edges[3];
    }
    rows::FloatField("Look Ahead", "##lookahead", camera.m_lookAhead, 1.0f, 10.0f);
    rows::FloatField("Vertical Offset", "##camoffsety", camera.m_offsetY, 1.0f, 10.0f);
    rows::Slider("Keep In View", "##keepinview", camera.m_keepInView, 0.0f, 1.0f, "%.2f", 1.0f);
}
