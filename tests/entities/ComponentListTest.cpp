// Every component and script class of the library is in the one registration list: a level
// naming a class that is compiled but not listed would lose it without a word.
#include "entities/ComponentRegistry.h"

#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Classes that derive from Script or GameComponent without being listed themselves: the bases
// that listed classes build on.
const std::set<std::string> kBases = {"Script", "Collider", "AI_Behaviour", "LevelExitScript", "LevelExit"};

std::string Demangled(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : type.name();
}

struct Declared
{
    std::string name;
    std::string base;
    std::string file;
};

// Every "class Name : public Base" below src/ outside comments, whatever the line breaks;
// `base` is the first base up to its template arguments.
std::vector<Declared> DeclaredClasses()
{
    static const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
    std::vector<Declared> classes;
    const std::filesystem::path src = std::filesystem::path(TOLVARA_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src))
    {
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".h" && entry.path().extension() != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        static const std::regex comment(R"(//[^\n]*)");
        const std::string source = std::regex_replace(text.str(), comment, "");
        for (std::sregex_iterator match(source.begin(), source.end(), declaration), end; match != end;
             ++match)
            classes.push_back({(*match)[1], (*match)[2], entry.path().lexically_relative(src).string()});
    }
    return classes;
}

TEST(ComponentListTest, EveryComponentAndScriptClassOfTheLibraryIsRegistered)
{
    ClearComponentRegistry();
    RegisterAllComponents();
    std::set<std::string> registered;
    for (const auto& [typeName, prototype] : g_componentRegistry)
        registered.insert(Demangled(typeid(*prototype)));
    ClearComponentRegistry();

    // Component classes are those built on the four roots, directly or through a shared
    // base of their own family (AI_Behaviour, LevelExit<>).
    std::set<std::string> componentBases = {"ScriptClass", "ComponentClass", "Script", "GameComponent"};
    const std::vector<Declared> classes = DeclaredClasses();
    for (bool grew = true; grew;)
    {
        grew = false;
        for (const Declared& declared : classes)
            if (componentBases.contains(declared.base) && kBases.contains(declared.name))
                grew = componentBases.insert(declared.name).second || grew;
    }
    size_t checked = 0;
    for (const Declared& declared : classes)
    {
        if (!componentBases.contains(declared.base) || kBases.contains(declared.name))
            continue;
        ++checked;
        EXPECT_TRUE(registered.contains(declared.name))
            << declared.name << " (" << declared.file << ") derives from " << declared.base
            << " but has no line in entities/ComponentList.cpp";
        EXPECT_NE(declared.base, "Script")
            << declared.name << ": scripts take Create and Clone from ScriptClass<>";
        EXPECT_NE(declared.base, "GameComponent")
            << declared.name << ": components take Create and Clone from ComponentClass<>";
    }
    EXPECT_GE(checked, registered.size()) << "the scan found fewer classes than are registered";
}
} // namespace
