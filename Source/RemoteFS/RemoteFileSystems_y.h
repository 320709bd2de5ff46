// The start-up step of the remote and archive file systems.
#pragma once

// Registers the zip file system for the zip prefixes, the FTPS file system
// for "ftps://", the SFTP file system for "sftp://" and the WebDAV file
// system for "http://" and "https://".
void RegisterRemoteFileSystems();
// Removes what RegisterRemoteFileSystems registered.
void UnregisterRemoteFileSystems();
