// A device over the recording target for the editor benchmarks: an
// 800 x 600 client area, fixed metrics, no font files.
#pragma once

#include "Drawing/DC_xT.h"
#include "Platform/Gui/Recording_y.h"

// A device over the recording target: fixed metrics, no font files.
class TyBenchRecordingDevice : public TxObject, public virtual IxDC {
 public:
  TyBenchRecordingDevice() : _DC(CreateRecordingDC(800, 600)) {}
  ~TyBenchRecordingDevice() noexcept override { DeleteDC(_DC); }
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, 800, 600); }
  Integer getClientWidth() override { return 800; }
  Integer getClientHeight() override { return 600; }
  bool getVisible() override { return true; }
  void setVisible(bool) override {}

 private:
  HDC _DC;
};
