// The Snippets tool window: a read-only table of the user's snippets (name,
// shortcut, text) from the snippets settings model, and a tool-bar button
// that opens "Manage Snippets" on the same model.
//
// The model is the program's snippets model when SetSnippetsModelSource
// names one, else the window's own view of VX:snippets in "Snippets.xml";
// the dialog edits the model the table shows, so the table follows it.
//
// A double-click inserts the current row's text (column 2, as stored: the
// editor decodes the whitespace escape and the "|" caret mark) into the
// active document through its snippet command; with no current row, no
// command object or an active document that cannot take a snippet (none
// open) it does nothing and shows nothing. Main thread only.
//
// The column captions are resource texts.
#pragma once

#include <functional>
#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Drawing/SVGImageList_y.h"
#include "System/ResourceStrings_y.h"
#include "Workbench/ToolWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"

class TActionToolBarW;

// The window manager's identifier of the Snippets tool window.
inline constexpr StringView SnippetsToolWindowID = u"{E5B4967A-874B-4E16-A1AF-5877B4577520}";

class TySnippetsToolWindow : public TyToolWindow {
 public:
  explicit TySnippetsToolWindow(TWinControl* Owner = nullptr);
  ~TySnippetsToolWindow() noexcept override;
  String getClassName() override { return u"TySnippetsToolWindow"; }

  void OpenWindowAttachModelsEvent() override;
  void OpenWindowCreatePopupsEvent() override;

  virtual void SnippetsInspectorDoubleClick();
  // Column 0 "Name", 1 "Shortcut", 2 "Text"; others keep their caption.
  virtual void SnippetsInspectorGetColumnCaption(IyListColumn* ListColumn, String& CaptionW);

  TActionToolBarW* ActionToolBar = nullptr;
  TySnippetsInspector* SnippetsInspector = nullptr;
  TyModelT* SnippetsModel = nullptr;
  std::unique_ptr<TActionManagerW> ToolWindowActionManagerW;
  TActionW* ManageSnippetsAction = nullptr;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;

 private:
  // The window's own model of "Snippets.xml" when the program gives none.
  std::unique_ptr<TyModelD> _OwnModel;
};

// The program's snippets model (nil answers: the window's own). Set by the
// program's start-up; nil restores the default.
void SetSnippetsModelSource(std::function<TyModel*()> Source);

// The column captions of the snippets table.
inline constexpr TyResourceString rsSnippetsColumnName{64736, u"Name"};
inline constexpr TyResourceString rsSnippetsColumnShortcut{64737, u"Shortcut"};
inline constexpr TyResourceString rsSnippetsColumnText{64738, u"Text"};
// The table the start-up registers.
inline constexpr TyResourceString SnippetsToolWindowResourceStrings[] = {rsSnippetsColumnName, rsSnippetsColumnShortcut,
                                                                         rsSnippetsColumnText};
