/*
 * Holds the word lists and context tables of six languages and builds each grammar from them on
 * first request. A language function passes its table to Build, which creates the keyword groups,
 * variables and contexts in the syntax and then links them by index. The parser later works from
 * these links: a row's symbols, sub-contexts and character sets decide where a token ends, its
 * type and keyword groups how it is coloured. Other rows and the stack word refer to a row by its
 * position, so moving a row means changing the indexes that point to it.
 */
#include "Coloring/Syntax/Grammars_y.h"

#include <iterator>

namespace {

// One context of a grammar table: its type, symbols, sets, and the indexes
// of its keyword groups, variables and sub-contexts (tested in this order).
struct TyContextRow {
  TyContextType Type;
  // An empty Open marks row 0, which no symbol can enter. An empty Close makes a context end with
  // the line, except for row 0, which stays open. With an empty Escape, the first Close found ends
  // the context.
  StringView Open, Close, Escape;
  // True adds one to the line's delta at the open symbol and takes it off at the close symbol, so
  // a { and its } on one line cancel out.
  bool Indent;
  // Both must stay empty in comment and string rows, because GetMarkup ends the process on a
  // delimiter or whitespace token there.
  StringView Delimiters, Whitespace;
  // Groups and Variables index the lists given to Build; SubContexts index the rows of the same
  // table, where a row may name itself to allow nesting.
  std::vector<Integer> Groups, Variables, SubContexts;
};

// For the rows that split words at blanks; a run of these characters becomes one whitespace token.
constexpr StringView WS = u"\t\n\r ";

// CaseSensitive is given to all contexts of the grammar and concerns keywords only; the parser
// compares symbols exactly. Indexes in the rows must lie inside their lists, as the subscripts
// below do not check them.
Ref<IySyntax> Build(StringView Name, bool CaseSensitive, const std::vector<std::vector<String>>& Groups,
                    const std::vector<StringView>& VariableOpenSymbols, const std::vector<TyContextRow>& Rows) {
  const Ref<IySyntax> Syntax = New<CySyntax>(Name);
  std::vector<Ref<IyKeywordGroup>> KeywordGroups;
  // The lists need not be sorted or free of repeats, as a group keeps its words sorted and once
  // each.
  for (const std::vector<String>& Keywords : Groups) KeywordGroups.push_back(Syntax->CreateKeywordGroup(u"", Keywords));
  std::vector<Ref<IyVariable>> Variables;
  for (StringView Open : VariableOpenSymbols) {
    Variables.push_back(Syntax->CreateVariable());
    // The close symbol is left unset because the parser reads only the open one: a variable token
    // runs on until the body scan stops.
    Variables.back()->setOpenSymbol(Open);
  }
  std::vector<Ref<IyContext>> Contexts;
  // All contexts exist before the links are made, since a row can point ahead or to itself: in
  // CSS, row 0 names row 4 and row 2 names row 2.
  for (size_t I = 0; I < Rows.size(); ++I) Contexts.push_back(Syntax->CreateContext(CaseSensitive));
  for (size_t I = 0; I < Rows.size(); ++I) {
    const TyContextRow& Row = Rows[I];
    const Ref<IyContext>& Context = Contexts[I];
    Context->setType_(Row.Type);
    Context->setOpenSymbol(Row.Open);
    Context->setCloseSymbol(Row.Close);
    Context->setCloseEscapeSymbol(Row.Escape);
    Context->setIndent(Row.Indent);
    Context->setDelimiters(Row.Delimiters);
    Context->setWhitespace(Row.Whitespace);
    // Only the group's ID is stored, so rows can share a group, as rows 2, 3, 5 and 6 of Java
    // share the primitive types.
    for (Integer G : Row.Groups) Context->AddKeywordGroup(KeywordGroups[static_cast<size_t>(G)]);
    for (Integer V : Row.Variables) Context->AddVariable(Variables[static_cast<size_t>(V)]);
    // The order of these calls is the order in which ScanBody tries the open symbols.
    for (Integer S : Row.SubContexts) Context->AddSubContext(Contexts[static_cast<size_t>(S)]);
  }
  return Syntax;
}

// N is deduced from the array, so a word can be added to a list without keeping a count.
template <size_t N>
std::vector<String> Words(const char16_t* const (&List)[N]) {
  return std::vector<String>(std::begin(List), std::end(List));
}

// A colon is a delimiter in CSS rows 0 and 2, so hover is listed without it; @ is not one, so
// @media arrives whole and is listed with its sign. The capitals make no difference, since CSS
// looks words up in lower case: div is found through DIV.
const char16_t* const CSSSelectors[] = {
    u"*", u"A", u"ABBR", u"ACRONYM", u"ADDRESS", u"APPLET", u"AREA", u"B", u"BASE", u"BASEFONT", u"BDO", u"BIG",
    u"BLOCKQUOTE", u"BODY", u"BR", u"BUTTON", u"CAPTION", u"CENTER", u"CITE", u"CODE", u"COL", u"COLGROUP", u"DD",
    u"DEL", u"DFN", u"DIR", u"DIV", u"DL", u"DT", u"EM", u"FIELDSET", u"FONT", u"FORM", u"FRAME", u"FRAMESET",
    u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"HEAD", u"HR", u"HTML", u"I", u"IFRAME", u"IMG", u"INPUT", u"INS",
    u"ISINDEX", u"KBD", u"LABEL", u"LEGEND", u"LI", u"LINK", u"MAP", u"MENU", u"META", u"NOFRAMES", u"NOSCRIPT",
    u"OBJECT", u"OL", u"OPTGROUP", u"OPTION", u"P", u"PARAM", u"PRE", u"Q", u"S", u"SAMP", u"SCRIPT", u"SELECT",
    u"SMALL", u"SPAN", u"STRIKE", u"STRONG", u"STYLE", u"SUB", u"SUP", u"TABLE", u"TBODY", u"TD", u"TEXTAREA",
    u"TFOOT", u"TH", u"THEAD", u"TITLE", u"TR", u"TT", u"U", u"UL", u"VAR", u"first-child", u"link", u"visited",
    u"hover", u"active", u"focus", u"lang", u"first-line", u"first-letter", u"before", u"after", u"@charset",
    u"@font-face", u"@import", u"url", u"@media", u"all", u"aural", u"braille", u"embossed", u"handheld", u"print",
    u"projection", u"screen", u"tty", u"tv", u"@page",
};
// A hyphen does not end a CSS body token, so font-size is compared as one word and each hyphenated
// name needs its own entry. The names bottom, left, right and top are in the value list as well;
// the colour is the same either way, because GetMarkup only asks whether a group was found.
const char16_t* const CSSPropertyNames[] = {
    u"azimuth", u"background", u"background-attachment", u"background-color", u"background-image",
    u"background-position", u"background-repeat", u"border", u"border-bottom", u"border-bottom-color",
    u"border-bottom-style", u"border-bottom-width", u"border-collapse", u"border-color", u"border-left",
    u"border-left-color", u"border-left-style", u"border-left-width", u"border-radius", u"border-right",
    u"border-right-color", u"border-right-style", u"border-right-width", u"border-spacing", u"border-style",
    u"border-top", u"border-top-color", u"border-top-style", u"border-top-width", u"border-width", u"bottom",
    u"caption-side", u"clear", u"clip", u"color", u"content", u"counter-increment", u"counter-reset", u"cue",
    u"cue-after", u"cue-before", u"cursor", u"direction", u"display", u"elevation", u"empty-cells", u"float",
    u"font", u"font-family", u"font-size", u"font-size-adjust", u"font-stretch", u"font-style", u"font-variant",
    u"font-weight", u"height", u"left", u"letter-spacing", u"line-height", u"list-style", u"list-style-image",
    u"list-style-position", u"list-style-type", u"margin", u"margin-bottom", u"margin-left", u"margin-right",
    u"margin-top", u"marker-offset", u"marks", u"max-height", u"max-width", u"min-height", u"min-width", u"orphans",
    u"outline", u"outline-color", u"outline-style", u"outline-width", u"overflow", u"padding", u"padding-bottom",
    u"padding-left", u"padding-right", u"padding-top", u"page", u"page-break-after", u"page-break-before",
    u"page-break-inside", u"pause", u"pause-after", u"pause-before", u"pitch", u"pitch-range", u"play-during",
    u"position", u"quotes", u"richness", u"right", u"size", u"speak", u"speak-header", u"speak-numeral",
    u"speak-punctuation", u"speech-rate", u"stress", u"table-layout", u"text-align", u"text-decoration",
    u"text-indent", u"text-shadow", u"text-transform", u"top", u"unicode-bidi", u"vertical-align", u"visibility",
    u"voice-family", u"volume", u"white-space", u"widows", u"width", u"word-spacing", u"z-index",
    u"-moz-border-radius", u"-webkit-border-radius",
};
// Some words are repeated, such as medium, none, hidden and auto, and the group holds them once.
// Mixed-case names match in lower case too, so graytext is found through GrayText.
const char16_t* const CSSPropertyValues[] = {
    u"above", u"absolute", u"always", u"armenian", u"attr", u"auto", u"avoid", u"baseline", u"behind", u"below",
    u"bidi-override", u"blink", u"block", u"bold", u"bolder", u"both", u"bottom", u"capitalize", u"caption",
    u"center", u"center-left", u"center-right", u"circle", u"cjk-ideographic", u"close-quote", u"code", u"collapse",
    u"compact", u"condensed", u"continuous", u"crop", u"cross", u"crosshair", u"decimal", u"decimal-leading-zero",
    u"default", u"digits", u"disc", u"embed", u"e-resize", u"expanded", u"extra-condensed", u"extra-expanded",
    u"far-left", u"far-right", u"fast", u"faster", u"fixed", u"georgian", u"hebrew", u"help", u"hidden", u"hide",
    u"high", u"higher", u"hiragana", u"hiragana-iroha", u"icon", u"inherit", u"inline", u"inline-table", u"inside",
    u"invert", u"italic", u"justify", u"katakana", u"katakana-iroha", u"landscape", u"left", u"left-side",
    u"leftwards", u"level", u"lighter", u"line-through", u"list-item", u"loud", u"low", u"lower", u"lower-alpha",
    u"lowercase", u"lower-greek", u"lower-latin", u"lower-roman", u"ltr", u"marker", u"medium", u"menu",
    u"message-box", u"middle", u"mix", u"move", u"narrower", u"ne-resize", u"no-close-quote", u"none",
    u"no-open-quote", u"no-repeat", u"normal", u"nowrap", u"n-resize", u"nw-resize", u"oblique", u"once",
    u"open-quote", u"outside", u"overline", u"pointer", u"portrait", u"pre", u"relative", u"repeat", u"repeat-x",
    u"repeat-y", u"right", u"right-side", u"rightwards", u"rtl", u"run-in", u"scroll", u"semi-condensed",
    u"semi-expanded", u"separate", u"se-resize", u"show", u"silent", u"slow", u"slower", u"small-caps",
    u"small-caption", u"soft", u"spell-out", u"square", u"s-resize", u"static", u"status-bar", u"sub", u"super",
    u"sw-resize", u"table", u"table-caption", u"table-cell", u"table-column", u"table-column-group",
    u"table-footer-group", u"table-header-group", u"table-row", u"table-row-group", u"text", u"text-bottom",
    u"text-top", u"top", u"transparent", u"ultra-condensed", u"ultra-expanded", u"underline", u"upper-alpha",
    u"uppercase", u"upper-latin", u"upper-roman", u"visible", u"wait", u"wider", u"w-resize", u"x-fast", u"x-high",
    u"x-loud", u"x-low", u"x-slow", u"x-soft", u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large",
    u"xx-large", u"none", u"hidden", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge", u"inset",
    u"outset", u"thin", u"medium", u"thick", u"aqua", u"black", u"blue", u"fuchsia", u"gray", u"green", u"lime",
    u"maroon", u"navy", u"olive", u"purple", u"red", u"silver", u"teal", u"white", u"yellow", u"ActiveBorder",
    u"ActiveCaption", u"AppWorkspace", u"Background", u"ButtonFace", u"ButtonHighlight", u"ButtonShadow",
    u"ButtonText", u"CaptionText", u"GrayText", u"Highlight", u"HighlightText", u"InactiveBorder",
    u"InactiveCaption", u"InactiveCaptionText", u"InfoBackground", u"InfoText", u"Menu", u"MenuText", u"Scrollbar",
    u"ThreeDDarkShadow", u"ThreeDFace", u"ThreeDHighlight", u"ThreeDLightShadow", u"ThreeDShadow", u"Window",
    u"WindowFrame", u"WindowText", u"counter", u"Georgia", u"Lucida Console", u"Palatino", u"Times New Roman",
    u"Arial", u"Arial Black", u"Geneva", u"Helvetica", u"Segoe", u"Tahoma", u"Trebuchet", u"Verdana",
    u"Comic Sans Serif", u"Impact", u"Wingdings", u"Courier New", u"serif", u"sans-serif", u"cursive", u"fantasy",
    u"monospace", u"auto", u"larger", u"smaller", u"url", u"!important",
};
// Serves start tags and end tags. The entries carry no brackets, because < and </ are open symbols
// and so tokens of their own.
const char16_t* const HTMLElementNames[] = {
    u"a", u"abbr", u"address", u"area", u"article", u"aside", u"audio", u"b", u"base", u"bdi", u"bdo",
    u"blockquote", u"body", u"br", u"button", u"canvas", u"caption", u"cite", u"code", u"col", u"colgroup", u"data",
    u"datalist", u"dd", u"del", u"details", u"dfn", u"dialog", u"div", u"dl", u"dt", u"em", u"embed", u"fieldset",
    u"figcaption", u"figure", u"footer", u"form", u"head", u"header", u"hr", u"html", u"i", u"iframe", u"img",
    u"input", u"ins", u"kbd", u"label", u"legend", u"li", u"link", u"main", u"map", u"mark", u"meta", u"meter",
    u"nav", u"noscript", u"object", u"ol", u"optgroup", u"option", u"output", u"p", u"param", u"picture", u"pre",
    u"progress", u"q", u"rb", u"rp", u"rt", u"rtc", u"ruby", u"s", u"samp", u"script", u"section", u"select",
    u"small", u"source", u"span", u"strong", u"style", u"summary", u"sup", u"table", u"tbody", u"td", u"template",
    u"textarea", u"tfoot", u"th", u"thead", u"time", u"title", u"tr", u"track", u"u", u"ul", u"var", u"video",
    u"wbr",
};
// Serves start tags only. A hyphen does not split a token there, so http-equiv matches whole,
// while the = behind a name is a delimiter and ends it.
const char16_t* const HTMLAttributeNames[] = {
    u"abbr", u"accept", u"accept-charset", u"accesskey", u"action", u"allowfullscreen", u"allowpaymentrequest",
    u"alt", u"async", u"autocomplete", u"autofocus", u"autoplay", u"border", u"charset", u"checked", u"cite",
    u"class", u"cols", u"colspan", u"content", u"contenteditable", u"controls", u"coords", u"crossorigin", u"data",
    u"datetime", u"default", u"defer", u"dir", u"dirname", u"disabled", u"download", u"draggable", u"enctype",
    u"for", u"form", u"formaction", u"formenctype", u"formmethod", u"formnovalidate", u"formtarget", u"headers",
    u"height", u"hidden", u"high", u"href", u"hreflang", u"http-equiv", u"id", u"ismap", u"kind", u"label", u"lang",
    u"list", u"longdesc", u"loop", u"low", u"manifest", u"max", u"maxlength", u"media", u"method", u"min",
    u"minlength", u"multiple", u"muted", u"name", u"nonce", u"novalidate", u"onafterprint", u"onbeforeprint",
    u"onbeforeunload", u"onhashchange", u"onlanguagechange", u"onmessage", u"onoffline", u"ononline", u"onpagehide",
    u"onpageshow", u"onpopstate", u"onrejectionhandled", u"onstorage", u"onunhandledrejection", u"onunload",
    u"open", u"optimum", u"pattern", u"placeholder", u"poster", u"preload", u"readonly", u"referrerpolicy", u"rel",
    u"required", u"rev", u"reversed", u"role", u"rows", u"rowspan", u"sandbox", u"scope", u"selected", u"shape",
    u"size", u"sizes", u"span", u"spellcheck", u"src", u"srcdoc", u"srclang", u"srcset", u"start", u"step",
    u"style", u"tabindex", u"target", u"title", u"translate", u"type", u"typemustmatch", u"usemap", u"value",
    u"width", u"wrap",
};

}  // namespace

// Row 0 is the text outside blocks, 1 a comment, 2 a { } block, 3 parentheses, 4 square brackets,
// 5 and 6 strings. Row 2 lists itself, so a rule inside an @media block pushes a second 2: the
// stack word goes from 0x2 to 0x22, and the delta rises by one at each open brace.
Ref<IySyntax> CSSSyntax() {
  // The first call builds the local static and later calls share it; the language guarantees a
  // single initialisation even when threads call at once.
  static const Ref<IySyntax> Syntax = [] {
    // In a{color:red} row 0 gives a, then row 2 gives color, the delimiter : and red, and the
    // three words are found as keywords. Only row 0 has the variables, so #top in a selector
    // starts with one, while in a block # is an ordinary character of the token #fff. Row 3 has no
    // delimiters or blanks, so url(a.png) yields a.png as one body token.
    return Build(u"CSS", false, {Words(CSSSelectors), Words(CSSPropertyNames), Words(CSSPropertyValues)},
                 {u".", u"#"},
                 {
                     {ctText, u"", u"", u"", false, u",:", WS, {0}, {0, 1}, {1, 2, 3, 4}},
                     {ctComment, u"/*", u"*/", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"{", u"}", u"", true, u":;,", WS, {0, 1, 2}, {}, {1, 2, 3, 5, 6}},
                     {ctText, u"(", u")", u"\\", false, u"", u"", {}, {}, {5, 6}},
                     {ctText, u"[", u"]", u"", false, u"", u"", {}, {}, {}},
                     {ctString, u"\"", u"\"", u"\\", false, u"", u"", {}, {}, {}},
                     {ctString, u"'", u"'", u"\\", false, u"", u"", {}, {}, {}},
                 });
  }();
  return Syntax;
}

// Row 0 tries 6, 5, 1 and 2 in that order because <!--, </ and <!DOCTYPE all begin with the < of
// row 2. With row 2 first, <!-- would open a tag and the first > would close it.
Ref<IySyntax> HTMLSyntax() {
  static const Ref<IySyntax> Syntax = [] {
    // For <a href="x"> row 2 gives a, a blank, href and the delimiter =, then row 3 is pushed and
    // popped around x, and > closes the tag. A > between the quotes does not, as row 3 looks only
    // for its own quote. Row 0 has no keyword groups, so text between tags is never coloured as a
    // keyword.
    return Build(u"HTML", false, {Words(HTMLElementNames), Words(HTMLAttributeNames)}, {},
                 {
                     {ctText, u"", u"", u"", false, u"", WS, {}, {}, {6, 5, 1, 2}},
                     {ctText, u"<!DOCTYPE", u">", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"<", u">", u"", false, u"=/", u" ", {0, 1}, {}, {3, 4}},
                     {ctString, u"\"", u"\"", u"", false, u"", u"", {}, {}, {}},
                     {ctString, u"'", u"'", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"</", u">", u"", false, u"", u"", {0}, {}, {}},
                     {ctComment, u"<!--", u"-->", u"", false, u"", u"", {}, {}, {}},
                 });
  }();
  return Syntax;
}

// The same symbol opens different rows depending on the parent: { is row 2 at the top level and
// row 3 inside a class body or a block; ( is row 5 in a class body and row 6 in a block. In class
// A { void f(int x) { if (x) the pushes are 2, 5, 3 and 6, with 5 popped before 3, so the word at
// the last x is 0x236.
Ref<IySyntax> JavaSyntax() {
  static const Ref<IySyntax> Syntax = [] {
    // A word is a keyword only where its row lists the group: package at the top level, while in a
    // block, int in rows 2, 3, 5 and 6. That is why final is repeated in the groups of rows 0, 2,
    // 3 and 5.
    return Build(
        u"Java", true,
        {
            {u"boolean", u"byte", u"char", u"double", u"float", u"int", u"long", u"short"},
            {u"class", u"extends", u"final", u"native", u"null", u"public", u"private", u"protected", u"static",
             u"throws", u"void"},
            {u"abstract", u"class", u"extends", u"final", u"implements", u"import", u"package", u"public"},
            {u"final"},
            {u"break", u"case",  u"catch", u"default", u"else", u"false", u"final", u"finally",
             u"for",   u"if",    u"new",   u"null",    u"private", u"public", u"return", u"static",
             u"super", u"switch", u"this", u"throw",   u"true", u"try",    u"void",   u"while"},
            {u"false", u"new", u"null", u"public", u"return", u"true", u"void"},
        },
        {},
        {
            {ctText, u"", u"", u"", false, u".;", WS, {2}, {}, {1, 2, 4}},
            {ctComment, u"/*", u"*/", u"", false, u"", u"", {}, {}, {}},
            {ctText, u"{", u"}", u"", true, u"=;", WS, {0, 1}, {}, {1, 3, 4, 5, 7, 8, 9}},
            {ctText, u"{", u"}", u"", true, u".=;:+-&|", WS, {0, 4}, {}, {1, 3, 4, 6, 7, 8, 9}},
            {ctComment, u"//", u"", u"", false, u"", u"", {}, {}, {}},
            {ctText, u"(", u")", u"", false, u",", WS, {0, 3}, {}, {1, 4, 5, 7, 8, 9}},
            {ctText, u"(", u")", u"", false, u",.!=+;<&|*/", WS, {0, 5}, {}, {6, 7, 8, 9}},
            {ctText, u"[", u"]", u"", false, u"", WS, {}, {}, {}},
            {ctString, u"\"", u"\"", u"\\", false, u"", u"", {}, {}, {}},
            {ctString, u"'", u"'", u"\\", false, u"", u"", {}, {}, {}},
        });
  }();
  return Syntax;
}

// One keyword group serves the top level and the blocks. Parentheses have no row and are plain
// delimiters, so the code in them is read by the surrounding row, and a { among call arguments
// still opens row 2 and indents.
Ref<IySyntax> JavaScriptSyntax() {
  static const Ref<IySyntax> Syntax = [] {
    // The set also holds characters that open or close contexts. Symbols are tested first, so {
    // opens row 2 and // opens row 3, while a lone / or an unmatched } at the top level falls
    // through to the delimiter test. Order and repeats in the set have no effect.
    constexpr StringView Delimiters = u",:,;=*/+-&=(){}[]!.?|";
    // Row 4 has no sub-contexts and runs to the first ]: in a[b[0]] the inner [ is body text and
    // the last ] is a delimiter of the outer row.
    return Build(u"JavaScript", true,
                 {{u"Array",      u"Boolean",   u"Date",     u"Function",    u"Global",   u"Math",
                   u"Number",     u"Object",    u"RegExp",   u"String",      u"Error",    u"EvalError",
                   u"RangeError", u"ReferenceError", u"SyntaxError", u"TypeError", u"URIError", u"var",
                   u"function",   u"if",        u"else",     u"do",          u"for",      u"in",
                   u"while",      u"continue",  u"break",    u"return",      u"with",     u"case",
                   u"default",    u"switch",    u"throw",    u"catch",       u"finally",  u"try",
                   u"this",       u"new",       u"delete",   u"typeof",      u"void",     u"in",
                   u"instanceof"}},
                 {},
                 {
                     {ctText, u"", u"", u"", false, Delimiters, WS, {0}, {}, {1, 2, 3, 4, 5, 6}},
                     {ctComment, u"/*", u"*/", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"{", u"}", u"", true, Delimiters, WS, {0}, {}, {1, 2, 3, 4, 5, 6}},
                     {ctComment, u"//", u"", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"[", u"]", u"", false, u"", u"", {}, {}, {}},
                     {ctString, u"\"", u"\"", u"\\", false, u"", u"", {}, {}, {}},
                     {ctString, u"'", u"'", u"\\", false, u"", u"", {}, {}, {}},
                 });
  }();
  return Syntax;
}

// Parentheses are a string context that lists itself, so f(a(b)) pushes row 4 twice and each )
// closes one level; otherwise the first ) would end the outer one. Their content takes the string
// colour.
Ref<IySyntax> PHPSyntax() {
  static const Ref<IySyntax> Syntax = [] {
    // Neither $ nor _ is a delimiter, so $name and ini_set each stay one token. Row 0 splits only
    // at blanks and open symbols; the operators are delimiters in a block only.
    return Build(u"Java", false,
                 {{u"catch", u"define", u"echo", u"else", u"Exception", u"for", u"function", u"if", u"ini_set",
                   u"new", u"return", u"throw", u"try"}},
                 {},
                 {
                     {ctText, u"", u"", u"", false, u"", WS, {0}, {}, {1, 2, 3, 4, 5, 6}},
                     {ctComment, u"/*", u"*/", u"", false, u"", u"", {}, {}, {}},
                     {ctText, u"{", u"}", u"", true, u"=|&~.;+-", WS, {0}, {}, {1, 2, 3, 4, 5, 6}},
                     {ctComment, u"//", u"", u"", false, u"", u"", {}, {}, {}},
                     {ctString, u"(", u")", u"", false, u"", u"", {}, {}, {4}},
                     {ctString, u"\"", u"\"", u"\\", false, u"", u"", {}, {}, {}},
                     {ctString, u"'", u"'", u"\\", false, u"", u"", {}, {}, {}},
                 });
  }();
  return Syntax;
}

// There are no keyword groups, so words take the plain token colour, and no row indents, so these
// contexts leave a line's delta at 0.
Ref<IySyntax> PascalSyntax() {
  static const Ref<IySyntax> Syntax = [] {
    // The delimiters include { and /, but sub-contexts are tried first: { and // open comments,
    // and a single / is left as a delimiter. An unclosed { comment hands the word 1 to the next
    // line, whereas a // comment is popped at the line's end. The string '''' is an open quote,
    // one escape and a close quote.
    return Build(u"Java", false, {}, {},
                 {
                     {ctText, u"", u"", u"", false, u".:=;+-,()[]{}@^*/<>", WS, {}, {}, {1, 2, 3}},
                     {ctComment, u"{", u"}", u"", false, u"", u"", {}, {}, {}},
                     {ctComment, u"//", u"", u"", false, u"", u"", {}, {}, {}},
                     {ctString, u"'", u"'", u"''", false, u"", u"", {}, {}, {}},
                 });
  }();
  return Syntax;
}
