// Read-only previews in a TxEditor:
// - TyPreviewer: a sample document shown in the colours of the current
//   scheme; for the editor's own colours a plain text that carries three
//   sample markers (an error on line 2, an information on line 3, a warning
//   on line 4) and a sample selection from 3:6 to 10:8. The sample state is
//   restored after every caret move (a click keeps nothing), and the
//   selection always shows in the focused colour.
// - TyPreviewerHelper: a settings model below another that, when its
//   settings change, recomputes the colouring manager's colours and repaints
//   the bound previewer; nothing while a BeginNoSynchronize is open.
// - TyXMLPreviewer: generated XML shown read-only with the XML aids switched
//   on for display; copies its selection to the clipboard.
//
// Call Construct after making a previewer (it makes the inner editor).
// The option sets are set when the window is made, unless the design host
// reports design time. Main thread only.
#pragma once

#include "Controls/WinControlVirtual_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/ModelView_y.h"
#include "IO/FileSystem_y.h"

class TyPreviewer : public TWinControlWrapper {
 public:
  explicit TyPreviewer(TWinControl* Owner) : TWinControlWrapper(Owner) {}
  // Loads the stream into the editor (made writable for the load only),
  // keeps IsText and restores the sample state.
  virtual void Preview(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, const Ref<IyBufferedInputStream>& Stream,
                       bool IsText);
  // Opens the URL through the file systems (their failure reaches the
  // caller, the preview unchanged) and previews it with the URL as a real
  // base.
  virtual void Preview(const Ref<IyURL>& URL, bool IsText);
  // The plain-text sample: its three markers (made anew, the old ones
  // removed) and its selection; a document: the caret at its beginning.
  virtual void UpdateErrorAndSelection();
  virtual void LeaveEvent(TxControl* Sender);
  virtual void MoveToEvent(TxEditor* Sender);
  virtual TxEditor* getEditor() { return _Editor; }
  bool getIsText() const { return _IsText; }
  TWinControl* CreateWinControl() override;

 protected:
  void CreateWnd() override;

 private:
  TxEditor* _Editor = nullptr;
  bool _IsText = false;
  // True while UpdateErrorAndSelection runs: its own moves raise the
  // move-to event, which must not start it again.
  bool _Updating = false;
};

class TyPreviewerHelper : public TyModelM {
 public:
  TyPreviewer* getPreviewer() const { return _Previewer; }
  void setPreviewer(TyPreviewer* Previewer) { _Previewer = Previewer; }
  void Synchronize(bool Reset) override;

 private:
  TyPreviewer* _Previewer = nullptr;
};

class TyXMLPreviewer : public TWinControlWrapper {
 public:
  explicit TyXMLPreviewer(TWinControl* Owner) : TWinControlWrapper(Owner) {}
  // Replaces the text (the editor writable for the load only).
  virtual void Preview(StringView Text);
  virtual void CopyToClipboard();
  virtual bool CanCopyToClipboard();
  virtual TxEditor* getEditor() { return _Editor; }
  virtual bool getIndentUsingSpaces() { return _Editor->getIndentUsingSpaces(); }
  virtual void setIndentUsingSpaces(bool Value) { _Editor->setIndentUsingSpaces(Value); }
  virtual Integer getIndentWidth() { return _Editor->getIndentWidth(); }
  virtual void setIndentWidth(Integer Value) { _Editor->setIndentWidth(Value); }
  TWinControl* CreateWinControl() override;

 protected:
  void CreateWnd() override;

 private:
  TxEditor* _Editor = nullptr;
};

// Registers the three previewers with the class registry.
void RegisterPreviewerClasses();
