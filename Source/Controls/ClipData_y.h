// Clip data and the clipboard formats of drag and drop.
//
// Clip data holds what a drag carries: the strings given to it, in order,
// and the URLs recognised among them. The format registry turns clip data
// into the blocks of the exchange formats (for a drag the system starts) and
// the blocks another party offers back into clip data (for a drop), in its
// order of preference: URL lists, single URLs, path lists, then texts,
// Unicode before ANSI in each kind, and among equals the order in which the
// formats were made (Unicode text before HTML).
//
// Formats: "Quill - URLs" (each URL in UTF-16 ended by a line feed, then one
// more line feed, no zero), "UniformResourceLocatorW", "UniformResourceLocator"
// (the first URL), CF_HDROP (the paths), "HTML Format" (read only: the text
// between the fragment markers), CF_UNICODETEXT and CF_TEXT ("Quill - TextW",
// "Quill - Text"). Every reader is bounded by its block: a block too short
// for its terminator, of an odd size where units are two bytes, without its
// terminator or with a list that runs past its end does not fit, and the
// registry moves on to the next format.
//
// Main thread only; the registry is made on first use and released at
// shut-down.
#pragma once

#include "Platform/Gui/Clipboard_y.h"
#include "System/Object_y.h"

struct IyClipData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6D2B8F41-C3A7-4E05-9B1D-58E2A7F0C396}");
  // A string that may name a file, a folder or a URL: kept as text, and its
  // URL too when it is a local path or a URL of a protocol with a
  // registered file system.
  virtual void Add(const String& Text) = 0;
  // A string kept as text only.
  virtual void AddText(const String& Text) = 0;
  virtual void Clear() = 0;
  // The first text (empty when none).
  virtual String getText() = 0;
  // The URLs in path syntax.
  virtual TyArrayOfString getPaths() = 0;
  virtual TyArrayOfString getURLs() = 0;
  // No text and no URL.
  virtual bool getIsEmpty() = 0;
};
Y_REGISTER_INTERFACE(IyClipData);

class CyClipData final : public CyObject, public virtual IyClipData {
 public:
  void Add(const String& Text) override;
  void AddText(const String& Text) override { _Text.push_back(Text); }
  void Clear() override;
  String getText() override { return _Text.empty() ? String() : _Text.front(); }
  TyArrayOfString getPaths() override;
  TyArrayOfString getURLs() override { return _URLs; }
  bool getIsEmpty() override { return getText().empty() && _URLs.empty(); }
  // CR LF, "--- URLs ---", the URLs, "--- Paths ---", the paths, "--- Text
  // ---" and the first text, each line ended by CR LF.
  String getToStr() override;

 private:
  TyArrayOfString _Text;
  TyArrayOfString _URLs;
};

enum TyClipFormatSupport { supMultiURL, supSingleURL, supMultiPath, supSinglePath, supText, supNone };

struct IyClipFormat : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E4C19-5D3A-4F62-8A91-C2E6F5D08B37}");
  // Writes the clip data into a new block; raises QuillException (empty
  // message) when there is nothing to write or the format does not write.
  virtual void GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& StgMedium) = 0;
  // Reads a delivered block into the clip data (cleared first); raises when
  // the block does not fit.
  virtual void GetDropTargetClipData(IDataObject* DataObject, const tagSTGMEDIUM& StgMedium, IyClipData* ClipData) = 0;
  virtual tagFORMATETC getFormatEtc() = 0;
  virtual String getName() = 0;
  virtual TyClipFormatSupport getSupport() = 0;
  virtual bool getUnicode() = 0;
};
Y_REGISTER_INTERFACE(IyClipFormat);

class CyClipFormat : public CyObject, public virtual IyClipFormat {
 public:
  explicit CyClipFormat(UINT Format);
  void GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& StgMedium) override;
  void GetDropTargetClipData(IDataObject* DataObject, const tagSTGMEDIUM& StgMedium, IyClipData* ClipData) override;
  tagFORMATETC getFormatEtc() override { return _FormatEtc; }
  // The registry's order: by support (URL lists, single URLs, path lists,
  // single paths; texts and none alike), then Unicode first, then the order
  // in which the formats were made.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  tagFORMATETC _FormatEtc;
  uint64_t _Serial;
};

#define Y_CLIP_FORMAT(Class)                                                                                           \
  class Class final : public CyClipFormat {                                                                            \
   public:                                                                                                             \
    Class();                                                                                                           \
    void GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& StgMedium) override; \
    void GetDropTargetClipData(IDataObject* DataObject, const tagSTGMEDIUM& StgMedium, IyClipData* ClipData) override; \
    String getName() override;                                                                                         \
    TyClipFormatSupport getSupport() override;                                                                         \
    bool getUnicode() override;                                                                                        \
  }

Y_CLIP_FORMAT(CyURLsClipFormat);
Y_CLIP_FORMAT(CyUniformResourceLocatorWClipFormat);
Y_CLIP_FORMAT(CyUniformResourceLocatorClipFormat);
Y_CLIP_FORMAT(CyHDropClipFormat);
Y_CLIP_FORMAT(CyHTMLFormatClipFormat);
Y_CLIP_FORMAT(CyTextWClipFormat);
Y_CLIP_FORMAT(CyTextClipFormat);
#undef Y_CLIP_FORMAT

struct IyClipFormats : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E2A95D70-3C18-4B4E-96F1-7D0B3A2C85E4}");
  // Raises QuillException "Unsupported ClipFormat: "%s"." for a name the
  // registry does not know.
  virtual void Add(const Ref<IyClipFormat>& ClipFormat) = 0;
  // The block of the first format that matches the request and writes;
  // raises "Unsupported FormatEtc: "%s." when none does.
  virtual void GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& StgMedium) = 0;
  // New clip data (handed out before reading) from the first format the
  // data object delivers and that reads; raises "Unsupported DataObject."
  // when none does.
  virtual void GetDropTargetClipData(IDataObject* DataObject, Ref<IyClipData>& ClipData) = 0;
  // One entry per format in order; formats that cannot write the clip data
  // have format number 0.
  virtual std::vector<tagFORMATETC> OpenEnumFormatEtc(IyClipData* ClipData) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyClipFormat> getClipFormat(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyClipFormats);

class CyClipFormats final : public CyObject, public virtual IyClipFormats {
 public:
  void Add(const Ref<IyClipFormat>& ClipFormat) override;
  void GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& StgMedium) override;
  void GetDropTargetClipData(IDataObject* DataObject, Ref<IyClipData>& ClipData) override;
  std::vector<tagFORMATETC> OpenEnumFormatEtc(IyClipData* ClipData) override;
  Integer getCount() override { return static_cast<Integer>(_ClipFormats.size()); }
  Ref<IyClipFormat> getClipFormat(Integer Index) override { return _ClipFormats.at(static_cast<size_t>(Index)); }
  // One line per format: name, support (" - MultiURL" …), " - Unicode" or
  // " - ANSI", CR LF.
  String getToStr() override;

 private:
  std::vector<Ref<IyClipFormat>> _ClipFormats;  // sorted
};

// The process's registry with every format (made on first use).
Ref<IyClipFormats> ClipFormats();
void ReleaseClipFormats();

// "[%5d - %s]": a format number and its name (the predefined names, a
// registered name, else empty).
String ClipboardFormatDisplayName(UINT Format);

// The format enumerator of one drag (IEnumFORMATETC): Next hands out one
// entry per call whatever the count asked.
class CyEnumFormatEtc final : public CyObject {
 public:
  explicit CyEnumFormatEtc(const Ref<IyClipData>& ClipData) : _ClipData(ClipData) {}
  // S_OK with one entry, S_FALSE past the end.
  HRESULT Next(uint32_t Count, tagFORMATETC* Entries, uint32_t* Fetched);
  HRESULT Skip(uint32_t) { return E_NOTIMPL; }
  HRESULT Reset() {
    _Index = -1;
    return S_OK;
  }
  HRESULT Clone(Ref<CyEnumFormatEtc>& Enum) {
    Enum = nullptr;
    return E_NOTIMPL;
  }

 private:
  Ref<IyClipData> _ClipData;
  Integer _Index = -1;
};
