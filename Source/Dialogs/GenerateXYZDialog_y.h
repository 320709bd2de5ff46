// The dialog behind "Generate DTD from Sample XML", "Generate Relax NG
// Schema from Sample XML" and "Generate XML Schema from Sample XML": the
// sample documents to learn from and the output file. The output is
// proposed from the first sample (beside it for a local file, on the
// desktop otherwise) every time the first sample changes; a path typed by
// the user stays while the first sample stays.
//
// OK is refused for an output that is one of the samples (the conversion
// would overwrite what it reads) and asks the replace question for an
// existing file; only Yes closes the dialog with OK.
//
// Main thread only.
#pragma once

#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/WindowServices_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "IO/Path_y.h"
#include "IO/URLs_y.h"

class TyGenerateXYZDialog : public TyDesignedDialog {
 public:
  explicit TyGenerateXYZDialog(TWinControl* Owner);
  ~TyGenerateXYZDialog() override;

  TLabelW* ElementsLabel = nullptr;
  TListViewW* XMLFilesListView = nullptr;
  TPushButtonW* AddXMLFileButton = nullptr;
  TPushButtonW* RemoveXMLFileButton = nullptr;
  TEditW* OutputPathEdit = nullptr;
  Ref<CyTimer> UpdateTimer;

  // The output file extension without the dot ("dtd", "rng", "xsd").
  String getOutputFormat() const { return _OutputFormat; }
  void setOutputFormat(StringView Value) { _OutputFormat = String(Value); }

  // The samples: rows of paths or URLs in user form.
  void ClearInputs();
  void AddInput(StringView PathOrURL);
  Integer getInputCount() { return XMLFilesListView->getCount(); }
  String getInput(Integer Index) { return XMLFilesListView->getItem(Index)->getCaptionW(0); }

  TModalResult ShowModal();
  void FormShow();
  void UpdateControls() override;
  // The timer's step: a new first sample proposes the output anew.
  void UpdateTimerStep();

  Ref<IyURLs> getInputURLs();
  // Nil when the text is no path.
  Ref<IyPath> getOutputPath();
  Ref<IyURL> getOutputURL();
  // The proposed output, nil when none can be proposed.
  Ref<IyURL> GenerateURL();
  Ref<IyPath> GeneratePath();

  // The OK rules (at least one sample, an output path naming a file).
  bool CanOK();
  // The checks of OK: refuses an output that is a sample, asks before
  // replacing an existing file; true when the dialog may close.
  bool ConfirmOutput();
  void OKActionExecute();
  void AddActionExecute();
  void RemoveActionExecute();
  void DropURLs(const std::vector<String>& URLs);

  TWinControl* getDefaultFocus() override { return XMLFilesListView; }

 private:
  String _OutputFormat;
  String _InputURL;
  bool _Proposed = false;
  String _InitialLocalDirStorage;
};

// The message of an output that is one of the samples.
inline constexpr StringView GenerateOutputIsSampleMessage =
    u"%s\r\n\r\nThe output file is one of the sample XML files. Choose another output file.";
