#pragma once

#include "app/Engine.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <memory>

namespace test
{
// A headless engine started on a temporary Assets tree, with a virtual clock of
// `FrameSeconds()` per frame. Everything is torn down after each test.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Hook to add files to the Assets tree before the engine starts.
    virtual void PrepareAssets(TempAssets&) {}
    virtual double FrameSeconds() const { return 0.1; }

    // Starts the engine; returns false (and records a test failure) when start-up stopped.
    bool StartEngine();

    std::unique_ptr<TempAssets> m_assets;
    std::unique_ptr<Engine> m_engine;
};

// The game in its own window (skipped without a display) on a copy of the real Assets tree,
// at 60 frames a second.
class WindowedGameFixture : public EngineFixture
{
protected:
    void SetUp() override;
    void PrepareAssets(TempAssets& assets) override;
    double FrameSeconds() const override { return 1.0 / 60.0; }
};
} // namespace test
