// Save streams for file systems that save through a backup (the file-system
// registry's getAtomicSave): the existing file is first copied to a
// time-stamped backup beside it ("<name><ext>.BACKUP.Y-M-D.h-m-s-ms<ext>"),
// then written in place through a 1 MiB buffer.
//
// The save counts only when Finish (the commit) succeeds: then the backup is
// deleted (silently kept when that fails). A write or commit that fails, or
// a stream released without Finish, puts the backup back over the file, so
// the file ends as it was before the save (a new file is removed again);
// only when that restore itself fails does the user get a warning that names
// the backup. Destructors never raise: every error reaches the caller from
// Write or Finish.
#pragma once

#include "IO/ADS_y.h"
#include "System/DateTime_y.h"
#include "Text/Parameters_y.h"
#include "XML/EncodingDetector_y.h"

// Collects writes in a 1 MiB buffer; full buffers and large writes go to the
// target at once, the rest at Finish (which then finishes the target when
// it is finishable). Released without Finish, the buffered bytes are dropped.
class CyBufferingOutputStream : public CyObject, public virtual IyOutputStream, public virtual IyFinishable {
 public:
  static constexpr Int64 DataSize = 1048576;

  explicit CyBufferingOutputStream(Ref<IyOutputStream> OutputStream);
  void Write(const void* P, Int64 Count) override;
  void Finish() override;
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
                                                  public virtual IyFinishable {
 public:
  // Makes the backup (raises "Cannot create backup:\r\n%s" when that fails
  // for any reason but a missing file) and opens the file for writing.
  CyAtomicFileSaver__OBSOLETE__OutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore);
  ~CyAtomicFileSaver__OBSOLETE__OutputStream() override;
  void Write(const void* P, Int64 Count) override;
  // Writes the rest and closes the file; deletes the backup.
  void Finish() override;
  Ref<IyURL> getBackupURL() const { return _BackupURL; }

 private:
  // Puts the file back as it was; never raises.
  void Rollback() noexcept;

  Ref<IyURL> _ActualURL;
  Ref<IyURL> _BackupURL;
  Ref<IyOutputStream> _OutputStream;
  bool _Success = true;
  bool _Finished = false;
};

// The backup URL of a save at the local time Now.
Ref<IyURL> BackupURLOf(const Ref<IyURL>& URL, const SYSTEMTIME& Now);

// The process-wide saver, made on first use.
Ref<IyAtomicFileSaver__OBSOLETE__> AtomicFileSaver();
