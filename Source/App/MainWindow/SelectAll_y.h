// Select All of the Edit menu: selects everything in whichever control has
// the keyboard focus, by the kind of that control. The control that owns
// the focused window is tested against the program's selectable controls in
// a fixed order (combo box, edit box, list explorer, list view, virtual list
// box, node list box, editor, combo-box view, file-system list explorer,
// error tree view, XPath editor); the first kind it is decides, and any
// other control (a button, a tree) is left alone. The editor selects its
// whole document through its command `cmdSelectDocument`; the others run
// their own `SelectAll`, which is virtual, so a derived control runs its
// own. Focus inside a wrapped control (a view, the error tree, the XPath
// editor) that matches no kind is answered by its wrapper.
// Main thread only.
#pragma once

void SelectAllInFocusedControl();
// Always true: the command does nothing where nothing can be selected.
bool CanSelectAllInFocusedControl();
