#pragma once

#include "core/Mat4.h"
#include "graphics/Shader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Runs of sprites that share a sheet and a program, drawn as one instanced draw of the sprite
// quad. Each instance carries what the one-draw-per-sprite path sets as uniforms (the model
// matrix, the cell matrix, the tint), and the instanced programs compute with them exactly as
// the plain programs do, so the pixels are the same. Instances rasterise in submission order,
// so the drawing order is kept.
class SpriteBatch
{
public:
    struct Instance
    {
        Mat4 trans;
        Mat4 texMat;
        std::array<float, 4> tint;
    };

    // The instanced form of a sprite program: the vertex stage takes its matrices and tint per
    // instance; the fragment source reads its tint uniforms "r", "g", "b", "a" from the instance
    // instead. Empty when the fragment source lacks one of those uniforms.
    static std::string InstancedVertexSource();
    static std::string InstancedFragmentSource(const std::string& fragmentSource);

    // Needs a current GL context and the sprite quad's buffers.
    void Create(uint32_t quadVbo, uint32_t quadEbo);
    void Release();

    // Adds a sprite; a change of sheet or program first draws what is queued.
    void Add(const Shader& instanced, uint32_t texture, const Mat4& projview, const Instance& instance);
    // Draws what is queued.
    void Flush();

    uint32_t Draws() const { return m_draws; }

    // True (the default): a long run is drawn as one list of two triangles a sprite, each sprite's
    // data written out for its four corners (see quad_list). False: one instance a sprite, the
    // reference the list is checked against (and the way taken once the driver would not map).
    bool m_lists = true;
    void ResetCounts() { m_draws = 0; }

    // What an instance sends: the columns of its matrices that the quad's corners, whose z is 0,
    // reach (trans's first, second and last; texMat's as far as the cell's x and y), and the tint.
    struct Packed
    {
        float trans0[4];
        float trans1[4];
        float trans3[4];
        float cellAxes[4];   // texMat's first and second columns, x and y
        float cellOffset[2]; // texMat's last column, x and y
        float tint[4];
    };

private:
    static void Pack(const Instance& instance, Packed& packed);
    // Room in the quad list's buffers for `count` sprites.
    void ReserveList(size_t count);
    // False, having drawn nothing, when the driver did not map the buffer.
    bool DrawList();
    void DrawInstanced();

    uint32_t m_vao = 0;
    uint32_t m_instanceVbo = 0;
    size_t m_capacity = 0;
    uint32_t m_listVao = 0;
    uint32_t m_listCorners = 0; // the sprite quad's corners, once a sprite
    uint32_t m_listData = 0;    // Packed, four times a sprite
    uint32_t m_listIndices = 0;
    size_t m_listCapacity = 0;
    bool m_listsFailed = false;
    std::vector<Instance> m_queued;
    std::vector<Packed> m_packed;
    const Shader* m_shader = nullptr;
    uint32_t m_texture = 0;
    Mat4 m_projview{};
    uint32_t m_draws = 0;
};
