#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// The include rules of the source tree, read from the layer table of docs/DEVELOPING.md
// (section "Layers and include rules"), and the check of a tree against them.
namespace layers
{
struct LayerRule
{
    std::string folder;              // below src/: "core", "scripts", "scripts/*", "main.cpp"
    std::set<std::string> headers;   // the folders its headers may include, besides its own
    std::set<std::string> sources;   // what its .cpp files may include in addition
    std::set<std::string> libraries; // the outside libraries it may include: imgui, SDL, GL
};

struct LayerTable
{
    std::vector<LayerRule> rows;
    std::string error; // empty when the table was read
};

LayerTable ParseLayerTable(const std::string& markdown);

// The row a folder below src/ belongs to: the most specific one ("scripts/*" takes the
// theme folders of "scripts"); null for a folder the table does not name.
const LayerRule* RuleFor(const LayerTable& table, const std::string& folder);

// Every include under root/src that its folder may not reach, as "src/<file>:<line>: ...";
// also the files of folders the table does not name.
std::vector<std::string> Violations(const LayerTable& table, const std::filesystem::path& root);
} // namespace layers
