#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/cutscenes/CutScene.h"

// The image's two sizes carry the editor's old labels: "Start Position" is the size it grows from.
void CutSceneSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& cutscene = static_cast<CutScene&>(component);
    sections::Vector3Field("Start Position", "##cinstartpos", cutscene.m_startScale, 3);
    sections::Vector3Field("End Position", "##cinendpos", cutscene.m_endScale, 3);
    rows::FloatField("inTime", "##cinintime", cutscene.m_inTime);
    rows::FloatField("stayTime", "##cinstaytime", cutscene.m_stayTime);
    rows::FloatField("outTime", "##cinouttime", cutscene.m_outTime);
}
