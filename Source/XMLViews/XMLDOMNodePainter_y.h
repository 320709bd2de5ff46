// The DOM node painter: one line of coloured text for a row of the XML
// views — a DOM node as the outline and the node list show it, the
// XPath-like path of a node, or one item of a document's grammar.
//
// `CyXMLDOMNodePainter` holds what all variants share: the colouring of a
// row by its state, the text gate with its 500-character budget and its
// stop at the client width, whitespace compression, separators, and what
// the node, path and grammar operations paint. Three variants decide where
// the text goes:
// - `CyXMLDOMNodePainter1` collects the pieces on an `IxCanvas` and draws
//   them in `FinishPainting`, cutting the line with "...   " where it would
//   reach the client width;
// - `CyXMLDOMNodePainter2` draws at once on a class-library `TCanvas`
//   (boxes around grammar names, lines), or only measures (`Visible` false);
// - `CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__` writes the plain UTF-16
//   text of the line to a stream, without budget or stop.
// Both canvases sit on the same device contexts and measure with the same
// integer advances, so a measured width is the drawn width.
//
// A view makes a painter for one request, calls one top-level operation
// (`PaintXMLDOMNode`, `PaintXPath`, `PaintXMLSyntaxItem`) and drops it.
//
// Stop signal: reaching the client width or the budget raises
// `EyXMLDOMNodePainterStop`; the top-level operations catch only that type,
// end the line quietly and still call `FinishPainting`. Every other failure
// (a DOM call that fails, a node or grammar kind the tables do not know:
// `EyXMLDOMNodePainterKind`) passes to the view without `FinishPainting`,
// so the row stays empty. Unknown kinds can come from outside input (an
// XPath the user typed, a grammar), so they are catchable errors.
//
// An element's text and a node's steps are walked with a stack of the
// painter's own, in document order, so a document nested arbitrarily deep
// paints as far as the line goes without exhausting the call stack.
//
// Main thread only.
#pragma once

#include <vector>

#include "Coloring/ColorCategories_y.h"
#include "Drawing/Canvas_xI.h"
#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"
#include "XMLViews/TUCPainter_y.h"

using TyPainterItemMarkup = Ref<IyColoringManagerItemMarkup>;
// Maps a colour category's item to the item painted for the row's state.
using GetItemMarkupFunctionType = TyPainterItemMarkup (*)(const Ref<IyColorManagerGroup>& ColorGroup,
                                                          const TyPainterItemMarkup& ItemMarkup);

// The item unchanged.
TyPainterItemMarkup GetItemMarkupNormal(const Ref<IyColorManagerGroup>& ColorGroup,
                                        const TyPainterItemMarkup& ItemMarkup);
// The hot background under the item's foreground.
TyPainterItemMarkup GetItemMarkupHot(const Ref<IyColorManagerGroup>& ColorGroup, const TyPainterItemMarkup& ItemMarkup);
// The (un)focused selection background; the selection's text colour when
// the group uses one, else the item's foreground.
TyPainterItemMarkup GetItemMarkupSelectedFocused(const Ref<IyColorManagerGroup>& ColorGroup,
                                                 const TyPainterItemMarkup& ItemMarkup);
TyPainterItemMarkup GetItemMarkupSelectedUnfocused(const Ref<IyColorManagerGroup>& ColorGroup,
                                                   const TyPainterItemMarkup& ItemMarkup);
// The function of a row's state: selection first, then hot.
GetItemMarkupFunctionType ChooseItemMarkupFunction(bool PaintFocused, bool PaintHot, bool PaintSelected);

// The stop signal: the line reached the client width or the budget.
class EyXMLDOMNodePainterStop : public Exception {
 public:
  EyXMLDOMNodePainterStop() = default;
};

// A node type or grammar item kind the painter has no rendering for.
class EyXMLDOMNodePainterKind : public QuillException {
 public:
  using QuillException::QuillException;
};

// The most characters one line paints through the text gate.
constexpr Integer XMLDOMNodePainterBudget = 500;
// Painted after a cut text, and measured ("...") by the collecting variant.
inline constexpr StringView XMLDOMNodePainterEllipsis = u"...";
inline constexpr StringView XMLDOMNodePainterCutText = u"...   ";
// The unbounded maximum of a repetition.
inline constexpr Char XMLDOMNodePainterInfinity = u'\u221E';

// One text piece collected by CyXMLDOMNodePainter1, in painting order.
struct TPaintMarkup {
  Integer X = 0;  // left edge of the piece
  Integer Y = 0;  // top of the line
  TFontStyles FontStyles = 0;
  TyPainterItemMarkup ItemMarkup;
  String Text;
};
using TPaintMarkups = std::vector<TPaintMarkup>;

struct IyXMLDOMNodePainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{790E9A83-B1E7-4006-9C4D-73EC06678BC7}");
  virtual void BeginPainting() = 0;
  virtual void FinishPainting() = 0;
  // A node as the outline and the node list show it (margin, label, margin).
  virtual void PaintXMLDOMNode(Integer& X, Integer Y, bool Expanded, bool PaintFocused, bool PaintHot,
                               bool PaintSelected, const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) = 0;
  // The node's path as XPath-like steps; nothing for nil.
  virtual void PaintXPath(Integer& X, Integer Y, bool PaintFocused, bool PaintHot, bool PaintSelected,
                          const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) = 0;
  // The values (never the names) of the node's specified, non-blank
  // attributes, each after a separator while StartWithWhitespace is set.
  virtual void PaintXMLDOMAttributes(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                                     bool ShowNamespaces, const Ref<IXMLDOMNode>& XMLDOMNode,
                                     const Ref<IyXMLDOM>& XMLDOM) = 0;
  virtual void PaintXMLDOMCompressedText(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                         const TyPainterItemMarkup& ItemMarkup, const Ref<IXMLDOMNode>& XMLDOMNode,
                                         const Ref<IyXMLDOM>& XMLDOM) = 0;
  virtual void PaintXMLDOMText(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                               const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) = 0;
  virtual void PaintXMLDOMTextWithoutWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                                const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) = 0;
  virtual void PaintXMLDOMTextWithWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                             const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) = 0;
  // Adds the extra row height the boxes of a grammar item need (20 for a
  // declaration or reference, also inside optional and repetition).
  virtual void CalcXMLSyntaxItemHeight(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool TextView,
                                       Integer& ItemHeight) = 0;
  virtual void PaintXMLSyntaxItem(Integer& X, Integer Y, bool Collapsed, bool Expanded, bool PaintFocused,
                                  bool PaintHot, bool PaintSelected, const Ref<IyXMLSyntaxItem>& XMLSyntaxItem,
                                  bool ShowAnnotation, bool TextView) = 0;
  // The text gate: stop at the client width, cut at the budget.
  virtual void PaintText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                         Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) = 0;
  void PaintText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, StringView Text,
                 TFontStyles FontStyles = 0, bool TUC = false, TyTUCCorners TUCCorners = 0) {
    PaintText(X, Y, ItemMarkup, Text.data(), static_cast<Integer>(Text.size()), FontStyles, TUC, TUCCorners);
  }
  // The words of Text, single spaces between them.
  virtual void PaintCompressedText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, StringView Text) = 0;
  virtual void PaintCategoryWhitespaceIfNeeded(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                               bool& MustPaintWhitespace) = 0;
  virtual void PaintItemWhitespaceIfNeeded(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                           bool& MustPaintWhitespace) = 0;
  virtual void PaintMargin(Integer& X, Integer Y) = 0;
  virtual void PaintLine(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, Integer Width) = 0;
  // Exactly the given characters: no budget, no clipping.
  virtual void PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                                Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) = 0;
  void PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, StringView Text,
                        TFontStyles FontStyles = 0, bool TUC = false, TyTUCCorners TUCCorners = 0) {
    PaintLiteralText(X, Y, ItemMarkup, Text.data(), static_cast<Integer>(Text.size()), FontStyles, TUC, TUCCorners);
  }
  virtual Integer getClientWidth() = 0;
  virtual Ref<IyColorManagerGroup> getColorGroup() = 0;
  virtual Integer getWidth() = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMNodePainter);

// The display switches of a view, in the constructors' order.
struct TyXMLDOMNodePainterOptions {
  String PrefixDefaultNamespace;
  bool ShowAttributes = true;
  bool ShowComment = true;
  bool ShowElementName = true;
  bool ShowPI = true;
  bool ShowText = true;
  bool ShowTypes = true;
};

class CyXMLDOMNodePainter : public CyObject, public virtual IyXMLDOMNodePainter {
 public:
  using IyXMLDOMNodePainter::PaintLiteralText;
  using IyXMLDOMNodePainter::PaintText;
  CyXMLDOMNodePainter(const TyXMLDOMNodePainterOptions& Options, const Ref<IyXMLColoring>& XMLColoring);

  void PaintXMLDOMNode(Integer& X, Integer Y, bool Expanded, bool PaintFocused, bool PaintHot, bool PaintSelected,
                       const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXPath(Integer& X, Integer Y, bool PaintFocused, bool PaintHot, bool PaintSelected,
                  const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXMLDOMAttributes(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                             bool ShowNamespaces, const Ref<IXMLDOMNode>& XMLDOMNode,
                             const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXMLDOMCompressedText(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                 const TyPainterItemMarkup& ItemMarkup, const Ref<IXMLDOMNode>& XMLDOMNode,
                                 const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXMLDOMText(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                       const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXMLDOMTextWithoutWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                        const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;
  void PaintXMLDOMTextWithWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                     const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;
  void CalcXMLSyntaxItemHeight(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool TextView, Integer& ItemHeight) override;
  void PaintXMLSyntaxItem(Integer& X, Integer Y, bool Collapsed, bool Expanded, bool PaintFocused, bool PaintHot,
                          bool PaintSelected, const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool ShowAnnotation,
                          bool TextView) override;
  void PaintText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text, Integer TextLength,
                 TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) override;
  void PaintCompressedText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, StringView Text) override;
  void PaintCategoryWhitespaceIfNeeded(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                       bool& MustPaintWhitespace) override;
  void PaintItemWhitespaceIfNeeded(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                   bool& MustPaintWhitespace) override;

  Integer getTotalTextLength() const { return _TotalTextLength; }

 protected:
  // The value whose words PaintXMLDOMCompressedText paints: the short form
  // on canvases, the full value in the stream variant.
  virtual String NodeValueForText(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM);

  String _PrefixDefaultNamespace;
  bool _ShowAttributes, _ShowComment, _ShowElementName, _ShowPI, _ShowText, _ShowTypes;
  Integer _TotalTextLength = 0;
  Ref<IyXMLColoring> _XMLColoring;

 private:
  TyPainterItemMarkup Category(GetItemMarkupFunctionType F, const TyPainterItemMarkup& Item);
  TyPainterItemMarkup JSONCategory(const Ref<IXMLDOMNode>& XMLDOMNode);
  void PaintNodeLabel(Integer& X, Integer Y, bool Expanded, GetItemMarkupFunctionType F,
                      const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM);
  void PaintNamespaceDeclaration(Integer& X, Integer Y, GetItemMarkupFunctionType F, Integer Kind,
                                 const Ref<IXMLDOMNode>& XMLDOMNode);
  void PaintTextOfLeaf(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                       const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM);
  void PaintStep(Integer& X, Integer Y, GetItemMarkupFunctionType F, bool a, bool t, const Ref<IXMLDOMNode>& XMLDOMNode,
                 const Ref<IyXMLDOM>& XMLDOM);
  void PaintSteps(Integer& X, Integer Y, GetItemMarkupFunctionType F, bool a, bool t,
                  const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM);
  void PaintPosition(Integer& X, Integer Y, GetItemMarkupFunctionType F, const Ref<IXMLDOMNode>& XMLDOMNode);
  void PaintSyntaxItemBody(Integer& X, Integer Y, bool Collapsed, bool Expanded, bool PaintFocused, bool PaintHot,
                           bool PaintSelected, GetItemMarkupFunctionType F, const Ref<IyXMLSyntaxItem>& XMLSyntaxItem,
                           bool ShowAnnotation, bool TextView);
  void PaintTypeStep(Integer& X, Integer Y, GetItemMarkupFunctionType F, const Ref<IyType>& Type,
                     const TyPainterItemMarkup& Category, bool TextView);
  void PaintValueListStep(Integer& X, Integer Y, const Ref<IyType>& Type, StringView DefaultValue,
                          const TyPainterItemMarkup& M);
  void PaintAnnotationStep(Integer& X, Integer Y, GetItemMarkupFunctionType F, const Ref<IyXMLSyntaxItem>& Item,
                           bool ShowAnnotation);
};

// Collects the pieces on an IxCanvas and draws them at FinishPainting.
class CyXMLDOMNodePainter1 final : public CyXMLDOMNodePainter {
 public:
  using CyXMLDOMNodePainter::PaintLiteralText;
  CyXMLDOMNodePainter1(const Ref<IxCanvas>& Canvas, Integer ClientWidth, const Ref<IyColorManagerGroup>& ColorGroup,
                       const TyXMLDOMNodePainterOptions& Options, const Ref<IyXMLColoring>& XMLColoring);
  void BeginPainting() override {}
  void FinishPainting() override;
  void PaintMargin(Integer&, Integer) override {}
  void PaintLine(Integer&, Integer, const TyPainterItemMarkup&, Integer) override {}
  void PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                        Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) override;
  Integer getClientWidth() override { return _ClientWidth; }
  Ref<IyColorManagerGroup> getColorGroup() override { return _ColorGroup; }
  Integer getWidth() override { return _Width; }
  const TPaintMarkups& getPaintMarkups() const { return _PaintMarkups; }

 private:
  Integer TextWidth(const Char* Text, Integer Count);
  void DrawPiece(const TPaintMarkup& Piece, Integer X, const Char* Text, Integer Count);
  Ref<IxCanvas> _Canvas;
  Integer _ClientWidth;
  Ref<IyColorManagerGroup> _ColorGroup;
  Integer _Width = 0;
  TPaintMarkups _PaintMarkups;
};

// Draws at once on a class-library canvas; with Visible false only measures.
class CyXMLDOMNodePainter2 final : public CyXMLDOMNodePainter {
 public:
  using CyXMLDOMNodePainter::PaintLiteralText;
  CyXMLDOMNodePainter2(TCanvas& Canvas, Integer ClientWidth, const Ref<IyColorManagerGroup>& ColorGroup,
                       const TyXMLDOMNodePainterOptions& Options, bool Visible, const Ref<IyXMLColoring>& XMLColoring);
  void BeginPainting() override { _TotalTextLength = 0; }
  void FinishPainting() override {}
  void PaintMargin(Integer& X, Integer Y) override;
  void PaintLine(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, Integer Width) override;
  void PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                        Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) override;
  Integer getClientWidth() override { return _ClientWidth; }
  Ref<IyColorManagerGroup> getColorGroup() override { return _ColorGroup; }
  Integer getWidth() override { return _Width; }

 private:
  TCanvas& _Canvas;
  Integer _ClientWidth;
  Ref<IyColorManagerGroup> _ColorGroup;
  bool _Visible;
  Integer _Width = 0;
};

// Writes the plain text of the line (UTF-16, memory order) to a stream.
class CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__ final : public CyXMLDOMNodePainter {
 public:
  using CyXMLDOMNodePainter::PaintLiteralText;
  using CyXMLDOMNodePainter::PaintText;
  CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__(const Ref<IyOutputStream>& OutputStream,
                                                const TyXMLDOMNodePainterOptions& Options,
                                                const Ref<IyXMLColoring>& XMLColoring);
  void BeginPainting() override {}
  void FinishPainting() override {}
  void PaintMargin(Integer&, Integer) override {}
  void PaintLine(Integer&, Integer, const TyPainterItemMarkup&, Integer) override {}
  // No budget, no stop: every character goes out.
  void PaintText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text, Integer TextLength,
                 TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) override;
  void PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                        Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) override;
  Integer getClientWidth() override { return -1; }
  Ref<IyColorManagerGroup> getColorGroup() override { return _ColorGroup; }
  Integer getWidth() override { return -1; }

 protected:
  String NodeValueForText(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) override;

 private:
  Ref<IyOutputStream> _OutputStream;
  Ref<IyColorManagerGroup> _ColorGroup;
};
