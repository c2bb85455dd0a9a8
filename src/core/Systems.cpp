/*
 * Do-nothing defaults, so a system overrides only what it needs.
 */
#include "core/Systems.h"

void Systems::HandleMessage(Message*) {}

void Systems::Init() {}
