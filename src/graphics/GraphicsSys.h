#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

#include <cstdint>
#include <string>

// The OpenGL renderer.
class GraphicsSys : public Systems, public SingleInstance<GraphicsSys>
{
public:
    ~GraphicsSys() override;
    void Update(double dt) override;
    // Empties every component table (the factory calls it once all entities are gone).
    void ClearComponentTables();
    void LoadShaders();
    void Resize();
    // Loads an image file as a 2D texture (repeat wrap, nearest filter, mipmaps) and gives
    // its size; 0 x 0 when the file cannot be read or decoded. Headless, or before the
    // renderer exists, the image is only decoded for its size and `texture` stays 0.
    static void InitSpritesheet(const std::string& path, uint32_t& texture, int32_t& width, int32_t& height);

private:
    friend class SingleInstance<GraphicsSys>;
    GraphicsSys();
};
