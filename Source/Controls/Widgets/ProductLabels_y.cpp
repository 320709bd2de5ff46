/*
 * Sizes, draws and handles the mouse for three labels, then registers them as classes. Two of them
 * follow their font through one height helper and draw through one text helper. The link works
 * from its measured text rectangle, which serves drawing, the cursor and the click test alike. A
 * press takes the mouse capture, and the release opens the address if the label still holds that
 * capture and the pointer is over the text.
 */
#include "Controls/Widgets/ProductLabels_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/ProductData_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {

// Sets the control's height to the default character height of its font.
void HeightToCharHeight(TWinControlW* Control) {
  Ref<IxCanvas> C = Control->getCanvas();
  C->getFont()->setFont(Control->Font());
  Integer Height = 0, Ascent = 0, Descent = 0, Width = 0;
  bool Fixed = false;
  // FontExtent fills five outputs, but only Height is used, so the label keeps its place and
  // width.
  C->FontExtent(Height, Ascent, Descent, Width, Fixed);
  Control->SetBounds(Control->Left(), Control->Top(), Control->Width(), Height);
}

// Draws Text left-aligned at (0, 0) in the control's font.
void DrawAtOrigin(TWinControlW* Control, StringView Text) {
  Ref<IxCanvas> C = Control->getCanvas();
  C->getFont()->setFont(Control->Font());
  C->DrawText(C->Window2Canvas(TPoint{0, 0}), Text.data(), static_cast<Integer>(Text.size()), nullptr, 0);
}

}  // namespace

// --- TyCopyright, TyVersion -------------------------------------------------

void TyCopyright::FontChangedEvent() { HeightToCharHeight(this); }

void TyCopyright::PaintFGEvent() { DrawAtOrigin(this, ProductCopyrightNotice); }

void TyVersion::setMajorOnly(bool Value) {
  _MajorOnly = Value;
  Invalidate();
}

// With MajorOnly the request carries VersionMajor alone; otherwise three flags are joined, adding
// build and bitness.
String TyVersion::VersionText() {
  return GetApplicationInfo()->getVersion(_MajorOnly
                                              ? IyApplicationInfo::VersionMajor
                                              : IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild |
                                                    IyApplicationInfo::VersionBitness);
}

void TyVersion::FontChangedEvent() { HeightToCharHeight(this); }

void TyVersion::PaintFGEvent() { DrawAtOrigin(this, VersionText()); }

// --- TyWebsite ----------------------------------------------------------------

void TyWebsite::setSubURL(StringView Value) {
  _SubURL = String(Value);
  Invalidate();
}

String TyWebsite::LinkText() {
  String Text(ProductWebsiteHost);
  Text.append(_SubURL);
  return Text;
}

String TyWebsite::LinkURL() {
  String URL(ProductWebsiteAddress);
  URL.append(_SubURL);
  return URL;
}

// Starts from a copy of the control's font, so its style and colour carry over and the control's
// own font stays unchanged. Doubling keeps the sign of the height: -12 becomes -24.
void TyWebsite::SetLinkFont(const Ref<IxCanvas>& Canvas) {
  TFont F = Font();
  F.setName(u"Consolas");
  F.setHeight(Font().getHeight() * 2);
  Canvas->getFont()->setFont(F);
}

// Measuring also leaves the link font set on the canvas, and PaintFGEvent counts on that because
// it sets no font itself.
TRect TyWebsite::getTextRect() {
  Ref<IxCanvas> C = getCanvas();
  SetLinkFont(C);
  const String Text = LinkText();
  TSize Size{};
  C->TextSize(Text.data(), static_cast<Integer>(Text.size()), false, Size);
  return TRect{0, 0, Size.cx, Size.cy};
}

// The right and bottom edges are outside: with a text 100 wide, X = 99 shows the hand and X = 100
// does not.
void TyWebsite::UpdateCursor(const TPoint* At) {
  if (!HandleAllocated()) return;
  const TRect R = getTextRect();
  const bool Inside =
      At ? At->X >= R.Left && At->X < R.Right && At->Y >= R.Top && At->Y < R.Bottom : getMouseIsWithinRect(R);
  SetWindowCursor(Handle(), Inside ? crHandPoint : crDefault);
}

void TyWebsite::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  const TPoint At{X, Y};
  UpdateCursor(&At);
}

void TyWebsite::LeftButtonDownEvent(Integer, Integer, TShiftState) {
  // A capture already held is left alone, and the release then does nothing here.
  if (!GetCapture()) SetCapture(Handle());
}

void TyWebsite::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  // Only a press that began here (and took the capture) opens the page.
  if (!HandleAllocated() || GetCapture() != Handle()) return;
  // The capture is given back before the position test, so a release outside the text also ends
  // it.
  ReleaseCapture();
  const TRect R = getTextRect();
  if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) UserInterfaceHost().OpenURL(LinkURL());
}

void TyWebsite::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TRect R = getTextRect();
  const String Text = LinkText();
  C->DrawText(C->Window2Canvas(TPoint{0, 0}), Text.data(), static_cast<Integer>(Text.size()), nullptr, 0);
  C->getPen()->setColor(UnderlineColor);
  C->DrawLine(C->Window2Canvas(TPoint{R.Left, R.Bottom}), C->Window2Canvas(TPoint{R.Right, R.Bottom}));
}

// --- Registration -------------------------------------------------------------

void RegisterProductLabels() {
  // The three classes are registered together, so finding the first one makes a repeated call do
  // nothing.
  if (FindClass(u"TyCopyright")) return;
  RegisterClass(ControlClassInfo<TyCopyright>(u"TyCopyright", u""));
  TyClassInfo V = ControlClassInfo<TyVersion>(u"TyVersion", u"");
  V.Properties.push_back(BoolPropInfo<TyVersion>(u"MajorOnly", &TyVersion::getMajorOnly, &TyVersion::setMajorOnly));
  RegisterClass(std::move(V));
  TyClassInfo W = ControlClassInfo<TyWebsite>(u"TyWebsite", u"");
  W.Properties.push_back(StringPropInfo<TyWebsite>(u"SubURL", &TyWebsite::getSubURL, &TyWebsite::setSubURL));
  RegisterClass(std::move(W));
}
