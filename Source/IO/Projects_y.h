// The active project and the recent projects, remembered across runs and
// instances in the user's "Projects" folder: "Active.txt" (zero or one line)
// and "Recent.txt" (most recent first, any number of lines). Each line is a
// URL text followed by CR LF, as raw UTF-16 little-endian code units without
// a byte-order mark.
//
// Callers bracket their work with Enter (reads both files) and Leave (writes
// both back atomically, a file that holds its list's text already left
// alone, and forgets the lists); reading and writing never
// raise: a missing or damaged file reads as the URLs before its first bad
// line, a file that cannot be written keeps its old content.
//
// Passwords are never stored: a URL with a password is remembered without
// it (its user name stays).
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "IO/Path_y.h"
#include "IO/URL_y.h"

struct IyProjects : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9C3E5A71-4B2D-4E8F-A6C1-2D7F8B9E0A34}");
  virtual void Enter() = 0;
  virtual void Leave() = 0;
  // Moves URL to the front, removing an equal entry first.
  virtual void AddRecentProjectURL(const Ref<IyURL>& URL) = 0;
  // Empties the recent list; the active project stays.
  virtual void Clear() = 0;
  // The active project when the active list holds exactly one URL.
  virtual Ref<IyURL> getActiveProjectURL() = 0;
  virtual void setActiveProjectURL(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyPath> getMostRecentProjectPath() = 0;
  virtual Ref<IyURL> getMostRecentProjectURL() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyURL> getProjects(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyProjects);

class CyProjects final : public CyObject, public virtual IyProjects {
 public:
  void Enter() override;
  void Leave() override;
  void AddRecentProjectURL(const Ref<IyURL>& URL) override;
  void Clear() override;
  Ref<IyURL> getActiveProjectURL() override;
  void setActiveProjectURL(const Ref<IyURL>& URL) override;
  Ref<IyPath> getMostRecentProjectPath() override;
  Ref<IyURL> getMostRecentProjectURL() override;
  Integer getCount() override { return _RecentProjectURLs->getCount(); }
  Ref<IyURL> getProjects(Integer Index) override { return _RecentProjectURLs->getItems(Index); }

 private:
  Ref<CyFastObjectList<IyURL>> _ActiveProjectURLs;
  Ref<CyFastObjectList<IyURL>> _RecentProjectURLs;
};

// The process-wide object, made on first use (main thread).
Ref<IyProjects> GetProjects();

// The URL as a project list stores it: without its password.
Ref<IyURL> WithoutPassword(const Ref<IyURL>& URL);
