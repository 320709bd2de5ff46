// What the editor benchmarks share: a device over the recording target
// (fixed metrics, no font files), the text store's document, whole (about
// 100 MB) or its first 100 KB, and the release of earlier rounds' documents.
#pragma once

#include <string>

#include "BenchInputs.h"
#include "BenchRecordingDevice.h"
#include "BenchReleases.h"
#include "System/Utf_y.h"

using TyEditorBenchDevice = TyBenchRecordingDevice;

inline String EditorBenchDocument(bool Big) {
  std::string S;
  BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
    if (Big || S.size() < 100 * 1000) S += Chunk;
  });
  if (!Big) S.resize(100 * 1000);
  return UTF8ToCharLenient(S);
}
