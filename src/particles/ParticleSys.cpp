#include "particles/ParticleSys.h"

ParticleSys::ParticleSys() : Systems("ParticleSys") {}

ParticleSys::~ParticleSys() = default;

void ParticleSys::Update(double) {}

void ParticleSys::LoadShader() {}
