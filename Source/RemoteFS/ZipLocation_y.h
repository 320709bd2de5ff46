// Places inside zip archives, and which files are zip archives.
//
// A zip URL is "zip:", the archive's own URL and the path inside the
// archive: zip:file:///home/u/a.zip/docs/a%20b.xml. The path inside comes in
// two forms (a fragment): the relative URL "/docs/a%20b.xml" (leading "/",
// names escaped, a folder ends with "/", the root is "/") and the entry name
// "docs/a b.xml" (no leading "/", plain UTF-8 names, the root is ""). The
// first folder of the path whose extension is that of a zip-based format is
// the archive; archives inside archives are plain entries.
#pragma once

#include "IO/URL_y.h"

struct IyChilkatZipLocationFragment : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E86059B9-09B7-4C19-8F1D-3799810AEA3A}");
  virtual String getAsRelativeURL() = 0;
  virtual String getAsZipName() = 0;
};
Y_REGISTER_INTERFACE(IyChilkatZipLocationFragment);

class CyChilkatZipLocationFragment : public CyObject, public virtual IyChilkatZipLocationFragment {
 public:
  // Exactly one of the two is given, the other empty; it is computed. An
  // invalid escape in RelativeURL raises the unescaping error.
  CyChilkatZipLocationFragment(StringView RelativeURL, StringView ZipName);
  String getAsRelativeURL() override { return _RelativeURL; }
  String getAsZipName() override { return _ZipName; }

 private:
  String _RelativeURL, _ZipName;
};

struct IyChilkatZipLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8B806496-A9E2-437E-B586-62A4F178080D}");
  virtual Ref<IyURL> getURL() = 0;
  virtual Ref<IyURL> getBaseURL() = 0;
  virtual Ref<IyChilkatZipLocationFragment> getFragment() = 0;
};
Y_REGISTER_INTERFACE(IyChilkatZipLocation);

class CyChilkatZipLocation : public CyObject, public virtual IyChilkatZipLocation {
 public:
  CyChilkatZipLocation(const Ref<IyURL>& BaseURL, const Ref<IyChilkatZipLocationFragment>& Fragment);
  // From a zip URL. Raises QuillFileNotFoundException (no such file or
  // folder) when no folder of its path is an archive.
  explicit CyChilkatZipLocation(const Ref<IyURL>& URL);
  Ref<IyURL> getURL() override { return _URL; }
  Ref<IyURL> getBaseURL() override { return _BaseURL; }
  Ref<IyChilkatZipLocationFragment> getFragment() override { return _Fragment; }

 private:
  Ref<IyURL> _BaseURL;
  Ref<IyChilkatZipLocationFragment> _Fragment;
  Ref<IyURL> _URL;
};

// The zip protocol of an archive protocol and back ("file:///" and
// "zip:file:///", "file://", "ftps://", "http://", "https://", "sftp://").
// Another protocol raises QuillException "Protocol "%s" is not supported.".
Ref<IyURL> ArchiveURLToZipURL(const Ref<IyURL>& URL);
Ref<IyURL> ZipURLToArchiveURL(const Ref<IyURL>& URL);
// Finds the archive on the path of an archive-protocol URL: its URL and the
// path inside ("/" for the archive's root). False, outputs untouched, when
// no folder has a zip extension.
bool SplitZipURL(const Ref<IyURL>& URL, Ref<IyURL>& ArchiveURL, String& Path);

// Zip detection before a file is opened.
struct CyZip {
  // A zip extension and a zip signature; false for zip URLs, texts that are
  // no URL and every failure. Only files with a zip extension are read.
  static bool IsZip(const Ref<IyURL>& URL);
  static bool IsZip(StringView URL);
  static bool IsZipByFileExt(StringView FileExt);
  // The first four bytes are "PK" 3 4 (a local header) or "PK" 5 6 (the
  // end record of an empty archive).
  static bool IsZipByMagicBytes(const Ref<IyURL>& URL);
};
