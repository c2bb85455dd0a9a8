#pragma once

// Base header: any folder may include it.

#include "core/SingleInstance.h"

#include <pugixml.hpp>
#include <string>

// The one shared XML document through which every XML file is read and written.
// Callers navigate the document right after Load: the next Load replaces it.
class Serializer : public SingleInstance<Serializer>
{
public:
    // Discards the previous content and parses the file; true when pugixml reports no error.
    bool Load(const std::string& path);

    pugi::xml_document& Document() { return m_document; }
    const std::string& FileName() const { return m_fileName; }
    const pugi::xml_parse_result& Result() const { return m_result; }

private:
    friend class SingleInstance<Serializer>;
    Serializer() = default;

    pugi::xml_document m_document;
    std::string m_fileName;
    pugi::xml_parse_result m_result; // status_internal_error until the first load
};
