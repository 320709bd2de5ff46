// The look the views' tree grids share: the selection colours from the
// owner's colour group, the header drawn as a button-face band with a
// window-frame line one pixel inside each column's right edge (text in the
// button-text colour), the area under the last row in the normal
// background, and the row backgrounds by state (selected, hot, normal).
// Also the name/value columns of the inspectors and their font rule.
//
// Main thread only.
#pragma once

#include "Controls/WinControlVirtual_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"

// The grid's background, hot and selection colours from Owner's group.
void SetViewGridColors(TWinControlVirtual* Owner, TVirtualStringTree* Tree);
// Header drawing, background under the rows and grid-line colours.
void HookViewGridLook(TWinControlVirtual* Owner, TVirtualStringTree* Tree);
// A row's background: selected (focused while the grid has the focus, or
// is editing when EditingCountsAsFocus), hot, else normal.
TColor ViewGridRowBackground(TWinControlVirtual* Owner, TVirtualStringTree* Tree, PVirtualNode Node,
                             bool EditingCountsAsFocus);
// Fills each painted cell with its row's background.
void HookViewGridCellBackground(TWinControlVirtual* Owner, TVirtualStringTree* Tree, bool EditingCountsAsFocus);
// Columns "Name" (NameWidth) and "Value" (the auto-size column) when the
// grid has none yet; the grid takes Owner's font.
void AddViewGridNameValueColumns(TWinControl* Owner, TVirtualStringTree* Tree, Integer NameWidth);
// Focuses and selects top-level row Index; nothing for -1.
void FocusViewGridRow(TVirtualStringTree* Tree, Integer Index);
// The owner's font to the grid: header height max(20, text height) + 4
// (DPI-scaled), row height max(16, text height) + 2.
void ApplyViewGridFont(TWinControlVirtual* Owner, TVirtualStringTree* Tree);
