// Golden tests of the XML line scanner: tokens, groups, symbols, the extra
// flag, nesting deltas and the state words handed from line to line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"
#include "XML/XMLParser_xT.h"

namespace {

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

std::string Trimmed(String S) {
  while (!S.empty() && S.back() == u' ') S.pop_back();
  return CharToUTF8Lenient(S);
}

// What one line gives: its tokens as "text:GROUP[+].SYMBOL[@pos/neg]"
// joined by " | ", and the results of ScanUntilEOL over the same line.
struct TyLine {
  std::string Tokens;
  Integer MissingTokens = 0;
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  NativeUInt StackG = 0, StackS = 0;
};

class XMLScanner : public ::testing::Test {
 protected:
  // Scans Lines as consecutive lines of one document, the last one last.
  std::vector<TyLine> Scan(const std::vector<String>& Lines, NativeUInt StackG = XMLParserStartStackG,
                           NativeUInt StackS = XMLParserStartStackS, bool Deltas = false, bool LastIsEOF = true) {
    std::vector<TyLine> R;
    for (size_t I = 0; I < Lines.size(); ++I) {
      const bool EOF_ = LastIsEOF && I + 1 == Lines.size();
      TyLine L;
      Parser->First(Lines[I].c_str(), EOF_, StackG, StackS);
      while (!Parser->getIsDone()) {
        if (!L.Tokens.empty()) L.Tokens += " | ";
        L.Tokens += CharToUTF8Lenient(String(Parser->getText(), static_cast<size_t>(Parser->getCount()))) + ":" +
                    Trimmed(Parser->getGroupStr0()) + (Parser->getExtra0() ? "+" : "") + "." +
                    Trimmed(Parser->getSymbolStr0());
        if (Parser->getTextIsMissing()) ++L.MissingTokens;
        if (Deltas)
          L.Tokens += "@" + std::to_string(Parser->getDeltaPos()) + "/" + std::to_string(Parser->getDeltaNeg());
        Parser->Next();
      }
      const NativeUInt EndG = Parser->getStackG1(), EndS = Parser->getStackS1();
      L.StackG = StackG;
      L.StackS = StackS;
      Parser->ScanUntilEOL(Lines[I].c_str(), EOF_, L.Delta, L.DeltaMin, L.DeltaMax, L.StackG, L.StackS);
      // The token loop and the whole-line scan end in the same state.
      EXPECT_EQ(EndG, L.StackG);
      EXPECT_EQ(EndS, L.StackS);
      StackG = L.StackG;
      StackS = L.StackS;
      R.push_back(L);
    }
    return R;
  }
  TyLine One(const String& Line, bool Deltas = false) { return Scan({Line}, 1, 5, Deltas)[0]; }

  Ref<TxXMLParser> Parser = New<TxXMLParser>();
};

// A state spelt by its levels, the bottom level first.
struct TyLevel {
  Integer Group, Symbol;
};
using TyState = std::pair<NativeUInt, NativeUInt>;
TyState StateOf(std::initializer_list<TyLevel> Levels) {
  TyState R{0, 0};
  for (const TyLevel& L : Levels) {
    R.first = (R.first << XMLParserCellBits) | NativeUInt(L.Group);
    R.second = (R.second << XMLParserCellBits) | NativeUInt(L.Symbol);
  }
  return R;
}
const TyState StartState = StateOf({{G::NEUTRAL, S::BODY}});
const TyState EmptyState = StateOf({});

// The levels of a state by name, the bottom level first:
// "NEUTRAL.BODY > ELEMENT_OPEN+.TAG"; "(empty)" for the empty state; codes
// without a name as numbers.
std::string StateName(const TyState& State) {
  static const std::set<Integer> WithMissingForm = {S::CLOSE,           S::BRACKET_N_CLOSE, S::BRACKET_R_CLOSE,
                                                    S::STRING1_N_CLOSE, S::STRING2_N_CLOSE, S::STRING1_V_OPEN,
                                                    S::STRING1_V_CLOSE, S::STRING1_V,       S::STRING2_V_OPEN,
                                                    S::STRING2_V_CLOSE, S::STRING2_V};
  std::string R;
  for (NativeUInt G = State.first, S = State.second; G | S; G >>= XMLParserCellBits, S >>= XMLParserCellBits) {
    const Integer Group = Integer(G & XMLParserGroupCode), Symbol = Integer(S & XMLParserCell);
    const std::string Level =
        (Group <= G::XMLStylesheet ? Trimmed(XMLParserGroupStr(Group)) : std::to_string(Group)) +
        ((G & G::EXTRA) ? "+" : "") + "." +
        (Symbol <= S::WHITESPACE || WithMissingForm.count(Symbol - S::MISSING) ? Trimmed(XMLParserSymbolStr(Symbol))
                                                                               : std::to_string(Symbol));
    R = R.empty() ? Level : Level + " > " + R;
  }
  return R.empty() ? "(empty)" : R;
}

// The conditional sections or nested groups counted in a line's end state.
unsigned DeepGroupCount(const TyLine& L) { return unsigned(L.StackS >> 60) | (unsigned(L.StackG >> 60) << 4); }

void ExpectLine(const TyLine& L, Integer Delta, Integer DeltaMin, Integer DeltaMax, const TyState& State) {
  EXPECT_EQ(Delta, L.Delta);
  EXPECT_EQ(DeltaMin, L.DeltaMin);
  EXPECT_EQ(DeltaMax, L.DeltaMax);
  EXPECT_EQ(StateName(State), StateName({L.StackG, L.StackS}));
}

TEST_F(XMLScanner, WorkedExampleOfOneElement) {
  const TyLine L = One(u"<a x=\"1\">t</a>", true);
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN@1/0 | a:ELEMENT_OPEN.TAG@1/1 |  :ELEMENT_OPEN.WHITESPACE@1/1 | "
      "x:ELEMENT_OPEN.ATTRIBUTE_NAME@1/1 | =:ELEMENT_OPEN.EQUALS@1/1 | \":ELEMENT_OPEN.STRING2_V_OPEN@1/1 | "
      "1:ELEMENT_OPEN.STRING2_V@1/1 | \":ELEMENT_OPEN.STRING2_V_CLOSE@1/1 | >:ELEMENT_OPEN.CLOSE@1/1 | "
      "t:TEXT+.BODY@2/1 | :TEXT+.CLOSE?@2/2 | </:ELEMENT_CLOSE.OPEN_SLASH@1/1 | a:ELEMENT_CLOSE.TAG@1/1 | "
      ">:ELEMENT_CLOSE.CLOSE@1/1",
      L.Tokens);
  ExpectLine(L, 0, 0, 2, StartState);
}

TEST_F(XMLScanner, TextRunHandsItsLevelToTheNextLine) {
  const auto L = Scan({u"abc", u"</a>"}, 1, 5, true);
  EXPECT_EQ("abc:TEXT+.BODY@1/0", L[0].Tokens);
  ExpectLine(L[0], 1, 0, 1, StateOf({{G::NEUTRAL, S::BODY}, {G::TEXT | G::EXTRA, S::BODY}}));
  // The text run closes at the "<", the element at the end of the line.
  EXPECT_EQ(
      ":TEXT+.CLOSE?@0/0 | </:ELEMENT_CLOSE.OPEN_SLASH@-1/-1 | a:ELEMENT_CLOSE.TAG@-1/-1 | "
      ">:ELEMENT_CLOSE.CLOSE@-1/-1",
      L[1].Tokens);
  ExpectLine(L[1], -2, -2, 0, StartState);
  // Whitespace alone keeps the run without its extra flag.
  ExpectLine(Scan({u"  \t", u"x"}, 1, 5)[0], 1, 0, 1, StateOf({{G::NEUTRAL, S::BODY}, {G::TEXT, S::BODY}}));
}

TEST_F(XMLScanner, EmptyLineGivesNoToken) {
  const String Empty;
  Parser->First(Empty.c_str(), false, 1, 5);
  EXPECT_TRUE(Parser->getIsDone());
  ExpectLine(Scan({Empty}, 1, 5, false, false)[0], 0, 0, 0, StartState);
  // A nil line reads as an empty one.
  Parser->First(nullptr, true, 1, 5);
  EXPECT_TRUE(Parser->getIsDone());
}

TEST_F(XMLScanner, CommentAcrossLines) {
  const auto L = Scan({u"<!-- c", u"d -->"});
  EXPECT_EQ("<!--:COMMENT.OPEN |  c:COMMENT.BODY", L[0].Tokens);
  ExpectLine(L[0], 1, 0, 1, StateOf({{G::NEUTRAL, S::BODY}, {G::COMMENT, S::BODY}}));
  EXPECT_EQ("d :COMMENT.BODY | -->:COMMENT.CLOSE", L[1].Tokens);
  ExpectLine(L[1], -1, -1, 0, StartState);
}

// Constructs still open at the end of a line: a line that is not the last
// hands the state on; the last line closes them with missing tokens.
TEST_F(XMLScanner, OpenConstructsAtTheEndOfALine) {
  struct TyCase {
    const char16_t* Line;
    const char* LastLineTokens;
    Integer LastLineDelta;
  };
  const TyCase Cases[] = {
      {u"<a b",
       "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN+.ATTRIBUTE_NAME | "
       ":ELEMENT_OPEN+.CLOSE?",
       1},
      {u"<!-- c", "<!--:COMMENT.OPEN |  c:COMMENT.BODY | :COMMENT.CLOSE?", 0},
      {u"<![CDATA[ a", "<![CDATA[:CDATA.OPEN |  a:CDATA.BODY | :CDATA.CLOSE?", 0},
      {u"<?pi x", "<?:PI.OPEN | pi:PI.TAG |  :PI.WHITESPACE | x:PI.BODY | :PI.CLOSE?", 0},
      {u"<?pi", "<?:PI.OPEN | pi:PI.TAG | :PI.CLOSE?", 0},
      {u"<a b=\"x",
       "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
       "=:ELEMENT_OPEN.EQUALS | \":ELEMENT_OPEN.STRING2_V_OPEN | x:ELEMENT_OPEN.STRING2_V | "
       ":ELEMENT_OPEN.STRING2_V_CLOSE? | :ELEMENT_OPEN.CLOSE?",
       1},
      {u"<a b='x",
       "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
       "=:ELEMENT_OPEN.EQUALS | ':ELEMENT_OPEN.STRING1_V_OPEN | x:ELEMENT_OPEN.STRING1_V | "
       ":ELEMENT_OPEN.STRING1_V_CLOSE? | :ELEMENT_OPEN.CLOSE?",
       1},
      {u"<a b=",
       "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
       "=:ELEMENT_OPEN.EQUALS | :ELEMENT_OPEN.STRING1_V_OPEN? | :ELEMENT_OPEN.STRING1_V? | "
       ":ELEMENT_OPEN.STRING1_V_CLOSE? | :ELEMENT_OPEN.CLOSE?",
       1},
      {u"</a", "</:ELEMENT_CLOSE.OPEN_SLASH | a:ELEMENT_CLOSE.TAG | :ELEMENT_CLOSE.CLOSE?", -1},
      {u"&ab", "&:REF_ENTITY.OPEN | ab:REF_ENTITY.BODY | :REF_ENTITY.CLOSE?", 0},
      {u"<?xml version=\"1",
       "<?:XML.OPEN | xml:XML.TAG |  :XML.WHITESPACE | version:XML.ATTRIBUTE_NAME | =:XML.EQUALS | "
       "\":XML.STRING2_V_OPEN | 1:XML.STRING2_V | :XML.STRING2_V_CLOSE? | :XML.CLOSE?",
       0},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Line));
    const TyLine Last = Scan({C.Line})[0];
    EXPECT_EQ(C.LastLineTokens, Last.Tokens);
    EXPECT_EQ(C.LastLineDelta, Last.Delta);
    EXPECT_EQ(1u, Last.StackG);
    EXPECT_EQ(5u, Last.StackS);
    // Not the last line: no missing token, and the state carries the
    // construct on (a reference alone ends at any line end).
    const TyLine Open = Scan({C.Line}, 1, 5, false, false)[0];
    if (C.Line[0] != u'&') {
      EXPECT_EQ(0, Open.MissingTokens) << Open.Tokens;
      EXPECT_NE(5u, Open.StackS);
    }
  }
}

TEST_F(XMLScanner, StateWordsCarryAnAttributeValueAcrossLines) {
  const auto L = Scan({u"<a b=\"x", u"y\" c=", u"'z'/>"});
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      "=:ELEMENT_OPEN.EQUALS | \":ELEMENT_OPEN.STRING2_V_OPEN | x:ELEMENT_OPEN.STRING2_V",
      L[0].Tokens);
  ExpectLine(L[0], 1, 0, 1,
             StateOf({{G::NEUTRAL, S::BODY}, {G::ELEMENT_OPEN, S::ATTRIBUTE_NAME}, {G::ELEMENT_OPEN, S::STRING2_V}}));
  EXPECT_EQ(
      "y:ELEMENT_OPEN.STRING2_V | \":ELEMENT_OPEN.STRING2_V_CLOSE |  :ELEMENT_OPEN.WHITESPACE | "
      "c:ELEMENT_OPEN.ATTRIBUTE_NAME | =:ELEMENT_OPEN.EQUALS",
      L[1].Tokens);
  // Waiting for the value.
  ExpectLine(L[1], 0, 0, 0, StateOf({{G::NEUTRAL, S::BODY}, {G::ELEMENT_OPEN, S::ATTRIBUTE_VALUE}}));
  EXPECT_EQ(
      "':ELEMENT_OPEN.STRING1_V_OPEN | z:ELEMENT_OPEN.STRING1_V | ':ELEMENT_OPEN.STRING1_V_CLOSE | "
      "/>:ELEMENT_OPEN.CLOSE_SLASH",
      L[2].Tokens);
  ExpectLine(L[2], -1, -1, 0, StartState);
}

TEST_F(XMLScanner, TextWithPredefinedAndOtherReferences) {
  EXPECT_EQ(
      "a &amp; b :TEXT+.BODY | :TEXT+.CLOSE? | &:REF_ENTITY.OPEN | c:REF_ENTITY.BODY | ;:REF_ENTITY.CLOSE | "
      " d:TEXT+.BODY | :TEXT+.CLOSE?",
      One(u"a &amp; b &c; d").Tokens);
  // The five predefined references mark a run as more than whitespace.
  EXPECT_EQ("&apos;&gt;&lt;&quot;:TEXT+.BODY | :TEXT+.CLOSE?", One(u"&apos;&gt;&lt;&quot;").Tokens);
  EXPECT_EQ(" :TEXT.BODY | :TEXT.CLOSE? | <:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG | :ELEMENT_OPEN.CLOSE?",
            One(u" <a").Tokens);
}

TEST_F(XMLScanner, UnterminatedReferencesEndInAMissingClose) {
  EXPECT_EQ("&:REF_ENTITY.OPEN | a:REF_ENTITY.BODY | :REF_ENTITY.CLOSE? |  b:TEXT+.BODY | :TEXT+.CLOSE?",
            One(u"&a b").Tokens);
  EXPECT_EQ(
      "&:REF_ENTITY.OPEN | a:REF_ENTITY.BODY | :REF_ENTITY.CLOSE? | &:REF_ENTITY.OPEN | b:REF_ENTITY.BODY | "
      ":REF_ENTITY.CLOSE? | <:ELEMENT_OPEN.OPEN | :ELEMENT_OPEN.CLOSE?",
      One(u"&a&b<").Tokens);
  // Even on a line that is not the last.
  const TyLine L = Scan({u"&x"}, 1, 5, false, false)[0];
  EXPECT_EQ("&:REF_ENTITY.OPEN | x:REF_ENTITY.BODY | :REF_ENTITY.CLOSE?", L.Tokens);
  ExpectLine(L, 0, 0, 1, StartState);
}

TEST_F(XMLScanner, ProcessingInstructionTargets) {
  EXPECT_EQ("<?:PI.OPEN | xmlfoo:PI.TAG |  :PI.WHITESPACE | a:PI.BODY | ?>:PI.CLOSE", One(u"<?xmlfoo a?>").Tokens);
  EXPECT_EQ("<?:PI.OPEN | XML:PI.TAG |  :PI.WHITESPACE | a:PI.BODY | ?>:PI.CLOSE", One(u"<?XML a?>").Tokens);
  EXPECT_EQ("<?:XML.OPEN | xml:XML.TAG | ?>:XML.CLOSE", One(u"<?xml?>").Tokens);
  EXPECT_EQ(
      "<?:XMLModel.OPEN | xml-model:XMLModel.TAG |  :XMLModel.WHITESPACE | href:XMLModel.ATTRIBUTE_NAME | "
      "=:XMLModel.EQUALS | ':XMLModel.STRING1_V_OPEN | m:XMLModel.STRING1_V | ':XMLModel.STRING1_V_CLOSE | "
      "?>:XMLModel.CLOSE",
      One(u"<?xml-model href='m'?>").Tokens);
  EXPECT_EQ(
      "<?:XMLStylesheet.OPEN | xml-stylesheet:XMLStylesheet.TAG |  :XMLStylesheet.WHITESPACE | "
      "href:XMLStylesheet.ATTRIBUTE_NAME | =:XMLStylesheet.EQUALS | \":XMLStylesheet.STRING2_V_OPEN | "
      "s:XMLStylesheet.STRING2_V | \":XMLStylesheet.STRING2_V_CLOSE | ?>:XMLStylesheet.CLOSE",
      One(u"<?xml-stylesheet href=\"s\"?>").Tokens);
  EXPECT_EQ("<?:PI.OPEN | xml-modelx:PI.TAG | ?>:PI.CLOSE", One(u"<?xml-modelx?>").Tokens);
  // A pseudo attribute without its value.
  EXPECT_EQ(
      "<?:XML.OPEN | xml:XML.TAG |  :XML.WHITESPACE | version:XML.ATTRIBUTE_NAME | =:XML.EQUALS | "
      ":XML.STRING1_V_OPEN? | :XML.STRING1_V? | :XML.STRING1_V_CLOSE? | ?>:XML.CLOSE",
      One(u"<?xml version=?>").Tokens);
  ExpectLine(One(u"<?xml version=\"1.0\"?>"), 0, 0, 1, StartState);
}

TEST_F(XMLScanner, TagsNamesAndTheExtraFlag) {
  // A mixed-case DOCTYPE is an element start tag.
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | !Doctype:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | x:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      ">:ELEMENT_OPEN.CLOSE",
      One(u"<!Doctype x>").Tokens);
  // Whitespace is part of an end tag's name.
  EXPECT_EQ("</:ELEMENT_CLOSE.OPEN_SLASH | a b:ELEMENT_CLOSE.TAG | >:ELEMENT_CLOSE.CLOSE", One(u"</a b>").Tokens);
  // A prefixed name raises the flag for the rest of its level; an attribute
  // name not followed directly by "=" has it too.
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | a:b:ELEMENT_OPEN+.TAG |  :ELEMENT_OPEN.WHITESPACE | c:d:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      "=:ELEMENT_OPEN.EQUALS | \":ELEMENT_OPEN.STRING2_V_OPEN | 1:ELEMENT_OPEN.STRING2_V | "
      "\":ELEMENT_OPEN.STRING2_V_CLOSE |  :ELEMENT_OPEN.WHITESPACE | e:ELEMENT_OPEN+.ATTRIBUTE_NAME |  "
      ":ELEMENT_OPEN.WHITESPACE | =:ELEMENT_OPEN.EQUALS |  :ELEMENT_OPEN.WHITESPACE | ':ELEMENT_OPEN.STRING1_V_OPEN | "
      "2:ELEMENT_OPEN.STRING1_V | ':ELEMENT_OPEN.STRING1_V_CLOSE | >:ELEMENT_OPEN.CLOSE | x:TEXT+.BODY | :TEXT+.CLOSE? "
      "| "
      "</:ELEMENT_CLOSE.OPEN_SLASH | a:b:ELEMENT_CLOSE+.TAG | >:ELEMENT_CLOSE+.CLOSE",
      One(u"<a:b c:d=\"1\" e = '2'>x</a:b>").Tokens);
  // A name directly followed by ">" gives no missing value; "=" then ">"
  // gives three missing tokens; a value without quotes reads as a name.
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      ">:ELEMENT_OPEN.CLOSE",
      One(u"<a b>").Tokens);
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      "=:ELEMENT_OPEN.EQUALS | :ELEMENT_OPEN.STRING1_V_OPEN? | :ELEMENT_OPEN.STRING1_V? | "
      ":ELEMENT_OPEN.STRING1_V_CLOSE? | >:ELEMENT_OPEN.CLOSE",
      One(u"<a b=>").Tokens);
  EXPECT_EQ(
      "<:ELEMENT_OPEN.OPEN | a:ELEMENT_OPEN.TAG |  :ELEMENT_OPEN.WHITESPACE | b:ELEMENT_OPEN.ATTRIBUTE_NAME | "
      "=:ELEMENT_OPEN.EQUALS | :ELEMENT_OPEN.STRING1_V_OPEN? | :ELEMENT_OPEN.STRING1_V? | "
      ":ELEMENT_OPEN.STRING1_V_CLOSE? | c:ELEMENT_OPEN.ATTRIBUTE_NAME | >:ELEMENT_OPEN.CLOSE",
      One(u"<a b=c>").Tokens);
  // "/>" of an end tag is not consumed: the end tag's close is missing.
  EXPECT_EQ("</:ELEMENT_CLOSE.OPEN_SLASH | a:ELEMENT_CLOSE.TAG | :ELEMENT_CLOSE.CLOSE? | />:TEXT+.BODY | :TEXT+.CLOSE?",
            One(u"</a/>").Tokens);
  // An empty-element tag raises and lowers; a start tag cut by "<" stays open.
  ExpectLine(One(u"<a/>"), 0, 0, 1, StartState);
  ExpectLine(One(u"<a<b>"), 2, 0, 2, StartState);
}

TEST_F(XMLScanner, CDATASection) {
  const TyLine L = One(u"<![CDATA[x<y]]>", true);
  EXPECT_EQ("<![CDATA[:CDATA.OPEN@1/0 | x<y:CDATA.BODY@1/1 | ]]>:CDATA.CLOSE@1/1", L.Tokens);
  ExpectLine(L, 0, 0, 1, StartState);
}

TEST_F(XMLScanner, DocumentTypeDeclarationWithInternalSubset) {
  const auto L = Scan({u"<!DOCTYPE r:s PUBLIC \"p\" 's' [", u"<!ELEMENT r (a|(b,c))+>", u"<!ATTLIST r x (y|z) 'y'>",
                       u"<!ENTITY % e \"v\">", u"<!NOTATION n SYSTEM \"u\">", u"<!-- note -->",
                       u"<![ INCLUDE [ &e; ]]>", u"%e;", u"]>"});
  EXPECT_EQ(
      "<!DOCTYPE:DOCTYPE.OPEN |  :DOCTYPE.WHITESPACE | r:s:DOCTYPE+.ATTRIBUTE_NAME |  :DOCTYPE.WHITESPACE | "
      "PUBLIC:DOCTYPE+.ATTRIBUTE_NAME |  :DOCTYPE.WHITESPACE | \":DOCTYPE.STRING2_N_OPEN | p:DOCTYPE.STRING2_N | "
      "\":DOCTYPE.STRING2_N_CLOSE |  :DOCTYPE.WHITESPACE | ':DOCTYPE.STRING1_N_OPEN | s:DOCTYPE.STRING1_N | "
      "':DOCTYPE.STRING1_N_CLOSE |  :DOCTYPE.WHITESPACE | [:DT_DECL.OPEN",
      L[0].Tokens);
  ExpectLine(L[0], 0, 0, 0,
             StateOf({{G::NEUTRAL, S::BODY}, {G::DOCTYPE | G::EXTRA, S::ATTRIBUTE_NAME}, {G::DT_DECL, S::BODY}}));
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | r:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | a|:DT_DECL_ELEMENT.BRACKET_N | "
      "(:DT_DECL_ELEMENT.BRACKET_R_OPEN | b,c:DT_DECL_ELEMENT.BRACKET_R | ):DT_DECL_ELEMENT.BRACKET_R_CLOSE | "
      ")+:DT_DECL_ELEMENT.BRACKET_N_CLOSE | >:DT_DECL_ELEMENT.CLOSE",
      L[1].Tokens);
  EXPECT_EQ(
      "<!ATTLIST:DT_DECL_ATTLIST.OPEN |  :DT_DECL_ATTLIST.WHITESPACE | r:DT_DECL_ATTLIST.ATTRIBUTE_NAME |  "
      ":DT_DECL_ATTLIST.WHITESPACE | x:DT_DECL_ATTLIST.ATTRIBUTE_NAME |  :DT_DECL_ATTLIST.WHITESPACE | "
      "(:DT_DECL_ATTLIST.BRACKET_N_OPEN | y|z:DT_DECL_ATTLIST.BRACKET_N | ):DT_DECL_ATTLIST.BRACKET_N_CLOSE |  "
      ":DT_DECL_ATTLIST.WHITESPACE | ':DT_DECL_ATTLIST.STRING1_N_OPEN | y:DT_DECL_ATTLIST.STRING1_N | "
      "':DT_DECL_ATTLIST.STRING1_N_CLOSE | >:DT_DECL_ATTLIST.CLOSE",
      L[2].Tokens);
  EXPECT_EQ(
      "<!ENTITY:DT_DECL_ENTITY.OPEN |  :DT_DECL_ENTITY.WHITESPACE | %:DT_DECL_ENTITY+.ATTRIBUTE_NAME |  "
      ":DT_DECL_ENTITY.WHITESPACE | e:DT_DECL_ENTITY+.ATTRIBUTE_NAME |  :DT_DECL_ENTITY.WHITESPACE | "
      "\":DT_DECL_ENTITY.STRING2_N_OPEN | v:DT_DECL_ENTITY.STRING2_N | \":DT_DECL_ENTITY.STRING2_N_CLOSE | "
      ">:DT_DECL_ENTITY+.CLOSE",
      L[3].Tokens);
  EXPECT_EQ(
      "<!NOTATION:DT_DECL_NOTATION.OPEN |  :DT_DECL_NOTATION.WHITESPACE | n:DT_DECL_NOTATION.ATTRIBUTE_NAME |  "
      ":DT_DECL_NOTATION.WHITESPACE | SYSTEM:DT_DECL_NOTATION.ATTRIBUTE_NAME |  :DT_DECL_NOTATION.WHITESPACE | "
      "\":DT_DECL_NOTATION.STRING2_N_OPEN | u:DT_DECL_NOTATION.STRING2_N | \":DT_DECL_NOTATION.STRING2_N_CLOSE | "
      ">:DT_DECL_NOTATION.CLOSE",
      L[4].Tokens);
  EXPECT_EQ("<!--:DT_DECL_COMMENT.OPEN |  note :DT_DECL_COMMENT.BODY | -->:DT_DECL_COMMENT.CLOSE", L[5].Tokens);
  // A reference inside a conditional section opens a level; its pending
  // closing is applied only at a later opening.
  EXPECT_EQ(
      "<![:DT_DECL_CONDITIONAL.OPEN |  INCLUDE [:DT_DECL_CONDITIONAL.TAG |  :DT_DECL_CONDITIONAL.BODY | "
      "&:REF_ENTITY.OPEN | "
      "e:REF_ENTITY.BODY | ;:REF_ENTITY.CLOSE |  :DT_DECL_CONDITIONAL.BODY | ]]>:DT_DECL_CONDITIONAL.CLOSE",
      L[6].Tokens);
  EXPECT_EQ(1, L[6].Delta);
  EXPECT_EQ("%e;:DT_DECL.BODY", L[7].Tokens);
  EXPECT_EQ("]:DT_DECL.CLOSE | >:DOCTYPE+.CLOSE", L[8].Tokens);
  for (size_t I = 1; I < 8; ++I) EXPECT_EQ(L[0].StackS, L[I].StackS);
  ExpectLine(L[8], 0, 0, 0, StartState);
}

TEST_F(XMLScanner, DTDocumentStartsInsideASubset) {
  const auto L = Scan({u"<!ELEMENT a (b", u"<!ENTITY e 'v", u"]tail"}, DTDParserStartStackG, DTDParserStartStackS);
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | a:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | b:DT_DECL_ELEMENT.BRACKET_N",
      L[0].Tokens);
  // A "<" closes an open group and declaration with missing tokens.
  EXPECT_EQ(
      ":DT_DECL_ELEMENT.BRACKET_N_CLOSE? | :DT_DECL_ELEMENT.CLOSE? | <!ENTITY:DT_DECL_ENTITY.OPEN |  "
      ":DT_DECL_ENTITY.WHITESPACE | e:DT_DECL_ENTITY.ATTRIBUTE_NAME |  :DT_DECL_ENTITY.WHITESPACE | "
      "':DT_DECL_ENTITY.STRING1_N_OPEN | v:DT_DECL_ENTITY.STRING1_N",
      L[1].Tokens);
  // "]" ends the subset and the text below it; at the end of the document
  // the state is empty.
  EXPECT_EQ(
      "]tail:DT_DECL_ENTITY.STRING1_N | :DT_DECL_ENTITY.STRING1_N_CLOSE? | :DT_DECL_ENTITY.CLOSE? | "
      ":DT_DECL.CLOSE?",
      L[2].Tokens);
  ExpectLine(L[2], 0, 0, 0, EmptyState);
  const auto M = Scan({u"]tail"}, DTDParserStartStackG, DTDParserStartStackS);
  EXPECT_EQ("]:DT_DECL.CLOSE | tail:TEXT+.BODY", M[0].Tokens);
  // An unterminated literal of a declaration.
  EXPECT_EQ(
      "<!ENTITY:DT_DECL_ENTITY.OPEN |  :DT_DECL_ENTITY.WHITESPACE | e:DT_DECL_ENTITY.ATTRIBUTE_NAME |  "
      ":DT_DECL_ENTITY.WHITESPACE | \":DT_DECL_ENTITY.STRING2_N_OPEN | v:DT_DECL_ENTITY.STRING2_N | "
      ":DT_DECL_ENTITY.STRING2_N_CLOSE? | :DT_DECL_ENTITY.CLOSE? | :DT_DECL.CLOSE?",
      Scan({u"<!ENTITY e \"v"}, DTDParserStartStackG, DTDParserStartStackS)[0].Tokens);
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | a:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | (:DT_DECL_ELEMENT.BRACKET_R_OPEN | "
      "b:DT_DECL_ELEMENT.BRACKET_R | :DT_DECL_ELEMENT.BRACKET_R_CLOSE? | :DT_DECL_ELEMENT.BRACKET_N_CLOSE? | "
      ":DT_DECL_ELEMENT.CLOSE? | :DT_DECL.CLOSE?",
      Scan({u"<!ELEMENT a ((b"}, DTDParserStartStackG, DTDParserStartStackS)[0].Tokens);
}

// Conditional sections nest: a nested section's "]]>" closes only itself,
// the declarations of an included section are scanned as declarations, and
// an ignored section is text in which nested sections are only counted.
TEST_F(XMLScanner, NestedConditionalSectionsCloseOneAtATime) {
  const TyState Dtd{DTDParserStartStackG, DTDParserStartStackS};
  const TyState InSection = StateOf({{G::TEXT, S::BODY}, {G::DT_DECL, S::BODY}, {G::DT_DECL_CONDITIONAL, S::BODY}});
  const auto L = Scan({u"<![%a;[", u"<![IGNORE[<!ELEMENT x ANY> <![ INCLUDE [ ]]> x ]]>", u"<!ELEMENT y ANY>", u"]]>",
                       u"<!ELEMENT z ANY>"},
                      Dtd.first, Dtd.second);
  EXPECT_EQ("<![:DT_DECL_CONDITIONAL.OPEN | %a;[:DT_DECL_CONDITIONAL.TAG", L[0].Tokens);
  // IGNORE inside a parameter entity's name is no keyword.
  EXPECT_EQ("<![:DT_DECL_CONDITIONAL.OPEN | %IGNOREd;[:DT_DECL_CONDITIONAL.TAG",
            Scan({u"<![%IGNOREd;["}, Dtd.first, Dtd.second, false, false)[0].Tokens);
  EXPECT_EQ("<![:DT_DECL_CONDITIONAL.OPEN |  IGNORE [:DT_DECL_CONDITIONAL+.TAG",
            Scan({u"<![ IGNORE ["}, Dtd.first, Dtd.second, false, false)[0].Tokens);
  ExpectLine(L[0], 0, 0, 0, InSection);
  EXPECT_EQ(
      "<![:DT_DECL_CONDITIONAL.OPEN | IGNORE[:DT_DECL_CONDITIONAL+.TAG | "
      "<!ELEMENT x ANY> <![ INCLUDE [ ]]> x :DT_DECL_CONDITIONAL+.BODY | ]]>:DT_DECL_CONDITIONAL+.CLOSE",
      L[1].Tokens);
  ExpectLine(L[1], 0, 0, 0, InSection);
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | y:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | ANY:DT_DECL_ELEMENT.ATTRIBUTE_NAME | >:DT_DECL_ELEMENT.CLOSE",
      L[2].Tokens);
  EXPECT_EQ("]]>:DT_DECL_CONDITIONAL.CLOSE", L[3].Tokens);
  ExpectLine(L[3], 0, 0, 0, Dtd);
  EXPECT_EQ(0u, L[4].Tokens.find("<!ELEMENT:DT_DECL_ELEMENT.OPEN"));
  EXPECT_EQ(1, L[4].MissingTokens);  // only the DTD's own end

  // An ignored section that spans lines keeps its count in the line state.
  const auto M =
      Scan({u"<![ IGNORE [ <![", u"]]> still ignored", u"]]><!ELEMENT e ANY>"}, Dtd.first, Dtd.second, false, false);
  EXPECT_EQ(1u, DeepGroupCount(M[0]));
  EXPECT_TRUE(TxXMLParser::IsValidState(M[0].StackG, M[0].StackS));
  EXPECT_EQ("]]> still ignored:DT_DECL_CONDITIONAL+.BODY", M[1].Tokens);
  EXPECT_EQ(0u, DeepGroupCount(M[1]));
  EXPECT_EQ(0u, M[2].Tokens.find("]]>:DT_DECL_CONDITIONAL+.CLOSE | <!ELEMENT:DT_DECL_ELEMENT.OPEN"));
  ExpectLine(M[2], 0, 0, 0, Dtd);

  // At the end of the document the counted sections end with the section.
  const auto E = Scan({u"<![IGNORE[ <![ <![ x"}, Dtd.first, Dtd.second);
  EXPECT_EQ(
      "<![:DT_DECL_CONDITIONAL.OPEN | IGNORE[:DT_DECL_CONDITIONAL+.TAG |  <![ <![ x:DT_DECL_CONDITIONAL+.BODY | "
      ":DT_DECL_CONDITIONAL+.CLOSE? | :DT_DECL.CLOSE?",
      E[0].Tokens);
  ExpectLine(E[0], 0, 0, 0, EmptyState);
}

// Sections nest as levels while a declaration with nested groups still fits
// inside; deeper ones are counted, and every "]]>" finds its own "<![".
TEST_F(XMLScanner, DeepConditionalSectionsAreCountedNotLost) {
  std::vector<String> Lines;
  for (int Depth = 1; Depth <= 12; ++Depth) {
    Lines.push_back(u"<![INCLUDE[");
    Lines.push_back(u"<!ELEMENT e (a|(b|(c|(d|(e)))))>");
  }
  for (int Depth = 12; Depth >= 1; --Depth) Lines.push_back(u"]]>");
  Lines.push_back(u"<!ATTLIST e x CDATA #IMPLIED>");
  const auto L = Scan(Lines, DTDParserStartStackG, DTDParserStartStackS, false, false);
  // Five sections are levels: their declarations are declarations.
  for (int Depth = 1; Depth <= 5; ++Depth)
    EXPECT_EQ(0u, L[size_t(2 * Depth - 1)].Tokens.find("<!ELEMENT:DT_DECL_ELEMENT.OPEN")) << Depth;
  // The sixth and deeper are text of the fifth.
  EXPECT_EQ("<!ELEMENT e (a|(b|(c|(d|(e)))))>:DT_DECL_CONDITIONAL.BODY", L[11].Tokens);
  EXPECT_EQ(7u, DeepGroupCount(L[23]));
  // The closes: seven counted, then five levels, back to the DTD's state.
  for (size_t I = 24; I < 36; ++I) {
    const std::string Want = I < 31 ? "]]>:DT_DECL_CONDITIONAL.BODY" : "]]>:DT_DECL_CONDITIONAL.CLOSE";
    EXPECT_EQ(Want, L[I].Tokens) << I;
  }
  EXPECT_EQ(StateName({DTDParserStartStackG, DTDParserStartStackS}), StateName({L[35].StackG, L[35].StackS}));
  EXPECT_EQ(0u, L[36].Tokens.find("<!ATTLIST:DT_DECL_ATTLIST.OPEN"));
}

// Edges of the dispatch: a ">" or "<" inside a content group closes it as
// missing, a "?" after a group belongs to its close, a lower-case doctype
// keyword, and a processing instruction whose target ends the line.
TEST_F(XMLScanner, BracketsKeywordsAndTargetsAtTheirEdges) {
  const TyState Subset{DTDParserStartStackG, DTDParserStartStackS};
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | a:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | b:DT_DECL_ELEMENT.BRACKET_N | "
      ":DT_DECL_ELEMENT.BRACKET_N_CLOSE? | >:DT_DECL_ELEMENT.CLOSE | c)>:DT_DECL.BODY",
      Scan({u"<!ELEMENT a (b>c)>"}, Subset.first, Subset.second, false, false)[0].Tokens);
  EXPECT_EQ(
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | a:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | b:DT_DECL_ELEMENT.BRACKET_N | "
      ")?:DT_DECL_ELEMENT.BRACKET_N_CLOSE | >:DT_DECL_ELEMENT.CLOSE",
      Scan({u"<!ELEMENT a (b)?>"}, Subset.first, Subset.second, false, false)[0].Tokens);
  EXPECT_EQ(
      "<!ATTLIST:DT_DECL_ATTLIST.OPEN |  :DT_DECL_ATTLIST.WHITESPACE | a:DT_DECL_ATTLIST.ATTRIBUTE_NAME |  "
      ":DT_DECL_ATTLIST.WHITESPACE | (:DT_DECL_ATTLIST.BRACKET_N_OPEN | x|:DT_DECL_ATTLIST.BRACKET_N | "
      "(:DT_DECL_ATTLIST.BRACKET_R_OPEN | y:DT_DECL_ATTLIST.BRACKET_R | :DT_DECL_ATTLIST.BRACKET_R_CLOSE? | "
      ":DT_DECL_ATTLIST.BRACKET_N_CLOSE? | :DT_DECL_ATTLIST.CLOSE? | <!--:DT_DECL_COMMENT.OPEN | "
      "-->:DT_DECL_COMMENT.CLOSE",
      Scan({u"<!ATTLIST a (x|(y<!---->"}, Subset.first, Subset.second, false, false)[0].Tokens);
  const auto Doctype = Scan({u"<!doctype r>"});
  EXPECT_EQ("<!doctype:DOCTYPE.OPEN |  :DOCTYPE.WHITESPACE | r:DOCTYPE.ATTRIBUTE_NAME | >:DOCTYPE.CLOSE",
            Doctype[0].Tokens);
  ExpectLine(Doctype[0], 0, 0, 0, StartState);
  // The target ends the line: the next line starts in the body.
  const auto Pi = Scan({u"<?target", u"data?>"});
  EXPECT_EQ("<?:PI.OPEN | target:PI.TAG", Pi[0].Tokens);
  ExpectLine(Pi[0], 1, 0, 1, StateOf({{G::NEUTRAL, S::BODY}, {G::PI, S::BODY}}));
  EXPECT_EQ("data:PI.BODY | ?>:PI.CLOSE", Pi[1].Tokens);
  ExpectLine(Pi[1], -1, -1, 0, StartState);
  // A target keyword alone on its line is the declaration.
  ExpectLine(Scan({u"<?xml", u"?>"})[0], 1, 0, 1, StateOf({{G::NEUTRAL, S::BODY}, {G::XML, S::ATTRIBUTE_NAME}}));
}

TEST_F(XMLScanner, TokenPositionsAndFlags) {
  const String Line = u"ab<c d=>";
  Parser->First(Line.c_str(), true, 1, 5);
  EXPECT_EQ(1, Parser->getOffset0());
  EXPECT_EQ(3, Parser->getOffset1());
  EXPECT_EQ(2, Parser->getCount());
  EXPECT_EQ(Line.c_str(), Parser->getText());
  EXPECT_TRUE(Parser->getDeltaUp());
  EXPECT_FALSE(Parser->getTextIsMissing());
  EXPECT_EQ(G::TEXT, Parser->getGroup0());
  EXPECT_EQ(G::TEXT | G::EXTRA, Parser->getGroupExtra0());
  EXPECT_EQ(S::BODY, Parser->getSymbol0());
  EXPECT_EQ(G::TEXT, Parser->getGroup1());
  EXPECT_EQ(35, Parser->getSymbol1());
  EXPECT_FALSE(Parser->getIsWhitespace());
  Parser->Next();  // CLOSE?
  EXPECT_TRUE(Parser->getTextIsMissing());
  EXPECT_FALSE(Parser->getTextWasMissing());
  EXPECT_EQ(3, Parser->getOffset0());
  EXPECT_EQ(0, Parser->getCount());
  EXPECT_EQ(u"CLOSE?           ", Parser->getSymbolStr0());
  Parser->Next();  // "<": the text run's pending closing is applied here
  EXPECT_TRUE(Parser->getTextWasMissing());
  EXPECT_TRUE(Parser->getDeltaDown());
  EXPECT_EQ(1, Parser->getDeltaPos());
  EXPECT_EQ(0, Parser->getDeltaNeg());
  EXPECT_EQ((1u << 6) | 13u, Parser->getStackG1());
  EXPECT_EQ((5u << 6) | 6u, Parser->getStackS1());
  EXPECT_EQ(u"ELEMENT_OPEN     ", Parser->getGroupStr1());
  EXPECT_EQ(u"TAG              ", Parser->getSymbolStr1());

  const String Blank = u" \t";
  Parser->First(Blank.c_str(), false, 1, 5);
  EXPECT_TRUE(Parser->getIsWhitespace());
  EXPECT_FALSE(Parser->getExtra1());
  const String Subset = u"  <!--";
  Parser->First(Subset.c_str(), false, DTDParserStartStackG, DTDParserStartStackS);
  EXPECT_EQ(G::DT_DECL, Parser->getGroup0());
  EXPECT_TRUE(Parser->getIsWhitespace());
}

TEST(XMLScannerNames, EveryGroupAndSymbolCodeHasItsName) {
  const char* Groups[] = {"NONE",
                          "NEUTRAL",
                          "CDATA",
                          "COMMENT",
                          "DOCTYPE",
                          "DT_DECL",
                          "DT_DECL_ATTLIST",
                          "DT_DECL_COMMENT",
                          "DT_DECL_CONDITIONAL",
                          "DT_DECL_ELEMENT",
                          "DT_DECL_ENTITY",
                          "DT_DECL_NOTATION",
                          "DOCUMENT",
                          "ELEMENT_OPEN",
                          "ELEMENT_CLOSE",
                          "PI",
                          "REF_ENTITY",
                          "STRUCTURE",
                          "TEXT",
                          "XML",
                          "XMLModel",
                          "XMLStylesheet"};
  for (Integer C = 0; C <= 21; ++C) {
    const String Name = XMLParserGroupStr(C);
    EXPECT_EQ(Groups[C], Trimmed(Name));
    EXPECT_EQ(C == G::DT_DECL_CONDITIONAL ? 21u : 17u, Name.size()) << Groups[C];
  }
  const char* Symbols[] = {
      "NONE",      "OPEN",           "OPEN_SLASH",      "CLOSE",     "CLOSE_SLASH",    "BODY",
      "TAG",       "ATTRIBUTE_NAME", "ATTRIBUTE_VALUE", "EQUALS",    "BRACKET_N_OPEN", "BRACKET_N_CLOSE",
      "BRACKET_N", "BRACKET_R_OPEN", "BRACKET_R_CLOSE", "BRACKET_R", "STRING1_N_OPEN", "STRING1_N_CLOSE",
      "STRING1_N", "STRING2_N_OPEN", "STRING2_N_CLOSE", "STRING2_N", "STRING1_V_OPEN", "STRING1_V_CLOSE",
      "STRING1_V", "STRING2_V_OPEN", "STRING2_V_CLOSE", "STRING2_V", "WHITESPACE"};
  for (Integer C = 0; C <= 28; ++C) {
    const String Name = XMLParserSymbolStr(C);
    EXPECT_EQ(Symbols[C], Trimmed(Name));
    EXPECT_EQ(17u, Name.size());
  }
  const std::pair<Integer, const char*> Missing[] = {
      {35, "CLOSE?"},           {43, "BRACKET_N_CLOSE?"}, {46, "BRACKET_R_CLOSE?"}, {49, "STRING1_N_CLOSE?"},
      {52, "STRING2_N_CLOSE?"}, {54, "STRING1_V_OPEN?"},  {55, "STRING1_V_CLOSE?"}, {56, "STRING1_V?"},
      {57, "STRING2_V_OPEN?"},  {58, "STRING2_V_CLOSE?"}, {59, "STRING2_V?"}};
  for (const auto& [Code, Name] : Missing) EXPECT_EQ(Name, Trimmed(XMLParserSymbolStr(Code)));
}

TEST(XMLScannerNames, CodesWithoutANameEndTheProcess) {
  for (Integer Code : {22, 31, -1}) {
    EXPECT_EXIT(
        {
          RecordingUIHost Host;
          XMLParserGroupStr(Code);
        },
        ::testing::ExitedWithCode(TerminatorExitCode), "");
  }
  for (Integer Code : {29, 32, 36, 60, 64}) {
    EXPECT_EXIT(
        {
          RecordingUIHost Host;
          XMLParserSymbolStr(Code);
        },
        ::testing::ExitedWithCode(TerminatorExitCode), "");
  }
}

// Every code that can stand in a token or a line's end state appears in
// one document; the rest never occur (NONE only as the empty state,
// STRUCTURE and the value-waiting and neutral states only between tokens).
TEST_F(XMLScanner, OneDocumentProducesEveryTokenCode) {
  const std::vector<String> Lines = {
      u"<?xml version=\"1.0\"?><?xml-model href='m'?><?xml-stylesheet href=\"s\"?><?pi x?>",
      u"<!DOCTYPE r [<!ELEMENT r (a|(b))*><!ATTLIST r x (y) 'y'><!ENTITY % e \"v\"><!NOTATION n 'u'>",
      u"<!-- c --><![ I [ &e; ]]>]>",
      u"<r a='1' b=\"2\" c=/><!-- c --><![CDATA[d]]>t &amp; &e;</r><x y=",
      u"\"z\"><!ELEMENT a (b",
      u"<!ELEMENT a ((b",
      u"<!ATTLIST a b 'c",
      u"<!ATTLIST a b \"c"};
  // Unterminated literals and groups only give missing tokens in a subset.
  std::set<Integer> Groups, Symbols;
  auto Collect = [&](const std::vector<String>& Ls, NativeUInt SG, NativeUInt SS) {
    for (size_t I = 0; I < Ls.size(); ++I) {
      Parser->First(Ls[I].c_str(), I + 1 == Ls.size(), SG, SS);
      while (!Parser->getIsDone()) {
        Groups.insert(Parser->getGroup0());
        Symbols.insert(Parser->getSymbol0());
        Parser->Next();
      }
      SG = Parser->getStackG1();
      SS = Parser->getStackS1();
    }
  };
  Collect(Lines, 1, 5);
  Collect({u"<!ELEMENT a (b"}, DTDParserStartStackG, DTDParserStartStackS);
  Collect({u"<!ELEMENT a ((b"}, DTDParserStartStackG, DTDParserStartStackS);
  Collect({u"<!ATTLIST a b 'c"}, DTDParserStartStackG, DTDParserStartStackS);
  Collect({u"<!ATTLIST a b \"c"}, DTDParserStartStackG, DTDParserStartStackS);
  Collect({u"<a b='c"}, 1, 5);
  Collect({u"<a b=\"c"}, 1, 5);
  std::set<Integer> AllGroups;
  for (Integer C = 1; C <= 21; ++C)
    if (C != G::NEUTRAL && C != G::DOCUMENT && C != G::STRUCTURE) AllGroups.insert(C);
  EXPECT_EQ(AllGroups, Groups);
  std::set<Integer> AllSymbols;
  for (Integer C = 1; C <= 28; ++C)
    if (C != S::ATTRIBUTE_VALUE) AllSymbols.insert(C);
  for (Integer C : {35, 43, 46, 49, 52, 54, 55, 56, 58}) AllSymbols.insert(C);
  EXPECT_EQ(AllSymbols, Symbols);
}

// Parenthesised groups nested beyond the ten cells of the state words keep
// every outer level and close exactly, within a line and across lines.
TEST_F(XMLScanner, DeepGroupsKeepTheirOuterLevels) {
  // From a DTD's start state the tenth cell holds the sixth group; 255 more
  // are counted: 262 groups in all.
  for (Integer Depth : {7, 8, 9, 40, 262}) {
    SCOPED_TRACE(Depth);
    const String Open(static_cast<size_t>(Depth), u'(');
    const String Close(static_cast<size_t>(Depth), u')');
    const auto L = Scan({u"<!ELEMENT a " + Open + u"x", Close + u">", u"<!ELEMENT b (c)>"}, DTDParserStartStackG,
                        DTDParserStartStackS);
    EXPECT_EQ(0, L[1].MissingTokens) << L[1].Tokens;
    EXPECT_TRUE(L[1].Tokens.find("BRACKET_N_CLOSE | >:DT_DECL_ELEMENT.CLOSE") != std::string::npos) << L[1].Tokens;
    EXPECT_EQ(DTDParserStartStackG, L[1].StackG);
    EXPECT_EQ(DTDParserStartStackS, L[1].StackS);
    EXPECT_FALSE(Parser->getIsSaturated());
    // Every "(" after the first opens a nested group, every ")" but the last
    // closes one.
    size_t Opens = 0, Closes = 0;
    for (size_t P = 0; (P = L[0].Tokens.find("BRACKET_R_OPEN", P)) != std::string::npos; ++P) ++Opens;
    for (size_t P = 0; (P = L[1].Tokens.find("BRACKET_R_CLOSE", P)) != std::string::npos; ++P) ++Closes;
    EXPECT_EQ(static_cast<size_t>(Depth - 1), Opens);
    EXPECT_EQ(static_cast<size_t>(Depth - 1), Closes);
  }
  // Unterminated at the end of the document, they all close with missing
  // tokens down to the empty state.
  const String Deep = u"<!ELEMENT a " + String(40, u'(') + u"x";
  const auto M = Scan({Deep}, DTDParserStartStackG, DTDParserStartStackS);
  ExpectLine(M[0], 0, 0, 0, EmptyState);
}

TEST_F(XMLScanner, GroupsTooDeepToCountSaturate) {
  // 263 groups from a DTD's start state: the innermost "(" is taken as text
  // of its enclosing group, so the last ")" falls into the declaration; the
  // declaration, the next one and the subset around them are kept.
  const String Line = u"<!ELEMENT a " + String(263, u'(') + u"x" + String(263, u')') + u"><!ELEMENT b (c)>";
  const TyLine L = Scan({Line}, DTDParserStartStackG, DTDParserStartStackS, false, false)[0];
  EXPECT_TRUE(L.Tokens.find(" | (x:DT_DECL_ELEMENT.BRACKET_R | ") != std::string::npos);
  EXPECT_TRUE(L.Tokens.find(" | ):DT_DECL_ELEMENT.BRACKET_N_CLOSE | ):DT_DECL_ELEMENT.ATTRIBUTE_NAME | "
                            ">:DT_DECL_ELEMENT.CLOSE | <!ELEMENT:DT_DECL_ELEMENT.OPEN | ") != std::string::npos);
  EXPECT_EQ(0, L.MissingTokens);
  EXPECT_EQ(DTDParserStartStackG, L.StackG);
  EXPECT_EQ(DTDParserStartStackS, L.StackS);
  EXPECT_TRUE(Parser->getIsSaturated());
  // One group fewer is counted exactly.
  const String Exact = u"<!ELEMENT a " + String(262, u'(') + u"x" + String(262, u')') + u">";
  Scan({Exact}, DTDParserStartStackG, DTDParserStartStackS, false, false);
  EXPECT_FALSE(Parser->getIsSaturated());
}

// A ">" inside a group at any depth ends the declaration: every group still
// open closes as missing from the innermost out, the declaration closes on
// that ">", and the next declaration is read from the subset's state.
TEST_F(XMLScanner, AGreaterThanClosesNestedGroupsAtEveryDepth) {
  const std::string Head =
      "<!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | a:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | ";
  const std::string Next =
      " | <!ELEMENT:DT_DECL_ELEMENT.OPEN |  :DT_DECL_ELEMENT.WHITESPACE | n:DT_DECL_ELEMENT.ATTRIBUTE_NAME |  "
      ":DT_DECL_ELEMENT.WHITESPACE | (:DT_DECL_ELEMENT.BRACKET_N_OPEN | m:DT_DECL_ELEMENT.BRACKET_N | "
      "):DT_DECL_ELEMENT.BRACKET_N_CLOSE | >:DT_DECL_ELEMENT.CLOSE";
  struct Case {
    String Declaration;
    std::string Tokens;  // between Head and the next declaration
    Integer Missing;
  };
  const Case Cases[] = {
      {u"<!ELEMENT a (b|(c>d))>",
       "b|:DT_DECL_ELEMENT.BRACKET_N | (:DT_DECL_ELEMENT.BRACKET_R_OPEN | c:DT_DECL_ELEMENT.BRACKET_R | "
       ":DT_DECL_ELEMENT.BRACKET_R_CLOSE? | :DT_DECL_ELEMENT.BRACKET_N_CLOSE? | >:DT_DECL_ELEMENT.CLOSE | "
       "d))>:DT_DECL.BODY",
       2},
      // Two nested levels open.
      {u"<!ELEMENT a (b|(c|(d>e)))>",
       "b|:DT_DECL_ELEMENT.BRACKET_N | (:DT_DECL_ELEMENT.BRACKET_R_OPEN | c|:DT_DECL_ELEMENT.BRACKET_R | "
       "(:DT_DECL_ELEMENT.BRACKET_R_OPEN | d:DT_DECL_ELEMENT.BRACKET_R | :DT_DECL_ELEMENT.BRACKET_R_CLOSE? | "
       ":DT_DECL_ELEMENT.BRACKET_R_CLOSE? | :DT_DECL_ELEMENT.BRACKET_N_CLOSE? | >:DT_DECL_ELEMENT.CLOSE | "
       "e)))>:DT_DECL.BODY",
       3},
      // The nested group is closed; the ">" is in the outer one.
      {u"<!ELEMENT a ((b)>",
       "(:DT_DECL_ELEMENT.BRACKET_R_OPEN | b:DT_DECL_ELEMENT.BRACKET_R | ):DT_DECL_ELEMENT.BRACKET_R_CLOSE | "
       ":DT_DECL_ELEMENT.BRACKET_N_CLOSE? | >:DT_DECL_ELEMENT.CLOSE",
       1},
      // Well-formed nesting gives no missing token.
      {u"<!ELEMENT a (b|(c,(d)))*>",
       "b|:DT_DECL_ELEMENT.BRACKET_N | (:DT_DECL_ELEMENT.BRACKET_R_OPEN | c,:DT_DECL_ELEMENT.BRACKET_R | "
       "(:DT_DECL_ELEMENT.BRACKET_R_OPEN | d:DT_DECL_ELEMENT.BRACKET_R | ):DT_DECL_ELEMENT.BRACKET_R_CLOSE | "
       "):DT_DECL_ELEMENT.BRACKET_R_CLOSE | )*:DT_DECL_ELEMENT.BRACKET_N_CLOSE | >:DT_DECL_ELEMENT.CLOSE",
       0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Declaration));
    const TyLine L =
        Scan({C.Declaration + u"<!ELEMENT n (m)>"}, DTDParserStartStackG, DTDParserStartStackS, false, false)[0];
    EXPECT_EQ(Head + C.Tokens + Next, L.Tokens);
    EXPECT_EQ(C.Missing, L.MissingTokens);
    EXPECT_EQ(DTDParserStartStackG, L.StackG);
    EXPECT_EQ(DTDParserStartStackS, L.StackS);
  }
  // The ">" on the line after the group opened, and inside groups nested
  // beyond the ten cells of the state words.
  for (Integer Depth : {2, 9, 40}) {
    SCOPED_TRACE(Depth);
    const auto L =
        Scan({u"<!ELEMENT a " + String(static_cast<size_t>(Depth), u'(') + u"x", u"y>z", u"<!ELEMENT n (m)>"},
             DTDParserStartStackG, DTDParserStartStackS, false, false);
    EXPECT_EQ(Depth, L[1].MissingTokens) << L[1].Tokens;
    EXPECT_NE(std::string::npos, L[1].Tokens.find("? | >:DT_DECL_ELEMENT.CLOSE | z:DT_DECL.BODY")) << L[1].Tokens;
    EXPECT_EQ(DTDParserStartStackS, L[1].StackS);
    EXPECT_EQ(0, L[2].MissingTokens) << L[2].Tokens;
  }
}

TEST(XMLScannerStates, StartWordsAreValidated) {
  const std::pair<NativeUInt, NativeUInt> Valid[] = {
      {0, 0},
      {1, 5},
      {82, 325},
      {114, 325},
      {1157, 325},
      {67, 325},
      {(1u << 6) | 13u, (5u << 6) | 8u},
      {(1157u << 6) | 8u | 32u | (NativeUInt(1) << 60), (325u << 6) | 5u | (NativeUInt(3) << 60)}};  // counted sections
  for (const auto& [StackG, StackS] : Valid) EXPECT_TRUE(TxXMLParser::IsValidState(StackG, StackS)) << StackG;
  const std::pair<NativeUInt, NativeUInt> Invalid[] = {
      {0, 5},                                        // group NONE with a symbol
      {12, 5},                                       // DOCUMENT
      {22, 5},                                       // no such group
      {(1u << 6) | 16u, (5u << 6) | 2u},             // REF_ENTITY without a rule for the symbol
      {(1u << 6) | 18u, (5u << 6) | 3u},             // TEXT/CLOSE
      {(1u << 6) | 1u, 5},                           // levels differ
      {1, 37},                                       // missing form without a rule
      {1 | (NativeUInt(1) << 60), 5},                // a count of nested groups without a full stack
      {(NativeUInt(12) << 6) | 1u, (5u << 6) | 5u},  // DOCUMENT below
      {G::STRUCTURE, 29},                            // STRUCTURE holds only OPEN: 29 has no name
      {G::STRUCTURE, S::BODY},
      StateOf({{G::NEUTRAL, S::BODY}, {G::STRUCTURE, 40}}),
  };
  for (const auto& [StackG, StackS] : Invalid) {
    SCOPED_TRACE(StackG);
    EXPECT_FALSE(TxXMLParser::IsValidState(StackG, StackS));
    Ref<IxXMLParser> P = New<TxXMLParser>();
    const String Line = u"abc";
    EXPECT_THROW(P->First(Line.c_str(), false, StackG, StackS), CyXMLParserStateException);
    Integer D, Lo, Hi;
    NativeUInt SG = StackG, SS = StackS;
    EXPECT_THROW(P->ScanUntilEOL(Line.c_str(), false, D, Lo, Hi, SG, SS), CyXMLParserStateException);
  }
}

// Every start word that passes the check scans any short line to its end:
// no loop without progress, no step past the terminating zero.
TEST(XMLScannerStates, EveryValidOneLevelStartFinishes) {
  const char16_t* Lines[] = {u"", u"a", u"<", u"(", u")", u"'", u"\"", u"?>", u"-->", u"]]>", u"&x;", u" ", u"/>"};
  Ref<IxXMLParser> P = New<TxXMLParser>();
  Integer Accepted = 0;
  for (NativeUInt Group = 0; Group < 64; ++Group)
    for (NativeUInt Symbol = 0; Symbol < 64; ++Symbol) {
      if (!TxXMLParser::IsValidState(Group, Symbol)) continue;
      ++Accepted;
      // Every state the scanner accepts has names (a code without one ends
      // the process).
      EXPECT_FALSE(XMLParserGroupStr(Integer(Group & XMLParserGroupCode)).empty());
      EXPECT_FALSE(XMLParserSymbolStr(Integer(Symbol)).empty());
      for (const char16_t* Text : Lines)
        for (bool Last : {false, true}) {
          const String Line = Text;  // on the heap when long enough to matter
          Integer D, Lo, Hi;
          NativeUInt G = Group, S = Symbol;
          P->ScanUntilEOL(Line.c_str(), Last, D, Lo, Hi, G, S);
          EXPECT_TRUE(TxXMLParser::IsValidState(G, S)) << Group << "/" << Symbol;
          EXPECT_LE(Lo, 0);
          EXPECT_GE(Hi, 0);
        }
    }
  EXPECT_GT(Accepted, 500);
}

TEST(XMLScannerStates, StatesMadeByHandFailInsteadOfHanging) {
  Ref<TxXMLParser> P = New<TxXMLParser>();
  // DOCUMENT makes no progress in the middle of a line.
  const String Line = u"<a";
  P->First(Line.c_str(), false, 1, 5);
  P->PushState(S::BODY, G::DOCUMENT);
  EXPECT_THROW(P->Next(), CyXMLParserStateException);
  // Ten levels of tags leave no room for the whitespace level.
  const String Empty;
  P->First(Empty.c_str(), false, 1, 5);
  for (int I = 0; I < 9; ++I) P->PushState(S::ATTRIBUTE_NAME, G::ELEMENT_OPEN);
  EXPECT_THROW(P->PushState(S::WHITESPACE, -1), CyXMLParserStateException);
}

TEST(XMLScannerStates, BuildingBlocksChangeTheLevelOneWords) {
  Ref<TxXMLParser> P = New<TxXMLParser>();
  const String Empty;
  P->First(Empty.c_str(), false, 1, 5);
  P->PushState(S::OPEN, G::ELEMENT_OPEN);
  EXPECT_EQ((1u << 6) | 13u, P->getStackG1());
  EXPECT_EQ((5u << 6) | 1u, P->getStackS1());
  P->RaiseExtra();
  EXPECT_TRUE(P->getExtra1());
  P->GoToState(S::TAG, -1);  // keeps the group and its flag
  EXPECT_EQ(13 | 32, P->getGroupExtra1());
  EXPECT_EQ(S::TAG, P->getSymbol1());
  P->PushState(S::WHITESPACE, -1);  // same group, no flag
  EXPECT_EQ(13, P->getGroupExtra1());
  P->PopState();
  P->GoToStateForgetExtra(S::ATTRIBUTE_NAME);
  EXPECT_EQ(13, P->getGroupExtra1());
  P->RaiseExtra();
  P->LowerExtra();
  EXPECT_FALSE(P->getExtra1());
  P->GoToState(S::BODY, G::COMMENT);
  EXPECT_EQ(G::COMMENT, P->getGroupExtra1());
  EXPECT_EQ(S::BODY, P->getSymbol1());
  P->PopState();
  EXPECT_EQ(1u, P->getStackG1());
  EXPECT_EQ(5u, P->getStackS1());
}

// Next is Scan repeated until a token that is not empty, missing, or the
// last: stepping by hand gives the same tokens over a mix of fragments.
TEST(XMLScannerStates, NextIsScanRepeatedUntilAToken) {
  const char16_t* Fragments[] = {u"<",         u">",   u"/>",        u"</", u"<?", u"?>",        u"<!--",      u"-->",
                                 u"<![CDATA[", u"]]>", u"<!DOCTYPE", u"[",  u"]",  u"<!ELEMENT", u"<!ATTLIST", u"(",
                                 u")",         u"&",   u"&amp;",     u";",  u"\"", u"'",         u"=",         u" ",
                                 u"a",         u"b:c", u"<?xml",     u"%",  u"\t"};
  uint32_t Seed = 12345;
  auto Random = [&](uint32_t N) {
    Seed = Seed * 1103515245u + 12345u;
    return (Seed >> 16) % N;
  };
  Ref<TxXMLParser> Stepped = New<TxXMLParser>(), Whole = New<TxXMLParser>();
  NativeUInt SG = 1, SS = 5;
  for (int LineNo = 0; LineNo < 400; ++LineNo) {
    String Line;
    for (uint32_t K = Random(10); K > 0; --K) Line += Fragments[Random(std::size(Fragments))];
    const bool Last = LineNo == 399;
    Whole->First(Line.c_str(), Last, SG, SS);
    Stepped->First(Line.c_str(), Last, SG, SS);
    while (!Whole->getIsDone()) {
      ASSERT_FALSE(Stepped->getIsDone());
      EXPECT_EQ(Whole->getOffset0(), Stepped->getOffset0());
      EXPECT_EQ(Whole->getCount(), Stepped->getCount());
      EXPECT_EQ(Whole->getStackG0(), Stepped->getStackG0());
      EXPECT_EQ(Whole->getStackS0(), Stepped->getStackS0());
      EXPECT_EQ(Whole->getStackG1(), Stepped->getStackG1());
      EXPECT_EQ(Whole->getStackS1(), Stepped->getStackS1());
      EXPECT_EQ(Whole->getDeltaPos(), Stepped->getDeltaPos());
      EXPECT_EQ(Whole->getDeltaNeg(), Stepped->getDeltaNeg());
      Whole->Next();
      // By hand: steps until one gives a token.
      do {
        Stepped->Scan();
      } while (Stepped->getCount() == 0 && (Stepped->getSymbol0() & S::MISSING) == 0 && !Stepped->getIsDone());
    }
    EXPECT_TRUE(Stepped->getIsDone());
    SG = Whole->getStackG1();
    SS = Whole->getStackS1();
  }
}

}  // namespace
