/*
 * Shows a Background's fields and writes edits straight into the component, which the caller must
 * have matched to this section, as the cast is unchecked.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/camera/Background.h"

void BackgroundSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& background = static_cast<Background&>(component);
    sections::Vector3Field("Previous Camera Position", "##backgroundprevcam", background.m_prevCamPos, 2);
    sections::Vector3Field("Pivot Position", "##backgroundpivot", background.m_pivot, 2);
    rows::FloatField("Rate", "##backgroundrate", background.m_rate);
    rows::FloatField("CapX", "##backgroundcapx", background.m_capx);
    rows::FloatField("CapY", "##backgroundcapy", background.m_capy);
    // VectorField needs four adjacent floats, so the separate members are gathered here and copied
    // back together once Enter is pressed.
    float caps[4] = {background.m_cap0, background.m_cap1, background.m_cap2, background.m_cap3};
    if (rows::VectorField("Cap Array", "##backgroundcap", caps, 4, 2))
    {
        background.m_cap0 = caps[0];
        background.m_cap1 = caps[1];
        background.m_cap2 = caps[2];
        background.m_cap3 = caps[3];
    }
}
