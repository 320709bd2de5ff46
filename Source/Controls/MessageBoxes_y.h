// The system's own message boxes on the task-dialog host
// (Platform/Gui/TaskDialog_y.h): caption " " and the product name, the kind's
// icon, the buttons asked for, the text in the theme's normal text colour
// on its face colour, and the classic answers (1 OK, 2 Cancel, 6 Yes, 7 No,
// 0 for anything else). Any thread may call; a worker's box is shown on the
// main thread and the worker waits for it.
#pragma once

#include "System/Format_y.h"
#include "System/Types_y.h"

enum TaskMessageBoxKind : uint8_t { tmbError = 0, tmbInformation = 1, tmbQuestion = 2, tmbWarning = 3 };

// Flags of the buttons; Close is set by the box itself for errors.
using TaskMessageBoxButtons = uint8_t;
constexpr TaskMessageBoxButtons tmbOK = 1, tmbYes = 2, tmbNo = 4, tmbCancel = 8, tmbClose = 32;

// An OK button (Close for errors).
void MessageBoxOK(StringView Text, TaskMessageBoxKind Kind);
void MessageBoxFormatOK(StringView Format, TyFormatArgs Args, TaskMessageBoxKind Kind);
Integer MessageBoxButtons(StringView Text, TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons);
Integer MessageBoxFormat(StringView Format, TyFormatArgs Args, TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons);
// The common core: error and warning icons, an error's OK as Close, Cancel
// of a box with only OK, Yes or No as OK; afterwards the wait cursor's delay
// starts anew.
Integer ShowTaskMessageBox(TaskMessageBoxKind Kind, TaskMessageBoxButtons Buttons, StringView Title, StringView Text);
