/*
 * Checks how a document's encoding is chosen from its byte order mark, its XML declaration, its
 * URL's extension and, for text already held as UTF-16LE, the file type it was opened with. Small
 * helpers run the detector on a string and pack its output parameters into one record, which the
 * tests compare with tables of expected rows. Byte input goes through both the buffered and the
 * rewindable stream and must give the same answer. The UTF-16LE rows are also put through the file
 * type detector, which has to agree. No test depends on another.
 */
#include <gtest/gtest.h>

#include "IO/URL_y.h"
#include "Text/TextTestSupport.h"
#include "XML/EncodingDetector_y.h"

namespace {

// Widens ASCII to UTF-16LE by adding a zero byte after each character: < becomes 3C 00. The braces
// build a two-character string; a plain literal with a zero in it would be cut there.
std::string LE(const std::string& Ascii) {
  std::string R;
  for (char C : Ascii) R += std::string{C, '\0'};
  return R;
}
std::string BE(const std::string& Ascii) {
  std::string R;
  for (char C : Ascii) R += std::string{'\0', C};
  return R;
}
const std::string BOMLE = "\xFF\xFE", BOMBE = "\xFE\xFF", BOM8 = "\xEF\xBB\xBF";

// Where is the stream position after detection. It stays -1 when a helper does not measure it, as
// in DetectUTF16LE.
struct Detected {
  bool BOM = false;
  String Encoding;
  bool Fixed = false;
  Int64 Where = -1;
};

Detected DetectBuffered(const std::string& Bytes, const char16_t* URL = u"file:///doc.xml") {
  const Ref<IyBufferedInputStream> S = New<CyAnsiStringBufferedInputStream>(Bytes);
  Detected D;
  Ref<IyEncoding> E;
  CyEncodingDetector::DetectEncodingAndSkipBOM(New<CyURL>(URL), S, D.BOM, E, D.Fixed);
  D.Encoding = E->getName();
  // The detector reads ahead to sniff, yet must leave the stream just behind the mark, or at 0 if
  // there is none.
  D.Where = S->getWhere();
  return D;
}

// The rewindable form: the position shows as the first byte read next.
Detected DetectRewindable(const std::string& Bytes, const char16_t* URL = u"file:///doc.xml") {
  const Ref<IyRewindableInputStream> S = New<CyAnsiStringRewindableInputStream>(Bytes);
  Detected D;
  Ref<IyEncoding> E;
  CyEncodingDetector::DetectEncodingAndSkipBOM(New<CyURL>(URL), S, D.BOM, E, D.Fixed);
  D.Encoding = E->getName();
  // One byte more than the input, so the buffer is not empty even for an empty document. What is
  // left is then subtracted from the whole: 7 bytes with a 3-byte mark leave 4, which gives
  // position 3. This needs the single Read to deliver everything that remains.
  std::string Rest(Bytes.size() + 1, '\0');
  Rest.resize(size_t(S->Read(Rest.data(), Int64(Rest.size()))));
  D.Where = Int64(Bytes.size() - Rest.size());
  return D;
}

}  // namespace

TEST(EncodingDetectorTest, MarksAndDeclarationsOfEveryKind) {
  // Plain UTF-16 does not name a byte order, so the same declaration must give UTF-16LE or
  // UTF-16BE according to the mark in front of it.
  const std::string Decl16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>";
  // The rows show an order of precedence. A UTF-8 mark wins over a declared ISO-8859-1, a
  // declaration wins over the extension, and the extension decides last: a .zip is Binary by
  // itself, UTF-8 with that mark and windows-1252 with that declaration.
  struct {
    const char* What;
    std::string Bytes;
    const char16_t* URL;
    bool BOM;
    // A declared name is passed on even if it is unknown, as x-none shows. A declaration that does
    // not parse counts as none.
    const char16_t* Encoding;
    // True when a valid declaration names an encoding, even where the mark overrules it. In this
    // table a declared UTF-16 leaves it false, and so do a mark or an extension alone.
    bool Fixed;
    // The length of the mark: 2 for UTF-16, 3 for UTF-8, otherwise 0. The first two bytes of a
    // UTF-8 mark alone are not skipped.
    Int64 Where;
  } const Rows[] = {
      {"LE mark, declared UTF-16", BOMLE + LE(Decl16), u"file:///d.xml", true, u"UTF-16LE", false, 2},
      {"BE mark, declared UTF-16", BOMBE + BE(Decl16), u"file:///d.xml", true, u"UTF-16BE", false, 2},
      {"UTF-8 mark, declared ISO-8859-1", BOM8 + "<?xml version='1.0' encoding='ISO-8859-1'?><a/>", u"file:///d.xml",
       true, u"UTF-8", true, 3},
      {"no mark, declared utf-8", "<?xml version='1.0' encoding='utf-8'?><a/>", u"file:///d.xml", false, u"UTF-8", true,
       0},
      {"no mark, declared windows-1252", "<?xml version='1.0' encoding='windows-1252'?>", u"file:///d.xml", false,
       u"windows-1252", true, 0},
      {"no mark, no encoding", "<?xml version='1.0'?><a/>", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"UTF-16LE without mark, declared", LE("<?xml version='1.0' encoding='ISO-8859-1'?><a/>"), u"file:///d.xml",
       false, u"ISO-8859-1", true, 0},
      {"UTF-16BE without mark, declared", BE("<?xml version='1.0' encoding='windows-1252'?><a/>"), u"file:///d.xml",
       false, u"windows-1252", true, 0},
      {"bad version, BE mark", BOMBE + BE("<?xml version='1.1' encoding='UTF-16'?>"), u"file:///d.xml", true,
       u"UTF-16BE", false, 2},
      {"no declaration, LE mark", BOMLE + LE("<a/>"), u"file:///d.xml", true, u"UTF-16LE", false, 2},
      {"no declaration, UTF-8 mark", BOM8 + "<a/>", u"file:///d.xml", true, u"UTF-8", false, 3},
      {"plain text", "hello", u"file:///d.txt", false, u"UTF-8", false, 0},
      {"binary extension", "PK\x03\x04", u"file:///d.zip", false, u"Binary", false, 0},
      {"binary extension, UTF-8 mark", BOM8 + "x", u"file:///d.zip", true, u"UTF-8", false, 3},
      {"DTD with a text declaration", "<?xml encoding='windows-1252'?><!ELEMENT a ANY>", u"file:///d.dtd", false,
       u"windows-1252", true, 0},
      {"DTD read with the XML rule would fail", "<?xml encoding='windows-1252'?>", u"file:///d.xml", false, u"UTF-8",
       false, 0},
      {"unknown name", "<?xml version='1.0' encoding='x-none'?>", u"file:///d.xml", false, u"x-none", true, 0},
      {"one byte", "<", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"two bytes", "<a", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"the start of a declaration only", "<?xml", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"declaration without a blank", "<?xml?><a/>", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"a mark's first two bytes", "\xEF\xBBx<a/>", u"file:///d.xml", false, u"UTF-8", false, 0},
      {"UTF-16LE without mark or declaration", LE("<a/>"), u"file:///d.xml", false, u"UTF-8", false, 0},
      {"binary extension, declaration", "<?xml version='1.0' encoding='windows-1252'?>", u"file:///d.zip", false,
       u"windows-1252", true, 0},
      {"empty", "", u"file:///d.xml", false, u"UTF-8", false, 0},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.What);
    // Each helper makes its own stream, so the second run does not start where the first one
    // stopped.
    for (const Detected& D : {DetectBuffered(R.Bytes, R.URL), DetectRewindable(R.Bytes, R.URL)}) {
      EXPECT_EQ(D.BOM, R.BOM);
      EXPECT_EQ(D.Encoding, R.Encoding);
      EXPECT_EQ(D.Fixed, R.Fixed);
      EXPECT_EQ(D.Where, R.Where);
    }
  }
}

TEST(EncodingDetectorTest, MissingMarkAndConflictsReachTheCaller) {
  // 16-bit text that declares a UTF-16 encoding must have a mark, even if the name gives the byte
  // order; the table above accepts the same kind of text when it declares ISO-8859-1. A conflict
  // is reported when mark and declaration name different Unicode encodings, and the message
  // repeats the declared name in its own spelling.
  struct {
    std::string Bytes;
    const char16_t* Message;
  } const Rows[] = {
      {LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), u"Mandatory BOM (Byte Order Mark) is missing."},
      {BE("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?>"), u"Mandatory BOM (Byte Order Mark) is missing."},
      {BOM8 + "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>",
       u"Character encoding conflict between BOM (UTF-8) and encoding (UTF-16LE)."},
      {BOMLE + LE("<?xml version=\"1.0\" encoding=\"utf-16be\"?>"),
       u"Character encoding conflict between BOM (UTF-16LE) and encoding (utf-16be)."},
  };
  for (const auto& R : Rows) {
    EXPECT_EQ(MessageOf<QuillException>([&] { DetectBuffered(R.Bytes); }), R.Message);
    EXPECT_EQ(MessageOf<QuillException>([&] { DetectRewindable(R.Bytes); }), R.Message);
  }
}

TEST(EncodingDetectorTest, SniffingStopsAtTheFirstBracketAndAfter1024Bytes) {
  // A declaration cut by the 1024-byte window does not parse.
  const std::string Long = "<?xml version='1.0' encoding='windows-1252'" + std::string(1100, ' ') + "?>";
  EXPECT_EQ(DetectBuffered(Long).Encoding, u"UTF-8");
  // Only the declaration is read: a later '>' cannot confuse it.
  const std::string Short = "<?xml version='1.0' encoding='windows-1252'?>" + std::string(5000, 'x');
  // This declaration ends after 45 bytes; the thousands of bytes behind it do not matter.
  EXPECT_EQ(DetectBuffered(Short).Encoding, u"windows-1252");
}

namespace {

// Takes the string's memory as it is, two bytes a unit, which is UTF-16LE on a little-endian
// machine only.
Detected DetectUTF16LE(const String& Text, const char16_t* URL, const Ref<IyFiletype>& Opened) {
  const std::string Bytes(reinterpret_cast<const char*>(Text.data()), Text.size() * 2);
  const Ref<IyRewindableInputStream> S = New<CyAnsiStringRewindableInputStream>(Bytes);
  Detected D;
  Ref<IyEncoding> E;
  CyEncodingDetectorUTF16LE::DetectEncoding(New<CyRewindableInputSource>(New<CyURL>(URL), true, S, u""), Opened, D.BOM,
                                            E, D.Fixed);
  D.Encoding = E->getName();
  return D;
}

// The state in which the editor opened the document. Its own URL is the same for all rows; the
// extension under test is the one in the row.
Ref<IyFiletype> OpenedAs(const Ref<IyEncoding>& E, bool BOM) {
  return New<CyFiletype>(New<CyURL>(u"file:///d.xml"), true, idXML, BOM, E);
}

}  // namespace

TEST(EncodingDetectorUTF16LETest, DeclarationAndOpeningFiletypeDecide) {
  // The text is held as UTF-16LE whatever the file was, so the units say nothing about the
  // encoding on disk; the declaration and the opened file type have to.
  struct {
    const char* What;
    String Text;
    const char16_t* URL;
    Ref<IyFiletype> Opened;
    // The UTF-16 encodings declared here get a mark even if the file was opened without one. UTF-8
    // keeps the mark only if the file was already opened as UTF-8, and ISO-8859-1 gets none.
    bool BOM;
    // A declared UTF-16 takes its byte order from the opened encoding and is little-endian if that
    // was UTF-8. Without a usable declaration an encoding opened with a mark is kept, while
    // UTF-16BE opened without one gives way to UTF-8.
    const char16_t* Encoding;
    // Unlike in the byte table, a declared UTF-16 counts as fixed here. A file opened as binary
    // does not, whatever it declares.
    bool Fixed;
  } const Rows[] = {
      {"UTF-16 opened as BE", u"<?xml version='1.0' encoding='UTF-16'?><a/>", u"file:///d.xml",
       OpenedAs(UTF16BEEncoding(), true), true, u"UTF-16BE", true},
      {"UTF-16 opened as UTF-8", u"<?xml version='1.0' encoding='UTF-16'?>", u"file:///d.xml",
       OpenedAs(UTF8Encoding(), false), true, u"UTF-16LE", true},
      {"UTF-16BE declared", u"<?xml version='1.0' encoding='UTF-16BE'?>", u"file:///d.xml",
       OpenedAs(UTF8Encoding(), false), true, u"UTF-16BE", true},
      {"UTF-8 keeps the opened mark", u"<?xml version='1.0' encoding='UTF-8'?>", u"file:///d.xml",
       OpenedAs(UTF8Encoding(), true), true, u"UTF-8", true},
      {"UTF-8 after UTF-16 gets no mark", u"<?xml version='1.0' encoding='UTF-8'?>", u"file:///d.xml",
       OpenedAs(UTF16LEEncoding(), true), false, u"UTF-8", true},
      {"other encoding gets no mark", u"<?xml version='1.0' encoding='ISO-8859-1'?>", u"file:///d.xml",
       OpenedAs(UTF8Encoding(), true), false, u"ISO-8859-1", true},
      {"tab after xml still parses", u"<?xml\tversion='1.0' encoding='ISO-8859-1'?>", u"file:///d.xml",
       OpenedAs(UTF8Encoding(), false), false, u"ISO-8859-1", true},
      {"no encoding, opened with mark", u"<?xml version='1.0'?>", u"file:///d.xml", OpenedAs(UTF16BEEncoding(), true),
       true, u"UTF-16BE", false},
      {"syntax error, no mark", u"<?xml version='2.0'?>", u"file:///d.xml", OpenedAs(UTF16BEEncoding(), false), false,
       u"UTF-8", false},
      {"DTD text declaration", u"<?xml encoding='windows-1252'?>", u"file:///d.dtd", OpenedAs(UTF8Encoding(), false),
       false, u"windows-1252", true},
      {"plain text", u"hello", u"file:///d.txt", OpenedAs(UTF8Encoding(), false), false, u"UTF-8", false},
      // Opened with the binary encoding: kept, whatever the units declare.
      {"opened binary", u"<?xml version='1.0' encoding='UTF-16'?>", u"file:///d.db",
       OpenedAs(New<CyBinaryEncoding>(), false), false, u"Binary", false},
      {"opened binary, no declaration", u"<r>hello</r>", u"file:///d.db", OpenedAs(New<CyBinaryEncoding>(), false),
       false, u"Binary", false},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.What);
    const Detected D = DetectUTF16LE(R.Text, R.URL, R.Opened);
    EXPECT_EQ(D.BOM, R.BOM);
    EXPECT_EQ(D.Encoding, R.Encoding);
    EXPECT_EQ(D.Fixed, R.Fixed);
    // The editor's kind check (which reads the URL's extension once for
    // the declaration and the footprint) takes the same answer.
    const std::string Bytes(reinterpret_cast<const char*>(R.Text.data()), R.Text.size() * 2);
    // Runs on a fresh stream over the same units, because the first detection has already read
    // from its own.
    const Ref<IyFiletype> F = CyFiletypeDetector::DetectInUTF16LE(
        New<CyRewindableInputSource>(New<CyURL>(R.URL), true, New<CyAnsiStringRewindableInputStream>(Bytes), u""),
        TyFiletypeDetectorOptionsType{}, foRootOnly, R.Opened);
    EXPECT_EQ(F->getBOM(), R.BOM);
    EXPECT_EQ(F->getEncoding()->getName(), R.Encoding);
    EXPECT_EQ(F->getEncodingFixed(), R.Fixed);
  }
}

TEST(EncodingDetectorTest, DefaultsAndKeyboardEncoding) {
  // Both start as true so that the false expected from the XML default is known to have been
  // written.
  bool BOM = true, Fixed = true;
  Ref<IyEncoding> E;
  CyEncodingDetector::DefaultXMLEncoding(BOM, E, Fixed);
  EXPECT_FALSE(BOM);
  // Compares the pointers: the default is the shared UTF-8 object, not merely an encoding of the
  // same name.
  EXPECT_EQ(E.get(), UTF8Encoding().get());
  EXPECT_FALSE(Fixed);
  CyEncodingDetector::DefaultTextEncoding(BOM, E, Fixed);
  // Fixed was false after the call before, so this true comes from the text default.
  EXPECT_TRUE(Fixed);
  // The tests run under C.UTF-8.
  EXPECT_EQ(CyCodePage::GetKeyboardCodePage(), 65001u);
  // The text default follows the keyboard's code page. 65001 is UTF-8, so under a locale with
  // another code page the fixed number above would not match, while this comparison is independent
  // of it.
  EXPECT_EQ(E->getCodePage(), CyCodePage::GetKeyboardCodePage());
}
