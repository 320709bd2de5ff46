/*
 * Composes the tooltip text for one XPath token from the token, its predecessor, the type the
 * parser gave it, its text and the text of the enclosing rule. GetXPath31TokenTooltip is a cascade
 * in which the first matching test decides: tokens with fixed texts and function names, then name
 * tests, operators, type names, keywords, variables, literals and a few cases told apart by token
 * type. A full result has three lines joined by CR LF: the construct, a description and a
 * documentation link. Variables and functions are also looked up in a stylesheet scope that is
 * kept in one variable for all calls and skipped while empty. An empty result means there is no
 * text for the token.
 */
#include "XPath31/XPath31Tooltips_y.h"

#include "System/StringReplace_y.h"
#include "XPath31/XPath31Functions_y.h"

namespace {

// Separates the lines of a tooltip and is also the break searched for inside string literals, so
// that a literal cannot add lines of its own.
constexpr StringView XPath31TooltipsCRLF = u"\r\n";
// A function name in this namespace, such as xs:date, is described as a constructor function.
constexpr StringView XMLSchemaNamespace = u"http://www.w3.org/2001/XMLSchema";

// Shared by all calls and set through SetXPath31StylesheetScope. It may be empty, so test it
// before each use, as the variable and function lookups do.
Ref<IyXPath31StylesheetScope> StylesheetScope;

String Link(StringView Document, StringView Fragment) { return String(Document) + u"#" + String(Fragment); }

String Lines(StringView Line1, StringView Line2) { return String(Line1) + String(XPath31TooltipsCRLF) + String(Line2); }

String Lines(StringView Line1, StringView Line2, StringView Line3) {
  return Lines(Line1, Line2) + String(XPath31TooltipsCRLF) + String(Line3);
}

String XPathLines(StringView Line1, StringView Line2, StringView Fragment) {
  return Lines(Line1, Line2, Link(XPath31DocumentURL, Fragment));
}

// One row of a table for tokens whose tooltip depends on nothing but the token. The pointers refer
// to string constants, which lets the tables be constexpr and need no ownership.
struct TyFixed {
  TyXPath31Token Token;
  const char16_t* Line1;
  const char16_t* Line2;
  const char16_t* Fragment;
};

// Shared by the rows for "@" and "attribute::", two spellings of the same axis. It is a
// namespace-scope array so that its address is a constant that TableA can hold.
constexpr char16_t AttributeAxis[] = u"The attribute axis selects the attributes of the context node.";

// Axes and constructors.
constexpr TyFixed TableA[] = {
    {X_Ancestor, u"ancestor::", u"The ancestor axis selects the ancestors of the context node.",
     u"doc-xpath31-ReverseAxis"},
    {X_AncestorOrSelf, u"ancestor-or-self::",
     u"The ancestor-or-self axis selects the context node and the ancestors of the context node.",
     u"doc-xpath31-ReverseAxis"},
    {X_At, u"@", AttributeAxis, u"doc-xpath31-ForwardAxis"},
    {X_Attribute_ALT_2, u"attribute::", AttributeAxis, u"doc-xpath31-ForwardAxis"},
    {X_Child, u"child::", u"The child axis selects the children of the context node.", u"doc-xpath31-ForwardAxis"},
    {X_Descendant, u"descendant::", u"The descendant axis selects the descendants of the context node.",
     u"doc-xpath31-ForwardAxis"},
    {X_DescendantOrSelf, u"descendant-or-self::",
     u"The descendant-or-self axis selects the context node and the descendants of the context node.",
     u"doc-xpath31-ForwardAxis"},
    {X_Following, u"following::",
     u"The following axis selects all nodes that occur after the context node in document order.",
     u"doc-xpath31-ForwardAxis"},
    {X_FollowingSibling, u"following-sibling::",
     u"The following-sibling axis selects all sibling nodes that occur after the context node.",
     u"doc-xpath31-ForwardAxis"},
    {X_Namespace, u"namespace::", u"The namespace axis selects all namespace nodes of the context node.",
     u"doc-xpath31-ForwardAxis"},
    {X_Parent, u"parent::", u"The parent axis selects the parent node of the context node.",
     u"doc-xpath31-ReverseAxis"},
    {X_Preceding, u"preceding::",
     u"The preceding axis selects all nodes that occur before the context node in document order.",
     u"doc-xpath31-ReverseAxis"},
    {X_PrecedingSibling, u"preceding-sibling::",
     u"The preceding-sibling axis selects all sibling nodes that occur before the context node",
     u"doc-xpath31-ReverseAxis"},
    {X_Self, u"self::", u"The self axis selects the context node.", u"doc-xpath31-ForwardAxis"},
    {X_Array_ALT_1, u"array{}", u"Array constructor.", u"doc-xpath31-CurlyArrayConstructor"},
    {X_Function_ALT_1, u"function(){}", u"Inline function.", u"doc-xpath31-InlineFunctionExpr"},
    {X_Map_ALT_1, u"map{}", u"Map constructor.", u"doc-xpath31-MapConstructor"},
};

// Kind tests and type tests.
constexpr TyFixed TableB[] = {
    {X_Array_ALT_3, u"array(*)", u"Matches any array.", u"doc-xpath31-AnyArrayTest"},
    {X_Array_ALT_2, u"array($x)", u"Matches any array in which every array member matches the SequenceType $x.",
     u"doc-xpath31-TypedArrayTest"},
    {X_Attribute_ALT_1, u"attribute()",
     u"Matches any single attribute node, regardless of its name or type annotation.", u"doc-xpath31-AttributeTest"},
    {X_Comment, u"comment()", u"Matches any comment node.", u"doc-xpath31-CommentTest"},
    {X_DocumentNode, u"document-node()", u"Matches any document node.", u"doc-xpath31-DocumentTest"},
    {X_Element, u"element()", u"Matches any single element node, regardless of its name or type annotation.",
     u"doc-xpath31-ElementTest"},
    {X_EmptySequence, u"empty-sequence()", u"Matches a value that is the empty sequence.", u"doc-xpath31-SequenceType"},
    {X_Function_ALT_3, u"function(*)", u"Matches any function, including maps and arrays.",
     u"doc-xpath31-AnyFunctionTest"},
    {X_Function_ALT_2, u"function() as SequenceType",
     u"Matches any function with a signature that is a subtype of this signature.", u"doc-xpath31-TypedFunctionTest"},
    {X_Item, u"item()", u"Matches any single item.", u"doc-xpath31-ItemType"},
    {X_Map_ALT_3, u"map(*)", u"Matches any map.", u"doc-xpath31-AnyMapTest"},
    {X_Map_ALT_2, u"map($x, $y)",
     u"Matches any map where the type of every key is an instance of $x and the type of every value is an "
     u"instance of $y.",
     u"doc-xpath31-TypedMapTest"},
    {X_NamespaceNode, u"namespace-node()", u"Matches any namespace node.", u"doc-xpath31-NamespaceNodeTest"},
    {X_Node, u"node()", u"Matches any node.", u"doc-xpath31-AnyKindTest"},
    {X_ProcessingInstruction, u"processing-instruction()", u"Matches any processing-instruction node.",
     u"doc-xpath31-PITest"},
    {X_SchemaAttribute, u"schema-attribute($attributeDeclaration)",
     u"Matches an attribute node against a corresponding attribute declaration found in the in-scope attribute "
     u"declarations.",
     u"doc-xpath31-SchemaAttributeTest"},
    {X_SchemaElement, u"schema-element($elementDeclaration)",
     u"Matches an element node against a corresponding element declaration found in the in-scope element "
     u"declarations.",
     u"doc-xpath31-SchemaElementTest"},
    {X_Text, u"text()", u"Matches any text node.", u"doc-xpath31-TextTest"},
};

// Linear search in which the first row for a token wins, so a second row for the same token would
// never show. Tooltip is left untouched when the result is false, which lets the caller try one
// table after another with the same variable. N is deduced from the table, so adding a row needs
// no other change.
template <size_t N>
bool Fixed(const TyFixed (&Table)[N], TyXPath31Token Token, String& Tooltip) {
  for (const TyFixed& Row : Table)
    if (Row.Token == Token) {
      Tooltip = XPathLines(Row.Line1, Row.Line2, Row.Fragment);
      return true;
    }
  return false;
}

// Operators: line 2 and the fragment, or nothing for the default.
bool OperatorText(TyXPath31Token Previous, TyXPath31Token Token, const char16_t*& Line2, const char16_t*& Fragment) {
  // Fills both outputs and returns true, so that each case below is a single return statement.
  // Paths that return false leave Line2 and Fragment unassigned.
  auto Set = [&](const char16_t* L, const char16_t* F) {
    Line2 = L;
    Fragment = F;
    return true;
  };
  switch (Token) {
    case X_And:
    case X_Or:
      return Set(u"Logical expression operator.", u"id-logical-expressions");
    // "as" has no meaning of its own here; the token before it tells which operator it completes.
    // In "$x treat as item()" Previous is X_Treat, so hovering over "as" gives the same text as
    // hovering over "treat".
    case X_As:
      if (Previous == X_Cast) return Set(u"Cast operator.", u"id-cast");
      if (Previous == X_Castable) return Set(u"Castable operator.", u"id-castable");
      if (Previous == X_Treat) return Set(u"Treat operator.", u"id-treat");
      return false;
    case X_Cast:
      return Set(u"Cast operator.", u"id-cast");
    case X_Castable:
      return Set(u"Castable operator.", u"id-castable");
    case X_Treat:
      return Set(u"Treat operator.", u"id-treat");
    case X_Instance:
      return Set(u"Instance of operator.", u"id-instance-of");
    // Handled like "as": the second word of "instance of" takes the text of the first.
    case X_Of:
      if (Previous == X_Instance) return Set(u"Instance of operator.", u"id-instance-of");
      return false;
    case X_Div:
      return Set(u"Division operator.", u"id-arithmetic");
    case X_IDiv:
      return Set(u"Integer division operator.", u"id-arithmetic");
    case X_Mod:
      return Set(u"Modulus operator.", u"id-arithmetic");
    // Multiplication is the right reading because this function is reached only for tokens typed
    // xtOperator. A "*" typed xtOccurrence, as well as a "+" or "-" typed xtNumber, gets its text
    // at the end of GetXPath31TokenTooltip.
    case X_Asterisk:
      return Set(u"Multiplication operator.", u"id-arithmetic");
    case X_Plus:
      return Set(u"Addition operator.", u"id-arithmetic");
    case X_Minus:
      return Set(u"Subtraction operator.", u"id-arithmetic");
    case X_Union:
    case X_VBar:
      return Set(u"Union operator.", u"combining_seq");
    case X_Intersect:
      return Set(u"Intersect operator.", u"combining_seq");
    case X_Except:
      return Set(u"Except operator.", u"combining_seq");
    case X_FortranEq:
    case X_FortranNe:
    case X_FortranLt:
    case X_FortranLe:
    case X_FortranGt:
    case X_FortranGe:
      return Set(u"Value comparison operator.", u"id-value-comparisons");
    case X_Equal:
    case X_NotEqual:
    case X_Lt:
    case X_LtEqual:
    case X_Gt:
    case X_GtEqual:
      return Set(u"General comparison operator.", u"id-general-comparisons");
    case X_Is:
    case X_LtLt:
    case X_GtGt:
      return Set(u"Node comparison operator.", u"id-node-comparisons");
    case X_To:
      return Set(u"To operator.", u"construct_seq");
    case X_Comma:
      return Set(u"Comma operator.", u"construct_seq");
    case X_VBarVBar:
      return Set(u"String concatenation operator.", u"id-string-concat-expr");
    default:
      return false;
  }
}

String OperatorTooltip(TyXPath31Token Previous, TyXPath31Token Token, StringView Text) {
  // Uninitialized on purpose of the protocol with OperatorText: they may be read only after it has
  // returned true.
  const char16_t *Line2, *Fragment;
  if (OperatorText(Previous, Token, Line2, Fragment)) return XPathLines(Text, Line2, Fragment);
  return Lines(Text, u"Operator.");
}

String KeywordTooltip(StringView RuleText) {
  struct {
    const char16_t* Start;
    const char16_t* Line2;
    const char16_t* Fragment;
  } const Rows[] = {
      {u"every", u"Quantified expression.", u"doc-xpath31-QuantifiedExpr"},
      {u"for", u"For expression.", u"doc-xpath31-ForExpr"},
      {u"if", u"If expression.", u"doc-xpath31-IfExpr"},
      {u"let", u"Let expression.", u"doc-xpath31-LetExpr"},
      {u"some", u"Quantified expression.", u"doc-xpath31-QuantifiedExpr"},
  };
  // No keyword in the table is a prefix of another, so the order of the rows does not matter. An
  // empty RuleText, which the caller passes when it found no rule span, matches no row and gives
  // an empty tooltip.
  for (const auto& Row : Rows)
    if (RuleText.starts_with(Row.Start)) return XPathLines(RuleText, Row.Line2, Row.Fragment);
  return String();
}

// In XSLT 3.0 the expressions inside a shadow attribute are static expressions, which can refer
// only to static declarations. Both conditions are needed: the attribute is a shadow attribute and
// its text is parsed as an attribute value template. The result is handed to the scope's lookups.
bool MustBeStatic(const TyXPath31TooltipDocument& Document) {
  return Document.IsShadowAttribute && Document.XPath31ParserRule == xprAVT;
}

// Tries the stylesheet's declaration first and falls back to a general text. The fallback shows
// the name as written, while a found variable shows the resolved name.
String VariableTooltip(const TyXPath31TooltipDocument& Document, StringView Text) {
  const String Name = EQNameToClarkName(Text, Document.PrefixMappings, false);
  TyXPath31StylesheetVariable Variable;
  // The order of the tests matters: the scope may be empty, and a name that resolved to an empty
  // text is not looked up. Variable is read only after FindVariable has returned true.
  if (StylesheetScope && !Name.empty() &&
      StylesheetScope->FindVariable(Document.URL, Document.ContextLine, Document.ContextLinepos, MustBeStatic(Document),
                                    Name, Variable)) {
    // Rebuilds the declaration as one line and leaves out absent parts. Name "n", As "xs:integer"
    // and a select of "1" give "$n as xs:integer = 1"; without As it is "$n = 1". The "$" is added
    // because the dollar sign is a token of its own and not part of Text.
    String Line1 = u"$" + Name;
    if (!Variable.As.empty()) Line1 += u" as " + Variable.As;
    if (!Variable.SelectOrShadowSelect.empty()) Line1 += u" = " + Variable.SelectOrShadowSelect;
    return XPathLines(Line1, Variable.Annotation, u"doc-xpath31-VarRef");
  }
  return XPathLines(u"$" + String(Text), u"Variable reference.", u"doc-xpath31-VarRef");
}

// Tries three sources in order: the paper of known functions, the XML Schema constructor functions
// and the functions of the stylesheet. Only the first depends on the arity. Arrow selects the
// separate paper for names after "=>", whose RuleArity counts the written arguments without the
// operand left of the arrow.
String FunctionTooltip(const TyXPath31TooltipDocument& Document, StringView Text, Integer RuleArity, bool Arrow) {
  const Ref<IyXPath31Paper>& Paper = Arrow ? XSLT30ArrowFunctionPaper() : XSLT30FunctionPaper();
  // The key is the name as written, prefix included, then "#" and the arity: "concat" with three
  // arguments gives "concat#3". In "$s => substring(2)" one argument is written, so the arrow
  // paper is asked for "substring#1". An arity of -1, passed for an arrow name with no argument
  // list after it, gives a key ending in "#-1".
  String Key = String(Text) + u"#";
  // std::to_string yields narrow characters, so each is widened on its own; digits and the minus
  // sign are ASCII and keep their values in UTF-16.
  for (char C : std::to_string(RuleArity)) Key += char16_t(C);
  String Tooltip = Paper->getTooltipByArity(Key);
  if (!Tooltip.empty()) return Tooltip;
  const String Name = EQNameToClarkName(Text, Document.PrefixMappings, false);
  // Compares the resolved namespace, not the prefix, so any prefix bound to the XML Schema
  // namespace is recognized.
  if (!Arrow && !Name.empty() && ClarkNameToNamespaceURI(Name) == XMLSchemaNamespace)
    return Lines(Name + u"()", u"Constructor function.", Link(XPathFunctions31DocumentURL, u"constructor-functions"));
  if (StylesheetScope && !Name.empty() &&
      StylesheetScope->FindFunction(Document.URL, Document.ContextLine, Document.ContextLinepos, MustBeStatic(Document),
                                    Name))
    return Lines(Name + u"()", u"Stylesheet function.", Link(XSLT30DocumentURL, u"element-function"));
  return String();
}

}  // namespace

// Replaces the scope for all later tooltips; passing an empty reference turns the stylesheet
// lookups off.
void SetXPath31StylesheetScope(const Ref<IyXPath31StylesheetScope>& Scope) { StylesheetScope = Scope; }
Ref<IyXPath31StylesheetScope> GetXPath31StylesheetScope() { return StylesheetScope; }

// The order of the tests is part of the behaviour, since several tokens satisfy more than one of
// them. Previous is the token directly before Token, and RuleText matters only to the keywords of
// for, let, if, some and every expressions.
String GetXPath31TokenTooltip(const TyXPath31TooltipDocument& Document, TyXPath31Token Previous, TyXPath31Token Token,
                              TyXPath31TokenType TokenType, StringView Text, Integer RuleArity, StringView RuleText) {
  String Tooltip;
  // The tables ignore TokenType, and a hit ends the search. A token whose text depends on its role
  // must therefore stay out of them, or the tests below would never see it.
  if (Fixed(TableA, Token, Tooltip)) return Tooltip;
  if (Token == X_EQName_ALT_2) return FunctionTooltip(Document, Text, RuleArity, true);
  if (Token == X_EQName_ALT_3) return FunctionTooltip(Document, Text, RuleArity, false);
  if (Fixed(TableB, Token, Tooltip)) return Tooltip;
  if (Token == X_EQName && TokenType == xtNameTest) {
    const bool Attribute = Previous == X_Attribute_ALT_2 || Previous == X_At;
    return XPathLines(
        EQNameToClarkName(Text, Document.XPathPrefixMappings, !Attribute),
        Attribute ? u"Matches any attribute with the same name." : u"Matches any node with the same name.",
        u"doc-xpath31-NameTest");
  }
  if (Token == X_EQName && TokenType == xtNameTestNoScope)
    return XPathLines(EQNameToClarkName(Text, Document.XPathPrefixMappings, true),
                      u"Matches any node with the same name.", u"doc-xpath31-EQName");
  // Must come before the "cast as", "castable as", "instance of" and "treat as" tests below: the
  // same tokens are described as operators when typed xtOperator and as expressions otherwise.
  if (TokenType == xtOperator) return OperatorTooltip(Previous, Token, Text);
  if (Token == X_EQName &&
      (TokenType == xtSchemaAtomicOrUnionType || TokenType == xtSchemaSimpleTypeName || TokenType == xtSchemaTypeName))
    return Lines(EQNameToClarkName(Text, Document.XPathPrefixMappings, true), u"Built-in XML Schema datatype.",
                 Link(XMLSchema11Part2DocumentURL, Text));
  // These tokens end here even when KeywordTooltip finds nothing, so their tooltip is then empty.
  switch (Token) {
    case X_Every:
    case X_In:
    case X_Satisfies:
    case X_For:
    case X_Return:
    case X_If:
    case X_Then:
    case X_Else:
    case X_Let:
    case X_Some:
      return KeywordTooltip(RuleText);
    default:
      break;
  }
  if (Token == X_EQName_ALT_1 && TokenType == xtVariableRef) return VariableTooltip(Document, Text);
  if (Token == X_IntegerLiteral) return XPathLines(Text, u"Integer literal.", u"doc-xpath31-IntegerLiteral");
  if (Token == X_NumericLiteral) return XPathLines(Text, u"Numeric literal.", u"doc-xpath31-NumericLiteral");
  if (Token == X_StringLiteral)
    return XPathLines(ReplaceAllText(Text, XPath31TooltipsCRLF, u"\u00B6", true), u"String literal.",
                      u"doc-xpath31-StringLiteral");
  if (Token == X_Cast || (Token == X_As && Previous == X_Cast))
    return XPathLines(u"cast as", u"Cast as expression.", u"doc-xpath31-CastExpr");
  if (Token == X_Castable || (Token == X_As && Previous == X_Castable))
    return XPathLines(u"castable as", u"Castable as expression.", u"doc-xpath31-CastableExpr");
  if (Token == X_Instance || (Token == X_Of && Previous == X_Instance))
    return XPathLines(u"instance of", u"Instance of expression.", u"doc-xpath31-InstanceofExpr");
  if (Token == X_Treat || (Token == X_As && Previous == X_Treat))
    return XPathLines(u"treat as", u"Treat as expression.", u"doc-xpath31-TreatExpr");
  // Must follow the literal tests, or a numeric literal typed xtNumber would be described as a
  // sign.
  if (TokenType == xtNumber) return XPathLines(Text, u"Sign.", u"doc-xpath31-UnaryExpr");
  if (TokenType == xtOccurrence) return XPathLines(Text, u"Occurrence Indicator.", u"doc-xpath31-OccurrenceIndicator");
  return String();
}
