// The merge of a user's "Preferences.xml" or "Workspace.xml" into the
// shipped defaults, through the shipped schemas: missing sections, values
// outside an enumeration, lists, escaped markup, old versions and copies
// whose structure the merge refuses.
#include <gtest/gtest.h>

#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/SettingsLoader_y.h"
#include "SettingsTestSupport.h"
#include "XMLSyntax/XMLEscaper_y.h"

namespace {

// Each test makes the user's copy by editing the text of the shipped default, writes it to a fresh
// folder and merges it from there. The copy therefore differs from the defaults only by the test's
// own edit, and the checks on the merged document show which side each value came from.
class SettingsMerger : public ::testing::Test {
 protected:
  // The shipped default with Edit applied, written as the user's copy.
  void WriteCopy(const std::string& Name, const std::function<void(std::string&)>& Edit) {
    // ReadBytes opens the file in binary mode, so the shipped line ends stay as they are. Edits
    // that search for "\r\n" rely on that.
    std::string Text = ReadBytes(ShippedSettings() / Name);
    Edit(Text);
    WriteBytes(Dir / Name, Text);
  }
  Ref<IXMLDOMDocument2> Merge(const std::string& Name) {
    return CySettingsLoader::MergeSettings(FolderURLOf(Dir.Path()), UTF8ToCharStrict(Name));
  }
  // Changes the first occurrence only. The assertion matters when a default is reworded: the test
  // then fails with the text that was not found, instead of merging a copy that was never edited.
  // It returns from this helper alone, so the rest of the edit still runs.
  static void Replace(std::string& Text, const std::string& Old, const std::string& New) {
    const size_t At = Text.find(Old);
    ASSERT_NE(At, std::string::npos) << Old;
    Text.replace(At, Old.size(), New);
  }
  // A missing node gives "(none)", which a failed comparison shows apart from an empty element.
  // The paths use the prefix VX, which the document must already bind for selection, since nothing
  // here sets it.
  static String Text(const Ref<IXMLDOMDocument2>& D, StringView XPath) {
    const Ref<IXMLDOMNode> N = D->selectSingleNode(XPath);
    return N ? N->Get_text() : u"(none)";
  }

  TyTempFolder Dir;
};

TEST_F(SettingsMerger, EveryMergedDefaultMergesIntoItselfUnchanged) {
  for (const char* Name : {"Preferences.xml", "Workspace.xml"}) {
    SCOPED_TRACE(Name);
    WriteCopy(Name, [](std::string&) {});
    // The comparison is by bytes, so the merge and the writer must also keep the declaration,
    // indentation and line ends.
    EXPECT_EQ(CySettingsXMLWriter::SaveToBytes(Merge(Name)), ReadBytes(ShippedSettings() / Name));
  }
}

TEST_F(SettingsMerger, AMissingSectionComesFromTheDefaultsInSchemaOrder) {
  WriteCopy("Preferences.xml", [](std::string& T) {
    // The 9 is the length of "</bars>\r\n", seven characters and the line end. With the leading
    // tab included, the whole block goes and no blank line stays behind.
    const size_t From = T.find("\t<bars>"), To = T.find("</bars>\r\n") + 9;
    T.erase(From, To - From);
    // A value unlike the default shows that the copy was really merged: had the defaults simply
    // replaced it, text_wrap would be false again.
    Replace(T, "<text_wrap>false</text_wrap>", "<text_wrap>true</text_wrap>");
  });
  const Ref<IXMLDOMDocument2> D = Merge("Preferences.xml");
  EXPECT_EQ(Text(D, u"/VX:preferences/VX:bars/VX:toolbar_visible"), u"true");
  EXPECT_EQ(Text(D, u"/VX:preferences/VX:editor/VX:text_wrap"), u"true");
  // The section after general must be bars, so a restored section goes to its place in the
  // sequence and is not appended at the end.
  EXPECT_EQ(D->selectSingleNode(u"/VX:preferences/VX:general/following-sibling::*[1]")->Get_baseName(), u"bars");
}

// A copy written before a setting was added takes the setting's default and
// keeps its own values.
TEST_F(SettingsMerger, AMissingSettingComesFromTheDefaults) {
  WriteCopy("Preferences.xml", [](std::string& T) {
    Replace(T, "\t\t<background_time_limit>60</background_time_limit>\r\n", "");
    Replace(T, "<network_grammar_fetches>false</network_grammar_fetches>",
            "<network_grammar_fetches>true</network_grammar_fetches>");
  });
  const Ref<IXMLDOMDocument2> D = Merge("Preferences.xml");
  EXPECT_EQ(Text(D, u"/VX:preferences/VX:xml_validation/VX:background_time_limit"), u"60");
  EXPECT_EQ(Text(D, u"/VX:preferences/VX:xml_validation/VX:network_grammar_fetches"), u"true");
}

// Only the offending value is replaced, the rest of the copy counts. Saxon-EE falls back to MSXML
// and the width 21 to 4, while MSXML as schema processor is an allowed value and stays, although
// the default is Xerces. The "1" for toolbar_visible comes out as the text "true".
TEST_F(SettingsMerger, AValueOutsideItsEnumerationTakesTheDefault) {
  WriteCopy("Preferences.xml", [](std::string& T) {
    Replace(T, "<xml_processor>MSXML</xml_processor>", "<xml_processor>Saxon-EE</xml_processor>");
    Replace(T, "<xml_schema_processor>Xerces</xml_schema_processor>",
            "<xml_schema_processor>MSXML</xml_schema_processor>");
    Replace(T, "<indent_width>4</indent_width>", "<indent_width>21</indent_width>");
    Replace(T, "<toolbar_visible>true</toolbar_visible>", "<toolbar_visible>1</toolbar_visible>");
  });
  const Ref<IXMLDOMDocument2> D = Merge("Preferences.xml");
  EXPECT_EQ(Text(D, u"//VX:xml_validation/VX:xml_processor"), u"MSXML");
  EXPECT_EQ(Text(D, u"//VX:xml_validation/VX:xml_schema_processor"), u"MSXML");
  EXPECT_EQ(Text(D, u"//VX:indentation/VX:indent_width"), u"4");
  EXPECT_EQ(Text(D, u"//VX:bars/VX:toolbar_visible"), u"true");
}

TEST_F(SettingsMerger, ListsComeWhollyFromTheCopy) {
  // The user's rows stay, escaped markup included; an empty list stays empty.
  const String Row = CyXMLEscaper::EscapeText(CyMSXMLHexEncoder::Encode(u"a <b> & c"));
  WriteCopy("Workspace.xml", [&](std::string& T) {
    Replace(T, "<find>\r\n\t\t<match_case>false</match_case>", "<find>\r\n\t\t<match_case>true</match_case>");
    // The searched text runs on to the closing tag of find, which ties the edit to the two lists
    // at the end of that section.
    Replace(T, "\t\t<find_history/>\r\n\t\t<replace_history/>\r\n\t</find>",
            "\t\t<find_history>\r\n\t\t\t<item>\r\n\t\t\t\t<text>" + CharToUTF8Lenient(Row) +
                "</text>\r\n\t\t\t</item>\r\n\t\t\t<item>\r\n\t\t\t\t<text>2</text>\r\n\t\t\t</item>\r\n\t\t</"
                "find_history>\r\n\t\t<replace_history/>\r\n\t</find>");
  });
  const Ref<IXMLDOMDocument2> D = Merge("Workspace.xml");
  EXPECT_EQ(D->selectNodes(u"/VX:workspace/VX:find/VX:find_history/VX:item")->Get_length(), 2);
  EXPECT_EQ(CyMSXMLHexDecoder::Decode(Text(D, u"/VX:workspace/VX:find/VX:find_history/VX:item[1]/VX:text")),
            u"a <b> & c");
  EXPECT_EQ(Text(D, u"/VX:workspace/VX:find/VX:match_case"), u"true");
  EXPECT_EQ(D->selectNodes(u"/VX:workspace/VX:find/VX:replace_history/*")->Get_length(), 0);
}

// An old version is no reason to refuse a copy. The root's attributes are taken from the schema,
// so version 0 becomes 1 and color disappears, while the element values of the same copy are kept.
TEST_F(SettingsMerger, AnOldVersionAndOtherRootAttributesGiveWayToTheSchema) {
  WriteCopy("Preferences.xml", [](std::string& T) {
    Replace(T, "version=\"1\">", "version=\"0\" color=\"red\">");
    Replace(T, "<line_numbers>true</line_numbers>", "<line_numbers>false</line_numbers>");
  });
  const Ref<IXMLDOMDocument2> D = Merge("Preferences.xml");
  const Ref<IXMLDOMElement> Root = D->Get_documentElement();
  EXPECT_EQ(DOMVariantToStr(Root->getAttribute(u"version")), u"1");
  EXPECT_EQ(Root->getAttributeNode(u"color"), nullptr);
  EXPECT_EQ(Text(D, u"//VX:margin/VX:line_numbers"), u"false");
}

// These copies make the merge throw instead of falling back value by value. Compare the
// enumeration test: a width of 21 is quietly replaced by the default, but a size of "big" breaks a
// datatype and refuses the whole copy.
TEST_F(SettingsMerger, RefusesACopyWhoseStructureContradictsTheSchema) {
  const std::function<void(std::string&)> Edits[] = {
      // A section twice.
      [](std::string& T) { Replace(T, "\t<bars>", "\t<font><name>x</name><size>1</size></font>\r\n\t<bars>"); },
      // Not well-formed.
      [](std::string& T) { Replace(T, "</preferences>", ""); },
      // Another namespace.
      [](std::string& T) { Replace(T, "settings/Preferences", "settings/Workspace"); },
      // A text that its datatype rejects fails the validation of the result.
      [](std::string& T) { Replace(T, "<size>16</size>", "<size>big</size>"); },
  };
  for (const auto& Edit : Edits) {
    // WriteCopy starts from the shipped text each time, so the edits do not add up and each copy
    // has just one defect.
    WriteCopy("Preferences.xml", Edit);
    EXPECT_THROW(Merge("Preferences.xml"), QuillException);
  }
}

}  // namespace
