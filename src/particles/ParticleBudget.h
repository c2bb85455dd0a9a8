#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

// The particle slots every emitter together may hold, handed out in the order emitters ask
// (load order in a level) and taken back when an emitter resizes or goes. Slots are the
// memory of live particles, so the budget bounds a level's particle memory whatever its
// emitters ask for.
class ParticleBudget
{
public:
    explicit ParticleBudget(uint64_t total) : m_total(total) {}

    // Up to `wanted` slots, as many as are left.
    uint32_t Claim(uint32_t wanted)
    {
        const uint64_t granted = std::min<uint64_t>(wanted, m_total - m_inUse);
        m_inUse += granted;
        return static_cast<uint32_t>(granted);
    }
    void Return(uint32_t slots) { m_inUse -= std::min<uint64_t>(slots, m_inUse); }

    uint64_t Total() const { return m_total; }
    uint64_t InUse() const { return m_inUse; }

private:
    uint64_t m_total;
    uint64_t m_inUse = 0;
};

// An emitter's share of a budget. A copy holds nothing (a copied emitter claims its own);
// the share goes back when it is dropped, unless its budget is already gone.
class ParticleShare
{
public:
    ParticleShare() = default;
    ParticleShare(const ParticleShare&) {}
    ParticleShare& operator=(const ParticleShare&) = delete;
    ~ParticleShare() { Drop(); }

    uint32_t Take(const std::shared_ptr<ParticleBudget>& budget, uint32_t wanted)
    {
        Drop();
        m_budget = budget;
        m_slots = budget ? budget->Claim(wanted) : 0;
        return m_slots;
    }
    void Drop()
    {
        if (const std::shared_ptr<ParticleBudget> budget = m_budget.lock())
            budget->Return(m_slots);
        m_budget.reset();
        m_slots = 0;
    }
    uint32_t Slots() const { return m_slots; }

private:
    std::weak_ptr<ParticleBudget> m_budget;
    uint32_t m_slots = 0;
};
