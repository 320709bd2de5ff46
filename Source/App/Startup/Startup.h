// The one ordered start-up and shut-down of the process. The program's main
// and every test runner's main call RunStartup before any other work and
// RunShutdown after it. Nothing else registers at load time: units expose
// plain registration functions and this routine calls them in the order
// written in Startup.cpp.
#pragma once

void RunStartup();
void RunShutdown();
