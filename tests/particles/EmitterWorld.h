#pragma once

#include "entities/Entity.h"
#include "particles/EmitterComponent.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test
{
// A fresh process state with the factory and the particle system, in play. Emitters
// made here show a one-cell animation, so they simulate without any resources.
class EmitterWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An attached entity at (x, y) with a transform and an emitter of `slots` slots.
    Entity* SpawnEntity(const std::string& name, float x = 0.0f, float y = 0.0f, uint32_t slots = 8);
    static EmitterComponent* EmitterOf(const Entity* entity);
    EmitterComponent* SpawnEmitter(const std::string& name, float x = 0.0f, float y = 0.0f,
                                   uint32_t slots = 8)
    {
        return EmitterOf(SpawnEntity(name, x, y, slots));
    }
    // Registers the animation resource `name`: cell u of a one-row sheet of uMax columns
    // named `sheet`; with `withSheet` also registers a small image as that sheet.
    void AddAnimation(const std::string& name, const std::string& sheet, uint32_t u = 0, uint32_t uMax = 1,
                      bool withSheet = true);
    // Slots whose life is above 0.
    static int AliveCount(const EmitterComponent& emitter);

    std::unique_ptr<TempAssets> m_assets;
};
} // namespace test
