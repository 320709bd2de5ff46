// What the Java host's test runner shares with its tests.
#pragma once

#include <atomic>

// How often the Ready routine of a deferred start ran (runs with
// TAVRIX_TEST_DEFERRED_START set).
extern std::atomic<int> DeferredStartReadyCount;
