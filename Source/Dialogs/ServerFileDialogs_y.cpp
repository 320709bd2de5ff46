/*
 * Runs one server form as an open, a choose-folder or a save dialog, which differ in the bottom
 * buttons they show. The save dialog also fills the form's encoding and newline lists from its own
 * fields before each run. Its select handlers write a choice back to those fields at once, so they
 * can have changed even when the result is 0.
 */
#include "Dialogs/ServerFileDialogs_y.h"

#include "Text/Codecs_y.h"
#include "Text/Encodings_y.h"

TyOpenFromFTPOrWebDAVServerDialog::TyOpenFromFTPOrWebDAVServerDialog()
    : _Form(std::make_unique<TFTPOrWebDAVServerDialog>(nullptr)) {
  _Form->SetCaption(u"");
  _Form->ShowBottomButtonsForOpen();
}

TyOpenFromFTPOrWebDAVServerDialog::~TyOpenFromFTPOrWebDAVServerDialog() = default;

Integer TyOpenFromFTPOrWebDAVServerDialog::ShowModal() { return _Form->Execute() ? 1 : 0; }

TyChooseFolderOnFTPOrWebDAVServerDialog::TyChooseFolderOnFTPOrWebDAVServerDialog() {
  _Form->ShowBottomButtonsForChoose();
}

// A fixed encoding still leaves the byte order or the BOM to choose: 1200 gives the two UTF-16
// entries, UTF-8 gives itself with and without BOM. Any other code page gives a single entry
// without BOM, fixed or not.
std::vector<TyServerSaveEncoding> ServerSaveEncodings(Cardinal CodePage, bool EncodingFixed) {
  const TyServerSaveEncoding UTF8{false, CodePageUTF8, u"UTF-8"}, UTF8BOM{true, CodePageUTF8, u"UTF-8 (with BOM)"},
      UTF16LE{true, 1200, u"Unicode"}, UTF16BE{true, 1201, u"Unicode big endian"};
  if (CodePage == 1200 || CodePage == 1201) {
    if (EncodingFixed) return {UTF16LE, UTF16BE};
    return {UTF8, UTF8BOM, UTF16LE, UTF16BE};
  }
  if (CodePage == CodePageUTF8) {
    if (EncodingFixed) return {UTF8, UTF8BOM};
    return {UTF8, UTF8BOM, UTF16LE, UTF16BE};
  }
  return {{false, CodePage, EncodingNameOfCodePage(CodePage)}};
}

TySaveToFTPOrWebDAVServerDialog::TySaveToFTPOrWebDAVServerDialog() { _Form->ShowBottomButtonsForSave(); }

Integer TySaveToFTPOrWebDAVServerDialog::ShowModal() {
  _Encodings = ServerSaveEncodings(CodePage, EncodingFixed);
  TComboBoxW* Encoding = _Form->EncodingComboBox;
  // With no handler set, refilling the list cannot change the fields that the selection below is
  // worked out from.
  Encoding->OnSelect = nullptr;
  Encoding->ItemsClear();
  Integer Selected = -1;
  for (size_t I = 0; I < _Encodings.size(); ++I) {
    Encoding->ItemsAdd(_Encodings[I].Name);
    // Both BOM and code page must match. Code page 1200 with BOM false matches no entry, so
    // nothing is selected and the fields stay as they are until the user picks one.
    if (Selected < 0 && _Encodings[I].BOM == BOM && _Encodings[I].CodePage == CodePage) Selected = Integer(I);
  }
  Encoding->setItemIndex(Selected);
  Encoding->OnSelect = [this](TComboBoxW*) { EncodingComboBoxSelect(); };

  TComboBoxW* Newlines = _Form->NewlinesComboBox;
  Newlines->OnSelect = nullptr;
  Newlines->ItemsClear();
  Newlines->ItemsAdd(NewlineMacText());
  Newlines->ItemsAdd(NewlineUnixText());
  Newlines->ItemsAdd(NewlineWindowsText());
  // These indexes follow the order in which the items were added, and NewlinesComboBoxSelect maps
  // them back, so all three must change together.
  Newlines->setItemIndex(NL == u"\r" ? 0 : NL == u"\n" ? 1 : NL == u"\r\n" ? 2 : -1);
  Newlines->OnSelect = [this](TComboBoxW*) { NewlinesComboBoxSelect(); };
  return _Form->Execute() ? 1 : 0;
}

void TySaveToFTPOrWebDAVServerDialog::EncodingComboBoxSelect() {
  const Integer I = _Form->EncodingComboBox->getItemIndex();
  if (I < 0 || I >= Integer(_Encodings.size())) return;
  BOM = _Encodings[size_t(I)].BOM;
  CodePage = _Encodings[size_t(I)].CodePage;
}

void TySaveToFTPOrWebDAVServerDialog::NewlinesComboBoxSelect() {
  switch (_Form->NewlinesComboBox->getItemIndex()) {
    case 0:
      NL = u"\r";
      break;
    case 1:
      NL = u"\n";
      break;
    case 2:
      NL = u"\r\n";
      break;
    default:
      break;
  }
}
