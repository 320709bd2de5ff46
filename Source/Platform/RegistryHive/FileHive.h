// The registry's hive on Linux: one text file per root.
//
// HKEY_CURRENT_USER is "Registry.hive" in "$XDG_CONFIG_HOME/<product>
// <major>/Settings" (folders made 0700, the file 0600); HKEY_LOCAL_MACHINE
// is "Settings/Registry.hive" beside the executable, read-only; the other
// roots are empty and read-only. The file holds lines "[key\path]" and
// "name=type:hex" under them, names percent-escaped, ";" starting a
// comment; lines end with LF (CR LF is read too).
//
// Each change takes the flock of "<hive>.lock", reads the file again when
// another process changed it, writes "<hive>.tmp" (made new, 0600, never
// through a symbolic link), fsyncs and renames it over the hive. Only a
// regular file of at most HiveFileMaxBytes is read, without waiting; a
// file that cannot be read, is damaged (a key name escaped into an empty
// one or one holding a backslash among the damage) or nests keys deeper
// than RegistryMaxDepth raises on access and is never overwritten.
#pragma once

#include <cstddef>

constexpr size_t HiveFileMaxBytes = 64u << 20;

// Registers the file hive as the registry's (SetRegistryHive).
void RegisterFileHive();
