// The shell icons over Qt's icon and MIME databases: the icons of files and
// folders from the installed icon theme (Adwaita, then hicolor), and the
// type names of files from the shared MIME database.
//
// A file's type comes from its name alone (the database's globs): its icon
// is the type's icon, else its generic icon, else the generic file icon.
// Every distinct list of icon names gets one image index (from 1; 0 is
// none), and every extension its file icon's index once; the indexes may
// be asked from any thread, the pictures are rendered on the main thread
// when a view draws them.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "Controls/SystemImages_y.h"
#include "IO/ShellInfo_y.h"

class TyShellIcons final : public IShellInfoProvider, public ISystemImageSource {
 public:
  Integer FileImageIndex(StringView FileExt, bool Selected) override;
  String FileTypeName(StringView FileExt) override;
  Integer FolderImageIndex(bool Selected) override;
  String FolderTypeName() override;
  Integer ItemImageIndex(StringView ItemPath, bool Selected) override;
  String ItemDisplayName(StringView ItemPath) override;
  // One look at the item (and one type lookup for a file) for both icons.
  void ItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) override;
  // A file's icons by its name's extension alone, as ItemImageIndexes
  // gives them for a local file.
  void FileItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) override;
  std::vector<uint32_t> Render(Integer Index, Integer ListSize, Integer Width, Integer Height) override;

  // The icon names tried for image Index, in order (empty for none).
  std::vector<String> IconNames(Integer Index);

 private:
  Integer IndexOf(const std::vector<String>& Names);
  std::mutex _Lock;
  std::map<std::vector<String>, Integer> _Indexes;
  std::vector<std::vector<String>> _Names;
  // A file's icon by its extension: the type database is asked once per
  // extension.
  std::map<String, Integer, std::less<>> _FileIndexes;
};

// Chooses the icon theme and registers the provider and the image source;
// the undo gives back what was registered before.
void RegisterShellIcons();
void UnregisterShellIcons();
