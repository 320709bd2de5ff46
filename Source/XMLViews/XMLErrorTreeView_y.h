// The error tree: the messages of one check, validation, conversion or tool
// run as rows of a tree grid. The errors and output tool windows host it.
//
// Layout: a cluster of one list shows its messages as top-level rows
// (column 0, which carries the expand buttons, has width 0); several lists
// show one row per list with its messages below, all expanded. Opening
// expands every node, so every row object is made at once.
//
// Markers: a message row, while it is made, asks its host (OnCreateMarker)
// for a marker in the open document of the message's URL; the host may hand
// back an improved message, which the row then shows. A message row that
// goes (clear, close, reopen) fires OnDestroyAllMarkers with its URL, so
// every row of a document removes that document's markers.
//
// Jumps: a focus change (mouse or keys) fires OnJump without hyperlinks and
// without focusing the editor; a double click fires it with both. Only a
// message whose location has a URL jumps. A click in the details column of
// a row whose documentation link the user-interface host can open (a valid
// http, https, mailto or file URL) fires OnOpenDoc; only those cells are
// underlined and take the hand cursor.
//
// Copy: five lines per selected message (description, details with the
// documentation link, URL with line and column, processor, an empty line),
// each ended by CR LF. URLs are copied with their passwords hidden. A
// message row makes its lines once, into blocks the view shares with its
// rows (TyXMLErrorCopyTexts), in the order the rows are made; each node
// keeps a view of its row's lines, so a copy reads the nodes alone and
// joins the views of rows that lie next to each other as one run.
//
// Descriptions are one line: CR LF, a lone LF and a lone CR each become one
// space (processors break their messages either way). The hint of a
// message's Messages cell is its whole reason, line breaks kept, while the
// pointer stays in that cell.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls/WinControlVirtual_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "System/GUID_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLErrCluster_y.h"

class TyXMLErrorTreeView;
class TVirtualStringTreeEx;

using TyXMLErrorTreeViewCreateMarkerEvent = std::function<void(TyXMLErrorTreeView* Sender, const Ref<IyXMLErr>& XMLErr,
                                                               Ref<IyGUID>& Marker, Ref<IyXMLErr>& XMLErrImproved)>;
using TyXMLErrorTreeViewDestroyAllMarkersEvent = std::function<void(TyXMLErrorTreeView* Sender, const String& URL)>;
using TyXMLErrorTreeViewJumpEvent =
    std::function<void(TyXMLErrorTreeView* Sender, const String& URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed,
                       const Ref<IyGUID>& Marker, bool FocusEditor)>;
using TyXMLErrorTreeViewOpenDocEvent = std::function<void(TyXMLErrorTreeView* Sender, const String& URL)>;
using TyXMLErrorTreeViewNotifyEvent = std::function<void(TyXMLErrorTreeView* Sender)>;

// One row: a list (grouped layout) or a message.
struct IyXMLErrorTreeViewItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3D0C9A71-6B2E-4F58-A1D7-94E2C05B8F16}");
  virtual Integer CompareItems(const Ref<IyXMLErrorTreeViewItem>& Item1, const Ref<IyXMLErrorTreeViewItem>& Item2) = 0;
  // Adds the row's lines of a copy, each ended by CR LF, as views of texts
  // the row keeps (valid while the row lives): a copy of many rows joins
  // the rows' texts and makes none.
  virtual void DumpForClipboard(std::vector<StringView>& Lines) = 0;
  // -1 for none.
  virtual Integer GetImageIndex(TColumnIndex Column) = 0;
  virtual String GetText(TColumnIndex Column) = 0;
  virtual Cardinal InitChildren() = 0;
  virtual void Jump(bool HyperAllowed, bool FocusEditor) = 0;
  virtual bool CanJump(bool HyperAllowed) = 0;
  virtual bool CanJumpAndIsError(bool HyperAllowed) = 0;
  virtual void OpenDoc() = 0;
  virtual bool CanOpenDoc() = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrorTreeViewItem);

// The column texts of a message row, also used by the copy.
struct IyXMLErrorTreeViewItemXMLErr : virtual IyXMLErrorTreeViewItem {
  static constexpr TGUID IID = MakeGUID("{A6E51F09-2C83-4D7B-9E40-7B1D3F6C2A95}");
  virtual TyXMLErrSeverity getColumn0Severity() = 0;
  virtual String getColumn1Description() = 0;
  virtual String getColumn2Details() = 0;
  virtual String getColumn2DetailsReasonDoc() = 0;
  virtual String getColumn3FileNameExt() = 0;
  virtual String getColumn3FileNameExtLocation() = 0;
  virtual Ref<IyXMLLocation> getColumn3Location() = 0;
  virtual String getColumn3Processor() = 0;
  virtual String getColumn3URL() = 0;
  virtual String getColumn3URLLocation() = 0;
  virtual Ref<IyXMLErr> getXMLErr() = 0;
  virtual Ref<IyGUID> getXMLMarker() = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrorTreeViewItemXMLErr);

// The one-line description of a reason: every CR LF, lone LF and lone CR
// becomes one space.
String XMLErrorTreeViewDescription(StringView Reason);
// A documentation link the user-interface host opens: a valid URL of the
// http, https, mailto or file scheme.
bool XMLErrorTreeViewCanOpenDoc(StringView ReasonDoc);
// The URL (or file name) with " Line" or " Line:Linepos" as known; empty
// without a URL.
String XMLErrorTreeViewLocationText(StringView URLOrName, const Ref<IyXMLLocation>& Location);

// Texts kept in blocks that never move: each Add answers a view that stays
// valid while the store lives. Texts added one after another lie next to
// each other while they fit in one block.
class TyXMLErrorCopyTexts {
 public:
  StringView Add(StringView Text);
  // The units of every text added, and all of them in the order added.
  size_t Size() const { return _Size; }
  void AppendTo(String& Text) const;

 private:
  static constexpr size_t BlockUnits = size_t(1) << 18;
  std::vector<std::unique_ptr<Char[]>> _Blocks;
  std::vector<size_t> _Filled;  // the units used of each block
  size_t _Capacity = 0;         // of the last block
  size_t _Size = 0;
};

class TyXMLErrorTreeView : public TWinControlWrapper {
 public:
  explicit TyXMLErrorTreeView(TWinControl* Owner);
  ~TyXMLErrorTreeView() noexcept override;

  virtual void Open(const Ref<IyXMLErrCluster>& XMLErrCluster, bool JumpToFirstErrorGranted);
  virtual void Open(const Ref<IyXMLErrs>& XMLErrs, bool JumpToFirstErrorGranted);
  virtual void Close();
  virtual void JumpToFirstError();
  virtual void SelectAll();
  virtual void CopyToClipboard();
  virtual bool CanCopyToClipboard();
  // The report Copy puts on the clipboard.
  String ClipboardText();

  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  virtual Ref<IyXMLErrCluster> getXMLErrCluster() { return _XMLErrCluster; }
  virtual bool getAutoJumpToFirstError() { return _AutoJumpToFirstError; }
  virtual void setAutoJumpToFirstError(bool Value) { _AutoJumpToFirstError = Value; }
  virtual TCustomImageList* getSeverityImages();
  virtual void setSeverityImages(TCustomImageList* Value);
  // The row object of a node (nil for none).
  Ref<IyXMLErrorTreeViewItem> ItemOf(PVirtualNode Node);
  bool IsFlat() { return _XMLErrCluster && _XMLErrCluster->getCount() == 1; }

  // Raised by the rows.
  virtual void DoCreateMarkerEvent(const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker, Ref<IyXMLErr>& XMLErrImproved);
  virtual void DoDestroyAllMarkersEvent(const Ref<IyXMLLocation>& Location);
  virtual void DoJumpEvent(PVirtualNode Node, bool HyperAllowed, bool FocusEditor);

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

  TyXMLErrorTreeViewCreateMarkerEvent OnCreateMarker;
  TyXMLErrorTreeViewDestroyAllMarkersEvent OnDestroyAllMarkers;
  TyXMLErrorTreeViewNotifyEvent OnFocusChanged;
  TyXMLErrorTreeViewJumpEvent OnJump;
  TyXMLErrorTreeViewOpenDocEvent OnOpenDoc;

 private:
  void HookEvents();
  void FitColumns();
  void ClearRows();
  bool CopyTextsHoldAllRows();

  TVirtualStringTreeEx* _TreeView = nullptr;
  bool _AutoJumpToFirstError = false;
  Ref<IyXMLErrCluster> _XMLErrCluster;
  // The copy lines of the rows made since the rows were last cleared; rows
  // hold it too, so a row kept past a clear keeps its lines.
  std::shared_ptr<TyXMLErrorCopyTexts> _CopyTexts = std::make_shared<TyXMLErrorCopyTexts>();
  // While every message row was made once, in the tree's order, and no sort
  // has moved a row since, _CopyTexts holds the copy of all rows as it
  // stands: a copy with every row selected takes it whole.
  bool _CopyTextsInTreeOrder = true;
  Integer _RowsMade = 0;
  Integer _LastList = 0, _LastMessage = -1;  // the last message row made
};
