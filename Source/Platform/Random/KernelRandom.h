// The random source of the core's GUIDs on Linux: the kernel's random
// generator (getrandom, else /dev/urandom).
#pragma once

// Registers the kernel's random generator as the core's random source.
void RegisterKernelRandom();
