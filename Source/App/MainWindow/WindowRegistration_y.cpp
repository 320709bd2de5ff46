/*
 * Holds the tables of the default tool windows and of the component class names, and enters them
 * in the window manager and the class registry. The two window tables are joined by group ID: a
 * group row gives class, caption, parent and sizes, a window row only says which group a window
 * belongs to. RegisterDefaultWindows has to run before ReadWindowLayout, which does nothing until
 * the manager knows a main group and its class. WriteWindowLayout uses the same file name, so what
 * one session writes the next one reads.
 */
#include "App/MainWindow/WindowRegistration_y.h"

#include "Controls/ClassRegistry_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// Each of these IDs is used twice, in a row of DefaultWindowGroups and in a row of DefaultWindows.
// The shared constant keeps the two in step: a window whose ID text differed would point at a
// group that is not registered.
constexpr StringView ArchiveGroupID = u"{8C2A2C5B-93C4-4D9E-A309-C20BF9FB2B04}";
constexpr StringView AttributesGroupID = u"{2D0C6ADE-E0EC-40E2-A6EF-B5AB2C5E5FFD}";
constexpr StringView EntitiesGroupID = u"{6174BBFF-A8ED-420A-9555-5AB6B4A99EEF}";
constexpr StringView FilesGroupID = u"{65F77D44-E307-47FB-9560-CBDFA54314C4}";
constexpr StringView ModelGroupID = u"{674F06C1-5913-4282-ABB5-E2A96EA02AB5}";
constexpr StringView OutlineGroupID = u"{F225A309-C1D8-494E-85F0-042E169F1C49}";
constexpr StringView SnippetsGroupID = u"{48E1C25A-1D44-4D84-A75A-CE4208C0AB25}";
constexpr StringView XPathGroupID = u"{6E842267-A362-4DC7-836D-1DD34EDDF629}";
constexpr StringView ErrorsGroupID = u"{C596BBC2-C045-4792-B56A-31DAA52B496C}";
constexpr StringView OutputGroupID = u"{C5927317-81D4-4B96-8F28-0F457C7B08D8}";

}  // namespace

// The rows form a tree through ParentGroupID, with each parent listed before its children. The
// main window holds the main box, which holds the editors box, Errors and Output; the editors box
// holds the editor group and the box of the eight side tool windows. Only the first row has no
// parent. Fields left out of a row keep the defaults declared in TyWindowGroupRow. The table is
// built at the first call and lives until the program ends, so the returned reference stays valid.
const std::vector<TyWindowGroupRow>& DefaultWindowGroups() {
  // The tool windows of the side box start 200 pixels wide and high and
  // keep at least their caption (21 pixels) when squeezed; the editors and
  // the bottom windows take what is left across.
  static const std::vector<TyWindowGroupRow> Groups = {
      {.GroupID = MainToolWindowGroupID, .ClassName = u"TyMainToolWindow", .Caption = u"Tavrix"},
      {.GroupID = MainWindowBoxGroupID, .ClassName = u"TyWindowBox", .ParentGroupID = MainToolWindowGroupID},
      {.GroupID = EditorsBoxGroupID, .ClassName = u"TyWindowBox", .ParentGroupID = MainWindowBoxGroupID},
      {.GroupID = ToolWindowsBoxGroupID, .ClassName = u"TyWindowBox", .ParentGroupID = EditorsBoxGroupID},
      {.GroupID = ArchiveGroupID,
       .ClassName = u"TyArchiveToolWindow",
       .Caption = u"Archive",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = AttributesGroupID,
       .ClassName = u"TyAttributesToolWindow",
       .Caption = u"Attributes",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = EntitiesGroupID,
       .ClassName = u"TyEntitiesToolWindow",
       .Caption = u"Entities",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = FilesGroupID,
       .ClassName = u"TyFilesToolWindow",
       .Caption = u"Files",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = ModelGroupID,
       .ClassName = u"TyModelToolWindow",
       .Caption = u"Model",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = OutlineGroupID,
       .ClassName = u"TyOutlineToolWindow",
       .Caption = u"Outline",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = SnippetsGroupID,
       .ClassName = u"TySnippetsToolWindow",
       .Caption = u"Snippets",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = XPathGroupID,
       .ClassName = u"TyXPathToolWindow",
       .Caption = u"XPath",
       .ParentGroupID = ToolWindowsBoxGroupID,
       .PreferredX = 200,
       .MinY = 21,
       .PreferredY = 200},
      {EditorWindowGroupGUID, u"TyEditorToolWindow", u"", EditorsBoxGroupID, 100, -1, 0, -1},
      {.GroupID = ErrorsGroupID,
       .ClassName = u"TyErrorsToolWindow",
       .Caption = u"Errors",
       .ParentGroupID = MainWindowBoxGroupID,
       .MinX = 100,
       .MinY = 21,
       .PreferredY = 200},
      {.GroupID = OutputGroupID,
       .ClassName = u"TyOutputToolWindow",
       .Caption = u"Output",
       .ParentGroupID = MainWindowBoxGroupID,
       .MinX = 100,
       .MinY = 21,
       .PreferredY = 200},
  };
  return Groups;
}

// A group can have several windows: the three editor windows share one group, and each other group
// named here has one. The 15 rows equal the number of groups only by chance: 15 groups, less the
// two boxes without a window, plus the two further editors. A new tool window needs a row in both
// tables.
const std::vector<TyWindowRow>& DefaultWindows() {
  // The boxes of groups 3 and 4 have no fixed window: the layout names the
  // ones it makes.
  static const std::vector<TyWindowRow> Windows = {
      {MainToolWindowID, MainToolWindowGroupID},
      {MainWindowBoxID, MainWindowBoxGroupID},
      {ArchiveToolWindowID, ArchiveGroupID},
      {u"{257942DC-3588-4FC4-A68D-6046F80F5033}", AttributesGroupID},
      {u"{CC9DC5C4-B538-4FCB-923F-1A2A92FD5C68}", EntitiesGroupID},
      {FilesToolWindowID, FilesGroupID},
      {u"{1E029140-1BB9-4FA9-8042-95390CA8F28D}", ModelGroupID},
      {u"{02F37FB2-2EE0-4C25-8123-8682FF91DF81}", OutlineGroupID},
      {SnippetsToolWindowID, SnippetsGroupID},
      {u"{84C1C074-A847-462F-9A89-084AC639A2E2}", XPathGroupID},
      {EditorWindow1GUID, EditorWindowGroupGUID},
      {EditorWindow2GUID, EditorWindowGroupGUID},
      {EditorWindow3GUID, EditorWindowGroupGUID},
      {ErrorsToolWindowID, ErrorsGroupID},
      {OutputToolWindowID, OutputGroupID},
  };
  return Windows;
}

// Groups go in before windows, because a window is registered under the ID of its group. Both end
// up in the same manager, as the group list is the one that Windows owns or refers to.
void RegisterDefaultWindows(CyWindowManagerWindows& Windows) {
  CyWindowManagerGroups& Groups = Windows.Groups();
  // An empty parent is turned into the null ID instead of being parsed as one. The two geometries
  // are across and down: for Files the second is made from minimum 21 and preferred 200.
  for (const TyWindowGroupRow& G : DefaultWindowGroups())
    Groups.RegisterGroup(MakeGroupID(G.GroupID), G.ClassName,
                         G.ParentGroupID.empty() ? NullGroupID() : MakeGroupID(G.ParentGroupID),
                         MakeGeometry(G.MinX, G.PreferredX), MakeGeometry(G.MinY, G.PreferredY));
  for (const TyWindowRow& W : DefaultWindows())
    Windows.RegisterWindow(MakeWindowID(W.WindowID), MakeGroupID(W.GroupID));
}

bool ReadWindowLayout(CyWindowManagerWindows& Windows) {
  const Ref<IyWindowManagerGroup> Main = Windows.Groups().getMainGroup();
  // Without a main group, or without a class for it, no window could be made from the layout, so
  // the file is not read and the caller learns this from the result.
  if (!Main || !Windows.HasClass(Main->getName())) return false;
  Windows.Read(WindowLayoutFileName);
  // True says that the reading was attempted; Read gives no result here that would tell whether a
  // layout was found.
  return true;
}

// There is no test for a main group here, unlike in ReadWindowLayout: the manager is written as it
// stands.
void WriteWindowLayout(CyWindowManagerWindows& Windows) { Windows.Write(WindowLayoutFileName); }

namespace {

// The placeholder classes: names without data or behaviour of their own.
TyClassInfo PlaceholderClassInfo(StringView Name) {
  // Everything except the name keeps its default value, so the entry can be found by name and says
  // nothing more about the class.
  TyClassInfo Info;
  Info.Name = String(Name);
  return Info;
}

}  // namespace

// Call this after the layers have registered their real classes: an existing entry is found and
// left alone, and only the remaining names get a bare one. For the same reason a second call adds
// nothing.
void RegisterComponentClasses() {
  // The five placeholders, and a bare name for each class of the list that
  // its own layer has not registered: the name resolves, while no control
  // is taken for an instance of it (rules naming it keep not matching).
  for (StringView Name : ComponentClassNames())
    if (!FindClass(Name)) RegisterClass(PlaceholderClassInfo(Name));
}

// The names are plain text, not tied to the C++ types, so renaming a class does not fail to
// compile here. A name spelled differently from the registered one would get a bare entry of its
// own beside the real class. The order of the rows does not matter to RegisterComponentClasses,
// which handles each name by itself.
const std::vector<StringView>& ComponentClassNames() {
  static const std::vector<StringView> Names = {
      u"TActionBarItem",
      u"TActionClientItemW",
      u"TActionMainMenuBarW",
      u"TActionManagerW",
      u"TyActionMenuHelper",
      u"TyActionToolbarHelper",
      u"TActionToolBarW",
      u"TBackground",
      u"TyBreadCrumbs",
      u"TyCheckBoxView",
      u"TCheckBoxW",
      u"TyCheckListView",
      u"TColorBoxW",
      u"TyColorBoxWHelper",
      u"TComboBoxW",
      u"TyComboBoxView",
      u"TyComboBoxListView",
      u"TyCopyright",
      u"TyDropDownView",
      u"TDropLabelW",
      u"TxEditor",
      u"TxEditorHelper",
      u"TyEditorView",
      u"TyEditView",
      u"TyFileSystemListExplorer",
      u"TyFileSystemTreeView",
      u"TGroupBoxW",
      u"THyperlinks",
      u"TyListView",
      u"TListViewW",
      u"TyModelA",
      u"TyModelD",
      u"TyModelT",
      u"TyModelV",
      u"TOpenDialog",
      u"TPageControlW",
      u"TPageW",
      u"TPanelW",
      u"TPathOrURLEditW",
      u"TyPreviewer",
      u"TyPreviewerHelper",
      u"TxQualityBar",
      u"TRadioButtonW",
      u"TyServersComboBox",
      u"TyShortcutView",
      u"TySnippetsInspector",
      u"TSpeedButtonW",
      u"TxStatusBar",
      u"TSVGListItem",
      u"TySVGImageList",
      u"TTextPreviewW",
      u"TyVersion",
      u"TyWebsite",
      u"TWrappedTextW",
      u"TXMLDOMNodeListBoxW",
      u"TyXMLElementInspector",
      u"TyXMLElementInspectorStack",
      u"TyXMLEntitiesInspector",
      u"TyXMLEntitiesInspectorStack",
      u"TyXMLErrorTreeView",
      u"TyXMLModelInspector",
      u"TyXMLModelInspectorStack",
      u"TyXMLOutline",
      u"TyXMLOutlineStack",
      u"TyXMLPreviewer",
      u"TyXMLSmartOutlineStack",
      u"TxXMLTagsListBox",
      u"TyXMLTemplateEditor",
      u"TyXSLTParametersInspector",
      u"TyXPathEvaluatorStack",
      u"INVButton",
      u"INVCheckBox",
      u"INVEdit",
      u"INVImage",
      u"INVLabel",
  };
  return Names;
}
