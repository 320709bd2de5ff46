// The system's media-type table on Linux: "/etc/mime.types" (Debian package
// media-types).
#pragma once

#include <string>

// The text of a media-type file: a regular file only, read without waiting,
// at most 16 MiB; empty when it cannot be read.
std::string ReadMIMETypesFile(const std::string& FileName);

// Registers "/etc/mime.types" as the source of the system's table
// (SetMIMETypesSource).
void RegisterMIMETypesFile();
