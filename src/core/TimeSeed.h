#pragma once

// Base header: any folder may include it.

// The seed a script takes from the time of day. A recorded or replayed play fixes the
// sequence, so that the replay draws the same numbers the recording drew.
unsigned TimeSeed();
// Every later TimeSeed() returns `first`, `first + 1`, ... until released.
void FixTimeSeed(unsigned first);
void ReleaseTimeSeed();
