#pragma once

#include "core/Colour.h"
#include "core/Mat4.h"

#include <array>
#include <cstdint>
#include <string>

// One linked GL program made from a vertex and a fragment source. Compile and link
// failures are logged and the program name is kept even when linking failed. An empty
// Shader holds program 0, and every setter on it does nothing.
class Shader
{
public:
    Shader() = default;
    // Compiles and links; needs a current GL context.
    Shader(const std::string& vertexSource, const std::string& fragmentSource);
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Makes the program current (no program for an empty Shader).
    void Use() const;
    // The tint uniforms "r", "g", "b", "a" of the current program, at this program's
    // locations; callers Use() it first. Bytes are divided by 255.
    void SetTint(float r, float g, float b, float a) const;
    void SetTint(const Colour& colour) const;
    void SetMat4(const char* name, const Mat4& value) const;
    // The matrices every sprite program has, at locations found once when the program was built.
    enum class SpriteMatrix
    {
        Trans,
        Projview,
        TexMat
    };
    void SetMat4(SpriteMatrix matrix, const Mat4& value) const;
    void SetInt(const char* name, int value) const;
    void SetFloat(const char* name, float value) const;
    void SetVec4(const char* name, float x, float y, float z, float w) const;

    bool Empty() const { return m_program == 0; }

    uint32_t m_program = 0;

private:
    int Location(const char* name) const;
    void Release();
    void FindSpriteLocations();

    // "trans", "projview", "texMat", then the tint "r", "g", "b", "a"; -1 where the program
    // has none (GL ignores uploads there, as it does for a name it does not know).
    static constexpr int kSpriteLocations = 7;
    using SpriteLocations = std::array<int, kSpriteLocations>;
    static constexpr SpriteLocations kNoLocations = {-1, -1, -1, -1, -1, -1, -1};
    SpriteLocations m_spriteLocations = kNoLocations;
};
