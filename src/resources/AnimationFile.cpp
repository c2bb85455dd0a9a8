#include "resources/AnimationFile.h"

bool ReadAnimationFile(const std::string&, std::string& sheetName, std::vector<AnimationFrame>& frames)
{
    sheetName.clear();
    frames.clear();
    return false;
}

bool SaveAnimation(const Animation&, const std::string&)
{
    return false;
}
