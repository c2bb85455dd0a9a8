#pragma once

#include "scripts/Script.h"

// An inert script: levels may name it, and it loads, saves and copies its frame, but
// it does nothing while the game runs.
class BWPbehaviour : public ScriptClass<BWPbehaviour>
{
public:
    static constexpr const char* kTypeName = "bwpbehaviour";

    BWPbehaviour();
    void Update(double dt) override;
};
