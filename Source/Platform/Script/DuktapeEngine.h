// The script engine of the table import over Duktape (Platform/Script).
//
// Each context is one Duktape heap with its own allocator: the heap's bytes
// are counted and an allocation past the memory limit fails, which the
// script sees as a RangeError. The execution-time check that Duktape calls
// between instructions ends an evaluation that ran past its deadline; the
// build (Source/CMakeLists.txt) asks the same check inside the regular-
// expression matcher and every 1024 property reads and writes, so loops of
// the C built-ins end by the deadline too. The completion value and a thrown
// value become text inside the bounded call, since their toString is script.
// Strings cross as CESU-8, so every UTF-16 code unit, a lone surrogate
// too, reaches the script and comes back unchanged. Named items are proxies
// whose property reads look the member up by name (CyDispatch).
#pragma once

#include "Tables/JavaScript_y.h"

// Registers the engine in the script engine slot; Unregister empties it.
void RegisterDuktapeScriptEngine();
void UnregisterDuktapeScriptEngine();
