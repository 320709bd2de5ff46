// The encodings a document may be saved in, as the Save As dialog of a
// document offers them in its encoding box: parallel lists of a byte-order
// mark flag and a code page, an entry known by its 0-based index.
//
// CreateCodePageList answers the entries for a document's current code
// page and encoding-fixed flag (a fixed encoding keeps its family):
// - UTF-16 (1200, 1201, and the BOM-led 1301): unless fixed, UTF-8 without
//   and with BOM; then 1200 and 1201, both with BOM;
// - UTF-8 (65001): UTF-8 without and with BOM; then, unless fixed, 1200
//   and 1201 with BOM;
// - Binary (1302, a file of a binary extension read as UTF-16LE units):
//   Binary first, then the UTF-8 and UTF-16 entries as for a document
//   whose encoding is not fixed;
// - any other code page: that code page alone, without BOM.
#pragma once

#include <vector>

#include "System/Object_y.h"
#include "Text/Encodings_y.h"

class IyCodePageList : public virtual IyObject {
 public:
  static constexpr TGUID IID = MakeGUID("{6F2C8A14-3B7E-4D05-9A61-C84E2F7B9D30}");
  // Adds an entry; answers its index.
  virtual Integer Append(bool BOM, Cardinal CodePage) = 0;
  // The first entry with the same flag and code page, or -1.
  virtual Integer IndexOf(bool BOM, Cardinal CodePage) = 0;
  virtual Integer getCount() = 0;
  virtual bool getBOM(Integer Index) = 0;
  virtual Cardinal getCodePage(Integer Index) = 0;
  // "Unicode" (1200), "Unicode big endian" (1201), "UTF-8 (with BOM)",
  // "UTF-8", else the name of the encodings table.
  virtual String getName(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyCodePageList);

class CyCodePageList final : public CyObject, public virtual IyCodePageList {
 public:
  Integer Append(bool BOM, Cardinal CodePage) override;
  Integer IndexOf(bool BOM, Cardinal CodePage) override;
  Integer getCount() override { return static_cast<Integer>(_CodePageList.size()); }
  // An index out of range raises std::out_of_range.
  bool getBOM(Integer Index) override { return _BOMList.at(static_cast<size_t>(Index)); }
  Cardinal getCodePage(Integer Index) override { return _CodePageList.at(static_cast<size_t>(Index)); }
  String getName(Integer Index) override;

 private:
  std::vector<bool> _BOMList;
  std::vector<Cardinal> _CodePageList;
};

Ref<IyCodePageList> CreateCodePageList(Cardinal CodePage, bool EncodingFixed);

// The encoding to save with for an entry's code page: the binary encoding
// for 1302 (which the encodings table does not hold), else the table's.
Ref<IyEncoding> EncodingOfCodePageEntry(Cardinal CodePage);

// The display names of the four Unicode entries.
inline constexpr StringView CodePageNameUnicode = u"Unicode";
inline constexpr StringView CodePageNameUnicodeBigEndian = u"Unicode big endian";
inline constexpr StringView CodePageNameUTF8WithBOM = u"UTF-8 (with BOM)";
inline constexpr StringView CodePageNameUTF8 = u"UTF-8";
