/*
 * Keeps an icon list in an enabled and a disabled colour and renders each image only when it is
 * needed. A managed list holds the original texts of N icons in _Items and 2 × N images: the
 * enabled ones first, then the disabled ones. Adjust sets colours and size and marks images out of
 * date, and drawing one, or UpdateAll, recolours it from its original text. Without _Items the
 * list is a plain one and its images are drawn as they are.
 */
#include "Drawing/SVGImageList_y.h"

#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/StringReplace_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer SVGImageListAssertLine1 = 49;
constexpr Integer SVGImageListAssertLine2 = 50;
constexpr Integer AssertLine3 = 59;
constexpr Integer AssertLine4 = 60;
constexpr Integer AssertLine5 = 90;
constexpr Integer AssertLine6 = 91;
constexpr Integer AssertLine7 = 92;
constexpr Integer AssertLine8 = 93;

static constexpr StringView SVGImageListUnit = u"Source\\Drawing\\SVGImageList_y";
static constexpr StringView Placeholder = u"<svg/>";
// Only this colour in an icon's text is exchanged; parts in other colours look the same enabled
// and disabled.
static constexpr StringView MasterColor = u"#242424";

// An internal check with its own message.
static void Check(bool Condition, StringView Message, Integer Line) {
  if (!Condition) throw EAssertionFailed(FormatText(u"%s (%s, line %d)", {Message, SVGImageListUnit, Line}));
}

String SVGColorText(TColor Color) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  String S = u"#";
  // A TColor has red in the lowest byte while SVG text begins with red, so the bytes are taken
  // from the low end: 0x00BF8040 gives "#4080BF". The top byte is dropped.
  for (int Shift : {0, 8, 16}) {
    const int Byte = (static_cast<uint32_t>(Color) >> Shift) & 0xFF;
    S += Digits[Byte >> 4];
    S += Digits[Byte & 15];
  }
  return S;
}

TySVGImageList::~TySVGImageList() noexcept = default;

void TySVGImageList::Loaded() {
  TSVGIconImageList::Loaded();
  if (getCount() == 0) {
    // A form's list without images: make its images and finish the update.
    BeginUpdate();
    EndUpdate();
  }
}

void TySVGImageList::Manage(std::vector<String> Items, Integer Placeholders) {
  const size_t N = Items.size();
  _Items = std::make_unique<std::vector<String>>(std::move(Items));
  _ItemsDisabledColorSVG.clear();
  _ItemsEnabledColorSVG.clear();
  // The flags must have their size before placeholders are added, because SVGUpdateInternal
  // indexes them by image number. Being false, they also keep the placeholders from being
  // rendered.
  _ItemsDisabledUpToDate.assign(N, false);
  _ItemsEnabledUpToDate.assign(N, false);
  for (Integer I = 0; I < Placeholders; ++I) AddSVG(Placeholder);
}

// Fills a list that is still plain and empty. A plain Source of 8 images gives 8 icons and 16
// placeholders: 0 to 7 enabled, 8 to 15 disabled.
void TySVGImageList::Add(const TySVGImageList& Source) {
  yAssert(!_Items, SVGImageListUnit, SVGImageListAssertLine1);
  yAssert(getCount() == 0, SVGImageListUnit, SVGImageListAssertLine2);
  BeginUpdate();
  std::vector<String> Items;
  for (Integer I = 0; I < Source.getCount(); ++I) Items.push_back(Source.getSVGText(I));
  Manage(std::move(Items), 2 * Source.getCount());
  EndUpdate();
}

void TySVGImageList::Clone(const TySVGImageList& Source) {
  yAssert(!_Items, SVGImageListUnit, AssertLine3);
  yAssert(getCount() == 0, SVGImageListUnit, AssertLine4);
  BeginUpdate();
  std::vector<String> Items = Source._Items ? *Source._Items : std::vector<String>();
  // The count of a managed Source already covers both halves, so it is not doubled as in Add. The
  // copy starts from the original texts with no colours set, and needs an Adjust of its own.
  Manage(std::move(Items), Source.getCount());
  _ItemsDisabledUpToDate.assign(Source.getCount() / 2, false);
  _ItemsEnabledUpToDate.assign(Source.getCount() / 2, false);
  EndUpdate();
}

void TySVGImageList::TREE() {
  if (_Items) return;
  BeginUpdate();
  std::vector<String> Items;
  // The texts are collected before ClearImages removes the images they come from.
  for (Integer I = 0; I < getCount(); ++I) Items.push_back(getSVGText(I));
  ClearImages();
  const Integer N = static_cast<Integer>(Items.size());
  Manage(std::move(Items), 2 * N);
  EndUpdate();
}

void TySVGImageList::Clear() {
  BeginUpdate();
  ClearImages();
  // Without _Items the list is plain again, which Add and Clone require.
  _Items.reset();
  _ItemsDisabledUpToDate.clear();
  _ItemsEnabledUpToDate.clear();
  EndUpdate();
}

void TySVGImageList::Adjust(TColor EnabledColor, TColor DisabledColor, Integer Size) {
  Check(AutoViewbox, u"AutoViewbox = __SVGImageList_AutoViewbox__", AssertLine5);
  Check(ClearColor == NoneColorValue, u"ClearColor = __SVGImageList_ClearColor__", AssertLine6);
  Check(ColorDepth == TColorDepth::cd32Bit, u"ColorDepth = __SVGImageList_ColorDepth__", AssertLine7);
  Check(GrayscaleFactor == 255, u"GrayscaleFactor = __SVGImageList_GrayscaleFactor__", AssertLine8);
  const String Enabled = SVGColorText(EnabledColor), Disabled = SVGColorText(DisabledColor);
  // A plain list has no original texts to recolour, so the colours are ignored and only the size
  // is applied.
  if (!_Items) {
    if (getWidth() != Size || getHeight() != Size) {
      BeginUpdate();
      setSize(Size, Size);
      EndUpdate();
    }
    return;
  }
  BeginUpdate();
  // At the same size only the half whose colour changed goes out of date: a new DisabledColor
  // leaves the enabled images as rendered. Nothing is rendered here; that waits for the next draw.
  if (getWidth() == Size && getHeight() == Size) {
    if (_ItemsDisabledColorSVG != Disabled) {
      _ItemsDisabledUpToDate.assign(_ItemsDisabledUpToDate.size(), false);
      _ItemsDisabledColorSVG = Disabled;
    }
    if (_ItemsEnabledColorSVG != Enabled) {
      _ItemsEnabledUpToDate.assign(_ItemsEnabledUpToDate.size(), false);
      _ItemsEnabledColorSVG = Enabled;
    }
  } else {
    // Out of date first, so the resize renders nothing stale.
    _ItemsDisabledUpToDate.assign(_ItemsDisabledUpToDate.size(), false);
    _ItemsEnabledUpToDate.assign(_ItemsEnabledUpToDate.size(), false);
    setSize(Size, Size);
    _ItemsDisabledColorSVG = Disabled;
    _ItemsEnabledColorSVG = Enabled;
  }
  EndUpdate();
}

// Recolours and renders image Image (enabled half below N, disabled above).
void TySVGImageList::Render(Integer Image) {
  const Integer N = static_cast<Integer>(_Items->size());
  const bool Enabled = Image < N;
  const Integer Icon = Enabled ? Image : Image - N;
  (Enabled ? _ItemsEnabledUpToDate : _ItemsDisabledUpToDate)[Icon] = true;
  // The flag is already set at this point, since SVGUpdateInternal passes over an image whose flag
  // is false. The text comes from _Items and not from the image, where an earlier recolouring has
  // already replaced the master colour.
  ReplaceSVG(Image, ReplaceAllText((*_Items)[Icon], MasterColor,
                                   Enabled ? _ItemsEnabledColorSVG : _ItemsDisabledColorSVG, true));
}

// Renders at once what DoDraw would otherwise render image by image; images that are up to date
// are left alone.
void TySVGImageList::UpdateAll() {
  if (!_Items) return;
  BeginUpdate();
  const Integer N = static_cast<Integer>(_Items->size());
  for (Integer I = 0; I < N; ++I) {
    if (!_ItemsEnabledUpToDate[I]) Render(I);
    if (!_ItemsDisabledUpToDate[I]) Render(N + I);
  }
  EndUpdate();
}

void TySVGImageList::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ImageIndex, bool IsEnabled) {
  Draw(Canvas, X, Y, ImageIndex, IsEnabled, false);
}

void TySVGImageList::Draw(TCanvas& Canvas, Integer X, Integer Y, Integer ImageIndex, bool IsEnabled, bool) {
  Integer Image = ImageIndex;
  // An index of -1 goes through unchanged, and DoDraw renders nothing for it. For 8 icons, icon 2
  // disabled becomes image 10.
  if (_Items && ImageIndex != -1) {
    // An icon past the list raises (out of range).
    const Integer N = static_cast<Integer>(_Items->size());
    (void)(IsEnabled ? _ItemsEnabledUpToDate : _ItemsDisabledUpToDate).at(ImageIndex);
    if (!IsEnabled) Image = N + ImageIndex;
  }
  // Passes true even for a disabled icon, because the disabled look is already in the chosen
  // image. On a plain list IsEnabled therefore changes nothing.
  DoDraw(Image, Canvas, X, Y, 0, true);
}

// An image drawn by its number (the canvas's icon drawing does so) is
// rendered first when it is out of date, as one drawn by icon and state.
void TySVGImageList::DoDraw(Integer Image, TCanvas& Canvas, Integer X, Integer Y, Integer Style, bool Enabled) {
  if (_Items && Image >= 0) {
    const Integer N = static_cast<Integer>(_Items->size());
    // With 8 icons, image 10 is judged by disabled flag 2. Numbers from 16 on have no flag and go
    // to the base class as they are.
    if (Image < N ? !_ItemsEnabledUpToDate[Image] : Image < 2 * N && !_ItemsDisabledUpToDate[Image - N]) Render(Image);
  }
  TSVGIconImageList::DoDraw(Image, Canvas, X, Y, Style, Enabled);
}

// Holds back the base class's rendering while an image is out of date. Adjust relies on this when
// it clears the flags before setSize. In a managed list SVGIndex must lie below twice the icon
// count.
void TySVGImageList::SVGUpdateInternal(Integer SVGIndex) {
  if (_Items) {
    const Integer N = static_cast<Integer>(_Items->size());
    const bool UpToDate = SVGIndex < N ? _ItemsEnabledUpToDate[SVGIndex] : _ItemsDisabledUpToDate[SVGIndex - N];
    // Placeholders and stale colours are never rendered.
    if (!UpToDate) return;
  }
  TSVGIconImageList::SVGUpdateInternal(SVGIndex);
}
