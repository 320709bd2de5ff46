#include "XMLSyntax/EditorHyperlinkDetector_y.h"

#include "System/Exceptions_y.h"

bool CyEditorHyperlinkDetector::Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                       Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  Source = Target = nullptr;
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IxTextListRD> Lines = D->getTextList();
  if (Line < 1 || Line > Lines->getCount()) return false;
  const TyTextUTF16& Text = Lines->getItems(Line)->TextUTF16;
  Integer Head = 0, Tail = 0;
  if (!_InText->Detect(&Text, Linepos, Head, Tail)) return false;
  Ref<IyURL> URL;
  try {
    URL = New<CyURL>(StringView(Text.P + (Head - 1), size_t(Tail - Head + 1)));
  } catch (const Exception&) {
    return false;
  }
  const Ref<IyFiletype> Filetype = D->getFiletype();
  Source = New<CyEditorHyperlinkLocation>(Filetype ? Filetype->getURL() : nullptr, Line, Head, Line, Tail + 1);
  Target = New<CyEditorHyperlinkLocation>(URL, -1, -1, -1, -1);
  return true;
}

bool CyEditorHyperlinkDetector::DetectCheckOnly(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                Ref<IyEditorHyperlinkLocation>& Source) {
  Ref<IyEditorHyperlinkLocation> Target;
  return Detect(Editor, Line, Linepos, Source, Target);
}
