#include "Platform/Gui/TaskDialog_y.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

extern char** environ;

namespace {

std::mutex AnswererLock;
TyTaskDialogAnswerer Answerer;

TyTaskDialogAnswerer CurrentAnswerer() {
  std::lock_guard<std::mutex> L(AnswererLock);
  return Answerer;
}

QColor ColorOf(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// The colours of a dialog whose caller gave none: the theme renderer's task
// dialog class (and so the program's theme hooks) paints the primary panel
// (the texts) and the secondary panel (the buttons), and names the content
// pane's text colour, which all texts take.
struct TyTaskDialogColors {
  TColor Primary = 0xFFFFFF, Secondary = 0xF0F0F0, Text = 0;
};

TColor ThemePanelColor(HTHEME Theme, int Part, TColor Otherwise) {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, 1, 1);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  // Painted over a colour no panel has, to tell a part drawn from one that
  // was left alone.
  constexpr COLORREF Unpainted = 0x010203;
  const TRect R{0, 0, 1, 1};
  HBRUSH Brush = CreateSolidBrush(Unpainted);
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
  DrawThemeBackgroundEx(Theme, DC, Part, 0, &R, nullptr);
  const COLORREF Painted = GetPixel(DC, 0, 0);
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return Painted == Unpainted || Painted == CLR_INVALID ? Otherwise : static_cast<TColor>(Painted);
}

TyTaskDialogColors ThemeTaskDialogColors() {
  TyTaskDialogColors C;
  HTHEME Theme = OpenThemeData(nullptr, u"TASKDIALOG");
  if (!Theme) return C;
  C.Primary = ThemePanelColor(Theme, TDLG_PRIMARYPANEL, C.Primary);
  C.Secondary = ThemePanelColor(Theme, TDLG_SECONDARYPANEL, C.Secondary);
  COLORREF Text = 0;
  if (GetThemeColor(Theme, TDLG_CONTENTPANE, 0, TMT_TEXTCOLOR, &Text) == S_OK) C.Text = static_cast<TColor>(Text);
  CloseThemeData(Theme);
  return C;
}

void SetDialogColors(QWidget& W, TColor Text, TColor Face) {
  QPalette P = W.palette();
  P.setColor(QPalette::WindowText, ColorOf(Text));
  P.setColor(QPalette::ButtonText, ColorOf(Text));
  P.setColor(QPalette::Window, ColorOf(Face));
  P.setColor(QPalette::Button, ColorOf(Face));
  W.setPalette(P);
}

}  // namespace

void SetThemeDialogPalette(QWidget& Dialog) {
  const TyTaskDialogColors C = ThemeTaskDialogColors();
  SetDialogColors(Dialog, C.Text, C.Primary);
  QPalette P = Dialog.palette();
  P.setColor(QPalette::Base, ColorOf(static_cast<TColor>(GetSysColor(COLOR_WINDOW))));
  P.setColor(QPalette::Text, ColorOf(static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT))));
  P.setColor(QPalette::Highlight, ColorOf(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT))));
  P.setColor(QPalette::HighlightedText, ColorOf(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHTTEXT))));
  Dialog.setPalette(P);
}

namespace {

// The links the program's own messages carry, as they write them.
constexpr const char16_t* OwnLinks[] = {u"<a href=\"mailto:support@tavrix.org\">support@tavrix.org</a>"};

// Text as rich text in which only the program's own links are markup, all
// else escaped; empty when the text holds none of them.
QString WithOwnLinks(const QString& Text) {
  QString Rich;
  bool Found = false;
  qsizetype From = 0;
  while (From < Text.size()) {
    qsizetype At = -1;
    QString Link;
    for (const char16_t* L : OwnLinks) {
      const QString Own = QString::fromUtf16(L);
      const qsizetype I = Text.indexOf(Own, From);
      if (I >= 0 && (At < 0 || I < At)) {
        At = I;
        Link = Own;
      }
    }
    const QString Plain = Text.mid(From, At < 0 ? -1 : At - From);
    Rich += Plain.toHtmlEscaped().replace("\r\n", "<br>").replace('\n', "<br>");
    if (At < 0) break;
    Rich += Link;
    Found = true;
    From = At + Link.size();
  }
  return Found ? Rich : QString();
}

// The dialog itself (main thread).
Integer ShowDialog(const TyTaskDialogConfig& Config) {
  if (!GuiApplicationRunning()) return 0;
  QWidget* Owner = nullptr;
  if (Config.Owner && IsWindow(Config.Owner)) Owner = Config.Owner->Widget ? Config.Owner->Widget->window() : nullptr;
  else if (Config.FromMainThread) Owner = QApplication::activeWindow();
  QDialog Dialog(Owner);
  Dialog.setWindowTitle(ToQ(Config.WindowTitle));
  Dialog.setWindowModality(Owner ? Qt::WindowModal : Qt::ApplicationModal);
  if (Config.TextColor != TaskDialogPlatformColor || Config.FaceColor != TaskDialogPlatformColor) {
    QPalette P = Dialog.palette();
    if (Config.TextColor != TaskDialogPlatformColor) {
      P.setColor(QPalette::WindowText, ColorOf(Config.TextColor));
      P.setColor(QPalette::ButtonText, ColorOf(Config.TextColor));
    }
    if (Config.FaceColor != TaskDialogPlatformColor) {
      P.setColor(QPalette::Window, ColorOf(Config.FaceColor));
      P.setColor(QPalette::Button, ColorOf(Config.FaceColor));
    }
    Dialog.setPalette(P);
  }
  auto* Layout = new QVBoxLayout(&Dialog);
  Layout->setContentsMargins(0, 0, 0, 0);
  // The box takes the size of its content and cannot be resized: the window
  // manager then draws no resize handle, a strip of its own colours under
  // the box's bottom edge.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* Top = new QHBoxLayout;
  Top->setContentsMargins(12, 12, 12, 12);
  Layout->addLayout(Top);
  const QStyle::StandardPixmap Pixmaps[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxCritical,
                                            QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
  if (Config.MainIcon != tdiNone) {
    auto* Icon = new QLabel(&Dialog);
    Icon->setObjectName("icon");
    Icon->setPixmap(Dialog.style()->standardIcon(Pixmaps[Config.MainIcon]).pixmap(32, 32));
    Top->addWidget(Icon, 0, Qt::AlignTop);
  }
  auto* Texts = new QVBoxLayout;
  Top->addLayout(Texts, 1);
  if (!Config.MainInstruction.empty()) {
    auto* Instruction = new QLabel(ToQ(Config.MainInstruction), &Dialog);
    Instruction->setObjectName("instruction");
    Instruction->setTextFormat(Qt::PlainText);
    Texts->addWidget(Instruction);
  }
  auto* Content = new QLabel(&Dialog);
  Content->setObjectName("content");
  const QString Text = ToQ(Config.Content);
  // The text is shown as written: file, entry and server names in it may
  // hold markup. Only the program's own links become links.
  const QString Rich = WithOwnLinks(Text);
  if (!Rich.isEmpty()) {
    Content->setTextFormat(Qt::RichText);
    Content->setText(Rich);
  } else {
    Content->setTextFormat(Qt::PlainText);
    Content->setText(Text);
  }
  Content->setWordWrap(true);
  Content->setTextInteractionFlags(Qt::TextBrowserInteraction);
  Content->setOpenExternalLinks(false);
  QObject::connect(Content, &QLabel::linkActivated,
                   [](const QString& Link) { UserInterfaceHost().OpenURL(FromQ(Link)); });
  Texts->addWidget(Content);
  // The buttons on their own panel, as wide as the dialog.
  auto* Panel = new QWidget(&Dialog);
  Panel->setObjectName("buttons");
  auto* Row = new QHBoxLayout(Panel);
  Row->addStretch(1);
  Layout->addWidget(Panel);
  if (Config.TextColor == TaskDialogPlatformColor && Config.FaceColor == TaskDialogPlatformColor) {
    const TyTaskDialogColors C = ThemeTaskDialogColors();
    SetDialogColors(Dialog, C.Text, C.Primary);
    Panel->setAutoFillBackground(true);
    SetDialogColors(*Panel, C.Text, C.Secondary);
  }
  Integer Answer = IDCANCEL;
  bool First = true;
  for (const TyTaskDialogButton& B : Config.Buttons) {
    auto* Button = new QPushButton(ToQ(B.Caption), &Dialog);
    Button->setProperty("taskDialogID", B.ID);
    Button->setAutoDefault(First);
    Button->setDefault(First);
    if (First) Button->setFocus();
    First = false;
    const Integer ID = B.ID;
    QObject::connect(Button, &QPushButton::clicked, [&Dialog, &Answer, ID] {
      Answer = ID;
      Dialog.done(QDialog::Accepted);
    });
    Row->addWidget(Button);
  }
  // Escape and closing the window reject: Cancel.
  Dialog.exec();
  return Answer;
}

}  // namespace

TyTaskDialogAnswerer SetTaskDialogAnswerer(TyTaskDialogAnswerer New) {
  std::lock_guard<std::mutex> L(AnswererLock);
  TyTaskDialogAnswerer Old = std::move(Answerer);
  Answerer = std::move(New);
  return Old;
}

Integer TaskDialogIndirect(const TyTaskDialogConfig& Config) {
  TyTaskDialogConfig C = Config;
  C.FromMainThread = IsProcessMainThread();
  if (!C.FromMainThread) C.Owner = nullptr;
  Integer Answer = 0;
  try {
    InvokeAndWait([&] {
      if (TyTaskDialogAnswerer A = CurrentAnswerer()) Answer = A(C);
      else Answer = ShowDialog(C);
    });
  } catch (...) {
    // A dialog that cannot be shown answers 0.
    Answer = 0;
  }
  return Answer;
}

// --- The colour dialog ----------------------------------------------------------------

namespace {

TyColorDialogAnswerer ColorAnswerer;

// The slot (0 to 15) and colour of a "ColorA=…" line; false for other lines.
bool ParseCustomColor(StringView Line, int& Slot, TColor& Colour) {
  if (Line.size() < 8 || Line.substr(0, 5) != u"Color" || Line[5] < u'A' || Line[5] > u'P' || Line[6] != u'=')
    return false;
  uint32_t V = 0;
  const StringView Hex = Line.substr(7);
  if (Hex.empty() || Hex.size() > 8) return false;
  for (Char C : Hex) {
    const int D = C >= u'0' && C <= u'9'   ? C - u'0'
                  : C >= u'a' && C <= u'f' ? C - u'a' + 10
                  : C >= u'A' && C <= u'F' ? C - u'A' + 10
                                           : -1;
    if (D < 0) return false;
    V = V * 16 + static_cast<uint32_t>(D);
  }
  Slot = Line[5] - u'A';
  Colour = static_cast<TColor>(V & 0xFFFFFF);
  return true;
}

String CustomColorLine(int Slot, TColor Colour) {
  char Buffer[16];
  snprintf(Buffer, sizeof Buffer, "%.8x", static_cast<unsigned>(Colour));
  String R = u"Color";
  R.push_back(static_cast<Char>(u'A' + Slot));
  R.push_back(u'=');
  for (const char* P = Buffer; *P; ++P) R.push_back(static_cast<Char>(*P));
  return R;
}

}  // namespace

TyColorDialogAnswerer SetColorDialogAnswerer(TyColorDialogAnswerer New) {
  TyColorDialogAnswerer Old = std::move(ColorAnswerer);
  ColorAnswerer = std::move(New);
  return Old;
}

bool ChooseColorDialog(TyColorDialogConfig& Config) {
  if (ColorAnswerer) return ColorAnswerer(Config);
  if (!GuiApplicationRunning()) return false;
  QWidget* Owner = Config.Owner && IsWindow(Config.Owner) && Config.Owner->Widget ? Config.Owner->Widget->window()
                                                                                  : QApplication::activeWindow();
  for (const String& L : Config.CustomColors) {
    int Slot = 0;
    TColor C = 0;
    if (ParseCustomColor(L, Slot, C)) QColorDialog::setCustomColor(Slot, ColorOf(C));
  }
  // A value that is no plain colour (no colour, a system colour) starts at white.
  const QColor Start = (Config.Color & 0xFF000000) == 0 ? ColorOf(Config.Color) : QColor(Qt::white);
  QColorDialog Dialog(Start, Owner);
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (Dialog.exec() != QDialog::Accepted) return false;
  const QColor Chosen = Dialog.selectedColor();
  Config.Color = static_cast<TColor>(Chosen.red() | (Chosen.green() << 8) | (Chosen.blue() << 16));
  Config.CustomColors.clear();
  for (int I = 0; I < QColorDialog::customCount(); ++I) {
    const QColor C = QColorDialog::customColor(I);
    Config.CustomColors.push_back(
        CustomColorLine(I, static_cast<TColor>(C.red() | (C.green() << 8) | (C.blue() << 16))));
  }
  return true;
}

Integer ShowMessageTaskDialog(TyTaskDialogIcon Icon, bool Error, Integer Buttons, StringView Title, StringView Text,
                              TColor TextColor, TColor FaceColor) {
  const Integer Asked = Buttons & (1 | 2 | 4 | 8);
  Buttons = Asked;
  if (Error && (Buttons & 1)) Buttons = (Buttons & ~1) | 32;
  static const struct {
    Integer Flag, ID;
    const char16_t* Caption;
  } Table[] = {
      {1, IDOK, u"OK"}, {2, IDYES, u"&Yes"}, {4, IDNO, u"&No"}, {8, IDCANCEL, u"Cancel"}, {32, IDCLOSE, u"Close"}};
  TyTaskDialogConfig Config;
  Config.WindowTitle = u" " + String(Title);
  Config.MainIcon = Icon;
  Config.Content = String(Text);
  Config.TextColor = TextColor;
  Config.FaceColor = FaceColor;
  for (const auto& T : Table)
    if (Buttons & T.Flag) Config.Buttons.push_back({T.ID, T.Caption});
  Integer Answer = TaskDialogIndirect(Config);
  if (Answer == IDCANCEL && (Asked == 1 || Asked == 2 || Asked == 4)) Answer = IDOK;
  if (Error && Answer == IDCLOSE) Answer = IDOK;
  return (Answer == IDOK || Answer == IDCANCEL || Answer == IDYES || Answer == IDNO) ? Answer : 0;
}

// --- The user-interface host -------------------------------------------------------

namespace {

TyTaskDialogIcon IconOf(TyMessageBoxKind Kind) {
  return Kind == TyMessageBoxKind::Error ? tdiError : Kind == TyMessageBoxKind::Warning ? tdiWarning : tdiNone;
}

String ProductName() { return GetApplicationInfo()->getName(); }

class TyGuiHost final : public IUserInterfaceHost {
 public:
  void MessageBoxOK(StringView Text, TyMessageBoxKind Kind) override {
    ShowMessageTaskDialog(IconOf(Kind), Kind == TyMessageBoxKind::Error, 1, ProductName(), Text);
  }

  Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                   const std::vector<TyErrorBoxButton>& Buttons) override {
    TyTaskDialogConfig Config;
    Config.WindowTitle = String(Caption);
    Config.MainIcon = tdiError;
    Config.MainInstruction = String(Instruction);
    Config.Content = String(Content);
    // The dialog answers 0 when it could not be shown, and a caller's button
    // may have the identifier 0 (the crash dialog's Send): the buttons go to
    // the dialog under identifiers of their own, from ErrorBoxFirstID on.
    constexpr Integer ErrorBoxFirstID = 1000;
    for (size_t I = 0; I < Buttons.size(); ++I)
      Config.Buttons.push_back({ErrorBoxFirstID + static_cast<Integer>(I), Buttons[I].Caption});
    const Integer Answer = TaskDialogIndirect(Config);
    if (Answer == 0) throw QuillException(u"The error box could not be shown.");
    const Integer Index = Answer - ErrorBoxFirstID;
    if (Index >= 0 && Index < static_cast<Integer>(Buttons.size())) return Buttons[static_cast<size_t>(Index)].ID;
    // Escape or closing: the first button, as when nobody can be asked.
    return Buttons.empty() ? 0 : Buttons.front().ID;
  }

  Integer MessageBoxQuestion(StringView Text, TyMessageBoxKind Kind, Integer Buttons, Integer) override {
    return ShowMessageTaskDialog(IconOf(Kind), Kind == TyMessageBoxKind::Error, Buttons, ProductName(), Text);
  }

  bool OpenURL(StringView URL) override {
    String Error;
    return OpenURLWithDesktopHandler(URL, Error);
  }

  void SetBusyCursor(bool Busy) override {
    PostToMainThread([Busy] {
      if (!GuiApplicationRunning() || Busy == Shown) return;
      Shown = Busy;
      if (Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
      else QApplication::restoreOverrideCursor();
    });
  }

  // The GUI host has no login question of its own: a host registered
  // before it (the login dialog's, put in front at start-up, before the GUI
  // application runs) asks.
  bool AskLogin(StringView Domain, String& UserName, String& Password) override;

  bool IsMainThread() override { return IsProcessMainThread(); }

 private:
  static inline bool Shown = false;
};

TyGuiHost GuiHost;
IUserInterfaceHost* Previous = nullptr;

bool TyGuiHost::AskLogin(StringView Domain, String& UserName, String& Password) {
  return Previous != nullptr && Previous != this && Previous->AskLogin(Domain, UserName, Password);
}
std::atomic<bool> Registered{false};

}  // namespace

void RegisterGuiUserInterfaceHost() {
  if (Registered.exchange(true)) return;
  Previous = SetUserInterfaceHost(&GuiHost);
}

void UnregisterGuiUserInterfaceHost() {
  if (!Registered.exchange(false)) return;
  // Only when nobody replaced it meanwhile.
  if (&UserInterfaceHost() == &GuiHost) SetUserInterfaceHost(Previous);
}

namespace {

// How long a started URL handler is watched for an immediate failure, and
// how much of its message is kept.
constexpr std::chrono::milliseconds OpenURLWatch{1500};
constexpr size_t OpenURLMaxReason = 4096;

}  // namespace

// What the handler writes after the watch is read and dropped by a thread
// that also reaps it, so that neither it nor the browser it started ever
// writes into a closed pipe.
bool OpenURLWithDesktopHandler(StringView URL, String& Error) {
  const std::string U = CharToUTF8Lenient(URL);
  const bool Allowed =
      U.starts_with("http://") || U.starts_with("https://") || U.starts_with("mailto:") || U.starts_with("file:");
  if (!Allowed) {
    Error = u"The address \"" + String(URL) + u"\" cannot be opened.";
    return false;
  }
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) {
    Error = u"xdg-open: " + UTF8ToCharLenient(std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 2);
  // The opener (and the browser it may leave running) gets no other
  // descriptor of the program's.
  posix_spawn_file_actions_addclosefrom_np(&Actions, 3);
  pid_t Child = 0;
  const char* Argv[] = {"xdg-open", U.c_str(), nullptr};
  const int Started = posix_spawnp(&Child, "xdg-open", &Actions, nullptr, const_cast<char**>(Argv), environ);
  posix_spawn_file_actions_destroy(&Actions);
  close(Pipe[1]);
  if (Started != 0) {
    close(Pipe[0]);
    Error = u"xdg-open: " + UTF8ToCharLenient(std::strerror(Started));
    return false;
  }
  fcntl(Pipe[0], F_SETFL, fcntl(Pipe[0], F_GETFL) | O_NONBLOCK);
  std::string Said;
  auto ReadAvailable = [&Said, Fd = Pipe[0]] {
    char Buffer[1024];
    ssize_t N = 0;
    while ((N = read(Fd, Buffer, sizeof Buffer)) > 0)
      if (Said.size() < OpenURLMaxReason) Said.append(Buffer, static_cast<size_t>(N));
  };
  int Status = 0;
  bool Ended = false;
  const auto Deadline = std::chrono::steady_clock::now() + OpenURLWatch;
  while (!Ended && std::chrono::steady_clock::now() < Deadline) {
    pollfd P{Pipe[0], POLLIN, 0};
    poll(&P, 1, 20);
    ReadAvailable();
    Ended = waitpid(Child, &Status, WNOHANG) == Child;
  }
  ReadAvailable();
  // Detached: the opener may outlive the watch above; this thread drains its
  // output and reaps it, and ends with it.
  std::thread([Child, Ended, Fd = Pipe[0]] {
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    char Buffer[1024];
    while (read(Fd, Buffer, sizeof Buffer) > 0) {
    }
    close(Fd);
    if (!Ended) {
      int S = 0;
      waitpid(Child, &S, 0);
    }
  }).detach();
  if (!Ended || (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)) return true;
  // What the opener wrote is a trace of the programs it tried, not a
  // sentence for the user: its exit status says what failed.
  String Reason;
  switch (WIFEXITED(Status) ? WEXITSTATUS(Status) : -1) {
    case 1:
      Reason = u"the desktop's opener does not take it.";
      break;
    case 2:
      Reason = u"the file does not exist.";
      break;
    case 3:
      Reason = u"no web browser or other program for it is set up on this desktop.";
      break;
    case 4:
      Reason = u"the program that should open it failed.";
      break;
    case -1:
      Reason = u"xdg-open ended abnormally.";
      break;
    default:
      Reason = u"xdg-open ended with exit status " + UTF8ToCharLenient(std::to_string(WEXITSTATUS(Status))) + u".";
  }
  // The address without its query and fragment: the line stays short.
  Error = u"Cannot open \"" + String(URL.substr(0, URL.find_first_of(u"?#"))) + u"\": " + Reason;
  return false;
}
