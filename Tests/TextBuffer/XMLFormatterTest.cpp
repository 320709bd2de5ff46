// The XML formatter on texts held as the editor holds them: a text list whose
// line records carry the scanner's start states.
#include <gtest/gtest.h>

#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLParser_xT.h"

namespace {

struct TyCase {
  const char* Name;
  String Text;  // lines joined by "\n"
  TyXMLFormattingOptions Formatting;
  TyXMLLayoutOptions Layout;
  String Expected;
};

String Format(StringView Text, TyXMLFormattingOptions F, TyXMLLayoutOptions L, const TyArrayOfString& WordsD = {},
              const TyArrayOfString& WordsP = {}) {
  Ref<IxTextList> List = New<TxTextList>();
  String NL;
  List->LoadFromText__PARALLEL__(Text, NL);
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  auto FIFO = New<CyFIFO>();
  New<CyXMLFormatter>()->Format(List, Parser, u"\t", New<CyXMLWriterOutputStream>(FIFO), F, L, WordsD, WordsP);
  String R(static_cast<size_t>(FIFO->getReaderCount() / 2), u'\0');
  FIFO->Read(R.data(), FIFO->getReaderCount());
  return R;
}

TEST(XMLFormatter, LaysOutByTheOptions) {
  using F = TyXMLFormattingOptions;
  using L = TyXMLLayoutOptions;
  const TyCase Cases[] = {
      {"nested empty element", u"<a><b/></a>", F{}, L{}, u"<a>\r\n\t<b/>\r\n</a>"},
      {"words of a text line", u"<p>\n  x   y  \n</p>", F{xfoFormatText}, L{}, u"<p>\r\n\tx y\r\n</p>"},
      {"mixed content kept without FormatText", u"<p>\n  x   y  \n</p>", F{}, L{}, u"<p>\r\n  x   y  \r\n</p>"},
      {"whitespace-only element made empty", u"<r><a>   </a></r>",
       F{xfoClearWhitespaceOnlyElements, xfoFormatEmptyElements}, L{xloEmptyElementAddSpaceBeforeSlash},
       u"<r>\r\n\t<a />\r\n</r>"},
      {"empty element expanded", u"<r><a/></r>", F{xfoFormatEmptyElements}, L{xloEmptyElementExpand},
       u"<r>\r\n\t<a></a>\r\n</r>"},
      {"empty element as in the source", u"<r><a /><b></b></r>", F{}, L{}, u"<r>\r\n\t<a />\r\n\t<b></b>\r\n</r>"},
      {"mixed content verbatim", u"<a>text<b/>more</a>", F{}, L{}, u"<a>text<b/>more</a>"},
      {"mixed content inline", u"<a>text  <b/>more</a>", F{xfoFormatText}, L{xloTextInline}, u"<a>text <b/>more</a>"},
      {"attribute on its own line", u"<a x='1'\n   y=\"2\"><b/></a>", F{}, L{},
       u"<a x='1'\r\n\ty=\"2\">\r\n\t<b/>\r\n</a>"},
      {"attributes inline", u"<a x='1'\n   y=\"2\"/>", F{xfoFormatAttributes}, L{xloAttributesInline},
       u"<a x='1' y=\"2\"/>"},
      {"attributes each on a line", u"<a x='1' y=\"2\"/>", F{xfoFormatAttributes}, L{},
       u"<a\r\n\tx='1'\r\n\ty=\"2\"/>"},
      {"blank lines between elements kept", u"<r>\n<a/>\n\n<b/>\n</r>", F{}, L{},
       u"<r>\r\n\t<a/>\r\n\r\n\t<b/>\r\n</r>"},
      {"blank lines dropped", u"<r>\n<a/>\n\n<b/>\n</r>", F{xfoRemoveWhitespaceOnlyLines}, L{},
       u"<r>\r\n\t<a/>\r\n\t<b/>\r\n</r>"},
      {"comment after an end tag stays there", u"<r><a></a><!-- c --></r>", F{}, L{},
       u"<r>\r\n\t<a></a><!-- c -->\r\n</r>"},
      {"prolog, comment and doctype", u"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"x\">]>\n<r>&e;</r>", F{},
       L{}, u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ENTITY e \"x\">]>\r\n<r>&e;</r>"},
      // Nodes over more lines than a node record holds inline.
      {"comment over four lines", u"<r>\n<!-- a\n b\n c\n d -->\n</r>", F{}, L{},
       u"<r>\r\n\t<!-- a\r\n b\r\n c\r\n d -->\r\n</r>"},
      {"text over three lines formatted", u"<p>\n  x\n  y\n  z  \n</p>", F{xfoFormatText}, L{},
       u"<p>\r\n\tx y z\r\n</p>"},
      {"attribute values with references and over lines", u"<a x=\"1&amp;2\" y='p\n q'/>", F{}, L{},
       u"<a x=\"1&amp;2\" y='p\r\n q'/>"},
      {"spaces around the equals sign dropped", u"<a x = \"1\"\n y\n=\n'2'/>", F{}, L{}, u"<a x=\"1\"\r\n\ty='2'/>"},
      {"instructions", u"<r><?a?><?pi d?></r>", F{}, L{}, u"<r>\r\n\t<?a?>\r\n\t<?pi d?>\r\n</r>"},
      // A CDATA section is text: its element keeps its content as written.
      {"CDATA alone", u"<r><e><![CDATA[ <raw> ]]></e></r>", F{}, L{xloTextInline},
       u"<r>\r\n\t<e><![CDATA[ <raw> ]]></e>\r\n</r>"},
      {"CDATA beside an instruction", u"<r><![CDATA[<x>]]><?pi d?></r>", F{}, L{}, u"<r><![CDATA[<x>]]><?pi d?></r>"},
      {"CDATA inline with formatted text", u"<r>a  <![CDATA[ b ]]>c</r>", F{xfoFormatText}, L{xloTextInline},
       u"<r>a <![CDATA[ b ]]>c</r>"},
      {"CDATA touching formatted text", u"<r>a<![CDATA[b]]>c</r>", F{xfoFormatText}, L{}, u"<r>a<![CDATA[b]]>c</r>"},
      // In formatted text a CDATA section stays where it touches the text or
      // the node before it, first and last too.
      {"CDATA first in formatted text", u"<r><![CDATA[b]]>c</r>", F{xfoFormatText}, L{}, u"<r><![CDATA[b]]>c</r>"},
      {"CDATA after an element in formatted text", u"<r>a<e/><![CDATA[b]]></r>", F{xfoFormatText}, L{},
       u"<r>a<e/><![CDATA[b]]></r>"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Format(C.Text, C.Formatting, C.Layout), C.Expected) << C.Name;
}

TEST(XMLFormatter, SchemaLocationKeepsOnePairPerLine) {
  const String Text =
      u"<r xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      u"   xsi:schemaLocation=\"urn:a a.xsd\n      urn:b b.xsd\"/>";
  EXPECT_EQ(Format(Text, TyXMLFormattingOptions{xfoFormatAttributes}, TyXMLLayoutOptions{}),
            u"<r\r\n\txmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n\txsi:schemaLocation=\"urn:a "
            u"a.xsd\r\n\t\turn:b b.xsd\"/>");
}

TEST(XMLFormatter, PreservedElementsKeepTheirLinesUnlessNamedToFormat) {
  const String Text = u"<r><pre xml:space=\"preserve\">\n  keep   this\n<d><e/></d></pre></r>";
  const TyXMLLayoutOptions Verbatim{xloPreserveVerbatim};
  EXPECT_EQ(Format(Text, TyXMLFormattingOptions{}, Verbatim),
            u"<r>\r\n\t<pre xml:space=\"preserve\">\r\n  keep   this\r\n<d><e/></d></pre>\r\n</r>");
  // A descendant named in WordsD is formatted again.
  EXPECT_EQ(Format(Text, TyXMLFormattingOptions{}, Verbatim, {u"d"}),
            u"<r>\r\n\t<pre xml:space=\"preserve\">\r\n  keep   this\r\n<d>\r\n\t\t\t<e/>\r\n\t\t</d></pre>\r\n</r>");
  // An element named in WordsP is preserved without xml:space.
  EXPECT_EQ(Format(u"<r><code><a/>  <b/></code></r>", TyXMLFormattingOptions{}, Verbatim, {}, {u"code"}),
            u"<r>\r\n\t<code><a/>  <b/></code>\r\n</r>");
  // So is one whose xml:space the internal subset defaults to "preserve".
  const String Subset = u"<!DOCTYPE r [\n<!ATTLIST code xml:space (default|preserve) 'preserve' n CDATA #IMPLIED>\n]>";
  EXPECT_EQ(Format(Subset + u"\n<r><code><a/>  <b/></code><c><d/></c></r>", TyXMLFormattingOptions{}, Verbatim),
            u"<!DOCTYPE r [\r\n<!ATTLIST code xml:space (default|preserve) 'preserve' n CDATA #IMPLIED>\r\n]>\r\n"
            u"<r>\r\n\t<code><a/>  <b/></code>\r\n\t<c>\r\n\t\t<d/>\r\n\t</c>\r\n</r>");
}

// An element of mixed content, and everything inside an element written
// verbatim, stands as written: no line break or indentation inside the
// inline child that holds an element, whether text is formatted or not; a
// preserved element's children keep their attribute lines and empty forms.
TEST(XMLFormatter, ElementsInsideMixedOrVerbatimContentStandAsWritten) {
  using F = TyXMLFormattingOptions;
  using L = TyXMLLayoutOptions;
  const String Para = u"<r><p>See <link> <emphasis>this</emphasis></link>.</p></r>";
  const TyCase Cases[] = {
      {"mixed paragraph kept", Para, F{}, L{}, u"<r>\r\n\t<p>See <link> <emphasis>this</emphasis></link>.</p>\r\n</r>"},
      {"mixed paragraph, text formatted", Para, F{xfoFormatText}, L{},
       u"<r>\r\n\t<p>See\r\n\t\t<link> <emphasis>this</emphasis></link>.</p>\r\n</r>"},
      {"mixed paragraph, text formatted inline", Para, F{xfoFormatText}, L{xloTextInline},
       u"<r>\r\n\t<p>See <link> <emphasis>this</emphasis></link>.</p>\r\n</r>"},
      {"inside a preserved element", u"<r><pre xml:space=\"preserve\"><b x=\"1\"\n     y=\"2\"></b><c/></pre></r>",
       F{xfoFormatAttributes, xfoFormatEmptyElements},
       L{xloPreserveVerbatim, xloAttributesInline, xloEmptyElementExpand},
       u"<r>\r\n\t<pre xml:space=\"preserve\"><b x=\"1\"\r\n     y=\"2\"></b><c/></pre>\r\n</r>"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Format(C.Text, C.Formatting, C.Layout), C.Expected) << C.Name;
}

// The text's last line break is kept as it was, also where blank lines are
// dropped; a text without one gains none.
TEST(XMLFormatter, TheFinalLineBreakStaysAsItWas) {
  const TyXMLFormattingOptions Drop{xfoRemoveWhitespaceOnlyLines}, Keep{};
  const TyCase Cases[] = {
      {"with one, blank lines dropped", u"<r><a/></r>\n", Drop, {}, u"<r>\r\n\t<a/>\r\n</r>\r\n"},
      {"without one, blank lines dropped", u"<r><a/></r>", Drop, {}, u"<r>\r\n\t<a/>\r\n</r>"},
      {"blank lines after the root dropped", u"<r/>\n\n\n", Drop, {}, u"<r/>\r\n"},
      {"after a prolog", u"<?xml version=\"1.0\"?>\n<r/>\n", Drop, {}, u"<?xml version=\"1.0\"?>\r\n<r/>\r\n"},
      {"with one, blank lines kept", u"<r><a/></r>\n", Keep, {}, u"<r>\r\n\t<a/>\r\n</r>\r\n"},
      {"without one, blank lines kept", u"<r><a/></r>", Keep, {}, u"<r>\r\n\t<a/>\r\n</r>"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Format(C.Text, C.Formatting, C.Layout), C.Expected) << C.Name;
}

// Output far longer than the input (deep nesting gains indentation on
// every line) outgrows the room sized from the input, with a surrogate pair
// in each text.
TEST(XMLFormatter, OutputThatOutgrowsItsFirstRoomIsWhole) {
  const int Depth = 600;
  String Text, Expected;
  for (int I = 0; I < Depth; ++I) Text += u"<e>";
  Text += u"<t>\U0001F600</t>";
  for (int I = 0; I < Depth; ++I) Text += u"</e>";
  for (int I = 0; I <= Depth; ++I) {
    if (I > 0) Expected += u"\r\n" + String(static_cast<size_t>(I), u'\t');
    Expected += I < Depth ? u"<e>" : u"<t>\U0001F600</t>";
  }
  for (int I = Depth - 1; I >= 0; --I) Expected += u"\r\n" + String(static_cast<size_t>(I), u'\t') + u"</e>";
  EXPECT_EQ(Format(Text, TyXMLFormattingOptions{}, TyXMLLayoutOptions{}), Expected);
}

// The output stream claims the FIFO's room in steps: writes that end just
// before, at and after a step's edge, a surrogate pair cut between two
// writes there, and bytes the FIFO held before, all come out in order.
TEST(XMLWriterOutputStream, WritesAcrossTheEdgesOfItsSteps) {
  const Int64 Step = CyXMLWriterOutputStream::Step;
  for (const Int64 First : {Step - 2, Step - 1, Step, Step + 1}) {
    auto FIFO = New<CyFIFO>();
    FIFO->Write(u"<<", 4);
    FIFO->SkipReader(2);  // one unit already consumed
    String Expected = u"<";
    {
      auto Stream = New<CyXMLWriterOutputStream>(FIFO);
      const String A(static_cast<size_t>(First), u'a');
      const String Pair = u"\U0001F600";
      Stream->Write(A);
      Stream->Write(Pair.data(), 1);
      Stream->Write(Pair.data() + 1, 1);
      Stream->Flush();
      const String B(static_cast<size_t>(2 * Step + 3), u'b');
      Stream->Write(B);
      Expected += A + Pair + B;
    }  // the rest is flushed when the stream goes
    String R(static_cast<size_t>(FIFO->getReaderCount() / 2), u'\0');
    FIFO->Read(R.data(), FIFO->getReaderCount());
    EXPECT_EQ(R, Expected) << First;
  }
}

TEST(XMLFormatter, TextThatIsNotWellFormedRaisesACatchableError) {
  for (const String& Text : {String(u"</a>"), String(u"<a><b></a></b></a>"), String(u"<a>"), String(u"<a><b>")}) {
    EXPECT_THROW(Format(Text, TyXMLFormattingOptions{}, TyXMLLayoutOptions{}), CyXMLFormatterException);
  }
}

}  // namespace
