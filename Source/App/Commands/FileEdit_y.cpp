// Editing and refactoring commands of a document: the structural edits go
// to the editor's refactoring service (a new one for every call), the rest
// to the editor itself.
#include <vector>

#include "App/Commands/File_y.h"
#include "App/Commands/FileEdit_y.h"
#include "App/Commands/Files_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/FoldingService_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "XML/XMLNames_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// The two rename dialogs: an old and a new name.
constexpr StringView FileEditRenameLayout =
    u"<Dialog Width=\"413\" Height=\"168\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">\n"
    u"  <LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>\n"
    u"  <EditW Left=\"8\" Top=\"24\" Width=\"389\" Height=\"21\" Name=\"OldValue\" Text=\"[RUNTIME]\"/>\n"
    u"  <LabelW Left=\"8\" Top=\"48\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>\n"
    u"  <EditW Left=\"8\" Top=\"64\" Width=\"389\" Height=\"21\" Name=\"NewValue\" Text=\"[RUNTIME]\"/>\n"
    u"  <PushButtonW Left=\"212\" Top=\"104\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
    u"OnClick=\"OK\"/>\n"
    u"  <PushButtonW Left=\"310\" Top=\"104\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
    u"OnClick=\"Cancel\"/>\n"
    u"</Dialog>";

// The surround dialog: one name.
constexpr StringView FileEditSurroundLayout =
    u"<Dialog Width=\"413\" Height=\"128\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">\n"
    u"  <LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>\n"
    u"  <EditW Left=\"8\" Top=\"24\" Width=\"389\" Height=\"21\" Name=\"NewValue\" Text=\"[RUNTIME]\"/>\n"
    u"  <PushButtonW Left=\"212\" Top=\"64\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
    u"OnClick=\"OK\"/>\n"
    u"  <PushButtonW Left=\"310\" Top=\"64\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
    u"OnClick=\"Cancel\"/>\n"
    u"</Dialog>";

// The editor of a command, or CyNoDocumentException when the page is gone.
TxEditor& FileEditEditor(TxEditor* Editor) {
  if (Editor == nullptr) throw CyNoDocumentException();
  return *Editor;
}

// The enabling rule of the structural commands: the editor has the
// keyboard focus and (unless ReadOnlyAllowed) can be changed; only then is
// the refactoring service asked.
Ref<IxXMLRefactory> FileEditRefactoryIfAllowed(TxEditor* Editor, bool ReadOnlyAllowed) {
  if (Editor == nullptr || !Editor->Focused()) return nullptr;
  if (!ReadOnlyAllowed && Editor->getIsReadOnly()) return nullptr;
  return Editor->getXMLRefactory();
}

Ref<IxXMLRefactory> FileEditRefactory(TxEditor* Editor) {
  const Ref<IxXMLRefactory> Refactory = FileEditEditor(Editor).getXMLRefactory();
  if (Refactory == nullptr) throw QuillException(u"The document has no refactoring service.");
  return Refactory;
}

// Shows a name dialog with its fields emptied; false on Cancel, else the
// fields' texts in Values (in the order of Fields).
bool FileEditAskNames(const TGUID& GUID, StringView Caption, StringView Layout, const std::vector<String>& Args,
                      const std::vector<StringView>& Fields, std::vector<String>& Values) {
  const Ref<IyDialog> Dialog = CreateDialog(GUID, Caption, Layout, Args);
  for (StringView Field : Fields) Dialog->setValue(Field, u"");
  if (!Dialog->Execute()) return false;
  Values.clear();
  for (StringView Field : Fields) Values.push_back(Dialog->getValue(Field));
  return true;
}

// A name written as an element's name must be an XML name: anything else
// (the empty text, blanks, markup characters) would break the markup. A
// refused name is reported and nothing is changed.
bool FileEditElementNameAccepted(StringView Name) {
  if (CyXMLNames::IsName(Name)) return true;
  MessageBoxFormatOK(InvalidElementNameMessage, {Name}, tmbWarning);
  return false;
}

// A new prefix must be an NCName, or empty for the default namespace;
// "xml" and "xmlns" are bound by the namespace rules and cannot be
// declared, so renaming to them would leave the document broken. A
// refused prefix is reported and nothing is changed.
bool FileEditPrefixAccepted(StringView Prefix) {
  if (Prefix.empty()) return true;
  if (CyXMLNames::IsNCName(Prefix) && Prefix != u"xml" && Prefix != u"xmlns") return true;
  MessageBoxFormatOK(InvalidNamespacePrefixMessage, {Prefix}, tmbWarning);
  return false;
}

// A prefix as typed: every ":" removed ("a:" and "a" are the same prefix).
String FileEditPrefix(StringView Typed) {
  String Prefix;
  for (Char C : Typed)
    if (C != u':') Prefix += C;
  return Prefix;
}

// "one <singular>" for 1, "<n> <plural>" otherwise (also for 0).
String FileEditCountText(Integer Count, StringView One, StringView Many) {
  return Count == 1 ? String(One) : FormatText(Many, {Count});
}

// The error box of the formatting notes and failures.
void FileEditErrorBox(StringView Text) { ShowExceptionBox(QuillException(String(Text))); }

}  // namespace

String DeclarationsCountText(Integer Count) { return FileEditCountText(Count, u"one declaration", u"%d declarations"); }
String ElementsCountText(Integer Count) { return FileEditCountText(Count, u"one element", u"%d elements"); }

// The structural commands: each query follows the enabling rule, each
// command runs the service's command of the same name (which does nothing
// where its own test fails).
#define TAVRIX_FILE_REFACTORING(NAME, READONLY)                                              \
  bool TxFile::Can##NAME() {                                                                 \
    const Ref<IxXMLRefactory> Refactory = FileEditRefactoryIfAllowed(getEditor(), READONLY); \
    return Refactory != nullptr && Refactory->Can##NAME();                                   \
  }                                                                                          \
  void TxFile::NAME() { FileEditRefactory(getEditor())->NAME(); }

TAVRIX_FILE_REFACTORING(CommentSelection, false)
TAVRIX_FILE_REFACTORING(UncommentSelection, false)
TAVRIX_FILE_REFACTORING(RemoveElementTags, false)
TAVRIX_FILE_REFACTORING(JoinElements, false)
TAVRIX_FILE_REFACTORING(SplitElement, false)
TAVRIX_FILE_REFACTORING(DeleteAttributes, false)
TAVRIX_FILE_REFACTORING(DeleteAttribute, false)
TAVRIX_FILE_REFACTORING(CopyTextInSelection, true)
TAVRIX_FILE_REFACTORING(DeleteTextInSelection, false)
TAVRIX_FILE_REFACTORING(LowercaseTextInSelection, false)
TAVRIX_FILE_REFACTORING(UppercaseTextInSelection, false)
#undef TAVRIX_FILE_REFACTORING

bool TxFile::CanSurroundWithElementTags() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactoryIfAllowed(getEditor(), false);
  return Refactory != nullptr && Refactory->CanSurroundWithElementTags();
}

void TxFile::SurroundWithElementTags() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactory(getEditor());
  std::vector<String> Values;
  if (!FileEditAskNames(SurroundWithElementTagsDialogGUID, SurroundWithElementTagsCaption, FileEditSurroundLayout,
                        {u"Element name", u"OK", u"Cancel"}, {u"NewValue"}, Values))
    return;
  if (!FileEditElementNameAccepted(Values[0])) return;
  Refactory->SurroundWithElementTags(Values[0]);
}

bool TxFile::CanRenameElements() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactoryIfAllowed(getEditor(), false);
  return Refactory != nullptr && Refactory->CanRenameElements();
}

void TxFile::RenameElements() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactory(getEditor());
  std::vector<String> Values;
  if (!FileEditAskNames(RenameElementsDialogGUID, RenameElementsCaption, FileEditRenameLayout,
                        {u"Old element name", u"New element name", u"OK", u"Cancel"}, {u"OldValue", u"NewValue"},
                        Values))
    return;
  const String& OldName = Values[0];
  const String& NewName = Values[1];
  Integer Count = 0;
  if (!OldName.empty() && !NewName.empty()) {
    if (!FileEditElementNameAccepted(NewName)) return;
    Refactory->RenameElements(OldName, NewName, Count);
  }
  if (Count == 0) MessageBoxOK(NoElementsRenamedMessage, tmbInformation);
  else if (Count == 1) MessageBoxOK(OneElementRenamedMessage, tmbInformation);
  else MessageBoxFormatOK(ElementsRenamedMessage, {Count}, tmbInformation);
}

bool TxFile::CanRenameNamespacePrefix() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactoryIfAllowed(getEditor(), false);
  return Refactory != nullptr && Refactory->CanRenameNamespacePrefix();
}

void TxFile::RenameNamespacePrefix() {
  const Ref<IxXMLRefactory> Refactory = FileEditRefactory(getEditor());
  std::vector<String> Values;
  if (!FileEditAskNames(RenameNamespacePrefixDialogGUID, RenameNamespacePrefixCaption, FileEditRenameLayout,
                        {u"Old namespace prefix", u"New namespace prefix", u"OK", u"Cancel"},
                        {u"OldValue", u"NewValue"}, Values))
    return;
  const String OldPrefix = FileEditPrefix(Values[0]);
  const String NewPrefix = FileEditPrefix(Values[1]);
  if (OldPrefix == NewPrefix) return;
  if (!FileEditPrefixAccepted(NewPrefix)) return;
  Integer DeclCount = 0, ElementsCount = 0;
  Refactory->RenameNamespacePrefix(OldPrefix, NewPrefix, DeclCount, ElementsCount);
  if (DeclCount == 0 && ElementsCount == 0) {
    MessageBoxFormatOK(PrefixNotFoundMessage, {OldPrefix}, tmbInformation);
    return;
  }
  MessageBoxFormatOK(PrefixRenamedMessage,
                     {OldPrefix, NewPrefix, DeclarationsCountText(DeclCount), ElementsCountText(ElementsCount)},
                     tmbInformation);
}

// Formatting and indenting.

bool TxFile::CanFormatDocument() {
  TxEditor* Editor = getEditor();
  return Editor != nullptr && Editor->getCanFormatDocument();
}

void TxFile::FormatDocument() {
  TxEditor& Editor = FileEditEditor(getEditor());
  bool Changed = false;
  String Error;
  if (!Editor.FormatDocument(true, Editor.getXMLFormattingOptions(), Changed, Error)) {
    // The editor's reason first, then the check fills the error views.
    FileEditErrorBox(Error);
    if (_Files->CanCheckWellformedness()) _Files->CheckWellformedness();
    return;
  }
  if (!Changed) FileEditErrorBox(FormatText(AlreadyFormattedMessage, {getCaptionShortUSER()}));
}

bool TxFile::CanSmartIndentDocument() {
  TxEditor* Editor = getEditor();
  return Editor != nullptr && Editor->getCanSmartIndentDocument();
}

void TxFile::SmartIndentDocument() {
  TxEditor& Editor = FileEditEditor(getEditor());
  bool Changed = false;
  Editor.SmartIndentDocument(Changed);
  if (!Changed) FileEditErrorBox(FormatText(AlreadyIndentedMessage, {getCaptionShortUSER()}));
}

bool TxFile::CanSmartIndentSelectedLines() {
  TxEditor* Editor = getEditor();
  return Editor != nullptr && Editor->getCanSmartIndentSelectedLines();
}

void TxFile::SmartIndentSelectedLines() {
  bool Changed = false;
  FileEditEditor(getEditor()).SmartIndentSelectedLines(Changed);
}

// Snippets, folding and zoom.

bool TxFile::CanSnippet() {
  TxEditor* Editor = getEditor();
  return Editor != nullptr && Editor->getCanSnippet();
}

void TxFile::Snippet(StringView SnippetText) { FileEditEditor(getEditor()).Snippet(SnippetText); }

bool TxFile::CanExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) {
  TxEditor* Editor = getEditor();
  if (Editor == nullptr) return false;
  const Ref<IyFoldingService> Folding = Editor->getFoldingService();
  return Folding != nullptr &&
         Folding->getCanExecute(Operation, Selection, Editor->getMarkupSelection()->getMarkupPoint1());
}

void TxFile::ExecuteFoldingService(TyFoldingOperation Operation, TyFoldingSelection Selection) {
  TxEditor& Editor = FileEditEditor(getEditor());
  const Ref<IyFoldingService> Folding = Editor.getFoldingService();
  if (Folding != nullptr) Folding->Execute(Operation, Selection, Editor.getMarkupSelection()->getMarkupPoint1());
}

bool TxFile::CanZoomIn() { return getEditor() != nullptr; }
bool TxFile::CanZoomOut() { return getEditor() != nullptr; }
bool TxFile::CanResetZoom() { return getEditor() != nullptr; }

// The editor clamps the zoom to its range.
void TxFile::ZoomIn() {
  TxEditor& Editor = FileEditEditor(getEditor());
  Editor.setFontZoom(Editor.getFontZoom() + 1);
}
void TxFile::ZoomOut() {
  TxEditor& Editor = FileEditEditor(getEditor());
  Editor.setFontZoom(Editor.getFontZoom() - 1);
}
void TxFile::ResetZoom() { FileEditEditor(getEditor()).setFontZoom(0); }
