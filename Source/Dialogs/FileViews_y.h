// What the file list and the folder tree share: the name dialog of a new
// entry, deleting an entry after the user's Yes, the overlay of a local
// entry, and the drag data of the selected files.
#pragma once

#include <functional>

#include "Controls/ClipData_y.h"
#include "IO/FileSystem_y.h"

// Asks for the name of a new file (Folder false) or folder in the small
// name dialog of that identity; false when the user cancels.
bool AskNewEntryName(const TGUID& DialogGUID, bool Folder, String& Name);

// Deletes the file at URL after a Yes to the warning question; raises
// QuillException "%s\r\n\r\nCannot delete the file." (Name) with the
// registry's failure chained.
void DeleteEntryFile(StringView Name, const Ref<IyURL>& URL, NativeUInt Wnd);
// Deletes the folder at URL: an empty one after a Yes to the question; one
// with content without asking, so that the registry refuses it. Failures
// as "%s\r\n\r\nCannot delete the folder.".
void DeleteEntryFolder(StringView Name, const Ref<IyURL>& URL, NativeUInt Wnd);

// The overlay of a local entry: the top 8 bits of the selected image value
// of its identity, 2 for a link without one; Current for other entries.
Integer LocalEntryOverlay(const Ref<IyFileSystemID>& ID, bool IsLink, Integer Current);

// Clears ClipData and adds the URL of each selected entry that is a file
// and not virtual; Selected(I) gives the entry and its identity of the I-th
// selected item (false past the end).
void CollectFileDragData(IyClipData* ClipData,
                         const std::function<bool(Integer, Ref<IyFileSystemNode>&, Ref<IyFileSystemID>&)>& Selected);
