// The editor control's core: the markup document it edits, the command
// interpreters and Exec, the block updates that defer painting, caret,
// undo grouping and change notification to the outermost end, the row
// bookkeeping of word wrap, positions and geometry, the scroll bars, the
// caret, and the text snapshots that worker threads read.
//
// The window part (painting, input, the gutter) is attached from outside:
// until a window gives the editor its canvas and client size
// (AttachCanvas, setClientSize) the editor works headless, with scroll bars
// kept in memory and no caret painted. Interpreter slots hold the
// do-nothing interpreter until the editing and completion interpreters
// are installed (setEditorCMDInterpreter…).
//
// Main thread only, except CreateXMLInputData, CreateXMLInputDataWithoutContent
// and CreateXOMInputTree, which any thread may call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Controls/Control_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/EditorFiletype_xT.h"
#include "Editor/EditorInput_xT.h"
#include "Editor/EditorOptions_xT.h"
#include "Editor/EditorSearch_xI.h"
#include "Editor/LineMapperEditor_xI.h"
#include "Editor/ScrollBar_xT.h"
#include "IO/EnumSet_y.h"
#include "Markup/ExpertEditor_y.h"
#include "XMLFront/EditorExtensions_y.h"

// The option sets and kinds below are defined with the formatter
// (TextBuffer/XMLFormatter_y.h) and the footprint (XML/XMLFootprint_y.h);
// their fixed underlying types let them be named here without those.
enum TyXMLFormattingOption : uint8_t;
enum TyXMLLayoutOption : uint8_t;
enum TyXMLFootprintOptionsType : uint8_t;
using TyXMLFormattingOptions = TyEnumSet<TyXMLFormattingOption>;
using TyXMLLayoutOptions = TyEnumSet<TyXMLLayoutOption>;

// What the editor's declarations name only by pointer, reference or
// counted reference; the editor's own units see them whole through
// Editor/EditorPrivate_xT.h.
class CyEditorInMemory;
class CyLineMapper;
class TxGutter;
struct IxEditorCMDInterpreter;
struct IxEditorReplacer;
struct IxEditorSearcher;
struct IxEditorXMLExpert;
struct IxMarkupSelection;
struct IxMover;
struct IxOLEActiveTextDragDropListener;
struct IxOLEPassiveTextDragDropListener;
struct IxSelectionExpander;
struct IxTextList;
struct IxTextListRD;
struct IxXMLRefactory;
struct IxXMLSmartCompletion;
struct IyBufferedInputStream;
struct IyCaret;
struct IyEditorColoring;
struct IyEncoding;
struct IyFastStringList;
struct IyFIFO;
struct IyFoldingService;
struct IyGUID;
struct IyLine;
struct IyLineColoring;
struct IyLineMapper;
struct IyLineRowOffset;
struct IyLineWrapper;
struct IyLock;
struct IyOffset;
struct IyParameters;
struct IySyntaxPreloadManager;
struct IyThemeRendererThemeDetails;
struct IyURL;
struct IyUTF8ToCharErrorHandler;
struct IyWrapInfoCache;
struct IyXMLErr;
struct IyXMLInputData;
struct IyXMLLocation;
struct IyXMLMoodyLocationNoText;
struct IyXOMInputTree;
struct IyXY;
struct IyXYXY;
struct IyYY;
struct TxEditorPrivate;

struct IyJSONAddress;
struct IyXMLErrCluster;
class TxEditor;
using TxEditorNotifyEvent = std::function<void(TxEditor* Sender)>;
using TxEditorBlockUpdateEvent = std::function<void(TxEditor* Sender, TxEditorBlockUpdates Updates)>;

class TxEditor : public CyObject,
                 public TxControl,
                 public virtual IyExpertEditor,
                 public virtual IyEditorSelectTop,
                 public IxScrollBarControl,
                 public IxLineMapperEditor {
 public:
  // Owner nil: a headless editor, freed by its last reference (New); with
  // an owner: a window control the owner frees (made with new, never
  // counted).
  explicit TxEditor(TWinControl* Owner = nullptr);
  ~TxEditor() noexcept override;

  // The window: the drop target is registered when the window is made and
  // revoked when it goes (a failing revoke is ignored: teardown never
  // raises); message 1147 asks for the grammar preload.
  virtual void DragDropEvent(IyDropTarget* Sender, IyDragDropEvent* DragDropEvent, bool& Accept);
  virtual void WMPreloadXMLSyntax(TMessage& Message) {
    (void)Message;
    WMPreloadXMLSyntax();
  }
  Ref<IyDropTarget> getDropTarget() const;
  void WndProc(TMessage& Message) override;

  // The window side: the canvas it paints on (nil: headless), whether the
  // editor has the focus (only then a caret is painted), the text area's
  // size, whether real scroll bars exist.
  void AttachCanvas(const Ref<IxCanvas>& Canvas, bool Focused, TyWindowHandle Window);
  void setClientSize(Integer Width, Integer Height);
  // The row height and average character width of the editor font; a new
  // height makes a new line mapper, and the layouts and rows are recounted.
  void setCharMetrics(Integer CharHeight, Integer CharWidth);

  // Commands.
  virtual Ref<IxEditorCMD> MapKeyDown(uint16_t CharCode, TxShiftState Keys);
  virtual Ref<IxEditorCMD> MapKeyUp(uint16_t CharCode, TxShiftState Keys);
  virtual Ref<IxEditorCMD> MapKeyPress(Char Ch, TxShiftState Keys);
  virtual TyVariant Exec(const Ref<IxEditorCMD>& EditorCMD);
  virtual TyVariant Query(TxEditorQuery Query);
  virtual void BeginBlockUpdate(TxEditorBlockUpdates Updates, StringView Name);
  virtual void EndBlockUpdate(TxEditorBlockUpdates Updates);
  Integer getBlockUpdateDepth(TxEditorBlockUpdate Kind) const;

  // Loading and saving: one command each through Exec.
  virtual bool LoadBinary(const Ref<IyURL>& BaseURL, StringView Text);
  virtual bool LoadBufferedInputStream(const Ref<IyURL>& BaseURL, bool BaseURLIsReal,
                                       const Ref<IyBufferedInputStream>& BufferedInputStream);
  virtual bool LoadTemplate(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters, bool Check, bool Format,
                            TyXMLFormattingOptions StartXMLFormattingOptions, TyXMLLayoutOptions StartXMLLayoutOptions,
                            const Ref<IyURL>& UntitledURL, bool UseStartPoint, String& Error);
  virtual bool LoadText(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, StringView Text);
  virtual bool LoadText(StringView Text);
  virtual bool Clear();
  virtual bool LoadURL(const Ref<IyURL>& URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  virtual bool Save(String& Error);
  virtual bool SaveAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error);
  virtual void ReplaceSelection(StringView ReplaceWith, bool KeepSelection);
  virtual Ref<IyFIFO> CreateFIFO();
  virtual Ref<IyFIFO> CreateFIFOForceNL(StringView NL);

  // Snapshots (any thread). A worker never waits for a writer: nil means
  // "skipped" (the text is being changed, so the run is stale: retry or
  // drop it), never an empty document, which would report false errors.
  virtual Ref<IyXMLInputData> CreateXMLInputData();
  virtual Ref<IyXMLInputData> CreateXMLInputDataWithoutContent();
  virtual Ref<IyXOMInputTree> CreateXOMInputTree();
  // Main thread: input data for a worker that copies nothing now. The worker
  // that reads it copies the text block by block under the read lock (a
  // writer waits at most for one block); an edit after this call makes its
  // next read raise CyEditorTextChangedException and stop the worker's run.
  // The editor must outlive the reads.
  virtual Ref<IyXMLInputData> CreateXMLInputDataForWorker();
  // The snapshot kept for unfocused readers (nil until one asked).
  Ref<CyEditorInMemory> getCachedSnapshot();
  virtual void EnterLockFocus();
  virtual void LeaveLockFocus();

  // Rows.
  virtual void LineExtentWrap(const Ref<IyLine>& Line, Integer MaxC, Integer MaxX, Ref<IyWrapInfo>& WrapInfo);
  virtual Ref<IyXY> CalcAllRowCount(bool RecalcAnchor, bool Force);
  virtual void CalcRowCount__1__ONLY_WRAP__(Integer LMin, Integer LMax);
  virtual void CalcRowCount__2__NEVER__(Integer LMin, Integer LMax);
  virtual void CalcRowCount__TWENTY__SLOW__(Integer L);
  virtual void UpdateAnchor();
  virtual Ref<IyLineRow> CaptureLineRow(const Ref<IyLineRow>& LineRow);
  virtual void UpdateVisualScrollBars(const Ref<IyXY>& XY);
  virtual void UpdateVisualCaret();

  // Visibility and scrolling.
  virtual void EnsureCaretIsVisible();
  virtual void EnsureSelectionIsVisible();
  virtual void EnsureIsVisible(const Ref<IyLineRowOffset>& LineRowOffset);
  virtual void ScrollHorzTo(Int64 X);
  virtual void ScrollVertTo(Int64 Y);
  // The last rows of the document fill the window.
  virtual void ScrollToLastPage();

  // Positions and geometry (canvas pixels).
  // The selection's ends (its rectangle holds column and line of each)
  // without making point objects.
  virtual Integer getLine();
  virtual Integer getCharOffset();
  Integer getLinepos() { return getCharOffset(); }
  virtual Integer getLine2();
  virtual Integer getCharOffset2();
  virtual Ref<IyLineRowOffset> getSelectionCaret();
  virtual Ref<IyLineRowOffset> getSelectionSidekick();
  virtual Ref<IyLineRowOffset> getSelectionMin();
  virtual Ref<IyLineRowOffset> getSelectionMax();
  virtual String getCharacterCodeUnderCursor();
  virtual TRect getDCaret();
  virtual TRect getDCaret2(const TPoint& Point);
  virtual Ref<IyYY> getLineExtent(const Ref<IyLine>& Line);
  virtual Ref<IyYY> getLineRowExtent(const Ref<IyLineRow>& LineRow);
  virtual Ref<IyXYXY> getLineRowOffsetExtent(const Ref<IyLineRowOffset>& LineRowOffset);
  virtual Ref<IyLineRow> getFirstFullyVisibleLineRow();
  virtual void setFirstFullyVisibleLineRow(const Ref<IyLineRow>& LineRow);
  virtual Ref<IyLineRow> getLastFullyVisibleLineRow();
  virtual void setLastFullyVisibleLineRow(const Ref<IyLineRow>& LineRow);
  virtual Ref<IyOffset> getFirstFullyVisibleOffset(const Ref<IyLineRow>& LineRow);
  virtual void setFirstFullyVisibleOffset(const Ref<IyLineRow>& LineRow, const Ref<IyOffset>& Offset);
  virtual Ref<IyOffset> getLastFullyVisibleOffset(const Ref<IyLineRow>& LineRow);
  virtual void setLastFullyVisibleOffset(const Ref<IyLineRow>& LineRow, const Ref<IyOffset>& Offset);
  virtual Integer getAverageFullyVisibleLineCountRow();
  virtual Ref<IyLineRow> getFirstPartiallyVisibleLineRow();
  virtual Ref<IyLineRow> getLastPartiallyVisibleLineRow();
  // Their lines, made without position objects (for the passes of a paint).
  Int64 getFirstPartiallyVisibleLine();
  Int64 getLastPartiallyVisibleLine();
  virtual Ref<IyOffset> getFirstPartiallyVisibleOffset(const Ref<IyLineRow>& LineRow);
  virtual Ref<IyOffset> getLastPartiallyVisibleOffset(const Ref<IyLineRow>& LineRow);
  virtual Ref<IyLineRow> getFirstUnfoldedLineRow();
  Ref<IyLineRow> getLastUnfoldedLineRow() override;
  // The offset in the row of the character whose cell holds canvas X.
  virtual Ref<IyOffset> MapX2Offset(const Ref<IyLineRow>& LineRow, Int64 X);
  Int64 getWindowLeft() override;
  Int64 getWindowTop() override;
  Int64 getWindowRight() override { return getWindowLeft() + getClientWidth(); }
  Int64 getWindowBottom() override { return getWindowTop() + getClientHeight(); }

  // Properties and options.
  Ref<IxMarkupDocument> getMarkupDocument() override;
  Ref<IxMarkupSelection> getMarkupSelection();
  Ref<IyLock> getLock();
  Ref<IyLineMapper> getLineMapper();
  Ref<IyWrapInfoCache> getWrapInfoCache();
  Ref<TxScrollBar> getHorzScrollBar();
  Ref<TxScrollBar> getVertScrollBar();
  Ref<IyCaret> getCaret();
  Ref<IxCanvas> getCanvas() override { return TxControl::getCanvas(); }
  Integer getCharHeight() const;
  Integer getCharWidth() const;
  // Counts the canvases attached: what was measured on one canvas holds
  // until this changes.
  Int64 getCanvasChanges() const;
  virtual bool getIsReadOnly();
  virtual void setIsReadOnly(bool IsReadOnly);
  virtual Integer getTabWidth();
  virtual void setTabWidth(Integer TabWidth);
  virtual TxTextOptions getTextOptions();
  virtual void setTextOptions(TxTextOptions TextOptions);
  bool getRowMode() override;
  // The file type's kind, as for an empty plain text before any load.
  virtual TyFiletypeID getFiletypeID();
  virtual String getPath();
  virtual bool getIsBinary();
  virtual bool getIsUntitled();
  bool getURLIsReal() { return !getIsUntitled(); }
  // The real URL, else the untitled one.
  virtual Ref<IyURL> getURL();
  virtual String getURLOrGUID();
  // "Mac (CR)", "Unix (LF)", "Windows (CR+LF)" or "???".
  virtual String getPlatform();
  virtual Integer getDataStartsAtLine();
  String getNL();
  String getMIME();
  bool getIsDirty();
  bool getIsSingleLineOnly();
  void setIsSingleLineOnly(bool V);
  String getSelectedText();
  // Replaces the selection like typing (nothing on a read-only editor).
  virtual void setSelectedText(StringView Text);
  bool getSelectedTextIsEmpty();
  virtual String getFullText();
  bool getFullTextIsEmpty();
  String getText(Integer C1, Integer L1, Integer C2, Integer L2);
  bool getCanFormatDocument();
  bool getCanSmartIndentDocument();
  // Captions, identity and the remaining questions.
  // The file URL of "<GUID>.xml" in the program's folder: an identity of
  // the editor that no load or save changes (no such file is made).
  virtual String getGUID();
  // Real URL: its absolute display form; untitled: the untitled file's
  // name and extension.
  virtual String getCaptionLong();
  // Real URL: name, extension and fragment (else protocol, host, port and
  // folders); untitled: as getCaptionLong.
  virtual String getCaptionShortUSER();
  // Name and extension (untitled: the extension alone) as readable text:
  // the default file name of a save.
  virtual String getFileNameExtUSER();
  virtual bool getIsLocalOrNetworkURL();
  // Bit 0 of the highlighting options: the colour scheme's editor colours,
  // else the ones that follow the system colours.
  virtual Ref<IyEditorColoring> getEditorColoring();
  // The normal text's background; the colour cannot be set.
  TColor getColor() override;
  void setColor(TColor) override {}
  virtual bool getCanSmartIndentSelectedLines() { return getCanSmartIndentDocument(); }
  // The XML navigation, selection and address questions: an XML text
  // without panic lines (read-only editors included).
  virtual bool getCanGoToBeginOfCurrentElement() { return getCanNavigateXML(); }
  virtual bool getCanGoToEndOfCurrentElement() { return getCanNavigateXML(); }
  virtual bool getCanSelectCurrentElement() { return getCanNavigateXML(); }
  virtual bool getCanGetCurrentElementQName() { return getCanNavigateXML(); }
  virtual bool getCanGoToBeginOfElement() { return getCanNavigateXML(); }
  virtual bool getCanGoToEndOfElement() { return getCanNavigateXML(); }
  virtual bool getCanSelectElementByXMLMoodyLocation() { return getCanNavigateXML(); }
  virtual bool getCanSelectElementByXMLMoodyLocationNoText() { return getCanNavigateXML(); }
  virtual bool getCanSelectElementByXMLMoodyPint() { return getCanNavigateXML(); }
  virtual bool getCanSelectElementByXMLAddressWithText() { return getCanNavigateXML(); }
  virtual bool getCanCopyXPath() { return getCanNavigateXML(); }
  // Background validation runs for DTD, JSON, compact schemas and XML
  // without panic lines.
  virtual bool getCanAutomaticValidate();
  virtual bool getCanSnippet() { return true; }
  virtual bool getCanCopyToClipboard();
  virtual bool getCanClearAllBookmarks();
  virtual bool getCanCreateBookmark(Integer Bookmark);
  virtual bool getCanGoToBookmark(Integer Bookmark);
  // One level of indentation: the detected one after a load, else the
  // configured one; spaces or one tab.
  virtual String getIndentation();
  virtual Integer getIndentationInPixels();
  bool getIndentUsingSpaces() const;
  void setIndentUsingSpaces(bool V);
  Integer getIndentWidth() const;
  void setIndentWidth(Integer V);
  bool getOverwrite() const;
  void setOverwrite(bool V);
  bool getAutoShortCuts() const;
  void setAutoShortCuts(bool V);
  bool getHideHotHighlight() const;
  void setHideHotHighlight(bool V);
  bool getHideSelection() const;
  void setHideSelection(bool V);
  bool getAlwaysUseFocusedSelectionColor() const;
  void setAlwaysUseFocusedSelectionColor(bool V);
  // Bit 0: the colour scheme's editor colours, else the system's.
  uint8_t getHighlightingOptions() const;
  void setHighlightingOptions(uint8_t V);
  // Bit 0 indentation guides, 1 line numbers, 2 the margin.
  uint8_t getMarginOptions() const;
  // Showing or hiding the margin opens all folds; the gutter is rebuilt.
  void setMarginOptions(uint8_t V);
  TyXMLFormattingOptions getXMLFormattingOptions() const;
  void setXMLFormattingOptions(TyXMLFormattingOptions V);
  TyXMLLayoutOptions getXMLLayoutOptions() const;
  void setXMLLayoutOptions(TyXMLLayoutOptions V);
  Ref<IxEditorCMDInterpreter> getEditorCMDInterpreterAC();
  Ref<IxEditorCMDInterpreter> getEditorCMDInterpreterCC();
  Ref<IxEditorCMDInterpreter> getEditorCMDInterpreterED();
  void setEditorCMDInterpreterAC(const Ref<IxEditorCMDInterpreter>& I);
  void setEditorCMDInterpreterCC(const Ref<IxEditorCMDInterpreter>& I);
  void setEditorCMDInterpreterED(const Ref<IxEditorCMDInterpreter>& I);

  // The kind of the document and its tools.
  virtual void UpdateFiletype(bool MustUpdate, TyXMLFootprintOptionsType XMLFootprintOptions);
  virtual void CheckFiletypeAfterLoad();
  virtual void CheckFiletypeAfterSave();
  // After an edit starting at Line: re-detects only when the edit may have
  // changed the kind (at or above the root element, or the data start).
  virtual void CheckFiletypeAfterText(Integer Line);
  virtual void UpdateFiletypeAfterChangeInSettings();
  virtual void AutoDetectIndentation();
  virtual void ForgetAutoDetectedIndentation();
  const TxFiletypeTools& getFiletypeTools() const;
  bool getAutoIndentDetected() const;
  bool getAutoIndentUsingSpaces() const;
  Integer getAutoIndentWidth() const;
  // Bit 0: code completion enabled; bits 7 and 8: the XSLT namespaces the
  // detector adds.
  uint16_t getXMLCompletionOptions() const;
  void setXMLCompletionOptions(uint16_t Options);
  // Bit 0: detect the indentation of loaded XML; bit 1: indent on Enter;
  // bit 2: smart indentation on Enter (TxIndentationOption).
  uint8_t getIndentationOptions() const;
  void setIndentationOptions(uint8_t Options);
  void setPreloadSyntax(bool PreloadSyntax);
  // Makes the interpreter of a completion kind for this editor; nil (the
  // default) installs the do-nothing interpreter. The completion layers
  // register theirs.
  using TxInterpreterFactory = std::function<Ref<IxEditorCMDInterpreter>(TxEditor& Editor, TxCompletionKind Kind,
                                                                         bool AutoCompletion, StringView Grammar)>;
  TxInterpreterFactory InterpreterFactory;
  // The process-wide factory an editor uses while its own is nil; the
  // completion layer's start-up step registers it (nil removes it). Main
  // thread only.
  static void SetDefaultInterpreterFactory(TxInterpreterFactory Factory);
  static const TxInterpreterFactory& GetDefaultInterpreterFactory();
  // The process-wide syntax manager's openings an editor preloads through
  // while its own SyntaxPreloadManager is nil; the completion layer's
  // start-up step registers them (nil removes them). Main thread only.
  static void SetDefaultSyntaxPreloadManager(Ref<IySyntaxPreloadManager> Manager);
  // Called at the start of every editor's destruction (nil: none); the
  // completion layer registers it. Main thread only.
  using TxEditorGoneHook = std::function<void(TxEditor* Editor)>;
  static void SetEditorGoneHook(TxEditorGoneHook Hook);
  static const TxEditorGoneHook& GetEditorGoneHook();
  // Pops up the context menu of an editor whose InputHooks.PopupMenu is
  // empty, at a screen point; false when there is none. The window layer's
  // start-up registers it (nil removes it). Main thread only.
  using TxEditorPopupMenuHook = std::function<bool(TxEditor& Editor, Integer XPos, Integer YPos)>;
  static void SetDefaultPopupMenu(TxEditorPopupMenuHook Hook);
  static const TxEditorPopupMenuHook& GetDefaultPopupMenu();
  // Installed tools: the line colouring of the kind (plain text until the
  // first load) (the caret mover: getMover).
  Ref<IyLineColoring> getLineColoring();
  // Recolours the whole document: rows, the colouring's scan of every line,
  // the total nesting delta and the panic lines; raises OnTextCG(1, count).
  virtual void UpdateNonVisualHighlighter();
  // Recolours after lines LMin .. LMax changed: rescans them and the lines
  // after them until a stored start state matches; ActualLMin/ActualLMax
  // are the lines whose colouring changed. Nothing while the highlighter
  // update is held.
  // False (no range) while the highlighter update is held.
  virtual bool UpdateNonVisualHighlighter(Integer LMin, Integer LMax, Integer& ActualLMin, Integer& ActualLMax);
  // The pending scan. For an XML document of more than DeferScanLines lines
  // the whole recolouring scans nothing: the line states are brought up to
  // date on demand and, once the window has painted, in steps of
  // ScanStepLines lines (a posted message per step); the total nesting
  // delta is summed when the last line is current. States the store
  // already holds up to its mark are kept: a text whose preload scanned
  // every line (TextBuffer/TextListPreload_y) opens with nothing pending,
  // its total delta summed from the store's nesting sums. Everything that reads
  // the colouring's states or the total delta (the painter, folding,
  // printing, the rescan after an edit, completion) calls EnsureScanned
  // with the last line it reads first: states of lines 1 .. UpTo (clamped)
  // are current on return, and the whole text once UpTo reaches its end.
  // The XML readers below the editor get there through the store's
  // ScanStatesUpTo, which the same fill serves.
  void EnsureScanned(Integer UpTo);
  bool getScanPending() const;
  // One step of the pending scan; false when nothing remains.
  bool ContinuePendingScan();
  // Process-wide tuning (tests and benchmarks change it, main thread only).
  static inline Integer DeferScanLines = 65536;
  static inline Integer ScanStepLines = 32768;
  // Lines whose colouring changed.
  std::function<void(TxEditor* Sender, Integer LMin, Integer LMax)> OnTextCG;
  // Makes the caret mover of a document; nil (the default) gives the plain
  // text or binary mover.
  std::function<Ref<IxMover>(TxEditor& Editor, bool Binary)> MoverFactory;

  // Document operations: commands through Exec.
  virtual void GoToLine(Integer Line, Integer Linepos);
  virtual bool FormatDocument(bool CheckXML, TyXMLFormattingOptions Options, bool& Changed, String& Error);
  virtual void SmartIndentDocument(bool& Changed);
  virtual void SmartIndentSelectedLines(bool& Changed);
  virtual void ClearAllBookmarks();
  virtual void CreateBookmark(Integer Bookmark);
  virtual void GoToBookmark(Integer Bookmark);
  // The document's indentation change of the lines from Line on (true when
  // something changed); the text form takes one line each.
  virtual bool ChangeIndent(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target);
  virtual bool ChangeIndent(Integer Line, StringView Source, StringView Target);
  // Inserts a snippet (whitespace escapes resolved) as one undo step: one
  // part replaces the selection, two parts ("before|after") wrap it or, with
  // nothing selected, leave the caret between them; more parts do nothing.
  virtual void Snippet(StringView SnippetText);

  // --- Markers, selection by location and element navigation
  // (EditorNavigation_xT.cpp). Positions are 1-based; operations whose
  // names end in 11 take the line first. Each selection change is one
  // command through Exec. ---
  // One marker for an error. The range degrades from the location's two
  // ends (when they differ), to its line without leading and trailing blanks,
  // to the node its address denotes (written back into the location, whose
  // address is then cleared), to no range. A line outside the text (an
  // error of an older version of it) counts as unknown.
  virtual void CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                            Ref<IyGUID>& Marker);
  // One visible marker per error of the cluster; errors of other documents
  // (or with a URL that does not parse) get markers without a range. Made,
  // when given, receives each error with its marker, in cluster order.
  virtual void CreateMarkers(const Ref<IyXMLErrCluster>& XMLErrCluster,
                             std::vector<std::pair<Ref<IyXMLErr>, Ref<IyGUID>>>* Made = nullptr);
  virtual void DestroyAllMarkers();
  // Selects the marker's range with its line at the top, or puts the caret
  // at 1:1 when the marker is gone.
  virtual void GoToMarker(const Ref<IyGUID>& Marker, bool MarkerVisible, bool FocusEditor);
  virtual bool Select(Integer CaretC, Integer CaretL, Integer SidekickC, Integer SidekickL);
  virtual bool Select11(Integer CaretLine, Integer CaretLinepos, Integer SidekickLine, Integer SidekickLinepos);
  // A selection of the document that follows edits like a marker.
  virtual Ref<IxMarkupSelection> SaveContainer(Integer CaretC, Integer CaretL, Integer SidekickC, Integer SidekickL);
  virtual Ref<IxMarkupSelection> SaveContainer();
  // False when Container is not a selection of this document, when the
  // selection does not arrive where the container says (a position the text
  // no longer has) or anything else fails.
  virtual bool RestoreContainer(const Ref<IxObject>& Container);
  virtual bool RestoreContainerWithoutScroll(const Ref<IxObject>& Container);
  // The node at the location, from its head (caret) to its tail, scrolled
  // to the top; nil collapses the selection at the caret.
  virtual bool SelectByXMLMoodyLocation(const Ref<IyXMLMoodyLocation>& XMLMoodyLocation);
  virtual bool SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText);
  virtual bool SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint);
  virtual bool SelectElementByJSONAddress(const Ref<IyJSONAddress>& JSONAddress);
  virtual bool SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText);
  // Element navigation: true when a target was found and the caret or
  // selection moved. At a head GoToBeginOfElement climbs to the parent's
  // head; SelectCurrentElement widens to the parent once the element is
  // selected.
  virtual bool GoToBeginOfElement(Integer CharOffset, Integer Line);
  virtual bool GoToEndOfElement(Integer CharOffset, Integer Line);
  virtual bool GoToBeginOfCurrentElement();
  virtual bool GoToEndOfCurrentElement();
  virtual bool SelectCurrentElement();
  virtual bool SelectRestOfElement(Integer CHead, Integer LHead);
  // True when the command ran; a copy that does not reach the clipboard
  // raises.
  virtual bool CopyToClipboard();
  // The XPath of the node at the caret on the clipboard.
  virtual bool CopyXPath(StringView PrefixDefaultNamespace);
  // Opens the hyperlink at the caret through OnOpenHyperlink; false (and
  // nothing fired) when there is none.
  virtual bool FollowHyperlink();

  // Search and replace for the find and replace dialogs (EditorSearch_xT):
  // errors of the texts end up in the report, never raised.
  virtual bool Search(StringView SearchWhat, TxSearchOptions Options, TxEditorSearchReport& Report);
  virtual bool Replace(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                       TxEditorSearchReport& Report);
  virtual bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                          TxEditorReplaceReport& Report);
  virtual bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                           TxEditorReplaceReport& Report);
  Ref<IxEditorSearcher> getSearcher();
  Ref<IxEditorReplacer> getReplacer();
  // Folding (EditorFolding_xT.cpp): the editor's folding service, made on
  // first use.
  Ref<IyFoldingService> getFoldingService();

  // Printing (EditorPrint_xT.cpp): the whole text on the default printer
  // (the PDF printer when there is no other), pages FirstPage to LastPage
  // (−1: the first / the last), in the editor's font at its size in points
  // and its colouring (black on white in the dark look), with the progress
  // window shown meanwhile. True when the job was printed or cancelled;
  // false with the message in Error when it failed.
  virtual bool Print(Integer FirstPage, Integer LastPage, String& Error);

  // Events.
  TxEditorNotifyEvent OnFiletypeChange, OnLoadBinary, OnLoadBufferedInputStream, OnLoadText, OnLoadURL, OnSave;
  std::function<void(TxEditor* Sender, Integer CharOffset, Integer Line)> OnLoadTemplate;
  TxEditorBlockUpdateEvent OnBeginBlockUpdate, OnEndBlockUpdate;
  TxEditorNotifyEvent OnTextChanged;
  // The clipboard's text check of cmdCanPasteFromClipboard (replaceable by tests).
  std::function<bool()> ClipboardCanPasteText;

  // IyExpertEditor and IyEditorSelectTop.
  Ref<IxXMLParser> getXMLParser() override;
  Ref<IxMarkupMarkers> getMarkupMarkers() override;
  bool getPanic() override;
  bool GetMousePosition(Integer& Line, Integer& Linepos) override;
  TPoint getTopLeft(const Ref<IxMarkupPoint>& MarkupPoint) override;
  TPoint getBottomRight(const Ref<IxMarkupPoint>& MarkupPoint) override;
  Ref<IxTextItems> getTextItems() override;
  // The document's line list and line records, which the editor holds as
  // long as it shows the document: read without taking a counted copy.
  IxTextListRD& TextListHeld() const;
  IxTextItems& TextItemsHeld() const;
  void SelectTop11(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) override;

  // --- Painting, the gutter, text/move events and window events
  // (EditorPaint_xT.cpp) ---
  // Colours of this editor alone in place of the shared sets (nil: shared).
  // The plain-text colouring paints in these colours: it is made anew.
  void setEditorColoring(const Ref<IyEditorColoring>& EditorColoring);
  void setLineColoring(const Ref<IyLineColoring>& LineColoring);
  bool getFocused() const;
  bool getEnabled() const;
  void setEnabled(bool Enabled);
  // Stores the gutter width; the text area moves right by it.
  void setXGutter(Int64 XGutter) override;
  TxGutter& getGutter();
  // The pointer in window coordinates (the window base sets it; nil: the
  // pointer is outside).
  std::function<TPoint()> MouseClientPosition;
  // Where the window's last mouse event left the pointer, in window
  // coordinates; false before any and once the pointer left the window.
  bool getLastMousePosition(TPoint& Point) const;
  // Asks for a full repaint later (the window's invalid region); the hook
  // replaces the window call, and the count is kept for both.
  virtual void Invalidate();
  std::function<void()> OnInvalidate;
  Integer getInvalidateCount() const;
  virtual void PaintLines(const Ref<IyLine>& Line1, const Ref<IyLine>& Line2);
  virtual void PaintLines(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2);
  virtual void PaintLine(Integer L);
  virtual Ref<IyLineRowOffset> MapXY2LineRowOffsetByRounding(const Ref<IyXY>& XY);
  virtual Ref<IyOffset> MapX2OffsetByRounding(const Ref<IyLineRow>& LineRow, Int64 X);
  virtual Ref<IyLineRowOffset> MapXY2LineRowOffset(const Ref<IyXY>& XY);
  // The guides of the visible lines. Painting a line covers its guides,
  // and the guides of other lines change only with what they are drawn
  // from (the caret line, an empty selection, the indentation widths of the
  // lines on screen and between them and the caret, the scroll position,
  // colours and metrics): while that stays, a pass draws only the guides
  // of the lines painted since the last one.
  virtual void UpdateVisualGuideLines();
  virtual void UpdateVisualGuideLine(Integer L);
  // Indentation widths (line → pixels) known during one pass over the
  // guides, so the active guide's walk measures each line once: those of
  // the pass's key by line from First, and any other line measured since;
  // nil outside a pass.
  struct TyGuideWidths {
    Int64 First = 0;
    const std::vector<Integer>* Known = nullptr;
    std::vector<std::pair<Integer, Integer>> More;
    // The width of line L, or -1 when it is not known yet.
    Integer Find(Integer L) const;
  };
  TyGuideWidths* getGuideWidths();
  // How many lines the passes over the guides drew guides for, in all.
  Int64 getGuideLinesDrawn() const;
  virtual Integer TextExtentWidth(StringView Text);
  void UpdateNonVisualGutter();
  // The gutter of the visible lines. A painted line paints its own gutter
  // cell, and the other cells change only with what they show (the caret
  // line, the focus look, each line's bookmark, fold and nesting, markers,
  // the pointer, scroll position, options and colours): while that stays,
  // only the cells of the lines painted since the last pass are drawn.
  void UpdateVisualGutter();
  // How many lines the passes over the gutter drew, in all.
  Int64 getGutterLinesDrawn() const;
  // How many cells painted lines drew (a line's paint skips its cell while
  // the cell's key, as the gutter pass forms it for that line, stays).
  Int64 getGutterCellsDrawn() const;
  // A line painted by itself on a canvas that keeps its pixels leaves what
  // its row shows (text, colours, cell positions); the next paint of that
  // line alone redraws only from its first changed cell to the further of
  // its old and new ends, with an em of slack each side for glyphs that
  // reach over their cells. Anything drawn over the row in between must
  // forget it (the tag-name underline does).
  void ForgetPaintedRow();
  // How many line paints redrew only part of their row, in all.
  Int64 getRowsPaintedInPart() const;
  virtual void BeforeTextEvent(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax);
  virtual void TextEvent(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                         const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount);
  virtual void MoveToEvent(const Ref<IxMarkupPoint>& OldMarkupPoint1, const Ref<IxMarkupPoint>& OldMarkupPoint2,
                           const Ref<IxMarkupPoint>& NewMarkupPoint1, const Ref<IxMarkupPoint>& NewMarkupPoint2);
  virtual void MarkersChangeEvent();
  // Dragging selected text out: the selected text when the window point
  // lies within the selection of a writable editor (ClipData untouched
  // otherwise); the release of a press that never became a drag (a plain
  // click inside the selection) moves the caret to the nearest position.
  void CollectOLEActiveDragDropClipData(Integer X, Integer Y, IyClipData* ClipData) override;
  void EndOLEActiveDragDropPending(Integer X, Integer Y, bool DragNeverStarted) override;
  // Text drag and drop (TextDragDrop_xT.cpp). A drag from this editor
  // (not read-only) runs with an active listener; a text drag over it with
  // a passive one; DragDropEvent sends every other kind (URLs) to
  // OnDragDrop (the moved text is found again through SaveContainer and
  // RestoreContainer). getDragPointerPos: the pointer in client
  // coordinates, the position of the drag event being handled, else the
  // cursor's (false when it cannot be read).
  void StartOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData) override;
  void EndOLEActiveDragDrop(Integer X, Integer Y, IyClipData* ClipData, TyDragDropActionType DropAction) override;
  virtual bool getDragPointerPos(TPoint& Client);
  Ref<IxOLEActiveTextDragDropListener> getOLEActiveTextDragDropListener() const;
  Ref<IxOLEPassiveTextDragDropListener> getOLEPassiveTextDragDropListener() const;
  std::function<void(TxEditor* Sender, IyDragDropEvent* DragDropEvent, bool& Accept)> OnDragDrop;
  using TxEditorTextEvent = std::function<void(TxEditor* Sender, const Ref<IxMarkupPoint>& MPMin,
                                               const Ref<IxMarkupPoint>& OldMPMax, const Ref<IxMarkupPoint>& NewMPMax)>;
  using TxEditorMoveToEvent = std::function<void(
      TxEditor* Sender, const Ref<IxMarkupPoint>& OldMarkupPoint1, const Ref<IxMarkupPoint>& OldMarkupPoint2,
      const Ref<IxMarkupPoint>& NewMarkupPoint1, const Ref<IxMarkupPoint>& NewMarkupPoint2)>;
  TxEditorTextEvent OnText, OnTextAfter;
  std::function<void(TxEditor* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax)> OnTextBefore;
  TxEditorMoveToEvent OnMoveTo, OnMoveToEx;
  std::function<void(TxEditor* Sender, Integer L1, Integer L2)> OnPaintLines;
  std::function<void(TxEditor* Sender, Integer L)> OnPaintLine;
  // Window events: the window base calls these.
  void EnterEvent() override;
  void LeaveEvent() override;
  void EnabledChangedEvent() override { Invalidate(); }
  void PaintEvent() override;
  void SizeEvent() override;
  void FontChangedEvent() override;
  // A new font or zoom step: Inherited is the base handling; the same text
  // stays at the top and redrawing is held meanwhile.
  virtual void CMFontChanged(const std::function<void()>& Inherited);
  // The hint under the mouse: its text (empty: none) and its Y placed below
  // the character under the mouse; CursorRect narrows to the annotated text.
  virtual void HintShowEvent(TRect& CursorRect, TPoint& HintPos, String& HintText);
  void HintShowEvent(THintInfo& HintInfo) override {
    HintShowEvent(HintInfo.CursorRect, HintInfo.HintPos, HintInfo.HintStr);
  }
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  // The handler of the posted grammar preload message.
  virtual void WMPreloadXMLSyntax();
  // The syntax manager's openings (nil: the process-wide default, else the
  // preload does nothing) and the editor tooltip's text (nil: no hint).
  Ref<IySyntaxPreloadManager> SyntaxPreloadManager;
  std::function<String(TxEditor& Editor, TRect& CursorRect)> HintAnnotation;
  // The node at the caret by its head's line and column (nil: the caret is
  // in no node), the same without text nodes, and its pint.
  virtual Ref<IyXMLMoodyLocation> getXMLMoodyLocation();
  virtual Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText();
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPint();
  // Redraw suspension of the window (the window base installs it).
  std::function<void(bool Suspend)> SuspendRedraw;
  // Editing state, mover and input handlers (EditorInput_xT.cpp).
  // The caret mover: binary or plain text, replaced with the file type.
  Ref<IxMover> getMover();
  void setMover(const Ref<IxMover>& Mover);
  // The pixel column that vertical caret moves keep; -1 when none, or when
  // the caret has moved since it was set.
  Int64 getGhostCaretX();
  void setGhostCaretX(Int64 X);
  bool getIsHyperlinksVisible() const;
  void setIsHyperlinksVisible(bool Visible);
  Ref<IxSelectionExpander> getSelectionExpander();
  void setSelectionExpander(const Ref<IxSelectionExpander>& Expander);
  Ref<IxXMLSmartCompletion> getXMLSmartCompletion();
  void setXMLSmartCompletion(const Ref<IxXMLSmartCompletion>& S);
  // The maker of the smart completion that InstallTools gives a kind whose
  // tools ask for one (nil: the do-nothing one); the completion layer
  // registers it at start-up.
  using TxSmartCompletionFactory = std::function<Ref<IxXMLSmartCompletion>(TxEditor& Editor)>;
  static void SetDefaultSmartCompletionFactory(TxSmartCompletionFactory Factory);
  // A new XML refactoring service over this editor, made by the maker the
  // completion layer registers at start-up; nil while none is registered.
  using TxXMLRefactoryFactory = std::function<Ref<IxXMLRefactory>(TxEditor& Editor)>;
  static void SetXMLRefactoryFactory(TxXMLRefactoryFactory Factory);
  Ref<IxXMLRefactory> getXMLRefactory();
  String getXMLFormattingTextDefault() const;
  void setXMLFormattingTextDefault(StringView V);
  String getXMLFormattingTextPreserve() const;
  void setXMLFormattingTextPreserve(StringView V);
  void ScrollHorzBy(Int64 dX) { ScrollHorzTo(getWindowLeft() + dX); }
  // The markup point nearest to a point of the window.
  Ref<IxMarkupPoint> MapWindowPointToMarkupPoint(Integer X, Integer Y);
  void UpdateVisualMouseCursor();
  TxEditorCursor getMouseCursor();
  void KeyDownEvent(uint16_t CharCode, TxShiftState Keys) override;
  void KeyUpEvent(uint16_t CharCode, TxShiftState Keys) override;
  void KeyPressEvent(Char Ch, TxShiftState Keys) override;
  void IMECompositionEvent(const String& Text) override;
  void CopyToClipboardEvent() override;
  void CutToClipboardEvent() override;
  void PasteFromClipboardEvent() override;
  void LeftButtonDownEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys) override;
  void LeftButtonDoubleClickEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys, Integer ClickCount) override;
  void LeftButtonUpEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys) override;
  void MouseMoveEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys) override;
  void MouseEnterEvent() override {}
  void MouseLeaveEvent() override;
  void MouseWheelEvent(bool InGutter, Integer X, Integer Y, TxShiftState Keys, Integer ScrollCount) override;
  void HorzScrollEvent(uint32_t Pos, uint16_t ScrollCode) override;
  void VertScrollEvent(uint32_t Pos, uint16_t ScrollCode) override;
  // WM_CONTEXTMENU at a screen point (the window's WndProc sends it after
  // a right-button release; a keyboard request at (-1, -1) opens at the
  // client area's top-left corner).
  void ContextMenuEvent(Integer XPos, Integer YPos);
  // CM_CANCELMODE; a completion popup list as sender keeps its popup.
  void CancelModeEvent(bool SenderIsCompletionPopup);
  // From the window base: no completion popup list exists yet, so no sender
  // keeps its popup.
  void CancelModeEvent(TxControl* Sender) override {
    (void)Sender;
    CancelModeEvent(false);
  }
  TxEditorInputHooks InputHooks;
  std::function<void(TxEditor* Sender, const Ref<IxObject>& HyperlinkLocationTarget, bool ShowInBrowser)>
      OnOpenHyperlink;

  // Hyperlinks and the tag-name underline (EditorHyperlinks_xT.cpp,
  // EditorXMLExpert_xT.cpp). The link at a window point, by the character
  // under it: the window's DetectHyperlink hook, else the editor's own
  // detector; Target as there.
  bool DetectHyperlinkAt(Integer X, Integer Y, Ref<IxObject>* Target);
  // The character under the last mouse point; false when the pointer is
  // not known (or left the window) or lies on the gutter.
  bool GetHyperlinkMousePosition(Integer& Line, Integer& Linepos);
  // The markup point of the character whose cell holds a window point.
  Ref<IxMarkupPoint> MapWindowPointToCharacter(Integer X, Integer Y);
  // The tag-name underline of this editor, made on first use.
  Ref<IxEditorXMLExpert> getXMLExpert();

  // IxScrollBarControl and IxLineMapperEditor.
  TyWindowHandle getScrollWindow() override;
  // The text area: the window's once it exists, else the size given.
  Integer getClientWidth() override;
  Integer getClientHeight() override;
  Integer getXGutter() override { return TxControl::getXGutter(); }
  Integer getYGutter() override { return TxControl::getYGutter(); }
  // A bar's new position moves the canvas under the text: repaint.
  void ScrollInfo64Event(IxScrollbar* Sender, Int64 Min, Int64 Max, Int64 Pos, uint32_t Page) override;
  Ref<IyWrapInfo> LineWrapInfo(Int64 Line) override;
  Ref<IxMarkupPoint> CreateMarkupPoint(Int64 C, Int64 L) override;

 protected:
  // One line's row count now (1 without wrapping).
  Integer MeasureRowCount(Integer L, const Ref<IyLineWrapper>& Wrapper);
  void RecountRange(Integer LMin, Integer LMax);
  Ref<CyEditorInMemory> CachedSnapshot(bool MainThreadStream);
  void InstallTools();
  bool getCanNavigateXML();
  // The file URL of a file of this name in the program's folder.
  static Ref<IyURL> ProgramFolderFileURL(StringView FileName);
  Ref<IyLineColoring> CreateLineColoring(const TxFiletypeTools& Tools);
  void RebaseAnchorNear(Int64 Line);
  void AfterLoad(const TxEditorNotifyEvent& Event);
  void LoadTemplateEvent(const Ref<IyURL>& UntitledURL, bool Format, TyXMLFormattingOptions StartOptions,
                         bool UseStartPoint);
  TxEditorBlockUpdates OuterKinds(TxEditorBlockUpdates Updates, Integer Level) const;
  void ShowCaretAtSelection();

  // The editor's state and private part (Editor/EditorPrivate_xT.h): made
  // first, freed last. Only the editor's own units see inside it.
  friend struct TxEditorPrivate;
  std::unique_ptr<TxEditorPrivate> _Private;
  void FinishPendingScan();
  void PostScanStep();
  void WMScanStep();
  void NoteTextPaint(Int64 First, Int64 Last);
  Int64 HorzRangeFor(Int64 Right);
  Int64 CaretRight();
  // The caret's cell (canvas coordinates). While an edit's reactions run
  // (TyCaretExtentHold: the text event, the end of a text block) the
  // scroll bars, the view and the caret's placing each ask for it with
  // nothing moving the caret or laying lines out anew between them: the
  // first answer serves the rest while the caret stays where it was.
  TRect64 CaretRect();
  // getLineRowOffsetExtent's answer as numbers, for a position given as
  // column C of line L, or as a row and an offset in it.
  TRect64 PositionRect(Int64 C, Int64 L);
  TRect64 LineRowOffsetRect(Int64 Line, Int64 Row, Int64 Offset);
  TRect64 LineRowOffsetRect(const Ref<IyLineRowOffset>& LineRowOffset);
  struct TyCaretExtentHold;
  // The right edge a view must reach to show a position whole: its cell,
  // or the caret's bar where that is wider (the cell at a line's end).
  Int64 ShownRight(const TRect64& Extent);
  void PaintNotedText();
  void CreateWnd() override;
  void CanvasChanged(const Ref<IxCanvas>& Canvas) override;
  void WMNCDestroy(TMessage& Message);
  // Painting and window events.
  void ConnectTextEvents();
  void DisconnectTextEvents();
  // The keys of what the guides and the gutter on screen were drawn from
  // (see UpdateVisualGuideLines, UpdateVisualGutter), the rows a line's
  // paint left and the guide width table: defined, and held, in the
  // private part (Editor/EditorPrivate_xT.h).
  struct TyGuideKey;
  struct TyGutterKey;
  struct TyPaintedRow;
  struct TyGuideWidthSlot;
  struct TyBlankWidths;
  TyGuideKey GuideKey(Int64 L1, Int64 L2, const Ref<IyEditorColoring>& Coloring, Integer Pixels);
  void PaintGuideLine(Integer L, const Ref<IyEditorColoring>& Coloring, Integer Pixels);
  TyGutterKey GutterKey(Int64 L1, Int64 L2);
  // The slots of the guide width table.
  static constexpr size_t GuideWidthSlots = 4096;
  bool HoldsMouseCapture();
  Ref<IxMover> MakeMover(bool Binary);
  // Text drag and drop.
  void EndTextDragWithoutResult();
};
