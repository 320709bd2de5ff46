// Small sorted sets of URLs and of paths, without two equal members, with
// their text forms. A URL set orders by the URLs' comparison (the case rule
// of the left operand's protocol), a path set by the paths' ordinal
// comparison. Insertion, removal and search are binary searches in which the
// URL or path handed in is the left operand; inserting at an equal member
// does nothing, so the first of two equal members stays.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"
#include "IO/Path_y.h"
#include "IO/URL_y.h"

struct IyPaths;

struct IyURLs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5012F318-450D-46D4-A755-56C5835B0447}");
  virtual void Insert(const Ref<IyURL>& URL) = 0;
  virtual void Remove(const Ref<IyURL>& URL) = 0;
  virtual bool Find(const Ref<IyURL>& URL) = 0;
  // Where is the index of the equal member, or the index at which URL would
  // be inserted.
  virtual bool Find(const Ref<IyURL>& URL, Integer& Where) = 0;
  virtual Integer getCount() = 0;
  // The member at a 0-based index below getCount (not checked).
  virtual Ref<IyURL> getURLs(Integer Index) = 0;
  // The members' texts in order, joined by Separator.
  virtual String getText(StringView Separator) = 0;
};
Y_REGISTER_INTERFACE(IyURLs);

struct IyPaths : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2F99FD33-CDDB-4266-B274-6750C08F936B}");
  virtual void Add(const Ref<IyPath>& Path) = 0;
  virtual Integer getCount() = 0;
  // A new local URL of the path at a 0-based index (not checked).
  virtual Ref<IyLocalURL> getLocalURLs(Integer Index) = 0;
  virtual Ref<IyPath> getPaths(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyPaths);

class CyURLs : public CyObject, public virtual IyURLs {
 public:
  CyURLs();
  // The URLs of the path set's local URLs, in index order.
  explicit CyURLs(const Ref<IyPaths>& Paths);
  explicit CyURLs(const Ref<IyURL>& URL);
  // A checked URL of the text; an invalid one raises "The URL is not valid
  // (%s).".
  explicit CyURLs(StringView URL);
  explicit CyURLs(const TyArrayOfString& URLs);

  void Insert(const Ref<IyURL>& URL) override { _URLs->Insert(URL); }
  void Remove(const Ref<IyURL>& URL) override { _URLs->Remove(URL); }
  bool Find(const Ref<IyURL>& URL) override { return _URLs->Find(URL); }
  bool Find(const Ref<IyURL>& URL, Integer& Where) override { return _URLs->Find(URL, Where); }
  Integer getCount() override { return _URLs->getCount(); }
  Ref<IyURL> getURLs(Integer Index) override { return _URLs->getItems(Index); }
  String getText(StringView Separator) override;
  // getText with one space.
  String getToStr() override { return getText(u" "); }

 private:
  Ref<IyFastObjectDictionary<IyURL>> _URLs;
};

class CyPaths : public CyObject, public virtual IyPaths {
 public:
  CyPaths();
  // A checked path of each text, in array order; a text that is no path
  // raises "Path not valid: "%s".".
  explicit CyPaths(const TyArrayOfString& Paths);

  void Add(const Ref<IyPath>& Path) override { _Paths->Insert(Path); }
  Integer getCount() override { return _Paths->getCount(); }
  Ref<IyLocalURL> getLocalURLs(Integer Index) override;
  Ref<IyPath> getPaths(Integer Index) override { return _Paths->getItems(Index); }
  // Each path in double quotes, in order, separated by one space.
  String getToStr() override;

 private:
  Ref<IyFastObjectDictionary<IyPath>> _Paths;
};
