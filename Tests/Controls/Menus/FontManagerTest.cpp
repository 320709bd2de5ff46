// The font manager (triggers through the class registry, batching, the
// settings round trip, system font changes) and the image-list manager
// (sizes for a DPI, colours of the look).
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/MenuCanvas.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"

namespace {

// Stand-ins for classes of later layers, registered under their names (the
// edit control is the real one, registered by the start-up).
class TyTestWindow : public TWinControl {
 public:
  using TWinControl::TWinControl;
};
class TyTestIndentDialog : public TForm {
 public:
  using TForm::TForm;
};
class TyTestEditor : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

void RegisterTestClasses() {
  if (FindClass(u"TyWindow")) return;
  RegisterClass(ControlClassInfo<TyTestWindow>(u"TyWindow", u""));
  RegisterClass(ControlClassInfo<TyTestIndentDialog>(u"TxIndentationOptionsDialog", u""));
  RegisterClass(ControlClassInfo<TyTestEditor>(u"TxEditor", u""));
}

template <class T>
T* Child(TWinControl* Parent) {
  auto* C = new T(Parent);
  C->SetParent(Parent);
  return C;
}

class TyMemoryObject final : public CyCustomStringObject {
 public:
  bool Find(StringView Name, Integer& Where) override {
    for (size_t I = 0; I < _Names.size(); ++I)
      if (_Names[I] == Name) return Where = static_cast<Integer>(I), true;
    return false;
  }
  Integer getCount() override { return static_cast<Integer>(_Names.size()); }
  String getNames(Integer I) override { return _Names.at(I); }
  String getValues(Integer I) override { return _Values.at(I); }
  void setValues(Integer I, StringView V) override { _Values.at(I) = String(V); }
  void Put(StringView N, StringView V) { _Names.emplace_back(N), _Values.emplace_back(V); }

 private:
  std::vector<String> _Names, _Values;
};

// The manager's first test starts it once; the rest see it started.
void Started() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterFontTriggers();
  FontManager()->Start();
}

TEST(FontManager, FontsFollowTriggersOwnersAndTheDialogDefault) {
  RegisterTestClasses();
  Ref<IyFontManager> M = FontManager();
  TyForm Form(nullptr);
  auto* Window = Child<TyTestWindow>(&Form);
  auto* InWindow = Child<TEditW>(Window);
  auto* InForm = Child<TEditW>(&Form);
  TyTestIndentDialog Indent(nullptr);
  auto* EditorInDialog = Child<TyTestEditor>(&Indent);
  TyForm Plain(nullptr);
  auto* EditorInPlain = Child<TyTestEditor>(&Plain);

  if (M->getUpdateCount() != 0) {
    // Before the start nothing is applied.
    const String Before = InWindow->Font().getName();
    M->AdjustFontsOfControlAndChildren(&Form);
    EXPECT_EQ(InWindow->Font().getName(), Before);
  }
  Started();
  TFont Main = M->getFonts(MainFontID);
  Main.setName(u"DejaVu Sans Mono");
  Main.setHeight(-15);
  M->setFonts(MainFontID, Main);
  EXPECT_EQ(InWindow->Font().getName(), u"DejaVu Sans Mono") << "an edit inside a window: the main font";
  EXPECT_EQ(InWindow->Font().getHeight(), -15);
  EXPECT_EQ(EditorInDialog->Font().getName(), u"DejaVu Sans Mono") << "the indentation dialog's own trigger";
  EXPECT_EQ(InForm->Font().getName(), M->getDialogFont().getName()) << "outside a window: the dialog font";
  EXPECT_EQ(EditorInPlain->Font().getName(), M->getDialogFont().getName());
  Integer Where;
  EXPECT_TRUE(M->FindFont(u"", u"TActionToolBarW", Where));
  EXPECT_EQ(M->getIDs(Where), MenuFontID);

  // Only the face, pixels per inch, quality or size count: bold alone
  // changes no control.
  TFont Bold = M->getFonts(MainFontID);
  Bold.setStyle(fsBold);
  M->setFonts(MainFontID, Bold);
  EXPECT_EQ(InWindow->Font().getStyle(), 0);

  // A form at 144 DPI takes the height scaled.
  TyForm Big(nullptr);
  Big.SetBounds(1100, 10, 200, 100);  // on the 144 DPI screen
  auto* BigWindow = Child<TyTestWindow>(&Big);
  auto* BigEdit = Child<TEditW>(BigWindow);
  M->AdjustFontsOfControlAndChildren(&Big);
  EXPECT_EQ(BigEdit->Font().getHeight(), MulDiv(-15, 144, 96));
}

TEST(FontManager, TheMenuBarFollowsADPIChange) {
  Started();
  TyForm Form(nullptr);
  Form.SetBounds(100, 100, 400, 200);  // on the 96 DPI screen
  TActionManagerW Manager(&Form);
  auto* Bar = NewBarOn<TActionMainMenuBarW>(&Form, &Manager);
  Bar->SetBounds(0, 0, 400, 24);
  for (const Char* Caption : {u"&File", u"&Edit", u"&Help"}) Bar->ActionClient()->Add()->SetCaption(Caption);
  Form.Show();
  FontManager()->AdjustFontsOfControlAndChildren(&Form);
  ASSERT_EQ(Bar->ItemCount(), 3);
  const Integer Height96 = FontManager()->getFonts(MenuFontID).getHeight();
  EXPECT_EQ(Bar->ActionControls(0)->Font().getHeight(), Height96);
  const Integer Width96 = Bar->ActionControls(1)->Width();
  // The form reaches a 144 DPI screen: the buttons take the scaled menu
  // font and their own sizes for it, edge to edge.
  TRect Suggested{1100, 100, 1700, 400};
  Form.Perform(WM_DPICHANGED, (144 << 16) | 144, reinterpret_cast<LPARAM>(&Suggested));
  Integer X = Bar->ActionControls(0)->Left();
  for (Integer I = 0; I < 3; ++I) {
    TCustomActionControl* B = Bar->ActionControls(I);
    EXPECT_EQ(B->Font().getHeight(), MulDiv(Height96, 144, 96));
    EXPECT_EQ(B->Left(), X) << "edge to edge";
    X += B->Width();
    const TRect Before = B->BoundsRect();
    B->CalcBounds();
    EXPECT_EQ(B->Width(), Before.Right - Before.Left) << "its own size for the font";
  }
  EXPECT_GT(Bar->ActionControls(1)->Width(), Width96);
}

TEST(FontManager, ChangesAreBatchedAndGlyphSizesFollow) {
  Started();
  Ref<IyFontManager> M = FontManager();
  const Integer Walks = M->getWalkCount();
  M->BeginUpdate();
  M->BeginUpdate();
  TFont F = M->getFonts(MenuFontID);
  F.setHeight(-24);
  M->setFonts(MenuFontID, F);
  M->setFonts(DialogFontID, M->getFonts(DialogFontID));
  M->EndUpdate();
  EXPECT_EQ(M->getWalkCount(), Walks) << "only the outermost end walks";
  M->EndUpdate();
  EXPECT_EQ(M->getWalkCount(), Walks + 1);
  EXPECT_EQ(M->getLargeGlyphSizes(MenuFontID), 2 * M->getSmallGlyphSizes(MenuFontID));
  EXPECT_GE(M->getSmallGlyphSizes(MenuFontID), 24) << "ascent plus descent of a 24-pixel font";
}

TEST(FontManager, SettingsRoundTripAndSystemFontChanges) {
  Started();
  Ref<IyFontManager> M = FontManager();
  auto In = New<TyMemoryObject>();
  In->Put(u"name", u"DejaVu Serif");
  In->Put(u"size", u"-17");
  ReadFontSettings(In);
  EXPECT_EQ(M->getFonts(MainFontID).getName(), u"DejaVu Serif");
  EXPECT_EQ(M->getFonts(MenuFontID).getHeight(), -17) << "the menu font takes the main font's height";
  EXPECT_NE(M->getFonts(MenuFontID).getName(), u"DejaVu Serif") << "and keeps the system menu face";
  auto Out = New<TyMemoryObject>();
  Out->Put(u"name", u"");
  Out->Put(u"size", u"");
  WriteFontSettings(Out);
  EXPECT_EQ(Out->getProperties(u"name"), u"DejaVu Serif");
  EXPECT_EQ(Out->getProperties(u"size"), u"-17");
  auto Bad = New<TyMemoryObject>();
  Bad->Put(u"name", u"X");
  Bad->Put(u"size", u"big");
  EXPECT_THROW(ReadFontSettings(Bad), Exception);
  EXPECT_EQ(M->getUpdateCount(), 0) << "a failed read leaves no update held";

  TFont Dialog = M->getFonts(DialogFontID);
  Dialog.setName(u"DejaVu Serif");
  M->setFonts(DialogFontID, Dialog);
  const Integer Walks = M->getWalkCount();
  SendMessageW(M->getWindowHandle(), WM_SETTINGCHANGE, 159, 0);
  EXPECT_EQ(M->getFonts(DialogFontID).getName(), u"DejaVu Serif") << "159 is ignored";
  EXPECT_EQ(M->getWalkCount(), Walks);
  SendMessageW(M->getWindowHandle(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(M->getFonts(DialogFontID).getName(), u"DejaVu Sans") << "the system fonts are read again";
  EXPECT_EQ(M->getWalkCount(), Walks + 1) << "and all controls updated once";
  // The desktop's font change arrives the same way (a font other than the
  // present one, since setting the same font changes nothing).
  const QFont Before = QGuiApplication::font();
  QFont Changed = Before;
  Changed.setPointSize(Before.pointSize() == 11 ? 12 : 11);
  QGuiApplication::setFont(Changed);
  ProcessMessages();
  EXPECT_EQ(M->getWalkCount(), Walks + 2);
  QGuiApplication::setFont(Before);
  ProcessMessages();
}

TEST(ImageListManager, SizesForTheDPIAndColoursOfTheLook) {
  Started();
  const Integer Small = FontManager()->getSmallGlyphSizes(MenuFontID);
  TyForm Form(nullptr);
  TySVGImageList Source;
  Source.AddSVG(
      u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4' "
      u"fill='#242424'/></svg>");
  TySVGImageList List;
  List.Add(Source);
  List.setImageSize(TySVGImageListImageSize::isSmall);
  List.Owner = &Form;
  TySVGImageList Other;
  Other.setImageSize(TySVGImageListImageSize::isLarge);  // owned by no form: left alone
  ImageListManager()->AdjustImageListsOfForm(&Form, 96);
  EXPECT_EQ(List.getWidth(), Small);
  ImageListManager()->AdjustImageListsOfForm(&Form, 144);
  EXPECT_EQ(List.getWidth(), MulDiv(Small, 144, 96)) << "the new DPI";
  EXPECT_EQ(Other.getWidth(), 16);

  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    ImageListManager()->AdjustImageListsOfForm(&Form, 96);
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(DC, 64, 64);
    HGDIOBJ Old = SelectObject(DC, B);
    {
      TCanvas C(DC);
      List.Draw(C, 0, 0, 0, true);
      List.Draw(C, 32, 0, 0, false);
      C.setHandle(nullptr);
    }
    EXPECT_EQ(GetPixel(DC, 2, 2), ColorToRGB(ThemePalette()[27])) << "enabled, dark " << Dark;
    EXPECT_EQ(GetPixel(DC, 34, 2), ColorToRGB(ThemePalette()[26])) << "disabled, dark " << Dark;
    SelectObject(DC, Old);
    DeleteObject(B);
    DeleteDC(DC);
  }
  SetThemeDarkMode(false);
}

}  // namespace
