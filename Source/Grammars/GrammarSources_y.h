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

// Whether a converter reading the grammar or entity at ReferrerURL may read
// TargetURL, which it names (both absolute): what the XML catalogs map
// always; from a grammar on a server, only what lies on the same server
// (protocol, user, password, host and port): never a local file, nor
// another server; from a local grammar, a server under the grammars'
// network rule (MayReadNamedGrammar). The rule the validation's entity
// resolvers follow, for every entity, include and reference a converter
// resolves, not only the document's own grammar.
bool MayReadGrammarPart(StringView ReferrerURL, StringView TargetURL);
// Raises QuillException naming TargetURL when MayReadGrammarPart refuses it.
void CheckGrammarPart(StringView ReferrerURL, StringView TargetURL);

// Nil restores reading through the redirector. Any thread.
void SetGrammarSourceOpener(const TyGrammarSourceOpener& Opener);
// The bytes of the resource at URL, rewound; raises when it cannot be read.
Ref<IyRewindableInputStream> OpenGrammarSource(const Ref<IyURL>& URL);
