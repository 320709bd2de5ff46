// "Open URL": the user types, picks from the history or drops the URL or
// path of a document to open. Made once by the dialog registry and kept.
//
// The typed text is normalised before use: blanks trimmed at both ends, one
// pair of single quotes and then one pair of double quotes around it
// removed, a path turned into a file URL, the URL escaped for its
// protocol's encoding, "." and ".." steps simplified. Open is enabled only
// while the normalised text is a valid hierarchical URL naming a file (not
// a folder, not a URN); confirming writes the normalised URL into the box,
// remembers it and closes with OK.
//
// The history is the string list at VX:workspace/VX:file_url_history of
// "Workspace.xml": newest first, at most 10, no duplicates; a URL is kept
// there without its password (the login manager supplies it on use).
//
// Dropping files on the box puts the first one's URL in it (copy drags
// only); dragged text is left to the box.
//
// Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/Views_y.h"

struct IyURL;
struct IyDragDropEvent;

// The normalised form of a typed URL or path; false (and Normal empty) when
// it cannot be normalised.
bool NormalizeTypedURL(StringView Text, String& Normal);
// Whether the text normalises to a URL the dialog can open.
bool CanOpenTypedURL(StringView Text);
// The URL as the history keeps it: without a password.
String URLWithoutPassword(StringView URL);

class TOpenURLDialog final : public TyDialogWindow {
 public:
  explicit TOpenURLDialog(TWinControl* Owner);
  ~TOpenURLDialog() noexcept override;

  // The box's text as it stands.
  String getURL();
  // Shows the URL readable (all its parts decoded).
  void setURL(const Ref<IyURL>& URL);
  // Puts a non-empty text at the front of the history.
  void RememberSettings();
  TWinControl* getDefaultFocus() override;

  void OpenActionExecute();
  void OpenActionUpdate();
  // A drag or drop over the box: Accept for a copy of URLs; a drop of
  // URLs puts the first in the box.
  void URLComboBoxViewDragDrop(IyDragDropEvent* Event, bool& Accept);

  TLabelW* URLLabel;
  TyComboBoxView* URLComboBoxView;
  TPushButtonW* OpenButton;
  TPushButtonW* CancelButton;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* OpenAction;
  TActionW* CancelAction;
  TyModelD* URLHistoryModel;
};

inline constexpr StringView OpenURLDialogCaption = u"Open URL";
// The history's place in "Workspace.xml" and its length.
inline constexpr StringView URLHistoryXPath = u"VX:workspace/VX:file_url_history";
inline constexpr Integer URLHistoryMaxCount = 10;
