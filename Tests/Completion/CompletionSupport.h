// Helpers of the completion tests: a headless editor over a loaded text and
// a recording completion variant that the dispatcher's variant table makes.
#pragma once

#include <string>
#include <vector>

#include "Completion/XMLCodeCompletion_xT.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

// A device over the recording target: the editor measures and moves its
// caret as over a window.
class TyCompletionDevice : public TxObject, public virtual IxDC {
 public:
  TyCompletionDevice() : _DC(CreateRecordingDC(400, 200)) {}
  ~TyCompletionDevice() noexcept override { DeleteDC(_DC); }
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, 400, 200); }
  Integer getClientWidth() override { return 400; }
  Integer getClientHeight() override { return 200; }
  bool getVisible() override { return true; }
  void setVisible(bool) override {}

 private:
  HDC _DC;
};

// A headless editor with code completion on whose document holds Text
// (kind detected as on load, from URL's name when one is given).
inline Ref<TxEditor> MakeCompletionEditor(StringView Text, const Ref<IyURL>& URL = nullptr) {
  Ref<TxEditor> E = New<TxEditor>();
  Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyCompletionDevice>()));
  C->getFont()->setHeight(-16);
  C->getFont()->setName(u"DejaVu Sans");
  E->AttachCanvas(C, false, nullptr);
  E->setXMLCompletionOptions(XMLCompletionOptionBit(TxXMLCompletionOption::coXMLCompletionEnabled));
  if (URL) E->LoadText(URL, true, Text);
  else E->LoadText(PlaceholderFileURL(), false, Text);
  E->setClientSize(400, 200);
  E->setCharMetrics(20, 8);
  return E;
}

inline void MoveCompletionCaret(const Ref<TxEditor>& E, Integer C, Integer L) {
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(C), Int64(L), false, false}));
}

// Takes the first "^" out of Text (if there is one) and answers where it
// stood: line and position, counted from 1.
template <typename TyText>
void CutCaretMark(TyText& Text, Integer& Line, Integer& Linepos) {
  const size_t At = Text.find(typename TyText::value_type('^'));
  Line = 1;
  Linepos = 1;
  if (At == TyText::npos) return;
  for (size_t I = 0; I < At; ++I) {
    if (Text[I] == typename TyText::value_type('\n')) {
      ++Line;
      Linepos = 1;
    } else {
      ++Linepos;
    }
  }
  Text.erase(At, 1);
}

// MakeCompletionEditor over Marked without its "^", the caret where the
// "^" stood.
inline Ref<TxEditor> MakeCompletionEditorAtCaret(StringView Marked) {
  String Text(Marked);
  Integer C = 1, L = 1;
  CutCaretMark(Text, L, C);
  Ref<TxEditor> E = MakeCompletionEditor(Text);
  MoveCompletionCaret(E, C, L);
  return E;
}

// MakeCompletionEditor over Marked without its marks: "^" is the caret,
// "[" and "]" a selection (its anchor at "[", the caret at "]").
inline Ref<TxEditor> MakeCompletionEditorWithSelection(StringView Marked, const Ref<IyURL>& URL = nullptr) {
  String Text;
  Integer C = 1, L = 1, AC = -1, AL = -1, CC = 1, CL = 1;
  for (Char Ch : Marked) {
    if (Ch == u'^' || Ch == u']') {
      CC = C;
      CL = L;
    } else if (Ch == u'[') {
      AC = C;
      AL = L;
    } else {
      Text += Ch;
      if (Ch == u'\n') {
        ++L;
        C = 1;
      } else {
        ++C;
      }
    }
  }
  Ref<TxEditor> E = MakeCompletionEditor(Text, URL);
  if (AC == -1) {
    AC = CC;
    AL = CL;
  }
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(CC), Int64(CL), Int64(AC), Int64(AL)}));
  return E;
}

// The lines joined by "\n", with "^" at an empty selection's caret.
inline std::string CompletionMarkedText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) {
    String Line(E->getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView());
    if (L == E->getLine() && E->getSelectedTextIsEmpty())
      Line.insert(static_cast<size_t>(E->getCharOffset() - 1), u"^");
    R += (L > 1 ? u"\n" : u"") + Line;
  }
  return CharToUTF8Lenient(R);
}

// The lines joined by "\n".
inline std::string CompletionPlainText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L)
    R += (L > 1 ? u"\n" : u"") + String(E->getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView());
  return CharToUTF8Lenient(R);
}

// The syntax manager's lookup over one syntax loaded from Grammar: every
// element by its name, without context; a name it lacks finds nothing ("no
// declaration"), and an element named NoGrammar (when given) has no grammar.
struct TyOneSyntaxFinder final : CyObject, IyXMLSyntaxOfElementFinder {
  Ref<TxXMLSyntax> Syntax;
  String NoGrammar;
  explicit TyOneSyntaxFinder(StringView Grammar, StringView NoGrammarName = u"") : NoGrammar(NoGrammarName) {
    const std::string Bytes = CharToUTF8Lenient(Grammar);
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Blob->Append(Bytes.data(), static_cast<Int64>(Bytes.size()));
    Syntax = New<TxXMLSyntax>(Ref<IyBlob>(Blob));
  }
  bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>&, const Ref<IyFiletype>& Filetype,
                                 const Ref<IxXMLNode>& XMLElement, bool, Ref<IxXMLSyntax>& XMLSyntax,
                                 Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                                 String& Error) override {
    XMLSyntax = nullptr;
    XMLSyntaxElementType = nullptr;
    if (!NoGrammar.empty() && XMLElement->getName() == NoGrammar) {
      Error = u"no grammar";
      return false;
    }
    try {
      XMLSyntaxElement = Syntax->FindElementWithoutContext(Filetype->getAsXML()->getXMLPrefixMappings(), XMLElement);
      XMLSyntaxElementType = Syntax->FindElementType(XMLSyntaxElement);
      XMLSyntax = Syntax;
      return true;
    } catch (const std::exception&) {
      Error = u"no declaration";
      return false;
    }
  }
};

inline String CompletionLineText(const Ref<TxEditor>& E, Integer L) {
  return String(E->getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView());
}

// Logs "<Name>.<Operation>" into a shared list; Show answers ShowResult
// with ShowError; Exec runs ExecAction; Cascade makes the successor.
class TyRecordingVariant : public TxObject, public virtual IxXMLCodeCompletion {
 public:
  TyRecordingVariant(std::string Name, std::vector<std::string>& Log) : _Name(std::move(Name)), _Log(Log) {}
  Ref<IxXMLCodeCompletion> Cascade() override {
    _Log.push_back(_Name + ".Cascade");
    return Successor ? Successor() : nullptr;
  }
  void Exec(Char Ch) override {
    _Log.push_back(_Name + ".Exec:" + std::to_string(Ch));
    if (ExecAction) ExecAction();
  }
  bool getIsVisible() override { return Visible; }
  bool getIsXPathCompletion() override { return false; }
  Ref<IxEditorCMD> getMapKeyExecAfter(Char) override { return nullptr; }
  TxXMLCompletionOptions getOptions() override { return Options; }
  void Hide() override {
    _Log.push_back(_Name + ".Hide");
    Visible = false;
  }
  void SelectHome() override { _Log.push_back(_Name + ".Home"); }
  void SelectEnd() override { _Log.push_back(_Name + ".End"); }
  void SelectPrev() override { _Log.push_back(_Name + ".Prev"); }
  void SelectNext() override { _Log.push_back(_Name + ".Next"); }
  void SelectPageUp() override { _Log.push_back(_Name + ".PageUp"); }
  void SelectPageDown() override { _Log.push_back(_Name + ".PageDown"); }
  bool Show(TxCC CC, TxXMLCompletionOptions O, bool All, String& Error) override {
    _Log.push_back(_Name + ".Show:" + std::to_string(static_cast<int>(CC)) + ":" + std::to_string(All));
    Options = O;
    Error = ShowError;
    Visible = ShowResult;
    return ShowResult;
  }
  void SkipPrefix() override { _Log.push_back(_Name + ".SkipPrefix"); }
  bool Update(bool, bool, String& Error) override {
    _Log.push_back(_Name + ".Update");
    Error.clear();
    Visible = UpdateResult;
    return UpdateResult;
  }
  bool ShowResult = true, UpdateResult = true, Visible = false;
  String ShowError;
  TxXMLCompletionOptions Options = 0;
  std::function<void()> ExecAction;
  std::function<Ref<IxXMLCodeCompletion>()> Successor;

 private:
  std::string _Name;
  std::vector<std::string>& _Log;
};
