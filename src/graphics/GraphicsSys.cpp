#include "graphics/GraphicsSys.h"

GraphicsSys::GraphicsSys() : Systems("Graphics") {}

GraphicsSys::~GraphicsSys() = default;

void GraphicsSys::Update(double) {}

void GraphicsSys::LoadShaders() {}

void GraphicsSys::Resize() {}

void GraphicsSys::ClearComponentTables() {}
