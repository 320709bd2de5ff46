// The About box: the application's name and version and a notice, rebuilt
// at every show (the designed "[RUNTIME]" text never stays), and one OK
// button that also answers Escape.
#pragma once

#include "Dialogs/DesignedDialog_y.h"
#include "System/ResourceStrings_y.h"

inline constexpr TyResourceString AboutNoticeText{2700, u"An XML editor and workbench for the Linux desktop."};

class TxAboutDialog final : public TyDesignedDialog {
 public:
  explicit TxAboutDialog(TWinControl* Owner);
  // The lines of the information: "<name> <major>.<build>", the notice, an
  // empty line; joined with CR LF.
  static String InformationText();
  TWrappedTextW* Information = nullptr;

 protected:
  void DoShow() override;
};
