// The catalog reader on arbitrary bytes: the bytes are a catalog file in a
// folder of its own, read by a catalog that prefers public or system
// identifiers (the last byte chooses); a file it refuses raises an error
// with a message and keeps nothing. The identifiers its own entries name,
// and a few fixed ones, are resolved through it. Checked: resolution never
// fails; every stored URL and every answer other than a rewrite is a valid
// URL, and an answer names the catalog file that gave it; a second catalog
// read from the same file, and a cache over a third, give the same
// answers; the cache answers a question asked again as it did the first
// time.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IO/URLSyntax_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

TAVRIX_FUZZ_AREAS(SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

namespace {

// The catalog file's path and URL, set once by LLVMFuzzerInitialize.
std::string* CatalogPath = nullptr;
String* CatalogURL = nullptr;

struct TyQuestion {
  bool URI;
  String PublicID, SystemID;  // the URI asked is in SystemID
};

struct TyAnswer {
  String Result, From;
  bool operator==(const TyAnswer&) const = default;
};

TyAnswer Ask(const Ref<IyXMLCatalog>& Catalog, const TyQuestion& Q) {
  TyAnswer A;
  Ref<IyURL> From;
  const bool Done = FuzzRun([&] {
    A.Result = Q.URI ? Catalog->ResolveURI(Q.SystemID, From) : Catalog->ResolveDoctype(Q.PublicID, Q.SystemID, From);
  });
  FUZZ_CHECK(Done);  // resolution never fails: a question it cannot answer is not found
  if (!A.Result.empty()) {
    FUZZ_CHECK(From != nullptr);
    A.From = From->getToStr();
  }
  return A;
}

// The questions the entries of a catalog make likely to match, and a few
// fixed ones.
std::vector<TyQuestion> Questions(const Ref<IyXMLCatalogEntries>& Entries) {
  std::vector<TyQuestion> Q = {{false, u"-//A//DTD X//EN", u""},
                               {false, u"", u"http://x/a.dtd"},
                               {false, u"-//A//DTD X//EN", u"http://x/a.dtd"},
                               {false, u"urn:publicid:-:A:DTD+X:EN", u""},
                               {false, u"", u"urn:publicid:-:A:DTD+X:EN"},
                               {true, u"", u"http://x/a.xsd"},
                               {true, u"", u"urn:publicid:-:A:DTD+X:EN"}};
  for (Integer I = 0; I < Entries->getCount() && Q.size() < 40; ++I) {
    const Ref<IyXMLCatalogEntry> E = Entries->getEntries(I);
    const auto At = [&](StringView Name) { return E->getAttributes(Name); };
    switch (E->getEntryType()) {
      case etPublic:
        Q.push_back({false, At(u"publicId"), u""});
        Q.push_back({false, At(u"publicId"), u"http://x/a.dtd"});
        break;
      case etDelegatePublic:
        Q.push_back({false, At(u"publicIdStartString") + u"x", u""});
        break;
      case etSystem:
        Q.push_back({false, u"", At(u"systemId")});
        break;
      case etRewriteSystem:
      case etDelegateSystem:
        Q.push_back({false, u"", At(u"systemIdStartString") + u"x/y.dtd"});
        break;
      case etSystemSuffix:
        Q.push_back({false, u"", u"http://x/" + At(u"systemIdSuffix")});
        break;
      case etURI:
        Q.push_back({true, u"", At(u"name")});
        break;
      case etRewriteURI:
      case etDelegateURI:
        Q.push_back({true, u"", At(u"uriStartString") + u"x/y.xsd"});
        break;
      case etURISuffix:
        Q.push_back({true, u"", u"http://x/" + At(u"uriSuffix")});
        break;
      default:
        break;
    }
  }
  return Q;
}

// Whether Answer begins with the prefix of one of the rewrite entries.
bool IsRewrite(const Ref<IyXMLCatalogEntries>& Entries, StringView Answer) {
  for (Integer I = 0; I < Entries->getCount(); ++I) {
    const Ref<IyXMLCatalogEntry> E = Entries->getEntries(I);
    if (E->getEntryType() != etRewriteSystem && E->getEntryType() != etRewriteURI) continue;
    if (Answer.starts_with(E->getAttributes(u"rewritePrefix"))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RunStartup();
  const char* Tmp = std::getenv("TMPDIR");
  std::string Pattern = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/tavrix-catalog-fuzz-XXXXXX";
  if (!mkdtemp(Pattern.data())) std::abort();
  CatalogPath = new std::string(Pattern + "/cat.xml");
  // A FIFO beside the catalog, which a catalog may name: reading it must
  // not block.
  mkfifo((Pattern + "/fifo").c_str(), 0600);
  CatalogURL = new String(u"file://" + UTF8ToCharStrict(*CatalogPath));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const bool PreferPublic = FuzzTakeByte(Data, Size) & 1;
  std::ofstream(*CatalogPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  const Ref<CyXMLCatalog> Catalog = New<CyXMLCatalog>(PreferPublic);
  // A file the reader refuses raises an error with a message and leaves the
  // catalog without entries or references.
  const bool Read = FuzzRun([&] { Catalog->AddCatalog(*CatalogURL); });
  FUZZ_CHECK(Catalog->getBaseURI() == *CatalogURL);
  if (!Read) FUZZ_CHECK(Catalog->getCatalogEntries()->getCount() == 0 && Catalog->getCatalogRefs()->getCount() == 0);

  const Ref<IyXMLCatalogEntries> Entries = Catalog->getCatalogEntries();
  for (Integer I = 0; I < Entries->getCount(); ++I) {
    const Ref<IyXMLCatalogEntry> E = Entries->getEntries(I);
    FUZZ_CHECK(CyURLSyntax::IsValidURL(E->getBaseURI()));
    for (StringView Name : {u"uri", u"catalog", u"rewritePrefix"}) {
      const String Stored = E->getAttributes(Name);
      if (!Stored.empty()) FUZZ_CHECK(CyURLSyntax::IsValidURL(Stored));
    }
  }
  const Ref<IyXMLCatalogRefs> Refs = Catalog->getCatalogRefs();
  for (Integer I = 0; I < Refs->getCount(); ++I) FUZZ_CHECK(CyURLSyntax::IsValidURL(Refs->getURLs(I)));

  const std::vector<TyQuestion> Qs = Questions(Entries);
  std::vector<TyAnswer> First;
  for (const TyQuestion& Q : Qs) {
    First.push_back(Ask(Catalog, Q));
    if (First.back().Result.empty()) continue;
    // A rewrite answers its prefix followed by the rest of the identifier
    // as asked, which need not make a valid URL; every other answer is a
    // stored URL.
    FUZZ_CHECK(CyURLSyntax::IsValidURL(First.back().Result) || IsRewrite(Entries, First.back().Result));
    FUZZ_CHECK(CyURLSyntax::IsValidURL(First.back().From));
  }

  // Read again from the same file, alone and behind a cache.
  const Ref<IyXMLCatalog> Again = New<CyXMLCatalog>(PreferPublic);
  FUZZ_CHECK(FuzzRun([&] { Again->AddCatalog(*CatalogURL); }) == Read);
  const Ref<IyXMLCatalog> Cache = New<CyXMLCatalogCache>(New<CyXMLCatalog>(PreferPublic));
  FUZZ_CHECK(FuzzRun([&] { Cache->AddCatalog(*CatalogURL); }) == Read);
  for (size_t I = 0; I < Qs.size(); ++I) {
    FUZZ_CHECK(Ask(Again, Qs[I]) == First[I]);
    FUZZ_CHECK(Ask(Cache, Qs[I]) == First[I]);
    FUZZ_CHECK(Ask(Cache, Qs[I]) == First[I]);
  }
  return 0;
}
