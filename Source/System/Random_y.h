// The process-wide pseudo-random generator: uniform integers below a bound,
// drawn from one seedable generator whose whole state is one 64-bit integer,
// so that a caller can save the seed and repeat a run (the sample generators
// draw all their choices from it).
//
// The state is a SplitMix64 counter: each draw adds a fixed odd constant to
// it and mixes the sum into the result. The counter is atomic, so draws from
// several threads never tear the state, though their order then decides who
// gets which number. Before Randomize is called the state is a fixed value,
// so a process that never seeds repeats the same sequence.
#pragma once

#include "System/Types_y.h"

// A uniformly distributed integer from 0 to Range - 1; 0 when Range is 0 or
// negative.
Integer Random(Integer Range);

// The state: the next draws depend on nothing else.
NativeUInt getRandSeed();
void setRandSeed(NativeUInt Seed);

// Seeds the generator from the system's entropy source (the clock when that
// fails). The start-up routine calls it once per process.
void Randomize();
