// Locations, node addresses, moody positions and the error model.
#include <gtest/gtest.h>

#include "System/Quill_y.h"
#include "XML/XMLErrCluster_y.h"

namespace {

class CyTestSaxonLocation final : public CyObject, public virtual IyXMLSaxonLocation {
 public:
  Integer getLine() override { return 3; }
  Integer getLinepos() override { return 4; }
  String getAttributeName() override { return u"id"; }
};

// An MSXML error with fixed answers; the severity alone varies, because the test runs through the
// mapping of severities.
class CyTestMSXMLError final : public CyObject, public virtual IyMSXMLError {
 public:
  explicit CyTestMSXMLError(TyMSXMLErrorSeverity Severity) : _Severity(Severity) {}
  // A line and a column are offered here although the message made from this error must not take
  // them over: MessageFromAnMSXMLError expects -1 for the line.
  Integer getLine() override { return 3; }
  Integer getLinepos() override { return 4; }
  String getURL() override { return u"file:///d.xml"; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return Address; }
  String getXPath() override { return u"/a[1]"; }
  String getReason() override { return u"Bad thing"; }
  String getReasonDoc() override { return u"http://doc"; }
  String getReasonID() override { return u"0xC00CE014"; }
  Ref<IyFastStringList> getReasonParameters() override { return Parameters; }
  TyMSXMLErrorSeverity getSeverity() override { return _Severity; }

  // Kept as public members so that a test can check that the message hands on these very objects
  // and not equal copies.
  Ref<IyXMLAddress> Address = New<CyXMLAddress>(New<CyFastIntegerList>(std::vector<Integer>{1, 2}), true, false, false);
  Ref<IyFastStringList> Parameters = New<CyFastStringList>(std::vector<String>{u"p"});

 private:
  TyMSXMLErrorSeverity _Severity;
};

Ref<IyXMLLocation> Loc(StringView URL, Integer Line, Integer Linepos) { return New<CyXMLLocation>(URL, Line, Linepos); }

// Varies just the two properties the filter tests need, the reason ID and the severity. The
// location is null and the reason is the same for all.
Ref<IyXMLErr> Err(StringView ReasonID, TyXMLErrSeverity Severity) {
  return New<CyXMLErr>(Ref<IyXMLLocation>(), u"r", u"", ReasonID, Severity);
}

// Makes messages m0, m1 and so on. Their reasons read back as "m0.", "m1.", since the constructor
// adds a full stop, so a test can tell from the reason which position a message came from.
Ref<IyXMLErrs> List(Integer Count) {
  std::vector<Ref<IyXMLErr>> Errs;
  for (Integer I = 0; I < Count; ++I) Errs.push_back(New<CyXMLErr>(FormatText(u"m%d", {I})));
  return New<CyXMLErrs>(Errs);
}

TEST(XMLLocation, DefaultsAndConstructors) {
  Ref<IyXMLLocation> L = New<CyXMLLocation>(u"file:///a.xml");
  EXPECT_EQ(u"file:///a.xml", L->getURL());
  // -1 stands for "not set" in all five numbers, so it cannot be confused with a real line or
  // column.
  for (Integer V : {L->getLine(), L->getLinepos(), L->getLine2(), L->getLinepos2(), L->getOffset()}) EXPECT_EQ(-1, V);
  EXPECT_EQ(nullptr, L->getXMLAddressWithText());
  EXPECT_EQ(u"", L->getXPath());

  Ref<IyXMLAddress> A = New<CyXMLAddress>(Ref<IyXMLSaxonLocation>());
  // The numbers are start line, start column, end line, end column and offset, in this order. The
  // next overload checked leaves out the offset, which then stays -1 while the address and the
  // XPath are still set.
  Ref<IyXMLLocation> Full = New<CyXMLLocation>(u"u", 1, 2, 3, 4, 5, A, u"/x");
  EXPECT_EQ(5, Full->getOffset());
  EXPECT_EQ(A, Full->getXMLAddressWithText());
  EXPECT_EQ(u"/x", Full->getXPath());
  EXPECT_EQ(-1, New<CyXMLLocation>(u"u", 1, 2, 3, 4, A, u"/x")->getOffset());
  EXPECT_EQ(4, New<CyXMLLocation>(u"u", 1, 2, 3, 4)->getLinepos2());
  // The three-argument forms leave everything but the start unset.
  const Ref<IyURL> U = New<CyURL>(u"file:///u");
  for (Ref<IyXMLLocation> Three :
       {Ref<IyXMLLocation>(New<CyXMLLocation>(u"u", 1, 2)), Ref<IyXMLLocation>(New<CyXMLLocation>(U, 1, 2))}) {
    EXPECT_EQ(1, Three->getLine());
    EXPECT_EQ(2, Three->getLinepos());
    for (Integer V : {Three->getLine2(), Three->getLinepos2(), Three->getOffset()}) EXPECT_EQ(-1, V);
    EXPECT_EQ(nullptr, Three->getXMLAddressWithText());
    EXPECT_EQ(u"", Three->getXPath());
  }

  Ref<IyURL> URL = New<CyURL>(u"file:///b.xml");
  EXPECT_EQ(u"file:///b.xml", New<CyXMLLocation>(URL)->getURL());
  EXPECT_EQ(7, New<CyXMLLocation>(URL, 7, 8)->getLine());
  EXPECT_EQ(A, New<CyXMLLocation>(URL, A)->getXMLAddressWithText());
  EXPECT_EQ(u"/y", New<CyXMLLocation>(URL, 1, 2, 3, 4, A, u"/y")->getXPath());
  // A null URL object reads as an empty string, so callers need no null check of their own before
  // making a location.
  EXPECT_EQ(u"", New<CyXMLLocation>(Ref<IyURL>())->getURL());

  // Five different values, so a setter that writes into a neighbouring field is noticed by the
  // checks below.
  L->setLine(9);
  L->setLinepos(8);
  L->setLine2(7);
  L->setLinepos2(6);
  L->setOffset(5);
  L->setXMLAddressWithText(A);
  EXPECT_EQ(9, L->getLine());
  EXPECT_EQ(8, L->getLinepos());
  EXPECT_EQ(7, L->getLine2());
  EXPECT_EQ(6, L->getLinepos2());
  EXPECT_EQ(5, L->getOffset());
  EXPECT_EQ(A, L->getXMLAddressWithText());
}

TEST(XMLLocation, OrderByURLThenLineThenColumn) {
  struct TyCase {
    Ref<IyXMLLocation> A, B;
    Int64 Order;
  };
  const TyCase Cases[] = {
      {Loc(u"B", 9, 9), Loc(u"a", 1, 1), -1},  // code units: upper case first
      {Loc(u"a", 2, 80), Loc(u"a", 3, 1), -1},
      {Loc(u"a", -1, 5), Loc(u"a", 1, 1), -1},
      {Loc(u"a", 3, 7), Loc(u"a", 3, 2), 1},
      {Loc(u"a", 3, 2), New<CyXMLLocation>(u"a", 3, 2, 9, 9, 9), 0},  // the end takes no part
  };
  for (const TyCase& C : Cases) EXPECT_EQ(C.Order, C.A->CompareToObject(C.B));
  // Another kind of object falls back to identity.
  Ref<IyXMLLocation> L = Loc(u"a", 1, 1);
  Ref<IyObject> Other = New<CyProcessorInfo>(u"a", u"a");
  // The value of the fallback is not fixed, so the test demands what sorting relies on: swapping
  // the two sides flips the sign, and different objects are not equal.
  EXPECT_EQ(-L->CompareToObject(Other), Other->CompareToObject(L));
  EXPECT_NE(0, L->CompareToObject(Other));
}

TEST(XMLAddress, IndexesFlagsAndText) {
  Ref<IyFastIntegerList> Path = New<CyFastIntegerList>(std::vector<Integer>{1, 4, 2});
  // The flags after the list are: ignore sibling text, is a text node, is a text node of white
  // space only. The text form names the last two and writes "no text" when neither is set.
  Ref<IyXMLAddress> A = New<CyXMLAddress>(Path, true, false, false);
  EXPECT_EQ(Path, A->getAddress());  // the list itself
  EXPECT_TRUE(A->getIgnoreSiblingText());
  EXPECT_EQ(u"1, 4, 2 (no text)", A->getToStr());
  EXPECT_EQ(u"1, 4, 2 (text)", New<CyXMLAddress>(Path, false, true, false)->getToStr());
  // A white-space-only text node counts one more, in the given list itself.
  Ref<IyXMLAddress> W = New<CyXMLAddress>(Path, false, true, true);
  EXPECT_EQ(u"1, 4, 3 (text whitespace only)", W->getToStr());
  // The constructor has changed the caller's list from 1, 4, 2 to 1, 4, 3. A shares this list and
  // so changes with it, which is why the checks that expect 2 stand before W is made. A second
  // such address over Path would raise it to 4.
  EXPECT_EQ(3, Path->getValues(2));
  // An empty list has no last index to increase.
  EXPECT_EQ(u" (text whitespace only)", New<CyXMLAddress>(New<CyFastIntegerList>(), false, true, true)->getToStr());
  Ref<IyXMLSaxonLocation> Saxon = New<CyTestSaxonLocation>();
  Ref<IyXMLAddress> S = New<CyXMLAddress>(Saxon);
  EXPECT_EQ(Saxon, S->getXMLSaxonLocation());
  // An address made from a Saxon location has an empty index list, not a null one, and none of the
  // flags is set.
  EXPECT_EQ(0, S->getAddress()->getCount());
  EXPECT_FALSE(S->getIsTextNode() || S->getIsTextNodeWhitespaceOnly() || S->getIgnoreSiblingText());
}

TEST(XMLMoody, OrderAndText) {
  Ref<IyObject> A = New<CyXMLMoodyLocation>(3, 14), B = New<CyXMLMoodyLocation>(3, 10),
                C = New<CyXMLMoodyLocation>(5, 1);
  EXPECT_EQ(u"3:14", A->getToStr());
  // The result is a difference, not just -1, 0 or 1: columns 14 - 10 give 4, and in the next line
  // the rows 3 - 5 give -2. Callers may rely on the sign only.
  EXPECT_EQ(4, A->CompareToObject(B));
  EXPECT_EQ(-2, A->CompareToObject(C));
  EXPECT_EQ(u"7:2", New<CyXMLMoodyLocationNoText>(7, 2)->getToStr());
  EXPECT_EQ(1, New<CyXMLMoodyLocationNoText>(7, 2)->CompareToObject(New<CyXMLMoodyLocationNoText>(7, 1)));
  Ref<IyObject> P = New<CyXMLMoodyPint>(12, 5, -1), Q = New<CyXMLMoodyPint>(12, 5, 2);
  EXPECT_EQ(u"12:5:-1", P->getToStr());
  // With equal line and column the third number decides: -1 - 2 = -3.
  EXPECT_EQ(-3, P->CompareToObject(Q));
  // A location and a "no text" location are of different kinds.
  Ref<IyObject> N = New<CyXMLMoodyLocationNoText>(3, 14);
  // Across kinds the same numbers, 3 and 14, must not compare as equal. As the fallback value is
  // not fixed, the test asks for opposite signs and a result other than zero.
  EXPECT_EQ(-A->CompareToObject(N), N->CompareToObject(A));
  EXPECT_NE(0, A->CompareToObject(N));
}

TEST(XMLErr, ReasonGetsAFullStop) {
  // Only the last character counts. A full stop, an exclamation mark or a question mark there
  // leaves the text alone; after a blank, a colon or a line break a full stop is added. An empty
  // reason stays empty and does not become ".".
  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"Bad", u"Bad."},     {u"Done.", u"Done."}, {u"Stop!", u"Stop!"}, {u"Why?", u"Why?"},
      {u"See: ", u"See: ."}, {u"See:", u"See:."},  {u"", u""},           {u"a\n", u"a\n."}};
  for (const auto& [Reason, Read] : Cases) {
    EXPECT_EQ(Read, AppendPeriodIfMissing(Reason));
    // The constructor applies the same rule, so the reason a message returns can be one character
    // longer than the one it was given.
    EXPECT_EQ(Read, New<CyXMLErr>(Reason)->getReason());
  }
}

TEST(XMLErr, MessageFromAReasonAlone) {
  Ref<IyXMLErr> E = New<CyXMLErr>(u"Gone");
  EXPECT_EQ(errOk, E->getSeverity());
  // Processor and location are present but empty, so readers can call through them without a null
  // check. The reason parameters, checked further down, are null instead.
  EXPECT_EQ(u"", E->getProcessorInfo()->getName());
  EXPECT_EQ(u"", E->getProcessorInfo()->getNameWithVersion());
  EXPECT_EQ(u"", E->getLocation()->getURL());
  EXPECT_EQ(-1, E->getLocation()->getLine());
  EXPECT_EQ(-1, E->getLocation()->getOffset());
  EXPECT_EQ(nullptr, E->getReasonParameters());
  EXPECT_EQ(u"", E->getReasonDoc());
  EXPECT_EQ(u"", E->getReasonID());
}

TEST(XMLErr, Constructors) {
  Ref<IyProcessorInfo> PI = New<CyProcessorInfo>(u"Jing", u"Jing 2018.1222");
  Ref<IyXMLLocation> L = Loc(u"u", 2, 3);
  Ref<IyFastStringList> Ps = New<CyFastStringList>(std::vector<String>{u"x", u"y"});
  Ref<IyXMLErr> Full = New<CyXMLErr>(PI, L, u"R", u"D", u"I", Ps, errWarning);
  EXPECT_EQ(PI, Full->getProcessorInfo());
  EXPECT_EQ(L, Full->getLocation());
  EXPECT_EQ(u"D", Full->getReasonDoc());
  EXPECT_EQ(u"I", Full->getReasonID());
  EXPECT_EQ(Ps, Full->getReasonParameters());
  // The text form of a list puts ", " after each entry, the last one included.
  EXPECT_EQ(u"x, y, ", Ps->getToStr());
  EXPECT_EQ(errWarning, Full->getSeverity());
  EXPECT_EQ(errOk, New<CyXMLErr>(PI, L, u"R")->getSeverity());
  EXPECT_EQ(u"Jing", New<CyXMLErr>(PI, L, u"R")->getProcessorInfo()->getName());
  EXPECT_EQ(errInfo, New<CyXMLErr>(L, u"R", u"D", u"I", errInfo)->getSeverity());
  EXPECT_EQ(errFatal, New<CyXMLErr>(L, u"R", errFatal)->getSeverity());
  EXPECT_EQ(L, New<CyXMLErr>(L, u"R")->getLocation());
  // With a location alone the reason is empty, and no full stop is added to it.
  EXPECT_EQ(u"", New<CyXMLErr>(L)->getReason());
  Ref<IyXMLErr> ByURL = New<CyXMLErr>(u"file:///x", u"R", u"D", u"I", errError);
  EXPECT_EQ(u"file:///x", ByURL->getLocation()->getURL());
  EXPECT_EQ(-1, ByURL->getLocation()->getLine());
  EXPECT_EQ(errTermination, New<CyXMLErr>(u"file:///x", u"R", errTermination)->getSeverity());
  // The number of strings decides what the first one means. Before a severity, two or four strings
  // start with the URL, while one or three start with the reason. Adding or dropping a string
  // argument can therefore silently turn a reason into a URL.
  EXPECT_EQ(u"I", New<CyXMLErr>(u"R", u"D", u"I", errError)->getReasonID());
  EXPECT_EQ(u"", New<CyXMLErr>(u"R", errError)->getLocation()->getURL());
  // A nil processor or location reads as the empty one.
  Ref<IyXMLErr> Nil = New<CyXMLErr>(Ref<IyProcessorInfo>(), Ref<IyXMLLocation>(), u"R");
  EXPECT_EQ(u"", Nil->getProcessorInfo()->getName());
  EXPECT_EQ(-1, Nil->getLocation()->getLine());
}

TEST(XMLErr, MessageFromAnMSXMLError) {
  Ref<IyProcessorInfo> PI = New<CyProcessorInfo>(u"MSXML", u"MSXML 6");
  // The two enumerations are mapped by name, with sevSuccess becoming errOk. The list holds the
  // four values the conversion accepts.
  const std::pair<TyMSXMLErrorSeverity, TyXMLErrSeverity> Map[] = {
      {sevError, errError}, {sevInfo, errInfo}, {sevSuccess, errOk}, {sevWarning, errWarning}};
  for (const auto& [From, To] : Map) {
    Ref<CyTestMSXMLError> M = New<CyTestMSXMLError>(From);
    Ref<IyXMLErr> E = New<CyXMLErr>(PI, Ref<IyMSXMLError>(M));
    EXPECT_EQ(To, E->getSeverity());
    EXPECT_EQ(u"file:///d.xml", E->getLocation()->getURL());
    EXPECT_EQ(-1, E->getLocation()->getLine());  // found by address and XPath
    EXPECT_EQ(-1, E->getLocation()->getOffset());
    // Compares references: the message must hold the address object of the error, and further down
    // also its parameter list and the given processor.
    EXPECT_EQ(M->Address, E->getLocation()->getXMLAddressWithText());
    EXPECT_EQ(u"/a[1]", E->getLocation()->getXPath());
    EXPECT_EQ(u"Bad thing.", E->getReason());
    EXPECT_EQ(u"http://doc", E->getReasonDoc());
    EXPECT_EQ(u"0xC00CE014", E->getReasonID());
    EXPECT_EQ(M->Parameters, E->getReasonParameters());
    EXPECT_EQ(PI, E->getProcessorInfo());
  }
  // A severity outside the four mapped values raises an assertion; it is not quietly turned into
  // some default.
  Ref<IyMSXMLError> Odd = New<CyTestMSXMLError>(static_cast<TyMSXMLErrorSeverity>(4));
  EXPECT_THROW(New<CyXMLErr>(PI, Odd), EAssertionFailed);
}

TEST(XMLErr, MessagesOrderByLocation) {
  Ref<IyXMLErr> A = New<CyXMLErr>(Loc(u"a", 1, 5), u"x"), B = New<CyXMLErr>(Loc(u"a", 2, 1), u"y");
  // A fatal message at the same place as A but with another reason and severity. It still compares
  // as 0 with A, so 0 means "same location" and must not be read as "same message".
  Ref<IyXMLErr> F = New<CyFatalXMLErr>(Ref<IyProcessorInfo>(), Loc(u"a", 1, 5), u"z", errFatal);
  EXPECT_EQ(-1, A->CompareToObject(B));
  EXPECT_EQ(1, B->CompareToObject(F));
  EXPECT_EQ(0, A->CompareToObject(F));
  Ref<IyObject> Other = Loc(u"a", 1, 5);
  // A message and a bare location are different kinds even with the same URL, line and column, so
  // just the flipped sign is required here.
  EXPECT_EQ(-A->CompareToObject(Other), Other->CompareToObject(A));
}

TEST(XMLErr, FatalMessagesAndTheirList) {
  Ref<IyProcessorInfo> PI = New<CyProcessorInfo>(u"Saxon-HE", u"Saxon-HE 12-9J");
  Ref<IyXMLErr> F = New<CyFatalXMLErr>(PI, u"file:///s.xsl", u"Cannot check", errFatal);
  // A fatal message has an empty parameter list where a plain CyXMLErr made from a reason has
  // null.
  ASSERT_TRUE(F->getReasonParameters());
  EXPECT_EQ(0, F->getReasonParameters()->getCount());
  EXPECT_EQ(u"file:///s.xsl", F->getLocation()->getURL());
  EXPECT_EQ(u"D", New<CyFatalXMLErr>(PI, Loc(u"a", 1, 1), u"R", u"D", u"I", errFatal)->getReasonDoc());
  EXPECT_EQ(u"I", New<CyFatalXMLErr>(PI, u"u", u"R", u"D", u"I", errFatal)->getReasonID());

  Ref<IyXMLErrs> L = New<CyFatalXMLErrs>(PI, u"file:///s.xml", u"Cannot check %s", TyFormatArgs{u"s.xml"}, errFatal);
  EXPECT_EQ(1, L->getCount());
  EXPECT_EQ(u"", L->getDescription());
  EXPECT_EQ(u"Cannot check s.xml.", L->getXMLErr(0)->getReason());
  // This list holds one message and returns it for any position asked here, 7 as well as 0.
  // CyXMLErrs behaves differently and raises for a position outside the list.
  EXPECT_EQ(L->getXMLErr(0), L->getXMLErr(7));
  EXPECT_EQ(u"file:///s.xml", L->getXMLErr(0)->getLocation()->getURL());
  L->setDescription(u"caption");
  EXPECT_EQ(u"caption", L->getDescription());
  Ref<IyXMLLocation> At = Loc(u"a", 4, 4);
  struct TyCase {
    Ref<IyXMLErrs> List;
    const char16_t *Reason, *Doc, *ID;
  };
  // Runs through the constructors with and without format arguments, by location and by URL. The
  // arguments are filled in before the full stop is considered: "%d left" with 3 becomes "3
  // left.", whereas "%s!" with "x" stays "x!" because it already ends a sentence.
  const TyCase Cases[] = {
      {New<CyFatalXMLErrs>(PI, At, u"%d left", TyFormatArgs{3}, u"D", u"I", errFatal), u"3 left.", u"D", u"I"},
      {New<CyFatalXMLErrs>(PI, At, u"%d left", TyFormatArgs{3}, errFatal), u"3 left.", u"", u""},
      {New<CyFatalXMLErrs>(PI, At, u"R", u"D", u"I", errFatal), u"R.", u"D", u"I"},
      {New<CyFatalXMLErrs>(PI, At, u"R", errFatal), u"R.", u"", u""},
      {New<CyFatalXMLErrs>(PI, u"u", u"%s!", TyFormatArgs{u"x"}, u"D", u"I", errFatal), u"x!", u"D", u"I"},
      {New<CyFatalXMLErrs>(PI, u"u", u"R", u"D", u"I", errFatal), u"R.", u"D", u"I"},
      {New<CyFatalXMLErrs>(PI, u"u", u"R", errInfo), u"R.", u"", u""},
  };
  for (const TyCase& C : Cases) {
    Ref<IyXMLErr> E = C.List->getXMLErr(0);
    EXPECT_EQ(C.Reason, E->getReason());
    EXPECT_EQ(C.Doc, E->getReasonDoc());
    EXPECT_EQ(C.ID, E->getReasonID());
    EXPECT_EQ(PI, E->getProcessorInfo());
  }
}

TEST(XMLErrs, ListsInOrderAndCheckedPositions) {
  Ref<IyXMLErr> A = New<CyXMLErr>(u"a"), B = New<CyXMLErr>(u"b");
  Ref<IyXMLErrs> L = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{A, B});
  L->setDescription(u"first");
  // Joining keeps the order, the two messages of L and then the single one, and keeps the message
  // objects themselves. The caption "first" of L is not taken over; the joined list starts with an
  // empty one.
  Ref<IyXMLErrs> Joined = New<CyXMLErrs>(std::vector<Ref<IyXMLErrs>>{L, New<CyXMLErrs>(A)});
  EXPECT_EQ(3, Joined->getCount());
  EXPECT_EQ(B, Joined->getXMLErr(1));
  EXPECT_EQ(A, Joined->getXMLErr(2));
  EXPECT_EQ(u"", Joined->getDescription());
  EXPECT_EQ(0, New<CyXMLErrs>()->getCount());
  // A list made over a shared list sees what is added to it later.
  Ref<IyXMLErrList> Shared = New<CyXMLErrList>();
  Ref<IyXMLErrs> Over = New<CyXMLErrs>(Shared, u"shared");
  Shared->InsertAtEnd(A);
  EXPECT_EQ(1, Over->getCount());
  EXPECT_EQ(u"shared", Over->getDescription());
  // Positions outside the list raise instead of reading past it.
  for (Integer Bad : {-1, 2}) EXPECT_THROW(L->getXMLErr(Bad), EAssertionFailed);
  EXPECT_THROW(Over->getXMLErr(1), EAssertionFailed);
}

TEST(XMLErrs, CapShowsAtMostOneHundred) {
  // Covers both sides of the limit: 99 and 100 messages are shown in full, 101 and 250 are cut to
  // 100.
  for (const auto& [Count, Shown] : {std::pair{99, 99}, {100, 100}, {101, 100}, {250, 100}}) {
    Ref<IyXMLErrs> Capped = New<CyXMLErrsMaxCount>(List(Count));
    EXPECT_EQ(Shown, Capped->getCount());
    EXPECT_EQ(u"m0.", Capped->getXMLErr(0)->getReason());
    // The first messages are kept, not the latest: with 250 messages the last one shown is "m99.".
    EXPECT_EQ(FormatText(u"m%d.", {Shown - 1}), Capped->getXMLErr(Shown - 1)->getReason());
    // The cap also guards access by position. With 101 messages the inner list has one at position
    // 100, but asking the capped list for it raises.
    EXPECT_THROW(Capped->getXMLErr(Shown), EAssertionFailed);
  }
  // The cap reads the live list; its caption is the list's.
  Ref<IyXMLErrList> Shared = New<CyXMLErrList>();
  Ref<IyXMLErrs> Inner = New<CyXMLErrs>(Shared);
  Ref<IyXMLErrs> Capped = New<CyXMLErrsMaxCount>(Inner);
  Shared->InsertAtEnd(New<CyXMLErr>(u"late"));
  EXPECT_EQ(1, Capped->getCount());
  // Setting the caption on the capped list writes through to the inner list, unlike the filters
  // tested below, which keep their own.
  Capped->setDescription(u"caption");
  EXPECT_EQ(u"caption", Inner->getDescription());
}

TEST(XMLErrs, FiltersDropKnownMessagesOnce) {
  // The expectations below name messages by their position in this list, 0 to 14, so inserting an
  // entry anywhere but at the end shifts them.
  const std::vector<Ref<IyXMLErr>> All = {
      Err(u"cvc-id.1", errError), Err(u"cvc-id.2", errError), Err(u"cvc-id.3", errError), Err(u"cvc-id.4", errError),
      Err(u"FODC0002", errError), Err(u"FODC0005", errError), Err(u"FOUT1170", errError), Err(u"", errTermination),
      Err(u"", errWarning),       Err(u"FORG0001", errError), Err(u"XTDE0980", errError), Err(u"XPTY0004", errError),
      Err(u"XTDE0040", errError), Err(u"xtde0040", errError), Err(u"", errError)};
  Ref<IyXMLErrs> Source = New<CyXMLErrs>(All);
  Source->setDescription(u"run");
  // Turns a filtered list back into positions in All by comparing references. This checks the
  // order as well, and a filter that copied its messages would yield an empty result.
  auto Kept = [&](const Ref<IyXMLErrs>& Filtered) {
    std::vector<size_t> R;
    for (Integer I = 0; I < Filtered->getCount(); ++I)
      for (size_t J = 0; J < All.size(); ++J)
        if (All[J] == Filtered->getXMLErr(I)) R.push_back(J);
    return R;
  };
  // Drops cvc-id.1 to cvc-id.3 at positions 0 to 2. cvc-id.4 at 3 stays, so the filter does not go
  // by the common prefix.
  EXPECT_EQ((std::vector<size_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), Kept(New<CyXMLErrsIgnoreIDREF>(Source)));
  // Drops the message with severity errTermination at 7 and also the three codes at 4 to 6, which
  // are ordinary errors by severity.
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14}), Kept(New<CyXMLErrsIgnoreTermination>(Source)));
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}),
            Kept(New<CyXMLErrsIgnoreWarnings>(Source)));
  // Drops the warning at 8 and the three codes from the class name at 9 to 11.
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14}),
            Kept(New<CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004>(Source)));
  // Drops the warning at 8 and XTDE0040 at 12. The lower-case xtde0040 at 13 stays, so codes are
  // compared with regard to case.
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14}),
            Kept(New<CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning>(Source)));
  // The copy keeps the caption of that moment and has its own afterwards.
  Ref<IyXMLErrList> Shared = New<CyXMLErrList>();
  Ref<IyXMLErrs> Live = New<CyXMLErrs>(Shared, u"before");
  Shared->InsertAtEnd(Err(u"", errError));
  Ref<IyXMLErrs> Filtered = New<CyXMLErrsIgnoreWarnings>(Live);
  Shared->InsertAtEnd(Err(u"", errError));
  Live->setDescription(u"after");
  // One message, although Live holds two by now: filtering happens once, in the constructor, and
  // does not follow the source as CyXMLErrsMaxCount does.
  EXPECT_EQ(1, Filtered->getCount());
  EXPECT_EQ(u"before", Filtered->getDescription());
  Filtered->setDescription(u"own");
  EXPECT_EQ(u"after", Live->getDescription());
  EXPECT_THROW(Filtered->getXMLErr(1), EAssertionFailed);
  // When the filter drops everything, the result is an empty list with a count of 0.
  EXPECT_EQ(0, New<CyXMLErrsIgnoreWarnings>(New<CyXMLErrs>(Err(u"", errWarning)))->getCount());
}

TEST(XMLErrCluster, ListsCappedInTheOrderOfAdding) {
  // A list handed to the constructor is the first entry and is capped like the others: of the 150
  // messages 100 can be read.
  Ref<IyXMLErrCluster> C = New<CyXMLErrCluster>(List(150));
  Ref<IyXMLErr> One = New<CyXMLErr>(u"single");
  // A single message becomes a list of its own with the given text as its caption, so the cluster
  // counts lists, not messages: three here, not 104.
  C->Add(u"Check", One);
  C->Add(List(3));
  EXPECT_EQ(3, C->getCount());
  EXPECT_EQ(100, C->getXMLErrs(0)->getCount());
  EXPECT_EQ(1, C->getXMLErrs(1)->getCount());
  EXPECT_EQ(u"Check", C->getXMLErrs(1)->getDescription());
  EXPECT_EQ(One, C->getXMLErrs(1)->getXMLErr(0));
  EXPECT_EQ(3, C->getXMLErrs(2)->getCount());
  EXPECT_THROW(C->getXMLErrs(3), EAssertionFailed);
  EXPECT_EQ(0, New<CyXMLErrCluster>()->getCount());
}

}  // namespace
