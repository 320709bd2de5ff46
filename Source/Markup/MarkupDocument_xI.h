// The interfaces of the markup document family: the document, its areas,
// markers, selections, selection list and undo tape, with the handler types
// and records that pass through them. The editor and every other user of a
// document see only these interfaces; the classes are in
// MarkupDocument_xT.h (document), MarkupSelection_xT.h (areas, selections,
// selection list, markers) and MarkupSnapshots_xT.h (undo tape).
//
// Coordinates: lines count from 1 to the line count, lineposes from 1 to the
// line's character count plus 1 (UTF-16 code units). Where an argument is a
// 32-bit coordinate, C is the linepos and L the line. Wherever two points are
// given their order does not matter.
#pragma once

#include "TextBuffer/XMLFormatter_y.h"

#include <functional>
#include <memory>

#include "Collections/Fast/FastList_y.h"
#include "IO/URL_y.h"
#include "System/FIFO_y.h"
#include "System/GUID_y.h"
#include "System/Lock_y.h"
#include "Text/Markup_xI.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErr_y.h"

enum TxEditDirection : uint8_t { edNormal, edUndo, edRedo };

enum TxLineChangedType : uint8_t {
  lcNotChanged = 0,
  lcChangedAndNotSaved = 1,
  lcChangedAndNotSavedAndCurrentBlock = 2,
  lcChangedAndSaved = 3
};

// One replacement on a line: OldTextCount characters from Offset (1 = first
// character, in the line as it was before the call) become the NewTextCount
// characters at NewText (not owned).
struct TxTextListMarker {
  Integer Offset;
  Integer OldTextCount;
  const Char* NewText;
  Integer NewTextCount;
};
// In increasing Offset, without overlaps.
using TxArrayOfTextListMarker = std::vector<TxTextListMarker>;

// Replacements on many lines, made by ReplaceOnLines as one edit with one
// undo record. Each line's pieces are replacements as in TxTextListMarker
// (offsets in the line as it was, increasing, without overlaps); lines come
// in increasing order, each once. The new texts are copied in; the edit
// adds the replaced texts and the lines' IDs before and after, which undo
// and redo read. Everything lies in flat arrays: a rename of every tag of
// a large document keeps no allocation per line or per piece.
struct TyLineReplacements {
  struct TyPiece {
    Integer Offset, OldCount, NewCount;
    size_t NewText, OldText;  // starts in NewChars and OldChars
  };
  struct TyLine {
    Integer Line;
    size_t First;  // its first piece; the next line's First ends them
    Int64 OldID, NewID;
  };
  std::vector<TyLine> Lines;
  std::vector<TyPiece> Pieces;
  String NewChars, OldChars;

  // Starts the pieces of Line; a line begun before without pieces is dropped.
  void BeginLine(Integer Line) {
    if (!Lines.empty() && Lines.back().First == Pieces.size()) Lines.pop_back();
    Lines.push_back(TyLine{Line, Pieces.size(), 0, 0});
  }
  // OldCount characters from Offset on the line begun last become Text. A
  // text equal to the piece before's shares its characters (a rename
  // writes one name over and over).
  void Add(Integer Offset, Integer OldCount, StringView Text) {
    size_t At = NewChars.size();
    if (!Pieces.empty() && Pieces.back().NewCount == static_cast<Integer>(Text.size()) &&
        StringView(NewChars).substr(Pieces.back().NewText, Text.size()) == Text)
      At = Pieces.back().NewText;
    else NewChars.append(Text);
    Pieces.push_back(TyPiece{Offset, OldCount, static_cast<Integer>(Text.size()), At, 0});
  }
  // Drops a last line begun without pieces.
  void EndLines() {
    if (!Lines.empty() && Lines.back().First == Pieces.size()) Lines.pop_back();
  }
  size_t PiecesEnd(size_t K) const { return K + 1 < Lines.size() ? Lines[K + 1].First : Pieces.size(); }
};

// The formatting and layout options of the template-load handler are the
// XML formatter's (TextBuffer/XMLFormatter_y.h).

struct IxMarkupDocument;
struct IxMarkupMarkers;
struct IxMarkupSelection;
struct IxMarkupSelectionSnapshot;

using TxMarkupMarkersChangeEvent = std::function<void(IxObject* Sender)>;
using TxMarkupSelectionLoadBinaryEvent = std::function<void(IxObject* Sender)>;
using TxMarkupSelectionLoadBufferedInputStreamEvent =
    std::function<void(IxObject* Sender, const Ref<IyURL>& UntitledURL)>;
using TxMarkupSelectionLoadTemplateEvent = std::function<void(
    IxObject* Sender, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
    TyXMLFormattingOptions StartXMLFormattingOptions, TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint)>;
using TxMarkupSelectionLoadTextEvent = std::function<void(IxObject* Sender)>;
using TxMarkupSelectionLoadURLEvent = std::function<void(IxObject* Sender)>;
using TxMarkupSelectionSaveEvent = std::function<void(IxObject* Sender)>;
using TxMarkupSelectionBeforeTextEvent =
    std::function<void(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax)>;
using TxMarkupSelectionTextEvent =
    std::function<void(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                       const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount)>;
using TxMarkupSelectionMoveToEvent = std::function<void(
    IxObject* Sender, const Ref<IxMarkupPoint>& OldMarkupPoint1, const Ref<IxMarkupPoint>& OldMarkupPoint2,
    const Ref<IxMarkupPoint>& NewMarkupPoint1, const Ref<IxMarkupPoint>& NewMarkupPoint2)>;

struct IxMarkupArea : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{A3C51E7B-28D4-4F96-B0A7-6E1D9C3F5B82}");
  virtual bool getIsEmpty() = 0;
  virtual Ref<IxMarkupPoint> getMPMin() = 0;
  virtual Ref<IxMarkupPoint> getMPMax() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupArea);

// A processor message tied to a range that follows edits.
struct IxMarkupMarker : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D0E7A39-B1C4-4A26-8F53-C9E2B7D41A60}");
  virtual bool Contains(const Ref<IxMarkupPoint>& MarkupPoint, bool UseSlices) = 0;
  virtual void MoveToBeginOfDocument() = 0;
  virtual Ref<IyGUID> getGUID() = 0;
  virtual Ref<IxMarkupPoint> getMarkupPoint1() = 0;
  virtual Ref<IxMarkupPoint> getMarkupPoint2() = 0;
  virtual Ref<IxMarkupPoint> getMPMin() = 0;
  virtual Ref<IxMarkupPoint> getMPMax() = 0;
  virtual bool getVisible() = 0;
  virtual Ref<IyXMLErr> getXMLErr() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupMarker);

struct IxMarkupMarkers : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{E8B2746D-0F39-4C15-A6DE-1B7F3A9C2E54}");
  virtual Ref<IxMarkupMarker> CreateMarker(Integer C1, Integer L1, Integer C2, Integer L2, bool Visible,
                                           const Ref<IyXMLErr>& XMLErr) = 0;
  virtual void DestroyAllMarkers() = 0;
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  virtual Integer getCount() = 0;
  // Index from 1 to getCount, in the sorted order.
  virtual Ref<IxMarkupMarker> getMarkersByIndex(Integer Index) = 0;
  virtual Ref<IxMarkupMarker> getHotMarker(const Ref<IxMarkupPoint>& MarkupPointer) = 0;
  virtual Ref<IxMarkupMarker> getMarkers(const Ref<IyGUID>& GUID) = 0;
  virtual TxMarkupMarkersChangeEvent getOnChange() = 0;
  virtual void setOnChange(TxMarkupMarkersChangeEvent OnChange) = 0;
};
Y_REGISTER_INTERFACE(IxMarkupMarkers);

struct IxMarkupSnapshot : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{1B9F4C62-7E0A-4D83-95B1-A4C6E8D2F037}");
  virtual void Exec(TxEditDirection Direction) = 0;
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  virtual bool getMustStoreWithinBlockDo() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupSnapshot);

struct IxMarkupDocumentSnapshot : virtual IxMarkupSnapshot {
  static constexpr TGUID IID = MakeGUID("{C7D03A85-4B6E-4F12-8E9C-2A5B1D7F6E48}");
  virtual bool Combine(const Ref<IxMarkupDocumentSnapshot>& MarkupDocumentSnapshot) = 0;
  virtual String getBlockName() = 0;
  virtual Ref<IxMarkupPoint> getMPMin() = 0;
  virtual Ref<IxMarkupPoint> getOldMPMax() = 0;
  virtual Ref<IxTextListRD> getOldText() = 0;
  virtual Ref<IxMarkupPoint> getNewMPMax() = 0;
  virtual Ref<IxTextListRD> getNewText() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupDocumentSnapshot);

struct IxMarkupBlockIDSnapshot : virtual IxMarkupSnapshot {
  static constexpr TGUID IID = MakeGUID("{8A2E5F17-D36C-4B90-A1E4-7C0B9F3D6A25}");
};
Y_REGISTER_INTERFACE(IxMarkupBlockIDSnapshot);

struct IxMarkupSelectionSnapshot : virtual IxMarkupSnapshot {
  static constexpr TGUID IID = MakeGUID("{4F6C1B93-A07E-4E28-B5D3-9E2A8C4F1B76}");
  virtual Ref<IxMarkupPoint> getMarkupPoint1() = 0;
  virtual Ref<IxMarkupPoint> getMarkupPoint2() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupSelectionSnapshot);

struct IxMarkupSnapshots : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6B0F9D42-E18A-4C37-9A6B-5D2C8E0F4A91}");
  virtual void BeginDoBlock(StringView Name) = 0;
  virtual void EndDoBlock() = 0;
  virtual Ref<IxMarkupSnapshot> Push(const Ref<IxMarkupSnapshot>& MarkupSnapshot) = 0;
  virtual Ref<IxMarkupSnapshot> Pop(TxEditDirection Direction) = 0;
  virtual Ref<IxMarkupSnapshot> Peek(TxEditDirection Direction, Integer Offset) = 0;
  virtual bool CanExec(TxEditDirection Direction) = 0;
  virtual void Exec(TxEditDirection Direction, bool Block) = 0;
  virtual void Exec(TxEditDirection Direction) = 0;
  virtual void Clear(TxEditDirection Direction) = 0;
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  virtual TxEditDirection getDirection() = 0;
  virtual bool getBlock() = 0;
  virtual String getBlockName() = 0;
  virtual Int64 getUniqueID() = 0;
  // The number of items on a side (for callers that inspect the tape).
  virtual Integer getCount(TxEditDirection Direction) = 0;
};
Y_REGISTER_INTERFACE(IxMarkupSnapshots);

struct IxMarkupSelection : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{F2D47B08-93A5-4E6C-B7F1-0C8E3A5D9B26}");
  virtual Ref<IxMarkupSelection> Clone() = 0;
  virtual void MoveTo(const Ref<IxMarkupPoint>& MarkupPoint, bool Select, bool Wrap, bool SkipInvisible) = 0;
  virtual void MoveTo(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual void MoveTo(const Ref<IxMarkupSelection>& MarkupSelection) = 0;
  virtual void Replace(StringView Text, bool KeepSelection) = 0;
  virtual bool CanClearAllBookmarks() = 0;
  virtual void ClearAllBookmarks() = 0;
  virtual bool CanCreateBookmark(Integer Bookmark) = 0;
  virtual void CreateBookmark(Integer Bookmark) = 0;
  virtual bool CanGoToBookmark(Integer Bookmark) = 0;
  virtual void GoToBookmark(Integer Bookmark) = 0;
  virtual bool Contains(const Ref<IxMarkupPoint>& MarkupPoint, bool UseSlices) = 0;
  virtual void Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                    const Ref<IxMarkupPoint>& NewMPMax) = 0;
  virtual void Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) = 0;
  virtual void Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) = 0;
  virtual bool CanUndo() = 0;
  virtual void Undo(bool Block) = 0;
  virtual bool UndoIsBlock() = 0;
  virtual bool CanRedo() = 0;
  virtual void Redo(bool Block) = 0;
  virtual bool RedoIsBlock() = 0;
  virtual void LoadBinaryEvent(IxObject* Sender) = 0;
  virtual void LoadBufferedInputStreamEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL) = 0;
  virtual void LoadTemplateEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                 TyXMLFormattingOptions StartXMLFormattingOptions,
                                 TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint) = 0;
  virtual void LoadTextEvent(IxObject* Sender) = 0;
  virtual void LoadURLEvent(IxObject* Sender) = 0;
  virtual void SaveEvent(IxObject* Sender) = 0;
  virtual void BeforeTextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) = 0;
  virtual void TextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                         const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount) = 0;
  virtual void MoveToEvent(IxObject* Sender, const Ref<IxMarkupPoint>& OldMarkupPoint1,
                           const Ref<IxMarkupPoint>& OldMarkupPoint2, const Ref<IxMarkupPoint>& NewMarkupPoint1,
                           const Ref<IxMarkupPoint>& NewMarkupPoint2) = 0;
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  virtual Ref<IyGUID> getGUID() = 0;
  virtual bool getIsSingleLine() = 0;
  virtual Ref<IxMarkupSelectionSnapshot> getSnapshot() = 0;
  virtual void setSnapshot(const Ref<IxMarkupSelectionSnapshot>& Snapshot) = 0;
  virtual Ref<IxMarkupPoint> getMarkupPoint1() = 0;
  virtual Ref<IxMarkupPoint> getMarkupPoint2() = 0;
  virtual Ref<IxMarkupPoint> getMPMin() = 0;
  virtual Ref<IxMarkupPoint> getMPMax() = 0;
  virtual TRect getRect32() = 0;
  virtual TRect64 getRect64() = 0;
  virtual Ref<IyFIFO> getFIFO() = 0;
  virtual bool getIsChar(Char Ch) = 0;
  virtual bool getIsEmpty() = 0;
  virtual Int64 getLineCount() = 0;
  virtual bool getIsWhitespace() = 0;
  virtual String getText() = 0;
  virtual void setText(StringView Text) = 0;
  // setText of a text handed over: its buffer becomes the storage of the
  // new lines (no copy of a whole document); Text is left empty.
  virtual void setTextTaking(String&& Text) = 0;
  virtual Int64 getTextCount() = 0;
  virtual String getText__NO_NEWLINE__() = 0;
  virtual void setText__NO_NEWLINE__(StringView Text__NO_NEWLINE__) = 0;
  virtual TxMarkupSelectionLoadBinaryEvent getOnLoadBinary() = 0;
  virtual void setOnLoadBinary(TxMarkupSelectionLoadBinaryEvent OnLoadBinary) = 0;
  virtual TxMarkupSelectionLoadBufferedInputStreamEvent getOnLoadBufferedInputStream() = 0;
  virtual void setOnLoadBufferedInputStream(TxMarkupSelectionLoadBufferedInputStreamEvent OnLoad) = 0;
  virtual TxMarkupSelectionLoadTemplateEvent getOnLoadTemplate() = 0;
  virtual void setOnLoadTemplate(TxMarkupSelectionLoadTemplateEvent OnLoadTemplate) = 0;
  virtual TxMarkupSelectionLoadTextEvent getOnLoadText() = 0;
  virtual void setOnLoadText(TxMarkupSelectionLoadTextEvent OnLoadText) = 0;
  virtual TxMarkupSelectionLoadURLEvent getOnLoadURL() = 0;
  virtual void setOnLoadURL(TxMarkupSelectionLoadURLEvent OnLoadURL) = 0;
  virtual TxMarkupSelectionSaveEvent getOnSave() = 0;
  virtual void setOnSave(TxMarkupSelectionSaveEvent OnSave) = 0;
  virtual TxMarkupSelectionBeforeTextEvent getOnBeforeText() = 0;
  virtual void setOnBeforeText(TxMarkupSelectionBeforeTextEvent OnBeforeText) = 0;
  virtual TxMarkupSelectionTextEvent getOnText() = 0;
  virtual void setOnText(TxMarkupSelectionTextEvent OnText) = 0;
  virtual TxMarkupSelectionMoveToEvent getOnMoveTo() = 0;
  virtual void setOnMoveTo(TxMarkupSelectionMoveToEvent OnMoveTo) = 0;
};
Y_REGISTER_INTERFACE(IxMarkupSelection);

struct IxMarkupSelections : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0E7A3C95-5B2D-4F81-9C6E-B4D1F8A2E037}");
  virtual void Attach(IxMarkupSelection* MarkupSelection) = 0;
  virtual void Detach(IxMarkupSelection* MarkupSelection) = 0;
  virtual bool Find(IxMarkupSelection* MarkupSelection, Integer& Where) = 0;
  virtual void Snap() = 0;
  virtual void Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                    const Ref<IxMarkupPoint>& NewMPMax) = 0;
  virtual void Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) = 0;
  virtual void Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) = 0;
  virtual void LoadBinaryEvent(IxObject* Sender) = 0;
  virtual void LoadBufferedInputStreamEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL) = 0;
  virtual void LoadTemplateEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                 TyXMLFormattingOptions StartXMLFormattingOptions,
                                 TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint) = 0;
  virtual void LoadTextEvent(IxObject* Sender) = 0;
  virtual void LoadURLEvent(IxObject* Sender) = 0;
  virtual void SaveEvent(IxObject* Sender) = 0;
  virtual void BeforeTextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) = 0;
  virtual void TextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                         const Ref<IxMarkupPoint>& NewMPMax, Integer OldRowCount) = 0;
  virtual Ref<IxMarkupDocument> getMarkupDocument() = 0;
  virtual Ref<IxMarkupSelection> getSelections(const Ref<IyGUID>& GUID) = 0;
  virtual Ref<IxMarkupSelectionSnapshot> getSnapshots(const Ref<IyGUID>& GUID) = 0;
  virtual void setSnapshots(const Ref<IyGUID>& GUID, const Ref<IxMarkupSelectionSnapshot>& Snapshot) = 0;
  virtual Integer getCount() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupSelections);

struct IxMarkupDocument : virtual IxMarkupPositions {
  static constexpr TGUID IID = MakeGUID("{93C6E1A8-2D5F-4B07-8E3A-C1F9B6D4072E}");
  // Whether the file of a real URL changed on disk (size or modification
  // time, IO/FileStamp_y) since the last load, save or reset: the save's
  // question and the reload questions ask it.
  virtual bool CheckReloadFromURLNeeded() = 0;
  virtual bool ResetReloadFromURLNeeded() = 0;
  virtual bool LoadBinary__PARALLEL__(const Ref<IyURL>& BaseURL, StringView Text) = 0;
  virtual bool LoadBufferedInputStream__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal,
                                                   const Ref<IyBufferedInputStream>& BufferedInputStream) = 0;
  virtual bool LoadTemplate__NOT_PARALLEL__(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters,
                                            const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                            TyXMLFormattingOptions StartXMLFormattingOptions,
                                            TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint,
                                            String& Error) = 0;
  virtual bool LoadText__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, StringView Text) = 0;
  virtual bool LoadURL__PARALLEL__(const Ref<IyURL>& URL, String& Error,
                                   const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) = 0;
  virtual bool Save(String& Error) = 0;
  virtual bool SaveAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL,
                      String& Error) = 0;
  virtual Ref<IxMarkupArea> CreateMarkupArea(const Ref<IxMarkupPoint>& MarkupPoint1,
                                             const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual Ref<IxMarkupArea> CreateMarkupArea(Integer C1, Integer L1, Integer C2, Integer L2) = 0;
  virtual Ref<IxMarkupArea> CreateMarkupArea() = 0;
  virtual Ref<IxMarkupMarkers> CreateMarkupMarkers() = 0;
  using IxMarkupPositions::CreateMarkupPoint;
  virtual Ref<IxMarkupPoint> CreateMarkupPoint11(Integer Line, Integer Linepos) = 0;
  virtual Ref<IxMarkupSelection> CreateMarkupSelection(const Ref<IxMarkupPoint>& MarkupPoint1,
                                                       const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual Ref<IxMarkupSelection> CreateMarkupSelection(Integer C1, Integer L1, Integer C2, Integer L2) = 0;
  virtual Ref<IxMarkupSelection> CreateMarkupSelection() = 0;
  virtual Ref<IxMarkupSnapshot> CreateMarkupSnapshot(StringView BlockName, const Ref<IxMarkupPoint>& MPMin,
                                                     const Ref<IxMarkupPoint>& OldMPMax,
                                                     const Ref<IxTextListRD>& OldText,
                                                     const Ref<IxMarkupPoint>& NewMPMax,
                                                     const Ref<IxTextListRD>& NewText) = 0;
  virtual Ref<IxMarkupPoint> Adjust(const Ref<IxMarkupPoint>& MarkupPoint, bool Wrap, bool SkipInvisible) = 0;
  virtual Ref<IxMarkupArea> Slice(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                                  Integer L, bool& NewLine) = 0;
  virtual bool SliceIsEmpty(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                            Integer L) = 0;
  virtual void BeginDoBlock(StringView Name) = 0;
  virtual void EndDoBlock() = 0;
  virtual Integer ChangeIndent__1__(Integer Line, const Ref<IyFastStringList>& Source,
                                    const Ref<IyFastStringList>& Target, TyArrayOfInt64 TargetUniqueIDs) = 0;
  virtual Integer ChangeIndent__2__(Integer Line, const Ref<IyFastStringList>& Source,
                                    const Ref<IyFastStringList>& Target) = 0;
  virtual void IncreaseIndent(Integer Line1, Integer Line2, StringView Indentation) = 0;
  virtual void DecreaseIndent(Integer Line1, Integer Line2, StringView Indentation) = 0;
  virtual void ReplaceOnLine(Integer Line, const TxArrayOfTextListMarker& Markers) = 0;
  // All the replacements as one edit: one announcement of the range from
  // the first changed line to the last, one undo record. Called by that
  // record in undo and redo, it makes the replacements backwards or again.
  virtual void ReplaceOnLines(const std::shared_ptr<TyLineReplacements>& Replacements) = 0;
  virtual void EnterWriteLock() = 0;
  virtual void LeaveWriteLock() = 0;
  virtual Int64 CreateUniqueIDEvent(Int64 Count) = 0;
  virtual Ref<IxTextListRD> getTextList() = 0;
  virtual Ref<IyFiletype> getFiletype() = 0;
  virtual void setFiletype(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyFiletype> getFiletypeAfterStart() = 0;
  virtual String getMIME() = 0;
  virtual String getNL() = 0;
  virtual void setNL(StringView NL) = 0;
  virtual bool getIsBinary() = 0;
  virtual bool getIsDirty() = 0;
  virtual bool getIsEmpty() = 0;
  virtual TxLineChangedType getIsLineDirty(Integer Line) = 0;
  virtual bool getIsReadOnly() = 0;
  virtual void setIsReadOnly(bool IsReadOnly) = 0;
  virtual bool getIsReadOnlyFile() = 0;
  virtual bool getIsSingleLineOnly() = 0;
  virtual void setIsSingleLineOnly(bool IsSingleLineOnly) = 0;
  virtual Ref<IxMarkupPoint> getBeginOfDocument() = 0;
  virtual Ref<IxMarkupPoint> getEndOfDocument() = 0;
  virtual Ref<IxMarkupPoint> getBeginOfLine(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  virtual Ref<IxMarkupPoint> getEndOfLine(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  virtual Ref<IxMarkupPoint> getBeginOfNonWhitespace(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  virtual Ref<IxMarkupPoint> getEndOfNonWhitespace(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  virtual bool getIsBeginOfDocument(Integer C, Integer L) = 0;
  virtual bool getIsEndOfDocument(Integer C, Integer L) = 0;
  virtual bool getIsBeginOfNonWhitespace(Integer C, Integer L) = 0;
  virtual bool getIsEndOfNonWhitespace(Integer C, Integer L) = 0;
  virtual Ref<IxMarkupArea> getLinesExtent(Integer L1, Integer L2) = 0;
  virtual Ref<IxMarkupArea> getLineExtent(Integer C1, Integer C2, Integer L) = 0;
  virtual Integer getHeadOfNonWhitespace(Integer L) = 0;
  virtual Integer getTailOfNonWhitespace(Integer L) = 0;
  virtual Integer getCharCount(Integer L) = 0;
  virtual Integer getFirstLine() = 0;
  virtual Integer getLastLine() = 0;
  virtual Ref<IxMarkupSelections> getMarkupSelections() = 0;
  virtual Ref<IxMarkupSnapshots> getMarkupSnapshots() = 0;
  virtual Ref<IyFIFO> getFIFO(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual bool getIsWhitespace(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual String getText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual void setText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                       StringView Text) = 0;
  virtual Ref<IxTextListRD> getTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1,
                                            const Ref<IxMarkupPoint>& MarkupPoint2) = 0;
  virtual void setTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                               const Ref<IxTextListRD>& TextList) = 0;
  // As setTextInterval, TextList being the caller's own and handed over:
  // when it replaces every line of the document, the document's records
  // move into the undo record and TextList's into the document (no line is
  // copied or released), TextList being left empty; the undo record keeps
  // it and gives the lines back on undo.
  virtual void setTextIntervalTaking(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                                     const Ref<IxTextListRD>& TextList) = 0;
  // Undo and redo of a replacement: an empty Replaced (its lines are the
  // document's, moved there by an earlier replacement of every line) takes
  // the document's records, and TextList's records move in (TextList left
  // empty); with lines in Replaced, setTextInterval(MarkupPoint1,
  // MarkupPoint2, TextList).
  virtual void ExchangeTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                                    const Ref<IxTextListRD>& TextList, const Ref<IxTextListRD>& Replaced) = 0;
  virtual Int64 getUniqueBlockID() = 0;
  virtual void setUniqueBlockID(Int64 UniqueBlockID) = 0;
  virtual Int64 getUniqueCurrentID() = 0;
  virtual Ref<IyLock> getLock() = 0;
};
Y_REGISTER_INTERFACE(IxMarkupDocument);
