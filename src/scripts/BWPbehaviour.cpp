/*
 * Defines a script whose update does nothing each frame.
 */
#include "scripts/BWPbehaviour.h"

BWPbehaviour::BWPbehaviour() : ScriptClass(kTypeName, ScriptKind::BWPbehaviour) {}

void BWPbehaviour::Update(double) {}
