/*
 * Exercises one emitter at a time by calling Emit and Simulate directly, without a frame loop.
 * Emit turns rate × dt into a debt of owed particles and pays it into free slots, drawing from the
 * particle system's shared generator. Simulate then ages and moves the live slots, sorts them by
 * remaining life and fills the arrays used for drawing. The tests set the emitter's public fields
 * between these calls, so the order of calls and assignments decides which particles get which
 * values.
 */
#include "entities/FactorySys.h"
#include "particles/EmitterComponent.h"
#include "particles/EmitterWorld.h"
#include "particles/ParticleRandom.h"
#include "particles/ParticleSys.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{
using test::EmitterWorld;
using EmitterTest = EmitterWorld;

// How many particles rate × dt spawns frame by frame: more than one must be owed.
struct AccumulationCase
{
    const char* name;
    float rate;
    double dt;
    // The length of this list also decides how many frames the test runs.
    std::vector<int> aliveAfterFrame; // frame 1, 2, ...
    // The part of a particle still owed after the last frame; it carries over instead of being
    // lost.
    float owedAtEnd;
};

class EmitterAccumulation : public EmitterWorld, public ::testing::WithParamInterface<AccumulationCase>
{
};

TEST_P(EmitterAccumulation, SpawnsOnlyWhileMoreThanOneParticleIsOwed)
{
    const AccumulationCase& c = GetParam();
    // Eight slots are more than any case spawns, so the cap on the debt never influences the
    // expected remainder.
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 8);
    emitter->m_rate = c.rate;
    // AliveCount counts slots with life above 0, so the life must be positive for a spawned
    // particle to be seen.
    emitter->m_life = 100.0f;
    std::vector<int> alive;
    for (size_t frame = 0; frame < c.aliveAfterFrame.size(); ++frame)
    {
        emitter->Emit(c.dt, ParticleSys::Instance()->Random());
        alive.push_back(AliveCount(*emitter));
    }
    EXPECT_EQ(alive, c.aliveAfterFrame);
    EXPECT_FLOAT_EQ(emitter->EmitAccumulator(), c.owedAtEnd);
}

// Traced for HalfAFrame: the debt runs 0.5, 1.0, 1.5, and the third frame spawns one and keeps
// 0.5. Frame four is back at exactly 1.0 and spawns nothing, frame five reaches 1.5 and spawns the
// second.
INSTANTIATE_TEST_SUITE_P(Rates, EmitterAccumulation,
                         ::testing::Values(
                             // 0.5 a frame: exactly 1.0 owed after the second frame is not enough.
                             AccumulationCase{"HalfAFrame", 10.0f, 0.05, {0, 0, 1, 1, 2}, 0.5f},
                             AccumulationCase{"ZeroRate", 0.0f, 0.05, {0, 0, 0}, 0.0f},
                             // 2.5 owed: two spawn, the half stays owed.
                             AccumulationCase{"TwoAndAHalf", 25.0f, 0.1, {2}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// When no slot is free the debt is cut to the slot count: 10 owed minus 3 spawned leaves 7, which
// becomes 3. The second Emit raises it to 13 and it is cut to 3 again, so a long blocked emitter
// can refill its slots once but not more.
TEST_F(EmitterTest, FullSlotsCapTheDebtAtTheSlotCountAndItComesOutAsABurst)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 3);
    ParticleRandom& random = ParticleSys::Instance()->Random();
    emitter->m_rate = 10.0f;
    emitter->m_life = 1.0f;
    emitter->Emit(1.0, random); // 10 owed, 3 slots
    EXPECT_EQ(AliveCount(*emitter), 3);
    EXPECT_FLOAT_EQ(emitter->EmitAccumulator(), 3.0f);
    emitter->Emit(1.0, random);
    EXPECT_FLOAT_EQ(emitter->EmitAccumulator(), 3.0f);

    emitter->Simulate(2.0); // every particle dies
    emitter->Emit(0.01, random);
    // 3.1 owed although this frame's rate only adds 0.1: every slot refills at once.
    EXPECT_EQ(AliveCount(*emitter), 3);
    // Taking 1 away three times from about 3.1 leaves a rounding error that is large next to 0.1,
    // hence a tolerance instead of EXPECT_FLOAT_EQ.
    EXPECT_NEAR(emitter->EmitAccumulator(), 0.1f, 1e-5f);
}

TEST_F(EmitterTest, NoSlotsSpawnNothingAndDrawNothing)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 0);
    emitter->m_rate = 100.0f;
    emitter->Emit(1.0, ParticleSys::Instance()->Random());
    emitter->Simulate(1.0);
    EXPECT_TRUE(emitter->Particles().empty());
    EXPECT_EQ(emitter->LiveCount(), 0);
    // 100 were owed, but the cap equals the slot count, which is 0 here, so no debt can build up.
    EXPECT_FLOAT_EQ(emitter->EmitAccumulator(), 0.0f);
}

// With zero spreads the random draws are multiplied away, which allows exact comparison: x is 100
// + 3 and y is 50 - 2. The z parts of the offset and the velocity are set to non-zero values to
// show that they are ignored.
TEST_F(EmitterTest, ZeroSpreadGivesTheBaseValuesAroundTheOffsetEntityPosition)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 100.0f, 50.0f);
    emitter->m_rate = 20.0f;
    emitter->m_offset = {3.0f, -2.0f, 9.0f};
    emitter->m_defVel = {1.5f, -4.0f, 7.0f};
    emitter->m_scale = 6.0f;
    emitter->m_life = 0.75f;
    emitter->m_colour = {10, 20, 30, 40};
    emitter->Emit(0.1, ParticleSys::Instance()->Random());

    // 20 × 0.1 owes 2.0, which spawns one particle and stops at 1.0, so slot 0 is the one that is
    // filled.
    const Particle p = emitter->Particles()[0];
    EXPECT_EQ(p.position, (Vec3{103.0f, 48.0f, 0.0f})); // z is never spawned
    EXPECT_EQ(p.velocity, (Vec3{1.5f, -4.0f, 0.0f}));
    EXPECT_EQ(p.size, 6.0f);
    EXPECT_EQ(p.life, 0.75f);
    EXPECT_EQ(p.colour, (Colour{10, 20, 30, 40}));
}

// A spread is the full width around the base: a position spread of 10 gives -5 to 5, and a size of
// 5 with spread 2 gives 4 to 6. The million particles owed fill the 2000 slots in one call, enough
// samples to reach both sides of the alpha wrap.
TEST_F(EmitterTest, SpreadsStayWithinHalfTheSpreadAndAlphaWrapsPast255)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 2000);
    emitter->m_rate = 1.0e6f;
    emitter->m_modPos = {10.0f, 4.0f, 0.0f};
    emitter->m_scale = 5.0f;
    emitter->m_modScale = 2.0f;
    emitter->m_colour = {255, 255, 255, 250};
    emitter->m_modColour = {0, 0, 0, 20};
    emitter->Emit(1.0, ParticleSys::Instance()->Random());
    ASSERT_EQ(AliveCount(*emitter), 2000);

    // The range check alone would also accept an alpha clamped at 255. These flags demand that
    // values on both sides of the wrap really occur.
    bool wrapped = false;
    bool high = false;
    for (const Particle& p : emitter->Particles())
    {
        EXPECT_GE(p.position.x, -5.0f);
        EXPECT_LE(p.position.x, 5.0f);
        EXPECT_GE(p.position.y, -2.0f);
        EXPECT_LE(p.position.y, 2.0f);
        EXPECT_GE(p.size, 4.0f);
        EXPECT_LE(p.size, 6.0f);
        EXPECT_EQ(p.colour.r, 255);
        // 250 - 10 .. 250 + 10, modulo 256.
        EXPECT_TRUE(p.colour.a >= 240 || p.colour.a <= 4) << int(p.colour.a);
        wrapped = wrapped || p.colour.a <= 4;
        high = high || p.colour.a >= 250;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(high);
}

// The first particle of a run, from a generator of the same seed in the spawn order.
Particle ExpectedParticle(std::mt19937& generator, float spreadX, float spreadLife)
{
    // Maps a 32-bit draw to 0..1. The largest draws round up to exactly 1 as a float, so the upper
    // end is included.
    auto next = [&generator] { return static_cast<float>(generator()) / 4294967296.0f; };
    Particle p;
    p.position.x = next() * spreadX + 0.0f - spreadX * 0.5f;
    // A zero spread still uses up a draw. Leaving it out would shift the later fields and the next
    // particle to other numbers.
    p.position.y = next() * 0.0f;
    p.velocity.x = next() * 0.0f;
    p.velocity.y = next() * 0.0f;
    p.size = next() * 0.0f + 1.0f;
    // The order of the operations matters, since the caller compares floats for exact equality:
    // spread first, then the base, then minus half the spread.
    p.life = next() * spreadLife + 1.0f - spreadLife * 0.5f;
    // The colours are not compared, but their four draws complete the ten of one particle, so a
    // second call starts where the next spawn does.
    for (int channel = 0; channel < 4; ++channel)
        next();
    return p;
}

TEST_F(EmitterTest, OneGeneratorSeeded5489ServesTheWholeRunAcrossLevelRestarts)
{
    std::mt19937 reference(5489);
    auto startLevel = [this]
    {
        EmitterComponent* emitter = SpawnEmitter("Fountain");
        // 2.0 owed spawns exactly one particle per level, which keeps the reference generator in
        // step with one ExpectedParticle call per start.
        emitter->m_rate = 20.0f;
        emitter->m_modPos.x = 64.0f;
        emitter->m_modLife = 0.5f;
        emitter->Emit(0.1, ParticleSys::Instance()->Random());
        return emitter;
    };
    EmitterComponent* first = startLevel();
    // Copied by value, so the comparison after the clear does not depend on the first emitter
    // still existing.
    const Particle firstRun = first->Particles()[0];
    const Particle expectedFirst = ExpectedParticle(reference, 64.0f, 0.5f);
    EXPECT_EQ(firstRun.position.x, expectedFirst.position.x);
    EXPECT_EQ(firstRun.life, expectedFirst.life);

    FactorySys::Instance()->Clear(false);
    const Particle secondRun = startLevel()->Particles()[0];
    const Particle expectedSecond = ExpectedParticle(reference, 64.0f, 0.5f);
    EXPECT_EQ(secondRun.position.x, expectedSecond.position.x);
    // A generator seeded anew for each level would repeat the first position and fail here.
    EXPECT_NE(secondRun.position.x, firstRun.position.x);
}

TEST_F(EmitterTest, SimulateMovesLiveParticlesLongestLifeFirstKeepingSlotOrderOnTies)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 200);
    ParticleRandom& random = ParticleSys::Instance()->Random();
    emitter->m_modPos.x = 1000.0f;
    emitter->m_defVel = {2.0f, -1.0f, 0.0f};
    // 60 owed spawns 59 and leaves 1.0. That remainder makes the next debt 61, so the second and
    // third calls spawn 60 each: 179 in total.
    emitter->m_rate = 60.0f;
    emitter->m_life = 2.0f;
    emitter->Emit(1.0, random); // 59 slots at life 2
    emitter->m_life = 3.0f;
    emitter->Emit(1.0, random); // 60 more behind them at life 3
    emitter->m_life = 2.0f;
    emitter->Emit(1.0, random); // and 60 at life 2 again, which must stay behind the first 59

    // Collected before Simulate, because it reorders the slots. Walking the slots once per life
    // value gives the order a stable sort by falling life must produce; x moves by 2 × 0.5.
    std::vector<float> expectedX;
    for (float life : {3.0f, 2.0f})
        for (const Particle& p : emitter->Particles())
            if (p.life == life)
                expectedX.push_back(p.position.x + 2.0f * 0.5f);
    ASSERT_EQ(expectedX.size(), 179u);

    emitter->Simulate(0.5);
    ASSERT_EQ(emitter->LiveCount(), 179);
    const std::vector<float>& data = emitter->InstanceData();
    for (int i = 0; i < emitter->LiveCount(); ++i)
    {
        const Particle p = emitter->Particles()[i];
        // The 60 particles of life 3 come first with 2.5 left, followed by the 119 of life 2 with
        // 1.5 left.
        EXPECT_EQ(p.life, i < 60 ? 2.5f : 1.5f);
        // A particle takes four floats, with x at 0, y at 1 and the size at 3.
        EXPECT_EQ(data[4 * i], expectedX[i]) << i;
        EXPECT_EQ(data[4 * i + 1], -0.5f);
        EXPECT_EQ(data[4 * i + 3], 1.0f);
        EXPECT_EQ(emitter->InstanceColours()[4 * i + 3], 255);
    }
    EXPECT_EQ(emitter->Particles()[179].life, 0.0f);
}

// An animation without frames stops Simulate but not Emit. The first call owes 3.0 and spawns 2,
// the second owes 4.0 and spawns 3. That makes 5 alive, while the live count keeps the 2 of the
// last full Simulate.
TEST_F(EmitterTest, WithoutFramesNothingMovesAndTheLiveCountStays)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain");
    emitter->m_rate = 30.0f;
    emitter->m_defVel.x = 10.0f;
    emitter->Emit(0.1, ParticleSys::Instance()->Random());
    emitter->Simulate(0.1);
    ASSERT_EQ(emitter->LiveCount(), 2);

    emitter->m_animation = Animation{};
    emitter->Emit(0.1, ParticleSys::Instance()->Random()); // still spawns
    emitter->Simulate(0.1);
    EXPECT_EQ(emitter->LiveCount(), 2);
    EXPECT_EQ(AliveCount(*emitter), 5);
    EXPECT_FLOAT_EQ(emitter->Particles()[0].position.x, 1.0f);
}

TEST_F(EmitterTest, APastTheEndCellIsResetToTheFirst)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain");
    emitter->m_animation.m_frames.push_back({1, 0, 2, 1});
    // The count is a separate field and has to be raised by hand with the added frame; cells 0 and
    // 1 are then valid, 2 and -1 are not.
    emitter->m_animation.m_frameCount = 2;
    for (int32_t cell : {1, 2, -1})
    {
        emitter->m_curr_sprite = cell;
        emitter->Simulate(0.1);
        EXPECT_EQ(emitter->m_curr_sprite, cell == 1 ? 1 : 0) << cell;
    }
}

TEST_F(EmitterTest, MoreSlotsThanTheBuffersHoldAreLimited)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain");
    emitter->SetMaxParticles(250000);
    EXPECT_EQ(emitter->MaxParticles(), EmitterComponent::kMaxParticles);
    EXPECT_EQ(emitter->Particles().size(), 100000u);
    // Four floats and four colour bytes per slot, so the arrays follow the limited count and not
    // the 250000 asked for.
    EXPECT_EQ(emitter->InstanceData().size(), 400000u);
    EXPECT_EQ(emitter->InstanceColours().size(), 400000u);
}

TEST_F(EmitterTest, ResizingClearsEveryParticleAndTheDrawData)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 4);
    emitter->m_rate = 100.0f;
    emitter->Emit(0.1, ParticleSys::Instance()->Random());
    emitter->Simulate(0.1);
    ASSERT_EQ(emitter->LiveCount(), 4);

    emitter->SetMaxParticles(6);
    EXPECT_EQ(AliveCount(*emitter), 0);
    EXPECT_EQ(emitter->LiveCount(), 0);
    // 6 slots × 4 values. Positions and sizes start at 0 but colour bytes at 255.
    EXPECT_EQ(emitter->InstanceData(), std::vector<float>(24, 0.0f));
    EXPECT_EQ(emitter->InstanceColours(), std::vector<uint8_t>(24, 255));
}
} // namespace
