// Where the result of an XSLT transformation is written, and under which
// extension.
//
// The result is always written to a file: the scenario's save location, or
// "[<stylesheet name and extension>.output]<extension>" (escaped as
// "%5B...%5D") in the temporary folder ($TMPDIR, else /tmp), which the
// system never cleans. The extension follows the stylesheet's output method,
// else the detected kind of the result, through the media-type table
// (/etc/mime.types) with a fixed fallback; a binary result without one of
// the four methods gets ".bin".
//
// The file is written as documents are saved (IO/FileSystem_y's
// SaveThroughFileSystem): a write that fails half-way (a full disk, a
// result that cannot be read) leaves the file that was there before as it
// was, and the error passes on.
#pragma once

#include "IO/URL_y.h"
#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"

// The extension, with its dot, of a result of that kind made with that
// output method ("html", "json", "text", "xml", compared exactly; any other
// text, also the empty one, goes by the kind).
String XSLTOutputExtension(const Ref<IyFiletype>& Filetype, StringView Method);

// Writes the result (OutputStream, read from its start) to its file: the
// URL of OutputURL when OutputSave, else the temporary name made from the
// stylesheet's URL in OutputURL. Answers in OutputURL the text of the URL
// written and in Filetype the detected kind of the result.
void XSLTOutputFileName(StringView Method, bool OutputSave, String& OutputURL,
                        const Ref<IyRewindableInputStream>& OutputStream, Ref<IyFiletype>& Filetype);
