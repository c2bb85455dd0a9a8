// The emitter's vectorised slots, with the merging pass and with the two plain passes, against
// the plain per-particle simulation over an array of records, run side by side from the same
// seed: every slot, the draw data, the live count and the particles owed must agree bit for
// bit after every frame.
#include "entities/TransformComponent.h"
#include "particles/EmitterComponent.h"
#include "particles/EmitterWorld.h"
#include "particles/ParticleRandom.h"
#include "particles/ParticleSys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
static_assert(sizeof(Particle) == 9 * sizeof(float), "records are compared as bytes");

// The reference: one record per slot, each pass a plain loop over the records.
class PlainEmitter
{
public:
    explicit PlainEmitter(size_t slots)
        : m_particles(slots), m_instanceData(4 * slots, 0.0f), m_instanceColours(4 * slots, 255)
    {
    }

    void Emit(const EmitterComponent& settings, Vec2 centre, double dt, ParticleRandom& random)
    {
        m_emitAccumulator += static_cast<float>(settings.m_rate * dt);
        const size_t slots = m_particles.size();
        for (size_t index = 0; m_emitAccumulator > 1.0f; ++index)
        {
            if (index == slots)
            {
                m_emitAccumulator = std::min(m_emitAccumulator, static_cast<float>(slots));
                return;
            }
            Particle& particle = m_particles[index];
            if (particle.life > 0.0f)
                continue;
            Spawn(settings, particle, centre, random);
            m_emitAccumulator -= 1.0f;
        }
    }

    void Simulate(double dt, bool hasFrames)
    {
        if (!hasFrames)
            return;
        SortByLife();
        const float step = static_cast<float>(dt);
        int32_t live = 0;
        for (size_t i = 0; i < m_particles.size() && m_particles[i].life > 0.0f; ++i)
        {
            Particle& particle = m_particles[i];
            particle.life -= step;
            particle.position += particle.velocity * step;
            float* instance = &m_instanceData[4 * i];
            instance[0] = particle.position.x;
            instance[1] = particle.position.y;
            instance[2] = particle.position.z;
            instance[3] = particle.size;
            uint8_t* colour = &m_instanceColours[4 * i];
            colour[0] = particle.colour.r;
            colour[1] = particle.colour.g;
            colour[2] = particle.colour.b;
            colour[3] = particle.colour.a;
            ++live;
        }
        m_liveCount = live;
    }

    std::vector<Particle> m_particles;
    std::vector<float> m_instanceData;
    std::vector<uint8_t> m_instanceColours;
    int32_t m_liveCount = 0;
    float m_emitAccumulator = 0.0f;

private:
    static void Spawn(const EmitterComponent& e, Particle& particle, Vec2 centre, ParticleRandom& random)
    {
        particle.position.x = random.Spread(centre.x + e.m_offset.x, e.m_modPos.x);
        particle.position.y = random.Spread(e.m_offset.y + centre.y, e.m_modPos.y);
        particle.velocity.x = random.Spread(e.m_defVel.x, e.m_modVel.x);
        particle.velocity.y = random.Spread(e.m_defVel.y, e.m_modVel.y);
        particle.size = random.Spread(e.m_scale, e.m_modScale);
        particle.life = random.Spread(e.m_life, e.m_modLife);
        particle.colour.r = random.SpreadChannel(e.m_colour.r, e.m_modColour.r);
        particle.colour.g = random.SpreadChannel(e.m_colour.g, e.m_modColour.g);
        particle.colour.b = random.SpreadChannel(e.m_colour.b, e.m_modColour.b);
        particle.colour.a = random.SpreadChannel(e.m_colour.a, e.m_modColour.a);
    }

    void SortByLife()
    {
        const auto longer = [](const Particle& a, const Particle& b) { return a.life > b.life; };
        const auto unsorted = std::is_sorted_until(m_particles.begin(), m_particles.end(), longer);
        if (unsorted == m_particles.end())
            return;
        std::stable_sort(unsorted, m_particles.end(), longer);
        std::inplace_merge(m_particles.begin(), unsorted, m_particles.end(), longer);
    }
};

template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One run: an emitter's settings, what changes from frame to frame, and how long it goes.
struct RunCase
{
    const char* name;
    uint32_t slots;
    float rate;
    float life;
    float modLife;
    int frames;
    // Frame f: the step, and whether the emitter's animation has frames (it is simulated).
    double (*step)(int f);
    bool (*simulated)(int f);
    // Changes to the settings before frame f (moving the owner, changing the rate...).
    void (*change)(EmitterComponent& emitter, Entity& owner, int f);
    // Slots taken by other emitters first, so this one gets fewer than it asks for.
    uint32_t budgetTakenFirst = 0;
    // Most frames are a short run of births to merge into the ordered slots.
    bool mergesExpected = false;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// Equal lives now and then among the stream's, so ties meet in the merge.
void SteadyWithTies(EmitterComponent& emitter, Entity&, int f)
{
    emitter.m_modLife = f % 5 == 0 ? 0.0f : 1.0f;
}

double Steady(int)
{
    return 1.0 / 60.0;
}
double Uneven(int f)
{
    return 0.004 + 0.003 * (f % 7);
}
bool Always(int)
{
    return true;
}
bool NotEveryThird(int f)
{
    return f % 3 != 2;
}
void NoChange(EmitterComponent&, Entity&, int) {}
void MoveAndPulse(EmitterComponent& emitter, Entity& owner, int f)
{
    owner.GetComponent<TransformComponent>("transform")->SetPosition(3.0f * f, -1.5f * f, 0.0f);
    emitter.m_rate = f % 100 < 50 ? 900.0f : 40.0f;
}
// Lives that do not compare (NaN) and lives that never end, mixed with ordinary ones.
void UnorderedLives(EmitterComponent& emitter, Entity&, int f)
{
    const int phase = (f / 20) % 4;
    emitter.m_life = phase == 1 ? kInfinity : 0.4f;
    emitter.m_modLife = phase == 2 ? kInfinity : 0.3f;
}
// Every life the same: the sort must keep slot order among equals.
void EqualLives(EmitterComponent& emitter, Entity&, int f)
{
    emitter.m_modLife = 0.0f;
    emitter.m_life = f % 40 < 20 ? 0.25f : 0.125f;
}

class EmitterSimulation : public test::EmitterWorld,
                          public ::testing::WithParamInterface<std::tuple<RunCase, bool>>
{
};

TEST_P(EmitterSimulation, SlotsMatchThePlainRecordsBitForBitEveryFrame)
{
    const RunCase& c = std::get<0>(GetParam());
    const bool fused = std::get<1>(GetParam());
    const uint32_t budgetTotal = static_cast<uint32_t>(ParticleSys::Instance()->Budget().Total());
    for (uint32_t taken = 0; taken < c.budgetTakenFirst;)
    {
        const uint32_t ask = std::min(c.budgetTakenFirst - taken, EmitterComponent::kMaxParticles);
        SpawnEntity("Hog" + std::to_string(taken), 0.0f, 0.0f, ask);
        taken += ask;
    }
    ASSERT_LE(c.budgetTakenFirst, budgetTotal);
    Entity* owner = SpawnEntity("Fountain", 10.0f, 20.0f, c.slots);
    EmitterComponent* emitter = EmitterOf(owner);
    emitter->m_rate = c.rate;
    emitter->m_life = c.life;
    emitter->m_modLife = c.modLife;
    emitter->m_offset = {2.0f, -3.0f, 0.0f};
    emitter->m_defVel = {5.0f, 40.0f, 0.0f};
    emitter->m_modPos = {30.0f, 10.0f, 0.0f};
    emitter->m_modVel = {20.0f, 15.0f, 0.0f};
    emitter->m_scale = 4.0f;
    emitter->m_modScale = 3.0f;
    emitter->m_colour = {200, 100, 50, 250};
    emitter->m_modColour = {40, 255, 0, 20};
    const Animation frames = emitter->m_animation;

    PlainEmitter plain(emitter->Slots().Size());
    ParticleRandom fastRandom;
    ParticleRandom plainRandom;
    int32_t mostLive = 0;
    bool capped = false;
    for (int f = 0; f < c.frames; ++f)
    {
        c.change(*emitter, *owner, f);
        const bool simulated = c.simulated(f);
        emitter->m_animation = simulated ? frames : Animation{};
        const double dt = c.step(f);
        const Vec3 at = owner->GetComponent<TransformComponent>("transform")->m_position;

        emitter->Emit(dt, fastRandom);
        emitter->Simulate(dt, fused);
        plain.Emit(*emitter, {at.x, at.y}, dt, plainRandom);
        plain.Simulate(dt, simulated);

        ASSERT_TRUE(SameBytes(emitter->Particles(), plain.m_particles)) << "frame " << f;
        ASSERT_TRUE(SameBytes(emitter->InstanceData(), plain.m_instanceData)) << "frame " << f;
        ASSERT_TRUE(SameBytes(emitter->InstanceColours(), plain.m_instanceColours)) << "frame " << f;
        ASSERT_EQ(emitter->LiveCount(), plain.m_liveCount) << "frame " << f;
        ASSERT_EQ(Bits(emitter->EmitAccumulator()), Bits(plain.m_emitAccumulator)) << "frame " << f;
        mostLive = std::max(mostLive, emitter->LiveCount());
        capped |= emitter->EmitAccumulator() == static_cast<float>(emitter->Slots().Size());
    }
    // The run went where it was meant to: particles lived, and a full emitter was held back.
    if (emitter->Slots().Size() > 0)
        EXPECT_GT(mostLive, 0);
    if (c.rate * c.life > static_cast<float>(c.slots))
        EXPECT_TRUE(capped);
    if (c.budgetTakenFirst > 0)
        EXPECT_EQ(emitter->Slots().Size(), budgetTotal - c.budgetTakenFirst);
    // A stream of births and deaths is what the merging pass is for.
    if (c.mergesExpected)
        EXPECT_GT(emitter->Slots().MergedFrames(), fused ? c.frames / 2 : -1) << "fused " << fused;
    if (!fused)
        EXPECT_EQ(emitter->Slots().MergedFrames(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EmitterSimulation,
    ::testing::Combine(
        ::testing::Values(
            // Spawning and dying in a steady stream, the owner moving and the rate changing.
            RunCase{"Fountain", 600, 900.0f, 0.5f, 0.4f, 400, Uneven, Always, MoveAndPulse},
            // More owed than fits: every slot alive, the debt capped, bursts as slots free up.
            RunCase{"FullBursts", 40, 5000.0f, 0.2f, 0.2f, 300, Steady, Always, NoChange},
            // Frames without a cell leave the slots unsorted for the next spawn to search.
            RunCase{"UnsortedBetweenFrames", 300, 700.0f, 0.3f, 0.25f, 300, Uneven, NotEveryThird, NoChange},
            RunCase{"EqualLives", 200, 1200.0f, 0.25f, 0.0f, 300, Steady, Always, EqualLives},
            RunCase{"InfiniteAndNaNLives", 250, 800.0f, 0.4f, 0.3f, 320, Uneven, Always, UnorderedLives},
            // The budget grants 70 of the 300 asked for.
            RunCase{"ShortOfBudget", 300, 2000.0f, 0.3f, 0.2f, 200, Steady, Always, NoChange,
                    static_cast<uint32_t>(ParticleSys::kParticleBudget) - 70},
            RunCase{"NoSlots", 0, 500.0f, 1.0f, 0.0f, 20, Steady, Always, NoChange},
            // Births and deaths in a steady stream, every slot alive or most of them.
            RunCase{"FullStream", 2000, 1500.0f, 2.0f, 1.0f, 400, Steady, Always, NoChange, 0, true},
            RunCase{"HalfFullStream", 3000, 800.0f, 2.0f, 1.0f, 400, Uneven, Always, SteadyWithTies, 0,
                    true}),
        ::testing::Bool()),
    [](const auto& info)
    { return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Merged" : "Plain"); });
} // namespace
