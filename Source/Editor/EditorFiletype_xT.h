// The tools a document's kind calls for: the line colouring, the automatic
// and code completion engines and the structure-learning completion. The
// editor chooses them from the file type's ID and, for plain text, from its
// MIME type and URL extension; installers turn the choice into objects
// (until the colouring and completion layers register theirs, the editor
// keeps the plain-text colouring and do-nothing interpreters and records
// the choice).
#pragma once

#include <cstdint>

#include "System/Types_y.h"

// The file type's kind, defined in XML/XMLFootprint_y.h (its fixed
// underlying type lets it be named here without the footprint's types).
enum TyFiletypeID : uint8_t;

enum class TxLineColoringKind : uint8_t { lcText, lcDTD, lcJSON, lcXML, lcXPath, lcGrammar };
enum class TxCompletionKind : uint8_t { ckNone, ckXML, ckJSON, ckSyntax, ckXPath };

struct TxFiletypeTools {
  TxLineColoringKind LineColoring = TxLineColoringKind::lcText;
  // The built-in grammar of lcGrammar and of ckSyntax ("HTML", "CSS", "Java",
  // "JavaScript", "Pascal", "PHP"); empty otherwise.
  String Grammar;
  TxCompletionKind AutoCompletion = TxCompletionKind::ckNone;
  TxCompletionKind CodeCompletion = TxCompletionKind::ckNone;
  bool SmartCompletion = false;
  bool BinaryMover = false;
  friend bool operator==(const TxFiletypeTools&, const TxFiletypeTools&) = default;
};

// The tools of a kind. MIME and URL matter for plain text only: a MIME type
// of exactly "text/css" or the extensions .css, .java, .javascript, .js,
// .xpath, .dpr, .pas and .php (any case) choose a language, a later rule
// winning. Without code completion enabled, code and smart completion are
// off (automatic completion stays).
TxFiletypeTools ChooseFiletypeTools(TyFiletypeID ID, StringView MIME, StringView URL, bool CompletionEnabled);

// The extension of a URL's last path segment, dot included ("" for none):
// query and fragment are not part of it.
String URLFileExtension(StringView URL);
