// The class library's track bar: a horizontal slider over Min … Max.
//
// Drawn by the theme renderer's "TRACKBAR" class on the button face
// (GetSysColor): the channel (TKP_TRACK), a tic at every Frequency from Min
// to Max below it in the class's tic colour (GetThemeColor TKP_TICS,
// TMT_COLOR), and the thumb (TKP_THUMB) by its state (normal, hot under the
// pointer, pressed while dragged, focused, disabled). The theme is opened
// with the window, so the program's theme hooks see it like any theme.
//
// Keys: Left and Up one LineSize down, Right and Down one up, Page Up and
// Page Down one PageSize, Home and End to the ends. The mouse: the thumb
// dragged follows the pointer; a press elsewhere on the bar moves one
// PageSize towards the pointer. Every change of Position calls OnChange.
#pragma once

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Theme_y.h"

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TWinControl* Owner);
  ~TTrackBar() noexcept override;

  Integer Min() const { return _Min; }
  Integer Max() const { return _Max; }
  // Max below Min is taken as Min; the position is kept inside.
  void SetRange(Integer Min, Integer Max);
  Integer Position() const { return _Position; }
  void SetPosition(Integer Value);
  Integer Frequency = 1;
  Integer LineSize = 1;
  Integer PageSize = 2;
  TNotifyEvent OnChange;

  // The thumb's and the channel's rectangles in client coordinates.
  TRect ThumbRect();
  TRect ChannelRect();

  void WndProc(TMessage& Message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  void Paint(HDC DC);
  Integer PositionAt(Integer X);
  TSize ThumbSize();
  Integer _Min = 0, _Max = 10, _Position = 0;
  HTHEME _Theme = nullptr;
  bool _Dragging = false, _Hot = false;
};
