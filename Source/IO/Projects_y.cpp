#include "IO/Projects_y.h"

#include <cstring>
#include <mutex>

#include "IO/AtomicOutputStream18_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/FIFO_y.h"
#include "System/String_y.h"

namespace {

String ListFile(const Char* Name) { return UserProjectsURL(false) + Name; }

// Reads the URLs of one file into List; stops at the first failure.
void ReadList(const Char* Name, CyFastObjectList<IyURL>& List) {
  try {
    auto Input = FileSystems()->OpenBufferedInputStream(New<CyURL>(ListFile(Name)));
    auto Bytes = New<CyFIFO>();
    Bytes->Write(Input);
    const Int64 Units = Bytes->getReaderCount() / 2;
    String Text(static_cast<size_t>(Units), u'\0');
    // An empty file has no bytes to copy (and no buffer to copy from).
    if (Units > 0) std::memcpy(Text.data(), Bytes->getReaderP(), static_cast<size_t>(Units) * 2);
    for (const String& Line : yString::Split(Text, u"\r\n")) List.InsertAtEnd(New<CyURL>(Line));
  } catch (const Exception&) {
    // A missing or damaged file: keep what was read.
  }
}

// True when the file holds exactly the bytes of Text (false when it cannot
// be read).
bool ListFileHolds(const Char* Name, const String& Text) {
  try {
    const Ref<IyURL> URL = New<CyURL>(ListFile(Name));
    if (!FileSystems()->FileExists(URL)) return false;
    auto Bytes = New<CyFIFO>();
    Bytes->Write(FileSystems()->OpenBufferedInputStream(URL));
    const size_t Size = Text.size() * 2;
    return Bytes->getReaderCount() == static_cast<Int64>(Size) &&
           (Size == 0 || std::memcmp(Bytes->getReaderP(), Text.data(), Size) == 0);
  } catch (const Exception&) {
    return false;
  }
}

// Writes the URLs of List as one file; a failure keeps the old file.
void WriteList(const Char* Name, const Ref<CyFastObjectList<IyURL>>& List) {
  try {
    String Text;
    for (Integer I = 0; List && I < List->getCount(); ++I) Text += List->getItems(I)->getToStr() + u"\r\n";
    // Each start reads and writes both lists: a file that holds the text
    // already is not saved again (the atomic save flushes to disk).
    if (ListFileHolds(Name, Text)) return;
    const String Path = CyURLSyntax::ToPathSyntax(ListFile(Name));
    auto Output = New<CyAtomicOutputStream18>(Path);
    Output->Write(Text.data(), static_cast<Int64>(Text.size() * 2));
    Output->Commit();
  } catch (const Exception&) {
    // Not written: the file keeps its former content.
  }
}

}  // namespace

Ref<IyURL> WithoutPassword(const Ref<IyURL>& URL) {
  if (!URL || URL->getPassword().empty()) return URL;
  TyURLSyntaxParts Parts = CyURLSyntax::Split(URL->getToStr());
  Parts.Password.clear();
  return New<CyURL>(CyURLSyntax::Build(Parts));
}

void CyProjects::Enter() {
  _ActiveProjectURLs = New<CyFastObjectList<IyURL>>();
  _RecentProjectURLs = New<CyFastObjectList<IyURL>>();
  ReadList(u"Active.txt", *_ActiveProjectURLs);
  ReadList(u"Recent.txt", *_RecentProjectURLs);
}

void CyProjects::Leave() {
  WriteList(u"Active.txt", _ActiveProjectURLs);
  WriteList(u"Recent.txt", _RecentProjectURLs);
  _ActiveProjectURLs = nullptr;
  _RecentProjectURLs = nullptr;
}

void CyProjects::AddRecentProjectURL(const Ref<IyURL>& URL) {
  const Ref<IyURL> Stored = WithoutPassword(URL);
  for (Integer I = 0; I < _RecentProjectURLs->getCount(); ++I) {
    if (_RecentProjectURLs->getItems(I)->IsSameAsObject(Stored)) {
      _RecentProjectURLs->Remove(I);
      break;
    }
  }
  _RecentProjectURLs->InsertAtBegin(Stored);
}

void CyProjects::Clear() { _RecentProjectURLs->Clear(0); }

Ref<IyURL> CyProjects::getActiveProjectURL() {
  return _ActiveProjectURLs->getCount() == 1 ? _ActiveProjectURLs->getItems(0) : nullptr;
}

void CyProjects::setActiveProjectURL(const Ref<IyURL>& URL) {
  _ActiveProjectURLs->Clear(0);
  if (URL) _ActiveProjectURLs->InsertAtEnd(WithoutPassword(URL));
}

Ref<IyURL> CyProjects::getMostRecentProjectURL() {
  return _RecentProjectURLs->getCount() > 0 ? _RecentProjectURLs->getItems(0) : nullptr;
}

Ref<IyPath> CyProjects::getMostRecentProjectPath() {
  auto URL = getMostRecentProjectURL();
  return URL ? New<CyPath>(CyURLSyntax::ToPathSyntax(URL->getToStr())) : nullptr;
}

Ref<IyProjects> GetProjects() {
  static Ref<IyProjects>* Instance = nullptr;
  static std::once_flag Once;
  std::call_once(Once, [] { Instance = new Ref<IyProjects>(New<CyProjects>()); });
  return *Instance;
}
