#include "audio/SoundSys.h"

SoundSys::SoundSys() : Systems("SoundSys") {}

SoundSys::~SoundSys() = default;

void SoundSys::Update(double) {}

void SoundSys::Init() {}

void SoundSys::StopAll() {}
