#include "RemoteFS/RemoteFileSystem_y.h"

#include <cstring>

#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"

namespace {
// The comparison of two identity parts by their data, or by identity when O
// is not of the same kind.
template <class IFace, class IData>
Int64 CompareData(CyObject& Self, const Ref<IData>& Mine, const Ref<IyObject>& O) {
  if (auto Other = Query<IFace>(O))
    if (auto Data = Query<IData>(Other->getData())) return Mine->CompareToObject(Data);
  return Self.CyObject::CompareToObject(O);
}
}  // namespace

Ref<IyFileSystemID> CyURLFileSystemID::getParent() {
  Ref<IyURL> P = _URL->getParent();
  return P ? Ref<IyFileSystemID>(New<CyURLFileSystemID>(P, _OpenURLIterator)) : nullptr;
}
Ref<IyFileSystemIDHost> CyURLFileSystemID::getHost() {
  return New<CyURLFileSystemIDHost>(_URL->getHost(), _OpenURLIterator);
}
Ref<IyFileSystemIDNodes> CyURLFileSystemID::getNodes() { return New<CyURLFileSystemIDNodes>(_URL->getNodes()); }
Int64 CyURLFileSystemID::CompareToObject(const Ref<IyObject>& O) {
  return CompareData<IyFileSystemID, IyURL>(*this, _URL, O);
}

Ref<IyFileSystemID> CyURLFileSystemIDHost::Add(const Ref<IyFileSystemIDNodes>& Nodes) {
  return New<CyURLFileSystemID>(_URLHost->Add(QueryOrRaise<IyURLNodes>(Nodes->getData())), _OpenURLIterator);
}
Int64 CyURLFileSystemIDHost::CompareToObject(const Ref<IyObject>& O) {
  return CompareData<IyFileSystemIDHost, IyURLHost>(*this, _URLHost, O);
}

Int64 CyURLFileSystemIDNode::CompareToObject(const Ref<IyObject>& O) {
  return CompareData<IyFileSystemIDNode, IyURLNode>(*this, _URLNode, O);
}

Ref<IyFileSystemIDNodes> CyURLFileSystemIDNodes::Add(const Ref<IyFileSystemIDNodes>& Nodes) {
  return New<CyURLFileSystemIDNodes>(_URLNodes->Add(QueryOrRaise<IyURLNodes>(Nodes->getData())));
}
Ref<IyFileSystemIDNodes> CyURLFileSystemIDNodes::Add(const Ref<IyFileSystemIDNode>& Node) {
  return New<CyURLFileSystemIDNodes>(_URLNodes->Add(QueryOrRaise<IyURLNode>(Node->getData())));
}
Ref<IyFileSystemIDNode> CyURLFileSystemIDNodes::getFirst() { return New<CyURLFileSystemIDNode>(_URLNodes->getFirst()); }
Ref<IyFileSystemIDNode> CyURLFileSystemIDNodes::getLast() { return New<CyURLFileSystemIDNode>(_URLNodes->getLast()); }
Ref<IyFileSystemIDNodes> CyURLFileSystemIDNodes::getAllButFirst() {
  return New<CyURLFileSystemIDNodes>(_URLNodes->getAllButFirst());
}
Ref<IyFileSystemIDNodes> CyURLFileSystemIDNodes::getAllButLast() {
  return New<CyURLFileSystemIDNodes>(_URLNodes->getAllButLast());
}
Int64 CyURLFileSystemIDNodes::CompareToObject(const Ref<IyObject>& O) {
  return CompareData<IyFileSystemIDNodes, IyURLNodes>(*this, _URLNodes, O);
}

Ref<IyUTCDateTime> CyRemoteFileSystemAttributes::getTimeLastWrite() {
  return _Entry.TimeLastWrite ? _Entry.TimeLastWrite : UTCDateTimeNow();
}

String CyRemoteFileSystemAttributes::URLFileExt() {
  if (!_Entry.Node) return CyFileSystemAttributes::URLFileExt();
  const String Node = _Entry.Node->getToStr();
  if (Node.find_first_of(u"#?") != String::npos) return CyFileSystemAttributes::URLFileExt();
  const size_t Slash = Node.rfind(u'/');
  const StringView Name = Slash == String::npos ? StringView(Node) : StringView(Node).substr(Slash + 1);
  const size_t Dot = Name.rfind(u'.');
  return Dot == StringView::npos ? String() : String(Name.substr(Dot));
}

CyRemoteFileSystemIterator::CyRemoteFileSystemIterator(std::vector<TyRemoteEntry> Entries, Ref<IyObject> Holder)
    : _Entries(std::move(Entries)), _Holder(std::move(Holder)) {}

Ref<IyFileSystemIDNode> CyRemoteFileSystemIterator::getCurrentIDNode() {
  const TyRemoteEntry& E = _Entries.at(static_cast<size_t>(_Current));
  return New<CyURLFileSystemIDNode>(E.Node ? E.Node : E.URL->getNodes()->getLast());
}

Ref<IyFileSystemAttributes> CyRemoteFileSystemIterator::getCurrentAttributes() {
  return New<CyRemoteFileSystemAttributes>(_Entries.at(static_cast<size_t>(_Current)));
}

Ref<IyURL> EntryURL(const Ref<IyURL>& FolderURL, StringView Name, bool IsFolder, Ref<IyURLNode>* LastNode) {
  String Node = TextToURLPart(Name);
  if (IsFolder) Node += u'/';
  const Ref<IyURLNode> N = New<CyURLNode>(Node);
  Ref<IyURL> URL = FolderURL->getHost()->Add(FolderURL->getNodes()->Add(N));
  if (LastNode) {
    // The escaped name holds no "/": a URL that ends in "/" and the node
    // has the node last.
    const String Text = URL->getToStr();
    const bool Last = Text.size() > Node.size() && Text.ends_with(Node) && Text[Text.size() - Node.size() - 1] == u'/';
    *LastNode = Last ? N : nullptr;
  }
  return URL;
}

void RaiseCannotOpenFolder(const Ref<IyURL>& URL, const std::exception& E) {
  throw QuillException(u"%s\r\n\r\nCannot open the folder.", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E);
}

Ref<IyUTCDateTime> UnixTimeToUTC(int64_t Seconds) {
  return New<CyUTCDateTime>(25569.0 + static_cast<double>(Seconds) / 86400.0);
}

void RaiseNoLocking(const Ref<IyURL>& URL) {
  throw QuillException(u"Protocol \"%s\" does not support locking.", {URL->getParts({urlProtocol})});
}
void RaiseNoHiddenAttribute(const Ref<IyURL>& URL) {
  throw QuillException(u"Protocol \"%s\" does not support hidden file attribute.", {URL->getParts({urlProtocol})});
}
void RaiseNoReadOnlyAttribute(const Ref<IyURL>& URL) {
  throw QuillException(u"Protocol \"%s\" does not support read-only file attribute.", {URL->getParts({urlProtocol})});
}

Int64 CyOleVariantInputStream::Read(void* P, Int64 Count) {
  Int64 N = std::min(Count, getCountToGo());
  if (N <= 0) return 0;
  std::memcpy(P, _Bytes->data() + _Where, static_cast<size_t>(N));
  _Where += N;
  return N;
}

Int64 CyOleVariantInputStream::Seek(Int64 Where) {
  _Where = std::clamp<Int64>(Where, 0, getCount());
  return _Where;
}

void CyOleVariantOutputStream::Write(const void* P, Int64 Count) {
  if (Count > 0) _Bytes.append(static_cast<const char*>(P), static_cast<size_t>(Count));
}

std::string ReadWholeStream(const Ref<IyInputStream>& InputStream, Int64 MaxCount) {
  std::string Bytes;
  if (auto B = Query<IyBufferedInputStream>(InputStream)) {
    Int64 N = B->getCountToGo();
    if (N > MaxCount) throw QuillException(u"The file is too large to be read into memory.");
    if (N > 0) Bytes.reserve(static_cast<size_t>(N));
  }
  std::string Buffer(1 << 20, '\0');
  for (;;) {
    Int64 N = InputStream->Read(Buffer.data(), static_cast<Int64>(Buffer.size()));
    if (N <= 0) return Bytes;
    if (static_cast<Int64>(Bytes.size()) + N > MaxCount)
      throw QuillException(u"The file is too large to be read into memory.");
    Bytes.append(Buffer.data(), static_cast<size_t>(N));
  }
}
