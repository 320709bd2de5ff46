// TxEditor's captions, identity, colours and the questions menus ask.
#include "Collections/Fast/FastList_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/Editor_xT.h"
#include "IO/CommandPrompt_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "IO/UTFUser_y.h"
#include "Text/E2U_y.h"

Ref<IyURL> TxEditor::ProgramFolderFileURL(StringView FileName) {
  const String Program = GetCommandPrompt()->getModuleFileName();
  return New<CyURL>(CyPathSyntax::ToURLSyntax(CyPathSyntax::Combine(Program, FileName)));
}

String TxEditor::getGUID() { return ProgramFolderFileURL(_GUID + u".xml")->getToStr(); }

String TxEditor::getCaptionLong() {
  if (getURLIsReal()) return CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(getURL());
  return CyUTFDisplay::DisplayURL(getURL(), TyURLParts{urlFileName, urlFileExt}, TyURLParts{});
}

String TxEditor::getCaptionShortUSER() {
  if (!getURLIsReal()) return getCaptionLong();
  return CyUTFDisplay::DisplayURL(getURL(), TyURLParts{urlFileName, urlFileExt, urlFragment},
                                  TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders});
}

String TxEditor::getFileNameExtUSER() {
  const Ref<IyURL> URL = getURL();
  const String Part =
      getURLIsReal() ? URL->getParts(TyURLParts{urlFileName, urlFileExt}) : URL->getParts(TyURLParts{urlFileExt});
  return CyUTFUserPart::__OUTPUT__(Part, GetURLEncodingByProtocol(URL->getToStr()));
}

bool TxEditor::getIsLocalOrNetworkURL() { return CyURLSyntax::IsLocalOrNetworkURL(getURL()->getToStr()); }

TColor TxEditor::getColor() { return getEditorColoring()->getTextNormal()->getBackgroundColor(); }

bool TxEditor::getCanAutomaticValidate() {
  switch (getFiletypeID()) {
    case idDTD:
    case idJSON:
    case idRelaxNCSchema:
    case idXML:
      return !getPanic();
    default:
      return false;
  }
}

bool TxEditor::getCanCopyToClipboard() { return VariantToBoolean(Query(TxEditorQuery::cmdCanCopyToClipboard)); }

// --- Indentation and snippets ---------------------------------------------

bool TxEditor::ChangeIndent(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) {
  return _MarkupDocument->ChangeIndent__2__(Line, Source, Target) != 0;
}

bool TxEditor::ChangeIndent(Integer Line, StringView Source, StringView Target) {
  const Ref<IyFastStringList> S = New<CyFastStringList>(), T = New<CyFastStringList>();
  S->InsertAtEnd(String(Source));
  T->InsertAtEnd(String(Target));
  return ChangeIndent(Line, S, T);
}

void TxEditor::Snippet(StringView SnippetText) {
  if (HandleAllocated() && CanFocus()) SetFocus();
  const String Text = CyE2U::Unescape(SnippetText, etWhitespace, getNL());
  std::vector<String> Parts(1);
  for (Char C : Text) {
    if (C == u'|') Parts.emplace_back();
    else Parts.back() += C;
  }
  if (Parts.size() > 2) return;
  const TxEditorBlockUpdates Undo = BlockUpdates({TxEditorBlockUpdate::BlockUpdateUndoRedo});
  BeginBlockUpdate(Undo, u"Snippet");
  try {
    if (Parts.size() == 1) {
      setSelectedText(Parts[0]);
    } else if (!getSelectedTextIsEmpty()) {
      setSelectedText(Parts[0] + getSelectedText() + Parts[1]);
    } else {
      const Integer C = getCharOffset(), L = getLine();
      setSelectedText(Parts[1]);
      Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(C), Int64(L), false, true}));
      setSelectedText(Parts[0]);
    }
  } catch (...) {
    EndBlockUpdate(Undo);
    throw;
  }
  EndBlockUpdate(Undo);
}
