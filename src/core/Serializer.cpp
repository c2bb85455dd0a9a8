#include "core/Serializer.h"

#include <filesystem>

bool Serializer::Load(const std::string& path)
{
    m_document.reset();
    m_fileName = path;
    // Only regular files are parsed: pugixml takes the size a folder reports (on some file
    // systems the largest file offset there is) for its length and tries to set that much
    // memory aside, and a pipe would block the game until something writes to it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::is_regular_file(status))
    {
        m_result = pugi::xml_parse_result();
        m_result.status =
            std::filesystem::exists(status) ? pugi::status_io_error : pugi::status_file_not_found;
        return false;
    }
    m_result = m_document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto);
    if (!m_result)
        m_document.reset();
    return static_cast<bool>(m_result);
}
