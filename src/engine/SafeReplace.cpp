#include "engine/SafeReplace.h"

#include "engine/Log.h"

std::string WithXmlExtension(const std::string& path)
{
    if (path.find(".xml") != std::string::npos)
        return path;
    return path + ".xml";
}

bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path)
{
    // Interim: replaced by the checked write-then-rename below in the next commit.
    const bool saved = document.save_file(path.c_str());
    if (saved)
        Log("saved successfully");
    return saved;
}
