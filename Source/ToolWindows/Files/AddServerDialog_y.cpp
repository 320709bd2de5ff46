/*
 * Runs one modal question, optionally filled from a URL, and turns an accepted answer into a new
 * row of the servers model. ShowAddServerDialog builds the dialog from the layout text, fills the
 * fields by name, then asks until the name is free or the user cancels. The field names in the
 * layout, in the setValue calls and in the getValue calls are the link between these steps and
 * must stay identical. A replaceable answerer, held in one process-wide slot, can take the place
 * of the modal run.
 */
#include "ToolWindows/Files/AddServerDialog_y.h"

#include "Controls/MessageBoxes_y.h"
#include "Dialogs/ServersDialog_y.h"
#include "System/GUID_y.h"
#include "System/ResourceStrings_y.h"

namespace {

constexpr StringView AddServerCaption = u"Add New Server";
constexpr StringView AddServerNameLabel = u"Server name";
constexpr StringView AddServerDuplicateMessage =
    u"Cannot add server \"%s\".\r\nA server with the name you specified already exists. Specify a different server "
    u"name.";

// Holds the answerer in a function-local static, built on first use. An empty function tests
// false, which is how ShowAddServerDialog knows to show the dialog itself.
TyAddServerDialogAnswerer& AddServerAnswerer() {
  static TyAddServerDialogAnswerer Answerer;
  return Answerer;
}

// The folder part of URL (protocol, host, port and folders, never the file
// name): a path for local and shell places, the URL otherwise.
String AddServerFolderOf(const Ref<IyURL>& URL) {
  const String Folder = URL->getParts(TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders});
  const String PathOrURL = URLToPathOrURL(Folder);
  // When the conversion gives nothing, the URL text itself is used, so the field still shows where
  // the folder is.
  return PathOrURL.empty() ? Folder : PathOrURL;
}

// Looks through column 0 of every row, the column AddServerToList is given the name for. An empty
// list leaves every name free.
bool AddServerNameTaken(TyModel* ServersModel, StringView Name) {
  const Ref<IyStringList> Rows = ServersModel->getAsMV()->getAsList();
  for (Integer I = 0; I < Rows->getCount0(); ++I)
    if (Rows->getValueByIndex(I, 0) == Name) return true;
  return false;
}

}  // namespace

TyAddServerDialogAnswerer SetAddServerDialogAnswerer(TyAddServerDialogAnswerer Answerer) {
  // The old answerer is moved out before the slot is overwritten, so a caller can put it back
  // later by passing the result in again.
  TyAddServerDialogAnswerer Old = std::move(AddServerAnswerer());
  AddServerAnswerer() = std::move(Answerer);
  return Old;
}

// The six "%s" are filled in order from the list in ShowAddServerDialog: four labels from top to
// bottom, then OK and Cancel. The colon after each label stands here, so the label texts come
// without one.
String AddServerDialogTemplate() {
  // One line; the elements three blanks apart.
  return u" <Dialog Width=\"413\" Height=\"248\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">"
         u"   <LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"   <EditW Left=\"8\" Top=\"24\" Width=\"389\" Name=\"ServerName\" Text=\"[RUNTIME]\"/>"
         u"   <LabelW Left=\"8\" Top=\"48\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"   <EditW Left=\"8\" Top=\"64\" Width=\"389\" Name=\"ServerPathOrURL\" Text=\"\"/>"
         u"   <LabelW Left=\"8\" Top=\"88\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"   <EditW Left=\"8\" Top=\"104\" Width=\"389\" Name=\"UserName\" Text=\"\"/>"
         u"   <LabelW Left=\"8\" Top=\"128\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"   <EditW Left=\"8\" Top=\"144\" Width=\"389\" Name=\"Password\" Password=\"True\" Text=\"\"/>"
         u"   <PushButtonW Left=\"212\" Top=\"184\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
         u"OnClick=\"OK\"/>"
         u"   <PushButtonW Left=\"310\" Top=\"184\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
         u"OnClick=\"Cancel\"/>"
         u"</Dialog>";
}

bool ShowAddServerDialog(TyModel* ServersModel, const Ref<IyURL>& URL) {
  TGUID GUID{};
  TryStringToGUID(AddServerDialogGUID, GUID);
  const Ref<IyDialog> Dialog = CreateDialog(
      GUID, LoadResText(AddServerCaption), AddServerDialogTemplate(),
      {LoadResText(AddServerNameLabel), LoadResText(u"Server (path or url)"), LoadResText(u"User name (optional)"),
       LoadResText(u"Password (optional)"), LoadResText(u"OK"), LoadResText(u"Cancel")});
  if (URL) {
    Dialog->setValue(u"ServerName", LoadResText(AddServerNameLabel));
    Dialog->setValue(u"ServerPathOrURL", AddServerFolderOf(URL));
    Dialog->setValue(u"UserName", URL->getUserName());
    Dialog->setValue(u"Password", URL->getPassword());
  } else {
    for (const StringView Name : {u"ServerName", u"ServerPathOrURL", u"UserName", u"Password"})
      Dialog->setValue(Name, u"");
  }
  // Each pass asks the same Dialog object, so after a duplicate name the user's entries are still
  // in the fields. An answerer that keeps answering true must change a taken name, or the loop
  // goes on.
  for (;;) {
    const TyAddServerDialogAnswerer& Answerer = AddServerAnswerer();
    if (!(Answerer ? Answerer(*Dialog) : Dialog->Execute())) return false;
    const String Name = Dialog->getValue(u"ServerName");
    if (!AddServerNameTaken(ServersModel, Name)) {
      AddServerToList(ServersModel, {Name, Dialog->getValue(u"ServerPathOrURL"), Dialog->getValue(u"UserName"),
                                     Dialog->getValue(u"Password"), u"true"});
      return true;
    }
    MessageBoxFormatOK(LoadResText(AddServerDuplicateMessage), {Name}, tmbWarning);
  }
}
