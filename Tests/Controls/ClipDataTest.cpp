// Clip data, the exchange formats and their registry: what each format
// writes, round trips through the registry, the preference order, the
// enumerator of a drag, and damaged blocks of other programs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "Controls/ClipData_y.h"
#include "Support/ClipTestSupport.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// Registering a name again yields the same number, so the tests can use this call both as a key
// for blocks and as an expected value without knowing the number itself.
UINT Registered(StringView Name) { return RegisterClipboardFormatW(Name); }

// The registry fills the out parameter and raises when no format can read the data, so a test that
// needs the clip after a failed read has to call GetDropTargetClipData itself.
Ref<IyClipData> ReadDrop(TyBlockData& Data) {
  Ref<IyClipData> Clip;
  ClipFormats()->GetDropTargetClipData(&Data, Clip);
  return Clip;
}

// Returns the raw bytes of the block, terminators included, so callers can compare them exactly.
// Only cfFormat is set in the request. An unsupported format raises before the medium is checked.
std::string Write(UINT Format, IyClipData* Clip) {
  tagFORMATETC F;
  F.cfFormat = Format;
  tagSTGMEDIUM M;
  ClipFormats()->GetDropSourceClipData(F, Clip, M);
  EXPECT_EQ(M.tymed, TYMED_HGLOBAL);
  return M.hGlobal;
}

}  // namespace

TEST(ClipData, AddKeepsTextAndRecognisesPathsAndURLs) {
  // Add sorts each string: a path also gives its file URL, a file URL also gives its path, and
  // other words go into neither list. Escaping follows the target, so "a b.xml" becomes
  // "a%20b.xml" among the URLs and keeps its space among the paths.
  Ref<IyClipData> C = New<CyClipData>();
  C->Add(u"/tmp/a b.xml");
  C->Add(u"file:///tmp/c.xml");
  C->Add(u"just words");
  C->Add(u"mailto:someone@example.org");  // no file system for the protocol
  // AddText does no sorting, so even a string that looks like a path must stay out of both lists
  // below.
  C->AddText(u"/tmp/text-only.xml");
  EXPECT_EQ(C->getText(), u"/tmp/a b.xml") << "the first string of either operation";
  EXPECT_EQ(C->getURLs(), (TyArrayOfString{u"file:///tmp/a%20b.xml", u"file:///tmp/c.xml"}));
  EXPECT_EQ(C->getPaths(), (TyArrayOfString{u"/tmp/a b.xml", u"/tmp/c.xml"}));
  EXPECT_EQ(C->getToStr(),
            u"\r\n--- URLs ---\r\nfile:///tmp/a%20b.xml\r\nfile:///tmp/c.xml\r\n\r\n--- Paths ---\r\n/tmp/a b.xml\r\n"
            u"/tmp/c.xml\r\n\r\n--- Text ---\r\n/tmp/a b.xml\r\n\r\n");
  C->Clear();
  EXPECT_TRUE(C->getIsEmpty());
  EXPECT_TRUE(C->getPaths().empty());
}

TEST(ClipFormats, PreferenceOrderAndListing) {
  // The order of these lines is the order in which a drop tries the formats, and the enumerator's
  // seven slots follow it too. Moving an entry changes which format wins when a data object offers
  // several.
  EXPECT_EQ(ClipFormats()->getToStr(),
            u"Quill - URLs - MultiURL - Unicode\r\n"
            u"UniformResourceLocatorW - SingleURL - Unicode\r\n"
            u"UniformResourceLocator - SingleURL - ANSI\r\n"
            u"CF_HDROP - MultiPath - Unicode\r\n"
            u"Quill - TextW - Text - Unicode\r\n"
            u"HTML Format - Text - Unicode\r\n"
            u"Quill - Text - Text - ANSI\r\n");
}

TEST(ClipFormats, UnknownNamesAndFormatsRaise) {
  // A format that claims no support at all. It goes into a registry of its own, so the shared one
  // that the other tests use stays as it is.
  class TyBogus final : public CyClipFormat {
   public:
    TyBogus() : CyClipFormat(CF_DIB) {}
    String getName() override { return u"Bogus"; }
    TyClipFormatSupport getSupport() override { return supNone; }
    bool getUnicode() override { return false; }
  };
  Ref<IyClipFormats> R = New<CyClipFormats>();
  try {
    R->Add(New<TyBogus>());
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Unsupported ClipFormat: \"Bogus\".");
  }
  Ref<IyClipData> C = New<CyClipData>();
  C->AddText(u"x");
  try {
    // Here the shared registry is asked for a format it has no entry for. The number is padded to
    // five places, so CF_DIB, which is 8, appears with four spaces before it.
    Write(CF_DIB, C.get());
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Unsupported FormatEtc: \"[    8 - CF_DIB].");
  }
  EXPECT_EQ(ClipboardFormatDisplayName(Registered(u"HTML Format")),
            FormatText(u"[%5d - HTML Format]", {static_cast<Integer>(Registered(u"HTML Format"))}));
  // 0xBFFF is 49151, one below the range that Windows gives to registered names, so no name is
  // found and the part after the dash stays empty.
  EXPECT_EQ(ClipboardFormatDisplayName(0xBFFF), u"[49151 - ]");
}

TEST(ClipFormats, EnumeratorOffersWhatTheClipDataCanWrite) {
  // A format that cannot write the clip data keeps its slot with the number 0, so the position in
  // the result shows which writer refused.
  auto Numbers = [](IyClipData* C) {
    std::vector<UINT> N;
    for (const tagFORMATETC& F : ClipFormats()->OpenEnumFormatEtc(C)) N.push_back(F.cfFormat);
    return N;
  };
  Ref<IyClipData> C = New<CyClipData>();
  EXPECT_EQ(Numbers(C.get()), std::vector<UINT>(7, 0u)) << "empty: every writer refuses";
  C->AddText(u"words");
  EXPECT_EQ(Numbers(C.get()), (std::vector<UINT>{0, 0, 0, 0, CF_UNICODETEXT, 0, CF_TEXT}));
  C->Clear();
  C->Add(u"/tmp/x.xml");
  // Add also set the text, so the two text slots are filled beside the URL and path slots. The
  // sixth slot, HTML, stays 0 even now.
  EXPECT_EQ(Numbers(C.get()),
            (std::vector<UINT>{Registered(u"Quill - URLs"), Registered(u"UniformResourceLocatorW"),
                               Registered(u"UniformResourceLocator"), CF_HDROP, CF_UNICODETEXT, 0, CF_TEXT}));
  auto Enum = New<CyEnumFormatEtc>(C);
  tagFORMATETC Entries[5];
  // Starts at a value that no call should return, so a Next that left the count untouched would be
  // noticed.
  uint32_t Fetched = 9;
  EXPECT_EQ(Enum->Next(5, Entries, &Fetched), S_OK);
  EXPECT_EQ(Fetched, 1u) << "one entry per call";
  // The first call took one of the seven entries and these six take the rest, so the next call has
  // nothing left and reports S_FALSE with a count of 0.
  for (int I = 0; I < 6; ++I) Enum->Next(1, Entries, &Fetched);
  EXPECT_EQ(Enum->Next(1, Entries, &Fetched), S_FALSE);
  EXPECT_EQ(Fetched, 0u);
  EXPECT_EQ(Enum->Reset(), S_OK);
  EXPECT_EQ(Enum->Next(1, Entries, &Fetched), S_OK);
  EXPECT_EQ(Entries[0].cfFormat, Registered(u"Quill - URLs"));
}

TEST(ClipFormats, BlocksOfEachWriter) {
  Ref<IyClipData> C = New<CyClipData>();
  C->Add(u"/tmp/\u00e9.xml");
  const String URL = u"file:///tmp/%C3%A9.xml";
  EXPECT_EQ(Write(Registered(u"Quill - URLs"), C.get()), Wide(URL + u"\n\n")) << "the URL, two line feeds, no zero";
  EXPECT_EQ(Write(Registered(u"UniformResourceLocatorW"), C.get()), Wide(URL + u'\0'));
  EXPECT_EQ(Write(Registered(u"UniformResourceLocator"), C.get()), std::string("file:///tmp/%C3%A9.xml") + '\0');
  std::string Drop = Write(CF_HDROP, C.get());
  // A header of 20 bytes, two bytes for each UTF-16 unit of the path and its zero, then two for
  // the zero that closes the list. With 10 units in the path that is 20 + 22 + 2 = 44.
  ASSERT_EQ(Drop.size(), 20 + 2 * (std::u16string(u"/tmp/\u00e9.xml").size() + 1) + 2);
  uint32_t Offset, WideFlag;
  // The header fields are copied out because the string's bytes carry no promise of alignment. The
  // offset of the names is at byte 0 and the flag for wide characters at byte 16.
  std::memcpy(&Offset, Drop.data(), 4);
  std::memcpy(&WideFlag, Drop.data() + 16, 4);
  EXPECT_EQ(Offset, 20u);
  EXPECT_EQ(WideFlag, 0xFFFFFFFFu);
  EXPECT_EQ(Drop.substr(20), Wide(String(u"/tmp/\u00e9.xml") + u'\0' + u'\0'));
  // The text keeps the first string added, so without clearing, the path from above would be
  // written instead of the new words.
  C->Clear();
  C->AddText(u"caf\u00e9 \u20ac \u65e5");
  EXPECT_EQ(Write(CF_UNICODETEXT, C.get()), Wide(String(u"caf\u00e9 \u20ac \u65e5") + u'\0'));
  EXPECT_EQ(Write(CF_TEXT, C.get()), std::string("caf\xe9 \x80 ?") + '\0') << "outside the code page: ?";
}

// What a drag of the system writes, a drop of the system reads back, format
// by format (each data object offers that one format alone).
TEST(ClipFormats, EveryFormatRoundTrips) {
  Ref<IyClipData> Source = New<CyClipData>();
  Source->Add(u"/tmp/one.xml");
  Source->Add(u"/tmp/two \u00e4.xml");
  struct Case {
    UINT Format;
    TyArrayOfString URLs;
    String Text;
  };
  const TyArrayOfString Both{u"file:///tmp/one.xml", u"file:///tmp/two%20%C3%A4.xml"};
  // The list formats carry both files, the single URL formats only the first. Blocks with URLs or
  // paths come back with the first URL as text, while the text formats give plain text and no
  // URLs, even for a path.
  const Case Cases[] = {{Registered(u"Quill - URLs"), Both, u"file:///tmp/one.xml"},
                        {CF_HDROP, Both, u"file:///tmp/one.xml"},
                        {Registered(u"UniformResourceLocatorW"), {Both[0]}, Both[0]},
                        {Registered(u"UniformResourceLocator"), {Both[0]}, Both[0]},
                        {CF_UNICODETEXT, {}, u"/tmp/one.xml"},
                        {CF_TEXT, {}, u"/tmp/one.xml"}};
  for (const Case& C : Cases) {
    TyBlockData Data;
    Data.Blocks[C.Format] = Write(C.Format, Source.get());
    Ref<IyClipData> Read = ReadDrop(Data);
    EXPECT_EQ(Read->getURLs(), C.URLs) << CharToUTF8Lenient(ClipboardFormatDisplayName(C.Format));
    EXPECT_EQ(Read->getText(), C.Text) << CharToUTF8Lenient(ClipboardFormatDisplayName(C.Format));
  }
}

TEST(ClipFormats, DropsTakeThePreferredFormat) {
  TyBlockData Files;
  Files.Blocks[CF_HDROP] = MakeDropFilesBlock({u"/tmp/f.xml"});
  Files.Blocks[CF_UNICODETEXT] = Wide(String(u"text") + u'\0');
  EXPECT_EQ(ReadDrop(Files)->getURLs(), (TyArrayOfString{u"file:///tmp/f.xml"}));

  TyBlockData Link;
  Link.Blocks[Registered(u"UniformResourceLocatorW")] = Wide(String(u"file:///tmp/l.xml") + u'\0');
  Link.Blocks[CF_UNICODETEXT] = Wide(String(u"text") + u'\0');
  EXPECT_EQ(ReadDrop(Link)->getURLs(), (TyArrayOfString{u"file:///tmp/l.xml"}));

  TyBlockData Ansi;
  // The ANSI bytes are decoded with the same code page the writer uses: 0x80 is the euro sign and
  // 0xE4 is "ä".
  Ansi.Blocks[CF_TEXT] = std::string("\x80 5\xe4") + '\0';
  EXPECT_EQ(ReadDrop(Ansi)->getText(), u"\u20ac 5\u00e4");

  // Unicode text comes before HTML.
  TyBlockData Page;
  Page.Blocks[Registered(u"HTML Format")] = "<!--StartFragment-->b<!--EndFragment-->";
  Page.Blocks[CF_UNICODETEXT] = Wide(String(u"plain") + u'\0');
  EXPECT_EQ(ReadDrop(Page)->getText(), u"plain");
}

TEST(ClipFormats, HTMLFragments) {
  // The fragment runs from the first start marker to the last end marker, so inner markers stay in
  // the text. Reading stops at a zero byte, which is why the last case gives "cut" although
  // another end marker follows. A missing marker gives empty text, not a refusal.
  const std::pair<std::string, String> Cases[] = {
      {"Version:0.9\r\n<html><!--StartFragment-->\xc3\xa4<b>x</b><!--EndFragment--></html>", u"\u00e4<b>x</b>"},
      {"a<!--StartFragment-->1<!--EndFragment-->2<!--StartFragment-->3<!--EndFragment-->z",
       u"1<!--EndFragment-->2<!--StartFragment-->3"},
      {"<html>no markers</html>", u""},
      {"<!--StartFragment-->only the start", u""},
      {std::string("<!--StartFragment-->cut<!--EndFragment-->") + '\0' + "<!--EndFragment-->", u"cut"}};
  for (const auto& [Block, Fragment] : Cases) {
    TyBlockData Data;
    Data.Blocks[Registered(u"HTML Format")] = Block;
    Ref<IyClipData> C = ReadDrop(Data);
    EXPECT_EQ(C->getText(), Fragment) << Block;
    EXPECT_TRUE(C->getURLs().empty());
  }
}

TEST(ClipFormats, URLListBlocks) {
  TyBlockData Two;
  // Each URL ends with a line feed and an empty line ends the list, so what follows it is not
  // read.
  Two.Blocks[Registered(u"Quill - URLs")] = Wide(u"file:///a\nfile:///b\n\nfile:///ignored\n\n");
  EXPECT_EQ(ReadDrop(Two)->getURLs(), (TyArrayOfString{u"file:///a", u"file:///b"}));
  TyBlockData Empty;
  Empty.Blocks[Registered(u"Quill - URLs")] = Wide(u"\nfile:///a\n\n");
  Empty.Blocks[CF_TEXT] = std::string("fallback") + '\0';
  Ref<IyClipData> C = ReadDrop(Empty);
  EXPECT_TRUE(C->getURLs().empty()) << "a block that starts with a line feed gives none";
  EXPECT_TRUE(C->getText().empty()) << "and it still was the format read";
}

// Damaged blocks of another program: each is read only within its size;
// one that does not fit gives way to the next format (here the ANSI text).
TEST(ClipFormats, DamagedForeignBlocksGiveWayToTheNextFormat) {
  std::string BadOffset(20, '\0');
  // Sets the lowest byte of the offset, which then points to byte 100 of a block that has only 20.
  BadOffset[0] = 100;  // names beyond the block
  std::string Unended = MakeDropFilesBlock({u"/tmp/a"});
  // Four bytes are two UTF-16 units, as much as the zero after the path and the zero that closes
  // the list.
  Unended.resize(Unended.size() - 4);  // the list runs past the end
  std::string Short(12, '\0');
  const struct {
    const char* Name;
    UINT Format;
    std::string Block;
  } Cases[] = {
      {"URL list of odd size", Registered(u"Quill - URLs"), Wide(u"file:///a\n\n") + "x"},
      {"URL list without its last line feed", Registered(u"Quill - URLs"), Wide(u"file:///a\n")},
      {"URL list without any line feed", Registered(u"Quill - URLs"), Wide(u"file:///a")},
      {"wide URL shorter than its terminator", Registered(u"UniformResourceLocatorW"), std::string(1, '\0')},
      {"wide URL of odd size", Registered(u"UniformResourceLocatorW"), Wide(String(u"file:///a") + u'\0') + "x"},
      {"wide URL without terminator", Registered(u"UniformResourceLocatorW"), Wide(u"file:///a")},
      {"ANSI URL without terminator", Registered(u"UniformResourceLocator"), "file:///a"},
      {"drop files shorter than the header", CF_HDROP, Short},
      {"drop files with the names outside", CF_HDROP, BadOffset},
      {"drop files whose list runs past the end", CF_HDROP, Unended},
      {"wide text without terminator", CF_UNICODETEXT, Wide(u"abc")},
      {"wide text of odd size", CF_UNICODETEXT, Wide(String(u"abc") + u'\0') + "x"},
      {"empty wide text block", CF_UNICODETEXT, ""},
      {"HTML that is not UTF-8", Registered(u"HTML Format"), "<!--StartFragment-->\xff<!--EndFragment-->"},
  };
  for (const auto& C : Cases) {
    TyBlockData Data;
    Data.Blocks[C.Format] = C.Block;
    // ANSI text is last in the preference order, so it is reached only after the damaged format
    // has been refused.
    Data.Blocks[CF_TEXT] = std::string("fallback") + '\0';
    Ref<IyClipData> Read = ReadDrop(Data);
    EXPECT_EQ(Read->getText(), u"fallback") << C.Name;
    EXPECT_TRUE(Read->getURLs().empty()) << C.Name;
  }
  TyBlockData Nothing;
  // The last format in the order refuses this block as well, so there is nothing to fall back on
  // and the read raises.
  Nothing.Blocks[CF_TEXT] = "no terminator";
  Ref<IyClipData> Clip;
  try {
    ClipFormats()->GetDropTargetClipData(&Nothing, Clip);
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Unsupported DataObject.");
  }
  ASSERT_TRUE(Clip) << "the new clip data was handed out first";
  EXPECT_TRUE(Clip->getIsEmpty());
}
