#include "graphics/Shader.h"

#include "engine/Log.h"

#include <GL/glew.h>
#include <utility>

namespace
{
constexpr GLsizei kInfoLogLength = 512;

GLuint CompileStage(GLenum stage, const std::string& source, const char* failure)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char info[kInfoLogLength] = {};
        glGetShaderInfoLog(shader, kInfoLogLength, nullptr, info);
        Log(std::string(failure) + info);
    }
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
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char info[kInfoLogLength] = {};
        glGetProgramInfoLog(m_program, kInfoLogLength, nullptr, info);
        Log(std::string("Shader::CTOR::Error Shader Linking\n") + info);
    }
    // The program keeps what it needs; the stage objects go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    Log("Shader::Init::Successful");
}

Shader::~Shader()
{
    Release();
}

Shader::Shader(Shader&& other) noexcept : m_program(std::exchange(other.m_program, 0)) {}

Shader& Shader::operator=(Shader&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_program = std::exchange(other.m_program, 0);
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
    return glGetUniformLocation(m_program, name);
}

void Shader::SetTint(float r, float g, float b, float a) const
{
    if (m_program == 0)
        return;
    glUniform1f(Location("r"), r);
    glUniform1f(Location("g"), g);
    glUniform1f(Location("b"), b);
    glUniform1f(Location("a"), a);
}

void Shader::SetTint(const Colour& colour) const
{
    SetTint(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

void Shader::SetMat4(const char* name, const Mat4& value) const
{
    if (m_program != 0)
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, value.data());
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
