// The Output tool window: the results of tool runs — the output text of a
// transformation, the messages its stylesheet emits, and a run's errors as
// a tree or as a text — on six pages with their tabs at the bottom:
//
//   0 StdClearPage         an empty surface (nothing to show)
//   1 StdErrTreeViewPage   the run's errors as a tree (jumps to the first)
//   2 StdErrTextPage       the run's errors as a text
//   3 StdFatalTextPage     a fatal error's text
//   4 StdOutTextPage       the output text
//   5 StdMessTreeViewPage  the stylesheet's messages (invisible markers)
//
// A page is shown (its tab visible) only while it has something to say.
// Hiding the output remembers the "Messages" or "Text" page that was in
// front, so that showing it again brings that page back while it is still
// visible; otherwise the first visible page comes to the front. The tab
// strip is hidden when the error tree is the only visible page.
//
// The run-state bar (QualityBar, never visible) drives the pages through
// QualityBarChange; the fields a caller sets first (error view name,
// captions for runs with and without errors, where the output goes) have
// setters. A jump whose document cannot be opened says so with the URL's
// display form, its password hidden.
//
// One instance: it registers itself as the tools' Output tool window when
// created and withdraws when destroyed. Main thread only.
//
// Jumps, markers and documentation links work as in the Errors window
// (ErrorsToolWindow_y.h). The empty page is a TBackground
// (Editor/Hyperlinks_y). The popups use the window's own action manager.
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

class TBackground;

// The window manager's identifier of the Output tool window.
inline constexpr StringView OutputToolWindowID = u"{5E945032-3C0A-47CB-9D97-DF56E86B5FB2}";

// Where a run's output goes.
enum TyOutputType { otBrowser, otEditor, otOutputViewText };
using TyOutputTypes = uint8_t;
constexpr TyOutputTypes OutputTypeBit(TyOutputType Type) { return static_cast<TyOutputTypes>(1u << Type); }

// The names of the view that shows a run's errors (_ErrorName).
inline constexpr StringView ErrorsViewName = u"Errors View";
inline constexpr StringView OutputViewName = u"Output View";

class TyOutputToolWindow : public TyToolWindow, public virtual IyOutputToolWindow {
 public:
  explicit TyOutputToolWindow(TWinControl* Owner = nullptr);
  ~TyOutputToolWindow() noexcept override;
  String getClassName() override { return u"TyOutputToolWindow"; }

  virtual void FocusActiveEditor();
  virtual void ShowOutputToolWindow();
  virtual void HideOutputToolWindow(bool Clear);
  virtual void ShowStdErrTreeViewPage(StringView Caption, bool Clear);
  virtual void HideStdErrTreeViewPage();
  virtual void ShowStdErrTextPageIfNotEmpty(StringView Caption, bool Clear);
  virtual void HideStdErrTextPage();
  virtual void ShowStdFatalTextPage();
  virtual void HideStdFatalTextPage();
  virtual void ShowStdMessTreeViewIfNotEmpty();
  virtual void HideStdMessTreeView();
  virtual void ShowStdOutTextPage();
  virtual void HideStdOutTextPage();

  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void OpenWindowCreatePopupsEvent() override;
  void CloseWindowCloseEvent() override;
  void ShowWindowEvent() override;
  void HideWindowEvent() override;

  virtual void QualityBarChange();
  virtual void CopyActionExecute();
  virtual void CopyActionUpdate();
  // Emptying the texts, the way the tools' error and output writers leave
  // their editors: read-only, no margins, tab width 16; the output editor
  // wraps its lines.
  virtual void ClearStdErrText();
  virtual void ClearStdFatalText();
  virtual void ClearStdOutText();

  // The run's settings the run-state reactions use (empty by default).
  String getErrorName() const { return _ErrorName; }
  void setErrorName(StringView Value) { _ErrorName = String(Value); }
  String getErrorMessageErrors() const { return _ErrorMessageErrors; }
  void setErrorMessageErrors(StringView Value) { _ErrorMessageErrors = String(Value); }
  String getErrorMessageNoErrors() const { return _ErrorMessageNoErrors; }
  void setErrorMessageNoErrors(StringView Value) { _ErrorMessageNoErrors = String(Value); }
  TyOutputTypes getOutputTypes() const { return _OutputTypes; }
  void setOutputTypes(TyOutputTypes Value) { _OutputTypes = Value; }
  String getActivePageCaption() const { return _ActivePageCaption; }

  TxQualityBar* QualityBar = nullptr;
  TPageControlW* OutputPageControlW = nullptr;
  TPageW* StdClearPage = nullptr;
  TPageW* StdErrTreeViewPage = nullptr;
  TPageW* StdErrTextPage = nullptr;
  TPageW* StdFatalTextPage = nullptr;
  TPageW* StdOutTextPage = nullptr;
  TPageW* StdMessTreeViewPage = nullptr;
  TBackground* ClearPanel = nullptr;
  TyXMLErrorTreeView* StdErrTreeView = nullptr;
  TyXMLErrorTreeView* StdMessTreeView = nullptr;
  TxEditor* StdErrTextEditor = nullptr;
  TxEditor* StdFatalTextEditor = nullptr;
  TxEditor* StdOutTextEditor = nullptr;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* CopyAction = nullptr;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;
  std::unique_ptr<TSVGIconImageList> SeverityImages;

  // IyOutputToolWindow
  TGUID getWindowID() override;
  bool getVisible() override { return Visible(); }
  bool getIsRunning() override { return _IsRunning; }
  void setIsRunning(bool IsRunning) override { _IsRunning = IsRunning; }
  IyToolsPageControl* getOutputPageControlW() override { return &_ToolsPageControl; }
  IyToolsPage* getStdClearPage() override { return &_ToolsPages[0]; }
  IyToolsPage* getStdErrTreeViewPage() override { return &_ToolsPages[1]; }
  IyToolsPage* getStdErrTextPage() override { return &_ToolsPages[2]; }
  IyToolsPage* getStdFatalTextPage() override { return &_ToolsPages[3]; }
  IyToolsPage* getStdOutTextPage() override { return &_ToolsPages[4]; }
  IyToolsPage* getStdMessTreeViewPage() override { return &_ToolsPages[5]; }
  TyXMLErrorTreeView* getStdErrTreeView() override { return StdErrTreeView; }
  TyXMLErrorTreeView* getStdMessTreeView() override { return StdMessTreeView; }
  TxEditor* getStdErrTextEditor() override { return StdErrTextEditor; }
  TxEditor* getStdFatalTextEditor() override { return StdFatalTextEditor; }
  TxEditor* getStdOutTextEditor() override { return StdOutTextEditor; }

 private:
  TPageW* NewPage();
  TyXMLErrorTreeView* NewTree(TPageW* Page, bool AutoJump, bool MarkersVisible, bool Improve);
  TxEditor* NewEditor(TPageW* Page);
  void Jump(const String& URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
            bool MarkerVisible, bool FocusEditor);
  // ShowOutputToolWindow, then FocusActiveEditor.
  void Finish();
  bool ShowsWindowOnSuccess();

  String _ActivePageCaption, _ErrorMessageErrors, _ErrorMessageNoErrors, _ErrorName;
  TyOutputTypes _OutputTypes = 0;
  CyToolsPageW _ToolsPages[6];
  CyToolsPageControlW _ToolsPageControl;
  bool _IsRunning = false;
};
