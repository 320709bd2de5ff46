/*
 * Keeps a table of rows that tie a window id to its group and, once made, its form, and creates,
 * shows, saves and restores windows through it. A row must exist before its form is created,
 * because the row's group names the class whose factory makes the form. Reading a layout checks it
 * in full before the table changes, then builds windows from the top down; writing drops empty
 * boxes, then walks the remaining windows and their frames. The first row stands for the main
 * window. Start installs hooks that reach the one shared table, and stop removes them before
 * releasing it.
 */
#include "Workbench/WindowManager_y.h"

#include <algorithm>
#include <set>

#include "Controls/Menus/FontManager_y.h"
#include "Controls/NoFlicker_y.h"
#include "IO/CommandPrompt_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/GUID_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"

namespace {

// The child element of that local name in the parent's namespace, or nil.
Ref<IXMLDOMNode> ChildElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  // Matching namespace and local name, not the prefixed name, keeps the lookup independent of the
  // prefix a file happens to use.
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name && C->Get_namespaceURI() == NS) return C;
  return nullptr;
}

// Collects direct children only, in document order; deeper windows are reached by calling it again
// on a nested element. A nil parent gives an empty list.
std::vector<Ref<IXMLDOMNode>> WindowElements(const Ref<IXMLDOMNode>& Parent) {
  std::vector<Ref<IXMLDOMNode>> Result;
  if (!Parent) return Result;
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == u"window" && C->Get_namespaceURI() == NS)
      Result.push_back(C);
  return Result;
}

// Raises when the node is not an element, so callers need no nil check on the result.
Ref<IXMLDOMElement> AsElement(const Ref<IXMLDOMNode>& Node) { return QueryOrRaise<IXMLDOMElement>(Node); }

// The attribute's text; Present tells whether it is there.
String Attribute(const Ref<IXMLDOMNode>& Node, StringView Name, bool* Present = nullptr) {
  // A missing attribute comes back as a null variant. It and an attribute holding empty text both
  // return an empty string, so a caller that must tell them apart has to pass Present.
  const TyDOMVariant V = AsElement(Node)->getAttribute(Name);
  if (Present) *Present = !DOMVariantIsNull(V);
  return DOMVariantIsNull(V) ? String() : DOMVariantToStr(V);
}

// The new element takes its parent's namespace. Without it, ChildElement and WindowElements would
// not find the element when the layout is read back.
Ref<IXMLDOMNode> AppendElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  return Parent->appendChild(
      Parent->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), Name, Parent->Get_namespaceURI()));
}

void SetAttribute(const Ref<IXMLDOMNode>& Node, StringView Name, StringView Value) {
  AsElement(Node)->setAttribute(Name, TyDOMVariant(String(Value)));
}

String BooleanText(bool B) { return B ? u"true" : u"false"; }

// A required attribute: missing raises EWindowLayoutError.
String Required(const Ref<IXMLDOMNode>& Element, StringView Name, StringView Where) {
  bool Present = false;
  String Text = Attribute(Element, Name, &Present);
  if (!Present)
    throw EWindowLayoutError(FormatText(u"The window %s has no attribute \"%s\".", {String(Where), String(Name)}));
  return Text;
}

// The separator must stay the one WriteWindow passes to getText. Each id has to end with it:
// "A;B;" gives two pieces, while "A;B" gives only A. A piece that is no GUID raises.
Ref<IyWindowManagerWindowIDs> ParseIDs(StringView Text) {
  Ref<IyWindowManagerWindowIDs> IDs = New<CyWindowManagerWindowIDs>();
  IDs->setText(u";", Text);
  return IDs;
}

// The one shared table; it is nil before StartWindowManager and after StopWindowManager.
Ref<CyWindowManagerWindows> TheRegistry;

}  // namespace

// Drops the UTF-16 units that XML 1.0 does not allow, since captions and monitor names may hold
// them and a file containing them could not be parsed again. Markup characters such as & are kept,
// as escaping is left to the DOM.
String XMLAttributeText(StringView Text) {
  String Result;
  Result.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    // A high surrogate followed by a low one is kept as a pair and both units are consumed. D83D
    // DE00 passes here, whereas D83D alone falls through to the test below, fits neither range and
    // is dropped.
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
      Result += C;
      Result += Text[++I];
      continue;
    }
    // Of the control characters below 0x20 only tab, line feed and carriage return pass. The gap
    // from D800 to DFFF removes lone surrogates, and the upper limit removes FFFE and FFFF.
    const bool Allowed =
        C == 0x09 || C == 0x0A || C == 0x0D || (C >= 0x20 && C < 0xD800) || (C >= 0xE000 && C < 0xFFFE);
    if (Allowed) Result += C;
  }
  return Result;
}

CyWindowManagerWindows::CyWindowManagerWindows() : IsApplicationActive([] { return ApplicationActive(); }) {}
CyWindowManagerWindows::~CyWindowManagerWindows() = default;

// Registering the same class name again replaces the earlier factory. CreateWindow looks the
// factory up by the group's name, so the two texts must match exactly.
void CyWindowManagerWindows::RegisterClass(StringView ClassName, TyManagedFormFactory Factory) {
  _Classes[String(ClassName)] = std::move(Factory);
}

// Adds a row without a form. Rows keep registration order, which decides the main window. Lookups
// by id stop at the first match, so a second row with the same id is not reached by id while the
// earlier one stands.
void CyWindowManagerWindows::RegisterWindow(const Ref<IyWindowManagerWindowID>& WindowID,
                                            const Ref<IyWindowManagerGroupID>& GroupID) {
  _Rows.push_back({WindowID, GroupID, nullptr});
}

// The returned reference points into the row vector, so it must not be used after a row is added
// or erased. An unknown id raises; code that has to tolerate unknown ids, such as CanShow and
// SelectSibling, searches the rows itself.
CyWindowManagerWindows::TyRow& CyWindowManagerWindows::RowOf(const Ref<IyWindowManagerWindowID>& WindowID) {
  for (TyRow& Row : _Rows)
    if (SameID(Row.WindowID, WindowID)) return Row;
  constexpr Integer AssertWindowKnown = 301;
  RaiseAssertion(u"WindowManager_y", AssertWindowKnown);
}

// Makes a window under a fresh GUID. The row has to be added first, because the overload called
// next finds the group through it.
TyManagedFormRef CyWindowManagerWindows::CreateWindow(const Ref<IyWindowManagerGroupID>& GroupID) {
  const Ref<IyWindowManagerWindowID> WindowID = MakeWindowID(NewGUIDString());
  RegisterWindow(WindowID, GroupID);
  return CreateWindow(WindowID);
}

// Goes from id to row, from row to group, and from the group's name to the factory. An unknown
// window, group or class each raises before a form is made.
TyManagedFormRef CyWindowManagerWindows::CreateWindow(const Ref<IyWindowManagerWindowID>& WindowID) {
  const Ref<IyWindowManagerGroup> Group = _Groups.getGroups(RowOf(WindowID).GroupID);
  const auto Class = _Classes.find(Group->getName());
  constexpr Integer AssertClassKnown = 302;
  if (Class == _Classes.end()) RaiseAssertion(u"WindowManager_y", AssertClassKnown);
  return CreateWindow(WindowID, Class->second());
}

// Binds an existing form to its row. The form gets its group, its id and the group's starting
// sizes before the row refers to it, so a lookup by id does not hand out a form that is half set
// up.
TyManagedFormRef CyWindowManagerWindows::CreateWindow(const Ref<IyWindowManagerWindowID>& WindowID,
                                                      const TyManagedFormRef& Window) {
  TyRow& Row = RowOf(WindowID);
  const Ref<IyWindowManagerGroup> Group = _Groups.getGroups(Row.GroupID);
  const Ref<IyDockHostGeometry2D> G = Group->getGeometry2D();
  // The form gets a pair object of its own, so giving one window another geometry later leaves the
  // group's pair in place.
  Window->setGeometry2D(New<CyDockHostGeometry2D>(G->getGeometryX(), G->getGeometryY()));
  Window->setGroupID(Row.GroupID);
  Window->setWindowID(WindowID);
  Row.Form = Window;
  return Window;
}

// The row goes before Close is called, so code that runs during closing no longer finds the window
// in the table. Window must be a reference held by the caller, not the row's own Form, because
// erasing the row destroys that one.
void CyWindowManagerWindows::DestroyWindow(const TyManagedFormRef& Window) {
  const auto It = std::find_if(_Rows.begin(), _Rows.end(), [&](const TyRow& R) { return R.Form == Window; });
  constexpr Integer AssertWindowRow = 303;
  if (!Window || It == _Rows.end()) RaiseAssertion(u"WindowManager_y", AssertWindowRow);
  _Rows.erase(It);
  Window->Close();
}

// A box is disposable when no form names it as its docked parent. Hidden forms count too, so a box
// stays while a hidden window may return to it. A box named only by another disposable box
// survives this pass, since the scan ends before anything is destroyed.
void CyWindowManagerWindows::DestroyDisposableWindows() {
  std::vector<Ref<IyWindowManagerWindowID>> Disposable;
  for (const TyRow& Box : _Rows) {
    if (!Box.Form || !Box.Form->getIsBox()) continue;
    const bool Named = std::any_of(_Rows.begin(), _Rows.end(), [&](const TyRow& R) {
      return R.Form && SameID(R.Form->Docked().ParentWindowID, Box.WindowID);
    });
    if (!Named) Disposable.push_back(Box.WindowID);
  }
  // Destroying erases rows, which would upset the loop above; that is why the ids are gathered
  // first and looked up again here.
  for (const Ref<IyWindowManagerWindowID>& ID : Disposable)
    if (TyManagedFormRef Form = getWindows(ID)) DestroyWindow(Form);
}

// Calls nest by count: only the outermost begin stops painting, and it remembers which forms it
// stopped. With two begins, the first end just lowers the count from 2 to 1.
void CyWindowManagerWindows::BeginNoPaint() {
  if (++_NoPaint != 1) return;
  _Unpainted.clear();
  for (const TyRow& Row : _Rows)
    if (Row.Form && Row.Form->getVisible()) {
      Row.Form->BeginNoRedraw();
      _Unpainted.push_back(Row.Form);
    }
}

void CyWindowManagerWindows::EndNoPaint() {
  // An end without a begin is ignored, so the count cannot drop below zero.
  if (_NoPaint == 0) return;
  if (--_NoPaint != 0) return;
  // Exactly the forms the begin stopped that are still registered: a form
  // shown meanwhile never began, one destroyed meanwhile is gone.
  std::vector<std::weak_ptr<TyManagedForm>> Stopped;
  // Moving the list out first leaves _Unpainted empty, so a new begin triggered by EndNoRedraw
  // starts its own list instead of changing the one being walked.
  Stopped.swap(_Unpainted);
  for (const std::weak_ptr<TyManagedForm>& W : Stopped)
    if (TyManagedFormRef Form = W.lock())
      if (std::any_of(_Rows.begin(), _Rows.end(), [&](const TyRow& R) { return R.Form == Form; })) Form->EndNoRedraw();
}

// Unlike painting, each nested call disables alignment again and pushes its own list of forms.
// That keeps the disable and enable calls paired per form even when forms are created between two
// begins. Boxes are left out.
void CyWindowManagerWindows::BeginNoAlign() {
  std::vector<std::weak_ptr<TyManagedForm>> Disabled;
  for (const TyRow& Row : _Rows)
    if (Row.Form && !Row.Form->getIsBox()) {
      Row.Form->DisableAlign();
      Disabled.push_back(Row.Form);
    }
  _Unaligned.push_back(std::move(Disabled));
}

// Undoes the latest begin only. The weak references skip forms that were freed in between, and an
// end without a begin does nothing.
void CyWindowManagerWindows::EndNoAlign() {
  if (_Unaligned.empty()) return;
  std::vector<std::weak_ptr<TyManagedForm>> Disabled = std::move(_Unaligned.back());
  _Unaligned.pop_back();
  for (const std::weak_ptr<TyManagedForm>& W : Disabled)
    if (TyManagedFormRef Form = W.lock()) Form->EnableAlign();
}

void CyWindowManagerWindows::ShowOrHide(const Ref<IyWindowManagerWindowID>& WindowID) {
  const TyManagedFormRef Form = getWindows(WindowID);
  if (Form && Form->getVisible()) Hide(WindowID);
  else Show(WindowID, true);
}

// Answers without creating anything: a window can be shown if its form exists or its group's class
// has a factory. An unknown window id gives false, but a row whose group is not registered raises.
bool CyWindowManagerWindows::CanShow(const Ref<IyWindowManagerWindowID>& WindowID) {
  for (const TyRow& Row : _Rows)
    if (SameID(Row.WindowID, WindowID)) return Row.Form || HasClass(_Groups.getGroups(Row.GroupID)->getName());
  return false;
}

// Creates the form on first use and chooses its place; an existing form returns to the place its
// own records hold. An unregistered id raises.
void CyWindowManagerWindows::Show(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus) {
  TyManagedFormRef Form = getWindows(WindowID);
  if (Form) {
    Form->ShowDockOrFloat();
  } else {
    Form = CreateWindow(WindowID);
    // A window of a group that has a docked, visible window (the editor
    // groups) docks right behind it, in the same frame; any other floats.
    TyManagedFormRef Beside;
    // The loop has no early exit, so the last matching row wins: with A and B both docked and
    // visible, the new window goes behind B. The new form is excluded because its row is in the
    // same group.
    const Ref<IyWindowManagerGroupID> Group = RowOf(WindowID).GroupID;
    for (const TyRow& Row : _Rows)
      if (Row.Form && Row.Form != Form && SameID(Row.GroupID, Group) && Row.Form->getVisible() &&
          !Row.Form->getIsFloating() && !IsNullID(Row.Form->Docked().ParentWindowID))
        Beside = Row.Form;
    if (Beside) {
      // The place is expressed through the docking record: same parent, Beside as the sole
      // previous sibling, and the same next siblings as Beside. ShowDockOrFloat then has to find
      // the position from it, so the record is filled first.
      TyDockedRecord& Place = Form->Docked();
      Place.ParentWindowID = Beside->Docked().ParentWindowID;
      Place.PreviousSiblingWindowIDs = New<CyWindowManagerWindowIDs>();
      for (const TyRow& Row : _Rows)
        if (Row.Form == Beside) Place.PreviousSiblingWindowIDs->InsertAtEnd(Row.WindowID);
      Place.NextSiblingWindowIDs = Beside->Docked().NextSiblingWindowIDs;
      Form->setIsFloating(false);
      Form->ShowDockOrFloat();
    } else {
      Form->setIsFloating(true);
      Form->ShowFloating();
    }
  }
  if (Focus) Form->SetFocus();
}

void CyWindowManagerWindows::Hide(const Ref<IyWindowManagerWindowID>& WindowID) {
  const TyManagedFormRef Form = getWindows(WindowID);
  if (Form && Form->getVisible()) Form->Hide();
}

// The snapshot also holds strong references, so a form stays alive until its own CloseWindow call
// has returned.
void CyWindowManagerWindows::CloseAll() {
  // A close event may destroy rows: walk a snapshot.
  std::vector<TyManagedFormRef> Forms;
  for (const TyRow& Row : _Rows)
    if (Row.Form) Forms.push_back(Row.Form);
  for (const TyManagedFormRef& Form : Forms) Form->CloseWindow();
}

// Uses a snapshot as CloseAll does, so an event that adds or removes rows does not disturb the
// loop.
void CyWindowManagerWindows::WriteAll() {
  std::vector<TyManagedFormRef> Forms;
  for (const TyRow& Row : _Rows)
    if (Row.Form) Forms.push_back(Row.Form);
  for (const TyManagedFormRef& Form : Forms) Form->CloseWindowWriteSettingsEvent();
}

void CyWindowManagerWindows::InvalidateAll() {
  for (const TyRow& Row : _Rows)
    if (Row.Form && Row.Form->getVisible()) Row.Form->InvalidateAll();
}

// Visibility is expressed through window opacity. Hidden means blended at 0; shown means opaque,
// except that an inactive application with a stay-on-top main window is blended at 200 of 255.
// Visible floating windows then copy the main window's setting. Without a main form nothing
// happens.
void CyWindowManagerWindows::UpdateVisibility(bool Visible) {
  const TyManagedFormRef Main = getMainWindow();
  if (!Main) return;
  if (!Visible) Main->setAlphaBlend(true, 0);
  else if (IsApplicationActive && IsApplicationActive()) Main->setAlphaBlend(false, 255);
  else if (Main->getStayOnTop()) Main->setAlphaBlend(true, 200);
  else Main->setAlphaBlend(false, 255);
  for (const TyRow& Row : _Rows)
    if (Row.Form && Row.Form != Main && Row.Form->getVisible() && Row.Form->getIsFloating())
      Row.Form->setAlphaBlend(Main->getAlphaBlend(), Main->getAlphaBlendValue());
}

// Reads the state back from the main window's opacity, so no separate flag has to be kept in step.
// Blending at 200 still counts as visible, and so does having no main form.
bool CyWindowManagerWindows::getVisible() {
  const TyManagedFormRef Main = getMainWindow();
  return !(Main && Main->getAlphaBlend() && Main->getAlphaBlendValue() == 0);
}

TyManagedFormRef CyWindowManagerWindows::getWindows(const Ref<IyWindowManagerWindowID>& WindowID) {
  return RowOf(WindowID).Form;
}

TyManagedFormRef CyWindowManagerWindows::getMainWindow() { return _Rows.empty() ? nullptr : _Rows.front().Form; }

// Counts visible floating windows other than the main one. Passing null for Except leaves no
// further window out.
Integer CyWindowManagerWindows::getFloatingCount(const TyManagedForm* Except) {
  Integer Count = 0;
  const TyManagedFormRef Main = getMainWindow();
  for (const TyRow& Row : _Rows)
    if (Row.Form && Row.Form != Main && Row.Form.get() != Except && Row.Form->getVisible() && Row.Form->getIsFloating())
      ++Count;
  return Count;
}

// Form must not be null: rows without a form hold a null pointer, so null would match the first of
// them and return its id.
Ref<IyWindowManagerWindowID> CyWindowManagerWindows::getWindowID(const TyManagedForm* Form) {
  for (const TyRow& Row : _Rows)
    if (Row.Form.get() == Form) return Row.WindowID;
  return nullptr;
}

TyManagedFormRef CyWindowManagerWindows::getActiveWindow() {
  for (const TyRow& Row : _Rows)
    if (Row.Form && Row.Form->getHoldsFocus()) return Row.Form;
  return nullptr;
}

// Walks both sibling lists as a ring around the active window. With previous siblings A, B and
// next siblings C, D, next tries C, D, A, B and previous tries B, A, D, C. The first one that has
// a form and is no box gets the focus; if there is none, the focus stays.
void CyWindowManagerWindows::SelectSibling(bool Next) {
  const TyManagedFormRef Active = getActiveWindow();
  if (!Active) return;
  const TyDockedRecord& D = Active->Docked();
  // Next: N first to last, then P first to last; previous: P last to
  // first, then N last to first.
  const Ref<IyWindowManagerWindowIDs> Lists[2] = {Next ? D.NextSiblingWindowIDs : D.PreviousSiblingWindowIDs,
                                                  Next ? D.PreviousSiblingWindowIDs : D.NextSiblingWindowIDs};
  for (const Ref<IyWindowManagerWindowIDs>& IDs : Lists) {
    if (!IDs) continue;
    const Integer Count = IDs->getCount();
    for (Integer I = 0; I < Count; ++I) {
      // The index runs backwards for previous: with a count of 3 it gives 2, 1, 0.
      const Ref<IyWindowManagerWindowID> ID = IDs->getWindowIDs(Next ? I : Count - 1 - I);
      // Sibling lists may name ids that have no row, for which getWindows would raise; here they
      // are skipped.
      const auto Row = std::find_if(_Rows.begin(), _Rows.end(), [&](const TyRow& R) { return SameID(R.WindowID, ID); });
      if (Row == _Rows.end() || !Row->Form || Row->Form->getIsBox()) continue;
      Row->Form->SetFocus();
      return;
    }
  }
}

void CyWindowManagerWindows::SelectPreviousSiblingWindow() { SelectSibling(false); }
void CyWindowManagerWindows::SelectNextSiblingWindow() { SelectSibling(true); }

// Repaints without creating a form, and ignores an id that has no row.
void CyWindowManagerWindows::RepaintIfCreated(const Ref<IyWindowManagerWindowID>& WindowID) {
  for (const TyRow& Row : _Rows)
    if (SameID(Row.WindowID, WindowID)) {
      if (Row.Form) Row.Form->InvalidateAll();
      return;
    }
}

// Focus moves within one window leave the id unchanged and return early, so nothing is repainted
// for them.
void CyWindowManagerWindows::ActiveControlChange() {
  const TyManagedFormRef Active = getActiveWindow();
  const Ref<IyWindowManagerWindowID> NewID = Active ? getWindowID(Active.get()) : NullWindowID();
  if (SameID(NewID, _ActiveWindowID)) return;
  const Ref<IyWindowManagerWindowID> OldID = _ActiveWindowID;
  // The id is null while the old window is invalidated and set again before the new one is, so
  // code reading it during these calls does not see the old window as active.
  _ActiveWindowID = NullWindowID();
  if (!IsNullID(OldID)) RepaintIfCreated(OldID);
  _ActiveWindowID = NewID;
  if (!IsNullID(NewID)) RepaintIfCreated(NewID);
}

// ---- the layout file ----

void CyWindowManagerWindows::CheckLayout(const Ref<IXMLDOMNode>& Node) {
  // One set spans the whole tree, so an id used at two different depths is also caught.
  std::set<String> Seen;
  // Checks one element and its nested windows; ParentGroup nil at the top.
  std::function<void(const Ref<IXMLDOMNode>&, const Ref<IyWindowManagerGroup>&)> Check =
      [&](const Ref<IXMLDOMNode>& E, const Ref<IyWindowManagerGroup>& ParentGroup) {
        const String WindowText = Required(E, u"window_id", u"(no id)");
        Ref<IyWindowManagerWindowID> WindowID;
        Ref<IyWindowManagerGroup> Group;
        try {
          WindowID = MakeWindowID(WindowText);
        } catch (const std::exception&) {
          throw EWindowLayoutError(FormatText(u"The window id \"%s\" is no GUID.", {WindowText}));
        }
        // The set stores the text made from the parsed id, not the attribute's own text. The null
        // id is refused here with the same message.
        const String Where = WindowID->getToStr();
        if (IsNullID(WindowID) || !Seen.insert(Where).second)
          throw EWindowLayoutError(FormatText(u"The window %s is listed twice.", {Where}));
        const String GroupText = Required(E, u"group_id", Where);
        try {
          Group = _Groups.getGroups(MakeGroupID(GroupText));
        } catch (const std::exception&) {
          throw EWindowLayoutError(FormatText(u"The window %s names the unknown group \"%s\".", {Where, GroupText}));
        }
        Required(E, u"floating", Where);
        Required(E, u"visible", Where);
        const Ref<IXMLDOMNode> Docked = ChildElement(E, u"docked");
        const Ref<IXMLDOMNode> Floating = ChildElement(E, u"floating");
        const Ref<IXMLDOMNode> Nested = ChildElement(E, u"windows");
        if (!Docked || !Floating || !Nested)
          throw EWindowLayoutError(
              FormatText(u"The window %s lacks its docked, floating or windows element.", {Where}));
        // The values are parsed only to see whether they raise, and the results are thrown away.
        // Absent attributes pass, because ReadWindow has a default for them. An attribute that
        // ReadWindow starts to parse needs a check here too, or a bad value would fail after
        // windows have been made.
        try {
          bool Present = false;
          const String Parent = Attribute(Docked, u"parent_window_id", &Present);
          if (Present) MakeWindowID(Parent);
          for (StringView Name : {u"previous_sibling_window_ids", u"next_sibling_window_ids"}) {
            const String Text = Attribute(Docked, Name, &Present);
            if (Present) ParseIDs(Text);
          }
          for (StringView Name : {u"preferred_width", u"preferred_height"}) {
            const String Text = Attribute(Docked, Name, &Present);
            if (Present) yString::ToInteger(Text);
          }
          for (StringView Name : {u"window_left", u"window_top", u"window_width", u"window_height"}) {
            const String Text = Attribute(Floating, Name, &Present);
            if (Present) yString::ToInteger(Text);
          }
        } catch (const EWindowLayoutError&) {
          // Lets a layout error through with its own message; the general handler below would
          // replace it.
          throw;
        } catch (const std::exception&) {
          throw EWindowLayoutError(FormatText(u"The window %s has a value that cannot be read.", {Where}));
        }
        // A nested window must dock directly into its parent element's window. If docking would
        // need an extra group, the layout is refused: the box has to be listed as a level of its
        // own. The parent group is tested first because CanDock requires the child to have one.
        if (ParentGroup) {
          Ref<IyWindowManagerGroup> Extra;
          if (!Group->getParentGroup() || !ParentGroup->CanDock(Group, Extra) || Extra)
            throw EWindowLayoutError(FormatText(u"The window %s cannot dock into a window of group \"%s\".",
                                                {Where, ParentGroup->getName()}));
        }
        for (const Ref<IXMLDOMNode>& C : WindowElements(Nested)) Check(C, Group);
      };
  // With no rows registered yet, the two tests on the main window are skipped and even an empty
  // layout passes.
  const std::vector<Ref<IXMLDOMNode>> Top = WindowElements(Node);
  for (const Ref<IXMLDOMNode>& E : Top) Check(E, nullptr);
  // The first form made becomes the main form: the main window leads.
  if (!_Rows.empty() && !Top.empty() &&
      !SameID(MakeWindowID(Attribute(Top.front(), u"window_id")), _Rows.front().WindowID))
    throw EWindowLayoutError(u"The main window is not the first window of the layout.");
  if (!_Rows.empty() && Top.empty()) throw EWindowLayoutError(u"The layout has no main window.");
}

// Fills a created form from its element. It expects CheckLayout to have passed, so it uses the
// child elements without nil tests. Both records are reset first, so that attributes missing from
// the file leave defaults and not earlier values.
void CyWindowManagerWindows::ReadWindow(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& E) {
  const Ref<IXMLDOMNode> Docked = ChildElement(E, u"docked");
  const Ref<IXMLDOMNode> Floating = ChildElement(E, u"floating");
  TyDockedRecord& D = Form->Docked();
  D = TyDockedRecord();
  bool Present = false;
  String Text = Attribute(Docked, u"parent_window_id", &Present);
  if (Present) D.ParentWindowID = MakeWindowID(Text);
  Text = Attribute(Docked, u"previous_sibling_window_ids", &Present);
  if (Present) D.PreviousSiblingWindowIDs = ParseIDs(Text);
  Text = Attribute(Docked, u"next_sibling_window_ids", &Present);
  if (Present) D.NextSiblingWindowIDs = ParseIDs(Text);
  // Each preferred size from its own attribute, -1 when absent; the
  // minimums stay.
  const Ref<IyDockHostGeometry2D> G = Form->getGeometry2D();
  auto Preferred = [&](StringView Name) {
    bool Has = false;
    const String V = Attribute(Docked, Name, &Has);
    return Has ? yString::ToInteger(V) : Integer(-1);
  };
  // The minimums have to be taken before setGeometry2D replaces the object that CreateWindow gave
  // the form.
  const Integer MinX = G ? G->getGeometryX()->getMin() : 0, MinY = G ? G->getGeometryY()->getMin() : 0;
  Form->setGeometry2D(New<CyDockHostGeometry2D>(New<CyDockHostGeometry>(MinX, Preferred(u"preferred_width")),
                                                New<CyDockHostGeometry>(MinY, Preferred(u"preferred_height"))));
  TyFloatingRecord& F = Form->Floating();
  F = TyFloatingRecord();
  Text = Attribute(Floating, u"monitor", &Present);
  if (Present) F.Monitor = Text;
  Text = Attribute(Floating, u"state", &Present);
  if (Present) F.State = Text;
  // Numbers and Names are paired by position, so their orders must stay the same.
  Integer* Numbers[] = {&F.WindowLeft, &F.WindowTop, &F.WindowWidth, &F.WindowHeight};
  const StringView Names[] = {u"window_left", u"window_top", u"window_width", u"window_height"};
  for (int I = 0; I < 4; ++I) {
    Text = Attribute(Floating, Names[I], &Present);
    if (Present) *Numbers[I] = yString::ToInteger(Text);
  }
}

// Builds one level of nested windows, docks them into Form's frame, then does the same for each
// child. The children's sizes must be read before docking, because the preferred size along the
// frame's direction decides in which pass a child is docked.
void CyWindowManagerWindows::ReadNested(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& E) {
  const std::vector<Ref<IXMLDOMNode>> Children = WindowElements(ChildElement(E, u"windows"));
  std::vector<TyManagedFormRef> Forms;
  for (const Ref<IXMLDOMNode>& C : Children) {
    const Ref<IyWindowManagerWindowID> ID = MakeWindowID(Attribute(C, u"window_id"));
    RegisterWindow(ID, MakeGroupID(Attribute(C, u"group_id")));
    const TyManagedFormRef Child = CreateWindow(ID);
    ReadWindow(Child, C);
    Child->setIsFloating(false);
    Forms.push_back(Child);
  }
  // Without a frame there is nothing to dock into: the children exist with their records filled,
  // but the levels below them are not read.
  if (!Form->getHasFrame()) return;
  const TyDockHostDirection Direction = Form->getFrameDirection();
  // Flexible windows first, appended in document order; then each fixed
  // window at the gap after its document predecessor.
  for (const TyManagedFormRef& Child : Forms)
    if (Child->getGeometry2D()->getGeometry(Direction)->getPreferred() == -1)
      Form->DockWindow(Child, Form->getFrameDockHostCount() - 1);
  // Each window takes two positions, so the gap after K windows is 2 * K. For fixed A, flexible B,
  // fixed C: B is docked first, A then goes to gap 0 before it, and C to gap 4 after both. Going
  // in ascending K ensures that a window's predecessors are already in place.
  for (size_t K = 0; K < Forms.size(); ++K)
    if (Forms[K]->getGeometry2D()->getGeometry(Direction)->getPreferred() != -1)
      Form->DockWindow(Forms[K], static_cast<Integer>(2 * K));
  Form->RealignFrame();
  // Forms and Children were filled in the same order, so index K means the same window in both.
  for (size_t K = 0; K < Forms.size(); ++K) ReadNested(Forms[K], Children[K]);
}

// Works in two passes, so every listed top window exists before the first one is shown. The check
// comes first, and a layout it refuses leaves the table unchanged.
void CyWindowManagerWindows::Read(const Ref<IXMLDOMNode>& Node) {
  CheckLayout(Node);
  const std::vector<Ref<IXMLDOMNode>> Top = WindowElements(Node);
  for (const Ref<IXMLDOMNode>& E : Top) {
    const Ref<IyWindowManagerWindowID> ID = MakeWindowID(Attribute(E, u"window_id"));
    RegisterWindow(ID, MakeGroupID(Attribute(E, u"group_id")));
    const TyManagedFormRef Form = CreateWindow(ID);
    ReadWindow(Form, E);
    const bool Floating = Attribute(E, u"floating") == u"true";
    Form->setIsFloating(Floating);
    // Nested windows are built only for floating top windows. Other top entries just keep their
    // records, for a later Show to use.
    if (Floating) ReadNested(Form, E);
  }
  for (const Ref<IXMLDOMNode>& E : Top) {
    const Ref<IyWindowManagerWindowID> ID = MakeWindowID(Attribute(E, u"window_id"));
    const TyManagedFormRef Form = getWindows(ID);
    if (!Form || !Form->getIsFloating()) continue;
    // An automation server's windows are present but invisible and have
    // no taskbar entry.
    Form->setToolWindowStyle(Embedding);
    // Opacity is set before Show, so an automation server's window is already fully transparent
    // when it appears. Show takes the focus each time, so the last visible window in the list asks
    // for it last.
    Form->setAlphaBlend(Embedding, Embedding ? 0 : 255);
    if (Attribute(E, u"visible") == u"true") Show(ID, true);
  }
}

// Writes one window and, by recursion, the windows in its frame. The docked, floating and windows
// elements are added even when they stay empty, because CheckLayout refuses a window that lacks
// one of them.
void CyWindowManagerWindows::WriteWindow(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& Parent) {
  const Ref<IyWindowManagerWindowID> ID = getWindowID(Form.get());
  const TyRow& Row = RowOf(ID);
  const Ref<IXMLDOMNode> E = AppendElement(Parent, u"window");
  // The hint is for people reading the file; loading ignores it. Without a caption the class name
  // serves, less its prefix: TyEditor becomes Editor.
  String Hint = Form->getCaption();
  if (Hint.empty()) {
    Hint = Form->getClassName();
    if (Hint.size() > 2 && Hint.compare(0, 2, u"Ty") == 0) Hint.erase(0, 2);
  }
  SetAttribute(E, u"hint", XMLAttributeText(Hint));
  SetAttribute(E, u"group_id", Row.GroupID->getToStr());
  SetAttribute(E, u"window_id", ID->getToStr());
  SetAttribute(E, u"floating", BooleanText(Form->getIsFloating()));
  SetAttribute(E, u"visible", BooleanText(Form->getVisible()));
  const Ref<IXMLDOMNode> Docked = AppendElement(E, u"docked");
  const TyDockedRecord& D = Form->Docked();
  if (!IsNullID(D.ParentWindowID)) {
    SetAttribute(Docked, u"parent_window_id", D.ParentWindowID->getToStr());
    SetAttribute(Docked, u"previous_sibling_window_ids",
                 D.PreviousSiblingWindowIDs ? D.PreviousSiblingWindowIDs->getText(u";") : String());
    SetAttribute(Docked, u"next_sibling_window_ids",
                 D.NextSiblingWindowIDs ? D.NextSiblingWindowIDs->getText(u";") : String());
  }
  if (const Ref<IyDockHostGeometry2D> G = Form->getGeometry2D()) {
    const Integer W = G->getGeometryX()->getPreferred(), H = G->getGeometryY()->getPreferred();
    if (W != -1 && H != -1) {
      SetAttribute(Docked, u"preferred_width", yInteger::ToStr(W));
      SetAttribute(Docked, u"preferred_height", yInteger::ToStr(H));
    }
  }
  const Ref<IXMLDOMNode> Floating = AppendElement(E, u"floating");
  const TyFloatingRecord& F = Form->Floating();
  // An empty monitor name means the floating record holds no place yet. Leaving the attributes out
  // makes ReadWindow keep the record's defaults.
  if (!F.Monitor.empty()) {
    SetAttribute(Floating, u"monitor", XMLAttributeText(F.Monitor));
    SetAttribute(Floating, u"state", F.State);
    SetAttribute(Floating, u"window_left", yInteger::ToStr(F.WindowLeft));
    SetAttribute(Floating, u"window_top", yInteger::ToStr(F.WindowTop));
    SetAttribute(Floating, u"window_width", yInteger::ToStr(F.WindowWidth));
    SetAttribute(Floating, u"window_height", yInteger::ToStr(F.WindowHeight));
  }
  const Ref<IXMLDOMNode> Nested = AppendElement(E, u"windows");
  for (const Ref<IyWindowManagerWindowID>& ChildID : Form->getChildWindowIDs())
    if (const TyManagedFormRef Child = getWindows(ChildID)) WriteWindow(Child, Nested);
}

// Lists floating windows first and then hidden docked ones, both in row order. A visible docked
// window is not listed at the top, as it is written inside the window that holds it. A floating
// main window thus comes first, as CheckLayout demands.
void CyWindowManagerWindows::Write(const Ref<IXMLDOMNode>& Node) {
  DestroyDisposableWindows();
  std::vector<TyManagedFormRef> Floating, Hidden;
  for (const TyRow& Row : _Rows) {
    if (!Row.Form) continue;
    if (Row.Form->getIsFloating()) Floating.push_back(Row.Form);
    else if (!Row.Form->getVisible()) Hidden.push_back(Row.Form);
  }
  for (const TyManagedFormRef& Form : Floating) WriteWindow(Form, Node);
  for (const TyManagedFormRef& Form : Hidden) WriteWindow(Form, Node);
}

void CyWindowManagerWindows::Read(StringView RelativeURL) {
  const Ref<IySettingsBlock> Block = GetSettings()->Open(RelativeURL, false);
  if (!Embedding) return ReadBlock(Block);
  // Window-position calls cannot show the application meanwhile.
  __SetWindowPos3__::BeginNoFlicker();
  // The begin must be matched on both ways out, so the handler ends it and passes the error on.
  try {
    ReadBlock(Block);
  } catch (...) {
    __SetWindowPos3__::EndNoFlicker();
    throw;
  }
  __SetWindowPos3__::EndNoFlicker();
}
void CyWindowManagerWindows::Write(StringView RelativeURL) { WriteBlock(GetSettings()->Open(RelativeURL, false)); }

// Checks before reading, so only a damaged layout leads to the copy being rejected; an error while
// windows are being made passes through.
void CyWindowManagerWindows::ReadBlock(const Ref<IySettingsBlock>& Block) {
  const Ref<IXMLDOMNode> Node = Block->Open(u"VX:workspace/VX:windows");
  try {
    CheckLayout(Node);
  } catch (const EWindowLayoutError& E) {
    if (OnDamagedLayout) OnDamagedLayout(E.Message());
    Block->RejectCopy();
    // The node has to be opened again after the rejection. This second layout gets no further
    // fallback: if it fails the check inside Read, the error reaches the caller.
    Read(Block->Open(u"VX:workspace/VX:windows"));
    return;
  }
  Read(Node);
}

void CyWindowManagerWindows::WriteBlock(const Ref<IySettingsBlock>& Block) {
  // The old entries are removed first; otherwise each window written again would be listed twice,
  // and CheckLayout would refuse the file.
  const Ref<IXMLDOMNode> Node = Block->Open(u"VX:workspace/VX:windows");
  while (const Ref<IXMLDOMNode> First = Node->Get_firstChild()) Node->removeChild(First);
  Write(Node);
}

CyWindowManagerWindows& WindowManagerWindows() {
  constexpr Integer AssertRegistry = 304;
  if (!TheRegistry) RaiseAssertion(u"WindowManager_y", AssertRegistry);
  return *TheRegistry;
}

// Gives nil when the window manager is not running, for callers that cannot be sure of it;
// WindowManagerWindows raises instead.
CyWindowManagerWindows* WindowManagerRegistry() { return TheRegistry.get(); }

// A second call does nothing. Embedding is set right after the table is made, since reading a
// layout depends on it.
void StartWindowManager() {
  if (TheRegistry) return;
  TheRegistry = New<CyWindowManagerWindows>();
  TheRegistry->Embedding = GetCommandPrompt()->getIsEmbedding();
  SetSettingsWindows(TheRegistry.get());
  // The current hooks are fetched, two of them changed, and the set stored again, so the other
  // hooks keep their values.
  TyFontManagerHooks Hooks = GetFontManagerHooks();
  Hooks.BeginNoAlignAndPaint = [] {
    WindowManagerWindows().BeginNoAlign();
    WindowManagerWindows().BeginNoPaint();
  };
  // Ends in the reverse order of the begin: painting resumes before alignment does.
  Hooks.EndNoAlignAndPaint = [] {
    WindowManagerWindows().EndNoPaint();
    WindowManagerWindows().EndNoAlign();
  };
  SetFontManagerHooks(std::move(Hooks));
  // The active window's frame and the previous one's repaint when the
  // focus moves between them.
  SetActiveControlChangeHook([] {
    if (TheRegistry) TheRegistry->ActiveControlChange();
  });
}

// The hooks and the settings' pointer are cleared before the table is released: the font hooks
// would raise without a table, and the raw pointer would outlive its object. A second call does
// nothing.
void StopWindowManager() {
  if (!TheRegistry) return;
  SetActiveControlChangeHook(nullptr);
  SetSettingsWindows(nullptr);
  TyFontManagerHooks Hooks = GetFontManagerHooks();
  Hooks.BeginNoAlignAndPaint = nullptr;
  Hooks.EndNoAlignAndPaint = nullptr;
  SetFontManagerHooks(std::move(Hooks));
  TheRegistry = nullptr;
}
