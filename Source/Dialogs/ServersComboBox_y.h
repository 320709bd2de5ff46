// The box that says where a server file dialog looks: its list offers the
// configured servers of "Servers.xml" (rows of name, folder path or URL,
// user name, password, passive), its edit field takes any folder path or
// URL typed into it. What is picked or typed becomes the current entry,
// announced once through OnBrowse; the owner then opens that folder.
//
// An entry's URL carries the server's user name but never its password:
// the password (from the secret store, RemoteFS/ServerPasswords_y) is
// handed to the login manager when the entry is made, which supplies it
// when a connection logs on. So no URL the dialogs answer, show, copy or
// write holds a password. Main thread only.
#pragma once

#include "IO/URL_y.h"
#include "XMLViews/Dialogs/Views_y.h"

struct IyServersComboBoxItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C1D3F52-6A0E-4B7C-9E21-5F4B8A7C3D10}");
  virtual String getName() = 0;
  // The text the entry was made from (macros expanded for a server row).
  virtual String getPathOrURL() = 0;
  // The folder URL; nil for an entry that names no folder.
  virtual Ref<IyURL> getURL() = 0;
  // The folder URL; raises "The URL is not valid." without one.
  virtual Ref<IyURL> getValidFolderURL() = 0;
  // True for every entry that does not come from the servers list.
  virtual bool getIsTemp() = 0;
  virtual bool getIsValidFolderURL() = 0;
};
Y_REGISTER_INTERFACE(IyServersComboBoxItem);

class CyServersComboBoxItem : public CyObject, public virtual IyServersComboBoxItem {
 public:
  // The empty entry.
  CyServersComboBoxItem();
  // Explicit values (a stored dialog state).
  CyServersComboBoxItem(StringView Name, const Ref<IyURL>& URL, bool IsTemp, bool IsValidFolderURL);
  // A row of the servers list: fields 0 name, 1 folder, 2 user name
  // (3 password is not read: see ServerPasswords_y). The folder's macros
  // are expanded; the URL gets the row's user name, escaped for a URL, and
  // no password. A password kept for the server goes to the login manager.
  static Ref<IyServersComboBoxItem> FromServerRow(const TyArrayOfString& Row);
  // A typed path or URL: a folder gets its URL (any password written into
  // the text is moved to the login manager, not kept in the URL) and, with
  // FullPath, its path or URL as name, else its first breadcrumb's name;
  // other text names no folder.
  static Ref<IyServersComboBoxItem> FromPathOrURL(StringView PathOrURL, bool FullPath);

  String getName() override { return _Name; }
  String getPathOrURL() override { return _PathOrURL; }
  Ref<IyURL> getURL() override { return _URL; }
  Ref<IyURL> getValidFolderURL() override;
  bool getIsTemp() override { return _IsTemp; }
  bool getIsValidFolderURL() override { return _IsValidFolderURL; }

 private:
  String _Name, _PathOrURL;
  Ref<IyURL> _URL;
  bool _IsTemp = true, _IsValidFolderURL = false;
};

// The folder URL of a path or URL: the text, then the text with "/", then
// with "\" appended, the first that is a folder (or the root of a web
// server) wins. Raises "CreateFolderURL" when none is.
Ref<IyURL> CreateFolderURL(StringView PathOrURL);

// URL without its password; the login manager remembers the password (if
// any) for that server and user. Every URL a server dialog keeps, answers
// or copies goes through here.
Ref<IyURL> StripPassword(const Ref<IyURL>& URL);

// Hands the password kept for each server of the servers list (the
// VX:servers node of ServersModel; see ServerPasswords_y) to the login
// manager, as building the row's box entry does, so that documents of
// those servers (the last run's, reopened at start) log on without asking.
// A list that cannot be read hands nothing.
void RememberServerPasswords(TyModel& ServersModel);

class TyServersComboBox : public TyComboBoxView {
 public:
  explicit TyServersComboBox(TWinControl* Owner) : TyComboBoxView(Owner), _CurrentItem(New<CyServersComboBoxItem>()) {}

  // Opens the selected server, else the typed path or URL; raises
  // "%s\r\n\r\nUnknown server." for other text (the entry unchanged).
  virtual void Open();
  // A server is selected or the text makes a folder URL.
  virtual bool CanOpen();
  virtual void OpenByItem(const Ref<IyServersComboBoxItem>& Item);
  virtual void OpenByPathOrURL(StringView PathOrURL);
  virtual void OpenByServerName(StringView Name);
  virtual void OpenByServerNameOrPathOrURL(StringView Text);
  // After the servers list was edited: opens the current server again when
  // its row now gives another folder URL.
  virtual void ReopenByServerNameIfNeeded();
  virtual void Close();
  // The first row named exactly Name (ordinal comparison).
  bool FindServer(StringView Name);
  bool FindServer(StringView Name, Integer& Index);
  Ref<IyServersComboBoxItem> getItem(Integer Index);
  Ref<IyServersComboBoxItem> getCurrentItem() { return _CurrentItem; }
  bool getFullPath() { return _FullPath; }
  void setFullPath(bool Value) { _FullPath = Value; }

  // Fired after every change of the current entry.
  std::function<void(TyServersComboBox* Sender)> OnBrowse;

 protected:
  TWinControl* CreateWinControl() override;

 private:
  void Browse();
  Ref<IyServersComboBoxItem> _CurrentItem;
  bool _FullPath = false;
};
