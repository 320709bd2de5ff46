// The path-or-URL edit: an edit control for a file path, a folder path or a
// URL. While its text names nothing acceptable (by AcceptFiles and
// AcceptFolders: a URL ending in "/" is a folder, any other a file) the
// whole text is underlined like an error. Files and folders dragged onto it
// with the copy action are accepted; a drop puts the first one into the
// edit. The control takes the height of the edit it hosts.
//
// Call Construct right after making one (the wrapper's rule). Main thread
// only.
#pragma once

#include "Controls/Widgets/EditW_y.h"

class TPathOrURLEditW : public TWinControlWrapper {
 public:
  explicit TPathOrURLEditW(TWinControl* Owner);
  virtual bool IsAccepted(StringView PathOrURL);
  virtual void DragDropEvent(TWinControlW* Sender, IyDragDropEvent* Event, bool& Accept);
  virtual void SizeEvent(TWinControlW* Sender);
  virtual TEditW* getEditW() { return _EditW; }
  virtual String getPathOrURL() { return _EditW->getText(); }
  virtual void setPathOrURL(StringView Value) { _EditW->setText(Value); }
  virtual bool getPathOrURLIsReal() { return _PathOrURLIsReal; }
  virtual void setPathOrURLIsReal(bool Value) { _PathOrURLIsReal = Value; }
  virtual bool getAcceptFiles() { return _AcceptFiles; }
  virtual void setAcceptFiles(bool Value) { _AcceptFiles = Value; }
  virtual bool getAcceptFolders() { return _AcceptFolders; }
  virtual void setAcceptFolders(bool Value) { _AcceptFolders = Value; }

  TWinControl* CreateWinControl() override;
  TBorderStyle getBorderStyle() override { return _EditW ? _EditW->getBorderStyle() : bsSingle; }
  void setBorderStyle(TBorderStyle Value) override {
    if (_EditW) _EditW->setBorderStyle(Value);
  }

 private:
  bool _AcceptFiles = true;
  bool _AcceptFolders = true;
  bool _PathOrURLIsReal = true;
  TEditW* _EditW = nullptr;
};

// Marks the whole text as an error while the control is enabled, the text
// is not empty and the control does not accept it.
class CyPathOrURLEditWPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyPathOrURLEditWPainter(TPathOrURLEditW* PathOrURLEditW) : _PathOrURLEditW(PathOrURLEditW) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  TPathOrURLEditW* _PathOrURLEditW;
};

void RegisterPathOrURLEdit();
