// The painters that colour a whole XPath expression character by
// character: CyXPath31Painter for the XPath in attribute values (the XML
// line colouring), CyXPath31TextPainter for XPath lines and one-line XPath
// boxes, which can also mark the expression's error.
//
// Painting: every character starts in the XPath comment colours (so text
// that no token covers, comments and error tokens, keeps them); the
// expression is checked with the shared cached checker and every step the
// parser matched takes its token's colours. An expression that the checker
// rejects is still painted up to where it fails.
#pragma once

#include "Coloring/LineColoring_y.h"
#include "XPath31/XPath31ParserRules_y.h"

// A painter of a one-line text: fills the per-character arrays (0-based, one
// entry per code unit of Text, sized here) with its colours and styles.
struct IyTextPainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{58D0A3E9-B176-4C2F-8E95-1F4B7C62D0A3}");
  virtual void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                         TyArrayOfFontStyles& Styles) = 0;
};
Y_REGISTER_INTERFACE(IyTextPainter);

struct IyXPath31Painter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A2F61C07-9E84-4B3D-A5C0-7D18E3B94F62}");
  // Fills the three arrays, 0-based, one entry per code unit of XPath31
  // (sized here), parsing with XPath31ParserRule.
  virtual void PaintXPath31(StringView XPath31, TyXPath31ParserRule XPath31ParserRule, TyArrayOfColor& BGColors,
                            TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Painter);

class CyXPath31Painter final : public CyObject, public virtual IyXPath31Painter {
 public:
  void PaintXPath31(StringView XPath31, TyXPath31ParserRule XPath31ParserRule, TyArrayOfColor& BGColors,
                    TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;
};

// Paints with the rule xprExpr; with ShowErrors, the characters of the
// checker's error range are struck out (drawn as the error underline),
// the range clamped to the text.
class CyXPath31TextPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyXPath31TextPainter(bool ShowErrors) : _ShowErrors(ShowErrors) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  bool _ShowErrors;
};
