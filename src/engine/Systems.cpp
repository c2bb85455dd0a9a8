/*
 * Empty default bodies, so a system without messages or set-up need not override them.
 */
#include "engine/Systems.h"

void Systems::HandleMessage(Message*) {}

void Systems::Init() {}
