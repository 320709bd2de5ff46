// The shell information provider: icons (indexes in the system image list)
// and type names of files by extension, of folders and of items, and the
// display names of items. The GUI stand-in registers the real provider at
// start-up, before the first use of the file-system images; tests register
// recording fakes. The headless default knows no icons and no type names
// (index 0, the empty text) and shows an item by its last name.
#pragma once

#include "System/Types_y.h"

class IShellInfoProvider {
 public:
  virtual ~IShellInfoProvider() = default;

  // The small icon of files with the extension FileExt (with its "."), the
  // open-state icon when Selected; 0 when there is none.
  virtual Integer FileImageIndex(StringView FileExt, bool Selected) = 0;
  // The type name of files with the extension; empty when there is none.
  virtual String FileTypeName(StringView FileExt) = 0;
  virtual Integer FolderImageIndex(bool Selected) = 0;
  virtual String FolderTypeName() = 0;
  // The small icon and the display name of the item at ItemPath (a local
  // path or a shell path of the virtual namespace).
  virtual Integer ItemImageIndex(StringView ItemPath, bool Selected) = 0;
  virtual String ItemDisplayName(StringView ItemPath) = 0;
  // Both icons of the item (closed and open) from one look at it; by
  // default ItemImageIndex asked twice.
  virtual void ItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) {
    Normal = ItemImageIndex(ItemPath, false);
    Selected = ItemImageIndex(ItemPath, true);
  }
  // Both icons of an item the caller has examined and found to be no
  // folder (a folder walk knows each entry's kind), without looking at it
  // again; by default ItemImageIndexes.
  virtual void FileItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) {
    ItemImageIndexes(ItemPath, Normal, Selected);
  }
};

// The shell path of the desktop, the root of the virtual namespace.
constexpr StringView DesktopShellPath = u"::{00021400-0000-0000-C000-000000000046}/";

// The last name of ItemPath ("Desktop" for the desktop): how the headless
// default shows an item.
String ShellItemLastName(StringView ItemPath);

// The registered provider, or the headless default.
IShellInfoProvider& ShellInfoProvider();
// Registers Provider (nil restores the headless default); the caller keeps
// it alive while it is registered. Answers the provider registered before.
IShellInfoProvider* SetShellInfoProvider(IShellInfoProvider* Provider);
