// The local open and save dialogs: components over the GUI's file dialog
// host (Platform/Gui/FileDialog_y), one shared instance of each kept by the
// dialog registry (Dialogs_xT), which prepares it before every use.
//
// - TOpenFileDialog: one or several existing files (the Open command and
//   the browse buttons of the dialogs).
// - TSaveFileDialog: a name to save under (the project's Save As).
// - TSaveFileDialogForXMLFiles: the Save As of a document, with an encoding
//   box (control 101, the entries of CreateCodePageList) and a line-break
//   box (control 201: "Mac (CR)", "Unix (LF)", "Windows (CR+LF)").
//
// A filter is the text "display name|mask|display name|mask..."; a trailing
// odd part is ignored. FilterIndex is 1-based.
//
// The folder storage is a text variable of the caller remembering the last
// folder between uses: setting it makes a non-empty folder the initial one,
// and with an empty storage and no initial folder the dialog opens on the
// user's desktop folder (XDG), or the home folder when there is none.
// After a confirmed dialog the storage holds the chosen file's folder
// (ending with "/"); a cancelled dialog stores nothing.
//
// The save dialogs with OverwritePrompt ask "%s\r\n\r\nThe file already
// exists.\r\nDo you want to replace it?" about an existing file: Yes
// accepts the name; No, and any other answer (a box that could not be
// shown answers 0), leaves the dialog open.
//
// Main thread only.
//
// Execute builds a TyFileDialogConfig (file types from the filter text, the two
// boxes with their items and selections, the replace question as OnOverwrite)
// and calls ShowFileDialog of the GUI stand-in; tests put an answerer in its
// place. A pick in a box reports OnItemSelected, which sets BOM, CodePage or
// NL; accepting an existing file asks OnOverwrite and only Yes closes.
#pragma once

#include <vector>

#include "Dialogs/CodePageList_y.h"
#include "Platform/Gui/FileDialog_y.h"
#include "System/ResourceStrings_y.h"

struct IyURL;

// The replace question of the save dialogs.
inline constexpr StringView FileExistsReplaceQuestion =
    u"%s\r\n\r\nThe file already exists.\r\nDo you want to replace it?";
// The captions of the two boxes of the document Save As.
inline constexpr StringView EncodingBoxCaption = u"&Encoding:";
inline constexpr StringView LineBreaksBoxCaption = u"Line &breaks:";
// The control identifiers of those boxes.
inline constexpr Integer EncodingBoxID = 101;
inline constexpr Integer LineBreaksBoxID = 201;

// The file types of a filter text, in order.
std::vector<TyFileDialogType> ParseFileDialogFilter(StringView Filter);
// The filter text of file types (no trailing "|").
String FileDialogFilterText(const std::vector<TyFileDialogType>& Types);
// The folder of a path, ending with "/" ("" for a name without folder).
String FolderOfPath(StringView Path);
// The folder a dialog opens on without a folder of its own: the desktop
// folder when it exists, else the home folder.
String DefaultDialogFolder();
// The replace question in the program's box: true only for Yes.
bool AskReplaceFile(StringView Path);

// The folder-storage rule shared by the three dialogs.
class TyFileDialogFolder {
 public:
  String InitialDir;
  // Nil: none.
  void setInitialDirStorage(String* Storage);
  String* getInitialDirStorage() const { return _Storage; }

 protected:
  // After a confirmed dialog: the storage gets the folder of Path.
  void StoreFolderOf(StringView Path);

 private:
  String* _Storage = nullptr;
};

class TOpenFileDialog final : public TyFileDialogFolder {
 public:
  String DefaultExtW;
  String FileNameW;
  String FilterW;
  Integer FilterIndex = 1;
  String TitleW;
  bool AllowMultiSelect = false;

  // True when the user confirmed: FileNameW is the first chosen file and
  // the paths are the chosen files in the dialog's order.
  bool Execute();
  const std::vector<String>& getPaths() const { return _Paths; }
  std::vector<Ref<IyURL>> getURLs() const;

 private:
  std::vector<String> _Paths;
};

class TSaveFileDialog : public TyFileDialogFolder {
 public:
  String DefaultExt;
  String FileName;
  String Filter;
  Integer FilterIndex = 1;
  String Title;
  bool OverwritePrompt = true;

  // True when the user confirmed: FileName is the chosen file (with
  // DefaultExt appended when it has no extension and DefaultExt is set),
  // FilterIndex the file type shown at the end.
  bool Execute();
  virtual ~TSaveFileDialog() = default;

 protected:
  // Adds what a derived dialog carries to the request.
  virtual void Prepare(TyFileDialogConfig& Config);
};

class TSaveFileDialogForXMLFiles final : public TSaveFileDialog {
 public:
  bool BOM = false;
  Cardinal CodePage = 65001;
  bool EncodingFixed = false;
  // CR, LF or CR LF.
  String NL = u"\r\n";

  // The entries of the last showing.
  Ref<IyCodePageList> getCodePageList() const { return _CodePageList; }
  // A pick in one of the boxes: 101 takes the entry's BOM and code page,
  // 201 the line breaks of items 0, 1, 2 (others ignored).
  void ItemSelected(Integer ControlID, Integer ItemID);

 protected:
  void Prepare(TyFileDialogConfig& Config) override;

 private:
  Ref<IyCodePageList> _CodePageList;
};
