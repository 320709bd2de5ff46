// Save streams for file systems that save through a backup (the file-system
// registry's getAtomicSave).
//
// A local file (the shell file system) is never damaged by a failed save:
// the target is the file a link names; a file the process may not write is
// refused before anything is made; the new text goes to a temporary file
// beside it that takes its permissions, group and "user." attributes and is
// renamed over it at the commit. Where a rename would change what the file
// is (hard links, another owner, a group that cannot be kept, a folder that
// takes no new file, an access control list that cannot be kept) the file
// is rewritten in place after a time-stamped backup copy
// ("<name><ext>.BACKUP.Y-M-D.h-m-s-ms<ext>", 0600) in the user's private
// temporary folder (UserTemporaryPath, 0700), so a folder that takes no new
// file, or another user's folder, gets none; a failed save writes the
// backup back into the same inode.
//
// Other file systems write in place after the same backup copy; a failed
// write puts the backup back over the file (a new file is removed again).
//
// The save counts only when Finish (the commit) succeeds; a write or commit
// that fails, or a stream released without Finish, leaves the file as it
// was. Only when a restore itself fails does the user get a warning that
// names the backup. Destructors never raise: every error reaches the caller
// from the constructor, Write or Finish.
//
// The temporary file beside a local target takes the target's mode without
// set-ID bits.
#pragma once

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "IO/LocalSave_y.h"
#include "System/DateTime_y.h"
#include "Text/Parameters_y.h"
#include "XML/EncodingDetector_y.h"

// Collects writes in a 1 MiB buffer; full buffers and writes of a quarter
// of it or more go to the target at once (those without a copy), the rest at Finish (which then finishes the target
// when it is finishable). Released without Finish, the buffered bytes are dropped. A length announced before the first
// write goes to the target.
class CyBufferingOutputStream : public CyObject,
                                public virtual IyOutputStream,
                                public virtual IyFinishable,
                                public virtual IyLengthAnnounceable {
 public:
  static constexpr Int64 DataSize = 1048576;

  explicit CyBufferingOutputStream(Ref<IyOutputStream> OutputStream);
  void Write(const void* P, Int64 Count) override;
  void Finish() override;
  bool getTakesLength() override { return _DataCount == 0 && TakesLength(_OutputStream); }
  void AnnounceLength(Int64 Count) override { ::AnnounceLength(_OutputStream, Count); }
  Int64 getDataCount() const noexcept { return _DataCount; }

 private:
  std::vector<uint8_t> _Data;
  Int64 _DataCount = 0;
  Ref<IyOutputStream> _OutputStream;
};

struct IyAtomicFileSaver__OBSOLETE__ : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A8C2E5F1-7D39-4B60-9E14-3F6B0D2C8A75}");
  virtual Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) = 0;
  virtual Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyAtomicFileSaver__OBSOLETE__);

class CyAtomicFileSaver__OBSOLETE__ : public CyObject, public virtual IyAtomicFileSaver__OBSOLETE__ {
 public:
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL) override;
};

class CyAtomicFileSaver__OBSOLETE__OutputStream : public CyObject,
                                                  public virtual IyOutputStream,
                                                  public virtual IyFinishable,
                                                  public virtual IyLengthAnnounceable {
 public:
  // Opens the save. A backup that is needed but cannot be made raises
  // "Cannot create backup:\r\n%s"; a file that cannot be written raises
  // the system's message. Either way the file is untouched.
  CyAtomicFileSaver__OBSOLETE__OutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore);
  ~CyAtomicFileSaver__OBSOLETE__OutputStream() override;
  void Write(const void* P, Int64 Count) override;
  // Writes the rest and closes the file; deletes the backup.
  void Finish() override;
  // An announced length goes to the file system's stream (a server upload
  // then sends while the text is written).
  bool getTakesLength() override { return !_Finished && _OutputStream && TakesLength(_OutputStream); }
  void AnnounceLength(Int64 Count) override { ::AnnounceLength(_OutputStream, Count); }
  Ref<IyURL> getBackupURL() const { return _BackupURL; }

 private:
  void OpenLocal(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore);
  // Copies the file to the backup beside it (none for a missing file).
  void MakeBackup(const Ref<IyFileSystem>& FileSystem);
  // Copies a local file to its backup in the user's private temporary
  // folder; raises "Cannot create backup:..." naming the folder and cause.
  void MakePrivateBackup();
  void DeleteBackup() noexcept;
  // Puts the file back as it was; never raises.
  void Rollback() noexcept;
  void WarnBackupKept() noexcept;

  Ref<IyURL> _ActualURL;
  Ref<IyURL> _BackupURL;
  Ref<IyOutputStream> _OutputStream;
  Ref<CyAtomicOutputStream18> _Replacement;  // a local file replaced by rename
  Ref<CyInPlaceFileStream> _InPlace;         // a local file rewritten in place
  Ref<IyADSStore> _ADSStore;                 // a local file's named streams
  bool _Success = true;
  bool _Finished = false;
};

// The backup URL of a save at the local time Now.
Ref<IyURL> BackupURLOf(const Ref<IyURL>& URL, const SYSTEMTIME& Now);

// The process-wide saver, made on first use.
Ref<IyAtomicFileSaver__OBSOLETE__> AtomicFileSaver();
