// The one ordered start-up and shut-down of the process.
//
// Every main (the program, each test runner, each benchmark and fuzzing
// harness) calls RunStartup once before any other work, naming the highest
// layer it needs, and RunShutdown after it:
//
//   RunStartup(StartupUpToXML);   // System, Text, IO and XML services
//   ...
//   RunShutdown();
//
// Each StartupUpTo<Layer> runs the layer below first, then its own steps in
// the order written in its file under App/Startup/<Layer>/, and records the
// undo of each step. A main links only the start-up library of the layer it
// names (tavrix_Startup<Layer>), so a test of a low layer builds without the
// layers above it. Nothing else registers at load time.
//
// RunStartup runs the steps once: a second call before RunShutdown changes
// nothing and answers false. RunShutdown undoes every recorded step in the
// reverse order and may then be followed by another RunStartup.
#pragma once

#include <functional>

// The start-up of one layer and everything below it.
using TyStartupLayer = void (*)();

// Layers from the bottom up.
void StartupUpToSystem();        // arithmetic, base stand-ins, log, profiler, worker pool, crusher
void StartupUpToText();          // the encodings table
void StartupUpToIO();            // media types and the local file systems
void StartupUpToXML();           // the XML engine
void StartupUpToRemoteFS();      // the FTPS, SFTP, WebDAV and zip file systems
void StartupUpToXPath31();       // the XPath 3.1 catalogue and schema XPath rewriting
void StartupUpToSettings();      // the settings service, released at shut-down
void StartupUpToXMLProcessor();  // the DOM helper of the engine's nodes
void StartupUpToGrammars();      // the syntax manager and the syntax at the caret
void StartupUpToTables();        // the script engine and the old workbook reader of the table import
void StartupUpToColoring();      // the colouring manager and the active colour scheme
void StartupUpToWindows();       // the window functions and per-monitor DPI
void StartupUpToCompletion();    // the editors' default completion factory
void StartupUpToAll();           // every layer the program has

bool RunStartup(TyStartupLayer Highest);
void RunShutdown();
// True between a RunStartup that ran and its RunShutdown.
bool StartupHasRun();

// For the layer files: records the undo of the step just taken.
void OnShutdown(std::function<void()> Undo);
