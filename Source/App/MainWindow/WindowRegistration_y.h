// The window groups and windows of the workbench, and its layout file.
//
// RegisterDefaultWindows gives the window registry the program's 15 window
// groups (each bound to the class its windows are made of, arranged in a
// tree under the main window's group) and its 15 windows, in the order of
// the tables below; the three editor windows share one group. Run once,
// before ReadWindowLayout; nothing is unregistered.
//
// ReadWindowLayout makes the windows of the saved layout, the main window
// among them, from "Windows.xml" (a damaged copy is set aside and the
// shipped default read instead); WriteWindowLayout writes the layout of the
// open windows back into that file's settings block, which the settings
// service saves at the end of the run.
//
// ComponentClassNames lists the 75 classes code may look up by name (forms,
// dialog layouts, the window manager). Each layer registers its own classes
// with their instance test and factory; RegisterComponentClasses, run after
// them, gives every name still unknown a bare entry (no instance test, no
// factory), among them the five placeholders INVButton, INVCheckBox,
// INVEdit, INVImage and INVLabel, which only exist so that their names
// resolve. Main thread only.
#pragma once

#include <vector>

#include "System/Types_y.h"

class CyWindowManagerWindows;

// The group ids of the table (group 1, the main window's, first).
inline constexpr StringView MainToolWindowGroupID = u"{EDA8F5C4-663B-4728-A281-CEA94BB16989}";
inline constexpr StringView MainWindowBoxGroupID = u"{FA2EE6E0-4610-4A77-9BE8-583C5C096B90}";
inline constexpr StringView EditorsBoxGroupID = u"{27CFA21A-9DC0-41D7-BD45-FE5A7323E387}";
inline constexpr StringView ToolWindowsBoxGroupID = u"{5DB9317E-380E-4033-BA93-7504BD9F76B0}";
// The main window's id and that of the box docked in it.
inline constexpr StringView MainToolWindowID = u"{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}";
inline constexpr StringView MainWindowBoxID = u"{85B99B81-174C-4022-A1B4-FB074A4F42DF}";
// The layout file, relative to the settings location.
inline constexpr StringView WindowLayoutFileName = u"Windows.xml";

// One row of the group table: its id, the class its windows are made of,
// its caption (empty for none), its parent group (empty for the root) and
// its (minimum, preferred) sizes across and down; -1 means no preferred
// size. The table names the fields a row gives (designated initialisers).
struct TyWindowGroupRow {
  StringView GroupID;
  StringView ClassName;
  StringView Caption = {};
  StringView ParentGroupID = {};
  Integer MinX = 0, PreferredX = -1, MinY = 0, PreferredY = -1;
};
struct TyWindowRow {
  StringView WindowID;
  StringView GroupID;
};
const std::vector<TyWindowGroupRow>& DefaultWindowGroups();
const std::vector<TyWindowRow>& DefaultWindows();

void RegisterDefaultWindows(CyWindowManagerWindows& Windows);
// False (nothing read) while the main window's class cannot be made.
bool ReadWindowLayout(CyWindowManagerWindows& Windows);
void WriteWindowLayout(CyWindowManagerWindows& Windows);

void RegisterComponentClasses();
const std::vector<StringView>& ComponentClassNames();
