// What the editor benchmarks share: a device over the recording target
// (fixed metrics, no font files) and the text store's document, whole
// (about 100 MB) or its first 100 KB.
#pragma once

#include <string>

#include "BenchInputs.h"
#include "Drawing/DC_xT.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Utf_y.h"

class TyEditorBenchDevice : public TxObject, public virtual IxDC {
 public:
  TyEditorBenchDevice() : _DC(CreateRecordingDC(800, 600)) {}
  ~TyEditorBenchDevice() noexcept override { DeleteDC(_DC); }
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

inline String EditorBenchDocument(bool Big) {
  std::string S;
  BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
    if (Big || S.size() < 100 * 1000) S += Chunk;
  });
  if (!Big) S.resize(100 * 1000);
  return UTF8ToCharLenient(S);
}
