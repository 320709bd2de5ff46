/*
 * Adds the items that can stand at the caret to the shared completion popup, one kind per source:
 * names collected through the focus, function signatures, types, and fixed rows of axes,
 * constructors, operators and templates. A source offers a candidate only when the parser expected
 * its token, or its token with a given type, and FitsXPathTypedPart accepts it against the typed
 * part. The input must be filled first, the tokens through SetExpectedTokens, because the table
 * sources walk the list built there. The one object kept between calls is the item type paper,
 * made on first use.
 */
#include "Completion/XPathCompletionSources_y.h"

#include <cctype>

#include "Coloring/ColorCategories_y.h"
#include "Completion/Popup_y.h"
#include "Completion/XMLCompletionRoutines_y.h"
#include "XML/XMLFootprint_y.h"
#include "XPath31/XPath31Functions_y.h"

namespace {

constexpr StringView SourcesCRLF = u"\r\n";
constexpr StringView SourcesXMLSchemaNamespace = u"http://www.w3.org/2001/XMLSchema";

// Every source adds its items through here, so they all carry the same normal usage. Names of
// attributes, elements and variables come without an annotation.
void AddSourceItem(StringView Caption, const TyColorItem& Markup, StringView Annotation = {}) {
  AddCompletionPopupItem(Caption, Markup, TyPopupUse::usageNormal, Annotation);
}

// A null token set counts as nothing expected, so an input that was given no tokens makes the
// sources silent.
bool Expected(const TyXPathCompletionSourceInput& In, TyXPath31Token Token) {
  return In.ExpectedTokens && In.ExpectedTokens->Find(Token);
}

// Narrower than Expected, because one token can play several parts: X_EQName is asked for below as
// a name test, an atomic type, a simple type and a type name. SetExpectedTokens does not fill
// ExpectedTokenTypes, so it has to be set separately; while it is null, the element name, variable
// and schema type sources offer nothing.
bool ExpectedPair(const TyXPathCompletionSourceInput& In, TyXPath31Token Token, TyXPath31TokenType Type) {
  return In.ExpectedTokenTypes && In.ExpectedTokenTypes->Find(Token, Type);
}

// The empty test must come first, since front() on an empty view is undefined. An empty typed part
// thus starts with no character, which keeps the attribute name and variable sources quiet until
// "@" or "$" is typed.
bool StartsWithChar(StringView Text, Char C) { return !Text.empty() && Text.front() == C; }

// Token decides when a row applies, Caption is both the text matched and the text offered, and
// Description becomes the annotation. The views point at string literals, so the tables own
// nothing.
struct TySourceRow {
  TyXPath31Token Token;
  StringView Caption;
  StringView Description;
};

// Each token must be the one for the word used as an axis. X_Attribute_ALT_2 is the axis, while
// the kind test attribute() stands in ItemTypeRows under X_Attribute_ALT_1; swapping them would
// offer each where the other belongs.
constexpr TySourceRow SourceAxes[] = {
    {X_Ancestor, u"ancestor::", u"The ancestor axis contains the ancestors of the context node."},
    {X_AncestorOrSelf, u"ancestor-or-self::",
     u"The ancestor-or-self axis contains the context node and the ancestors of the context node."},
    {X_Attribute_ALT_2, u"attribute::", u"The attribute axis contains the attributes of the context node."},
    {X_Child, u"child::", u"The child axis contains the children of the context node."},
    {X_Descendant, u"descendant::", u"The descendant axis contains the descendants of the context node."},
    {X_DescendantOrSelf, u"descendant-or-self::",
     u"The descendant-or-self axis contains the context node and the descendants of the context node."},
    {X_Following, u"following::",
     u"The following axis contains all nodes that occur after the context node in document order."},
    {X_FollowingSibling, u"following-sibling::",
     u"The following-sibling axis contains all sibling nodes that occur after the context node."},
    {X_Namespace, u"namespace::", u"The namespace axis contains all namespace nodes of the context node."},
    {X_Parent, u"parent::", u"The parent axis contains the parent node of the context node."},
    {X_Preceding, u"preceding::",
     u"The preceding axis contains all nodes that occur before the context node in document order."},
    {X_PrecedingSibling, u"preceding-sibling::",
     u"The preceding-sibling axis contains all sibling nodes that occur before the context node"},
    {X_Self, u"self::", u"The self axis contains the context node."},
};

// Both forms of a constructor share one token, so they are considered together, the bare one
// first. With "map{" typed (4 characters), "map{}" has 5 and "map{#:#}" has 8, so both are long
// enough to stay.
constexpr TySourceRow SourceConstructors[] = {
    {X_Array_ALT_1, u"array{}", u"Array constructor."},
    {X_Array_ALT_1, u"array{#}", u"Array constructor."},
    {X_Function_ALT_1, u"function(){}", u"Inline function."},
    {X_Function_ALT_1, u"function(#){#}", u"Inline function."},
    {X_Map_ALT_1, u"map{}", u"Map constructor."},
    {X_Map_ALT_1, u"map{#:#}", u"Map constructor."},
};

// A two-word operator is keyed by its first word, and the second word has a row of its own for a
// caret between them: X_Instance brings "instance of", whereas X_Of, expected after "instance ",
// brings just "of". The same holds for "as" after "cast", "castable" and "treat".
constexpr TySourceRow SourceOperators[] = {
    {X_And, u"and", {}},
    {X_As, u"as", {}},
    {X_Cast, u"cast as", {}},
    {X_Castable, u"castable as", {}},
    {X_Div, u"div", {}},
    {X_Else, u"else", {}},
    {X_Except, u"except", {}},
    {X_FortranEq, u"eq", {}},
    {X_FortranGe, u"ge", {}},
    {X_FortranGt, u"gt", {}},
    {X_FortranLe, u"le", {}},
    {X_FortranLt, u"lt", {}},
    {X_FortranNe, u"ne", {}},
    {X_IDiv, u"idiv", {}},
    {X_In, u"in", {}},
    {X_Instance, u"instance of", {}},
    {X_Intersect, u"intersect", {}},
    {X_Is, u"is", {}},
    {X_Mod, u"mod", {}},
    {X_Of, u"of", {}},
    {X_Or, u"or", {}},
    {X_Return, u"return", {}},
    {X_Satisfies, u"satisfies", {}},
    {X_Then, u"then", {}},
    {X_To, u"to", {}},
    {X_Treat, u"treat as", {}},
    {X_Union, u"union", {}},
};

// Keyed by the opening keyword. In "$#" the dollar sign stays outside the slot, so filling the
// slot takes only the variable's name.
constexpr TySourceRow SourceTemplates[] = {
    {X_Every, u"every $# in # satisfies #", u"Quantified expression."},
    {X_For, u"for $# in # return #", u"For expression."},
    {X_If, u"if (#) then # else #", u"If expression."},
    {X_Let, u"let $# := # return #", u"Let expression."},
    {X_Some, u"some $# in # satisfies #", u"Quantified expression."},
};

// Rows of one token kind in ascending token order (the order in which the
// parser's expected tokens are walked); rows of one token keep their order.
template <size_t N>
void AddSourceRows(const TyXPathCompletionSourceInput& In, const TySourceRow (&Rows)[N], const TyColorItem& Markup) {
  // The outer walk decides the order in which items are added, so a new row may stand anywhere
  // among rows of other tokens; only its place among rows of the same token matters.
  for (const TyXPath31Token Token : In.ExpectedList) {
    for (const TySourceRow& R : Rows)
      if (R.Token == Token && FitsXPathTypedPart(R.Caption, In.XPath31Right))
        AddSourceItem(R.Caption, Markup, R.Description);
  }
}

// Signature holds "#" slots and is what gets matched and offered; Header shows the same form with
// named parameters for reading. Production ends the link in the annotation, so "AnyArrayTest"
// becomes the fragment "#doc-xpath31-AnyArrayTest".
struct TyItemTypeRow {
  TyXPath31Token Token;
  StringView Signature, Header, Description, Production;
};

// Shared by attribute() and attribute(*), which match the same nodes.
constexpr StringView ItemTypeAnyAttribute =
    u"Matches any single attribute node, regardless of its name or type annotation.";
constexpr StringView ItemTypeAnyElement =
    u"Matches any single element node, regardless of its name or type annotation.";
constexpr StringView ItemTypeTypedFunction =
    u"Matches any function with a signature that is a subtype of this signature.";

// One word can stand under several tokens, since the parser tells its uses apart: X_Array_ALT_3
// for array(*), X_Array_ALT_2 for array(#), and X_Array_ALT_1 for the constructor in
// SourceConstructors. With "element(*" typed (9 characters), "element(*)" has 10 and can stay,
// while "element()" also has 9 and drops out.
constexpr TyItemTypeRow ItemTypeRows[] = {
    {X_Array_ALT_3, u"array(*)", u"array(*)", u"Matches any array.", u"AnyArrayTest"},
    {X_Array_ALT_2, u"array(#)", u"array($x)",
     u"Matches any array in which every array member matches the SequenceType $x.", u"TypedArrayTest"},
    {X_Attribute_ALT_1, u"attribute()", u"attribute()", ItemTypeAnyAttribute, u"AttributeTest"},
    {X_Attribute_ALT_1, u"attribute(*)", u"attribute(*)", ItemTypeAnyAttribute, u"AttributeTest"},
    {X_Attribute_ALT_1, u"attribute(#)", u"attribute($attributeName)",
     u"Matches any attribute node whose name is $attributeName, regardless of its type annotation.", u"AttributeTest"},
    {X_Attribute_ALT_1, u"attribute(#, #)", u"attribute($attributeName, $typeName)",
     u"Matches an attribute node whose name is $attributeName if derives-from($at, $typeName) is true, where $at is "
     u"the type annotation of the attribute node.",
     u"AttributeTest"},
    {X_Attribute_ALT_1, u"attribute(*, #)", u"attribute(*, $typeName)",
     u"Matches an attribute node regardless of its name, if derives-from($at, $typeName) is true, where $at is the "
     u"type annotation of the attribute node.",
     u"AttributeTest"},
    {X_Comment, u"comment()", u"comment()", u"Matches any comment node.", u"CommentTest"},
    {X_DocumentNode, u"document-node()", u"document-node()", u"Matches any document node.", u"DocumentTest"},
    {X_DocumentNode, u"document-node(#)", u"document-node($e)",
     u"Matches any document node that contains exactly one element node, optionally accompanied by one or more "
     u"comment and processing instruction nodes, if $e is an ElementTest or SchemaElementTest that matches the "
     u"element node.",
     u"DocumentTest"},
    {X_Element, u"element()", u"element()", ItemTypeAnyElement, u"ElementTest"},
    {X_Element, u"element(*)", u"element(*)", ItemTypeAnyElement, u"ElementTest"},
    {X_Element, u"element(#)", u"element($elementName)",
     u"Matches any element node whose name is $elementName, regardless of its type annotation or nilled property.",
     u"ElementTest"},
    {X_Element, u"element(#, #)", u"element($elementName, $typeName)",
     u"Matches an element node whose name is $elementName if derives-from($at, $typeName) is true, where $at is the "
     u"type annotation of the element node, and the nilled property of the node is false.",
     u"ElementTest"},
    {X_Element, u"element(#, #?)", u"element($elementName, $typeName?)",
     u"Matches an element node whose name is $elementName if derives-from($at, $typeName) is true, where $at is the "
     u"type annotation of the element node. The nilled property of the node may be either true or false.",
     u"ElementTest"},
    {X_Element, u"element(*, #)", u"element(*, $typeName)",
     u"Matches an element node regardless of its name, if derives-from($at, $typeName) is true, where $at is the type "
     u"annotation of the element node, and the nilled property of the node is false.",
     u"ElementTest"},
    {X_Element, u"element(*, #?)", u"element(*, $typeName?)",
     u"Matches an element node regardless of its name, if derives-from($at, $typeName) is true, where $at is the type "
     u"annotation of the element node. The nilled property of the node may be either true or false.",
     u"ElementTest"},
    {X_EmptySequence, u"empty-sequence()", u"empty-sequence()", u"Matches a value that is the empty sequence.",
     u"SequenceType"},
    {X_Function_ALT_3, u"function(*)", u"function(*)", u"Matches any function, including maps and arrays.",
     u"AnyFunctionTest"},
    {X_Function_ALT_2, u"function() as #", u"function() as SequenceType", ItemTypeTypedFunction, u"TypedFunctionTest"},
    {X_Function_ALT_2, u"function(#) as #", u"function($sequenceType) as SequenceType", ItemTypeTypedFunction,
     u"TypedFunctionTest"},
    {X_Item, u"item()", u"item()", u"Matches any single item.", u"ItemType"},
    {X_Map_ALT_3, u"map(*)", u"map(*)", u"Matches any map.", u"AnyMapTest"},
    {X_Map_ALT_2, u"map(#, #)", u"map($x, $y)",
     u"Matches any map where the type of every key is an instance of $x and the type of every value is an instance "
     u"of $y.",
     u"TypedMapTest"},
    {X_NamespaceNode, u"namespace-node()", u"namespace-node()", u"Matches any namespace node.", u"NamespaceNodeTest"},
    {X_Node, u"node()", u"node()", u"Matches any node.", u"AnyKindTest"},
    {X_ProcessingInstruction, u"processing-instruction()", u"processing-instruction()",
     u"Matches any processing-instruction node.", u"PITest"},
    {X_ProcessingInstruction, u"processing-instruction(#)", u"processing-instruction($n)",
     u"Matches any processing-instruction node whose PITarget is equal to fn:normalize-space($n).", u"PITest"},
    {X_SchemaAttribute, u"schema-attribute(#)", u"schema-attribute($attributeDeclaration)",
     u"Matches an attribute node against a corresponding attribute declaration found in the in-scope attribute "
     u"declarations.",
     u"SchemaAttributeTest"},
    {X_SchemaElement, u"schema-element(#)", u"schema-element($elementDeclaration)",
     u"Matches an element node against a corresponding element declaration found in the in-scope element "
     u"declarations.",
     u"SchemaElementTest"},
    {X_Text, u"text()", u"text()", u"Matches any text node.", u"TextTest"},
};

// Prefix comes either empty or with its colon, and is joined to the name before matching, so the
// typed part is compared with the whole caption: "xs:" and "integer" are tested as "xs:integer".
// Simple adds the list types; kinds other than atomic, XPath-only and list are left out in both
// cases.
void AddSchemaTypes(const TyXPathCompletionSourceInput& In, StringView Prefix, bool Simple) {
  const TyColorItem Markup = GetXPathColoring()->getSchemaType();
  const auto Offer = [&](StringView Name) {
    const String Caption = String(Prefix) + String(Name);
    if (FitsXPathTypedPart(Caption, In.XPath31Right)) AddSourceItem(Caption, Markup, u"Built-in XML Schema datatype.");
  };
  // The atomic types, and the list types where a simple type may stand, in
  // the list's code order.
  for (const TySchemaTypeName& T : SchemaTypeNames)
    if (T.Kind == TySchemaTypeKind::stkAtomic || T.Kind == TySchemaTypeKind::stkXPathOnly ||
        (Simple && T.Kind == TySchemaTypeKind::stkList))
      Offer(T.Name);
}

// Paper must not be null, as its list is read without a test. The signature is both match text and
// caption, so brackets and slots count towards its length.
void AddPaperItems(const TyXPathCompletionSourceInput& In, const Ref<IyXPath31Paper>& Paper) {
  const TyColorItem Markup = GetXPathColoring()->getFunctionCall();
  for (const Ref<IyXPath31PaperItem>& Item : Paper->getList())
    if (FitsXPathTypedPart(Item->getSignature(), In.XPath31Right))
      AddSourceItem(Item->getSignature(), Markup, Item->getAnnotation());
}

// MustBeStatic and FunctionsXSLTElements are handed on to the focus; only the collected names are
// used here. The colour is the one built-in functions have, so the annotation is what marks an
// item as a stylesheet function.
void AddStylesheetFunctions(const TyXPathCompletionSourceInput& In, bool MustBeStatic,
                            Ref<IyXSLTElements>& FunctionsXSLTElements) {
  // Without a focus there is nothing to collect from, but the built-in functions the caller added
  // just before remain on offer.
  if (!In.Focus) return;
  Ref<IyFastStringDictionary> Functions;
  In.Focus->CollectFunctionNames(MustBeStatic, Functions, FunctionsXSLTElements);
  const TyColorItem Markup = GetXPathColoring()->getFunctionCall();
  // The dictionary starts out null and is tested in the loop condition, so a collection that
  // leaves it null simply adds no items. The other sources that ask the focus do the same.
  for (Integer I = 0; Functions && I < Functions->getCount(); ++I) {
    const String Name = Functions->getValues(I);
    // The annotation has three lines: the name, a fixed phrase and a link to the element's
    // section.
    if (FitsXPathTypedPart(Name, In.XPath31Right))
      AddSourceItem(Name, Markup,
                    Name + String(SourcesCRLF) + u"Stylesheet function." + String(SourcesCRLF) +
                        String(XSLT30DocumentURL) + u"#element-function");
  }
}

}  // namespace

// Sets the token set and the list together. Expected reads the set, while the table and item type
// sources read the list; assigning ExpectedTokens directly would leave them working from different
// carets.
void TyXPathCompletionSourceInput::SetExpectedTokens(const Ref<IyXPath31ParserExpectedTokens>& Tokens) {
  ExpectedTokens = Tokens;
  ExpectedList.clear();
  // The list is already cleared at this point, so null tokens leave it empty and not filled from
  // an earlier call.
  if (!Tokens) return;
  // Counting upwards gives the ascending order the sources rely on and enters a token at most
  // once. The cast needs token values that run from 0 to XPath31TokenCount - 1.
  for (Integer T = 0; T < XPath31TokenCount; ++T)
    if (Tokens->Find(static_cast<TyXPath31Token>(T))) ExpectedList.push_back(static_cast<TyXPath31Token>(T));
}

// The candidate must be strictly longer, so an item already typed in full is not offered again:
// "and" (3 characters) passes the length test for "an" (2) but fails it for "and" (3).
bool FitsXPathTypedPart(StringView Candidate, StringView Typed) {
  return Candidate.size() > Typed.size() && MatchesTypedPrefix(Candidate, Typed);
}

// All conditions are checked before the collection, so the focus is asked about the left text only
// where an attribute step can stand. The names are then compared with the whole typed part, "@"
// included.
void AddXPathAttributeNameItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options) {
  if (!StartsWithChar(In.XPath31Right, u'@') ||
      !HasXPathCodeCompletionOption(Options, TyXPathCodeCompletionOption::xcAddPath) || !Expected(In, X_At) ||
      !In.Focus)
    return;
  Ref<IyFastStringDictionary> Names;
  In.Focus->CollectAttributeNames(In.XPath31Left, Names);
  const TyColorItem Markup = GetXMLColoring()->getStartTagAttributeName();
  for (Integer I = 0; Names && I < Names->getCount(); ++I)
    if (FitsXPathTypedPart(Names->getValues(I), In.XPath31Right)) AddSourceItem(Names->getValues(I), Markup);
}

// The empty test guards the two front() calls after it. A string literal must also be expected, so
// a quote typed where no literal can stand offers nothing.
void AddXPathAttributeValueItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options) {
  if (In.XPath31Right.empty() || (In.XPath31Right.front() != u'"' && In.XPath31Right.front() != u'\'') ||
      !HasXPathCodeCompletionOption(Options, TyXPathCodeCompletionOption::xcAddPath) ||
      !Expected(In, X_StringLiteral) || !In.Focus)
    return;
  const Char Quote = In.XPath31Right.front();
  Ref<IyFastStringDictionary> Values;
  In.Focus->CollectAttributeValues(In.XPath31Left, Values);
  const TyColorItem Markup = GetXMLColoring()->getStartTagAttributeValue();
  for (Integer I = 0; Values && I < Values->getCount(); ++I) {
    // Wrapping the value in the quote the user opened with lets the caption continue the literal
    // as begun: for a typed 'a and the value abc, the caption 'abc' has 5 characters against 2. An
    // empty value gives two quotes, still longer than a single typed one.
    const String Caption = String(1, Quote) + Values->getValues(I) + String(1, Quote);
    if (FitsXPathTypedPart(Caption, In.XPath31Right)) AddSourceItem(Caption, Markup);
  }
}

// Expecting X_EQName alone would not do, because type names use that token too; the pair with
// xtNameTest limits this source to places where a name test can stand.
void AddXPathElementNameItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options) {
  if (!HasXPathCodeCompletionOption(Options, TyXPathCodeCompletionOption::xcAddPath) ||
      !ExpectedPair(In, X_EQName, xtNameTest) || !In.Focus)
    return;
  Ref<IyFastStringDictionary> Names;
  In.Focus->CollectElementNames(In.XPath31Left, Names);
  const Ref<IyXMLColoring> XML = GetXMLColoring();
  for (Integer I = 0; Names && I < Names->getCount(); ++I) {
    const String Name = Names->getValues(I);
    if (!FitsXPathTypedPart(Name, In.XPath31Right)) continue;
    // The colon affects only the colour; the caption is the collected name as it is.
    AddSourceItem(
        Name, Name.find(u':') != String::npos ? XML->getStartTagNameWithPrefix() : XML->getStartTagNameWithoutPrefix());
  }
}

// Takes no options, so variables are offered even when xcAddPath is off, unlike element and
// attribute names.
void AddXPathVariableItems(const TyXPathCompletionSourceInput& In, bool MustBeStatic,
                           Ref<IyXSLTElements>& VariablesXSLTElements) {
  if (!StartsWithChar(In.XPath31Right, u'$') || !ExpectedPair(In, X_Dollar, xtVariableRef) || !In.Focus) return;
  Ref<IyFastStringDictionary> Variables;
  In.Focus->CollectVariableNames(MustBeStatic, Variables, VariablesXSLTElements);
  const TyColorItem Markup = GetXPathColoring()->getVariable();
  for (Integer I = 0; Variables && I < Variables->getCount(); ++I)
    if (FitsXPathTypedPart(Variables->getValues(I), In.XPath31Right)) AddSourceItem(Variables->getValues(I), Markup);
}

void AddXPathAxisItems(const TyXPathCompletionSourceInput& In) {
  AddSourceRows(In, SourceAxes, GetXPathColoring()->getAxis());
}

void AddXPathConstructorItems(const TyXPathCompletionSourceInput& In) {
  AddSourceRows(In, SourceConstructors, GetXPathColoring()->getConstructor_());
}

void AddXPathFunctionItems(const TyXPathCompletionSourceInput& In, TyXPath31ParserRule XPath31ParserRule,
                           TyXPathCodeCompletionOptions Options, bool MustBeStatic,
                           Ref<IyXSLTElements>& FunctionsXSLTElements) {
  // Patterns have function papers of their own and return before the option is read, so stylesheet
  // functions are not offered in them.
  if (XPath31ParserRule == xprPattern30) {
    if (Expected(In, X_EQName_ALT_2)) AddPaperItems(In, XSLT30PatternArrowFunctionPaper());
    if (Expected(In, X_EQName_ALT_3)) AddPaperItems(In, XSLT30PatternFunctionPaper());
    return;
  }
  const bool XSLT = HasXPathCodeCompletionOption(Options, TyXPathCodeCompletionOption::xcAddXSLTFunctions);
  // X_EQName_ALT_2 selects the arrow function papers and X_EQName_ALT_3 the ordinary ones. The two
  // are tested independently, as one position may expect both.
  if (Expected(In, X_EQName_ALT_2)) {
    AddPaperItems(In, XSLT ? XSLT30ArrowFunctionPaper() : XPath31ArrowFunctionPaper());
    if (XSLT) AddStylesheetFunctions(In, MustBeStatic, FunctionsXSLTElements);
  }
  if (Expected(In, X_EQName_ALT_3)) {
    AddPaperItems(In, XSLT ? XSLT30FunctionPaper() : XPath31FunctionPaper());
    if (XSLT) AddStylesheetFunctions(In, MustBeStatic, FunctionsXSLTElements);
  }
}

// Walks the tokens in ascending order like AddSourceRows, but takes the rows from the paper by
// token, because they carry an annotation assembled once and kept there.
void AddXPathItemTypeItems(const TyXPathCompletionSourceInput& In) {
  const TyColorItem Markup = GetXPathColoring()->getItemType();
  const Ref<IyXPath31Paper>& Paper = XPath31ItemTypes();
  for (const TyXPath31Token Token : In.ExpectedList)
    for (const Ref<IyXPath31PaperItem>& Item : Paper->getListByXPath31Token(Token))
      if (FitsXPathTypedPart(Item->getSignature(), In.XPath31Right))
        AddSourceItem(Item->getSignature(), Markup, Item->getAnnotation());
}

void AddXPathSchemaTypeItems(const TyXPathCompletionSourceInput& In) {
  // X_EQName is common to the three pairs tested at the end, so this check spares the prefix
  // lookup when none of them can apply.
  if (!Expected(In, X_EQName) || !In.Focus) return;
  const Ref<IyFiletype> F = In.Focus->getFiletype();
  // Each step passes null on, so a focus without a file type, or a file that is no stylesheet,
  // ends at the Mappings test with nothing offered.
  const Ref<IyXMLFootprintAsXSLTStylesheet> View = F ? F->getAsXMLAsXSLTStylesheet() : nullptr;
  const Ref<IyXMLPrefixMappings> Mappings = View ? View->getXMLPrefixMappingsWithXPathDefaultNamespace() : nullptr;
  // The namespace is looked up by its URI, so the types appear under whatever prefix the
  // stylesheet binds to it, and not at all when it binds none.
  if (!Mappings || !Mappings->getIsNamespaceURIMember(SourcesXMLSchemaNamespace)) return;
  String Prefix = Mappings->getPrefixByNamespaceURI(SourcesXMLSchemaNamespace);
  // An empty prefix gets no colon, so the type names are then offered bare.
  if (!Prefix.empty()) Prefix += u':';
  // Only this pair leaves out the list types; the next two pass true and let them in.
  if (ExpectedPair(In, X_EQName, xtSchemaAtomicOrUnionType)) AddSchemaTypes(In, Prefix, false);
  if (ExpectedPair(In, X_EQName, xtSchemaSimpleTypeName)) AddSchemaTypes(In, Prefix, true);
  if (ExpectedPair(In, X_EQName, xtSchemaTypeName)) AddSchemaTypes(In, Prefix, true);
}

void AddXPathOperatorItems(const TyXPathCompletionSourceInput& In) {
  // Must precede back(), which is undefined on an empty view. It also fits the grammar: no
  // operator listed here can open an expression.
  if (In.XPath31Left.empty()) return;
  const Char Last = In.XPath31Left.back();
  // A word operator typed directly after a name would run into it, as "a" and "and" would read
  // "aand", so white space must come before the current token. This holds after a closing bracket
  // too: "(a)" without a space offers none.
  if (Last != u' ' && Last != u'\t' && Last != u'\r' && Last != u'\n') return;
  AddSourceRows(In, SourceOperators, GetXPathColoring()->getOperator_());
}

void AddXPathTemplateItems(const TyXPathCompletionSourceInput& In) {
  AddSourceRows(In, SourceTemplates, GetXPathColoring()->getKeyword());
}

// The paper is built on the first call and lives until the program ends, so the returned reference
// stays valid. All callers share this one object, and a change made through it would show in every
// later completion.
const Ref<IyXPath31Paper>& XPath31ItemTypes() {
  static const Ref<IyXPath31Paper> Paper = [] {
    const Ref<IyXPath31Paper> P = New<CyXPath31Paper>();
    for (const TyItemTypeRow& R : ItemTypeRows)
      P->Add(R.Token, R.Signature, R.Header,
             String(R.Description) + String(SourcesCRLF) + String(XPath31DocumentURL) + u"#doc-xpath31-" +
                 String(R.Production));
    return P;
  }();
  return Paper;
}
