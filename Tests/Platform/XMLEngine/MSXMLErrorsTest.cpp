/*
 * Checks how parse errors and raised engine errors are turned into error records, and how those
 * records are cleaned, shown, compared and wrapped again. A fake parse error supplies chosen raw
 * values through the DOM interface, so that no document has to be parsed. The record factories
 * read it and keep a cleaned reason, a converted URL and a position. The later tests put such
 * records behind the general error model and then behind a parse-error interface, which closes the
 * circle. Texts are mostly compared exactly, so spaces, line breaks and final periods matter.
 */
#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "System/Utf_y.h"
#include "XML/MSXMLErrs_y.h"
#include "XML/XMLDOMWrappers_y.h"

namespace {

// A parse error with the given values; Fail makes every member raise.
class CyFakeParseError final : public CyObject, public virtual IXMLDOMParseError2 {
 public:
  CyFakeParseError(String URL, String Reason, Integer Line, Integer Linepos, Integer Code = 0x0C00CE50)
      : _URL(std::move(URL)), _Reason(std::move(Reason)), _Line(Line), _Linepos(Linepos), _Code(Code) {}
  // Looked up by Check at each call, so it can be set after construction. The code, line, column,
  // reason and URL getters call Check; the other getters answer even while it is set.
  bool Fail = false;
  // Entries handed out by Get_allErrors. Fill it before a record is built from this error; left
  // empty, it gives a collection of length 0.
  std::vector<Ref<IXMLDOMParseError2>> All;
  Integer Get_errorCode() override {
    Check();
    return _Code;
  }
  Integer Get_filepos() override { return 0; }
  Integer Get_line() override {
    Check();
    return _Line;
  }
  Integer Get_linepos() override {
    Check();
    return _Linepos;
  }
  String Get_reason() override {
    Check();
    return _Reason;
  }
  String Get_srcText() override { return String(); }
  String Get_url() override {
    Check();
    return _URL;
  }
  String Get_errorXPath() override { return u"/a/b"; }
  // Defined below CyFakeCollection, because New needs the complete class.
  Ref<IXMLDOMParseErrorCollection> Get_allErrors() override;
  // Index 0 gives "p0" and index 1 gives "p1", which matches the count of 2 below.
  String errorParameters(Integer I) override { return FormatText(u"p%d", {I}); }
  Integer Get_errorParametersCount() override { return 2; }

 private:
  void Check() {
    if (Fail) throw EXMLEngineError(u"gone", -1);
  }
  String _URL, _Reason;
  Integer _Line, _Linepos, _Code;
};
class CyFakeCollection final : public CyObject, public virtual IXMLDOMParseErrorCollection {
 public:
  explicit CyFakeCollection(std::vector<Ref<IXMLDOMParseError2>> I) : _I(std::move(I)) {}
  // An index outside the list raises std::out_of_range instead of reading past the end.
  Ref<IXMLDOMParseError2> Get_item(Integer Index) override { return _I.at(Index); }
  Integer Get_length() override { return Integer(_I.size()); }
  std::vector<Ref<IXMLDOMParseError2>> _I;
};
// The list is copied at each call, so entries added later do not show up in a collection already
// handed out.
Ref<IXMLDOMParseErrorCollection> CyFakeParseError::Get_allErrors() { return New<CyFakeCollection>(All); }

// Turns text into UTF-8 so that a failed comparison prints readable strings.
std::string U8(StringView S) { return CharToUTF8Lenient(S); }

TEST(MSXMLErrorsTest, RecordFromParseError) {
  // The stock failure text is fetched rather than spelled out, so the cases hold whatever its
  // wording is.
  const String F = EFailMessage();
  struct TyCase {
    const char16_t* URL;
    String Reason;
    Integer Line, Linepos;
    const char16_t* WantURL;
    String WantReason;
    Integer WantLine, WantLinepos;
  } Cases[] = {
      {u"", u"One sentence.\r\n", 3, 7, u"file:///c.xml", u"One sentence.", 3, 7},
      {u"file:///c.xml", F + u"\r\nOne  sentence.\r\n", 0, 0, u"file:///c.xml", u"One sentence.", -1, -1},
      {u"file:///other/x%20y.xml", u"no line break", 1, 1, u"file:///other/x%20y.xml", F, 1, 1},
      {u"http://h/x.xml", u"a\r\nb\r\ntail", 1, 2, u"http://h/x.xml", u"a b", 1, 2},
      {u"internalprotocolthreeslashes://d/x.xml", u"at internalprotocolthreeslashes://d/x.xml\r\n", 1, 2,
       u"file:///d/x.xml", u"at file:///d/x.xml", 1, 2},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(U8(C.Reason));
    Ref<CyFakeParseError> P = New<CyFakeParseError>(C.URL, C.Reason, C.Line, C.Linepos);
    Ref<IyXMLError> E = CyXMLError::Create_FFF(u"file:///c.xml", Ref<IXMLDOMParseError>(P));
    EXPECT_EQ(U8(E->getURL()), U8(C.WantURL));
    EXPECT_EQ(U8(E->getReason()), U8(C.WantReason));
    EXPECT_EQ(E->getLine(), C.WantLine);
    EXPECT_EQ(E->getLinepos(), C.WantLinepos);
    // The list exists even when the parse error has no entries, so its count can be read without a
    // null check.
    ASSERT_TRUE(E->getMSXMLErrors());
    EXPECT_EQ(E->getMSXMLErrors()->getCount(), 0);
  }
  // A parse error that cannot be read gives the fallback record.
  Ref<CyFakeParseError> Broken = New<CyFakeParseError>(u"u", u"r\r\n", 1, 1);
  // Set before Create_FFF, which then meets the exception while reading and must not let it
  // escape.
  Broken->Fail = true;
  Ref<IyXMLError> E = CyXMLError::Create_FFF(u"file:///c.xml", Ref<IXMLDOMParseError>(Broken));
  // The URL is the one passed in, not the fake's "u".
  EXPECT_EQ(E->getURL(), u"file:///c.xml");
  // The fallback reason keeps its line break, whereas the reasons read above lose theirs.
  EXPECT_EQ(E->getReason(), F + u"\r\n");
  EXPECT_EQ(E->getReasonCode(), -1);
}

TEST(MSXMLErrorsTest, EntriesOfTheAllErrorsList) {
  // The code is 0xC00CE014 taken as a signed 32-bit number, which is why the reason ID below
  // prints that hexadecimal form.
  Ref<CyFakeParseError> Entry = New<CyFakeParseError>(u"file:///a.xml", u"  two   words \r\n", 0, 5, -1072898028);
  Ref<IyMSXMLError> M = New<CyMSXMLError>(Ref<IXMLDOMParseError2>(Entry));
  EXPECT_EQ(M->getReason(), u"two words");
  EXPECT_EQ(M->getLine(), -1);
  EXPECT_EQ(M->getLinepos(), 5);
  EXPECT_EQ(M->getReasonID(), u"0xC00CE014");
  // The separator follows each parameter, the last one included.
  EXPECT_EQ(M->getReasonParameters()->getText(u","), u"p0,p1,");
  EXPECT_EQ(M->getXPath(), u"/a/b");
  EXPECT_EQ(M->getSeverity(), sevError);
  // Reason cleaning of the two records.
  EXPECT_EQ(New<CyMSXMLError>(u"", u" \t ", sevError, 1, 1, nullptr, u"")->getReason(), EFailMessage());
  // Create_CCC shrinks runs of white space to one space but does not trim, so a blank reason stays
  // " " and only an empty one gets the stock text. The list entry above trims first, so there a
  // blank reason counts as empty.
  EXPECT_EQ(CyXMLError::Create_CCC(u"", 1, 1, u" \t ", 1)->getReason(), u" ");
  EXPECT_EQ(CyXMLError::Create_CCC(u"", 1, 1, u"  a  ", 1)->getReason(), u" a ");
  EXPECT_EQ(CyXMLError::Create_CCC(u"", 1, 1, u"", 1)->getReason(), EFailMessage());
  // Text put in through the format arguments is not compacted: the break and the space after it
  // survive.
  EXPECT_EQ(CyXMLError::Create_DDD(u"", u"%s", {u"a\r\n b"})->getReason(), u"a\r\n b");
}

TEST(MSXMLErrorsTest, EachEntryOfTheAllErrorsListNamesItsOwnDocument) {
  // Entries of one list in runs of one URL and single ones between: each
  // entry's URL is converted from its own, never taken from the one before.
  const char16_t* URLs[] = {u"file:///a%20b.xml",
                            u"file:///a%20b.xml",
                            u"internalprotocolthreeslashes://d/x.xml",
                            u"",
                            u"file:///a%20b.xml",
                            u"file:///e.dtd",
                            u"file:///e.dtd",
                            u""};
  const char16_t* Want[] = {u"file:///a%20b.xml", u"file:///a%20b.xml", u"file:///d/x.xml", u"",
                            u"file:///a%20b.xml", u"file:///e.dtd",     u"file:///e.dtd",   u""};
  Ref<CyFakeParseError> First = New<CyFakeParseError>(u"file:///a%20b.xml", u"first\r\n", 1, 1);
  // An entry with an empty URL follows a converted one at index 3 and a plain one at index 7, so a
  // value carried over from its neighbour would show.
  for (const char16_t* U : URLs) First->All.push_back(New<CyFakeParseError>(U, u"entry\r\n", 2, 3));
  const Ref<IyXMLError> E = CyXMLError::Create_FFF(u"file:///a%20b.xml", Ref<IXMLDOMParseError>(First));
  ASSERT_TRUE(E->getMSXMLErrors());
  // Must hold before the loop, which indexes the list up to the expected count. An empty entry URL
  // stays empty here and does not take the document's URL as the outer record does.
  ASSERT_EQ(E->getMSXMLErrors()->getCount(), Integer(std::size(Want)));
  for (Integer I = 0; I < Integer(std::size(Want)); ++I)
    EXPECT_EQ(U8(E->getMSXMLErrors()->getMSXMLErrors(I)->getURL()), U8(Want[I])) << "entry " << I;
}

TEST(MSXMLErrorsTest, RecordFromRaisedError) {
  // The text up to the first break is the reason, what follows is source text. With "-->" the
  // position is where the arrow stands: after the y on the line below x, so 2, 2. Source text
  // without an arrow gives 1, 1, and a message of one line gives -1, -1.
  struct TyCase {
    String Message;
    Integer Line, Linepos;
  } Cases[] = {
      {u"Bad  thing\r\n\nx\r\ny-->rest", 2, 2},
      {u"Bad  thing\r\n\nx\r\ny", 1, 1},
      {u"Bad  thing", -1, -1},
  };
  for (const TyCase& C : Cases) {
    Ref<IyXMLError> E = CyXMLError::Create_GGG(EXMLEngineError(C.Message, XML_E_SCHEMA));
    EXPECT_EQ(E->getReason(), u"Bad thing");
    EXPECT_EQ(E->getLine(), C.Line);
    EXPECT_EQ(E->getLinepos(), C.Linepos);
    // The code comes through unchanged from the exception.
    EXPECT_EQ(E->getReasonCode(), XML_E_SCHEMA);
  }
  // An exception that is not an engine error has no code to take, so the record gets -1.
  EXPECT_EQ(CyXMLError::Create_GGG(std::runtime_error("x"))->getReasonCode(), -1);
}

TEST(MSXMLErrorsTest, DisplayMessages) {
  // With -1 for line, column and code and an empty XPath, those rows are left out. The long form
  // adds a period even after "Wrong!", the short form does not.
  Ref<IyXMLError> Bare = CyXMLError::Create_BBB(u"http://h/a.xml", -1, -1, u"Wrong!", -1, nullptr, u"");
  EXPECT_EQ(U8(Bare->getLongDisplayMessage()), " URL:   \thttp://h/a.xml\r\n Reason:\tWrong!.\r\n");
  EXPECT_EQ(Bare->getShortDisplayMessage(), u"Wrong!");
  // A file URL is shown as a path under another label, and the break in the reason shrinks to one
  // space. In the short form, position and code now come before the reason.
  Ref<IyXMLError> Full = CyXMLError::Create_BBB(u"file:///d/a.xml", 3, 7, u"X\r\n  y", XML_E_PARSE, nullptr, u"/a");
  EXPECT_EQ(U8(Full->getLongDisplayMessage()),
            " Path:  \t/d/a.xml\r\n Reason:\tX y.\r\n Code:  \t0xC00CE500\r\n Line:  \t3\r\n Column:\t7\r\n"
            " XPath: \t/a\r\n");
  EXPECT_EQ(Full->getShortDisplayMessage(), u"Line 3 Column 7\r\n0xC00CE500 - X y");
}

TEST(MSXMLErrorsTest, URLsAsTheEngineReportsThem) {
  EXPECT_EQ(URLFromMSXMLURL(u"file:///d/a%20b.xml"), u"file:///d/a%20b.xml");
  EXPECT_EQ(URLFromMSXMLURL(u"file://host/share/b.xml"), u"file://host/share/b.xml");
  EXPECT_EQ(URLFromMSXMLURL(u"http://h/x.xml"), u"http://h/x.xml");
  EXPECT_EQ(URLFromMSXMLURL(u"internalprotocoltwoslashes://h/s/x.xml"), u"file://h/s/x.xml");
  // Text already escaped must pass unchanged; escaping the percent sign again would give %2520.
  EXPECT_EQ(NormalizeURLEscaping(u"http://h/a%20b/c%20d.xml"), u"http://h/a%20b/c%20d.xml");
  EXPECT_EQ(NormalizeURLEscaping(u"http://h/a b/c d.xml"), u"http://h/a%20b/c%20d.xml");
}

TEST(MSXMLErrorsTest, ErrorModelViews) {
  Ref<IyProcessorInfo> PI = New<CyProcessorInfo>(u"MSXML", u"MSXML 6");
  // A record without a list of entries is shown as a single error of its own.
  Ref<IyXMLErrs> One = New<CyMSXMLErrs>(PI, CyXMLError::Create_CCC(u"file:///a.xml", 2, 3, u"Ends with a letter", -1));
  EXPECT_EQ(One->getDescription(), u"");
  One->setDescription(u"d");
  EXPECT_EQ(One->getDescription(), u"d");
  ASSERT_EQ(One->getCount(), 1);
  Ref<IyXMLErr> E = One->getXMLErr(0);
  // The view ends the reason with a period when it ends with a letter.
  EXPECT_EQ(E->getReason(), u"Ends with a letter.");
  // Code -1 means no code, so the ID is empty; the XML_E_PARSE record below shows the hexadecimal
  // form instead.
  EXPECT_EQ(E->getReasonID(), u"");
  EXPECT_EQ(E->getLocation()->getLine(), 2);
  EXPECT_EQ(E->getSeverity(), errError);
  EXPECT_EQ(E->getReasonParameters()->getCount(), 0);
  EXPECT_EQ(New<CyMSXMLErrs>(PI, CyXMLError::Create_CCC(u"", 1, 1, u"Why?", XML_E_PARSE))->getXMLErr(0)->getReasonID(),
            u"0xC00CE500");

  std::vector<Ref<IyMSXMLError>> Three = {New<CyMSXMLError>(u"file:///b.xml", u"b", sevError, 1, 1, nullptr, u""),
                                          New<CyMSXMLError>(u"file:///a.xml", u"c", sevWarning, 5, 1, nullptr, u""),
                                          New<CyMSXMLError>(u"file:///a.xml", u"d", sevSuccess, 2, 9, nullptr, u""),
                                          New<CyMSXMLError>(u"file:///c.xml", u"i", sevInfo, 3, 1, nullptr, u"")};
  // A record made from a list shows its entries and not itself, so four entries count as 4. They
  // keep the order given, with no sorting.
  Ref<IyXMLErrs> L = New<CyMSXMLErrs>(PI, CyXMLError::Create_AAA(Three));
  ASSERT_EQ(L->getCount(), 4);
  EXPECT_EQ(L->getXMLErr(0)->getReason(), u"b.");
  EXPECT_EQ(L->getXMLErr(0)->getSeverity(), errError);
  EXPECT_EQ(L->getXMLErr(1)->getSeverity(), errWarning);
  EXPECT_EQ(L->getXMLErr(2)->getSeverity(), errOk);
  EXPECT_EQ(L->getXMLErr(3)->getSeverity(), errInfo);
  // Order: URL text, then line, then column; no error by identity.
  EXPECT_GT(L->getXMLErr(0)->CompareToObject(L->getXMLErr(1)), 0);
  EXPECT_GT(L->getXMLErr(1)->CompareToObject(L->getXMLErr(2)), 0);
  // The same pair turned round must change sign, as sorting relies on it.
  EXPECT_LT(L->getXMLErr(2)->CompareToObject(L->getXMLErr(1)), 0);
  // Any object that is not an error will do here; comparing with it must not report equality.
  Ref<IyObject> NoErr = New<CyProcessorInfo>(u"", u"");
  EXPECT_NE(L->getXMLErr(0)->CompareToObject(NoErr), 0);
  // An empty list gives no errors at all, not one error for the record itself.
  EXPECT_EQ(New<CyMSXMLErrs>(PI, CyXMLError::Create_AAA({}))->getCount(), 0);
}

TEST(MSXMLErrorsTest, ParseErrorWrapper) {
  // Without an error list the wrapper reports success: code 0, zero positions and empty texts.
  Ref<IXMLDOMParseError> None = New<CyXMLDOMParseErrorWrapper>(nullptr);
  EXPECT_EQ(None->Get_errorCode(), 0);
  EXPECT_EQ(None->Get_line(), 0);
  EXPECT_EQ(None->Get_linepos(), 0);
  EXPECT_EQ(None->Get_filepos(), 0);
  EXPECT_EQ(None->Get_url() + None->Get_reason() + None->Get_srcText(), u"");
  // A list that is present but empty still counts as a failure, with code 1 and nothing else
  // filled in.
  Ref<IXMLDOMParseError> Empty = New<CyXMLDOMParseErrorWrapper>(Ref<IyXMLErrs>(New<CyXMLErrs>()));
  EXPECT_EQ(Empty->Get_errorCode(), 1);
  EXPECT_EQ(Empty->Get_line(), 0);
  EXPECT_EQ(Empty->Get_reason(), u"");
  // A numeric ID becomes the code, so "42" gives 42 and even "0" gives 0. An ID that is no number,
  // or is empty, gives 1.
  struct TyCase {
    const char16_t* ID;
    Integer Code;
  } Cases[] = {{u"XPST0003", 1}, {u"42", 42}, {u"0", 0}, {u"", 1}};
  for (const TyCase& C : Cases) {
    Ref<IyXMLErrs> Errs = New<CyXMLErrs>(Ref<IyXMLErr>(New<CyXMLErr>(
        Ref<IyXMLLocation>(New<CyXMLLocation>(u"file:///j.json", 4, 5)), u"Invalid XOM", u"", C.ID, errError)));
    Ref<IXMLDOMParseError> W = New<CyXMLDOMParseErrorWrapper>(Errs);
    EXPECT_EQ(W->Get_errorCode(), C.Code) << U8(C.ID);
    EXPECT_EQ(W->Get_reason(), u"Invalid XOM.");
    EXPECT_EQ(W->Get_url(), u"file:///j.json");
    EXPECT_EQ(W->Get_line(), 4);
    EXPECT_EQ(W->Get_linepos(), 5);
  }
  Ref<IXMLDOMDocument2> D = New<CyXMLDOMDocument2Wrapper>(nullptr);
  // Compares references, so both calls must return the same wrapper object.
  EXPECT_TRUE(D->Get_parseError() == D->Get_parseError());
  // A document wrapper around null has no root element but still answers as a document node.
  EXPECT_FALSE(D->Get_documentElement());
  EXPECT_EQ(D->Get_nodeType(), NODE_DOCUMENT);
  Ref<IXMLDOMNodeExtra> X = Query<IXMLDOMNodeExtra>(D);
  ASSERT_TRUE(X);
  EXPECT_TRUE(X->Get_xmldom());
}

}  // namespace
