// The edit control, labels, the path-or-URL edit, the virtual list box and
// the product labels on a real X server with a window manager: text typed
// through the server (non-ASCII included) reaches the edit, Shift+arrows
// select, Ctrl+C is pasted by a second program, Ctrl+Z undoes, the label's
// accelerator focuses its edit, a right click opens the context menu and the
// wheel scrolls the list box. Screenshots in the light and the dark look are
// kept (EditDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <array>
#include <atomic>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <thread>
#include <vector>

#include "ClipboardHelper.h"
#include "Coloring/ColoringManager_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/Widgets/PathOrURLEdit_y.h"
#include "Controls/Widgets/ProductLabels_y.h"
#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {

// Binds each keysym to a key of its own that has no symbols, for as long as
// the display runs. xdotool then finds the character in the keymap and
// presses its key, instead of mapping a spare key for the one press and
// taking the mapping back at once (a client that reads the press after the
// mapping went back sees no character at all). Returns whether the server
// took the new mapping.
bool BindSpareKeys(const std::string& Display, const std::vector<uint32_t>& Keysyms) {
  xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
  if (xcb_connection_has_error(C) != 0) {
    xcb_disconnect(C);
    return false;
  }
  const xcb_setup_t* Setup = xcb_get_setup(C);
  const uint8_t First = Setup->min_keycode;
  const uint8_t Count = static_cast<uint8_t>(Setup->max_keycode - Setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* Map =
      xcb_get_keyboard_mapping_reply(C, xcb_get_keyboard_mapping(C, First, Count), nullptr);
  bool Ok = Map != nullptr;
  if (Ok) {
    const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Map);
    const int PerKey = Map->keysyms_per_keycode;
    size_t Next = 0;
    // From the top down: the highest keycodes are the ones no layout uses.
    for (int K = Count - 1; K >= 0 && Next < Keysyms.size(); --K) {
      bool Empty = true;
      for (int L = 0; L < PerKey; ++L) Empty = Empty && Syms[K * PerKey + L] == 0;
      if (!Empty) continue;
      const xcb_keysym_t Two[2] = {Keysyms[Next], Keysyms[Next]};
      Ok = Ok && xcb_request_check(C, xcb_change_keyboard_mapping_checked(C, 1, static_cast<xcb_keycode_t>(First + K),
                                                                          2, Two)) == nullptr;
      ++Next;
    }
    Ok = Ok && Next == Keysyms.size();
    free(Map);
  }
  xcb_disconnect(C);
  return Ok;
}

using namespace std::chrono_literals;

// The system colours from the theme palette while it lives, as the
// program's dark-theme hooks answer them (the program installs those above
// this layer): window, window frame, window text, highlight, highlight
// text, button face, shadow, text, grey text and highlight.
class TyPaletteSystemColours {
 public:
  TyPaletteSystemColours() {
    for (int I = 0; I <= 30; ++I) Defaults()[static_cast<size_t>(I)] = GetSysColor(I);
    _Previous = SetSysColorHook(Answer);
  }
  ~TyPaletteSystemColours() { SetSysColorHook(_Previous); }

 private:
  static std::array<COLORREF, 31>& Defaults() {
    static std::array<COLORREF, 31> D{};
    return D;
  }
  static COLORREF Answer(int Index) {
    static constexpr int Entries[31] = {-1, -1, -1, -1, -1, 8,  9,  -1, 10, -1, -1, -1, -1, 5,  6, 0,
                                        2,  4,  3,  -1, 1,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    if (Index < 0 || Index > 30) return 0;
    const int Entry = Entries[Index];
    if (Entry < 0) return Defaults()[static_cast<size_t>(Index)];
    return static_cast<COLORREF>(ColorToRGB(ThemePalette()[static_cast<size_t>(Entry)]));
  }
  TySysColorHook _Previous = nullptr;
};

class EditDisplay : public TyWindowManagerSuite<EditDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    InstallMenuStyle();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(20, 100, 760, 300);
    Name = Add<TLabelW>(10, 14, 60, 20);
    Name->setCaption(u"&Name:");
    Edit = Add<TEditW>(90, 10, 300, 24);
    Name->setFocusControl(Edit);
    Path = new TPathOrURLEditW(Form.get());
    Path->Construct();
    Path->SetParent(Form.get());
    Path->SetBounds(90, 50, 300, 24);
    Path->setBorderStyle(bsSingle);
    Path->setAcceptFiles(false);
    Path->setPathOrURL(u"/no/such/folder.xml");
    Text = Add<TTextW>(90, 90, 300, 20);
    Text->setText(u"A static text");
    Wrapped = Add<TWrappedTextW>(90, 120, 300, 50);
    Wrapped->setTextW(u"A wrapped text that runs over more than one line of this narrow box.");
    Preview = Add<TTextPreviewW>(90, 180, 300, 40);
    Preview->setBorderStyle(bsSingle);
    Preview->setText(u"AaBbYyZz");
    Other = Add<TEditW>(90, 232, 300, 24);
    List = Add<TVirtualListBoxW>(420, 10, 320, 180);
    List->setBorderStyle(bsSingle);
    List->setMultiSelect(true);
    List->OnGetItemCount = [](TVirtualListBoxW*, Integer& N) { N = 1000; };
    List->OnGetItemText = [](TVirtualListBoxW*, Integer I, String& T) {
      const std::string S = "result " + std::to_string(I) + (I % 7 == 0 ? " \xc3\xa9l\xc3\xa9ment" : " item");
      T = UTF8ToCharStrict(S);
    };
    List->Refresh();
    List->Select(2, stSelect, true);
    List->Select(4, stInterval, true);
    Site = Add<TyWebsite>(420, 200, 320, 40);
    Site->setSubURL(u"/docs");
    Version = Add<TyVersion>(420, 244, 120, 20);
    Version->setMajorOnly(false);
    Copyright = Add<TyCopyright>(420, 268, 320, 20);
    ASSERT_TRUE(ShowAndActivate(*Form));
  }
  void TearDown() override {
    SetThemeDarkMode(false);
    Form.reset();
    ReleaseEditWPopupMenuHandler();
    SetActionBarStyle(TyActionBarStyle{});
  }
  template <class T>
  T* Add(Integer X, Integer Y, Integer W, Integer H) {
    auto* C = new T(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(X, Y, W, H);
    return C;
  }
  // Moves the pointer to X in the middle of a control's height.
  static std::vector<std::string> PointAt(TWinControl* C, Integer X) {
    const TPoint P = C->ClientToScreen(TPoint{X, C->Height() / 2});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  // Screenshots Prefix + "light.ppm" and "dark.ppm". The dark look as the
  // program switches to it: the dark colour scheme (colour group B reads
  // it), the theme renderer's switch and the system colours from the
  // palette; the light look is back afterwards.
  void SaveLooks(const std::string& Prefix) {
    TyPaletteSystemColours Colours;
    for (bool Dark : {false, true}) {
      GetColoringManager()->Activate(Dark ? u"Tavrix Dark" : u"Tavrix Light");
      GetThemeRenderer()->UpdateDarkMode();
      EXPECT_EQ(GetThemeDarkMode(), Dark);
      RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      LoopFor([] { return false; }, 1);
      SaveScreen(Prefix + (Dark ? "dark" : "light") + ".ppm");
    }
    GetColoringManager()->Activate(u"Tavrix Light");
    GetThemeRenderer()->UpdateDarkMode();
  }
  static bool MenuShown() {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    return !Open.empty() && Open.back()->Handle()->Widget->windowHandle() &&
           Open.back()->Handle()->Widget->windowHandle()->isExposed();
  }

  std::unique_ptr<TyForm> Form;
  TLabelW* Name = nullptr;
  TEditW* Edit = nullptr;
  TPathOrURLEditW* Path = nullptr;
  TTextW* Text = nullptr;
  TWrappedTextW* Wrapped = nullptr;
  TTextPreviewW* Preview = nullptr;
  TEditW* Other = nullptr;
  TVirtualListBoxW* List = nullptr;
  TyWebsite* Site = nullptr;
  TyVersion* Version = nullptr;
  TyCopyright* Copyright = nullptr;
};

TEST_F(EditDisplay, TypingSelectingCopyingAndUndo) {
  TyInputScript Type({PointAt(Other, 20), {"click", "1"}, {"key", "alt+n"}, {"type", "--delay", "40", "abc Gr"}});
  ASSERT_TRUE(LoopFor([&] { return Type.Done() && Edit->getText() == u"abc Gr"; }))
      << CharToUTF8Lenient(Edit->getText());
  EXPECT_EQ(Type.Failures(), 0);
  // The non-ASCII characters get keys of their own first (the client reloads
  // its keymap once); each is still typed alone and typed again when the
  // server lost the press.
  ASSERT_TRUE(BindSpareKeys(DisplayName(), {0xfc /* udiaeresis */, 0xdf /* ssharp */}));
  const auto TypeOne = [&](const char* Utf8, const std::u16string& Want) {
    const std::u16string Before = Edit->getText();
    for (int Attempt = 0; Attempt < 4; ++Attempt) {
      TyInputScript One(std::vector<std::vector<std::string>>{{"type", Utf8}});
      if (LoopFor([&] { return One.Done() && Edit->getText() == Want; }, 3)) return true;
      if (Edit->getText() != Before) return false;
    }
    return false;
  };
  ASSERT_TRUE(TypeOne("\xc3\xbc", u"abc Gr\u00fc")) << CharToUTF8Lenient(Edit->getText());
  ASSERT_TRUE(TypeOne("\xc3\x9f", u"abc Gr\u00fc\u00df")) << CharToUTF8Lenient(Edit->getText());
  ASSERT_TRUE(TypeOne("e", u"abc Gr\u00fc\u00dfe")) << CharToUTF8Lenient(Edit->getText());
  EXPECT_TRUE(Edit->Focused()) << "Alt+N focused the label's edit";

  TyInputScript Select({{"key", "shift+Left", "shift+Left"}, {"key", "ctrl+c"}});
  ASSERT_TRUE(LoopFor([&] { return Select.Done() && Edit->getSelLength() == 2; }));
  EXPECT_EQ(Edit->getSelText(), u"\u00dfe");
  TyHelper Paste({"paste"});
  ASSERT_GT(Paste.Pid, 0);
  ASSERT_TRUE(Paste.ServeUntil([&] { return Paste.Exited(); }));
  EXPECT_EQ(Paste.Output,
            "\xc3\x9f"
            "e")
      << "the second program pasted the selection";

  SaveLooks("EditDisplay-form-");

  TyInputScript Undo(std::vector<std::vector<std::string>>{{"key", "ctrl+z"}});
  ASSERT_TRUE(LoopFor([&] { return Undo.Done() && Edit->getText().empty(); }))
      << "the typed run is one step: " << CharToUTF8Lenient(Edit->getText());
}

TEST_F(EditDisplay, RightClickOpensTheContextMenu) {
  Edit->setText(u"context");
  bool Seen = false;
  std::unique_ptr<TyInputScript> Close;
  const UINT Watch = SetTimer(nullptr, 0, 50, [&](UINT) {
    if (Seen || !MenuShown()) return;
    Seen = true;
    SaveScreen("EditDisplay-context-light.ppm");
    Close = std::make_unique<TyInputScript>(std::vector<std::vector<std::string>>{{"key", "Escape"}});
  });
  TyInputScript Right({PointAt(Edit, 30), {"click", "3"}});
  ASSERT_TRUE(LoopFor([&] { return Right.Done() && Seen && Close && Close->Done(); }));
  KillTimer(nullptr, Watch);
  EXPECT_TRUE(LoopFor([] { return TCustomActionPopupMenu::OpenMenus().empty(); }));
  EXPECT_EQ(Edit->getText(), u"context") << "Escape ran nothing";
}

TEST_F(EditDisplay, WheelScrollsTheListBox) {
  ASSERT_EQ(List->getVisibleFirstIndex(), 0);
  const TPoint P = List->TWinControl::ClientToScreen(TPoint{60, 40});
  TyInputScript Wheel({{"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, {"click", "5"}});
  ASSERT_TRUE(LoopFor([&] { return Wheel.Done() && List->getVisibleFirstIndex() > 0; }));
  const Integer OneNotch = List->getVisibleFirstIndex();
  EXPECT_EQ(OneNotch, WheelScrollLines()) << "one notch scrolls the wheel's lines";
  TyInputScript More({{"click", "--repeat", "3", "--delay", "80", "5"}});
  ASSERT_TRUE(LoopFor([&] { return More.Done() && List->getVisibleFirstIndex() == 4 * OneNotch; }))
      << List->getVisibleFirstIndex();
  TyInputScript Up(std::vector<std::vector<std::string>>{{"click", "4"}});
  ASSERT_TRUE(LoopFor([&] { return Up.Done() && List->getVisibleFirstIndex() == 3 * OneNotch; }));
  EXPECT_EQ(List->getSelectedItemsCount(), 3) << "scrolling leaves the selection";
  List->setVisibleFirstIndex(1);
  List->setHotTrack(true);
  SaveLooks("EditDisplay-list-");
}

// The pointer's position from the server is reused only while one event is
// handled and for at most a frame: a move is seen both after the events it
// brings and, without any event handled, once the frame has passed.
TEST_F(EditDisplay, ThePointerPositionFollowsTheMouse) {
  const TPoint A = List->TWinControl::ClientToScreen(TPoint{20, 20});
  const TPoint B = List->TWinControl::ClientToScreen(TPoint{70, 50});
  auto MoveTo = [](TPoint P) {
    return std::vector<std::string>{"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  };
  auto At = [](TPoint P) {
    TPoint Now{};
    return GetCursorPos(&Now) && Now.X == P.X && Now.Y == P.Y;
  };
  TyInputScript First({MoveTo(A)});
  ASSERT_TRUE(LoopFor([&] { return First.Done() && At(A); }));
  // Moved while no event is handled here: seen once the frame is over.
  TyInputScript Second({MoveTo(B)});
  while (!Second.Done()) usleep(2000);
  usleep(40000);
  EXPECT_TRUE(At(B)) << "an answer outlived its frame";
  TyInputScript Back({MoveTo(A)});
  EXPECT_TRUE(LoopFor([&] { return Back.Done() && At(A); }));
}

}  // namespace
