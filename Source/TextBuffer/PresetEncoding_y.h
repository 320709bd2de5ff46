// The encoding of a document the text list loads: a preset encoding the
// caller fixed is kept, and only its own byte-order mark is skipped; else
// the encoding detector decides (declaration, byte-order mark, binary
// extension, UTF-8).
#pragma once

#include "XML/EncodingDetector_y.h"

void DetectOrKeepEncoding(const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                          Ref<IyEncoding>& Encoding, bool& EncodingFixed);
void DetectOrKeepEncoding(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                          Ref<IyEncoding>& Encoding, bool& EncodingFixed);
