/*
 * Shows text in read-only editors and keeps a sample state in one of them. A load passes through
 * LoadReadOnly, which lifts the read-only state just for its duration. In TyPreviewer both a
 * finished load and a caret move end in UpdateErrorAndSelection, which puts the sample back and
 * guards itself against the moves it causes. The inner editor does not exist until
 * CreateWinControl has run, so a previewer must be constructed before it is given anything to
 * show.
 */
#include "XMLViews/Previewers_y.h"

#include "Coloring/ColoringManager_y.h"
#include "Controls/ClassRegistry_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "System/DesignHost_y.h"
#include "System/GUID_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"

namespace {

using Cmd = TxEditorCommand;

constexpr uint8_t PreviewMarginOptions = MarginOptionBit(TxMarginOption::moIndentGuides) |
                                         MarginOptionBit(TxMarginOption::moLineNumbers) |
                                         MarginOptionBit(TxMarginOption::moMarginVisible);

// Runs Load on the editor made writable for it; read-only again afterwards,
// whether the load succeeded or raised.
template <class TyLoad>
void LoadReadOnly(TxEditor& Editor, TyLoad Load) {
  Editor.setIsReadOnly(false);
  try {
    Load();
  } catch (...) {
    Editor.setIsReadOnly(true);
    throw;
  }
  Editor.setIsReadOnly(true);
}

}  // namespace

// --- TyPreviewer -------------------------------------------------------------

TWinControl* TyPreviewer::CreateWinControl() {
  _Editor = new TxEditor(this);
  _Editor->SetParent(this);
  _Editor->setBorderStyle(bsNone);
  _Editor->setIsReadOnly(true);
  _Editor->setAlwaysUseFocusedSelectionColor(true);
  _Editor->setHideHotHighlight(false);
  _Editor->setPreloadSyntax(false);
  _Editor->setScrollBars(TxControlScrollBars::ssNone);
  _Editor->OnLeave = [this](TxControl* Sender) { LeaveEvent(Sender); };
  _Editor->OnMoveTo = [this](TxEditor* Sender, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                             const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) { MoveToEvent(Sender); };
  return _Editor;
}

// The options are set after the base has made the window. At design time the method returns early
// and the editor keeps the option sets it already had.
void TyPreviewer::CreateWnd() {
  TWinControlWrapper::CreateWnd();
  if (DesignHost()->IsDesignTime()) return;
  _Editor->setHighlightingOptions(hoHighlightText);
  _Editor->setIndentationOptions(0);
  _Editor->setMarginOptions(PreviewMarginOptions);
  _Editor->setTextOptions(0);
  _Editor->setXMLCompletionOptions(0);
}

void TyPreviewer::Preview(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, const Ref<IyBufferedInputStream>& Stream,
                          bool IsText) {
  // _IsText changes only once the load has returned, so a load that raises leaves the old kind in
  // force. A move-to event during the load would still see the old kind; the explicit update below
  // then sets the state for the new one.
  LoadReadOnly(*_Editor, [&] { _Editor->LoadBufferedInputStream(BaseURL, BaseURLIsReal, Stream); });
  _IsText = IsText;
  UpdateErrorAndSelection();
}

void TyPreviewer::Preview(const Ref<IyURL>& URL, bool IsText) {
  // The stream is opened while the arguments are evaluated, so a failure comes before the editor
  // is made writable or _IsText is touched.
  Preview(URL, true, FileSystems()->OpenBufferedInputStream(URL), IsText);
}

void TyPreviewer::UpdateErrorAndSelection() {
  if (_Updating) return;
  _Updating = true;
  try {
    if (_IsText) {
      // The sample markers are the preview's only markers: made anew, not
      // piled up by every click.
      _Editor->DestroyAllMarkers();
      struct TySample {
        Integer Line;
        TyXMLErrSeverity Severity;
      };
      for (const TySample& S : {TySample{2, errError}, TySample{3, errInfo}, TySample{4, errWarning}}) {
        Ref<IyGUID> Marker;
        _Editor->CreateMarker(New<CyXMLLocation>(u"", S.Line, 1), true,
                              New<CyXMLErr>(New<CyXMLLocation>(u"", S.Line, 1), u"", S.Severity), Marker);
      }
      // From line 3, position 6 to line 10, position 8 (the command takes
      // column before line).
      _Editor->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(6), Int64(3), Int64(8), Int64(10)}));
    } else {
      // Runs after caret moves too, so in a document the caret returns to the beginning whenever
      // it is moved.
      _Editor->Exec(NewEditorCMD(Cmd::cmdMoveCaretToBeginOfDocument));
    }
  } catch (...) {
    // Without this reset a single failure would leave the flag set, and every later call would
    // return at the guard above.
    _Updating = false;
    throw;
  }
  _Updating = false;
}

void TyPreviewer::LeaveEvent(TxControl*) { _Editor->setAlwaysUseFocusedSelectionColor(true); }

void TyPreviewer::MoveToEvent(TxEditor*) { UpdateErrorAndSelection(); }

// --- TyPreviewerHelper -------------------------------------------------------

void TyPreviewerHelper::Synchronize(bool Reset) {
  TyModelM::Synchronize(Reset);
  if (!getSynchronizing()) return;
  // The colours are invalidated before the editor, so that its repaint meets the new ones.
  GetColoringManager()->Invalidate(false);
  // A previewer may be unbound, or bound before its inner editor is made; both are skipped.
  if (_Previewer && _Previewer->getEditor()) _Previewer->getEditor()->Invalidate();
}

// --- TyXMLPreviewer ----------------------------------------------------------

TWinControl* TyXMLPreviewer::CreateWinControl() {
  _Editor = new TxEditor(this);
  _Editor->SetParent(this);
  _Editor->setBorderStyle(bsNone);
  _Editor->setIsReadOnly(true);
  return _Editor;
}

void TyXMLPreviewer::CreateWnd() {
  TWinControlWrapper::CreateWnd();
  // The wrapper hands its own group to the editor it makes; this one is
  // the second group's.
  setColorGroup(colGroupB);
  if (DesignHost()->IsDesignTime()) return;
  _Editor->setHighlightingOptions(hoHighlightText);
  _Editor->setIndentationOptions(IndentationOptionBit(TxIndentationOption::ioAutoDetect) |
                                 IndentationOptionBit(TxIndentationOption::ioIndentOnEnter) |
                                 IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter));
  _Editor->setMarginOptions(PreviewMarginOptions);
  _Editor->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo) | TextOptionBit(TxTextOption::toFolding));
  // Sets the low sixteen bits and clears one: every completion option held in those bits is on
  // except coLearnStructure. An option added later within the sixteen bits is switched on here as
  // well.
  _Editor->setXMLCompletionOptions(
      static_cast<TxXMLCompletionOptions>(0xFFFFu & ~XMLCompletionOptionBit(TxXMLCompletionOption::coLearnStructure)));
}

void TyXMLPreviewer::Preview(StringView Text) {
  LoadReadOnly(*_Editor, [&] { _Editor->LoadText(Text); });
}

void TyXMLPreviewer::CopyToClipboard() { _Editor->Exec(NewEditorCMD(Cmd::cmdCopyToClipboard)); }

bool TyXMLPreviewer::CanCopyToClipboard() {
  // The editor is asked at each call and nothing is cached here, so the answer follows its present
  // state.
  return VariantToBoolean(_Editor->Query(TxEditorQuery::cmdCanCopyToClipboard));
}

// --- Registration --------------------------------------------------------------

namespace {

// Registers T under Name once. A name already known is left as it is, so RegisterPreviewerClasses
// can be called again without effect.
template <class T>
void RegisterPreviewerClass(StringView Name) {
  if (FindClass(Name)) return;
  TyClassInfo I = ControlClassInfo<T>(Name, u"", false);
  // Construct runs before the object is handed out, because the constructor alone leaves _Editor
  // null and Preview uses it unchecked.
  I.Create = [](TWinControl* Owner) -> void* {
    auto* C = new T(Owner);
    C->Construct();
    return C;
  };
  RegisterClass(I);
}

}  // namespace

void RegisterPreviewerClasses() {
  RegisterPreviewerClass<TyPreviewer>(u"TyPreviewer");
  RegisterPreviewerClass<TyXMLPreviewer>(u"TyXMLPreviewer");
}
