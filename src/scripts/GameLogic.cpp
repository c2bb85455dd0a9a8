#include "scripts/GameLogic.h"

GameLogic::GameLogic() : Systems("GameLogic") {}

GameLogic::~GameLogic() = default;

void GameLogic::Update(double) {}

void GameLogic::Init() {}

void GameLogic::LoadLevel(const std::string&) {}

void GameLogic::ExitScripts() {}

void GameLogic::ClearComponentTables() {}
