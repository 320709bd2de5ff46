/*
 * Every helper narrows its arguments and hands on to the next until ShowTaskMessageBox shows the
 * dialog and returns its answer. The format variants build the text first, and the OK variants
 * drop the answer.
 */
#include "Controls/MessageBoxes_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Wait_y.h"

Integer ShowTaskMessageBox(TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons, StringView Title, StringView Text) {
  // Questions and information both end up with tdiNone; only errors and warnings get an icon.
  const TyTaskDialogIcon Icon = Kind == tmbError ? tdiError : Kind == tmbWarning ? tdiWarning : tdiNone;
  // Palette entry 10 (window text) on entry 0 (button face) of the current
  // look: black text turns light in a dark theme.
  const TyThemePalette& P = ThemePalette();
  const Integer Answer = ShowMessageTaskDialog(Icon, Kind == tmbError, Buttons, Title, Text, P[10], P[0]);
  CyWait::Update();
  return Answer;
}

Integer MessageBoxButtons(StringView Text, TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons) {
  return ShowTaskMessageBox(Kind, Buttons, GetApplicationInfo()->getName(), Text);
}

Integer MessageBoxFormat(StringView Format, TyFormatArgs Args, TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons) {
  // The formatted text is a temporary that lives until the full call returns, so the view passed
  // down stays valid while the box is open.
  return MessageBoxButtons(FormatText(Format, Args), Kind, Buttons);
}

void MessageBoxOK(StringView Text, TaskMessageBoxKind Kind) { MessageBoxButtons(Text, Kind, tmbOK); }

void MessageBoxFormatOK(StringView Format, TyFormatArgs Args, TaskMessageBoxKind Kind) {
  MessageBoxOK(FormatText(Format, Args), Kind);
}
