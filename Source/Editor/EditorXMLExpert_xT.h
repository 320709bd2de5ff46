// The XML tag-name underline: while the caret stands on the name in an
// element's start tag or end tag, a dotted line runs under the element's
// name in both tags, so the user sees which tags belong together.
//
// Show looks at the caret's position in an XML document (never in column 1,
// never while a visible line is longer than 1000 characters), finds the
// element there through the cursor front over the visible lines (or takes
// the pair of names the smart completion keeps, when the caret is in one),
// and draws
// under each tag name whose line is not folded away, two pixels above the
// row's bottom, in the start-tag-name colour (the prefixed variant for a
// name with ":"). A caret that its own line shows to be in content or past
// its start tag's name (most typing) is answered before the search. A name
// that a visible validation marker covers exactly keeps its wavy line
// instead. Hide draws the same dots again in the normal text's background,
// which erases them, and forgets them; MoveTo is Hide then Show. Drawing
// goes to the editor's canvas (nothing without one).
//
// The editor owns one expert: it hides it when a canvas block begins, shows
// it when the block ends and moves it with the caret. Main thread only.
#pragma once

#include "Markup/MarkupDocument_xI.h"
#include "System/Color_xT.h"

class TxEditor;

struct IxEditorXMLExpert : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{7C2E91A4-3B6F-4D58-A0E7-9F14B2C6D853}");
  virtual void Show(Integer Line, Integer Linepos) = 0;
  virtual void Hide() = 0;
  virtual void MoveTo(Integer Line, Integer Linepos) = 0;
};
Y_REGISTER_INTERFACE(IxEditorXMLExpert);

class TxEditorXMLExpert final : public CyObject, public virtual IxEditorXMLExpert {
 public:
  // Lines longer than this anywhere in the window switch the underline off.
  static constexpr Integer MaxVisibleLineLength = 1000;

  explicit TxEditorXMLExpert(TxEditor& Editor) : _Editor(Editor) {}
  void Show(Integer Line, Integer Linepos) override;
  void Hide() override;
  void MoveTo(Integer Line, Integer Linepos) override;
  // False when a visible marker runs exactly from MarkupPoint1 to
  // MarkupPoint2.
  bool GetWavyAllow(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2);

  // What is on the screen: the underlines' end points in canvas pixels
  // ((-1, -1) when none) and whether each was drawn.
  TPoint getHeadPoint1() const { return _HeadPoint1; }
  TPoint getHeadPoint2() const { return _HeadPoint2; }
  TPoint getTailPoint1() const { return _TailPoint1; }
  TPoint getTailPoint2() const { return _TailPoint2; }
  bool getWavyAllow1() const { return _WavyAllow1; }
  bool getWavyAllow2() const { return _WavyAllow2; }
  TColor getColorForeground() const { return _ColorForeground; }

 private:
  // The underline of one tag name from Head to Tail (caret positions around
  // the name): its points, and whether it is drawn; nothing when a point is
  // unset or a line is folded away.
  void ShowName(const TPoint& Head, const TPoint& Tail, Integer CaretLine, TPoint& Point1, TPoint& Point2,
                bool& WavyAllow);
  // Both underlines of the element named Name (its colour follows the
  // name's prefix), from the name points of its tags.
  void ShowNames(StringView Name, const TPoint& OpenHead, const TPoint& OpenTail, const TPoint& CloseHead,
                 const TPoint& CloseTail, Integer CaretLine);
  void Draw(const TPoint& Point1, const TPoint& Point2, TColor Color);

  TColor _ColorBackground = 0;
  TColor _ColorForeground = 0;
  TxEditor& _Editor;
  TPoint _HeadPoint1{-1, -1}, _HeadPoint2{-1, -1};
  TPoint _TailPoint1{-1, -1}, _TailPoint2{-1, -1};
  bool _WavyAllow1 = false, _WavyAllow2 = false;
};
