// How a document's bytes are encoded, decided before decoding: by its
// declaration (a text declaration for a DTD URL, else an XML declaration),
// by its byte-order mark, by a binary extension, or UTF-8 by default.
// Three results travel with the document: BOM (the stream starts with a
// mark), Encoding (a table entry, possibly unsupported or Binary) and
// EncodingFixed (named by the document's own declaration).
#pragma once

#include "IO/RewindableInputSource_y.h"
#include "IO/URL_y.h"
#include "Text/DeclParser_y.h"
#include "XML/Filetype_y.h"

struct CyEncodingDetector {
  // BOM false, UTF-8, EncodingFixed false.
  static void DefaultXMLEncoding(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  // BOM false, the user's text encoding, EncodingFixed true.
  static void DefaultTextEncoding(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  // Always settles all three; the stream is left after its mark or at its
  // start. The solver's missing-mark and conflict errors reach the caller.
  static void DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                       Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  static void DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                       Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  // The same with the URL's extension already read (empty without a URL).
  static void DetectEncodingAndSkipBOM(StringView FileExt, const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                       Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  // The same with the extension's kinds already read.
  static void DetectEncodingAndSkipBOM(const TyFileExtKinds& Kinds, const Ref<IyRewindableInputStream>& Stream,
                                       bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed);
};

// The same for text already decoded to UTF-16LE in memory (the editor's
// own text): the declaration in its first 512 units decides, the file type
// found when the document was opened supplies the mark and the UTF-16 byte
// order. Never raises for declaration problems.
struct CyEncodingDetectorUTF16LE {
  static void DetectEncoding(const Ref<IyRewindableInputSource>& RewindableInputSource,
                             const Ref<IyFiletype>& FiletypeAfterStart, bool& BOM, Ref<IyEncoding>& Encoding,
                             bool& EncodingFixed);
  // The same with the source's URL already known to name a DTD (a text
  // declaration) or not, for a caller that read its extension's kinds.
  static void DetectEncoding(const Ref<IyRewindableInputSource>& RewindableInputSource, bool IsDTD,
                             const Ref<IyFiletype>& FiletypeAfterStart, bool& BOM, Ref<IyEncoding>& Encoding,
                             bool& EncodingFixed);
};
