// Other programs started by the program: each argument passed as it is (no
// shell, no splitting), the environment inherited, the child reaped. A
// child gets standard input, output and error and no other descriptor of
// the program's.
#pragma once

#include <spawn.h>

#include <string>
#include <vector>

#include "System/Types_y.h"

// Starts Arguments[0] (looked up on PATH) with the arguments and returns at
// once; a background thread reaps the child. Raises QuillException
// "Cannot start "%s": <system error>." when it cannot start.
void StartProcess(const std::vector<String>& Arguments);
// The same with the program file given apart from the arguments: File is
// started as it stands (no PATH look-up) and Arguments[0] is only the name
// the child sees as its own. Starting "/proc/self/exe" starts the running
// program again even when its file was replaced meanwhile.
void StartProcessFile(StringView File, const std::vector<String>& Arguments);
// Runs the program to its end and answers what it wrote on its standard
// output (its error output discarded); false when it could not start or did
// not exit with status 0.
bool ReadProcessOutput(const std::vector<String>& Arguments, std::string& Output);
// Adds to Actions the closing of every descriptor above standard error.
// Descriptors made without close-on-exec (a library's pipe to a helper it
// forked, whose reader waits until every writer has closed it) would
// otherwise reach a long-lived child, which would hold them for its life.
void CloseInheritedDescriptors(posix_spawn_file_actions_t& Actions);
