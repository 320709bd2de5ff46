// The PO catalogue: reading, writing, the entry rules, merging files, and
// agreement with gettext's own tools (msgfmt -c accepts what the catalogue
// writes in UTF-8; what msgcat writes reads).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "IO/PathSyntax_y.h"
#include "Localization/PO_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

namespace {

Ref<CyPO> POOf(StringView Text) {
  auto PO = New<CyPO>();
  PO->setText(Text);
  return PO;
}

String MessageOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) {
    return E.Message();
  }
  return u"(no error)";
}

void WriteBytes(const std::filesystem::path& P, const std::string& Bytes) {
  std::ofstream(P, std::ios::binary) << Bytes;
}

std::string ReadBytes(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

Ref<IyURL> URLOf(const std::filesystem::path& P) {
  return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(P.string())));
}

void WriteUTF8(const Ref<IyPO>& PO, const std::filesystem::path& P) {
  std::string Bytes;
  {
    void* Block = nullptr;
    Int64 Count = 0, Size = 0;
    {
      auto Out = New<CyMemoryOutputStream>(Block, Count, Size);
      PO->WriteToOutputStream(Out, 65001, opEmpty | opText);
    }
    Bytes.assign(static_cast<const char*>(Block), static_cast<size_t>(Count));
    free(Block);
  }
  WriteBytes(P, Bytes);
}

}  // namespace

TEST(POCatalogue, ReadsContinuationsEscapesAndWritesThemBackInMsgIDOrder) {
  String Text =
      u"# translator\r\n#, fuzzy\r\nmsgid \"Zebra\"\r\nmsgstr \"Zebra DE\"\r\n\r\n"
      u"msgid \"\"\r\n\"Line one\\n\"\r\n\"Line two\\n\"\r\n\"\"\r\nmsgstr \"\"\r\n\"Zeile eins\\n\"\r\n"
      u"\"Zeile zwei\\n\"\r\n\r\n"
      u"msgid \"Tab\\tand \\\"quoted\\\" \\\\t\"\r\nmsgstr \"\"\r\n";
  auto PO = POOf(Text);
  ASSERT_EQ(PO->getCount(), 3);
  // Ordinal order: "L" < "T" < "Z".
  EXPECT_EQ(PO->getMsgIDByIndex(0), u"Line one\r\nLine two\r\n");
  EXPECT_EQ(PO->getMsgStrByIndex(0), u"Zeile eins\r\nZeile zwei\r\n");
  // \t stays a backslash and a t; \" a quote; \\ one backslash.
  EXPECT_EQ(PO->getMsgIDByIndex(1), u"Tab\\tand \"quoted\" \\t");
  EXPECT_EQ(PO->getMsgPropertiesByIndex(2), u"# translator\r\n#, fuzzy\r\n");
  EXPECT_TRUE(PO->getMsgStrFuzzyByIndex(2));
  EXPECT_FALSE(PO->getMsgStrFuzzyByIndex(0));

  String Expected =
      u"msgid \"\"\r\n\"Line one\\n\"\r\n\"Line two\\n\"\r\n\"\"\r\nmsgstr \"\"\r\n\"Zeile eins\\n\"\r\n"
      u"\"Zeile zwei\\n\"\r\n\r\n"
      u"msgid \"Tab\\\\tand \\\"quoted\\\" \\\\t\"\r\nmsgstr \"\"\r\n\r\n"
      u"# translator\r\n#, fuzzy\r\nmsgid \"Zebra\"\r\nmsgstr \"Zebra DE\"\r\n";
  EXPECT_EQ(PO->getText(), Expected);
  // And that text reads back to the same rows and writes the same text.
  EXPECT_EQ(POOf(Expected)->getText(), Expected);
  // Only the translated rows, only the untranslated ones.
  EXPECT_EQ(PO->WriteText(opEmpty), u"msgid \"Tab\\\\tand \\\"quoted\\\" \\\\t\"\r\nmsgstr \"\"\r\n\r\n");
}

TEST(POCatalogue, TakesLFAndLoneCRLineEndsAsGettextWritesThem) {
  for (String Break : {u"\n", u"\r", u"\r\n"}) {
    String Text = u"# c" + Break + u"msgid \"\"" + Break + u"\"a\\n\"" + Break + u"\"b\"" + Break + u"msgstr \"x\\n\"" +
                  Break + u"\"y\"" + Break + Break + u"msgid \"c\"" + Break + u"msgstr \"d\"" + Break;
    auto PO = POOf(Text);
    ASSERT_EQ(PO->getCount(), 2);
    EXPECT_EQ(PO->getMsgStrByMsgID(u"a\nb"), u"x\r\ny");  // the lookup normalises its line breaks
    EXPECT_EQ(PO->getMsgStrByMsgID(u"c"), u"d");
  }
}

TEST(POCatalogue, EmptyAndSingleRowCataloguesWriteNoBlankLines) {
  EXPECT_EQ(New<CyPO>()->getText(), u"");
  auto PO = POOf(u"msgid \"a\"\r\nmsgstr \"b\"\r\n");
  EXPECT_EQ(PO->getText(), u"msgid \"a\"\r\nmsgstr \"b\"\r\n");
}

TEST(POCatalogue, UnsupportedAndMalformedLinesRaiseWithTheLine) {
  struct {
    const char16_t* Text;
    const char16_t* Message;
  } Cases[] = {
      {u"msgctxt \"menu\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n", u"PO syntax error:\r\nmsgctxt \"menu\""},
      {u"msgid \"a\"\r\nmsgid_plural \"as\"\r\nmsgstr \"b\"\r\n", u"PO syntax error:\r\nmsgid_plural \"as\""},
      {u"msgid \"a\"\r\nmsgstr[0] \"b\"\r\n", u"PO syntax error:\r\nmsgstr[0] \"b\""},
      {u"msgid \"a\"\r\n  msgstr \"b\"\r\n", u"PO syntax error:\r\n  msgstr \"b\""},
      {u"msgid \"a\r\nmsgstr \"b\"\r\n", u"PO syntax error:\r\nmsgid \"a"},
      // A byte-order mark makes the first line unknown.
      {u"\uFEFFmsgid \"a\"\r\nmsgstr \"b\"\r\n", u"PO syntax error:\r\n\uFEFFmsgid \"a\""},
  };
  for (const auto& C : Cases) EXPECT_EQ(MessageOf([&] { POOf(C.Text); }), C.Message) << String(C.Text).size();
}

TEST(POCatalogue, ValidationRules) {
  struct {
    const char16_t* MsgID;
    const char16_t* MsgStr;
    const char16_t* Message;  // nil: accepted
  } Cases[] = {
      {u"Open %s", u"%s öffnen", nullptr},
      {u"Line %d of %s", u"%s: %d",
       u"PO syntax error:\r\nParameters are not the same\r\nMsgID=\"Line %d of %s\" "
       u"(%d%s)\r\nMsgStr=\"%s: %d\" (%s%d)"},
      {u"Open %s", u"Öffnen %d",
       u"PO syntax error:\r\nParameters are not the same\r\nMsgID=\"Open %s\" (%s)\r\n"
       u"MsgStr=\"Öffnen %d\" (%d)"},
      {u"&Open", u"", u"PO syntax error:\r\n& not allowed\r\n&Open"},
      {u"Open", u"Ö&ffnen", u"PO syntax error:\r\n& not allowed\r\nÖ&ffnen"},
      {u"a\\qb", u"", u"PO syntax error:\r\nIllegal escape\r\na\\qb"},
      {u"a\\", u"", u"PO syntax error:\r\nIllegal escape\r\na\\"},
      {u"a\\x{FFFD}b\\t", u"c\\x{FFFD}d\\t", nullptr},
      {u"a\\tb", u"c d",
       u"PO syntax error:\r\nParameters are not the same\r\nMsgID=\"a\\tb\" (\\)\r\nMsgStr=\"c d\" ()"},
      {u"a  b", u"c d", u"PO syntax error:\r\nDouble whitespace is not allowed\r\nMsgID=\"a  b\"\r\nMsgStr=\"c d\""},
      {u"a b", u"c  d", u"PO syntax error:\r\nDouble whitespace is not allowed\r\nMsgID=\"a b\"\r\nMsgStr=\"c  d\""},
      {u"a  b", u"", nullptr},
      {u"[RUNTIME]", u"", u"PO syntax error:\r\n[...] reserved for run-time: \"[RUNTIME]\""},
      {u"[x", u"y", nullptr},
      {u"", u"&header  \\q", nullptr},  // the header is not checked
  };
  for (const auto& C : Cases) {
    auto PO = New<CyPO>();
    String Got = MessageOf([&] { PO->Insert(C.MsgID, u"", C.MsgStr); });
    if (C.Message) {
      EXPECT_EQ(Got, C.Message);
      EXPECT_EQ(PO->getCount(), 0);
    } else {
      EXPECT_EQ(Got, u"(no error)") << String(C.MsgID).size();
      EXPECT_EQ(PO->getCount(), 1);
    }
  }
}

TEST(POCatalogue, MergeRulesConflictsInEitherOrderAndHeaders) {
  auto PO = New<CyPO>();
  PO->Insert(u"Open", u"# a\r\n", u"Öffnen");
  // The same translation again replaces the properties.
  PO->Insert(u"Open", u"# b\r\n", u"Öffnen");
  EXPECT_EQ(PO->getMsgPropertiesByMsgID(u"Open"), u"# b\r\n");
  // A different one, an empty one included, is a conflict; the row stays.
  EXPECT_EQ(MessageOf([&] { PO->Insert(u"Open", u"", u"Aufmachen"); }),
            u"PO syntax error:\r\nConflict: Open - Öffnen or Aufmachen");
  EXPECT_EQ(MessageOf([&] { PO->Insert(u"Open", u"", u""); }), u"PO syntax error:\r\nConflict: Open - Öffnen or ");
  EXPECT_EQ(PO->getMsgStrByMsgID(u"Open"), u"Öffnen");
  // The reverse order: the untranslated row is filled.
  PO->Insert(u"Close", u"", u"");
  PO->Insert(u"Close", u"", u"Schließen");
  EXPECT_EQ(PO->getMsgStrByMsgID(u"Close"), u"Schließen");
  // Two headers: the first non-empty one stays.
  PO->Insert(u"", u"", u"Language: de\r\n");
  PO->Insert(u"", u"", u"Language: fr\r\n");
  EXPECT_EQ(PO->getMsgStrByIndex(0), u"Language: de\r\n");
  // Lookups of a missing msgid raise; Remove takes the msgid as given.
  EXPECT_EQ(MessageOf([&] { PO->getMsgStrByMsgID(u"Save"); }), u"PO error:\r\nCannot find: \"Save\"");
  PO->Remove(u"Close");
  PO->Remove(u"Nothing");
  EXPECT_EQ(PO->getCount(), 2);
}

TEST(POCatalogue, FuzzyFlagOnlyWhenItFollowsTheComma) {
  auto PO = POOf(
      u"#, fuzzy, c-format\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"
      u"#, c-format, fuzzy\r\nmsgid \"c\"\r\nmsgstr \"d\"\r\n");
  EXPECT_TRUE(PO->getMsgStrFuzzyByMsgID(u"a"));
  EXPECT_FALSE(PO->getMsgStrFuzzyByMsgID(u"c"));
}

TEST(POCatalogue, MergingFilesKeepsEverythingWhenAFileIsDamaged) {
  TyTempFolder Dir;
  WriteBytes(Dir / "one.po",
             "msgid \"Open\"\r\nmsgstr \"\xC3\x96"
             "ffnen\"\r\n\r\nmsgid \"Save\"\r\nmsgstr \"\"\r\n");
  WriteBytes(Dir / "two.po",
             "msgid \"Save\"\nmsgstr \"Speichern\"\n\nmsgid \"Open\"\nmsgstr \"\xC3\x96"
             "ffnen\"\n");
  WriteBytes(Dir / "broken.po", "msgid \"New\"\r\nmsgstr \"Neu\"\r\n\r\nmsgid \"Quit\"\r\nbroken line\r\n");
  WriteBytes(Dir / "bad-utf8.po", "msgid \"New\"\r\nmsgstr \"Ne\xFF\"\r\n");
  WriteBytes(Dir / "conflict.po", "msgid \"Open\"\r\nmsgstr \"Aufmachen\"\r\n");
  auto PO = New<CyPO>();
  PO->Insert(URLOf(Dir / "one.po"));
  PO->Insert(URLOf(Dir / "two.po"));
  ASSERT_EQ(PO->getCount(), 2);
  EXPECT_EQ(PO->getMsgStrByMsgID(u"Save"), u"Speichern");
  for (const char* Name : {"broken.po", "bad-utf8.po", "missing.po"}) {
    EXPECT_NE(MessageOf([&] { PO->Insert(URLOf(Dir / Name)); }), u"(no error)") << Name;
    EXPECT_EQ(PO->getCount(), 2) << Name;  // nothing of the damaged file came in, nothing went
  }
  EXPECT_EQ(MessageOf([&] { PO->Insert(URLOf(Dir / "broken.po")); }), u"PO syntax error:\r\nbroken line");
  EXPECT_EQ(MessageOf([&] { PO->Insert(URLOf(Dir / "conflict.po")); }),
            u"PO syntax error:\r\nConflict: Open - Öffnen or Aufmachen");
  EXPECT_EQ(PO->getMsgStrByMsgID(u"Open"), u"Öffnen");
  PO->Remove(URLOf(Dir / "two.po"));
  EXPECT_EQ(PO->getCount(), 0);
}

// gettext's checker accepts what the catalogue writes in UTF-8, and reads it
// back to the same rows; a file msgcat wrote (LF ends, wrapped lines) reads.
TEST(POCatalogue, AgreesWithGettextTools) {
  if (std::system("command -v msgfmt >/dev/null && command -v msgcat >/dev/null") != 0)
    GTEST_SKIP() << "gettext is not installed (scripts/install-deps.sh installs it)";
  TyTempFolder Dir;
  auto PO = New<CyPO>();
  PO->Insert(u"", u"",
             u"MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
             u"Content-Transfer-Encoding: 8bit\r\nLanguage: de\r\n");
  PO->Insert(u"Open %s", u"#: Files\r\n", u"%s öffnen");
  PO->Insert(u"Two\r\nlines\r\n", u"", u"Zwei\r\nZeilen\r\n");
  PO->Insert(u"Quote \" and tab\\t", u"", u"Anführung \" und Tab\\t");
  PO->Insert(u"Untranslated", u"", u"");
  WriteUTF8(PO, Dir / "de.po");
  std::string Check = "msgfmt -c -o /dev/null '" + (Dir / "de.po").string() + "' 2>'" + (Dir / "err").string() + "'";
  EXPECT_EQ(std::system(Check.c_str()), 0) << ReadBytes(Dir / "err");
  auto Back = New<CyPO>();
  Back->Insert(URLOf(Dir / "de.po"));
  EXPECT_EQ(Back->getText(), PO->getText());

  // msgcat wraps long values and writes LF: the result still reads, equal.
  std::string Cat = "msgcat -w 20 -o '" + (Dir / "cat.po").string() + "' '" + (Dir / "de.po").string() + "'";
  ASSERT_EQ(std::system(Cat.c_str()), 0);
  auto FromCat = New<CyPO>();
  FromCat->Insert(URLOf(Dir / "cat.po"));
  ASSERT_EQ(FromCat->getCount(), PO->getCount());
  for (Integer I = 0; I < PO->getCount(); ++I) {
    EXPECT_EQ(FromCat->getMsgIDByIndex(I), PO->getMsgIDByIndex(I));
    EXPECT_EQ(FromCat->getMsgStrByIndex(I), PO->getMsgStrByIndex(I));
  }
}
