// What the line mapper (Editor/LineMapper_y.h) asks of its editor: kept
// apart so that the editor control's public header declares the interface
// without the mapper's document and text-list types.
//
// Main thread only.
#pragma once

#include "System/Object_xI.h"

struct IxMarkupPoint;
struct IyLineRow;
struct IyWrapInfo;

struct IxLineMapperEditor {
  virtual ~IxLineMapperEditor() = default;
  virtual bool getRowMode() = 0;
  // The layout record of a line (from the editor's cache).
  virtual Ref<IyWrapInfo> LineWrapInfo(Int64 Line) = 0;
  virtual Ref<IyLineRow> getLastUnfoldedLineRow() = 0;
  virtual Ref<IxMarkupPoint> CreateMarkupPoint(Int64 C, Int64 L) = 0;
};
