/*
 * Prepares file system entries for display and sorting: output names, images, type names, size
 * texts and their order. A node copies its values when it is built, so showing and comparing it
 * work on that copy. Sorting by name can go through Compare or through sort keys made beforehand,
 * and both must put files and folders in the same order. A node keeps its key until the locale
 * generation changes. The grouping separator for sizes is shared by the whole process and guarded
 * by a lock.
 */
#include "IO/FileSystemEntries_y.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "IO/FileSystem_y.h"
#include "IO/FileSystemImages_y.h"
#include "IO/UTFUser_y.h"
#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/StringCompare_y.h"
#include "System/Values_y.h"
#include "Text/UTF_y.h"

String DisplayNameToOutput(StringView DisplayName_UTF16LE_UNESCAPED) {
  // A name of unreserved ASCII characters needs no escape and shows as it
  // stands: escaping and the user's form would give it back unchanged.
  if (std::all_of(DisplayName_UTF16LE_UNESCAPED.begin(), DisplayName_UTF16LE_UNESCAPED.end(),
                  [](Char C) { return C < 0x80 && CyRFC2396::IsUnreserved(C); }))
    return String(DisplayName_UTF16LE_UNESCAPED);
  return CyUTFUserPart::__OUTPUT__(CyUTF16LEEncoded::Escape__SINGLE_PART_ONLY__(DisplayName_UTF16LE_UNESCAPED),
                                   enUTF16LEEncoding);
}

// ---------------------------------------------------------------------------
// Identities.

Int64 CyFileSystemID::Compare(const Ref<IyFileSystemNode>& Node1, const Ref<IyFileSystemNode>& Node2,
                              Integer SortedColumn) {
  // The sign of SortedColumn is the direction and its magnitude the column: 1 name, 2 last write,
  // 3 type name, 4 size. With -4, a file against a folder gives -1, so files come before folders
  // when descending.
  const Int64 D = SortedColumn < 0 ? -1 : SortedColumn > 0 ? 1 : 0;
  if (Node1->getIsFile() && Node2->getIsFolder()) return D;
  if (Node1->getIsFolder() && Node2->getIsFile()) return -D;
  Int64 R;
  switch (SortedColumn < 0 ? -SortedColumn : SortedColumn) {
    case 1:
      R = CyStringCompareUserInterfaceOnly::CompareIgnoreCase(Node1->getDisplayName_OUTPUT_UNIQUE(),
                                                              Node2->getDisplayName_OUTPUT_UNIQUE());
      break;
    case 2:
      R = Node1->getTimeLastWrite()->CompareToObject(Node2->getTimeLastWrite());
      break;
    case 3:
      R = CyStringCompareUserInterfaceOnly::CompareIgnoreCase(Node1->getTypeName(), Node2->getTypeName());
      break;
    case 4:
      R = yInt64::Interval(Node1->getSize() - Node2->getSize(), -1, 1);
      break;
    default:
      throw CyShouldNeverHappenException();
  }
  return R * D;
}

bool MakeFileSystemNameSortKey(const Ref<IyFileSystemNode>& Node, TyFileSystemNameSortKey& Key) {
  Key.IsFile = Node->getIsFile();
  Key.IsFolder = Node->getIsFolder();
  if (auto* Walked = dynamic_cast<CyFileSystemNode*>(Node.get())) {
    const std::string* Kept = Walked->NameSortKey();
    // False means that no key could be made; Key's name must not be used then.
    if (!Kept) return false;
    Key.Name = *Kept;
    return true;
  }
  if (!CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(Node->getDisplayName_OUTPUT_UNIQUE(), Key.Own)) return false;
  Key.Name = Key.Own;
  return true;
}

Int64 CompareFileSystemNameSortKeys(const TyFileSystemNameSortKey& Key1, const TyFileSystemNameSortKey& Key2,
                                    Integer SortedColumn) {
  // Only the sign of the column counts here, so these keys serve the name column alone.
  const Int64 D = SortedColumn < 0 ? -1 : 1;
  // Folders first ascending, as Compare orders them.
  if (Key1.IsFile && Key2.IsFolder) return D;
  if (Key1.IsFolder && Key2.IsFile) return -D;
  // Sort keys are made to be compared byte by byte, so no collation rules are needed here. The
  // result is reduced to -1, 0 or 1 before the direction is applied.
  const int R = Key1.Name.compare(Key2.Name);
  return (R < 0 ? -1 : R > 0 ? 1 : 0) * D;
}

void CyFileSystemID::GetImages(Integer& ImageIndex, Integer& SelectedImageIndex) {
  String Name, Unique;
  bool IsFolder;
  // The names and the folder flag are asked for only because the call fills them in; they are
  // dropped.
  FileSystems()->GetFileInfo_UTF16LE_UNESCAPED(this, Name, Unique, ImageIndex, SelectedImageIndex, IsFolder);
}

// ---------------------------------------------------------------------------
// Iterators and attributes.

Ref<IyFileSystemNode> CyFileSystemIterator::getCurrentNode() {
  // Each call builds a new node, so a sort key kept in one node is not there in the next.
  return New<CyFileSystemNode>(getCurrentID(), getCurrentIDNode(), getCurrentAttributes());
}

String CyFileSystemAttributes::getDisplayName_OUTPUT() {
  return DisplayNameToOutput(getDisplayName_UTF16LE_UNESCAPED());
}

String CyFileSystemAttributes::getDisplayName_OUTPUT_UNIQUE() {
  return DisplayNameToOutput(getDisplayName_UTF16LE_UNESCAPED_UNIQUE());
}

String CyFileSystemAttributes::URLFileExt() { return getURL()->getParts({urlFileExt}); }

const String& CyFileSystemAttributes::FileExt() {
  // Kept after the first request because the image and the type name both need it. An empty
  // extension counts as known too, and folders never ask for it.
  if (!_FileExt) _FileExt = URLFileExt();
  return *_FileExt;
}

Integer CyFileSystemAttributes::getImageIndex(bool Selected) {
  if (getIsFolder()) return FileSystemImagesInstance()->GetFolderImageIndex(Selected);
  return FileSystemImagesInstance()->GetFileImageIndex(FileExt(), Selected);
}

String CyFileSystemAttributes::getTypeName() {
  if (getIsFolder()) return FileSystemImagesInstance()->GetFolderTypeName();
  return FileSystemImagesInstance()->GetFileTypeName(FileExt());
}

CyFileSystemsAttributes::CyFileSystemsAttributes(const Ref<IyFileSystemAttributes>& A)
    : _IsFile(A->getIsFile()),
      _IsFolder(A->getIsFolder()),
      _IsHidden(A->getIsHidden()),
      _IsLink(A->getIsLink()),
      _IsLocked(A->getIsLocked()),
      _IsReadOnly(A->getIsReadOnly()),
      _IsVirtual(A->getIsVirtual()),
      _DisplayName_OUTPUT(A->getDisplayName_OUTPUT()),
      _DisplayName_OUTPUT_UNIQUE(A->getDisplayName_OUTPUT_UNIQUE()),
      _DisplayName_UTF16LE_UNESCAPED(A->getDisplayName_UTF16LE_UNESCAPED()),
      _DisplayName_UTF16LE_UNESCAPED_UNIQUE(A->getDisplayName_UTF16LE_UNESCAPED_UNIQUE()),
      _ImageIndex{A->getImageIndex(false), A->getImageIndex(true)},
      _LockToken(A->getLockToken()),
      _Size(A->getSize()),
      _TimeLastWrite(A->getTimeLastWrite()),
      _TypeName(A->getTypeName()),
      _URL(A->getURL()) {}

// ---------------------------------------------------------------------------
// Nodes.

CyFileSystemNode::CyFileSystemNode(const Ref<IyFileSystemID>& FileSystemID) : _FileSystemID(FileSystemID) {
  // This form fills in only the names, the images and the folder flag; size, time, type name and
  // the other flags are not read here.
  FileSystems()->GetFileInfo_OUTPUT(FileSystemID, _DisplayName_OUTPUT, _DisplayName_OUTPUT_UNIQUE, _ImageIndex[0],
                                    _ImageIndex[1], _IsFolder);
}

CyFileSystemNode::CyFileSystemNode(const Ref<IyFileSystemID>& FileSystemID,
                                   const Ref<IyFileSystemIDNode>& FileSystemIDNode,
                                   const Ref<IyFileSystemAttributes>& A)
    : _FileSystemID(FileSystemID), _FileSystemIDNode(FileSystemIDNode) {
  // The two names as getDisplayName_OUTPUT and its unique form make them,
  // converted once where they are the same (a local entry's).
  const String Name = A->getDisplayName_UTF16LE_UNESCAPED(), Unique = A->getDisplayName_UTF16LE_UNESCAPED_UNIQUE();
  _DisplayName_OUTPUT = DisplayNameToOutput(Name);
  _UniqueIsName = Unique == Name;
  // The unique text is left unset when both names agree, so code that reads it must look at
  // _UniqueIsName first.
  if (!_UniqueIsName) _DisplayName_OUTPUT_UNIQUE = DisplayNameToOutput(Unique);
  _ImageIndex[0] = A->getImageIndex(false);
  _ImageIndex[1] = A->getImageIndex(true);
  _LockToken = A->getLockToken();
  _Size = A->getSize();
  _TimeLastWrite = A->getTimeLastWrite();
  _TypeName = A->getTypeName();
  _IsFolder = A->getIsFolder();
  _IsHidden = A->getIsHidden();
  _IsLink = A->getIsLink();
  _IsReadOnly = A->getIsReadOnly();
  _IsVirtual = A->getIsVirtual();
}

Integer CyFileSystemNode::getImageOverlayIndex() {
  // The top byte of the selected image's index holds the overlay: 0x03000005 gives 3. The unsigned
  // cast keeps a set top bit from spreading through the shift. A link without an overlay of its
  // own gets 2.
  Integer Overlay = static_cast<Integer>(static_cast<uint32_t>(_ImageIndex[1]) >> 24);
  if (Overlay == 0 && _IsLink) return 2;
  return Overlay;
}

String CyFileSystemNode::getSizeAsString() { return FileSizeAsString(_Size); }

const std::string* CyFileSystemNode::NameSortKey() {
  const unsigned Generation = CyStringCompareUserInterfaceOnly::LocaleGeneration();
  // A key is valid for one locale generation only, as another locale may order names differently.
  // When making it fails, the generation is not updated, so the next call tries again.
  if (_NameSortKeyGeneration != Generation) {
    if (!CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase(UniqueName(), _NameSortKey)) return nullptr;
    _NameSortKeyGeneration = Generation;
  }
  return &_NameSortKey;
}

void CyFileSystemNode::TakeNameSortKey(CyFileSystemNode& Other) noexcept {
  // Only a key made for the same name may be taken; generation 0 means that Other has none.
  if (Other._NameSortKeyGeneration == 0 || Other.UniqueName() != UniqueName()) return;
  _NameSortKey = std::move(Other._NameSortKey);
  // The generation moves along with the key, so an outdated key is still rebuilt on its next use.
  // Setting Other's to 0 keeps it from using the string that was moved away.
  _NameSortKeyGeneration = std::exchange(Other._NameSortKeyGeneration, 0);
}

namespace {
std::mutex SeparatorLock;
String SeparatorOverride;
}  // namespace

String SizeGroupingSeparator() {
  {
    std::lock_guard<std::mutex> G(SeparatorLock);
    // An empty override means none is set, so SetSizeGroupingSeparator with empty text returns to
    // the locale's separator.
    if (!SeparatorOverride.empty()) return SeparatorOverride;
  }
  // Worked out once, on first use; a later change of the default locale does not alter it.
  static const String FromLocale = [] {
    UErrorCode Status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols Symbols(icu::Locale::getDefault(), Status);
    if (U_FAILURE(Status)) return String(u",");
    icu::UnicodeString S = Symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    return String(reinterpret_cast<const char16_t*>(S.getBuffer()), static_cast<size_t>(S.length()));
  }();
  return FromLocale;
}

void SetSizeGroupingSeparator(StringView Separator) {
  std::lock_guard<std::mutex> G(SeparatorLock);
  SeparatorOverride = Separator;
}

String FileSizeAsString(Int64 Size) {
  // A size of -1 gives no text, where a real size of 0 shows "0 KB".
  if (Size == -1) return String();
  // Rounds up to whole KB: 1 and 1024 give 1, 1025 gives 2. Adding the remainder's 1 after the
  // division cannot overflow, as adding 1023 before it could.
  Int64 KB = Size / 1024 + (Size % 1024 != 0 ? 1 : 0);
  if (KB == 0) return u"0 KB";
  std::string Digits = std::to_string(KB);
  String Separator = SizeGroupingSeparator(), R;
  for (size_t I = 0; I < Digits.size(); ++I) {
    // A separator goes where the digits left are a multiple of three: 1234567 gets one before the
    // 2 and one before the 5. The test for I > 0 keeps 123 from starting with one.
    if (I > 0 && (Digits.size() - I) % 3 == 0) R += Separator;
    R += static_cast<Char>(Digits[I]);
  }
  return R + u" KB";
}
