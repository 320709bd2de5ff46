// The three uses of the server file dialog: open files, save a file (with
// its encoding and line breaks), choose folders. Each owns one form, sets it
// up once for its use and forwards its properties; ShowModal answers 1 when
// the form gave an answer, else 0. The dialog registry keeps one open and
// one save component per caller. Main thread only.
#pragma once

#include <memory>

#include "Dialogs/FTPOrWebDAVServerDialog_y.h"

class TyOpenFromFTPOrWebDAVServerDialog {
 public:
  TyOpenFromFTPOrWebDAVServerDialog();
  virtual ~TyOpenFromFTPOrWebDAVServerDialog();
  virtual Integer ShowModal();
  TFTPOrWebDAVServerDialog* getFTPOrWebDAVServerDialog() { return _Form.get(); }
  String getCaptionW() { return _Form->Caption(); }
  void setCaptionW(StringView Value) { _Form->SetCaption(Value); }
  String getFilterW() { return _Form->getFilterW(); }
  void setFilterW(StringView Value) { _Form->setFilterW(Value); }
  Integer getFilterIndex() { return _Form->getFilterIndex(); }
  void setFilterIndex(Integer Value) { _Form->setFilterIndex(Value); }
  String getInitialFolder() { return _Form->getInitialFolder(); }
  void setInitialFolder(StringView Value) { _Form->setInitialFolder(Value); }
  std::string* getInitialFolderStorage() { return _Form->getInitialFolderStorage(); }
  void setInitialFolderStorage(std::string* Value) { _Form->setInitialFolderStorage(Value); }
  const TyArrayOfString& getURLs() { return _Form->getURLs(); }

 protected:
  std::unique_ptr<TFTPOrWebDAVServerDialog> _Form;
};

class TyChooseFolderOnFTPOrWebDAVServerDialog : public TyOpenFromFTPOrWebDAVServerDialog {
 public:
  TyChooseFolderOnFTPOrWebDAVServerDialog();
};

// One encoding the save dialog offers.
struct TyServerSaveEncoding {
  bool BOM;
  Cardinal CodePage;
  String Name;
};
// The encodings offered for a document in CodePage: UTF-16 gives UTF-8 and
// UTF-8 with BOM (unless EncodingFixed), then UTF-16 LE and BE with BOM;
// UTF-8 gives its two forms, then (unless fixed) the two UTF-16; any other
// code page itself alone.
std::vector<TyServerSaveEncoding> ServerSaveEncodings(Cardinal CodePage, bool EncodingFixed);

class TySaveToFTPOrWebDAVServerDialog : public TyOpenFromFTPOrWebDAVServerDialog {
 public:
  TySaveToFTPOrWebDAVServerDialog();
  // Fills the encoding and newline boxes from BOM, CodePage, EncodingFixed
  // and NL, then runs the form.
  Integer ShowModal() override;
  void EncodingComboBoxSelect();
  void NewlinesComboBoxSelect();
  String getDefaultFileNameW() { return _Form->getDefaultFileNameW(); }
  void setDefaultFileNameW(StringView Value) { _Form->setDefaultFileNameW(Value); }
  String getFirstURL() { return _Form->getFirstURL(); }

  bool BOM = false;
  Cardinal CodePage = 65001;
  bool EncodingFixed = false;
  String NL = u"\r\n";

 private:
  std::vector<TyServerSaveEncoding> _Encodings;
};
