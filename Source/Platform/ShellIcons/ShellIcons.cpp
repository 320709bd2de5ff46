/*
 * Answers icon and type-name queries for files and folders from the MIME database and the
 * desktop's icon theme. A query turns a path or extension into a list of candidate icon names,
 * ordered from specific to general, and hands out a number for that list. Render later takes the
 * number back and draws the first candidate the theme can supply. The number tables are shared
 * under one mutex, while registration puts a single instance into the two system slots and keeps
 * what was there for restoring.
 */
#include "Platform/ShellIcons/ShellIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStandardPaths>

#include <cstring>

namespace {
QString Q(StringView Text) { return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size())); }
String S(const QString& Text) { return String(reinterpret_cast<const char16_t*>(Text.utf16()), Text.size()); }

// The generic file icon, the last resort of every file.
constexpr StringView GenericFileIcon = u"text-x-generic";

// Only the name is matched, so no file needs to exist: ".txt" is looked up as "x.txt". An empty
// extension skips the match and takes the generic binary type.
QMimeType TypeOfExtension(StringView FileExt) {
  static const QMimeDatabase Db;
  if (FileExt.empty()) return Db.mimeTypeForName(QStringLiteral("application/octet-stream"));
  return Db.mimeTypeForFile(QStringLiteral("x") + Q(FileExt), QMimeDatabase::MatchExtension);
}

TyShellIcons* Registered = nullptr;
IShellInfoProvider* OldProvider = nullptr;
ISystemImageSource* OldSource = nullptr;
}  // namespace

// Indexes start at 1 and equal lists share one: the first list gets 1, a different one 2, and
// asking for the first again gives 1. Lists are only appended, so an index handed out stays valid
// for the object's life.
Integer TyShellIcons::IndexOf(const std::vector<String>& Names) {
  std::lock_guard<std::mutex> G(_Lock);
  auto It = _Indexes.find(Names);
  if (It != _Indexes.end()) return It->second;
  _Names.push_back(Names);
  const Integer Index = static_cast<Integer>(_Names.size());
  _Indexes.emplace(Names, Index);
  return Index;
}

std::vector<String> TyShellIcons::IconNames(Integer Index) {
  std::lock_guard<std::mutex> G(_Lock);
  if (Index < 1 || Index > static_cast<Integer>(_Names.size())) return {};
  return _Names[static_cast<size_t>(Index - 1)];
}

// The lock is released before IndexOf, which takes the same non-recursive mutex and would
// otherwise deadlock. Two threads may therefore work out the same extension at once; both get the
// same index, since IndexOf merges equal lists, and the second emplace changes nothing.
Integer TyShellIcons::FileImageIndex(StringView FileExt, bool) {
  {
    std::lock_guard<std::mutex> G(_Lock);
    if (auto It = _FileIndexes.find(FileExt); It != _FileIndexes.end()) return It->second;
  }
  const QMimeType Type = TypeOfExtension(FileExt);
  std::vector<String> Names;
  for (const QString& N : {Type.iconName(), Type.genericIconName()})
    if (!N.isEmpty()) Names.push_back(S(N));
  Names.emplace_back(GenericFileIcon);
  const Integer Index = IndexOf(Names);
  std::lock_guard<std::mutex> G(_Lock);
  _FileIndexes.emplace(String(FileExt), Index);
  return Index;
}

String TyShellIcons::FileTypeName(StringView FileExt) { return S(TypeOfExtension(FileExt).comment()); }

Integer TyShellIcons::FolderImageIndex(bool Selected) {
  return Selected ? IndexOf({u"folder-open", u"folder"}) : IndexOf({u"folder"});
}

String TyShellIcons::FolderTypeName() {
  static const QMimeDatabase Db;
  return S(Db.mimeTypeForName(QStringLiteral("inode/directory")).comment());
}

Integer TyShellIcons::ItemImageIndex(StringView ItemPath, bool Selected) {
  Integer Normal = 0, Open = 0;
  ItemImageIndexes(ItemPath, Normal, Open);
  return Selected ? Open : Normal;
}

// Tests run from special to general: the desktop, then absolute paths, then the plain folder pair,
// which also serves empty and relative paths. An absolute path that is no directory, a missing one
// included, counts as a file: "/a/b.tar.gz" is looked up as ".gz".
void TyShellIcons::ItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) {
  const auto Both = [&](Integer Index) { Normal = Selected = Index; };
  if (ItemPath == DesktopShellPath) return Both(IndexOf({u"user-desktop", u"folder"}));
  if (!ItemPath.empty() && ItemPath[0] == u'/') {
    const QFileInfo Info(Q(ItemPath));
    if (!Info.isDir()) {
      const QString Suffix = Info.fileName().contains(u'.') ? u'.' + Info.suffix() : QString();
      return Both(FileImageIndex(S(Suffix), false));
    }
    // Cleaning both sides lets a home path written with a trailing slash or a "." part still
    // compare equal.
    const QString Path = QDir::cleanPath(Info.absoluteFilePath());
    if (Path == QStringLiteral("/")) return Both(IndexOf({u"drive-harddisk", u"folder"}));
    if (Path == QDir::cleanPath(QDir::homePath())) return Both(IndexOf({u"user-home", u"folder"}));
  }
  Normal = FolderImageIndex(false);
  Selected = FolderImageIndex(true);
}

// Decides from the text alone, without asking the file system, unless the path is empty, relative
// or ends in a slash. Cutting the name off first keeps a dot in a folder out of it: "/d.x/readme"
// has no extension.
void TyShellIcons::FileItemImageIndexes(StringView ItemPath, Integer& Normal, Integer& Selected) {
  if (ItemPath.empty() || ItemPath[0] != u'/' || ItemPath.back() == u'/')
    return ItemImageIndexes(ItemPath, Normal, Selected);
  // The extension from the last "." of the last name on, as QFileInfo's
  // suffix gives it.
  const StringView Name = ItemPath.substr(ItemPath.rfind(u'/') + 1);
  const size_t Dot = Name.rfind(u'.');
  Normal = Selected = FileImageIndex(Dot == StringView::npos ? StringView() : Name.substr(Dot), false);
}

String TyShellIcons::ItemDisplayName(StringView ItemPath) { return ShellItemLastName(ItemPath); }

std::vector<uint32_t> TyShellIcons::Render(Integer Index, Integer ListSize, Integer Width, Integer Height) {
  if (Width <= 0 || Height <= 0 || ListSize <= 0) return {};
  // An unknown index gives an empty list, so the loop does not run and the result is empty, as
  // when no candidate can be drawn.
  for (const String& Name : IconNames(Index)) {
    if (!QIcon::hasThemeIcon(Q(Name))) continue;
    const QPixmap Picture = QIcon::fromTheme(Q(Name)).pixmap(QSize(ListSize, ListSize), 1.0);
    if (Picture.isNull()) continue;
    // The picture is fetched at ListSize and then stretched to exactly Width by Height. Pixels are
    // premultiplied, so half-transparent red is 0x80800000.
    const QImage Image = Picture.toImage()
                             .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    // Copying by scan line leaves the result tightly packed whatever the image's own line length
    // is.
    for (Integer Y = 0; Y < Height; ++Y)
      std::memcpy(Pixels.data() + static_cast<size_t>(Y) * static_cast<size_t>(Width), Image.constScanLine(Y),
                  static_cast<size_t>(Width) * sizeof(uint32_t));
    return Pixels;
  }
  return {};
}

void RegisterShellIcons() {
  // The platforms without a desktop theme of their own (offscreen, a bare X
  // server) search only the resources: add the XDG data folders' themes.
  QStringList Paths = QIcon::themeSearchPaths();
  for (const QString& Folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory))
    if (!Paths.contains(Folder)) Paths << Folder;
  QIcon::setThemeSearchPaths(Paths);
  const QString Theme = QIcon::themeName();
  if (Theme.isEmpty() || Theme == QStringLiteral("hicolor")) QIcon::setThemeName(QStringLiteral("Adwaita"));
  QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
  // The theme setup above is repeated on every call, but the slots are taken once; otherwise a
  // second call would save this instance as the old provider.
  if (Registered) return;
  Registered = new TyShellIcons;
  OldProvider = SetShellInfoProvider(Registered);
  OldSource = SetSystemImageSource(Registered);
}

void UnregisterShellIcons() {
  if (!Registered) return;
  // The old entries go back before the delete, so the slots do not point at a freed object.
  SetShellInfoProvider(OldProvider);
  SetSystemImageSource(OldSource);
  delete Registered;
  Registered = nullptr;
}
