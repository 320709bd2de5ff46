// The error-key table and its improvers on real documents: the table's keys
// and improvers, the fallbacks, every markup and attribute improver on the
// tokens of one document written with LF and with CR LF line ends, and
// errors reported on lines the text does not have.
#include <map>
#include <set>

#include "ImproverSupport.h"
#include "System/Exceptions_y.h"

namespace {

// The class and arguments of an improver object, as "Kind(arg)".
std::string DescribeImprover(const Ref<IyXMLErrImprover>& I) {
  IyXMLErrImprover* P = I.get();
  if (auto* A = dynamic_cast<CyXMLErrAttributeImprover*>(P)) {
    // getMatch() is cast to an index into this array, so the names must stand in the order of that
    // enum's values. A value added or moved there needs the same change here, or the text names
    // the wrong kind or is read past the array.
    static const char* const Names[] = {"AttributeNameByIndexForName", "AttributeNameByName",
                                        "AttributeValueByIndexForName", "AttributeValueByIndexForValue",
                                        "AttributeValueByName"};
    // An index of 0 or more means the attribute is named by that error parameter, so the argument
    // is the number, as in "AttributeNameByIndexForName(1)". A negative index means the improver
    // has a fixed local name, as in "AttributeValueByName(type)".
    const std::string Arg = A->getAttributeIndex() >= 0 ? std::to_string(A->getAttributeIndex())
                                                        : CharToUTF8Lenient(A->getAttributeLocalName());
    return std::string(Names[static_cast<int>(A->getMatch())]) + "(" + Arg + ")";
  }
  if (auto* X = dynamic_cast<CyXMLErrAttributeValueXPathImprover*>(P))
    return std::string(X->getSaxon() ? "AttributeValueXPathSaxonByIndexForName("
                                     : "AttributeValueXPathByIndexForName(") +
           std::to_string(X->getAttributeIndex()) + ")";
  if (auto* N = dynamic_cast<CyXMLErrAttributeNameByPNAImprover*>(P))
    return "AttributeNameByPNA(" + CharToUTF8Lenient(N->getPrefix()) + "," + CharToUTF8Lenient(N->getNamespace()) + ")";
  // Alternatives are described by calling this function on each member and joining the results
  // with ";" in list order. The order matters because the first improver that succeeds wins, so
  // "A;B" and "B;A" are different rows. An empty list gives an empty string, not "?".
  if (auto* Alt = dynamic_cast<CyXMLErrAlternativesImprover*>(P)) {
    std::string R;
    for (const Ref<IyXMLErrImprover>& Each : Alt->getXMLErrImprovers())
      R += (R.empty() ? "" : ";") + DescribeImprover(Each);
    return R;
  }
  if (dynamic_cast<CyXMLErrTextByLocationImprover*>(P)) return "TextByLocation";
// C is the part of the class name between "CyXMLErr" and "Improver". It is pasted into the cast
// and also returned as text, so Y_KIND(Entity) tests for CyXMLErrEntityImprover and returns
// "Entity". It serves only improvers without arguments to show.
#define Y_KIND(C) \
  if (dynamic_cast<CyXMLErr##C##Improver*>(P)) return #C;
  Y_KIND(ElementStartTagNameByLocation)
  Y_KIND(ElementStartTagName)
  Y_KIND(ElementEndTagName)
  Y_KIND(ElementValue)
  Y_KIND(Entity)
  Y_KIND(Literal)
  Y_KIND(NextChar)
  Y_KIND(PreviousChar)
  Y_KIND(Reference)
  Y_KIND(TextOnLine)
  Y_KIND(URL)
  Y_KIND(XMLDeclarationVersion)
  Y_KIND(XSLTStylesheetVersion)
  Y_KIND(AttributeNameByLocation)
#undef Y_KIND
  return "?";
}

// Pins the size of the table, so adding or removing a key means changing the numbers here: 564
// keys with an improver and 207 without make 771.
TEST(XMLErrImprovers, TableHas771KeysOf564WithAnImproverAndNoKeyTwice) {
  Ref<CyXMLErrImprovers> Table = New<CyXMLErrImprovers>();
  EXPECT_EQ(Table->getKeyCount(), 771);
  EXPECT_EQ(Table->getImproverCount(), 564);
  std::set<std::u16string> Keys;
  // insert().second is false for a key already in the set. Because both loops fill the same set, a
  // key repeated within one list fails, and so does one that stands in both lists.
  for (const TyXMLErrImproverRow& Row : XMLErrImproverRows()) EXPECT_TRUE(Keys.insert(Row.ReasonID).second);
  for (const char16_t* Key : XMLErrImproverKeysWithoutImprover()) EXPECT_TRUE(Keys.insert(Key).second);
  EXPECT_EQ(Keys.size(), 771u);
  EXPECT_EQ(XMLErrImproverKeysWithoutImprover().size(), 207u);
  // Keys match exactly: a key in another case is not in the table.
  EXPECT_TRUE(Table->Find(u"ETagRequired"));
  EXPECT_FALSE(Table->Find(u"etagrequired"));
  // This key is in the table but has no improver. Find gives nothing for it, just as for an
  // unknown key, so a caller cannot tell the two apart by Find alone.
  EXPECT_FALSE(Table->Find(u"0x80004005"));
}

// Looks up one key for each kind of improver and compares its description, which covers both the
// class and the arguments it was built with. A row changed to another parameter index or attribute
// name fails here even if the class stays the same.
TEST(XMLErrImprovers, OneRowOfEachImproverClass) {
  Ref<CyXMLErrImprovers> Table = XMLErrImproversInstance();
  const std::pair<const char16_t*, const char*> Rows[] = {
      {u"unknown_element", "ElementStartTagName"},
      {u"ETagRequired", "ElementEndTagName"},
      {u"cvc-complex-type.2.3", "ElementValue"},
      {u"SemicolonRequiredInReference", "Entity"},
      {u"TVX013", "Literal"},
      {u"EqRequiredInAttribute", "NextChar"},
      {u"EnumerationUnterminated", "PreviousChar"},
      {u"EntityNotDeclared", "Reference"},
      {u"CDEndInContent", "TextByLocation"},
      {u"VersionNotSupported", "XMLDeclarationVersion"},
      {u"XTDE0160", "XSLTStylesheetVersion"},
      {u"MSG_ATTRIBUTE_NOT_DECLARED", "AttributeNameByIndexForName(1)"},
      {u"XTSE0010", "AttributeNameByIndexForName(0)"},
      {u"0xC00CE035", "AttributeNameByName(nil)"},
      {u"CantBindXML", "AttributeNameByPNA(xml,http://www.w3.org/XML/1998/namespace)"},
      {u"CantBindXMLNS", "AttributeNameByPNA(xmlns,http://www.w3.org/2000/xmlns/)"},
      {u"FORG0001", "AttributeValueByIndexForName(0)"},
      {u"cvc-attribute.3", "AttributeValueByIndexForName(1)"},
      {u"IDNotUnique", "AttributeValueByIndexForValue(0)"},
      {u"cvc-elt.4.2", "AttributeValueByName(type)"},
      {u"XPST0003", "AttributeValueXPathByIndexForName(0)"},
      {u"XPST0008", "AttributeValueXPathSaxonByIndexForName(0)"},
      {u"src-attribute.4", "AttributeNameByName(type)"},
  };
  for (const auto& [Key, Expected] : Rows) {
    Ref<IyXMLErrImprover> I = Table->Find(Key);
    // Ends the test at the first key without an improver, and the streamed key says which one it
    // was. The rows after it are then not checked.
    ASSERT_TRUE(I) << CharToUTF8Lenient(Key);
    EXPECT_EQ(DescribeImprover(I), Expected) << CharToUTF8Lenient(Key);
  }
}

TEST(XMLErrImprovers, EveryAlternativesList) {
  // The exact list and order for each key whose row has more than one improver. Specific
  // attributes come first and, where present, the broad ElementStartTagName comes last: it would
  // otherwise hide the narrower places behind it.
  const std::map<std::u16string, std::string> Expected = {
      {u"invalid_ncname", "AttributeValueByName(name);ElementStartTagName"},
      {u"0xC00CE51C", "AttributeNameByLocation;ElementStartTagNameByLocation"},
      {u"IllegalQName", "AttributeNameByLocation;ElementStartTagNameByLocation"},
      {u"0xC00CE568", "AttributeNameByLocation;ElementStartTagName"},
      {u"FODC0002", "AttributeValueByIndexForName(0);AttributeValueByName(use-when)"},
      {u"XTDE1400", "AttributeValueByIndexForName(0);AttributeValueByName(use-when)"},
      {u"SXST0068", "AttributeValueByName(streamable);AttributeValueByName(streamability)"},
      {u"SXWN9011", "AttributeNameByName(cache);AttributeNameByName(new-each-time);AttributeNameByName(memo-function)"},
      {u"XPDY0002", "AttributeValueXPathByIndexForName(0);AttributeValueByName(use-when)"},
      {u"XTDE0030",
       "AttributeValueByIndexForName(0);AttributeValueByName(grouping-size);AttributeValueByName(lang);"
       "AttributeValueByName(letter-value);AttributeValueByName(terminate)"},
      {u"XTDE1035", "AttributeValueByIndexForName(0);AttributeValueByName(collation)"},
      {u"XTSE0165", "AttributeValueByName(href);ElementStartTagName"},
      {u"XTSE0210", "AttributeValueByName(href);ElementStartTagName"},
      {u"XTSE0760", "AttributeValueByIndexForName(0);ElementStartTagName"},
      {u"XMLResourceError", "AttributeValueByName(href);AttributeValueByName(xpointer)"},
      {u"a-props-correct.2", "AttributeNameByName(fixed);AttributeNameByName(default)"},
      {u"cos-st-restricts.1.1",
       "AttributeValueByName(base);AttributeValueByName(itemType);AttributeValueByName(memberTypes)"},
      {u"e-props-correct.2", "AttributeValueByName(fixed);AttributeValueByName(default)"},
      {u"p-props-correct.2.1", "AttributeValueByName(minOccurs);AttributeValueByName(maxOccurs)"},
      {u"s4s-att-not-allowed", "AttributeNameByIndexForName(1);ElementStartTagName"},
      {u"schema_reference.4",
       "URL;AttributeValueByName(schemaLocation);AttributeValueByName(noNamespaceSchemaLocation);"
       "AttributeValueByName(schemaLocation);ElementStartTagName"},
      {u"src-import.3.1", "AttributeValueByName(targetNamespace);ElementStartTagName"},
      {u"src-resolve",
       "AttributeValueByName(base);AttributeValueByName(itemType);AttributeValueByName(memberTypes);"
       "AttributeValueByName(ref);AttributeValueByName(refer);AttributeValueByName(substitutionGroup);"
       "AttributeValueByName(type);ElementStartTagName"},
      {u"src-resolve.4.1",
       "AttributeValueByName(base);AttributeValueByName(itemType);AttributeValueByName(memberTypes);"
       "AttributeValueByName(ref);AttributeValueByName(refer);AttributeValueByName(substitutionGroup);"
       "AttributeValueByName(type)"},
      {u"src-resolve.4.2",
       "AttributeValueByName(base);AttributeValueByName(itemType);AttributeValueByName(memberTypes);"
       "AttributeValueByName(ref);AttributeValueByName(refer);AttributeValueByName(substitutionGroup);"
       "AttributeValueByName(type)"},
      {u"st-props-correct.1", "AttributeValueByName(itemType);AttributeValueByName(memberTypes)"},
  };
  Ref<CyXMLErrImprovers> Table = XMLErrImproversInstance();
  size_t Alternatives = 0;
  // Walks the table rather than the expected map, so that a row given a second improver without an
  // entry in the map is noticed.
  for (const TyXMLErrImproverRow& Row : XMLErrImproverRows()) {
    // Rows with a single improver have no order to check and are left to the test above.
    if (Row.Improvers.size() < 2) continue;
    ++Alternatives;
    const auto It = Expected.find(Row.ReasonID);
    // Must be an ASSERT: the next statement dereferences It, which is not allowed for end().
    ASSERT_NE(It, Expected.end()) << CharToUTF8Lenient(Row.ReasonID);
    EXPECT_EQ(DescribeImprover(Table->Find(Row.ReasonID)), It->second) << CharToUTF8Lenient(Row.ReasonID);
  }
  // The loop proves that each row with alternatives is expected. Equal counts prove the reverse,
  // since keys are unique: an expected key whose row is gone or has shrunk to one improver leaves
  // Alternatives too small.
  EXPECT_EQ(Alternatives, Expected.size());
}

// The tokens every improver is tried on. Columns of line 2:
// <root a="1" b="" c="1" xml:lang="en" lang="de">
// 1    6 8   12   17    23       32   37        47
const char* const TokensText =
    "<?xml version=\"\"?>\n"
    "<root a=\"1\" b=\"\" c=\"1\" xml:lang=\"en\" lang=\"de\">\n"
    "  <empty></empty>\n"
    "  <word>hello</word>\n"
    "  <p>x &amp y; z</p>\n"
    "\t<q>&ent;</q> \t\n"
    "  <r>a]]></r>\n"
    "</root>";

// One reported point and the span it must end on. Parameters refers to an array that lives as long
// as the braced case it was written in, so the cases have to stay in their local array while they
// are used. A copy that outlives that array would hold a dangling list.
struct TyImproveCase {
  const char16_t* ReasonID;
  // The point as a processor would report it, counted from 1. It often lies beside the token
  // wanted, not on it.
  Integer Line, Linepos;
  std::initializer_list<const char16_t*> Parameters;
  // In the form SpanOf writes, with the end column one past the last character: "2.2-2.6" covers
  // the four letters of "root" in columns 2 to 5.
  const char* Span;
};

// The parameter is the line end the document is written with.
class XMLErrImproversTokens : public ::testing::TestWithParam<const char*> {};

TEST_P(XMLErrImproversTokens, EachErrorEndsOnItsToken) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "tokens.xml", TokensText, GetParam());
  const TyImproveCase Cases[] = {
      // Start tag name, from a point on an attribute value.
      {u"MSG_ELEMENT_NOT_DECLARED", 2, 10, {}, "2.2-2.6"},
      // The attribute containing the point, else the start-tag name there.
      {u"0xC00CE51C", 2, 9, {}, "2.7-2.8"},
      {u"0xC00CE51C", 2, 3, {}, "2.2-2.6"},
      // On the attribute's last column (its closing quote), and with the
      // caret right after it.
      {u"0xC00CE51C", 2, 11, {}, "2.7-2.8"},
      {u"0xC00CE51C", 2, 12, {}, "2.7-2.8"},
      {u"ETagRequired", 4, 10, {}, "4.16-4.20"},
      // An element's content; an empty element's line text.
      {u"cvc-complex-type.2.3", 4, 5, {}, "4.9-4.14"},
      {u"cvc-complex-type.2.3", 3, 5, {}, "3.3-3.18"},
      {u"SemicolonRequiredInReference", 5, 12, {}, "5.8-5.12"},
      // From "&" through ";"; a reference right after ">" takes the line
      // (a tab is blank).
      {u"EntityNotDeclared", 6, 9, {}, "6.5-6.10"},
      {u"EntityNotDeclared", 6, 6, {}, "6.2-6.14"},
      {u"EntityNotDeclared", 6, 5, {}, "6.2-6.14"},
      {u"EqRequiredInAttribute", 4, 9, {}, "4.9-4.10"},
      {u"EqRequiredInAttribute", 4, 30, {}, "4.3-4.21"},
      {u"EnumerationUnterminated", 4, 9, {}, "4.8-4.9"},
      {u"EnumerationUnterminated", 4, 1, {}, "4.3-4.21"},
      {u"CDEndInContent", 7, 10, {}, "7.7-7.10"},
      {u"CDEndInContent", 7, 9, {}, "7.3-7.14"},
      // An empty version value: its two quotes.
      {u"VersionNotSupported", 1, 1, {}, "1.15-1.17"},
      // The first attribute whose local name matches: xml:lang before lang.
      {u"MSG_ATTRIBUTE_NOT_DECLARED", 2, 3, {u"x", u"{http://www.w3.org/XML/1998/namespace}lang"}, "2.24-2.32"},
      {u"FORG0001", 2, 3, {u"lang"}, "2.34-2.36"},
      // An empty value: its quotes; two equal values: the first.
      {u"cvc-attribute.3", 2, 3, {u"x", u"b"}, "2.15-2.17"},
      {u"IDNotUnique", 2, 3, {u"1"}, "2.10-2.11"},
      // Alternatives: no parameter, no grouping-size, then "lang".
      {u"XTDE0030", 2, 3, {}, "2.34-2.36"},
      // A parameter the error lacks, a name not there: the start-tag name.
      {u"FORG0001", 2, 3, {}, "2.2-2.6"},
      {u"combine_attribute_bad_value", 4, 5, {}, "4.4-4.8"},
      // Not in the table, and named without an improver: the fallbacks.
      {u"NoSuchKey", 4, 12, {}, "4.4-4.8"},
      {u"0x80004005", 1, 3, {}, "1.1-1.19"},
  };
  for (const TyImproveCase& C : Cases) {
    // A case without parameters passes a null list, not an empty one. The improvers that take an
    // attribute from a parameter, such as the one for "FORG0001", must cope with that and leave
    // the error to the fallback.
    Ref<IyFastStringList> P = C.Parameters.size() ? ErrParameters(C.Parameters) : nullptr;
    Ref<IyXMLErr> Reported = ReportedErr(D, C.ReasonID, C.Line, C.Linepos, P);
    // Goes through the shared table, so each case covers the lookup by key, the improver and,
    // where that fails, the fallbacks.
    Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems, Reported);
    EXPECT_EQ(SpanOf(E), C.Span) << CharToUTF8Lenient(C.ReasonID) << " at " << C.Line << "." << C.Linepos;
    // ReportedErr passes "Reported" without a full stop, and the error gives it back with one. The
    // check shows that a moved error keeps the text and does not gain a second full stop.
    EXPECT_EQ(E->getReason(), u"Reported.");
  }
}

// A reference whose "&" stands in column 1 starts its span there.
TEST(XMLErrImprovers, AReferenceInColumnOneStartsThere) {
  TyTempFolder Dir;
  // In the tokens document something stands before each "&", so only this text makes the search
  // backwards reach the first column of a line.
  TyErrDocument D = LoadErrDocument(Dir, "a.xml", "<r>\n&ent; z\n&en z\n</r>");
  const TyImproveCase Cases[] = {
      {u"EntityNotDeclared", 2, 3, {}, "2.1-2.6"},
      {u"SemicolonRequiredInReference", 3, 4, {}, "3.1-3.4"},
  };
  for (const TyImproveCase& C : Cases)
    EXPECT_EQ(SpanOf(XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems,
                                                        ReportedErr(D, C.ReasonID, C.Line, C.Linepos))),
              C.Span)
        << CharToUTF8Lenient(C.ReasonID);
}

// Runs the same cases with both line ends. The expected spans are shared, so a CR must neither
// count as a column nor end up in a span that covers a whole line.
INSTANTIATE_TEST_SUITE_P(LineEnds, XMLErrImproversTokens, ::testing::Values("\n", "\r\n"));

// Moving an error builds a new one, so each field has to be carried over by hand. A field added to
// the error class and forgotten in that copy would be lost without notice; extend the checks here
// along with it.
TEST(XMLErrImprovers, RelocatedCopyKeepsAllButTheLocation) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "a.xml", TokensText);
  Ref<IyXMLErr> Reported = ReportedErr(D, u"ETagRequired", 4, 10, ErrParameters({u"word"}));
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems, Reported);
  // A different object must come back. Were it the same one, all comparisons below would hold
  // trivially.
  ASSERT_NE(E, Reported);
  EXPECT_EQ(E->getReason(), Reported->getReason());
  EXPECT_EQ(E->getReasonDoc(), u"doc");
  EXPECT_EQ(E->getReasonID(), u"ETagRequired");
  EXPECT_EQ(E->getReasonParameters()->getValues(0), u"word");
  EXPECT_EQ(E->getSeverity(), errError);
  // Compares with the reported error's own processor info, which is passed on to the new error.
  EXPECT_EQ(E->getProcessorInfo(), Reported->getProcessorInfo());
  EXPECT_EQ(E->getLocation()->getURL(), Reported->getLocation()->getURL());
  // ReportedErr sets -1, meaning no offset, unless told otherwise. The new location has to keep
  // that and not fall to another default.
  EXPECT_EQ(E->getLocation()->getOffset(), -1);
}

TEST(XMLErrImprovers, ErrorsItCannotPlaceComeBackAsTheyCame) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "a.xml", TokensText);
  Ref<CyXMLErrImprovers> Table = XMLErrImproversInstance();
  // No point; a processor line past the text (a stale number, a trailing
  // line) or before it: the improvers and both fallbacks fail, nothing is
  // read outside the lines.
  for (const auto& [Line, Linepos] :
       std::initializer_list<std::pair<Integer, Integer>>{{-1, 3}, {5, -1}, {9, 1}, {50000, 2}, {0, 1}}) {
    for (const char16_t* Key : {u"ETagRequired", u"EqRequiredInAttribute", u"EntityNotDeclared", u"CDEndInContent",
                                u"cvc-complex-type.2.3", u"NoSuchKey"}) {
      Ref<IyXMLErr> Reported = ReportedErr(D, Key, Line, Linepos);
      // Expects the very object that was passed in, not an equal copy. This is how a caller can
      // see that nothing was improved.
      EXPECT_EQ(Table->Improve(D.Filetype, D.TextItems, Reported), Reported)
          << CharToUTF8Lenient(Key) << " " << Line << "." << Linepos;
    }
  }
  // "TVX013" carries its span already.
  Ref<IyXMLErr> Literal = ReportedErr(D, u"TVX013", 2, 9);
  // Here the point is a valid one: on an attribute, where the fallback would give the start-tag
  // name 2.2-2.6. Getting the same object back therefore shows that the "Literal" improver
  // succeeded by returning its input, not that every attempt failed.
  EXPECT_EQ(Table->Improve(D.Filetype, D.TextItems, Literal), Literal);
}

TEST(XMLErrImprovers, OnlyXMLAndDTDDocumentsAreImproved) {
  TyTempFolder Dir;
  for (const char* Name : {"a.json", "a.txt", "a.rnc"}) {
    TyErrDocument D = LoadErrDocument(Dir, Name, "{\"a\": 1}\n<b>c</b>\n");
    // Guards the premise of the test: if detection took one of these files for XML, the check
    // below would fail for a misleading reason.
    ASSERT_NE(D.Filetype->getID(), idXML) << Name;
    Ref<IyXMLErr> Reported = ReportedErr(D, u"ETagRequired", 2, 2);
    EXPECT_EQ(XMLErrImproversInstance()->Improve(D.Filetype, D.TextItems, Reported), Reported) << Name;
  }
  TyErrDocument DTD = LoadErrDocument(Dir, "a.dtd", "<!ENTITY % e \"x\">\n<!ELEMENT a (#PCDATA)>\n  %f; \n");
  ASSERT_EQ(DTD.Filetype->getID(), idDTD);
  EXPECT_EQ(SpanOf(XMLErrImproversInstance()->Improve(DTD.Filetype, DTD.TextItems,
                                                      ReportedErr(DTD, u"EntityNotDeclared", 3, 5))),
            "3.3-3.6");
}

// An improver reports failure by throwing QuillException, not by returning null. This one fails on
// any input, which makes the handling of failure testable without a document that provokes it.
class TyFailingImprover final : public CyObject, public virtual IyXMLErrImprover {
 public:
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>&, const Ref<IxXMLParser>&,
                        const Ref<IyXMLErr>&) override {
    throw QuillException();
  }
};

TEST(XMLErrImprovers, AlternativesTakeTheFirstThatSucceeds) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "a.xml", TokensText);
  // Improvers called directly need a parser from the caller, whereas the table's Improve takes
  // none.
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  Ref<IyXMLErr> Reported = ReportedErr(D, u"X", 4, 10);
  // The first improver throws, the second finds the end-tag name and the third would also have an
  // answer. The span 4.16-4.20 shows that the search goes on after a failure and stops at the
  // first success; the text of the whole line would be 4.3-4.21.
  Ref<IyXMLErrImprover> Second = New<CyXMLErrAlternativesImprover>(std::vector<Ref<IyXMLErrImprover>>{
      New<TyFailingImprover>(), New<CyXMLErrElementEndTagNameImprover>(), New<CyXMLErrTextOnLineImprover>()});
  EXPECT_EQ(SpanOf(Second->Improve(D.Filetype, D.TextItems, Parser, Reported)), "4.16-4.20");
  Ref<IyXMLErrImprover> None = New<CyXMLErrAlternativesImprover>(std::vector<Ref<IyXMLErrImprover>>{});
  // With nothing to try, the list fails like any other improver, so that a caller has one kind of
  // failure to handle.
  EXPECT_THROW(None->Improve(D.Filetype, D.TextItems, Parser, Reported), QuillException);
  // All failing under a key of the table: the element name, then the line.
  Ref<CyXMLErrImprovers> Table = New<CyXMLErrImprovers>();
  // Added to a table of its own. XMLErrImproversInstance() is shared by the other tests, which
  // must not see this key.
  Table->Add(u"AllFail", New<CyXMLErrAlternativesImprover>(
                             std::vector<Ref<IyXMLErrImprover>>{New<TyFailingImprover>(), New<TyFailingImprover>()}));
  // Column 12 lies in "hello", so the first fallback finds the element around it and marks "word"
  // in its start tag.
  EXPECT_EQ(SpanOf(Table->Improve(D.Filetype, D.TextItems, ReportedErr(D, u"AllFail", 4, 12))), "4.4-4.8");
  // Column 9 is past the end of "</root>", which fills columns 1 to 7. No start-tag name is found
  // there, so the second fallback marks the text of the line.
  EXPECT_EQ(SpanOf(Table->Improve(D.Filetype, D.TextItems, ReportedErr(D, u"AllFail", 8, 9))), "8.1-8.8");
}

TEST(XMLErrImprovers, StartTagNameByLocationStopsAtColumn255) {
  TyTempFolder Dir;
  // With "<" in column 1, the 300 letters fill columns 2 to 301, so both points used below lie
  // inside the name.
  const std::string Name(300, 'n');
  TyErrDocument D = LoadErrDocument(Dir, "a.xml", "<" + Name + " a=\"1\"/>");
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  Ref<IyXMLErrImprover> I = New<CyXMLErrElementStartTagNameByLocationImprover>();
  // The limit applies to where the error was reported, not to the result: the span still runs to
  // the end of the name at column 302.
  EXPECT_EQ(SpanOf(I->Improve(D.Filetype, D.TextItems, Parser, ReportedErr(D, u"X", 1, 200))), "1.2-1.302");
  // The same name, but reported too far to the right, so this improver throws. It is called
  // directly because the table would catch the failure and try its fallbacks.
  EXPECT_THROW(I->Improve(D.Filetype, D.TextItems, Parser, ReportedErr(D, u"X", 1, 300)), QuillException);
}

TEST(XMLErrImprovers, NamespaceDeclarationsOfTheReservedPrefixes) {
  TyTempFolder Dir;
  // Columns: xmlns 4, xmlns:xmlns 49, x:nil 65.
  TyErrDocument D = LoadErrDocument(
      Dir, "a.xml", "<e xmlns=\"http://www.w3.org/XML/1998/namespace\" xmlns:xmlns=\"u\" x:nil=\"true\"/>");
  Ref<CyXMLErrImprovers> Table = XMLErrImproversInstance();
  // The document has no declaration of the prefix "xml", so the match comes from the value: the
  // default declaration in column 4 binds the XML namespace.
  EXPECT_EQ(SpanOf(Table->Improve(D.Filetype, D.TextItems, ReportedErr(D, u"CantBindXML", 1, 2))), "1.4-1.9");
  // The opposite case: the value "u" is not the reserved namespace, so the attribute is found by
  // the prefix it declares, "xmlns".
  EXPECT_EQ(SpanOf(Table->Improve(D.Filetype, D.TextItems, ReportedErr(D, u"CantBindXMLNS", 1, 2))), "1.49-1.60");
  // "xsi:nil" names any attribute whose local name is "nil".
  EXPECT_EQ(SpanOf(Table->Improve(D.Filetype, D.TextItems, ReportedErr(D, u"0xC00CE035", 1, 2))), "1.65-1.70");
}

TEST(XMLErrImprovers, SchemaReferenceOfAnUnreadableSchema) {
  TyTempFolder Dir;
  TyErrDocument D = LoadErrDocument(Dir, "a.xml",
                                    "<a xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
                                    "   xsi:noNamespaceSchemaLocation=\"missing.xsd\"/>");
  // The file is never created, so the schema cannot be read. The string is kept in a variable
  // because ErrParameters takes raw pointers, which must stay valid while the list is filled.
  const String Missing = UTF8ToCharStrict("file://" + (Dir / "missing.xsd").string());
  Ref<IyXMLErr> E = XMLErrImproversInstance()->Improve(
      D.Filetype, D.TextItems, ReportedErr(D, u"schema_reference.4", 1, 1, ErrParameters({Missing.c_str()})));
  EXPECT_EQ(SpanOf(E), "2.35-2.46");
  // On a schema document the URL improver fails at once.
  TyErrDocument XSD = LoadErrDocument(Dir, "s.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
  // Called directly for the same reason as above: in the row for "schema_reference.4" the
  // alternatives after URL would take over and hide the exception.
  EXPECT_THROW(New<CyXMLErrURLImprover>()->Improve(XSD.Filetype, XSD.TextItems, New<TxXMLParser>(),
                                                   ReportedErr(XSD, u"X", 1, 1, ErrParameters({Missing.c_str()}))),
               QuillException);
}

}  // namespace
