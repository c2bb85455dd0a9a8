#pragma once

#include "LevelBuilder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content::levels
{
inline constexpr const char* kLevelFolder = "Data/Levels";
inline constexpr const char* kArchetypeFolder = "Data/Archetypes";
inline constexpr const char* kSplashLevel = "Splash.xml";

// Every level of the game in the order a player meets them, the splash first.
const std::vector<std::string>& GameLevels();
// The four playable levels.
const std::vector<std::string>& PlayableLevels();

// Builds the level `fileName` into the factory's (empty) entity list; for a playable level
// its course goes to `course`. False for a name that is not a game level.
bool BuildLevel(const std::string& fileName, LevelBuilder& builder, Course* course);

// The course of a playable level, built without keeping the entities.
Course CourseOf(const std::string& fileName);

// Writes every game level, the archetypes of the recurring pieces and the tag file below
// the Assets root. A build that lacks a script the levels use writes nothing and names the
// script on standard error; a level naming an art or sound resource that does not exist is
// not written.
bool GenerateLevels(const std::filesystem::path& assetsRoot, std::vector<std::string>* written);
} // namespace content::levels
