#include "Dialogs/FileViews_y.h"

#include "Controls/MessageBoxes_y.h"
#include "System/Exceptions_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// The name dialog: label, initial name, OK and Cancel in its "%s" places.
String NameDialogLayout(StringView EditName) {
  return String(
             u"<Dialog Width=\"413\" Height=\"128\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">"
             u"<LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
             u"<EditW Left=\"8\" Top=\"24\" Width=\"389\" Height=\"21\" Name=\"") +
         String(EditName) +
         u"\" Text=\"%s\"/>"
         u"<PushButtonW Left=\"212\" Top=\"64\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
         u"OnClick=\"OK\"/>"
         u"<PushButtonW Left=\"310\" Top=\"64\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
         u"OnClick=\"Cancel\"/></Dialog>";
}

constexpr StringView DeleteFileQuestion =
    u"%s\r\n\r\nAre you sure you want to delete the file?\r\nYou cannot undo later!";
constexpr StringView DeleteFolderQuestion =
    u"%s\r\n\r\nAre you sure you want to delete the folder?\r\nYou cannot undo later!";
constexpr Integer AnswerYes = 6;

}  // namespace

bool AskNewEntryName(const TGUID& DialogGUID, bool Folder, String& Name) {
  const String Initial = Folder ? u"New Folder" : u"New File.txt";
  const String EditName = Folder ? u"FolderName" : u"FileName";
  const Ref<IyDialog> Dialog =
      CreateDialog(DialogGUID, Initial, NameDialogLayout(EditName),
                   {Folder ? u"Name of the new folder" : u"Name of the new file", Initial, u"OK", u"Cancel"});
  if (!Dialog->Execute()) return false;
  Name = Dialog->getValue(EditName);
  return true;
}

void DeleteEntryFile(StringView Name, const Ref<IyURL>& URL, NativeUInt Wnd) {
  if (MessageBoxFormat(DeleteFileQuestion, {String(Name)}, tmbWarning, tmbYes | tmbNo) != AnswerYes) return;
  try {
    FileSystems()->DeleteFile(URL, false, Wnd);
  } catch (const std::exception& E) {
    throw QuillException(u"%s\r\n\r\nCannot delete the file.", {String(Name)}, E);
  }
}

void DeleteEntryFolder(StringView Name, const Ref<IyURL>& URL, NativeUInt Wnd) {
  try {
    if (FileSystems()->FolderIsEmpty(URL) &&
        MessageBoxFormat(DeleteFolderQuestion, {String(Name)}, tmbWarning, tmbYes | tmbNo) != AnswerYes)
      return;
    FileSystems()->DeleteFolder(URL, Wnd);
  } catch (const std::exception& E) {
    throw QuillException(u"%s\r\n\r\nCannot delete the folder.", {String(Name)}, E);
  }
}

Integer LocalEntryOverlay(const Ref<IyFileSystemID>& ID, bool IsLink, Integer Current) {
  if (!ID || !ID->getURL()->getIsLocal()) return Current;
  Integer Image = 0, Selected = 0;
  ID->GetImages(Image, Selected);
  const Integer Overlay = static_cast<Integer>(static_cast<uint32_t>(Selected) >> 24);
  return Overlay == 0 && IsLink ? 2 : Overlay;
}

void CollectFileDragData(IyClipData* ClipData,
                         const std::function<bool(Integer, Ref<IyFileSystemNode>&, Ref<IyFileSystemID>&)>& Selected) {
  ClipData->Clear();
  Ref<IyFileSystemNode> Entry;
  Ref<IyFileSystemID> ID;
  for (Integer I = 0; Selected(I, Entry, ID); ++I) {
    if (!Entry || !Entry->getIsFile() || Entry->getIsVirtual() || !ID) continue;
    ClipData->Add(ID->getURL()->getToStr());
  }
}
