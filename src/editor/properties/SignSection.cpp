/*
 * Draws the sign's text and size rows and holds the size at its minimum.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/levelflow/SignBehaviour.h"

void SignSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& sign = static_cast<SignBehaviour&>(component);
    rows::Text("Text", "##signtext", sign.m_text, 512);
    rows::FloatField("Size", "##signsize", sign.m_size, 1.0f, 4.0f);
    // Written as a negated comparison so that NaN is replaced too.
    if (!(sign.m_size >= SignBehaviour::kMinSize))
        sign.m_size = SignBehaviour::kMinSize;
}
