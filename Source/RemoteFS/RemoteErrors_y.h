// Server replies as the user reads them, shared by the remote connections.
#pragma once

#include <string>

#include "System/Types_y.h"

// First character upper case, one closing full stop (".." becomes ".").
String NormaliseServerReply(StringView Reply);
// A name for an upload's temporary file beside Path ("/a/.b.xml.<n>.part"),
// unique within the process.
std::string UploadTemporaryPath(const std::string& Path);
