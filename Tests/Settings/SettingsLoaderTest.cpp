// The settings loader and writer: every shipped default read, validated and
// written back byte for byte; the error texts of a damaged, an invalid and
// a foreign file; the schema's place; the writer's shapes and escapes.
#include <gtest/gtest.h>

#include "IO/FileSystem_y.h"
#include "IO/URLSyntax_y.h"
#include "Settings/SettingsLoader_y.h"
#include "SettingsTestSupport.h"
#include "Support/PosixFileSystem.h"
#include "System/NoPeekMessageW_y.h"

namespace {

const char* const ShippedFiles[] = {"Preferences.xml",
                                    "Workspace.xml",
                                    "Windows.xml",
                                    "Scenarios.xml",
                                    "CSV2XMLScenarios.xml",
                                    "CSV2XMLScenariosFiles.xml",
                                    "Excel2XMLScenarios.xml",
                                    "Excel2XMLScenariosFiles.xml",
                                    "Frameworks.xml",
                                    "Servers.xml",
                                    "Snippets.xml",
                                    "XMLCatalogs.xml"};

String Failure(const std::function<void()>& F) {
  try {
    F();
  } catch (const QuillException& E) {
    return E.getMessageWithFirstMessageW();
  }
  return u"(no failure)";
}

TEST(SettingsLoader, ShippedDefaultsValidateAndWriteBackByteForByte) {
  for (const char* Name : ShippedFiles) {
    SCOPED_TRACE(Name);
    const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(SettingsDefaultsURL(), UTF8ToCharStrict(Name));
    EXPECT_EQ(CySettingsXMLWriter::SaveToBytes(D), ReadBytes(ShippedSettings() / Name));
    // VX is the file's own namespace.
    EXPECT_NE(D->selectSingleNode(u"/VX:*"), nullptr);
  }
}

TEST(SettingsLoader, AUserCopyWithEveryKindOfValueRoundTrips) {
  TyTempFolder Dir;
  const std::string Text = SettingsText(
      "Servers", "servers",
      "\r\n\t<!-- a comment "
      "-->\r\n\t<server>\r\n\t\t<name>A~0020&amp;~0020B</name>\r\n\t\t<path_or_url>ftps://h/&lt;x&gt;"
      "</path_or_url>\r\n\t\t<user_name/>\r\n\t\t<password/>\r\n\t\t<passive>true</passive>\r\n\t</server>\r\n"
      "\t<server>\r\n\t\t<name>\xC3\xA9t\xC3\xA9</name>\r\n\t\t<path_or_url/>\r\n\t\t<user_name/>\r\n\t\t<password/"
      ">\r\n"
      "\t\t<passive/>\r\n\t</server>\r\n");
  WriteBytes(Dir / "Servers.xml", Text);
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(FolderURLOf(Dir.Path()), u"Servers.xml");
  EXPECT_EQ(CySettingsXMLWriter::SaveToBytes(D), Text);
}

TEST(SettingsLoader, ReportsWhereAFileIsDamagedInvalidOrForeign) {
  TyTempFolder Dir;
  const String Folder = FolderURLOf(Dir.Path());
  WriteBytes(Dir / "Snippets.xml",
             "<?xml version=\"1.0\"?>\r\n<snippets xmlns=\"http://tavrix.invalid/settings/"
             "Snippets\" version=\"1\">\r\n<snippet>\r\n</snippets>\r\n");
  const String Damaged = Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Snippets.xml"); });
  EXPECT_NE(Damaged.find(u"Cannot open settings \"" + Folder + u"Snippets.xml\"."), String::npos)
      << CharToUTF8Lenient(Damaged);
  EXPECT_NE(Damaged.find(u"Line: 4\r\nLinepos: "), String::npos) << CharToUTF8Lenient(Damaged);

  WriteBytes(Dir / "Snippets.xml", SettingsText("Snippets", "snippets", "<stranger/>"));
  const String Invalid = Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Snippets.xml"); });
  EXPECT_NE(Invalid.find(u"Line: 2\r\nLinepos: "), String::npos) << CharToUTF8Lenient(Invalid);

  // A namespace outside the settings base never picks a schema.
  WriteBytes(Dir / "Snippets.xml", "<snippets xmlns=\"http://example.org/settings/Snippets\" version=\"1\"/>");
  const String Foreign = Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Snippets.xml"); });
  EXPECT_NE(Foreign.find(u"is not a settings namespace"), String::npos) << CharToUTF8Lenient(Foreign);
  // Nor does one that climbs out of the schemas' folder by a "/" after the
  // base, or the bare base.
  for (const char* Namespace : {"http://tavrix.invalid/settings/../Snippets", "http://tavrix.invalid/settings/"}) {
    WriteBytes(Dir / "Snippets.xml", std::string("<snippets xmlns=\"") + Namespace + "\" version=\"1\"/>");
    const String Climbing = Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Snippets.xml"); });
    EXPECT_NE(Climbing.find(u"is not a settings namespace"), String::npos) << CharToUTF8Lenient(Climbing);
  }
  // Another version than the schema's fixed one is invalid.
  WriteBytes(Dir / "Snippets.xml", SettingsText("Snippets", "snippets", "", "0"));
  EXPECT_NE(Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Snippets.xml"); }), u"(no failure)");
  EXPECT_NE(Failure([&] { CySettingsLoader::LoadSettings(Folder, u"Missing.xml"); }).find(u"Cannot open settings"),
            String::npos);
}

// Reads files as the local file system does and notes whether input
// dispatch was suspended while the schema was read.
class TyPeekWatchingFileSystem : public TyPosixFileSystem {
 public:
  TyPeekWatchingFileSystem() : TyPosixFileSystem(false) {}
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADS, String& MIME) override {
    Reads.push_back(CyNoPeekMessageW::IsNoPeekMessageW());
    return TyPosixFileSystem::OpenInputStream(URL, ADS, MIME);
  }
  std::vector<bool> Reads;
};

// The schema is read into the cache with input dispatch suspended, and the
// suspension ends with the call.
TEST(SettingsLoader, TheSchemaIsAddedWithInputDispatchSuspended) {
  TyTempFolder Dir;
  WriteBytes(Dir / "s.xsd",
             "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:s'>"
             "<xs:element name='r'/></xs:schema>");
  const Ref<TyPeekWatchingFileSystem> Watching = New<TyPeekWatchingFileSystem>();
  const Ref<IyFileSystem> Before = FileSystems()->FindFileSystems(CyURLSyntax::PROTOCOL_FILE());
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_FILE(), Watching);
  Ref<IXMLDOMSchemaCollection2> Cache;
  try {
    Cache = CySettingsLoader::LoadXMLDOMSchemaCache(FolderURLOf(Dir.Path()) + u"s.xsd", u"urn:s");
  } catch (...) {
    FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_FILE(), Before);
    throw;
  }
  FileSystems()->setFileSystems(CyURLSyntax::PROTOCOL_FILE(), Before);
  EXPECT_EQ(Cache->Get_length(), 1);
  ASSERT_FALSE(Watching->Reads.empty()) << "the schema was not read through the file systems";
  for (bool Suspended : Watching->Reads) EXPECT_TRUE(Suspended);
  EXPECT_FALSE(CyNoPeekMessageW::IsNoPeekMessageW());
}

TEST(SettingsLoader, FindsTheSchemaBesideTheDefaults) {
  const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadXMLDOMDocument(SettingsDefaultsURL() + u"Snippets.xml");
  EXPECT_EQ(CySettingsLoader::GetXMLSchemaURL(u"Snippets.xml", D), SettingsDefaultsURL() + u"Snippets.xsd");
  const Ref<IXMLDOMDocument2> Scheme = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(Scheme->loadXML(u"<colors xmlns='http://tavrix.invalid/settings/Colors'/>"));
  EXPECT_EQ(CySettingsLoader::GetXMLSchemaURL(u"Themes/Dark.xml", Scheme),
            SettingsDefaultsURL() + u"Themes/Colors.xsd");
}

TEST(SettingsWriter, WritesEachShapeAndEscapes) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(D->loadXML(u"<r a='x&quot;&lt;y'><b>1 &amp; 2</b><c/><d><e>t</e></d></r>"));
  EXPECT_EQ(CySettingsXMLWriter::SaveToBytes(D),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"x&quot;&lt;y\">\r\n\t<b>1 &amp; 2</b>\r\n\t<c/>\r\n"
            "\t<d>\r\n\t\t<e>t</e>\r\n\t</d>\r\n</r>\r\n");
  // Mixed content and CDATA are not settings documents: nothing is written.
  for (StringView Bad : {u"<r>text<b/></r>", u"<r><![CDATA[x]]></r>"}) {
    ASSERT_TRUE(D->loadXML(Bad));
    EXPECT_THROW(CySettingsXMLWriter::SaveToBytes(D), ESettingsUnwritable);
  }
}

// An instruction stays itself (a second declaration would make the file
// not well-formed); a namespace declaration repeating an ancestor's with the
// same URI is left out, one with another URI stays.
TEST(SettingsWriter, KeepsInstructionsAndLeavesOutRepeatedDeclarations) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  ASSERT_TRUE(D->loadXML(u"<?xml version='1.0'?><?keep me?><r xmlns='urn:s'><b xmlns='urn:s'/><c xmlns='urn:t'/></r>"));
  const AnsiString Bytes = CySettingsXMLWriter::SaveToBytes(D);
  EXPECT_EQ(Bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?keep me?>\r\n<r xmlns=\"urn:s\">\r\n\t<b/>\r\n\t<c "
            "xmlns=\"urn:t\"/>\r\n</r>\r\n");
  const Ref<IXMLDOMDocument2> Again = XMLEngine()->CreateDocument(false);
  EXPECT_TRUE(Again->loadXML(UTF8ToCharLenient(Bytes)));
}

}  // namespace
