/*
 * Builds the query texts for names and values that may follow an XPath text. The Get methods
 * differ only in suffix, context and parser rule; they all go through FocusQuery, which takes the
 * path from TryGetXPath31For and wraps it. That path comes from parsing the text with a mark
 * appended and reading back what the listener recorded. OrderFreeFocusQuery later rewrites such a
 * finished text, so its head and suffixes must match those built here. Nothing is kept between
 * calls.
 */
#include "Completion/XMLFocusPath_y.h"

#include "Collections/Fast/FastList_y.h"
#include "Completion/XPath31ParserListenerXMLFocus_y.h"
#include "System/Exceptions_y.h"

namespace {
// Must itself be a valid XPath name, because the parser has to accept it as the name test that
// follows the text.
constexpr StringView NameTestMark = u"NAMETEST";

bool IsFocusSpace(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

// Text of blanks only gives the empty string: the first loop moves B up to E and the second then
// stops at once.
String Trimmed(StringView S) {
  size_t B = 0, E = S.size();
  while (B < E && IsFocusSpace(S[B])) ++B;
  while (E > B && IsFocusSpace(S[E - 1])) --E;
  return String(S.substr(B, E - B));
}

// "distinct-values(" + Context + Path + Suffix, Context only before a
// relative path; empty when no name test can follow the text.
String FocusQuery(IyXMLFocusPath& Self, StringView XSLTContext, StringView XPath31Left, TyXPath31ParserRule Rule,
                  StringView Suffix) {
  String Path;
  if (!Self.TryGetXPath31For(XPath31Left, Rule, Path)) return String();
  String Query = u"distinct-values(";
  if (!Path.starts_with(u'/')) Query += XSLTContext;
  return Query + Path + String(Suffix);
}
}  // namespace

// Path is written only when the result is true.
bool CyXMLFocusPath::TryGetXPath31For(StringView XPath31Left, TyXPath31ParserRule XPath31ParserRule, String& Path) {
  // The blank keeps the mark a token of its own; without it "a/b" would end in the single name
  // "bNAMETEST" and seem to allow a name there.
  const String Text = String(XPath31Left) + u" " + String(NameTestMark);
  const Ref<IyFastStringList> Fors = New<CyFastStringList>();
  const auto Parser = New<CyXPath31Parser>(Text, XPath31ParserRule, New<CyXPath31ParserListenerXMLFocus>(Text, Fors));
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // The paths recorded before the error stay.
  }
  if (Fors->getCount() == 0) return false;
  const String Last = Fors->getValues(Fors->getCount() - 1);
  // An entry without the mark at its end stopped before the caret, so it says nothing about what
  // may follow there.
  if (!Last.ends_with(NameTestMark)) return false;
  // An entry "a/ NAMETEST" loses the 8 characters of the mark and then the blank, leaving "a/".
  Path = Trimmed(StringView(Last).substr(0, Last.size() - NameTestMark.size()));
  return true;
}

String CyXMLFocusPath::GetAttributeNamesXPath31ForXMLFocus(StringView XPath31Left) {
  return FocusQuery(*this, u"", XPath31Left, xprExpr, u"@*/name())");
}

String CyXMLFocusPath::GetAttributeValuesXPath31ForXMLFocus(StringView XPath31Left) {
  return FocusQuery(*this, u"", XPath31Left, xprExpr, u"@*)");
}

String CyXMLFocusPath::GetElementNamesXPath31ForXMLFocus(StringView XPath31Left) {
  return FocusQuery(*this, u"", XPath31Left, xprExpr, u"*/name())");
}

String CyXMLFocusPath::GetAttributeNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                            TyXPath31ParserRule XPath31ParserRule) {
  return FocusQuery(*this, XSLTContext, XPath31Left, XPath31ParserRule, u"@*/name())");
}

String CyXMLFocusPath::GetAttributeValuesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                             TyXPath31ParserRule XPath31ParserRule) {
  return FocusQuery(*this, XSLTContext, XPath31Left, XPath31ParserRule, u"@*)");
}

String CyXMLFocusPath::GetElementNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                          TyXPath31ParserRule XPath31ParserRule) {
  return FocusQuery(*this, XSLTContext, XPath31Left, XPath31ParserRule, u"*/name())");
}

String OrderFreeFocusQuery(StringView Query) {
  constexpr StringView Head = u"distinct-values(";
  if (!Query.starts_with(Head)) return String(Query);
  StringView Tail;
  String NewTail;
  for (const auto& [From, To] : {std::pair<StringView, StringView>{u"@*/name())", u"@*!name())"},
                                 std::pair<StringView, StringView>{u"*/name())", u"*!name())"},
                                 std::pair<StringView, StringView>{u"@*)", u"@*)"}})
    if (Query.ends_with(From)) {
      Tail = From;
      NewTail = String(To);
      break;
    }
  if (Tail.empty()) return String(Query);
  String Path(Query.substr(Head.size(), Query.size() - Head.size() - Tail.size()));
  // The path's last "/" joins it to the suffix; it becomes "!" only after
  // a step's end (not in "//", nor a lone "/" for the root).
  if (Path.size() >= 2 && Path.back() == u'/') {
    const Char Before = Path[Path.size() - 2];
    if (Before == u')' || Before == u']' || Before == u'*' || Before == u'.' || Before == u'_' || Before == u'-' ||
        (Before >= u'0' && Before <= u'9') || (Before >= u'A' && Before <= u'Z') ||
        (Before >= u'a' && Before <= u'z') || Before > 0x7F)
      Path.back() = u'!';
  }
  return String(Head) + Path + NewTail;
}

Ref<IyXMLFocusPath> XMLFocusPathInstance() {
  // Initialised once even when threads race for the first call; sharing it is possible because the
  // class has no fields.
  static const Ref<IyXMLFocusPath> Instance = New<CyXMLFocusPath>();
  return Instance;
}
