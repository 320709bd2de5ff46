// The colour schemes: the ".xml" files of the program's "Settings/Themes"
// folder, listed once per process, each named after its file name without
// extension, kept in case-sensitive ordinal order of their names.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"
#include "IO/Path_y.h"

struct IyScheme : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6D2F8A41-3C5B-4E7A-9F10-8B4C2E6D1A95}");
  virtual String getName() = 0;
  virtual Ref<IyLocalURL> getLocalURL() = 0;
};
Y_REGISTER_INTERFACE(IyScheme);

struct IySchemes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3A7C9E12-5B4D-4F6A-8C2E-1D9F7B3A5E60}");
  // True and the index of the scheme named Name (case-sensitive); false and
  // the index where it would stand.
  virtual bool Find(StringView Name, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyScheme> getSchemes(Integer Index) = 0;
  // The scheme "Tavrix Light"; an assertion failure when it was not listed.
  virtual Ref<IyScheme> getDefaultScheme() = 0;
};
Y_REGISTER_INTERFACE(IySchemes);

class CyScheme final : public CyObject, public virtual IyScheme {
 public:
  explicit CyScheme(const Ref<IyLocalURL>& LocalURL) : _LocalURL(LocalURL) {}
  // The scheme of "<Name>.xml" in the program's themes folder.
  explicit CyScheme(StringView Name);
  String getName() override;
  Ref<IyLocalURL> getLocalURL() override { return _LocalURL; }
  // By name (case-sensitive ordinal) against another scheme; otherwise as a
  // plain object.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Ref<IyLocalURL> _LocalURL;
};

class CySchemes final : public CyObject, public virtual IySchemes {
 public:
  // Lists the ".xml" files of the program's themes folder.
  CySchemes();
  // Lists the ".xml" files of the folder at FolderURL.
  explicit CySchemes(const Ref<IyURL>& FolderURL);
  bool Find(StringView Name, Integer& Where) override;
  Integer getCount() override { return _Schemes->getCount(); }
  Ref<IyScheme> getSchemes(Integer Index) override { return _Schemes->getItems(Index); }
  Ref<IyScheme> getDefaultScheme() override;

 private:
  Ref<CyFastObjectDictionary<IyScheme>> _Schemes;
};

// The process-wide list, made on first use (main thread).
Ref<IySchemes> GetSchemes();
