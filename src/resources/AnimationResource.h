#pragma once

#include "resources/Animation.h"
#include "resources/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

// A sprite-sheet animation read from an animation file. Its name is the file stem,
// whatever the file's own "animName" says.
class AnimationResource : public Resource
{
public:
    // Reads the file; a missing or malformed one gives no frames. Appends the name to
    // the animation name list.
    AnimationResource(std::string name, std::string path, ResourceKind kind = ResourceKind::Animation);

    std::unique_ptr<Resource> Clone() const override;
    void ShowPreview() const override {}

    // The animation by value (what CopyAnimationResource hands out).
    Animation Copy() const;

    std::string m_sheetName;
    std::vector<AnimationFrame> m_frames;
    uint32_t m_frameCount = 0;

private:
    AnimationResource(const AnimationResource&) = default;
};
