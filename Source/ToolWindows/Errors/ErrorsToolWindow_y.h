// The Errors tool window: the error tree in which validation results end,
// above a read-only editor for an error that is only a text. The check and
// validate tools and the background validation fill the tree; the window
// connects its rows to the open documents (markers with improved messages,
// jumps), opens documentation links in the default browser, and offers
// Copy and Select All.
//
// The run-state bar (QualityBar, hidden) holds the state of the last run;
// a change of it shows the window without the focus and picks the page:
// sevError and sevSuccess the tree, sevWaiting the emptied tree (the text
// editor emptied too), sevCancelled, sevInvisible and sevFatal the text.
//
// One instance: it registers itself as the tools' Errors tool window when
// created and withdraws when destroyed. Main thread only.
//
// Message rows: markers and jumps go through the application commands
// (FilesInstance(), Windows/Command_xI.h: the improving and the plain
// CreateMarker, DestroyAllMarkers, OpenURL). Without the commands no marker is
// made and a jump says "Cannot open the file." with the URL's display form (no
// password). Documentation links open through ToolsDefaultWebBrowser(); an
// unregistered or failing browser is said in a warning box. The severity icons
// are the glyphs Severity_0 … Severity_2, the copy icon Copy (Data/Glyphs/).
// The popups use the window's own action manager.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Editor/Editor_xT.h"
#include "ToolWindows/Errors/ToolWindowPages_y.h"
#include "Workbench/ToolWindow_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

// The window manager's identifier of the Errors tool window.
inline constexpr StringView ErrorsToolWindowID = u"{485CA4BB-288D-4D0D-897F-0C82A349B778}";

class TyErrorsToolWindow : public TyToolWindow, public virtual IyErrorsToolWindow {
 public:
  explicit TyErrorsToolWindow(TWinControl* Owner = nullptr);
  ~TyErrorsToolWindow() noexcept override;
  String getClassName() override { return u"TyErrorsToolWindow"; }

  // The window events.
  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void OpenWindowCreatePopupsEvent() override;
  void CloseWindowCloseEvent() override;
  void ShowWindowEvent() override;
  void HideWindowEvent() override;

  // The run state changed.
  virtual void QualityBarChange();
  virtual void CopyActionExecute();
  virtual void CopyActionUpdate();
  virtual void SelectAllActionExecute();
  virtual void SelectAllActionUpdate();
  // The tree's requests.
  virtual void XMLErrorTreeViewCreateMarker(const Ref<IyXMLErr>& XMLErr, Ref<IyGUID>& Marker,
                                            Ref<IyXMLErr>& XMLErrImproved);
  virtual void XMLErrorTreeViewDestroyAllMarkers(const String& URL);
  virtual void XMLErrorTreeViewJump(const String& URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed,
                                    const Ref<IyGUID>& Marker, bool FocusEditor);
  virtual void XMLErrorTreeViewOpenDoc(const String& URL);

  TxQualityBar* QualityBar = nullptr;
  TPageControlW* PageControlW = nullptr;
  TPageW* Page0XMLErrorTreeView = nullptr;
  TPageW* Page1XMLErrorEditor = nullptr;
  TyXMLErrorTreeView* XMLErrorTreeView = nullptr;
  TxEditor* XMLErrorEditor = nullptr;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* CopyAction = nullptr;
  TActionW* SelectAllAction = nullptr;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;
  std::unique_ptr<TSVGIconImageList> SeverityImages;

  // IyErrorsToolWindow
  TGUID getWindowID() override;
  bool getVisible() override { return Visible(); }
  bool getIsRunning() override { return _IsRunning; }
  void setIsRunning(bool IsRunning) override { _IsRunning = IsRunning; }
  IyToolsPageControl* getPageControlW() override { return &_ToolsPageControl; }
  IyToolsPage* getPage0XMLErrorTreeView() override { return &_ToolsPage0; }
  IyToolsPage* getPage1XMLErrorEditor() override { return &_ToolsPage1; }
  TyXMLErrorTreeView* getXMLErrorTreeView() override { return XMLErrorTreeView; }
  TxEditor* getXMLErrorEditor() override { return XMLErrorEditor; }

 private:
  // Shows the page (hidden pages come back) and makes it the active one.
  void ActivatePage(TPageW* Page);

  CyToolsPageW _ToolsPage0, _ToolsPage1;
  CyToolsPageControlW _ToolsPageControl;
  bool _IsRunning = false;
};
