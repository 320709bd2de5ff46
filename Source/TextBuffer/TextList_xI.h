// The interfaces through which the rest of the system reaches the lines of
// a document: IxTextListRD (read side) and IxTextList (read and write).
// TxTextList (TextBuffer/TextList_xT.h) implements both.
//
// Lines count from 1; Index, FirstLine and LastLine must lie inside the
// list, and a wrong one raises EAssertionFailed before anything changes.
// The loads replace all lines; their in/out arguments: on entry Encoding may
// carry a preset encoding and EncodingFixed whether it must be kept; on
// return BOM tells whether a byte-order mark was found, Encoding the encoding
// used, MIME the media type the file system reported and NL the newline the
// text uses ("\r\n", "\r" or "\n"). A load that fails leaves the lines as
// they were.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "IO/ADS_y.h"
#include "Text/Parameters_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/EncodingDetector_y.h"

// The ID source of a list: a method bound to its receiver (no reference is
// held) that answers the first of Count fresh consecutive line IDs.
class TxCreateUniqueIDEvent {
 public:
  TxCreateUniqueIDEvent() noexcept = default;
  TxCreateUniqueIDEvent(std::nullptr_t) noexcept {}
  TxCreateUniqueIDEvent(Int64 (*Code)(void*, Int64), void* Data) noexcept : _Code(Code), _Data(Data) {}
  // Method of Object: TxCreateUniqueIDEvent::Of<&TyOwner::CreateIDs>(this).
  template <auto Method, class C>
  static TxCreateUniqueIDEvent Of(C* Object) noexcept {
    return TxCreateUniqueIDEvent([](void* O, Int64 Count) -> Int64 { return (static_cast<C*>(O)->*Method)(Count); },
                                 Object);
  }
  explicit operator bool() const noexcept { return _Code != nullptr; }
  Int64 operator()(Int64 Count) const { return _Code ? _Code(_Data, Count) : 0; }
  bool operator==(const TxCreateUniqueIDEvent&) const noexcept = default;

 private:
  Int64 (*_Code)(void*, Int64) = nullptr;
  void* _Data = nullptr;
};

struct IxTextListRD : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{C41F8A26-3B7D-4E95-A0C2-8D6E1F4B7A39}");
  virtual Ref<IyADSStore> getADSStore() = 0;
  // The byte sequences the last load could not decode and replaced (by
  // U+FFFD, or dropped: an odd last byte of UTF-16). Not zero: a save writes
  // the replacements, not the bytes the file had.
  virtual Int64 getReplacedOnLoad() = 0;
  virtual void setReplacedOnLoad(Int64 Count) = 0;
  virtual Int64 getCount() = 0;
  virtual PxItem getItems(Integer Index) = 0;
  virtual Ref<IxTextItems> getTextItems() = 0;
  virtual Int64 getAnchorLine() = 0;
  virtual Int64 getAnchorRowCount() = 0;
  virtual Integer getTotalDelta() = 0;
  virtual Integer getTotalPanic() = 0;
  virtual Int64 getTotalRowCount() = 0;
  virtual Ref<IyFIFO> getFIFOUTF16LE(bool BOM, StringView NL, Integer FirstLine, Integer LastLine) = 0;
  // All lines joined by CR LF.
  virtual String getText() = 0;
  virtual Ref<IyFIFO> getTextFIFO() = 0;
  virtual TxCreateUniqueIDEvent getOnCreateUniqueID() = 0;
  virtual void setOnCreateUniqueID(TxCreateUniqueIDEvent OnCreateUniqueID) = 0;
  // The scanner states of the lines (see IxTextItems): the mark up to which
  // they are current, and the one call that brings them up to Line.
  virtual Integer getScannedLine() = 0;
  virtual void ScanStatesUpTo(Integer Line, const Ref<IxXMLParser>& XMLParser) = 0;
};
Y_REGISTER_INTERFACE(IxTextListRD);

struct IxTextList : virtual IxTextListRD {
  static constexpr TGUID IID = MakeGUID("{7E2D5B90-C6A1-4F38-9B47-1A0E3C8D5F26}");
  // Decodes on the calling thread (the parameters see the whole text).
  virtual void LoadFromBufferedInputStreamEncoded__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(
      const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& BufferedInputStream,
      const Ref<IyParameters>& Parameters, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
      Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME, String& NL) = 0;
  virtual void LoadFromBufferedInputStreamEncoded__PARALLEL__(const Ref<IyURL>& BaseURL,
                                                              const Ref<IyBufferedInputStream>& BufferedInputStream,
                                                              const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                                              bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed,
                                                              String& MIME, String& NL) = 0;
  virtual void LoadFromDataDecoded__PARALLEL__(const Ref<IyData>& DataDecoded, String& NL) = 0;
  virtual void LoadFromFIFODecoded__NOT_PARALLEL__OBSOLETE__(const Ref<IyFIFO>& FIFODecoded, String& NL) = 0;
  virtual void LoadFromText__PARALLEL__(StringView Text, String& NL) = 0;
  virtual void LoadFromURL__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(const Ref<IyURL>& URL,
                                                                 const Ref<IyParameters>& Parameters,
                                                                 const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                                                 bool& BOM, Ref<IyEncoding>& Encoding,
                                                                 bool& EncodingFixed, String& MIME, String& NL) = 0;
  virtual void LoadFromURL__PARALLEL__(const Ref<IyURL>& URL, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                       bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME,
                                       String& NL) = 0;
  // Writes all lines in Encoding joined by NL (no newline after the last).
  virtual void SaveToURL(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL) = 0;
  virtual void InsertBefore(Integer Index, StringView Text) = 0;
  virtual void InsertAfter(Integer Index, StringView Text) = 0;
  virtual void InsertAtBegin(StringView Text) = 0;
  virtual void InsertAtEnd(StringView Text) = 0;
  virtual void InsertBefore(Integer Index, const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) = 0;
  virtual void InsertAfter(Integer Index, const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) = 0;
  virtual void InsertAtBegin(const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) = 0;
  virtual void InsertAtEnd(const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) = 0;
  virtual void Remove(Integer Index, Integer Count) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  virtual void Replace(Integer Index, Integer Count, const Ref<IxTextListRD>& TextList) = 0;
  virtual Integer Dent(Integer L, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) = 0;
  virtual void Clear() = 0;
  virtual void Trim(Integer Count) = 0;
  virtual void Merge(Integer Index) = 0;
  virtual void Split(Integer Index, Integer Where) = 0;
  virtual Int64 CreateUniqueID() = 0;
  virtual Int64 CreateUniqueID(Int64 Count) = 0;
  virtual void InvalidateCache() = 0;
  // A writer that changed line texts inside their records (not through the
  // line operations here, which do it themselves) tells the first of them.
  virtual void LowerScannedLine(Integer FirstChangedLine) = 0;
  // Such a writer also names every line whose text it changed, so that
  // searches no longer read it from the block the load put it in.
  virtual void MarkEdited(Integer FirstLine, Integer LastLine) = 0;
  virtual void setAnchorLine(Int64 AnchorLine) = 0;
  virtual void setAnchorRowCount(Int64 AnchorRowCount) = 0;
  virtual void setTotalDelta(Integer TotalDelta) = 0;
  virtual void setTotalPanic(Integer TotalPanic) = 0;
  virtual void setTotalRowCount(Int64 TotalRowCount) = 0;
  // Loads Text as UTF-16 and forgets the newline.
  virtual void setText(StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IxTextList);
