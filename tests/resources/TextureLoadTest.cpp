// Images decoded on worker threads give what the plain scan, decoding each image as it is found,
// gives: the same sizes and the same diagnostics for the files that cannot be decoded.
#include "core/Globals.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"
#include "resources/TestImages.h"
#include "support/TempAssets.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Scan
{
    std::map<std::string, std::pair<int32_t, int32_t>> sizes;
    std::vector<std::string> failures; // the diagnostic lines, sorted
};

class TextureLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetEngineState();
        g_headless = true;
        const std::pair<const char*, std::string> files[] = {
            {"Wide.png", test::PngBytes(7, 3)},
            {"Tall.png", test::PngBytes(2, 9)},
            {"Sub/Nested.png", test::PngBytes(4, 4)},
            {"Garbage.png", "definitely not an image"},
            {"Empty.png", ""},
            {"Truncated.png", test::PngBytes(16, 16).substr(0, 60)},
            {"Huge.png", test::PngClaimingSize(100000, 100000)},
        };
        for (const auto& [name, bytes] : files)
            m_assets.Write("Sprites/" + std::string(name), bytes);
    }
    void TearDown() override { test::ResetEngineState(); }

    std::string Directory() const { return (m_assets.Root() / "Sprites").string(); }

    // Scans the sprites the plain or the background way and asks every one for its size.
    Scan Load(bool eager)
    {
        test::ResetEngineState();
        g_headless = true;
        g_verbose = true;
        g_eagerTextures = eager;
        testing::internal::CaptureStdout();
        ResourceManager* resources = ResourceManager::Instance();
        resources->LoadDirectory(ResourceKind::Sprite, Directory());
        Scan scan;
        for (const auto& [name, sprite] : resources->SpriteResources())
            scan.sizes[name] = {sprite->Width(), sprite->Height()};
        std::istringstream lines(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(lines, line);)
            if (line.find("failed to load texture") != std::string::npos)
                scan.failures.push_back(line);
        std::sort(scan.failures.begin(), scan.failures.end());
        g_verbose = false;
        return scan;
    }

    test::TempAssets m_assets;
};

TEST_F(TextureLoadTest, BackgroundDecodesGiveTheSizesAndDiagnosticsOfThePlainScan)
{
    const Scan plain = Load(true);
    const Scan background = Load(false);
    EXPECT_EQ(background.sizes, plain.sizes);
    EXPECT_EQ(background.failures, plain.failures);
    // The fixture is what it claims: four broken files, three good ones of their own sizes.
    EXPECT_EQ(plain.failures.size(), 4u);
    EXPECT_EQ(plain.sizes.at("Wide"), std::make_pair(7, 3));
    EXPECT_EQ(plain.sizes.at("Nested"), std::make_pair(4, 4));
    EXPECT_EQ(plain.sizes.at("Huge"), std::make_pair(0, 0));
}

TEST_F(TextureLoadTest, TheFrameLoopTakesFinishedDecodesInAndShutdownReportsTheRest)
{
    g_verbose = true;
    ResourceManager* resources = ResourceManager::Instance();
    testing::internal::CaptureStdout();
    resources->LoadDirectory(ResourceKind::Sprite, Directory());
    // Between frames only what has finished is taken in; in the end everything is.
    size_t waiting = resources->SpriteResources().size();
    for (int frame = 0; frame < 10000 && waiting > 0; ++frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waiting = resources->TakeInFinishedTextures(1000.0);
    }
    EXPECT_EQ(waiting, 0u);
    for (const auto& [name, sprite] : resources->SpriteResources())
        EXPECT_FALSE(sprite->Pending()) << name;
    const std::string taken = testing::internal::GetCapturedStdout();
    EXPECT_NE(taken.find("failed to load texture : path = " + Directory() + "/Garbage.png"),
              std::string::npos)
        << taken;

    // A file that is gone by the time it is decoded is reported like an unreadable one, by
    // the end (FinishTextureLoads, which the engine's shutdown runs) even when nothing asked
    // for it, and a texture that is asked for has size 0.
    const std::string gone = (m_assets.Root() / "Gone.png").string();
    const std::string asked = (m_assets.Root() / "Asked.png").string();
    testing::internal::CaptureStdout();
    const SpriteResource unasked("Gone", gone);
    const SpriteResource askedFor("Asked", asked);
    EXPECT_EQ(askedFor.Width(), 0);
    resources->FinishTextureLoads(false);
    const std::string finished = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(unasked.Pending());
    for (const std::string& path : {gone, asked})
        EXPECT_NE(finished.find("failed to load texture : path = " + path), std::string::npos) << finished;
    g_verbose = false;
}
} // namespace
