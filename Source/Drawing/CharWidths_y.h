// Character widths: the advance of each UTF-16 code unit of the font
// selected in a device, cached, and the position arrays of a run.
//
// For a run of Count units both arrays have Count + 3 entries: entry 0 is 0;
// entry i (1 … Count) is the right edge (Xs) and advance (dXs) of unit i;
// entry Count + 1 adds the newline width (the line-end mark's cell); entry
// Count + 2 reaches the window width. All x from the run's left edge.
//
// The cache of a font (face, height, weight, slant, quality, on the screen
// or the recording target) is shared by every CyCharWidths made for it, so
// widths measured in one paint serve the next ones; it covers every code
// unit, U+FFFE and U+FFFF included. A surrogate pair is measured as one
// character: its width goes to the high unit and the low unit advances 0.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Drawing/DC_xI.h"
#include "System/Object_y.h"

struct IyCharWidths : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E2A95C31-7F04-4B8D-9E16-0D3C5B7A48F2}");
  virtual void TextExtent(const Char* Text, Integer Count, Integer NewlineWidth, Integer TabWidth,
                          Integer WhitespaceWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                          std::vector<Integer>& Xs) = 0;
  virtual void TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer NewlineWidth, Integer TabWidth,
                                       Integer WhitespaceWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                                       std::vector<Integer>& Xs) = 0;
  virtual Integer getDefaultCharHeight() = 0;
  virtual Integer getDefaultCharHeightAscent() = 0;
  virtual Integer getDefaultCharHeightDescent() = 0;
  virtual Integer getDefaultCharWidth() = 0;
  virtual bool getDefaultCharWidthFixed() = 0;
  // The cached width of a code unit, measured first when it is 0.
  virtual Integer getCharWidths(Char Offset) = 0;
  virtual void setCharWidths(Char Offset, Integer CharWidth) = 0;
};

// Fills entries Count + 1 and Count + 2 of the position arrays.
void FillPositionTail(Integer Count, Integer NewlineWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                      std::vector<Integer>& Xs);

class CyCharWidths : public CyObject, public virtual IyCharWidths {
 public:
  // Reads the metrics of the font selected in DC's device context (−1 and
  // proportional without one). Raises QuillException when the platform
  // cannot measure.
  explicit CyCharWidths(const Ref<IxDC>& DC);

  void TextExtent(const Char* Text, Integer Count, Integer NewlineWidth, Integer TabWidth, Integer WhitespaceWidth,
                  Integer WindowWidth, std::vector<Integer>& dXs, std::vector<Integer>& Xs) override;
  void TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer NewlineWidth, Integer TabWidth,
                               Integer WhitespaceWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                               std::vector<Integer>& Xs) override;
  Integer getDefaultCharHeight() override { return _DefaultCharHeight; }
  Integer getDefaultCharHeightAscent() override { return _DefaultCharHeightAscent; }
  Integer getDefaultCharHeightDescent() override { return _DefaultCharHeightDescent; }
  Integer getDefaultCharWidth() override { return _DefaultCharWidth; }
  bool getDefaultCharWidthFixed() override { return _DefaultCharWidthFixed; }
  Integer getCharWidths(Char Offset) override;
  void setCharWidths(Char Offset, Integer CharWidth) override;

  // Forgets every shared cache (fonts installed or removed).
  static void ResetCaches();

  // The width of the character High Low names together (a supplementary
  // character, say an emoji or a rare CJK ideograph), cached per object.
  Integer PairWidth(Char High, Char Low);

 private:
  std::unordered_map<char32_t, Integer> _PairWidths;
  std::shared_ptr<std::vector<Integer>> _CharWidths;
  Ref<IxDC> _DC;
  Integer _DefaultCharHeight = -1;
  Integer _DefaultCharHeightAscent = -1;
  Integer _DefaultCharHeightDescent = -1;
  Integer _DefaultCharWidth = -1;
  bool _DefaultCharWidthFixed = false;
};
