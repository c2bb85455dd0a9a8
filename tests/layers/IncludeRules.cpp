/*
 * Reads the layer table out of a Markdown guide and checks the includes below src/ against it.
 * ParseLayerTable turns the rows into rules of folder names; Violations walks the tree and uses
 * RuleFor twice for a quoted include, once for the including file and once for its target, then
 * compares the two rows. Parsing reports trouble through the error text and returns no rows with
 * it, so callers should look at the error first: with an empty table every source file counts as a
 * violation.
 */
#include "layers/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layers
{
namespace
{
// Splits a table row at its bars and keeps the spaces inside the cells. The row "| a | b |" gives
// two cells, because the piece before the first bar is dropped and getline yields nothing after
// the last one.
std::vector<std::string> Cells(std::string row)
{
    // A blank left after the last bar would count as one more cell. For a row of blanks only, the
    // search gives npos, and npos + 1 is 0, so the whole row is erased.
    row.erase(row.find_last_not_of(" \t\r") + 1);
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|'); // before the first bar
    while (std::getline(in, cell, '|'))
        cells.push_back(cell);
    return cells;
}

// Lets the guide write either "src/core" or "core" for the same folder. Searching backwards from
// position 0 matches at the start only.
std::string WithoutSrc(std::string name)
{
    return name.rfind("src/", 0) == 0 ? name.substr(4) : name;
}

// Collects the names between backticks and ignores other text in the cell, so a cell may hold
// remarks, and one without backticks gives an empty list.
std::vector<std::string> Quoted(const std::string& cell)
{
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> names;
    for (std::sregex_iterator m(cell.begin(), cell.end(), quoted), end; m != end; ++m)
        names.push_back(WithoutSrc((*m)[1]));
    return names;
}

// Looks for a part of the heading, so "its headers include" is found by "headers include". The
// first match wins; -1 means there is no such column.
int ColumnOf(const std::vector<std::string>& header, const std::string& word)
{
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i].find(word) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// "imgui", "SDL" or "GL" for an angle include of one of them, else empty.
std::string LibraryOf(const std::string& path)
{
    // Dear ImGui keeps its platform and renderer headers below backends/, so these count as the
    // same library.
    if (path.rfind("imgui", 0) == 0 || path.rfind("backends/", 0) == 0)
        return "imgui";
    if (path.rfind("SDL", 0) == 0)
        return "SDL";
    if (path.rfind("GL/", 0) == 0)
        return "GL";
    return {};
}

// "core/Log.h" gives "core". A file directly below src/ has no folder and stands for itself, so
// "main.cpp" can have a row of its own.
std::string FolderOfFile(const std::filesystem::path& relative)
{
    const std::string folder = relative.parent_path().generic_string();
    return folder.empty() ? relative.filename().string() : folder;
}

std::string Reason(const LayerRule& rule, const std::string& target, bool header)
{
    if (!header && rule.sources.contains(target))
        return {};
    if (target == rule.folder || rule.headers.contains(target))
        return {};
    // A header that includes something open only to the .cpp files gets its own message, as moving
    // the include there would help.
    if (header && rule.sources.contains(target))
        return " (only its .cpp files may)";
    return " (not in its row of the layer table)";
}
} // namespace

// Uses the first table of the section that has all four columns and skips the others. Any fault
// inside that table ends the parsing with an error instead of a partial set of rules.
LayerTable ParseLayerTable(const std::string& markdown)
{
    // The newline in front ties the match to the start of a line, so a deeper heading or a mention
    // in the text is not taken for the section.
    const size_t section = markdown.find("\n## Layers and include rules");
    if (section == std::string::npos)
        return {{}, "no section \"Layers and include rules\""};
    // The section's tables, each as its lines.
    std::vector<std::vector<std::string>> tables;
    std::stringstream in(markdown.substr(section + 1));
    std::string line;
    std::getline(in, line); // the heading
    bool inTable = false;
    // The section ends at the next heading of the same level; one with three signs does not end
    // it.
    while (std::getline(in, line) && line.rfind("## ", 0) != 0)
    {
        // Any line that does not begin with a bar closes the current table, so the next row opens
        // a new one.
        const bool row = line.rfind("|", 0) == 0;
        if (row && !inTable)
            tables.emplace_back();
        if (row)
            tables.back().push_back(line);
        inTable = row;
    }
    for (const std::vector<std::string>& lines : tables)
    {
        const std::vector<std::string> header = Cells(lines.front());
        const int folder = ColumnOf(header, "folder");
        const int headers = ColumnOf(header, "headers include");
        const int sources = ColumnOf(header, ".cpp");
        const int libraries = ColumnOf(header, "outside");
        if (folder < 0 || headers < 0 || sources < 0 || libraries < 0)
            continue;
        LayerTable table;
        for (size_t i = 1; i < lines.size(); ++i)
        {
            const std::vector<std::string> cells = Cells(lines[i]);
            // Checked before the cells are read by column number, which would otherwise run past
            // the end of a short row.
            if (cells.size() != header.size())
                return {{}, "a row has " + std::to_string(cells.size()) + " cells: " + lines[i]};
            // The line of dashes below the header is not a rule.
            if (cells[folder].find("---") != std::string::npos)
                continue;
            // The first quoted name is the folder; further names in the cell are ignored.
            const std::vector<std::string> names = Quoted(cells[folder]);
            if (names.empty())
                return {{}, "a row names no folder: " + lines[i]};
            LayerRule rule{names.front(), {}, {}, {}};
            for (const std::string& name : Quoted(cells[headers]))
                rule.headers.insert(name);
            for (const std::string& name : Quoted(cells[sources]))
                rule.sources.insert(name);
            for (const std::string& name : Quoted(cells[libraries]))
                rule.libraries.insert(name);
            table.rows.push_back(std::move(rule));
        }
        if (table.rows.empty())
            return {{}, "the table has no rows"};
        // This waits until all rows are read, because a row may name a folder that comes later.
        // The libraries are left out, as they are not folders and have no rows.
        for (const LayerRule& rule : table.rows)
            for (const auto* names : {&rule.headers, &rule.sources})
                for (const std::string& name : *names)
                    if (std::none_of(table.rows.begin(), table.rows.end(),
                                     [&](const LayerRule& row) { return row.folder == name; }))
                        return {{}, "the row of " + rule.folder + " names " + name + ", which has no row"};
        return table;
    }
    return {{}, "the section has no table with the columns folder, headers include, .cpp, outside"};
}

const LayerRule* RuleFor(const LayerTable& table, const std::string& folder)
{
    const LayerRule* best = nullptr;
    size_t bestLength = 0;
    for (const LayerRule& rule : table.rows)
    {
        const bool themes = rule.folder.ends_with("/*");
        // The prefix ends in a slash, so "core" does not match a folder such as "corelib".
        const std::string prefix = themes ? rule.folder.substr(0, rule.folder.size() - 1) : rule.folder + "/";
        const bool matches = folder.rfind(prefix, 0) == 0 || (!themes && folder == rule.folder);
        // "scripts/*" is more specific than "scripts" for the theme folders.
        const size_t length = themes ? prefix.size() : rule.folder.size();
        if (matches && length > bestLength)
        {
            best = &rule;
            bestLength = length;
        }
    }
    return best;
}

// Reads each header and .cpp file line by line and judges the includes by their text alone:
// conditions and comments around them are not considered.
std::vector<std::string> Violations(const LayerTable& table, const std::filesystem::path& root)
{
    // The first group tells angle from quoted includes, the second is the path. Blanks are allowed
    // on both sides of the hash sign.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    const std::filesystem::path src = root / "src";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    // The order of a directory walk is unspecified; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
    {
        const std::filesystem::path relative = file.lexically_relative(src);
        const std::string name = "src/" + relative.generic_string();
        const LayerRule* rule = RuleFor(table, FolderOfFile(relative));
        if (!rule)
        {
            found.push_back(name + ":1: its folder is not in the layer table");
            continue;
        }
        const bool header = file.extension() == ".h";
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string path = match[2];
            const std::string at =
                name + ":" + std::to_string(number) + ": " + rule->folder + " includes " + path;
            // Angle includes are checked only against the three known libraries; any other, such
            // as a standard header, passes.
            if (match[1] == "<")
            {
                const std::string library = LibraryOf(path);
                if (!library.empty() && !rule->libraries.contains(library))
                    found.push_back(at + " (" + library + " is not among its outside libraries)");
                continue;
            }
            const LayerRule* target = RuleFor(table, FolderOfFile(path));
            // The path is taken as written, from src/ down. A name without a slash is refused even
            // when a row such as "main.cpp" would match it.
            if (!target || path.find('/') == std::string::npos)
            {
                found.push_back(at + " (not a folder of the layer table)");
                continue;
            }
            if (const std::string reason = Reason(*rule, target->folder, header); !reason.empty())
                found.push_back(at + reason);
        }
    }
    return found;
}
} // namespace layers
