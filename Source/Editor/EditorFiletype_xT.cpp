/*
 * Derives an editor's colouring and completion choices from the file type's ID, refined for plain
 * text by MIME type and extension. The result starts as plain text with everything off, the
 * matching case fills it in, and the completion switch comes last so that it overrides every case.
 */
#include "Editor/EditorFiletype_xT.h"

#include "System/CaseTables_y.h"
#include "XML/XMLFootprint_y.h"

namespace {

String Lower(String S) {
  for (Char& C : S) C = CaseLower(C);
  return S;
}

// Sets every field but BinaryMover, so a later call fully replaces the language an earlier rule
// chose.
void Grammar(TxFiletypeTools& T, StringView Name) {
  T.AutoCompletion = TxCompletionKind::ckSyntax;
  T.CodeCompletion = TxCompletionKind::ckSyntax;
  T.LineColoring = TxLineColoringKind::lcGrammar;
  T.Grammar = String(Name);
  T.SmartCompletion = false;
}

}  // namespace

String URLFileExtension(StringView URL) {
  size_t End = URL.find_first_of(u"?#");
  if (End == StringView::npos) End = URL.size();
  const StringView Path = URL.substr(0, End);
  // The dot is searched for after the last slash only: "dir.x/readme" has no extension, and
  // "dir.x/a.css?v=1.2" gives ".css".
  const size_t Slash = Path.find_last_of(u"/\\");
  const StringView Name = Slash == StringView::npos ? Path : Path.substr(Slash + 1);
  const size_t Dot = Name.rfind(u'.');
  return Dot == StringView::npos ? String() : String(Name.substr(Dot));
}

TxFiletypeTools ChooseFiletypeTools(TyFiletypeID ID, StringView MIME, StringView URL, bool CompletionEnabled) {
  TxFiletypeTools T;
  switch (ID) {
    case idBinary:
      T.BinaryMover = true;
      break;
    case idDTD:
      T.LineColoring = TxLineColoringKind::lcDTD;
      T.CodeCompletion = TxCompletionKind::ckXML;
      break;
    case idJSON:
      T.LineColoring = TxLineColoringKind::lcJSON;
      T.AutoCompletion = TxCompletionKind::ckJSON;
      break;
    case idRelaxNCSchema:
      break;
    case idXML:
      T.LineColoring = TxLineColoringKind::lcXML;
      T.AutoCompletion = TxCompletionKind::ckXML;
      T.CodeCompletion = TxCompletionKind::ckXML;
      T.SmartCompletion = true;
      break;
    case idHTML:
      Grammar(T, u"HTML");
      break;
    case idText: {
      const String Ext = Lower(URLFileExtension(URL));
      // The tests run one after another without else: text/css with the extension .js ends as
      // JavaScript.
      if (MIME == u"text/css") Grammar(T, u"CSS");
      if (Ext == u".css") Grammar(T, u"CSS");
      if (Ext == u".java") Grammar(T, u"Java");
      if (Ext == u".javascript" || Ext == u".js") Grammar(T, u"JavaScript");
      if (Ext == u".xpath") {
        // Undoes what the text/css rule may have set, since this branch does not go through
        // Grammar.
        T.AutoCompletion = TxCompletionKind::ckNone;
        T.CodeCompletion = TxCompletionKind::ckXPath;
        T.LineColoring = TxLineColoringKind::lcXPath;
        T.Grammar.clear();
      }
      // Pascal has code completion only; automatic completion stays as an
      // earlier rule left it.
      if (Ext == u".dpr" || Ext == u".pas") {
        T.CodeCompletion = TxCompletionKind::ckSyntax;
        T.LineColoring = TxLineColoringKind::lcGrammar;
        T.Grammar = u"Pascal";
      }
      if (Ext == u".php") Grammar(T, u"PHP");
      break;
    }
  }
  if (!CompletionEnabled) {
    // XML, for example, keeps ckXML as its AutoCompletion here and loses the other two.
    T.CodeCompletion = TxCompletionKind::ckNone;
    T.SmartCompletion = false;
  }
  return T;
}
