#include "physics/BroadPhase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace test
{
namespace
{
using Boxes = std::vector<SweepBox>;

SweepBox Fixed(float x, float y, float halfX, float halfY)
{
    return {x, y, halfX, halfY, true, false};
}

SweepBox Moving(float x, float y, float halfX = 8.0f, float halfY = 8.0f)
{
    return {x, y, halfX, halfY, false, false};
}

// Boxes heaped in a narrow bin: most of them share the x range of many others, the walls
// and the floor cover the whole heap, and boxes falling into it overlap their neighbours.
Boxes Bin(std::mt19937& random)
{
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    Boxes boxes{Fixed(0.0f, -16.0f, 220.0f, 16.0f), Fixed(-176.0f, 400.0f, 16.0f, 400.0f),
                Fixed(176.0f, 400.0f, 16.0f, 400.0f)};
    for (int i = 0; i < 600; ++i)
        boxes.push_back(Moving(-152.0f + 16.0f * float(i % 20) + jitter(random),
                               8.0f + 11.0f * float(i / 20) + jitter(random)));
    return boxes;
}

// What falls outside the grid: bodies far beyond its coordinates or too large for it, bounds
// that are not finite, rotated boxes, points and negative sizes; and boxes laid edge to edge
// on the cells' own boundaries (16-unit boxes, 32-unit cells).
Boxes Extremes(std::mt19937&)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Boxes boxes{Fixed(0.0f, -16.0f, 1e7f, 16.0f),
                Moving(1e30f, 0.0f),
                Moving(-1e30f, 1e30f, 1e29f, 1e29f),
                Moving(0.0f, 0.0f, 3e38f, 3e38f),
                Moving(NAN, 4.0f),
                Moving(kInf, 4.0f),
                Moving(20.0f, 20.0f, kInf, 1.0f),
                {40.0f, 8.0f, 8.0f, 8.0f, false, true},
                Moving(64.0f, 8.0f, 0.0f, 0.0f),
                Moving(64.0f, 8.0f, 0.0f, 0.0f),
                Moving(80.0f, 8.0f, -8.0f, -8.0f)};
    for (int i = 0; i < 64; ++i)
        boxes.push_back(Moving(8.0f + 16.0f * float(i % 8), 8.0f + 16.0f * float(i / 8)));
    return boxes;
}

// Many more large bodies than the grid scans for: the step sweeps instead.
Boxes ManyLarge(std::mt19937& random)
{
    std::uniform_real_distribution<float> at(-2000.0f, 2000.0f);
    Boxes boxes;
    for (int i = 0; i < 300; ++i)
        boxes.push_back(Fixed(at(random), at(random), 1500.0f, 8.0f));
    for (int i = 0; i < 300; ++i)
        boxes.push_back(Moving(at(random), at(random)));
    return boxes;
}

// Sizes from a hundredth to fifty times the median, kinds mixed, over a wide area.
Boxes Mixed(std::mt19937& random)
{
    std::uniform_real_distribution<float> at(-300.0f, 300.0f);
    std::uniform_real_distribution<float> scale(-2.0f, 1.7f);
    Boxes boxes;
    for (int i = 0; i < 800; ++i)
    {
        SweepBox box =
            Moving(at(random), at(random), std::pow(10.0f, scale(random)), std::pow(10.0f, scale(random)));
        box.fixed = random() % 3 == 0;
        boxes.push_back(box);
    }
    return boxes;
}

// Every box moved a little, some a lot, as between two steps.
void Move(Boxes& boxes, std::mt19937& random)
{
    std::uniform_real_distribution<float> nudge(-2.0f, 2.0f);
    std::uniform_real_distribution<float> jump(-200.0f, 200.0f);
    for (SweepBox& box : boxes)
    {
        const bool far = random() % 10 == 0;
        box.centreX += far ? jump(random) : nudge(random);
        box.centreY += far ? jump(random) : nudge(random);
    }
}

// The grid, and the choice between it and the sweep, against the sweep along x over a few
// steps of each scene, each keeping its buffers from step to step as a physics system does:
// the same pairs, in the same order.
TEST(GridPairsTest, SamePairsInTheSameOrderAsTheSweep)
{
    const struct
    {
        const char* name;
        Boxes (*build)(std::mt19937&);
        bool grid;      // the grid is used (not the sweep in its place)
        size_t atLeast; // pairs in the first step
    } scenes[] = {
        {"a heap in a bin", Bin, true, 1000},
        {"extremes", Extremes, true, 200},
        {"many large bodies", ManyLarge, false, 50},
        {"mixed sizes", Mixed, true, 300},
        {"nothing", [](std::mt19937&) { return Boxes(); }, true, 0},
        {"fixed only",
         [](std::mt19937&) {
             return Boxes{Fixed(0, 0, 8, 8), Fixed(4, 0, 8, 8)};
         },
         true, 0},
    };
    BroadPhase grid;
    grid.m_method = BroadPhase::Method::Grid;
    BroadPhase sweep;
    sweep.m_method = BroadPhase::Method::Sweep;
    for (const auto& scene : scenes)
    {
        std::mt19937 random(7);
        Boxes boxes = scene.build(random);
        BroadPhase chosen;
        for (int step = 0; step < 4; ++step)
        {
            const std::vector<IndexPair> expected = sweep.FindPairs(boxes);
            EXPECT_EQ(grid.FindPairs(boxes), expected) << scene.name << ", step " << step;
            EXPECT_EQ(grid.UsedGrid(), scene.grid) << scene.name << ", step " << step;
            EXPECT_EQ(chosen.FindPairs(boxes), expected) << scene.name << ", step " << step << ", chosen";
            if (step == 0)
                EXPECT_GE(expected.size(), scene.atLeast) << scene.name;
            Move(boxes, random);
        }
    }
}

// A heap in a bin goes to the grid after the first step, and is tried with the sweep again
// now and then; columns spread along the ground stay with the sweep.
TEST(GridPairsTest, TheGridTakesOverWhereTheSweepMeetsTooManyBoxes)
{
    std::mt19937 random(3);
    Boxes bin = Bin(random);
    Boxes row{Fixed(0.0f, -16.0f, 5000.0f, 16.0f)};
    for (int i = 0; i < 600; ++i)
        row.push_back(Moving(-3000.0f + 24.0f * float(i / 5), 12.0f + 20.0f * float(i % 5)));
    for (const auto& [boxes, gridSteps] : {std::pair{&bin, 8}, std::pair{&row, 0}})
    {
        BroadPhase chosen;
        int used = 0;
        for (int step = 0; step < 10; ++step)
        {
            chosen.FindPairs(*boxes);
            used += chosen.UsedGrid();
        }
        EXPECT_EQ(used, gridSteps) << (boxes == &bin ? "the bin" : "the row");
    }
}

// Widened bounds that meet only at an edge or a corner still pair; a gap of one unit does not.
TEST(GridPairsTest, BoxesMeetingAtAnEdgeOrACornerPair)
{
    BroadPhase grid;
    grid.m_method = BroadPhase::Method::Grid;
    const Boxes boxes{Moving(0.0f, 0.0f), Moving(16.0f, 0.0f), Moving(16.0f, 16.0f), Moving(33.0f, 16.0f)};
    EXPECT_EQ(grid.FindPairs(boxes), (std::vector<IndexPair>{{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_TRUE(grid.UsedGrid());
}
} // namespace
} // namespace test
