#include "Completion/XPathCompletionAtCaret_y.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "Completion/XPath31ParserListenerXMLFocus_y.h"
#include "System/Exceptions_y.h"
#include "XPath31/XPath31Tokenizer_y.h"

namespace {

// The tokens that are never the current token: punctuation, the ends and
// the scanner's error step (whose text is a message, not the expression's).
bool SplitSkips(TyXPath31Token T) {
  switch (T) {
    case X_BOF:
    case X_EOF:
    case X_ERROR:
    case X_Arrow:
    case X_Asterisk:
    case X_Bang:
    case X_Colon:
    case X_ColonColon:
    case X_ColonEqual:
    case X_Comma:
    case X_Dot:
    case X_DotDot:
    case X_Equal:
    case X_Gt:
    case X_GtEqual:
    case X_GtGt:
    case X_LCurlyBracket:
    case X_LParenthesis:
    case X_LSquareBracket:
    case X_Lt:
    case X_LtEqual:
    case X_LtLt:
    case X_Minus:
    case X_NotEqual:
    case X_Plus:
    case X_QMark:
    case X_QMark_ALT_1:
    case X_QMark_ALT_2:
    case X_RCurlyBracket:
    case X_RParenthesis:
    case X_RSquareBracket:
    case X_Slash:
    case X_SlashSlash:
    case X_VBar:
    case X_VBarVBar:
      return true;
    default:
      return false;
  }
}

bool SplitIsAxis(TyXPath31Token T) {
  switch (T) {
    case X_Ancestor:
    case X_AncestorOrSelf:
    case X_Attribute_ALT_2:
    case X_Child:
    case X_Descendant:
    case X_DescendantOrSelf:
    case X_Following:
    case X_FollowingSibling:
    case X_Namespace:
    case X_Parent:
    case X_Preceding:
    case X_PrecedingSibling:
    case X_Self:
      return true;
    default:
      return false;
  }
}

bool SplitIsKindTest(TyXPath31Token T) {
  switch (T) {
    case X_Array_ALT_2:
    case X_Attribute_ALT_1:
    case X_Comment:
    case X_DocumentNode:
    case X_Element:
    case X_EmptySequence:
    case X_Function_ALT_2:
    case X_Item:
    case X_Map_ALT_2:
    case X_NamespaceNode:
    case X_Node:
    case X_ProcessingInstruction:
    case X_SchemaAttribute:
    case X_SchemaElement:
    case X_Text:
      return true;
    default:
      return false;
  }
}

// The position just past a step's token.
Integer SplitEnd(const TyXPath31Step& S) {
  return S.XPath31TokenIndex + static_cast<Integer>(S.XPath31TokenText.size());
}

// A name without ":" followed directly by the ":" of the next step (the
// prefix of a name being typed: "pre:").
bool SplitPrefixFollows(const TyXPath31Step& Name, const TyXPath31Step& Next) {
  return Name.XPath31TokenText.find(u':') == String::npos && Next.XPath31Token == X_Colon &&
         Next.XPath31TokenIndex == SplitEnd(Name);
}

// The characters at 1-based positions From up to Before - 1, clamped to the
// text: always a piece of it.
String SplitPiece(StringView Text, Integer From, Integer Before) {
  const Integer Length = static_cast<Integer>(Text.size());
  From = std::clamp<Integer>(From, 1, Length + 1);
  Before = std::clamp<Integer>(Before, From, Length + 1);
  return String(Text.substr(static_cast<size_t>(From - 1), static_cast<size_t>(Before - From)));
}

bool StartsWithQuote(StringView Right) { return !Right.empty() && (Right.front() == u'"' || Right.front() == u'\''); }

bool CollectTurnsAway(StringView Right) {
  if (Right.empty()) return false;
  const Char C = Right.front();
  return u_charType(static_cast<UChar32>(C)) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace

Integer FindXPath31ClosingBracket(StringView Text, TyXPath31Token Closing) {
  const Integer Length = static_cast<Integer>(Text.size());
  Integer Curly = 0, Round = 0, Square = 0;
  try {
    const auto Tokenizer = New<CyXPath31Tokenizer>(String(Text), false);
    for (;;) {
      Tokenizer->NextInterned(u"", xtError);
      const TyXPath31Step& S = Tokenizer->CurrentStep();
      if (S.XPath31Token == X_EOF) return Length;
      Integer* Counter = nullptr;
      Integer Delta = 0;
      switch (S.XPath31Token) {
        case X_LCurlyBracket:
          Counter = &Curly, Delta = 1;
          break;
        case X_RCurlyBracket:
          Counter = &Curly, Delta = -1;
          break;
        case X_LParenthesis:
          Counter = &Round, Delta = 1;
          break;
        case X_RParenthesis:
          Counter = &Round, Delta = -1;
          break;
        case X_LSquareBracket:
          Counter = &Square, Delta = 1;
          break;
        case X_RSquareBracket:
          Counter = &Square, Delta = -1;
          break;
        default:
          break;
      }
      if (!Counter) continue;
      *Counter += Delta;
      if (S.XPath31Token == Closing && *Counter == 0) return SplitEnd(S) - 1;
    }
  } catch (const Exception&) {
    return Length;  // a lexical error ends the search
  }
}

namespace {

// The end of the expression that begins at the keyword of step I. In an
// attribute value template it is looked for inside the keyword's braces
// only: read as one expression the whole value would not parse, and the
// construct would run over the closing brace and the text after it, which
// a chosen template would then overwrite.
Integer SplitTemplateTail(StringView XPath31, TyXPath31ParserRule Rule, const TyXPath31Steps& Steps, size_t I) {
  const Integer Start = Steps[I].XPath31TokenIndex;
  if (Rule != xprAVT) return FindXPath31TemplateTail(XPath31, Start);
  // The "{" that opens the enclosed expression holding the keyword.
  Integer Depth = 0, Open = 0;
  for (size_t K = I; K-- > 0 && Open == 0;) {
    if (Steps[K].XPath31Token == X_RCurlyBracket) ++Depth;
    else if (Steps[K].XPath31Token == X_LCurlyBracket && Depth-- == 0) Open = Steps[K].XPath31TokenIndex;
  }
  if (Open < 1 || Open >= Start) return FindXPath31TemplateTail(XPath31, Start);
  const StringView FromOpen = XPath31.substr(static_cast<size_t>(Open - 1));
  const Integer Size = static_cast<Integer>(FromOpen.size());
  // The position of the closing "}" within FromOpen, or its length.
  const Integer Close = FindXPath31ClosingBracket(FromOpen, X_RCurlyBracket);
  const bool Closed = Close < Size || FromOpen.back() == u'}';
  const Integer InnerSize = std::max<Integer>(Closed ? Close - 2 : Size - 1, 0);
  const StringView Inner = FromOpen.substr(1, static_cast<size_t>(InnerSize));
  return Open + FindXPath31TemplateTail(Inner, Start - Open);
}

}  // namespace

void SplitXPathAtCaret(StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule XPath31ParserRule,
                       TyXPathSplit& Split) {
  const Integer Length = static_cast<Integer>(XPath31.size());
  const Integer C = std::clamp<Integer>(XPath31Offset, 0, Length) + 1;
  const auto Parser = New<CyXPath31Parser>(String(XPath31), XPath31ParserRule);
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // The steps up to the error still tell where the tokens are.
  }
  // Past the parser's own steps stand end steps, so that the look-ahead
  // below never runs past the list; they are never candidates.
  const TyXPath31Steps& Steps = Parser->getXPath31Steps();
  const size_t Own = Steps.size();
  TyXPath31Step Pad;
  Pad.XPath31Token = X_EOF;
  Pad.XPath31TokenIndex = 0;
  const auto At = [&](size_t K) -> const TyXPath31Step& { return K < Own ? Steps[K] : Pad; };

  // The construct end that needs another scan of the text, made only for
  // the step that turns out current.
  enum class TyConstructEnd { Token, Curly, Round, Template };
  for (size_t I = 0; I < Own; ++I) {
    const TyXPath31Step& S = Steps[I];
    const TyXPath31Token T = S.XPath31Token;
    const Integer Start = S.XPath31TokenIndex;
    // Steps come in text order: none after one that starts past the caret
    // can hold it.
    if (Start > C && T != X_BOF) break;
    Integer E1 = SplitEnd(S), E2 = E1, D = 0;
    TyConstructEnd End = TyConstructEnd::Token;
    if (T == X_ERROR && StartsWithQuote(SplitPiece(XPath31, Start, Start + 1))) {
      // A string literal not closed yet: it runs to the end of the text.
      E1 = E2 = Length + 1;
    } else if (SplitSkips(T)) {
      continue;
    } else if (T == X_EQName && SplitPrefixFollows(S, At(I + 1))) {
      E1 = E2 = SplitEnd(At(I + 1));
    } else if (T == X_At) {
      E1 = E2 = SplitEnd(At(I + 1));
    } else if (SplitIsAxis(T)) {
      E1 = SplitEnd(At(I + 1));
      if (At(I + 2).XPath31TokenType == xtItemType) E2 = SplitEnd(At(I + 4));
      else if (At(I + 2).XPath31TokenType == xtNameTest) E2 = SplitEnd(At(I + 2));
      else E2 = E1;
      D = -1;
    } else if (T == X_Dollar && At(I + 1).XPath31TokenType == xtVariableRef) {
      E1 = SplitPrefixFollows(At(I + 1), At(I + 2)) ? SplitEnd(At(I + 2)) : SplitEnd(At(I + 1));
      E2 = E1;
    } else if (T == X_Array_ALT_1 || T == X_Function_ALT_1 || T == X_Map_ALT_1) {
      End = TyConstructEnd::Curly;
    } else if (T == X_EQName_ALT_2 || T == X_EQName_ALT_3 || SplitIsKindTest(T)) {
      End = TyConstructEnd::Round;
    } else if (T == X_Cast || T == X_Castable || T == X_Instance || T == X_Treat) {
      E1 = E2 = SplitEnd(At(I + 1));
    } else if (T == X_Every || T == X_For || T == X_If || T == X_Let || T == X_Some) {
      End = TyConstructEnd::Template;
    } else if (T == X_Hash) {
      D = -1;
    }
    if (Start <= C && C <= E1 + D) {
      if (End == TyConstructEnd::Curly)
        E2 = E1 + FindXPath31ClosingBracket(SplitPiece(XPath31, E1, Length + 1), X_RCurlyBracket);
      else if (End == TyConstructEnd::Round)
        E2 = E1 + FindXPath31ClosingBracket(SplitPiece(XPath31, E1, Length + 1), X_RParenthesis);
      else if (End == TyConstructEnd::Template) E2 = SplitTemplateTail(XPath31, XPath31ParserRule, Steps, I);
      Split.XPath31Left = SplitPiece(XPath31, 1, Start);
      Split.XPath31Right = SplitPiece(XPath31, Start, C);
      Split.XPath31RightGroup = SplitPiece(XPath31, Start, E1);
      Split.XPath31RightNonGroup = SplitPiece(XPath31, Start, E2);
      return;
    }
  }
  Split.XPath31Left = SplitPiece(XPath31, 1, C);
  Split.XPath31Right.clear();
  Split.XPath31RightGroup.clear();
  Split.XPath31RightNonGroup.clear();
}

void CollectXPathCompletionItems(StringView XPath31Left, StringView XPath31Right, TyXPath31ParserRule XPath31ParserRule,
                                 bool ShadowAttribute, const Ref<IyXMLFocus>& Focus,
                                 TyXPathCodeCompletionOptions XPathCodeCompletionOptions) {
  // Inside a numeric literal nothing fits.
  if (CollectTurnsAway(XPath31Right)) return;
  const auto Parser = New<CyXPath31Parser>(String(XPath31Left), XPath31ParserRule);
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // Where the parse stopped is what is read below.
  }
  // The text before the token is broken before its end: nothing fits.
  if (Parser->getXPath31ErrorStep().XPath31Token != X_EOF) return;
  TyXPathCompletionSourceInput In;
  In.SetExpectedTokens(Parser->getXPath31ExpectedTokens());
  In.ExpectedTokenTypes = Parser->getXPath31ExpectedTokenTypes();
  In.Focus = Focus;
  In.XPath31Left = String(XPath31Left);
  In.XPath31Right = String(XPath31Right);
  const bool MustBeStatic = ShadowAttribute && XPath31ParserRule == xprAVT;
  const TyXPathCodeCompletionOptions Options = XPathCodeCompletionOptions;
  // A quoted typed part is a string literal being typed: only the values
  // the focus knows can complete it.
  if (StartsWithQuote(XPath31Right)) {
    AddXPathAttributeValueItems(In, Options);
    return;
  }
  if (!In.XPath31Right.empty() && In.XPath31Right.front() == u'@') {
    AddXPathAttributeNameItems(In, Options);
    return;
  }
  Ref<IyXSLTElements> XSLTElements;
  if (!In.XPath31Right.empty() && In.XPath31Right.front() == u'$') {
    AddXPathVariableItems(In, MustBeStatic, XSLTElements);
    return;
  }
  AddXPathElementNameItems(In, Options);
  AddXPathAttributeValueItems(In, Options);
  AddXPathAxisItems(In);
  AddXPathConstructorItems(In);
  AddXPathFunctionItems(In, XPath31ParserRule, Options, MustBeStatic, XSLTElements);
  AddXPathItemTypeItems(In);
  AddXPathSchemaTypeItems(In);
  AddXPathOperatorItems(In);
  AddXPathTemplateItems(In);
}

void CompleteXPathAtCaret(StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule XPath31ParserRule,
                          bool ShadowAttribute, bool Enabled, const Ref<IyXMLFocus>& Focus,
                          TyXPathCodeCompletionOptions XPathCodeCompletionOptions, TyXPathSplit& Split) {
  Split = TyXPathSplit();
  if (!Enabled) return;
  SplitXPathAtCaret(XPath31, XPath31Offset, XPath31ParserRule, Split);
  CollectXPathCompletionItems(Split.XPath31Left, Split.XPath31Right, XPath31ParserRule, ShadowAttribute, Focus,
                              XPathCodeCompletionOptions);
}
