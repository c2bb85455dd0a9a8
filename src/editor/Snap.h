#pragma once

// The drag snap: 0 stays 0; otherwise v is rounded up to a whole number and moved to the
// nearest multiple of `step`, a remainder of exactly half a step going away from zero.
// A value that is not finite gives 0; `step` must be positive.
float Snap(float v, int step);
