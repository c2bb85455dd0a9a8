#pragma once

#include <cstdint>
#include <string>

class Entity;
class Shader;
class SpriteResource;
class AnimationResource;
class TransformComponent;

// What the renderer found by name for one sprite (its owner's transform, its sheet, its
// programs), kept from frame to frame with the stamps and names it was found under, and found
// again as soon as one of them differs. A copy starts empty: it is another entity's sprite.
struct SpriteLookups
{
    SpriteLookups() = default;
    SpriteLookups(const SpriteLookups&) {}
    SpriteLookups& operator=(const SpriteLookups&)
    {
        Forget();
        return *this;
    }
    void Forget()
    {
        transformStamp = 0;
        sheetStamp = 0;
        shaderStamp = 0;
    }

    // The owner's "transform", under the owner and TransformComponent::LifetimesStamp().
    const Entity* transformOwner = nullptr;
    uint64_t transformStamp = 0;
    TransformComponent* transform = nullptr;

    // The sheet, under the resource manager's generation, whether it is the fallback animation's
    // (kept in `fallback`) and the sheet name.
    uint64_t sheetStamp = 0;
    bool sheetViaFallback = false;
    const AnimationResource* fallback = nullptr;
    bool sheetFound = false; // `sheet` is what the lookup of `sheetName` gave
    std::string sheetName;
    const SpriteResource* sheet = nullptr;

    // The named program, under the renderer's shader stamp, the custom flag and the shader name;
    // the instanced program under the program name it was found for.
    uint64_t shaderStamp = 0;
    bool custom = false;
    std::string shadeName;
    const Shader* named = nullptr;
    bool instancedFound = false; // `instanced` is the instanced form of `plainProgram`
    uint32_t plainProgram = 0;
    const Shader* instanced = nullptr;
};
