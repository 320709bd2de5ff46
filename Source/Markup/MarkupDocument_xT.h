// TxMarkupDocument: the edited text of one editor page. It owns the lines (a
// text list), the reader/writer lock over them, the list of selections that
// live on it, the undo tape, the file type, the newline text and its flags.
//
// Line IDs: the text list asks the document for an ID for every line it
// creates or rewrites, so every changed line has an ID above all handed out
// before. A line whose ID is at most the ID noted at the last load is
// unchanged; at most the one noted at the last save, changed and saved;
// above the current block's ID, changed in the current undo unit.
//
// Edits take the write side of the lock for their whole run; worker threads
// read lines under the read side and compare getUniqueCurrentID to learn
// whether the text changed. Positions, lines and intervals from callers are
// checked: outside the document they raise EAssertionFailed before any line
// record is read or written.
//
// Inserted lines share the block their text lies in; the owned texts of an
// insertion of 16 lines or more are first copied into packed blocks of up to
// 4,096 lines (each text followed by its zero unit) that the new lines share,
// so replacing every line of a large document, its copy on the undo tape and
// its undo take one allocation per block and free nothing line by line. The
// lines of one block take their references in one step per run (TyShareBatch),
// and an insertion of 65,536 lines or more is filled on the worker pool, each
// task taking whole packed blocks. The old lines give way to the new ones in
// one Replace of the records, which keeps the record array where it is; the
// nesting and row sums take one pass each before and after
// (CalcDeltaAndRowCount).
#pragma once

#include "IO/FileStamp_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/DateTime_y.h"
#include "TextBuffer/TextList_xT.h"

class TxMarkupDocument final : public TxObject, public virtual IxMarkupDocument {
 public:
  // A new document: one empty line, no file type, no newline text.
  TxMarkupDocument();
  ~TxMarkupDocument() override;

  // Loading, saving and state.
  bool CheckReloadFromURLNeeded() override;
  bool ResetReloadFromURLNeeded() override;
  bool LoadBinary__PARALLEL__(const Ref<IyURL>& BaseURL, StringView Text) override;
  bool LoadBufferedInputStream__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal,
                                           const Ref<IyBufferedInputStream>& BufferedInputStream) override;
  bool LoadTemplate__NOT_PARALLEL__(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters,
                                    const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                    TyXMLFormattingOptions StartXMLFormattingOptions,
                                    TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint,
                                    String& Error) override;
  bool LoadText__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, StringView Text) override;
  bool LoadURL__PARALLEL__(const Ref<IyURL>& URL, String& Error,
                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  bool Save(String& Error) override;
  bool SaveAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) override;
  void BeginDoBlock(StringView Name) override;
  void EndDoBlock() override;
  void EnterWriteLock() override { _TextListLock->EnterWriteLock(); }
  void LeaveWriteLock() override { _TextListLock->LeaveWriteLock(); }
  Int64 CreateUniqueIDEvent(Int64 Count) override;
  Ref<IxTextListRD> getTextList() override { return _TextList; }
  Ref<IyFiletype> getFiletype() override { return _Filetype; }
  void setFiletype(const Ref<IyFiletype>& Filetype) override { _Filetype = Filetype; }
  Ref<IyFiletype> getFiletypeAfterStart() override { return _FiletypeAfterStart; }
  String getMIME() override { return _MIME; }
  String getNL() override { return _NL; }
  void setNL(StringView NL) override;
  bool getIsBinary() override { return _IsBinary; }
  bool getIsDirty() override;
  bool getIsEmpty() override;
  TxLineChangedType getIsLineDirty(Integer Line) override;
  bool getIsReadOnly() override { return _IsReadOnly; }
  void setIsReadOnly(bool IsReadOnly) override { _IsReadOnly = IsReadOnly; }
  bool getIsReadOnlyFile() override { return _IsReadOnlyFile; }
  bool getIsSingleLineOnly() override { return _IsSingleLineOnly; }
  void setIsSingleLineOnly(bool IsSingleLineOnly) override { _IsSingleLineOnly = IsSingleLineOnly; }
  Ref<IxMarkupSelections> getMarkupSelections() override { return _MarkupSelections; }
  Ref<IxMarkupSnapshots> getMarkupSnapshots() override { return _MarkupSnapshots; }
  Int64 getUniqueBlockID() override { return _UniqueBlockID; }
  void setUniqueBlockID(Int64 UniqueBlockID) override { _UniqueBlockID = UniqueBlockID; }
  Int64 getUniqueCurrentID() override { return _UniqueCurrentID; }
  Ref<IyLock> getLock() override { return _TextListLock; }

  // Positions and text access.
  Ref<IxMarkupArea> CreateMarkupArea(const Ref<IxMarkupPoint>& MarkupPoint1,
                                     const Ref<IxMarkupPoint>& MarkupPoint2) override;
  Ref<IxMarkupArea> CreateMarkupArea(Integer C1, Integer L1, Integer C2, Integer L2) override;
  // An area needs two points: this one is the empty area at the beginning of
  // the document.
  Ref<IxMarkupArea> CreateMarkupArea() override;
  Ref<IxMarkupMarkers> CreateMarkupMarkers() override;
  Ref<IxMarkupPoint> CreateMarkupPoint(Integer C, Integer L) override;
  Ref<IxMarkupPoint> CreateMarkupPoint11(Integer Line, Integer Linepos) override;
  Ref<IxMarkupSelection> CreateMarkupSelection(const Ref<IxMarkupPoint>& MarkupPoint1,
                                               const Ref<IxMarkupPoint>& MarkupPoint2) override;
  Ref<IxMarkupSelection> CreateMarkupSelection(Integer C1, Integer L1, Integer C2, Integer L2) override;
  Ref<IxMarkupSelection> CreateMarkupSelection() override;
  Ref<IxMarkupSnapshot> CreateMarkupSnapshot(StringView BlockName, const Ref<IxMarkupPoint>& MPMin,
                                             const Ref<IxMarkupPoint>& OldMPMax, const Ref<IxTextListRD>& OldText,
                                             const Ref<IxMarkupPoint>& NewMPMax,
                                             const Ref<IxTextListRD>& NewText) override;
  Ref<IxMarkupPoint> Adjust(const Ref<IxMarkupPoint>& MarkupPoint, bool Wrap, bool SkipInvisible) override;
  Ref<IxMarkupArea> Slice(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2, Integer L,
                          bool& NewLine) override;
  bool SliceIsEmpty(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2, Integer L) override;
  Ref<IxMarkupPoint> getBeginOfDocument() override;
  Ref<IxMarkupPoint> getEndOfDocument() override;
  Ref<IxMarkupPoint> getBeginOfLine(const Ref<IxMarkupPoint>& MarkupPoint) override;
  Ref<IxMarkupPoint> getEndOfLine(const Ref<IxMarkupPoint>& MarkupPoint) override;
  Ref<IxMarkupPoint> getBeginOfNonWhitespace(const Ref<IxMarkupPoint>& MarkupPoint) override;
  Ref<IxMarkupPoint> getEndOfNonWhitespace(const Ref<IxMarkupPoint>& MarkupPoint) override;
  bool getIsBeginOfDocument(Integer C, Integer L) override { return L == 1 && C == 1; }
  bool getIsEndOfDocument(Integer C, Integer L) override;
  bool getIsBeginOfLine(Integer C, Integer) override { return C == 1; }
  bool getIsEndOfLine(Integer C, Integer L) override { return C == getTailOfLine(L); }
  bool getIsBeginOfNonWhitespace(Integer C, Integer L) override { return C == getHeadOfNonWhitespace(L); }
  bool getIsEndOfNonWhitespace(Integer C, Integer L) override { return C == getTailOfNonWhitespace(L); }
  bool getIsFirstLine(Integer L) override { return L == 1; }
  bool getIsLastLine(Integer L) override { return L == getLastLine(); }
  Ref<IxMarkupArea> getLinesExtent(Integer L1, Integer L2) override;
  Ref<IxMarkupArea> getLineExtent(Integer C1, Integer C2, Integer L) override;
  Integer getHeadOfLine(Integer) override { return 1; }
  Integer getTailOfLine(Integer L) override { return getCharCount(L) + 1; }
  Integer getHeadOfNonWhitespace(Integer L) override;
  Integer getTailOfNonWhitespace(Integer L) override;
  Integer getCharCount(Integer L) override;
  Integer getFirstLine() override { return 1; }
  Integer getLastLine() override { return static_cast<Integer>(_TextList->getCount()); }
  Ref<IyFIFO> getFIFO(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) override;
  bool getIsWhitespace(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) override;
  String getText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) override;
  Ref<IxTextListRD> getTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1,
                                    const Ref<IxMarkupPoint>& MarkupPoint2) override;

  // Editing.
  void setText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
               StringView Text) override;
  void setTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                       const Ref<IxTextListRD>& TextList) override;
  void setTextIntervalTaking(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                             const Ref<IxTextListRD>& TextList) override;
  void ExchangeTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                            const Ref<IxTextListRD>& TextList, const Ref<IxTextListRD>& Replaced) override;
  void ReplaceOnLine(Integer Line, const TxArrayOfTextListMarker& Markers) override;
  void ReplaceOnLines(const std::shared_ptr<TyLineReplacements>& Replacements) override;
  Integer ChangeIndent__1__(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target,
                            TyArrayOfInt64 TargetUniqueIDs) override;
  Integer ChangeIndent__2__(Integer Line, const Ref<IyFastStringList>& Source,
                            const Ref<IyFastStringList>& Target) override;
  void IncreaseIndent(Integer Line1, Integer Line2, StringView Indentation) override;
  void DecreaseIndent(Integer Line1, Integer Line2, StringView Indentation) override;

 private:
  // Raises EAssertionFailed unless L is a line of the document.
  void CheckLine(Int64 L, Integer Where);
  // Raises EAssertionFailed unless (C, L) lies in the document.
  void CheckPoint(Int64 C, Int64 L, Integer Where);
  const TyTextUTF16& LineText(Integer L);
  // A file type with the new values and the kind, icon and footprint of the
  // current one (XML without schema when there is none).
  Ref<IyFiletype> RebuildFiletype(const Ref<IyURL>& URL, bool URLIsReal, bool BOM, const Ref<IyEncoding>& Encoding,
                                  bool EncodingFixed);
  void ReadLastWriteTime();
  // The common end of every successful load: clears the tape, every line
  // counts as unchanged and the document as not modified.
  void CompleteLoad();
  // Pushes the frame that opens an edit (separator, block ID, selection
  // positions) and starts a new unit outside a do-block.
  void PushOpeningFrame();
  // Pushes Change and the frame that closes an edit.
  void PushClosingFrame(const Ref<IxMarkupSnapshot>& Change);
  // setTextInterval's work. Taken (TextList itself, or nil): a list whose
  // records may move into the document when TextList replaces every line;
  // Into (empty, or nil for a new list) then receives the document's
  // records. Answers whether the records moved.
  bool ReplaceTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                           const Ref<IxTextListRD>& TextList, TxTextList* Taken, TxTextList* Into);
  void CopyIDs(const Ref<IxTextListRD>& From, Integer FromLine, const Ref<IxTextListRD>& To, Integer ToLine,
               Integer Count);
  TyArrayOfInt64 ReadIDs(Integer Line, Integer Count);
  void WriteIDs(Integer Line, const TyArrayOfInt64& IDs);

  Ref<IyFiletype> _Filetype, _FiletypeAfterStart;
  String _MIME, _NL;
  Ref<IyLocalDateTime> _LastWriteTime;
  TyFileStamp _DiskStamp;  // the file as the last load or save left it
  bool _IsBinary = false, _IsReadOnly = false, _IsReadOnlyFile = false, _IsSingleLineOnly = false;
  Ref<TxTextList> _TextList;
  Ref<IyLock> _TextListLock;
  Ref<IxMarkupSelections> _MarkupSelections;
  Ref<IxMarkupSnapshots> _MarkupSnapshots;
  Int64 _LoadedID = -1, _UniqueBlockID = 0, _UniqueCurrentID = 0, _SavedID = -1, _SavedSnapshotID = -1;
};
