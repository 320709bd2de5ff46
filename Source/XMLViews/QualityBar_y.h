// The quality bar: a one-line strip at the bottom of a page or dialog with
// the outcome of the last check of a document, a small coloured square (the
// indicator) and one message. A message with a URL jumps (OnJump) when its
// text is clicked; the pointer over it shows the hand and underlines it.
//
// While a check waits or runs (`sevWaiting`) a vertical line sweeps across
// the indicator, one pixel every 100 ms, and starts over at the left. The
// sweep runs on a timer of the main thread (drawing belongs to the main
// thread here), started on entering the waiting state and stopped on any
// other change and when the bar goes; a second waiting change keeps it.
//
// Messages are one line: line feeds and carriage returns are removed.
// Main thread only.
#pragma once

#include <functional>

#include "Controls/WinControlW_y.h"
#include "Controls/WindowServices_y.h"
#include "System/Format_y.h"

// Scoped: the XML layer's message severities use some of the same names.
enum class TxQualityBarSeverity { sevCancelled, sevInvisible, sevError, sevFatal, sevSuccess, sevWaiting };

class TxQualityBar;
using TxQualityBarJumpEvent =
    std::function<void(TxQualityBar* Sender, const String& URL, bool HyperAllowed, Integer Line, Integer Linepos)>;
using TxQualityBarNotifyEvent = std::function<void(TxQualityBar* Sender)>;

class TxQualityBar : public TWinControlW {
 public:
  using enum TxQualityBarSeverity;
  explicit TxQualityBar(TWinControl* Owner);
  ~TxQualityBar() noexcept override;

  virtual void Change(TxQualityBarSeverity Severity, StringView Text, StringView URL, Integer Line, Integer Linepos);
  virtual void Change(TxQualityBarSeverity Severity, StringView Text) { Change(Severity, Text, u"", -1, -1); }
  virtual void Change(TxQualityBarSeverity Severity, StringView FormatStr, TyFormatArgs Args) {
    Change(Severity, FormatText(FormatStr, Args));
  }
  virtual void Change(TxQualityBarSeverity Severity) { Change(Severity, u"", u"", -1, -1); }
  virtual void Change() { Change(sevInvisible, u"", u"", -1, -1); }
  // The pointer is over the text of a message that can jump.
  virtual bool Hit();
  // The same for a point in client coordinates.
  bool HitAt(Integer X, Integer Y);
  virtual void Jump(bool HyperAllowed);
  bool CanJump() const { return !_URL.empty(); }
  virtual TxQualityBarSeverity getSeverity() { return _Severity; }
  virtual String getText() { return _Text; }
  virtual String getURL() { return _URL; }
  virtual Integer getLine() { return _Line; }
  virtual Integer getLinepos() { return _Linepos; }
  virtual Integer getIndicatorMargin();
  virtual TRect getIndicatorRect();
  virtual TSize getIndicatorSize();
  virtual bool getShowIndicator() { return _ShowIndicator; }
  virtual void setShowIndicator(bool Value);
  // The sweep's timer runs (waiting state only) and the line's x.
  bool getAnimating() const { return static_cast<bool>(_Timer); }
  Integer getSweepX() const { return _SweepX; }
  // The text's left edge.
  Integer getTextLeft();

  bool CanFocus() override { return false; }
  bool getHeightFixedByFont() override { return true; }
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void FontChangedEvent() override;

 protected:
  // The height follows the font once the window exists (the canvas needs
  // the window: asking it earlier would make a window without a parent).
  void CreateWnd() override;

 public:
  void PaintBGEvent() override;
  void PaintFGEvent() override;

  TxQualityBarNotifyEvent OnChange;
  TxQualityBarJumpEvent OnJump;

 private:
  void MouseCursor();
  void Step();
  TxQualityBarSeverity _Severity = sevInvisible;
  String _Text;
  String _URL;
  Integer _Line = -1, _Linepos = -1;
  bool _ShowIndicator = true;
  Ref<CyTimer> _Timer;
  TRect _SweepRect{0, 0, 0, 0};
  Integer _SweepX = 0;
  bool _MouseInside = false;
  TPoint _Mouse{-1, -1};
};
