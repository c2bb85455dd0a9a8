#pragma once

#include "engine/SingleInstance.h"

// The level editor drawn over the game while play is stopped.
class LevelEditor : public SingleInstance<LevelEditor>
{
public:
    ~LevelEditor();

private:
    friend class SingleInstance<LevelEditor>;
    LevelEditor();
};
