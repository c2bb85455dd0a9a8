#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What a resource is; also which registry and directory a file belongs to.
enum class ResourceKind : int32_t
{
    Audio = 1,
    Shader = 2,
    Sprite = 3,
    Animation = 4,
    Archetype = 5,
    LevelFile = 6, // not a resource: level file names only go into the level list
};

// Something loaded from one file once and shared by name. A resource is loaded when its
// constructor returns (a sprite's image may still be decoding: it is waited for when first
// asked for); a reload builds new objects instead of changing one.
class Resource
{
public:
    Resource(std::string name, std::string path, ResourceKind kind)
        : m_name(std::move(name)), m_path(std::move(path)), m_kind(kind)
    {
    }
    virtual ~Resource() = default;

    // A new object of the same class sharing or copying the loaded data; nothing is
    // loaded again.
    virtual std::unique_ptr<Resource> Clone() const = 0;
    // Draws the resource into the current editor window (only sprites draw anything).
    virtual void ShowPreview() const = 0;

    std::string m_name; // registry key: the file stem, for shaders the whole file name
    std::string m_path; // the file the resource was made from
    ResourceKind m_kind;

protected:
    Resource(const Resource&) = default;
    Resource& operator=(const Resource&) = delete;
};

// Clone() with the caller's static type kept: a T always clones into a T.
template <class T> std::unique_ptr<T> CloneAs(const T& resource)
{
    return std::unique_ptr<T>(static_cast<T*>(resource.Clone().release()));
}
