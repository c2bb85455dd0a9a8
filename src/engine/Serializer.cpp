/*
 * Loads an XML file into m_document, which is left empty when reading or parsing fails.
 */
#include "engine/Serializer.h"

bool Serializer::Load(const std::string& path)
{
    m_document.reset();
    m_result = m_document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto);
    m_fileName = path;
    if (!m_result)
        m_document.reset();
    return static_cast<bool>(m_result);
}
