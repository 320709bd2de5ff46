// Every fetch of the XML engine goes through the redirector: a schema
// includes the unsaved text of an editor, a document reads its relative DTD
// and entities alike from a folder, a zip archive and a loopback server, and
// an external entity the guard refuses is never requested.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "Markup/MarkupDocument_xT.h"
#include "RemoteFS/Servers.h"
#include "RemoteFS/ZipFixture.h"
#include "Support/LoopbackListener.h"
#include "XML/InternetProtocol_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TestOpenDocuments.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

std::string U8(StringView S) { return CharToUTF8Lenient(S); }
String U(const std::string& S) { return UTF8ToCharStrict(S); }

void Write(const std::filesystem::path& P, const std::string& Text) {
  std::filesystem::create_directories(P.parent_path());
  std::ofstream(P, std::ios::binary) << Text;
}

// Loads the document at URL validating, as the processors do; the root's
// text, or "failed: " and the engine's reason.
std::string LoadText(const String& URL, const String& DoctypeSystemID) {
  const Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  D->Set_resolveExternals(true);
  D->Set_validateOnParse(true);
  const Ref<IyURL> U = New<CyURL>(URL);
  if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(
          D, URL, RedirectorInstance()->OpenAsRewindableInputStream(U), DoctypeSystemID))
    return "failed: " + U8(D->Get_parseError()->Get_reason());
  return U8(D->Get_documentElement()->Get_text());
}

// Network fetches of grammars allowed (or not) while it lives.
struct TyNetworkFetches {
  explicit TyNetworkFetches(bool Allowed) { SetNetworkGrammarFetches(Allowed); }
  ~TyNetworkFetches() { SetNetworkGrammarFetches(false); }
};

// Catalogs that map one URL to another.
class TyOneEntryCatalog final : public CyObject, public virtual IyResolverCatalog {
 public:
  TyOneEntryCatalog(String From, String To) : _From(std::move(From)), _To(std::move(To)) {}
  String ResolveDoctype(StringView, StringView) override { return String(); }
  String ResolveSchema(StringView, StringView URL) override { return URL == _From ? _To : String(); }

 private:
  String _From, _To;
};

// The catalogs in place for its life; the ones before come back after.
struct TyCatalogScope {
  explicit TyCatalogScope(const Ref<IyResolverCatalog>& Catalog) : Before(ResolverCatalog()) {
    SetResolverCatalog(Catalog);
  }
  ~TyCatalogScope() { SetResolverCatalog(Before); }
  Ref<IyResolverCatalog> Before;
};

class EngineFetch : public ::testing::Test {
 protected:
  void TearDown() override {
    SetOpenDocumentsInstance(nullptr);
    ReleaseRedirectorInstance();
  }
  String URLOf(const std::filesystem::path& P) { return U("file://" + P.string()); }
  TyTempFolder Dir;
};

TEST_F(EngineFetch, AnIncludedSchemaIsReadFromItsUnsavedEditor) {
  Write(Dir / "main.xsd",
        "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
        "<xs:include schemaLocation='types/inc.xsd'/><xs:element name='root' type='T'/></xs:schema>");
  auto Inc = [](const char* Base) {
    return std::string(
               "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:simpleType name='T'>"
               "<xs:restriction base='xs:") +
           Base + "'/></xs:simpleType></xs:schema>";
  };
  Write(Dir / "types" / "inc.xsd", Inc("integer"));
  Write(Dir / "doc.xml", "<root>abc</root>");
  const Ref<CyXMLSchemas> Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"", URLOf(Dir / "main.xsd"));
  const Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  auto Valid = [&] {
    Ref<IyXMLErrs> Errs;
    return P->ValidateXMLDocumentAgainstXMLSchemas(
        RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(URLOf(Dir / "doc.xml"))), Schemas, u"", Errs);
  };

  // The included schema is open and edited: "abc" is a valid string.
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  ASSERT_TRUE(D->LoadText__PARALLEL__(New<CyURL>(URLOf(Dir / "types" / "inc.xsd")), true, U(Inc("integer"))));
  D->setText(D->getBeginOfDocument(), D->getEndOfDocument(), U(Inc("string")));
  const Ref<TyTestOpenDocuments> Files = New<TyTestOpenDocuments>();
  Files->Add(D);
  SetOpenDocumentsInstance(Files);
  EXPECT_TRUE(Valid());
  // Closed unsaved: the file on disk decides again.
  Files->Remove(D);
  EXPECT_FALSE(Valid());
}

// One document with a DOCTYPE in a sibling folder whose DTD declares an
// external entity relative to itself, read from a folder, from a zip
// archive and from a loopback server.
TEST_F(EngineFetch, RelativeDTDsAndEntitiesResolveAlikeInFoldersArchivesAndServers) {
  const std::vector<std::pair<std::string, std::string>> Files{
      {"d/doc.xml", "<!DOCTYPE r SYSTEM '../dtd/r.dtd'><r>&e;</r>"},
      {"dtd/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY e SYSTEM 'ent/e.txt'>"},
      {"dtd/ent/e.txt", "hello"}};
  for (const auto& [Name, Text] : Files) Write(Dir / "root" / Name, Text);
  WriteZip(Dir / "a.zip", Files);

  std::vector<String> Bases{URLOf(Dir / "root") + u"/", u"zip:" + URLOf(Dir / "a.zip") + u"/"};
  servers::TyServer Server;
  int Port = 0, TLSPort = 0;
  const std::string Skip = servers::StartWebDAV(Dir.String(), Server, Port, TLSPort);
  if (Skip.empty()) Bases.push_back(U("http://127.0.0.1:" + std::to_string(Port) + "/"));
  for (const String& Base : Bases) {
    SCOPED_TRACE(U8(Base));
    EXPECT_EQ(LoadText(Base + u"d/doc.xml", Base + u"dtd/r.dtd"), "hello");
  }
  if (!Skip.empty()) GTEST_SKIP() << "the server part: " << Skip;
}

TEST_F(EngineFetch, AnEntityOfAnotherOriginIsNeverRequested) {
  servers::TyServer Server;
  int Port = 0, TLSPort = 0;
  const std::string Skip = servers::StartWebDAV(Dir.String(), Server, Port, TLSPort);
  if (!Skip.empty()) GTEST_SKIP() << Skip;
  TyLoopbackListener Other;
  const std::string Origin = "http://127.0.0.1:" + std::to_string(Port);
  Write(Dir / "root" / "ok.txt", "same origin");
  Write(Dir / "root" / "g.dtd",
        "<!ELEMENT r (#PCDATA)><!ENTITY ok SYSTEM 'ok.txt'>"
        "<!ENTITY x SYSTEM 'http://127.0.0.1:" +
            std::to_string(Other.Port) + "/secret'>");
  const String DTD = U(Origin + "/g.dtd");
  Write(Dir / "ok.xml", "<!DOCTYPE r SYSTEM '" + Origin + "/g.dtd'><r>&ok;</r>");
  Write(Dir / "x.xml", "<!DOCTYPE r SYSTEM '" + Origin + "/g.dtd'><r>&x;</r>");

  // A document on this computer reads a server's DTD only where the
  // preference allows network fetches (no catalog maps this one).
  const std::string NotRead = LoadText(URLOf(Dir / "ok.xml"), DTD);
  EXPECT_NE(NotRead.find("is not read"), std::string::npos) << NotRead;
  TyNetworkFetches Allowed(true);
  EXPECT_EQ(LoadText(URLOf(Dir / "ok.xml"), DTD), "same origin");
  const std::string Refused = LoadText(URLOf(Dir / "x.xml"), DTD);
  EXPECT_EQ(Refused.rfind("failed: ", 0), 0u) << Refused;
  EXPECT_NE(Refused.find("refused"), std::string::npos) << Refused;
  EXPECT_FALSE(Other.Knocked());

  // Loads on two threads at once each keep their own document type for the
  // guard: the same document loaded for another origin is refused its DTD
  // every time, and never lends that origin to the other thread's load.
  const String Foreign = U("http://127.0.0.1:" + std::to_string(Other.Port) + "/g.dtd");
  int Loaded = 0, Refusals = 0;
  std::thread A([&] {
    for (int I = 0; I < 10; ++I) Loaded += LoadText(URLOf(Dir / "ok.xml"), DTD) == "same origin";
  });
  std::thread B([&] {
    for (int I = 0; I < 10; ++I) Refusals += LoadText(URLOf(Dir / "ok.xml"), Foreign).rfind("failed: ", 0) == 0;
  });
  A.join();
  B.join();
  EXPECT_EQ(Loaded, 10);
  EXPECT_EQ(Refusals, 10);
  EXPECT_FALSE(Other.Knocked());
}

// A DTD and a schema on this computer name grammars on a server: nothing
// is requested from it unless the preference allows network fetches.
TEST_F(EngineFetch, LocalGrammarsReachServersOnlyWhenAllowed) {
  const std::string Ent = "<!ENTITY e 'from the server'>";
  servers::TyCannedServer Server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(Ent.size()) + "\r\nConnection: close\r\n\r\n" + Ent);
  const std::string At = "http://127.0.0.1:" + std::to_string(Server.Port()) + "/";
  Write(Dir / "g.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY % remote SYSTEM '" + At + "p.ent'>%remote;");
  Write(Dir / "doc.xml", "<!DOCTYPE r SYSTEM 'g.dtd'><r>&e;</r>");
  // Loaded without the document-type guard (no system identifier given),
  // as a validation of an open document is.
  const std::string Refused = LoadText(URLOf(Dir / "doc.xml"), u"");
  EXPECT_NE(Refused.find("is not read"), std::string::npos) << Refused;
  EXPECT_TRUE(Server.Requests().empty());

  // A schema that includes, and one that imports, a schema of the server.
  const std::string XS = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'";
  Write(Dir / "inc.xsd", XS + "><xs:include schemaLocation='" + At + "inc.xsd'/><xs:element name='root'/></xs:schema>");
  Write(Dir / "imp.xsd",
        XS + "><xs:import namespace='urn:x' schemaLocation='" + At + "imp.xsd'/><xs:element name='root'/></xs:schema>");
  Write(Dir / "root.xml", "<root/>");
  const Ref<CyMS6XMLProcessor> P = New<CyMS6XMLProcessor>();
  for (const char* Schema : {"inc.xsd", "imp.xsd"}) {
    SCOPED_TRACE(Schema);
    const Ref<CyXMLSchemas> Schemas = New<CyXMLSchemas>();
    Schemas->setSchemaURLByNamespaceURI(u"", URLOf(Dir / Schema));
    Ref<IyXMLErrs> Errs;
    P->ValidateXMLDocumentAgainstXMLSchemas(
        RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(URLOf(Dir / "root.xml"))), Schemas, u"", Errs);
    EXPECT_TRUE(Server.Requests().empty());
  }

  // Where the catalogs map a reference to the server, it is read there.
  {
    TyCatalogScope Catalog(New<TyOneEntryCatalog>(u"http://catalogued.example/p.ent", U(At + "q.ent")));
    Write(Dir / "c.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY % remote SYSTEM 'http://catalogued.example/p.ent'>%remote;");
    Write(Dir / "c.xml", "<!DOCTYPE r SYSTEM 'c.dtd'><r>&e;</r>");
    EXPECT_EQ(LoadText(URLOf(Dir / "c.xml"), u""), "from the server");
    ASSERT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Server.Requests()[0].rfind("GET /q.ent ", 0), 0u) << Server.Requests()[0];
  }

  // Allowed, the DTD's parameter entity is read from the server.
  TyNetworkFetches Allowed(true);
  EXPECT_EQ(LoadText(URLOf(Dir / "doc.xml"), u""), "from the server");
  ASSERT_EQ(Server.Requests().size(), 2u);
  EXPECT_EQ(Server.Requests()[1].rfind("GET /p.ent ", 0), 0u) << Server.Requests()[1];
}

// The real catalogs (XMLProcessor/XMLCatalog_y) over the catalog files
// given, in order, for the life of the object.
struct TyCatalogFiles {
  explicit TyCatalogFiles(const std::vector<String>& URLs) { ReloadXMLCatalogInstance(URLs); }
  ~TyCatalogFiles() { SetXMLCatalogInstance(nullptr); }
};

// A DOCTYPE, a parameter entity and an external entity each named by a
// public identifier that the catalogs map, with a system identifier that
// reads nothing where it points (a bare name beside the document, a name
// beside the DTD): each is read from where the catalog's public entry
// points. The catalogs answer in their order: a first catalog's public
// entry wins over a second one's system entry for the same declaration.
TEST_F(EngineFetch, PublicIdentifiersResolveThroughTheCatalogs) {
  Write(Dir / "dtd" / "r.dtd",
        "<!ELEMENT r (#PCDATA)>"
        "<!ENTITY % set PUBLIC '-//T//ENTITIES Set//EN' 'set.ent'>%set;"
        "<!ENTITY chapter PUBLIC '-//T//TEXT Chapter//EN' 'chapter.txt'>");
  Write(Dir / "sets" / "set.ent", "<!ENTITY agrave '&#224;'>");
  Write(Dir / "texts" / "chapter.txt", "chapter");
  Write(Dir / "doc" / "doc.xml", "<!DOCTYPE r PUBLIC '-//T//DTD R//EN' 'r.dtd'><r>&agrave; &chapter;</r>");
  Write(Dir / "first.xml",
        "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
        "<public publicId='-//T//DTD R//EN' uri='dtd/r.dtd'/>"
        "<public publicId='-//T//ENTITIES Set//EN' uri='sets/set.ent'/>"
        "<public publicId='-//T//TEXT Chapter//EN' uri='texts/chapter.txt'/></catalog>");
  Write(Dir / "second.xml",
        "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
        "<system systemId='" +
            U8(URLOf(Dir / "dtd" / "set.ent")) + "' uri='missing.ent'/></catalog>");
  TyCatalogFiles Catalogs({URLOf(Dir / "first.xml"), URLOf(Dir / "second.xml")});
  const String Doc = URLOf(Dir / "doc" / "doc.xml");
  // The validation of an open document, with its DOCTYPE guard and without.
  EXPECT_EQ(LoadText(Doc, URLOf(Dir / "dtd" / "r.dtd")), "\xc3\xa0 chapter");
  EXPECT_EQ(LoadText(Doc, u""), "\xc3\xa0 chapter");
}

// The XHTML 1.0 DTD of the system's catalog reads its three entity sets by
// their public identifiers (beside the DTD there are none).
TEST_F(EngineFetch, AnXHTMLDocumentReadsItsEntitySetsThroughTheSystemCatalog) {
  if (!std::filesystem::exists("/etc/xml/catalog")) GTEST_SKIP() << "no system catalog (scripts/install-deps.sh)";
  Write(Dir / "page.xhtml",
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
        "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n"
        "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>T</title></head>"
        "<body><p>caf&eacute; &alpha; &euro;</p></body></html>");
  TyCatalogFiles Catalogs({u"file:///etc/xml/catalog"});
  EXPECT_EQ(LoadText(URLOf(Dir / "page.xhtml"), u""), "Tcaf\xc3\xa9 \xce\xb1 \xe2\x82\xac");
}

}  // namespace
