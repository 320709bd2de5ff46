// TxEditor's captions, identity, colours and the questions menus ask.
#include "Collections/Fast/FastList_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/EditorPrivate_xT.h"
#include "IO/CommandPrompt_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "IO/UTFUser_y.h"
#include "Text/E2U_y.h"

Ref<IyURL> TxEditor::ProgramFolderFileURL(StringView FileName) {
  const String Program = GetCommandPrompt()->getModuleFileName();
  return New<CyURL>(CyPathSyntax::ToURLSyntax(CyPathSyntax::Combine(Program, FileName)));
}

String TxEditor::getGUID() { return ProgramFolderFileURL(_Private->_GUID + u".xml")->getToStr(); }

String TxEditor::getCaptionLong() {
  if (getURLIsReal()) return CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(getURL());
  return CyUTFDisplay::DisplayURL(getURL(), TyURLParts{urlFileName, urlFileExt}, TyURLParts{});
}

String TxEditor::getCaptionShortUSER() {
  if (!getURLIsReal()) return getCaptionLong();
  return CyUTFDisplay::DisplayURL(getURL(), TyURLParts{urlFileName, urlFileExt, urlFragment},
                                  TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders});
}

String TxEditor::getFileNameExtUSER() {
  const Ref<IyURL> URL = getURL();
  const String Part =
      getURLIsReal() ? URL->getParts(TyURLParts{urlFileName, urlFileExt}) : URL->getParts(TyURLParts{urlFileExt});
  return CyUTFUserPart::__OUTPUT__(Part, GetURLEncodingByProtocol(URL->getToStr()));
}

bool TxEditor::getIsLocalOrNetworkURL() { return CyURLSyntax::IsLocalOrNetworkURL(getURL()->getToStr()); }

TColor TxEditor::getColor() { return getEditorColoring()->getTextNormal()->getBackgroundColor(); }

bool TxEditor::getCanAutomaticValidate() {
  switch (getFiletypeID()) {
    case idDTD:
    case idJSON:
    case idRelaxNCSchema:
    case idXML:
      return !getPanic();
    default:
      return false;
  }
}

bool TxEditor::getCanCopyToClipboard() { return VariantToBoolean(Query(TxEditorQuery::cmdCanCopyToClipboard)); }

// --- Indentation and snippets ---------------------------------------------

bool TxEditor::ChangeIndent(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) {
  return _Private->_MarkupDocument->ChangeIndent__2__(Line, Source, Target) != 0;
}

bool TxEditor::ChangeIndent(Integer Line, StringView Source, StringView Target) {
  const Ref<IyFastStringList> S = New<CyFastStringList>(), T = New<CyFastStringList>();
  S->InsertAtEnd(String(Source));
  T->InsertAtEnd(String(Target));
  return ChangeIndent(Line, S, T);
}

void TxEditor::Snippet(StringView SnippetText) {
  if (HandleAllocated() && CanFocus()) SetFocus();
  const String Text = CyE2U::Unescape(SnippetText, etWhitespace, getNL());
  std::vector<String> Parts(1);
  for (Char C : Text) {
    if (C == u'|') Parts.emplace_back();
    else Parts.back() += C;
  }
  if (Parts.size() > 2) return;
  const TxEditorBlockUpdates Undo = BlockUpdates({TxEditorBlockUpdate::BlockUpdateUndoRedo});
  BeginBlockUpdate(Undo, u"Snippet");
  try {
    if (Parts.size() == 1) {
      setSelectedText(Parts[0]);
    } else if (!getSelectedTextIsEmpty()) {
      setSelectedText(Parts[0] + getSelectedText() + Parts[1]);
    } else {
      const Integer C = getCharOffset(), L = getLine();
      setSelectedText(Parts[1]);
      Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(C), Int64(L), false, true}));
      setSelectedText(Parts[0]);
    }
  } catch (...) {
    EndBlockUpdate(Undo);
    throw;
  }
  EndBlockUpdate(Undo);
}

// The accessors of the members whose types the public header only names.
Ref<CyEditorInMemory> TxEditor::getCachedSnapshot() {
  std::lock_guard<std::mutex> G(_Private->_LockEditorInMemoryGuard);
  return _Private->_LockEditorInMemory;
}
Integer TxEditor::getLine() { return _Private->_MarkupSelection->getRect32().Top; }
Integer TxEditor::getCharOffset() { return _Private->_MarkupSelection->getRect32().Left; }
Integer TxEditor::getLine2() { return _Private->_MarkupSelection->getRect32().Bottom; }
Integer TxEditor::getCharOffset2() { return _Private->_MarkupSelection->getRect32().Right; }
Ref<IxMarkupDocument> TxEditor::getMarkupDocument() { return _Private->_MarkupDocument; }
Ref<IxMarkupSelection> TxEditor::getMarkupSelection() { return _Private->_MarkupSelection; }
Ref<IyLock> TxEditor::getLock() { return _Private->_Lock; }
Ref<IyLineMapper> TxEditor::getLineMapper() { return _Private->_LineMapper; }
Ref<IyWrapInfoCache> TxEditor::getWrapInfoCache() { return _Private->_WrapInfoCache; }
Ref<IyCaret> TxEditor::getCaret() { return _Private->_Caret; }
bool TxEditor::getIsReadOnly() { return _Private->_MarkupDocument->getIsReadOnly(); }
void TxEditor::setIsReadOnly(bool IsReadOnly) { _Private->_MarkupDocument->setIsReadOnly(IsReadOnly); }
String TxEditor::getNL() { return _Private->_MarkupDocument->getNL(); }
String TxEditor::getMIME() { return _Private->_MarkupDocument->getMIME(); }
bool TxEditor::getIsDirty() { return _Private->_MarkupDocument->getIsDirty(); }
bool TxEditor::getIsSingleLineOnly() { return _Private->_MarkupDocument->getIsSingleLineOnly(); }
void TxEditor::setIsSingleLineOnly(bool V) { _Private->_MarkupDocument->setIsSingleLineOnly(V); }
String TxEditor::getSelectedText() { return _Private->_MarkupSelection->getText(); }
bool TxEditor::getSelectedTextIsEmpty() { return _Private->_MarkupSelection->getIsEmpty(); }
bool TxEditor::getFullTextIsEmpty() { return _Private->_MarkupDocument->getIsEmpty(); }
String TxEditor::getText(Integer C1, Integer L1, Integer C2, Integer L2) {
  return _Private->_MarkupDocument->getText(_Private->_MarkupDocument->CreateMarkupPoint(C1, L1),
                                            _Private->_MarkupDocument->CreateMarkupPoint(C2, L2));
}
bool TxEditor::getCanFormatDocument() {
  return !getIsReadOnly() && (getFiletypeID() == idJSON || getFiletypeID() == idXML);
}
bool TxEditor::getCanSmartIndentDocument() { return !getIsReadOnly() && getFiletypeID() == idXML; }
bool TxEditor::getCanClearAllBookmarks() { return _Private->_MarkupSelection->CanClearAllBookmarks(); }
bool TxEditor::getCanCreateBookmark(Integer Bookmark) {
  return _Private->_MarkupSelection->CanCreateBookmark(Bookmark);
}
bool TxEditor::getCanGoToBookmark(Integer Bookmark) { return _Private->_MarkupSelection->CanGoToBookmark(Bookmark); }
Ref<IxEditorCMDInterpreter> TxEditor::getEditorCMDInterpreterAC() { return _Private->_EditorCMDInterpreterAC; }
Ref<IxEditorCMDInterpreter> TxEditor::getEditorCMDInterpreterCC() { return _Private->_EditorCMDInterpreterCC; }
Ref<IxEditorCMDInterpreter> TxEditor::getEditorCMDInterpreterED() { return _Private->_EditorCMDInterpreterED; }
void TxEditor::setEditorCMDInterpreterAC(const Ref<IxEditorCMDInterpreter>& I) {
  _Private->_EditorCMDInterpreterAC = I;
}
void TxEditor::setEditorCMDInterpreterCC(const Ref<IxEditorCMDInterpreter>& I) {
  _Private->_EditorCMDInterpreterCC = I;
}
void TxEditor::setEditorCMDInterpreterED(const Ref<IxEditorCMDInterpreter>& I) {
  _Private->_EditorCMDInterpreterED = I;
}
void TxEditor::CheckFiletypeAfterLoad() { UpdateFiletype(true, foFull); }
void TxEditor::CheckFiletypeAfterSave() { UpdateFiletype(false, foFull); }
void TxEditor::UpdateFiletypeAfterChangeInSettings() { UpdateFiletype(true, foFull); }
const TxFiletypeTools& TxEditor::getFiletypeTools() const { return _Private->_FiletypeTools; }
Ref<IyLineColoring> TxEditor::getLineColoring() { return _Private->_LineColoring; }
Ref<IxXMLParser> TxEditor::getXMLParser() {
  return _Private->_LineColoring ? _Private->_LineColoring->getXMLParser() : nullptr;
}
Ref<IxMarkupMarkers> TxEditor::getMarkupMarkers() { return _Private->_MarkupMarkers; }
Ref<IxTextItems> TxEditor::getTextItems() { return _Private->_TextItems; }
void TxEditor::setEditorColoring(const Ref<IyEditorColoring>& EditorColoring) {
  _Private->_EditorColoring = EditorColoring;
  if (_Private->_FiletypeTools.LineColoring == TxLineColoringKind::lcText)
    _Private->_LineColoring = CreateLineColoring(_Private->_FiletypeTools);
}
void TxEditor::setLineColoring(const Ref<IyLineColoring>& LineColoring) { _Private->_LineColoring = LineColoring; }
void TxEditor::setMover(const Ref<IxMover>& Mover) { _Private->_Mover = Mover; }
Ref<IxSelectionExpander> TxEditor::getSelectionExpander() { return _Private->_SelectionExpander; }
Ref<IxXMLSmartCompletion> TxEditor::getXMLSmartCompletion() { return _Private->_XMLSmartCompletion; }
Ref<IxOLEActiveTextDragDropListener> TxEditor::getOLEActiveTextDragDropListener() const {
  return _Private->_OLEActiveTextDragDropListener;
}
Ref<IxOLEPassiveTextDragDropListener> TxEditor::getOLEPassiveTextDragDropListener() const {
  return _Private->_OLEPassiveTextDragDropListener;
}
void TxEditor::ForgetPaintedRow() { _Private->_PaintedRow.Valid = false; }
bool TxEditor::getCanNavigateXML() { return !getPanic() && getFiletypeID() == idXML; }
