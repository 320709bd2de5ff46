/*
 * Turns the count of byte sequences replaced at load, and for saves the file's state on disk, into
 * message boxes. The save check asks about replaced bytes first and returns at the first refusal,
 * so a changed file is asked about only after a Yes or a count of 0.
 */
#include "Editor/EditorSaveQuestions_y.h"

#include "Controls/MessageBoxes_y.h"
#include "Editor/Editor_xT.h"
#include "IO/FileStamp_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Text/Encodings_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/Filetype_y.h"

namespace {

String EncodingName(const Ref<IxMarkupDocument>& D) {
  const Ref<IyFiletype> F = D->getFiletype();
  const Ref<IyEncoding> E = F ? F->getEncoding() : nullptr;
  // E is null both without a filetype and with a filetype that has no encoding, so one test covers
  // both.
  return E ? E->getName() : String(u"UTF-8");
}

Int64 ReplacedOnLoad(const Ref<IxMarkupDocument>& D) {
  const Ref<IxTextListRD> T = D->getTextList();
  return T ? T->getReplacedOnLoad() : 0;
}

}  // namespace

bool ConfirmSaveOverOwnFile(TxEditor& Editor) {
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  if (const Int64 Replaced = ReplacedOnLoad(D); Replaced > 0) {
    // The list fills the question's placeholders in order: %s, %d, %s, %s. Text and list must
    // change together.
    if (MessageBoxFormat(ReplacedBytesQuestion,
                         {Editor.getCaptionShortUSER(), Replaced, EncodingName(D), String(1, Char(0xFFFD))},
                         tmbQuestion, tmbYes | tmbNo) != IDYES)
      return false;
  }
  const Ref<IyFiletype> F = D->getFiletype();
  // F is tested first because getURL needs it; the file stamp is read only once a reload is due.
  if (F && D->CheckReloadFromURLNeeded() && ReadFileStamp(F->getURL()).Exists) {
    if (MessageBoxFormat(ChangedOnDiskQuestion, {Editor.getCaptionShortUSER()}, tmbQuestion, tmbYes | tmbNo) != IDYES)
      return false;
  }
  return true;
}

bool ShowReplacedBytesNotice(TxEditor& Editor) {
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Int64 Replaced = ReplacedOnLoad(D);
  // A document without a text list counts as 0 and shows no box.
  if (Replaced <= 0) return false;
  MessageBoxFormatOK(ReplacedBytesNotice,
                     {Editor.getCaptionShortUSER(), Replaced, EncodingName(D), String(1, Char(0xFFFD))}, tmbWarning);
  return true;
}
