// The editors' grammar preload over the process-wide syntax manager: an
// editor that gains the focus (or whose document's kind changes) opens the
// grammars of its document through these openings, so the manager holds
// them in memory when the first completion asks. Messages stay quiet; a
// grammar that fails to open is reported when completion asks for it. The
// grammars are read and converted on worker threads, never on the main
// thread (TyGrammarBuildsAside).
// Main thread only.
#pragma once

#include "Editor/SyntaxPreload_y.h"

Ref<IySyntaxPreloadManager> NewSyntaxPreloader();
