// Where the grammar converters read what a grammar refers to (external
// DTD subsets and parameter entities, included and referenced Relax NG
// schemas, the sample document of an inference): one function, so that
// an open editor's unsaved text or a file in an archive or on a server
// serves as well as a local file. It reads through the redirector unless
// another opener is registered (tests stand in for open editors so).
#pragma once

#include <functional>

#include "IO/URL_y.h"
#include "System/StreamInterfaces_y.h"

using TyGrammarSourceOpener = std::function<Ref<IyRewindableInputStream>(const Ref<IyURL>& URL)>;

// Nil restores reading through the redirector. Any thread.
void SetGrammarSourceOpener(const TyGrammarSourceOpener& Opener);
// The bytes of the resource at URL, rewound; raises when it cannot be read.
Ref<IyRewindableInputStream> OpenGrammarSource(const Ref<IyURL>& URL);
