#include "entities/FactorySys.h"

#include "engine/Log.h"

FactorySys::FactorySys() : Systems("FactorySys") {}

FactorySys::~FactorySys()
{
    Log("FactorySys::Dtor::Success");
}

void FactorySys::Update(double) {}
