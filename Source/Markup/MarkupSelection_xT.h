// The objects that live on a markup document: areas (an ordered pair of
// points), selections (a pair of positions that follows every edit, the
// editor's caret and the range of a marker), the selection list through which
// the document reaches its selections, and markers (a processor message on a
// selection).
//
// Ownership: a selection keeps its document alive; the selection list, the
// marker collection and points keep it as a plain pointer. The selection list
// holds plain pointers to the selections: a selection attaches itself while
// it is constructed and detaches itself when it is destroyed, so the list
// holds exactly the live selections of its document.
#pragma once

#include <vector>

#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/TextList_xT.h"

class TxMarkupArea final : public TxObject, public virtual IxMarkupArea {
 public:
  // Keeps the smaller point as MPMin and the larger as MPMax (for equal
  // points the first as MPMin). Both points are required.
  TxMarkupArea(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2);
  bool getIsEmpty() override;
  Ref<IxMarkupPoint> getMPMin() override { return _MPMin; }
  Ref<IxMarkupPoint> getMPMax() override { return _MPMax; }

 private:
  Ref<IxMarkupPoint> _MPMin, _MPMax;
};

class TxMarkupSelection final : public TxObject, public virtual IxMarkupSelection {
 public:
  // A nil point stands for line 1, linepos 1. The points are not clamped.
  TxMarkupSelection(const Ref<IxMarkupDocument>& MarkupDocument, const Ref<IxMarkupPoint>& MarkupPoint1,
                    const Ref<IxMarkupPoint>& MarkupPoint2);
  ~TxMarkupSelection() override;

  Ref<IxMarkupSelection> Clone() override;
  void MoveTo(const Ref<IxMarkupPoint>& MarkupPoint, bool Select, bool Wrap, bool SkipInvisible) override;
  void MoveTo(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) override;
  void MoveTo(const Ref<IxMarkupSelection>& MarkupSelection) override;
  void Replace(StringView Text, bool KeepSelection) override;
  bool CanClearAllBookmarks() override;
  void ClearAllBookmarks() override;
  bool CanCreateBookmark(Integer Bookmark) override;
  void CreateBookmark(Integer Bookmark) override;
  bool CanGoToBookmark(Integer Bookmark) override;
  void GoToBookmark(Integer Bookmark) override;
  bool Contains(const Ref<IxMarkupPoint>& MarkupPoint, bool UseSlices) override;
  void Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
            const Ref<IxMarkupPoint>& NewMPMax) override;
  void Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) override;
  void Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) override;
  bool CanUndo() override;
  void Undo(bool Block) override;
  bool UndoIsBlock() override;
  bool CanRedo() override;
  void Redo(bool Block) override;
  bool RedoIsBlock() override;
  void LoadBinaryEvent(IxObject* Sender) override;
  void LoadBufferedInputStreamEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL) override;
  void LoadTemplateEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                         TyXMLFormattingOptions StartXMLFormattingOptions, TyXMLLayoutOptions StartXMLLayoutOptions,
                         bool UseStartPoint) override;
  void LoadTextEvent(IxObject* Sender) override;
  void LoadURLEvent(IxObject* Sender) override;
  void SaveEvent(IxObject* Sender) override;
  void BeforeTextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) override;
  void TextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                 const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount) override;
  void MoveToEvent(IxObject* Sender, const Ref<IxMarkupPoint>& OldMarkupPoint1,
                   const Ref<IxMarkupPoint>& OldMarkupPoint2, const Ref<IxMarkupPoint>& NewMarkupPoint1,
                   const Ref<IxMarkupPoint>& NewMarkupPoint2) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return _MarkupDocument; }
  Ref<IyGUID> getGUID() override { return _GUID; }
  bool getIsSingleLine() override { return _L1 == _L2; }
  Ref<IxMarkupSelectionSnapshot> getSnapshot() override;
  void setSnapshot(const Ref<IxMarkupSelectionSnapshot>& Snapshot) override;
  Ref<IxMarkupPoint> getMarkupPoint1() override;
  Ref<IxMarkupPoint> getMarkupPoint2() override;
  Ref<IxMarkupPoint> getMPMin() override;
  Ref<IxMarkupPoint> getMPMax() override;
  TRect getRect32() override;
  TRect64 getRect64() override { return TRect64{_C1, _L1, _C2, _L2}; }
  Ref<IyFIFO> getFIFO() override;
  bool getIsChar(Char Ch) override;
  bool getIsEmpty() override;
  Int64 getLineCount() override;
  bool getIsWhitespace() override;
  String getText() override;
  void setText(StringView Text) override;
  void setTextTaking(String&& Text) override;
  Int64 getTextCount() override;
  String getText__NO_NEWLINE__() override;
  void setText__NO_NEWLINE__(StringView Text__NO_NEWLINE__) override;
  TxMarkupSelectionLoadBinaryEvent getOnLoadBinary() override { return _OnLoadBinary; }
  void setOnLoadBinary(TxMarkupSelectionLoadBinaryEvent E) override { _OnLoadBinary = std::move(E); }
  TxMarkupSelectionLoadBufferedInputStreamEvent getOnLoadBufferedInputStream() override {
    return _OnLoadBufferedInputStream;
  }
  void setOnLoadBufferedInputStream(TxMarkupSelectionLoadBufferedInputStreamEvent E) override {
    _OnLoadBufferedInputStream = std::move(E);
  }
  TxMarkupSelectionLoadTemplateEvent getOnLoadTemplate() override { return _OnLoadTemplate; }
  void setOnLoadTemplate(TxMarkupSelectionLoadTemplateEvent E) override { _OnLoadTemplate = std::move(E); }
  TxMarkupSelectionLoadTextEvent getOnLoadText() override { return _OnLoadText; }
  void setOnLoadText(TxMarkupSelectionLoadTextEvent E) override { _OnLoadText = std::move(E); }
  TxMarkupSelectionLoadURLEvent getOnLoadURL() override { return _OnLoadURL; }
  void setOnLoadURL(TxMarkupSelectionLoadURLEvent E) override { _OnLoadURL = std::move(E); }
  TxMarkupSelectionSaveEvent getOnSave() override { return _OnSave; }
  void setOnSave(TxMarkupSelectionSaveEvent E) override { _OnSave = std::move(E); }
  TxMarkupSelectionBeforeTextEvent getOnBeforeText() override { return _OnBeforeText; }
  void setOnBeforeText(TxMarkupSelectionBeforeTextEvent E) override { _OnBeforeText = std::move(E); }
  TxMarkupSelectionTextEvent getOnText() override { return _OnText; }
  void setOnText(TxMarkupSelectionTextEvent E) override { _OnText = std::move(E); }
  TxMarkupSelectionMoveToEvent getOnMoveTo() override { return _OnMoveTo; }
  void setOnMoveTo(TxMarkupSelectionMoveToEvent E) override { _OnMoveTo = std::move(E); }

 private:
  // The selected text replaced by the lines of L, handed over (the first
  // line only in a single-line document).
  void ReplaceByLines(const Ref<TxTextList>& L);
  // Moves both positions to line 1, linepos 1 without announcing a move.
  void ResetToBegin() noexcept { _C1 = _L1 = _C2 = _L2 = 1; }

  Ref<IxMarkupDocument> _MarkupDocument;
  Ref<IyGUID> _GUID;
  Int64 _C1 = 1, _L1 = 1, _C2 = 1, _L2 = 1;
  bool _Attached = false;
  TxMarkupSelectionLoadBinaryEvent _OnLoadBinary;
  TxMarkupSelectionLoadBufferedInputStreamEvent _OnLoadBufferedInputStream;
  TxMarkupSelectionLoadTemplateEvent _OnLoadTemplate;
  TxMarkupSelectionLoadTextEvent _OnLoadText;
  TxMarkupSelectionLoadURLEvent _OnLoadURL;
  TxMarkupSelectionSaveEvent _OnSave;
  TxMarkupSelectionBeforeTextEvent _OnBeforeText;
  TxMarkupSelectionTextEvent _OnText;
  TxMarkupSelectionMoveToEvent _OnMoveTo;
};

class TxMarkupSelections final : public TxObject, public virtual IxMarkupSelections {
 public:
  explicit TxMarkupSelections(IxMarkupDocument* MarkupDocument) noexcept : _MarkupDocumentPtr(MarkupDocument) {}

  void Attach(IxMarkupSelection* MarkupSelection) override;
  void Detach(IxMarkupSelection* MarkupSelection) override;
  bool Find(IxMarkupSelection* MarkupSelection, Integer& Where) override;
  void Snap() override;
  void Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
            const Ref<IxMarkupPoint>& NewMPMax) override;
  void Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) override;
  void Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) override;
  void LoadBinaryEvent(IxObject* Sender) override;
  void LoadBufferedInputStreamEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL) override;
  void LoadTemplateEvent(IxObject* Sender, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                         TyXMLFormattingOptions StartXMLFormattingOptions, TyXMLLayoutOptions StartXMLLayoutOptions,
                         bool UseStartPoint) override;
  void LoadTextEvent(IxObject* Sender) override;
  void LoadURLEvent(IxObject* Sender) override;
  void SaveEvent(IxObject* Sender) override;
  void BeforeTextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) override;
  void TextEvent(IxObject* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                 const Ref<IxMarkupPoint>& NewMPMax, Integer OldRowCount) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  Ref<IxMarkupSelection> getSelections(const Ref<IyGUID>& GUID) override;
  Ref<IxMarkupSelectionSnapshot> getSnapshots(const Ref<IyGUID>& GUID) override;
  void setSnapshots(const Ref<IyGUID>& GUID, const Ref<IxMarkupSelectionSnapshot>& Snapshot) override;
  Integer getCount() override { return static_cast<Integer>(_MarkupSelections.size()); }

 private:
  // Calls F for every selection at the positions counted when it starts.
  template <class F>
  void ForEach(F&& Fn);

  IxMarkupDocument* _MarkupDocumentPtr;
  // Sorted by address; not counted.
  std::vector<IxMarkupSelection*> _MarkupSelections;
};

class TxMarkupMarker final : public CyObject, public virtual IxMarkupMarker {
 public:
  TxMarkupMarker(const Ref<IxMarkupSelection>& MarkupSelection, bool Visible, const Ref<IyXMLErr>& XMLErr)
      : _MarkupSelection(MarkupSelection), _Visible(Visible), _XMLErr(XMLErr) {}
  bool Contains(const Ref<IxMarkupPoint>& MarkupPoint, bool UseSlices) override {
    return _MarkupSelection->Contains(MarkupPoint, UseSlices);
  }
  void MoveToBeginOfDocument() override;
  Ref<IyGUID> getGUID() override { return _MarkupSelection->getGUID(); }
  Ref<IxMarkupPoint> getMarkupPoint1() override { return _MarkupSelection->getMarkupPoint1(); }
  Ref<IxMarkupPoint> getMarkupPoint2() override { return _MarkupSelection->getMarkupPoint2(); }
  Ref<IxMarkupPoint> getMPMin() override { return _MarkupSelection->getMPMin(); }
  Ref<IxMarkupPoint> getMPMax() override { return _MarkupSelection->getMPMax(); }
  bool getVisible() override { return _Visible; }
  Ref<IyXMLErr> getXMLErr() override { return _XMLErr; }
  // By the range (start, then end), then the message's reason, then the
  // GUID; never raises (anything else orders by identity).
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Ref<IxMarkupSelection> _MarkupSelection;
  bool _Visible;
  Ref<IyXMLErr> _XMLErr;
};

class TxMarkupMarkers final : public CyObject, public virtual IxMarkupMarkers {
 public:
  explicit TxMarkupMarkers(IxMarkupDocument* MarkupDocument) noexcept : _MarkupDocumentPtr(MarkupDocument) {}
  ~TxMarkupMarkers() override;
  Ref<IxMarkupMarker> CreateMarker(Integer C1, Integer L1, Integer C2, Integer L2, bool Visible,
                                   const Ref<IyXMLErr>& XMLErr) override;
  void DestroyAllMarkers() override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  Integer getCount() override { return static_cast<Integer>(_Markers.size()); }
  Ref<IxMarkupMarker> getMarkersByIndex(Integer Index) override;
  Ref<IxMarkupMarker> getHotMarker(const Ref<IxMarkupPoint>& MarkupPointer) override;
  Ref<IxMarkupMarker> getMarkers(const Ref<IyGUID>& GUID) override;
  TxMarkupMarkersChangeEvent getOnChange() override { return _OnChange; }
  void setOnChange(TxMarkupMarkersChangeEvent OnChange) override { _OnChange = std::move(OnChange); }
  // Inserts Marker at its place in the order unless an equal one is there.
  void Insert(const Ref<IxMarkupMarker>& Marker);

 private:
  IxMarkupDocument* _MarkupDocumentPtr;
  std::vector<Ref<IxMarkupMarker>> _Markers;
  TxMarkupMarkersChangeEvent _OnChange;
};
