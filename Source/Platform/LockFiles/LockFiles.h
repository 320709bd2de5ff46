// The lock files of the core's named locks on Linux, and the file locking
// the settings hive shares with them.
//
// Lock files lie in the user's runtime folder ($XDG_RUNTIME_DIR) when that
// is a folder of the user's own that nobody else may enter (mode 0700, not a
// symbolic link), else in "/tmp/tavrix-<uid>", made 0700 and held to the
// same rules: a folder that another user made or opened to others could let
// that user squat a lock and block the program. When that one is not to be
// trusted (another local user made it first), "Runtime" in the user's cache
// folder ($XDG_CACHE_HOME/<product>), made 0700, takes its place. The file of a name is
// "tavrix-mutex-<name>" with "/", "%" and controls percent-escaped, opened
// 0600, close-on-exec and without following a symbolic link.
#pragma once

#include <string>

// Registers the lock files as the core's (SetLockFiles).
void RegisterLockFiles();

// The folder of the lock files: the runtime folder, else Fallback (the
// folder under /tmp), else Private (the cache folder's "Runtime"); raises
// QuillException "The folder "%s" is not a private folder of this user."
// naming the last one when none can be trusted. Tests give their own
// folders.
std::string LockFolder();
std::string LockFolder(const std::string& Fallback, const std::string& Private);

// True for a folder (not a symbolic link) owned by this user that no other
// user may read, write or enter.
bool IsPrivateFolder(const std::string& Folder);

// Waits for the exclusive flock of Handle; a wait interrupted by a signal
// goes on, any other failure raises QuillException with the system's
// message.
void LockFileExclusive(int Handle);

// The socket of the running instance with process id Pid of the desktop
// session Session (a key without "-" or "/") in Folder (the lock files'
// folder): "tavrix-instance-<session>-<pid>.socket".
std::string InstanceSocketPath(const std::string& Folder, const std::string& Session, long Pid);
// True for a file name InstanceSocketPath gives for Session.
bool IsInstanceSocketName(const std::string& Name, const std::string& Session);
