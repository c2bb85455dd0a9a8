/*
 * Compiles two stages, links them into a program and uploads uniforms to it. The constructor looks
 * up the sprite uniforms once after linking, so the tint and SpriteMatrix setters use stored
 * locations, while setters taking a name ask GL on each call. Uploads go to whichever program is
 * current, so Use() has to come before any setter. The object owns its program: moving hands it
 * over and leaves the source empty.
 */
#include "graphics/Shader.h"

#include "core/Log.h"

#include <GL/glew.h>
#include <utility>

namespace
{
constexpr GLsizei kInfoLogLength = 512;

// Logs `message` with the info log when the compile or link status of `object` is false.
template <class GetStatus, class GetInfoLog>
void LogFailure(GLuint object, GLenum status, GetStatus getStatus, GetInfoLog getInfoLog, const char* message)
{
    // Shaders and programs have separate but alike query functions, so the caller passes the
    // matching pair. Starting from GL_FALSE counts a query that writes nothing as a failure.
    GLint succeeded = GL_FALSE;
    getStatus(object, status, &succeeded);
    if (succeeded)
        return;
    char info[kInfoLogLength] = {};
    // GL cuts a longer log to this size and ends it with a null character.
    getInfoLog(object, kInfoLogLength, nullptr, info);
    Log(std::string(message) + info);
}

GLuint CompileStage(GLenum stage, const std::string& source, const char* failure)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // A failed stage is still returned; linking with it then fails and is logged as well.
    LogFailure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, failure);
    return shader;
}
} // namespace

Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLuint vertex =
        CompileStage(GL_VERTEX_SHADER, vertexSource, "Shader::CTOR::Error Vertex Shader Compilation\n");
    const GLuint fragment =
        CompileStage(GL_FRAGMENT_SHADER, fragmentSource, "Shader::CTOR::Error Fragment Shader Compilation\n");
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    LogFailure(m_program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
               "Shader::CTOR::Error Shader Linking\n");
    // The program keeps what it needs; the stage objects go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // Has to follow the link, since locations exist only in a linked program.
    FindSpriteLocations();
    Log("Shader::Init::Successful");
}

void Shader::FindSpriteLocations()
{
    // An unlinked program has no uniforms to find (and asking would be an error).
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked)
        return;
    // The order is fixed by the users of the array: the first three match SpriteMatrix's values 0
    // to 2, and SetTint reads 3 to 6 as r, g, b, a.
    const char* names[kSpriteLocations] = {"trans", "projview", "texMat", "r", "g", "b", "a"};
    for (int i = 0; i < kSpriteLocations; ++i)
        m_spriteLocations[i] = Location(names[i]);
}

Shader::~Shader()
{
    Release();
}

// The source is left with program 0, so its destructor deletes nothing.
Shader::Shader(Shader&& other) noexcept
    : m_program(std::exchange(other.m_program, 0)),
      m_spriteLocations(std::exchange(other.m_spriteLocations, kNoLocations))
{
}

Shader& Shader::operator=(Shader&& other) noexcept
{
    // Without this check, assigning an object to itself would delete its program and keep a dead
    // name.
    if (this != &other)
    {
        Release();
        m_program = std::exchange(other.m_program, 0);
        m_spriteLocations = std::exchange(other.m_spriteLocations, kNoLocations);
    }
    return *this;
}

void Shader::Release()
{
    if (m_program != 0)
        glDeleteProgram(m_program);
    m_program = 0;
}

void Shader::Use() const
{
    if (m_program != 0)
        glUseProgram(m_program);
}

int Shader::Location(const char* name) const
{
    // Gives -1 for a name the program does not use; uploads to -1 are ignored.
    return glGetUniformLocation(m_program, name);
}

void Shader::SetTint(float r, float g, float b, float a) const
{
    if (m_program == 0)
        return;
    glUniform1f(m_spriteLocations[3], r);
    glUniform1f(m_spriteLocations[4], g);
    glUniform1f(m_spriteLocations[5], b);
    glUniform1f(m_spriteLocations[6], a);
}

void Shader::SetTint(const Colour& colour) const
{
    // Maps 0..255 onto 0..1: a byte of 51 becomes 0.2.
    SetTint(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

void Shader::SetMat4(const char* name, const Mat4& value) const
{
    // GL_FALSE means no transposing: the 16 floats are read column by column.
    if (m_program != 0)
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, value.data());
}

void Shader::SetMat4(SpriteMatrix matrix, const Mat4& value) const
{
    // The enum value is the index into the stored locations, so no name lookup is needed here.
    if (m_program != 0)
        glUniformMatrix4fv(m_spriteLocations[static_cast<int>(matrix)], 1, GL_FALSE, value.data());
}

void Shader::SetInt(const char* name, int value) const
{
    if (m_program != 0)
        glUniform1i(Location(name), value);
}

void Shader::SetFloat(const char* name, float value) const
{
    if (m_program != 0)
        glUniform1f(Location(name), value);
}

void Shader::SetVec4(const char* name, float x, float y, float z, float w) const
{
    if (m_program != 0)
        glUniform4f(Location(name), x, y, z, w);
}
