// The one ordered start-up and shut-down of the process.
//
// Every main (the program, each test runner, each benchmark and fuzzing
// harness) calls RunStartup once before any other work and RunShutdown
// after it:
//
//   RunStartup();
//   ...
//   RunShutdown();
//
// RunStartup runs the start-up steps of the areas the program was built
// with, in the order of the area graph: each area that has a step
// (tavrix_area(... STARTUP) in Source/CMakeLists.txt) registers what it
// brings in Startup<Area>() (Source/<Area>/<Area>Startup.cpp), after the
// areas it stands on. The build writes that list for each program from the
// areas it names (tavrix_startup, cmake/TavrixArea.cmake) as the definition
// of RunAreaStartupSteps, so a program links and starts only what it uses.
// Nothing else registers at load time.
//
// RunStartup runs the steps once: a second call before RunShutdown changes
// nothing and answers false. RunShutdown undoes every recorded step in the
// reverse order and may then be followed by another RunStartup.
#pragma once

#include <functional>

bool RunStartup();
void RunShutdown();
// True between a RunStartup that ran and its RunShutdown.
bool StartupHasRun();

// For the steps: records the undo of the step just taken.
void OnShutdown(std::function<void()> Undo);

// The program's steps in the graph's order; defined by the build for each
// program (tavrix_startup).
void RunAreaStartupSteps();
