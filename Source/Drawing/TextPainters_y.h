// Text painters: the chain through which one-line text boxes, list boxes
// and grid cells colour and draw their text.
//
// Each painter (`IyTextPainter`) writes the background colours, text
// colours and font styles of the characters it is responsible for (the
// control's background, the selection, an error range, token colours);
// later painters overwrite earlier ones. The arrays have one entry per
// character and one more for the space after the text. They start as 0
// (black) for every character and lime (0x0000FF00) for the last entry, so
// a chain that colours nothing draws black on black: a text box always
// starts its chain with a background painter.
//
// `DrawText` lets every painter fill the arrays, measures the text once,
// and draws inside ClipRect (the device's clip is intersected with it and
// restored afterwards): backgrounds per run of equal colour from the clip's
// left edge (`clNone` leaves a run untouched), then the text per run of
// equal colour and style, then error underlines. fsStrikeOut marks an error
// range and is not drawn as strike-out: the run is underlined (two pixels,
// at CanvasCharHeightNoExtra) in the validation-error colour of the editor
// colours, and a marked last entry extends the underline to ClipRect's
// right edge. Characters before TextOffset keep their places but are not
// drawn. Main thread only.
#pragma once

#include <vector>

#include "Drawing/Canvas_xI.h"
#include "System/Object_y.h"

using TyArrayOfColor = std::vector<TColor>;
using TyArrayOfFontStyles = std::vector<TFontStyles>;

// The start colour of the entry after the text.
constexpr TColor TextPainterEndColor = 0x0000FF00;

struct IyTextPainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B3E8D21-C047-4A96-B1F8-2D6E09A7C314}");
  // Writes the entries of the characters this painter is responsible for;
  // never changes the arrays' lengths.
  virtual void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                         TyArrayOfFontStyles& Styles) = 0;
};
Y_REGISTER_INTERFACE(IyTextPainter);

struct IyTextPainters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A92F4C60-1D8B-4E37-95A0-7C3B6E2F18D5}");
  virtual void Append(const Ref<IyTextPainter>& TextPainter) = 0;
  virtual void Clear() = 0;
  // TextPoint: where the first character would start (canvas coordinates).
  virtual void DrawText(const Ref<IxCanvas>& Canvas, Integer CanvasCharHeightNoExtra, const TPoint& TextPoint,
                        const Char* Text, Integer TextLength, Integer TextOffset, const TRect& ClipRect) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyTextPainter> getTextPainters(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyTextPainters);

class CyTextPainters final : public CyObject, public virtual IyTextPainters {
 public:
  void Append(const Ref<IyTextPainter>& TextPainter) override { _TextPainters.push_back(TextPainter); }
  void Clear() override { _TextPainters.clear(); }
  void DrawText(const Ref<IxCanvas>& Canvas, Integer CanvasCharHeightNoExtra, const TPoint& TextPoint, const Char* Text,
                Integer TextLength, Integer TextOffset, const TRect& ClipRect) override;
  Integer getCount() override { return static_cast<Integer>(_TextPainters.size()); }
  Ref<IyTextPainter> getTextPainters(Integer Index) override { return _TextPainters.at(static_cast<size_t>(Index)); }

 private:
  std::vector<Ref<IyTextPainter>> _TextPainters;
};
