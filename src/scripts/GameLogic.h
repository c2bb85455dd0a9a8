#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"
#include <string>
// Runs the scripts, loads levels and fades between them, keeps the game-wide state.
class GameLogic : public Systems, public SingleInstance<GameLogic>
{
public:
    ~GameLogic() override;
    void Update(double dt) override;
    // Empties every component table (the factory calls it once all entities are gone).
    void ClearComponentTables();
    void Init() override;
    void LoadLevel(const std::string& path);
    void ExitScripts();
    // File name of the current level ("Main Menu.xml"); empty before a level is loaded.
    const std::string& GetLevelName() const { return m_levelName; }

private:
    friend class SingleInstance<GameLogic>;
    GameLogic();

    std::string m_levelName;
};
