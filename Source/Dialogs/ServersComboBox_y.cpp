/*
 * Turns a picked server or a typed text into the box's current entry and announces it through
 * OnBrowse. Open sends a server name to OpenByServerName and other text to OpenByPathOrURL. Both
 * build an entry, set _CurrentItem and what the box shows, and browse last, so a handler finds the
 * new entry in place. CreateFolderURL reports a text that names no folder by raising; the two
 * entry factories catch that and answer an entry without a URL. Passwords met on the way are
 * handed to the login manager.
 */
#include "Dialogs/ServersComboBox_y.h"

#include "IO/Folders_y.h"
#include "IO/URLBreadCrumbs_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/ServerPasswords_y.h"
#include "System/Exceptions_y.h"

namespace {

bool IsWebServerRoot(const Ref<IyURL>& URL) {
  const String Protocol = URL->getProtocol();
  return (Protocol == u"http://" || Protocol == u"https://") && URL->getFolders() == u"/" &&
         URL->getFileNameExt().empty() && URL->getFileExt().empty();
}

// URL with its user name replaced by UserName (plain text, escaped here)
// and no password.
Ref<IyURL> WithUser(const Ref<IyURL>& URL, StringView UserName, StringView Password) {
  TyURLSyntaxParts P = CyURLSyntax::Split(URL->getToStr());
  P.UserName = TextToURLPart(UserName);
  // A password needs a user name beside it: with an empty UserName, the Password passed in is
  // dropped.
  P.Password = UserName.empty() ? String() : TextToURLPart(Password);
  return New<CyURL>(CyURLSyntax::Build(P));
}

}  // namespace

Ref<IyURL> CreateFolderURL(StringView PathOrURL) {
  for (const StringView Suffix : {StringView(), StringView(u"/"), StringView(u"\\")}) {
    // The try stands inside the loop, so a form that cannot be parsed does not end the search for
    // the next one.
    try {
      const String Text = String(PathOrURL) + String(Suffix);
      const Ref<IyURL> URL = New<CyURL>(CyURLSyntax::GetLongURL(PathOrURLToURL(Text)));
      if (URL->getIsFolder() || IsWebServerRoot(URL)) return URL;
    } catch (const std::exception&) {
      // The next form is tried.
    }
  }
  throw QuillException(u"CreateFolderURL");
}

// Nil, or a URL without a password, comes back as the same object. Otherwise a new URL is built
// and the one passed in stays as it was.
Ref<IyURL> StripPassword(const Ref<IyURL>& URL) {
  if (!URL || URL->getPassword().empty()) return URL;
  // Must run before the password is cleared below, since the login manager takes it from this URL.
  GetLoginManager()->Remember(URL);
  TyURLSyntaxParts P = CyURLSyntax::Split(URL->getToStr());
  P.Password.clear();
  return New<CyURL>(CyURLSyntax::Build(P));
}

CyServersComboBoxItem::CyServersComboBoxItem() = default;

// _PathOrURL stays empty for an entry made this way.
CyServersComboBoxItem::CyServersComboBoxItem(StringView Name, const Ref<IyURL>& URL, bool IsTemp, bool IsValidFolderURL)
    : _Name(Name), _URL(URL), _IsTemp(IsTemp), _IsValidFolderURL(IsValidFolderURL) {}

// Does not raise for a bad folder: the entry then has its name, a nil URL and _IsValidFolderURL
// false. Missing fields of a short row read as empty, so callers may pass three columns or more.
Ref<IyServersComboBoxItem> CyServersComboBoxItem::FromServerRow(const TyArrayOfString& Row) {
  const auto Field = [&](size_t I) { return I < Row.size() ? Row[I] : String(); };
  auto Item = New<CyServersComboBoxItem>();
  Item->_Name = Field(0);
  Item->_IsTemp = false;
  Item->_PathOrURL = ExpandMacros(Field(1));
  try {
    const Ref<IyURL> Folder = CreateFolderURL(Item->_PathOrURL);
    // The password of the server (kept by the secret store under the
    // server's name and folder text as written) reaches the login
    // manager; the entry's URL keeps the user name alone.
    const String Password = LookupServerPassword(Field(0), Field(1));
    const Ref<IyURL> WithPassword = WithUser(Folder, Field(2), Password);
    if (!Field(2).empty()) GetLoginManager()->Remember(WithPassword);
    Item->_URL = WithUser(Folder, Field(2), u"");
    Item->_IsValidFolderURL = true;
  } catch (const std::exception&) {
    // A row with an empty folder answers its name as its text.
    if (Item->_PathOrURL.empty()) Item->_PathOrURL = Item->_Name;
    Item->_URL = nullptr;
  }
  return Item;
}

// The entry keeps _IsTemp true, which exempts it from ReopenByServerNameIfNeeded.
Ref<IyServersComboBoxItem> CyServersComboBoxItem::FromPathOrURL(StringView PathOrURL, bool FullPath) {
  auto Item = New<CyServersComboBoxItem>();
  Item->_PathOrURL = PathOrURL;
  Item->_Name = PathOrURL;
  try {
    Item->_URL = StripPassword(CreateFolderURL(PathOrURL));
    Item->_IsValidFolderURL = true;
  } catch (const std::exception&) {
    // Name and text both stay as typed, and the URL stays nil.
    return Item;
  }
  if (FullPath) {
    Item->_Name = URLToPathOrURL(Item->_URL);
  } else {
    TyArrayOfString Names, URLs;
    CyURLBreadCrumbs::GetNamesAndURLs(Item->_URL, Names, URLs);
    if (!Names.empty()) Item->_Name = Names.front();
  }
  return Item;
}

// Both are tested because the constructor with explicit values takes the flag and the URL
// independently.
Ref<IyURL> CyServersComboBoxItem::getValidFolderURL() {
  if (!_IsValidFolderURL || !_URL) throw QuillException(u"The URL is not valid.");
  return _URL;
}

// The entries built here are thrown away; what counts is that FromServerRow calls Remember for a
// row with a user name. A row with a bad folder is caught there, so the rows after it are still
// handled.
void RememberServerPasswords(TyModel& ServersModel) {
  try {
    const Ref<IyStringList> Rows = ServersModel.getAsMV()->getAsList();
    for (Integer I = 0; I < Rows->getCount0(); ++I) {
      TyArrayOfString Row;
      for (Integer Column = 0; Column < 3; ++Column) Row.push_back(Rows->getValueByIndex(I, Column));
      CyServersComboBoxItem::FromServerRow(Row);
    }
  } catch (const std::exception&) {
    // No servers list: no server's password.
  }
}

// ------------------------------------------------------------------ the box

TWinControl* TyServersComboBox::CreateWinControl() {
  TWinControl* Box = TyComboBoxView::CreateWinControl();
  OnKeyDown = [this](TWinControlW*, WORD Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // Selected first, so the text is marked also when Open raises for an unknown server.
    SelectAll();
    Open();
  };
  OnRollUp = [this](TComboBoxW* Sender) {
    const Integer Index = Sender->getItemIndex();
    // The list closed without a selection gives -1, and the current entry stays.
    if (Index >= 0) OpenByServerName(Sender->getItems(Index));
  };
  return Box;
}

void TyServersComboBox::Browse() {
  if (OnBrowse) OnBrowse(this);
}

bool TyServersComboBox::FindServer(StringView Name) {
  Integer Index;
  return FindServer(Name, Index);
}

bool TyServersComboBox::FindServer(StringView Name, Integer& Index) {
  // Set before the list is read, so Index is defined also when the name is missing or the list
  // raises.
  Index = -1;
  try {
    const Ref<IyStringList> Rows = getAsMV()->getAsList();
    for (Integer I = 0; I < Rows->getCount0(); ++I)
      if (Rows->getValueByIndex(I, 0) == Name) {
        Index = I;
        return true;
      }
  } catch (const std::exception&) {
    // No servers list: no server.
  }
  return false;
}

Ref<IyServersComboBoxItem> TyServersComboBox::getItem(Integer Index) {
  const Ref<IyStringList> Rows = getAsMV()->getAsList();
  TyArrayOfString Row;
  for (Integer Column = 0; Column < 4; ++Column) Row.push_back(Rows->getValueByIndex(Index, Column));
  return CyServersComboBoxItem::FromServerRow(Row);
}

bool TyServersComboBox::CanOpen() {
  if (getCurrentIndex() >= 0) return true;
  try {
    CreateFolderURL(getCurrentText());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TyServersComboBox::Open() {
  const Integer Index = getCurrentIndex();
  if (Index >= 0) {
    // Goes by name, not by index: the drop-down list may be older than the rows, and
    // OpenByServerName looks up the present row.
    OpenByServerName(getItems(Index));
    return;
  }
  // A server's name typed in full opens that server, also when the box's
  // drop-down list was filled before the server was added.
  const String Text = getCurrentText();
  if (FindServer(Text)) {
    OpenByServerName(Text);
    return;
  }
  if (!IsValidPathOrURL(Text)) throw QuillException(u"%s\r\n\r\nUnknown server.", {Text});
  // A valid path or URL that names no folder still becomes the current entry and is announced,
  // with a nil URL.
  OpenByPathOrURL(Text);
}

void TyServersComboBox::OpenByItem(const Ref<IyServersComboBoxItem>& Item) {
  _CurrentItem = Item;
  setCurrentText(Item->getName());
  Browse();
}

void TyServersComboBox::OpenByPathOrURL(StringView PathOrURL) {
  _CurrentItem = CyServersComboBoxItem::FromPathOrURL(PathOrURL, _FullPath);
  setCurrentText(_CurrentItem->getName());
  Browse();
}

void TyServersComboBox::OpenByServerName(StringView Name) {
  Integer Index;
  if (!FindServer(Name, Index)) {
    // A server that has left the list closes the box, which announces the empty entry.
    Close();
    return;
  }
  _CurrentItem = getItem(Index);
  setCurrentIndex(Index);
  Browse();
}

// Unlike Open, it passes over a text that is neither a server nor a path or URL without raising.
void TyServersComboBox::OpenByServerNameOrPathOrURL(StringView Text) {
  if (FindServer(Text)) OpenByServerName(Text);
  else if (IsValidPathOrURL(Text)) OpenByPathOrURL(Text);
}

void TyServersComboBox::ReopenByServerNameIfNeeded() {
  if (_CurrentItem->getIsTemp()) return;
  Integer Index;
  // A server renamed or deleted meanwhile is not found, and the current entry stays open.
  if (!FindServer(_CurrentItem->getName(), Index)) return;
  const Ref<IyURL> Fresh = getItem(Index)->getURL(), Current = _CurrentItem->getURL();
  // Two nil URLs count as the same, one nil as a change. A row's URL holds no password, so a new
  // password alone does not reopen the server.
  const bool Same = Fresh && Current ? Fresh->IsSameAsObject(Current) : !Fresh && !Current;
  if (!Same) OpenByServerName(_CurrentItem->getName());
}

void TyServersComboBox::Close() {
  // An empty entry rather than nil, so that callers can use getCurrentItem without a test.
  _CurrentItem = New<CyServersComboBoxItem>();
  setCurrentText(u"");
  Browse();
}
