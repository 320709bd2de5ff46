// The folder watcher: changes that other programs make in local folders,
// reported to the change notifier (FileSystemNotifier_y) as if a file
// operation of the program had made them, with no causing window.
//
// The file views watch the folders they show (inotify watches one folder,
// not its sub-folders, and the system limits the number of watches). A
// reader thread reads the events and hands the changed folders to the main
// thread, which sends them to the notifier:
// - an entry created, deleted or written (closed after writing): its folder;
// - an entry renamed: moves pair by their cookie; a rename within a folder
//   reports that folder once, a move across folders the old folder, then
//   the new one; a move in from or out to an unwatched folder reports the
//   watched side;
// - a watched folder deleted or moved away: its parent (the watch ends);
// - the event queue overflowed (events were lost): every watched folder.
// Attribute changes report nothing. Watches are counted by folder: every
// Watch needs its Unwatch.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IO/URL_y.h"

struct IyFolderWatcher : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1C57-9B24-4D6F-A013-5C7B2E94F0D8}");
  // Starts watching the local folder URL; false (and nothing watched) for a
  // URL that is not a local folder or a folder that cannot be watched.
  virtual bool Watch(const Ref<IyURL>& Folder) = 0;
  // Ends one Watch of the folder; an unknown folder changes nothing.
  virtual void Unwatch(const Ref<IyURL>& Folder) = 0;
  // The number of folders watched.
  virtual Integer getCount() = 0;
};
Y_REGISTER_INTERFACE(IyFolderWatcher);

class CyFolderWatcher : public CyObject, public virtual IyFolderWatcher {
 public:
  // Raises QuillException when the system gives no watcher.
  CyFolderWatcher();
  ~CyFolderWatcher() noexcept override;
  bool Watch(const Ref<IyURL>& Folder) override;
  void Unwatch(const Ref<IyURL>& Folder) override;
  Integer getCount() override;

  // The folders (paths without the closing "/", the root "/") that a block
  // of inotify events read from the watcher reports, in order; the reader
  // thread's translation, open to tests. Ends the watches of folders gone.
  std::vector<std::string> Translate(const char* Data, size_t Size);

 private:
  struct TyWatch {
    int WD = -1;
    Integer Count = 0;
  };
  void Run();

  int _Fd = -1;
  int _StopFd = -1;
  std::mutex _Lock;
  std::map<std::string, TyWatch> _Watches;
  std::map<int, std::string> _Paths;
  std::thread _Reader;
};

// The process-wide watcher, started on first use (main thread); nil when
// the system gives none.
Ref<IyFolderWatcher> GetFolderWatcher();
// Stops the process-wide watcher and its thread (the start-up's undo).
void StopFolderWatcher();
