// The entity tag file, read when the factory starts; what the factory writes back must
// read back as the same table.
#include "FuzzWorld.h"

#include "entities/EntityTags.h"
#include "entities/FactorySys.h"

#include <cstdlib>
#include <map>

namespace
{
const char* const kTagFile = "Assets/Configurations/EntityTags.xml";

bool SameColours(const std::map<std::string, TagRecord>& a, const std::map<std::string, TagRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->first != y->first || x->second.red != y->second.red || x->second.green != y->second.green ||
            x->second.blue != y->second.blue || x->second.alpha != y->second.alpha)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    const std::string path = world.Write(kTagFile, data, size);
    if (!world.StartEngine())
        return 0;
    std::map<std::string, TagRecord> read = g_tags;
    read.erase(""); // the writer leaves the nameless tag out
    world.RunFrames(1);
    if (!FactorySys::Instance()->SaveTags())
        return 0;
    ResetTagTable();
    FactorySys::Instance()->LoadTags();
    if (!SameColours(read, g_tags))
        std::abort();
    return 0;
}
