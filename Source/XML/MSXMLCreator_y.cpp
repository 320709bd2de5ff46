/*
 * Builds and sorts XML nodes through one long-lived scratch document, and copies input sources
 * into short-lived local files. Nodes come from the scratch document, while new documents and
 * schema caches are requested from the current factory on each call. Sorting rearranges the live
 * child list in place. A cached copy is written, closed and reopened for reading, and the source
 * object that is returned deletes the file in its destructor. Both services are created on first
 * request and shared afterwards.
 */
#include "XML/MSXMLCreator_y.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/MIMETypes_y.h"
#include "IO/PosixFiles_y.h"
#include "System/GUID_y.h"
#include "System/RFC2396_y.h"
#include "System/Tracer18_y.h"
#include "System/Utf_y.h"
#include "XML/MSXMLFactory_y.h"

namespace {

class CyMSXMLCreator final : public CyObject, public virtual IyMSXMLCreator {
 public:
  CyMSXMLCreator() {
    _XMLDOMDocument = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
    _XMLDOMDocument->Set_preserveWhiteSpace(false);
    _XMLDOMDocument->Set_resolveExternals(false);
    _XMLDOMDocument->Set_validateOnParse(false);
  }

  Ref<IXMLDOMDocument2> CreateXMLDOMDocument(bool FreeThreaded, bool PreserveWhitespace, bool ResolveExternals,
                                             bool ValidateOnParse, bool NewParser) override {
    Ref<IyMSXMLFactory> F = GetMSXMLFactories()->getCurrent();
    Ref<IXMLDOMDocument2> D = FreeThreaded ? F->CreateFreeThreadedXMLDOMDocument() : F->CreateXMLDOMDocument();
    D->Set_async(false);
    D->Set_preserveWhiteSpace(PreserveWhitespace);
    D->Set_resolveExternals(ResolveExternals);
    D->setProperty(u"NewParser", NewParser);
    D->setProperty(u"SelectionLanguage", String(u"XPath"));
    D->Set_validateOnParse(ValidateOnParse);
    return D;
  }

  Ref<IXMLDOMSchemaCollection2> CreateXMLDOMSchemaCache() override {
    return GetMSXMLFactories()->getCurrent()->CreateXMLDOMSchemaCache();
  }

  // setNamedItem replaces an attribute of the same name, so setAttribute can use this both to add
  // and to update. With duplicate names in CreateElement's list, the last value stays.
  Ref<IXMLDOMNode> CreateAttribute(const Ref<IXMLDOMNode>& Element, StringView Name, StringView Value) override {
    Ref<IXMLDOMAttribute> A = _XMLDOMDocument->createAttribute(Name);
    Ref<IXMLDOMNode> Placed = Element->Get_attributes()->setNamedItem(A);
    Placed->Set_nodeValue(String(Value));
    return Element;
  }

  Ref<IXMLDOMNode> CreateElement(StringView Name, const TyAttributePairs& Attributes, StringView NS) override {
    Ref<IXMLDOMNode> E = _XMLDOMDocument->createNode(Integer(NODE_ELEMENT), Name, NS);
    for (const auto& [N, V] : Attributes) CreateAttribute(E, N, V);
    return E;
  }

  Ref<IXMLDOMNode> CreateElement(StringView FormatStr, TyFormatArgs Args) override {
    _XMLDOMDocument->loadXML(FormatText(FormatStr, Args));
    // The next loadXML replaces the scratch document's content, so the caller gets a clone that
    // does not depend on it.
    return _XMLDOMDocument->Get_documentElement()->cloneNode(true);
  }

  Ref<IXMLDOMNode> CreateText(StringView Text) override {
    Ref<IXMLDOMNode> T = _XMLDOMDocument->createNode(Integer(NODE_TEXT), u"", u"");
    // Setting the text as a node value keeps markup characters literal: a<b stays three characters
    // and is not parsed.
    T->Set_nodeValue(String(Text));
    return T;
  }

  void Sort(const Ref<IXMLDOMNodeList>& List, StringView AttributeName) override {
    for (Integer I = 0, N = List->Get_length(); I < N; ++I) {
      Ref<IXMLDOMNode> Node = List->Get_item(I);
      // A childless node must be skipped here, because the node overload would call QuickSort with
      // the range 0 to -1 and raise the assertion.
      if (Node->hasChildNodes()) Sort(Node, AttributeName);
    }
  }

  void Sort(const Ref<IXMLDOMNode>& Node, StringView AttributeName) override {
    QuickSort(Node, AttributeName, 0, Node->Get_childNodes()->Get_length() - 1);
  }

  String getAttribute(const Ref<IXMLDOMNode>& Node, StringView AttributeName) override {
    return DOMVariantToStr(Node->Get_attributes()->getNamedItem(AttributeName)->Get_nodeValue());
  }

  void setAttribute(const Ref<IXMLDOMNode>& Node, StringView AttributeName, StringView AttributeValue) override {
    CreateAttribute(Node, AttributeName, AttributeValue);
  }

 private:
  static String ValueOf(const Ref<IXMLDOMNode>& N, StringView AttributeName) {
    return DOMVariantToStr(N->Get_attributes()->getNamedItem(AttributeName)->Get_nodeValue());
  }
  // A null Ref_ becomes an empty variant, which makes insertBefore append. QuickSort relies on
  // this when B is the last child and has no next sibling.
  static void InsertBefore(const Ref<IXMLDOMNode>& Parent, const Ref<IXMLDOMNode>& N, const Ref<IXMLDOMNode>& Ref_) {
    Parent->insertBefore(N, Ref_ ? TyDOMVariant(Ref<IyObject>(Ref_)) : TyDOMVariant());
  }
  void QuickSort(const Ref<IXMLDOMNode>& Node, StringView AttributeName, Integer Lo, Integer Hi) {
    Ref<IXMLDOMNodeList> Children = Node->Get_childNodes();
    constexpr Integer AssertSortRange = 255;
    if (Lo > Hi) RaiseAssertion(u"MSXMLCreator_y", AssertSortRange);
    Ref<IXMLDOMNode> A = Children->Get_item(Lo);
    Ref<IXMLDOMNode> B = Children->Get_item(Hi);
    // The pivot is kept as a string, not as a node or index, because the swaps below move nodes
    // while the comparisons still need its value.
    String P = ValueOf(Children->Get_item((Lo + Hi) / 2), AttributeName);
    Integer I = Lo, J = Hi;
    do {
      while (ValueOf(A, AttributeName) < P) {
        ++I;
        A = A->Get_nextSibling();
      }
      while (ValueOf(B, AttributeName) > P) {
        --J;
        B = B->Get_previousSibling();
      }
      if (I <= J) {
        // Both neighbours are read before anything moves, since they mark the places the two nodes
        // will take.
        Ref<IXMLDOMNode> AN = A->Get_nextSibling();
        Ref<IXMLDOMNode> BN = B->Get_nextSibling();
        if (I + 1 == J) {
          InsertBefore(Node, B, A);
        } else if (I + 1 < J) {
          InsertBefore(Node, A, BN);
          InsertBefore(Node, B, AN);
        }
        // The two moved: the next A follows B's new place, the next B
        // precedes A's.
        Ref<IXMLDOMNode> NextA = B->Get_nextSibling();
        Ref<IXMLDOMNode> NextB = A->Get_previousSibling();
        ++I;
        A = NextA;
        --J;
        B = NextB;
      }
    } while (I <= J);
    // J is now below I, and a node left between them equals the pivot. Recursing only into ranges
    // of two or more keeps Lo below Hi.
    if (J > Lo) QuickSort(Node, AttributeName, Lo, J);
    if (I < Hi) QuickSort(Node, AttributeName, I, Hi);
  }

  Ref<IXMLDOMDocument2> _XMLDOMDocument;
};

// A document's local copy, removed when the last reference to it goes.
class CyMSXMLTemporaryCacheSource final : public CyRewindableInputSource {
 public:
  CyMSXMLTemporaryCacheSource(const Ref<IyLocalURL>& Local, const Ref<IyRewindableInputStream>& Stream, StringView MIME)
      : CyRewindableInputSource(Local->getAsURL(), true, Stream, MIME), _Path(Local->getAsPath()->getToStr()) {}
  // The error_code overload keeps a failed removal from throwing out of this noexcept destructor.
  ~CyMSXMLTemporaryCacheSource() noexcept override {
    std::error_code E;
    std::filesystem::remove(CharToUTF8Lenient(_Path), E);
  }

 private:
  String _Path;
};

class CyMSXMLTemporaryCache final : public CyObject, public virtual IyMSXMLTemporaryCache {
 public:
  void Clear() override {
    namespace fs = std::filesystem;
    std::error_code E;
    fs::path Folder(CharToUTF8Lenient(UserMSXMLCachePath(true)));
    auto Now = fs::file_time_type::clock::now();
    for (fs::directory_iterator It(Folder, E), End; !E && It != End; It.increment(E)) {
      // Each entry has its own error code, so a file that vanishes or cannot be read is passed
      // over without ending the loop, which stops on E.
      std::error_code E2;
      auto Written = fs::last_write_time(It->path(), E2);
      if (E2) continue;
      // In units of 100 ns, as an unsigned difference: a file dated after
      // now counts as old.
      auto Age =
          static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Now - Written).count()) / 100;
      // 600000000 units of 100 ns are 60 seconds; an entry exactly that old is kept.
      if (Age > 600000000u) fs::remove_all(It->path(), E2);
    }
  }

  Ref<IyRewindableInputSource> WriteToLocalFile(const Ref<IyRewindableInputSource>& Source) override {
    Ref<IyLocalURL> L = GetLocalURL(Source->getURL());
    {
      Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(L->getAsURL());
      Ref<IyRewindableInputStream> In = Source->getRewindableInputStream();
      // The source may already have been read in part, so the copy starts from the beginning.
      In->Rewind();
      char Buf[65536];
      for (Int64 N; (N = In->Read(Buf, sizeof Buf)) > 0;) Out->Write(Buf, N);
      // The stream is finished, where it supports that, and released at the end of this block,
      // before the file is reopened for reading.
      if (Ref<IyFinishable> F = Query<IyFinishable>(Out)) F->Finish();
    }
    PosixFiles::RestrictToOwner(CharToUTF8Lenient(L->getAsPath()->getToStr()));
    String MIME = Source->getMIME();
    if (MIME.empty()) MIME = Source->getURL()->getMIME();
    Ref<IyRewindableInputStream> Stream = FileSystems()->OpenRewindableInputStream(L->getAsURL());
    return New<CyMSXMLTemporaryCacheSource>(L, Stream, MIME);
  }

  // Only names a file and does not create it. A new GUID on each call gives the same URL a
  // different name every time, while its extension is kept.
  Ref<IyLocalURL> GetLocalURL(const Ref<IyURL>& URL) override {
    return New<CyLocalURL>(UserMSXMLCacheURL(false) + CyRFC2396::Escape(StringView(NewGUIDString())) +
                           URL->getFileExt());
  }
};

}  // namespace

Ref<IyMSXMLCreator> GetMSXMLCreator() {
  static Ref<IyMSXMLCreator> Creator = New<CyMSXMLCreator>();
  return Creator;
}

Ref<IyMSXMLTemporaryCache> GetMSXMLTemporaryCache() {
  // The initialiser runs once even if several threads arrive together, so old files are cleared
  // before any caller gets the cache.
  static Ref<IyMSXMLTemporaryCache> Cache = [] {
    Ref<IyMSXMLTemporaryCache> C = New<CyMSXMLTemporaryCache>();
    C->Clear();
    return C;
  }();
  return Cache;
}
