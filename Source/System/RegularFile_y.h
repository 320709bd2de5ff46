// Reading a small file whole when it may be anything: a settings hive, a
// media-type table, a shortcut. Only a regular file is read (a FIFO or a
// device in its place would block or never end); it is opened without
// waiting and without becoming the controlling terminal, and read up to a
// cap.
#pragma once

#include <string>

// Reads the file at Path into Text. Answers 0, or the error: the system's
// code, EINVAL for a file that is not a regular file, EFBIG for one of more
// than MaxBytes bytes (Text is then empty).
int ReadRegularFile(const std::string& Path, size_t MaxBytes, std::string& Text);
