// The rule of what a document's grammars and its checks that run by
// themselves may read, as tables: a grammar named on a server (each entry
// of a schema list, the catalogs, the document's own server, the
// preference), the engine's processor refusing a list before it opens any
// schema of it, and the files a check by itself reads (beside the document
// and its schemas, not through a symbolic link that leads out of them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Support/LoopbackListener.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

String GrammarRuleU(const std::string& S) { return UTF8ToCharStrict(S); }

// Maps one URL to another, as a user's catalog does.
class TyOneMapping final : public CyObject, public virtual IyResolverCatalog {
 public:
  TyOneMapping(String From, String To) : _From(std::move(From)), _To(std::move(To)) {}
  String ResolveDoctype(StringView, StringView SystemID) override { return SystemID == _From ? _To : String(); }
  String ResolveSchema(StringView, StringView URL) override { return URL == _From ? _To : String(); }

 private:
  String _From, _To;
};

class GrammarReadRule : public ::testing::Test {
 protected:
  void SetUp() override {
    _Before = ResolverCatalog();
    SetResolverCatalog(New<TyOneMapping>(u"http://mapped.invalid/m.xsd", u"http://127.0.0.1:1/m.xsd"));
  }
  void TearDown() override {
    SetResolverCatalog(_Before);
    SetNetworkGrammarFetches(false);
  }
  Ref<IyResolverCatalog> _Before;
};

TEST_F(GrammarReadRule, ANamedGrammarOnAServerIsReadOnlyWhereTheRuleAllowsIt) {
  struct TyCase {
    const char16_t *Document, *Grammar;
    bool Fetches, Allowed;
  };
  const TyCase Cases[] = {
      {u"file:///d/doc.xml", u"file:///d/a.xsd", false, true},
      {u"file:///d/doc.xml", u"http://127.0.0.1:9/a.xsd", false, false},
      {u"file:///d/doc.xml", u"https://127.0.0.1:9/a.xsd", false, false},
      {u"file:///d/doc.xml", u"zip:http://127.0.0.1:9/a.zip!/a.xsd", false, false},
      {u"file:///d/doc.xml", u"http://127.0.0.1:9/a.xsd", true, true},
      {u"file:///d/doc.xml", u"http://mapped.invalid/m.xsd", false, true},
      {u"http://127.0.0.1:9/doc.xml", u"http://127.0.0.1:9/s/a.xsd", false, true},
      {u"http://127.0.0.1:9/doc.xml", u"http://127.0.0.1:10/a.xsd", false, false},
      {u"http://127.0.0.1:9/doc.xml", u"http://user@127.0.0.1:9/a.xsd", false, false},
      {u"http://127.0.0.1:9/doc.xml", u"https://127.0.0.1:9/a.xsd", false, false},
      {u"", u"http://127.0.0.1:9/a.xsd", false, false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(String(C.Document) + u" -> " + C.Grammar));
    SetNetworkGrammarFetches(C.Fetches);
    EXPECT_EQ(MayReadNamedGrammar(C.Document, C.Grammar), C.Allowed);
  }
}

TEST_F(GrammarReadRule, EveryEntryOfAListIsCheckedAndTheFirstRefusedOneNamed) {
  auto Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"urn:a", u"file:///d/a.xsd");
  EXPECT_EQ(FirstRefusedNamedGrammar(u"file:///d/doc.xml", Schemas), u"");
  // The refused schema is not the list's first.
  Schemas->setSchemaURLByNamespaceURI(u"urn:b", u"http://127.0.0.1:9/b.xsd");
  Schemas->setSchemaURLByNamespaceURI(u"urn:c", u"http://mapped.invalid/m.xsd");
  EXPECT_EQ(FirstRefusedNamedGrammar(u"file:///d/doc.xml", Schemas), u"http://127.0.0.1:9/b.xsd");
  EXPECT_EQ(FirstRefusedNamedGrammar(u"http://127.0.0.1:9/doc.xml", Schemas), u"");
  EXPECT_EQ(FirstRefusedNamedGrammar(u"file:///d/doc.xml", nullptr), u"");
  const Ref<IyXMLErrs> E = RefusedNamedGrammarErrs(nullptr, u"file:///d/doc.xml", Schemas);
  ASSERT_TRUE(E);
  EXPECT_EQ(E->getXMLErr(0)->getSeverity(), errFatal);
  EXPECT_EQ(E->getXMLErr(0)->getReason(), NetworkGrammarFetchRefused(u"http://127.0.0.1:9/b.xsd"));
  EXPECT_FALSE(RefusedNamedGrammarErrs(nullptr, u"http://127.0.0.1:9/doc.xml", Schemas));
}

// The engine's processor refuses the list before it opens a schema of it:
// the server hears nothing.
TEST_F(GrammarReadRule, TheEnginesProcessorAsksNoServerForARefusedSchema) {
  TyLoopbackListener Server;
  TyTempFolder Dir;
  std::ofstream(Dir / "doc.xml") << "<r/>";
  auto Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"", GrammarRuleU(Server.URL("/a.xsd")));
  const Ref<IyXMLInputData> Doc =
      New<CyXMLInputDataFromURL>(New<CyURL>(GrammarRuleU("file://" + (Dir / "doc.xml").string())));
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(New<CyMS6XMLProcessor>()->ValidateXMLDocumentAgainstXMLSchemas(Doc, Schemas, u"", E));
  ASSERT_TRUE(E);
  EXPECT_NE(CharToUTF8Lenient(E->getXMLErr(0)->getReason()).find("is not read"), std::string::npos);
  EXPECT_FALSE(Server.Knocked()) << "the schema was fetched";
}

// What a check by itself reads of this computer: files below the folders of
// the document and of its schemas, by their real paths; a symbolic link
// below them that leads out is outside, one that stays inside is inside.
TEST_F(GrammarReadRule, ACheckByItselfReadsBelowItsFoldersByTheirRealPaths) {
  TyTempFolder Dir;
  for (const char* F : {"docs/sub", "schemas", "secret"}) std::filesystem::create_directories(Dir / F);
  for (const char* F : {"docs/near.txt", "docs/sub/deep.txt", "schemas/s.txt", "secret/secret.txt"})
    std::ofstream(Dir / F) << "x";
  std::filesystem::create_directory_symlink("../secret", Dir / "docs" / "link");
  std::filesystem::create_symlink(Dir / "secret" / "secret.txt", Dir / "docs" / "file-link.txt");
  std::filesystem::create_directory_symlink("sub", Dir / "docs" / "inside");
  // The document's folder reached through a link of its own.
  std::filesystem::create_directory_symlink(Dir / "docs", Dir / "docs-by-link");
  auto URL = [&](const std::string& Name) { return GrammarRuleU("file://" + (Dir / Name).string()); };
  struct TyCase {
    const char* Document;
    const char* Read;
    bool Allowed;
  };
  const TyCase Cases[] = {
      {"docs/d.xml", "docs/near.txt", true},
      {"docs/d.xml", "docs/sub/deep.txt", true},
      {"docs/d.xml", "docs/inside/deep.txt", true},
      {"docs/d.xml", "schemas/s.txt", true},
      {"docs/d.xml", "docs/missing.txt", true},
      {"docs/d.xml", "secret/secret.txt", false},
      {"docs/d.xml", "docs/../secret/secret.txt", false},
      {"docs/d.xml", "docs/link/secret.txt", false},
      {"docs/d.xml", "docs/file-link.txt", false},
      {"docs/d.xml", "docs/link/missing.txt", false},
      {"docs-by-link/d.xml", "docs/near.txt", true},
      {"docs-by-link/d.xml", "docs-by-link/link/secret.txt", false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Document) + " reads " + C.Read);
    const TyUnaskedReads Scope(URL(C.Document));
    TyUnaskedReads::AllowFolderOf(URL("schemas/s.sch"));
    EXPECT_EQ(TyUnaskedReads::MayRead(URL(C.Read)), C.Allowed);
  }
  // Without a scope nothing is refused.
  EXPECT_TRUE(TyUnaskedReads::MayRead(URL("docs/link/secret.txt")));
}

}  // namespace
