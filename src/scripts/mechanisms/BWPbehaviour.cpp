/*
 * Supplies the constructor and an update that does nothing.
 */
#include "scripts/mechanisms/BWPbehaviour.h"

BWPbehaviour::BWPbehaviour() : ScriptClass(kTypeName, ScriptKind::BWPbehaviour) {}

void BWPbehaviour::Update(double) {}
