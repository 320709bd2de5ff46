/*
 * Finds the link written at a text position and turns it into a source range and a target URL.
 * Detect has the in-text detector find the range, then lets EditorHyperlinkTargetURL decide
 * whether its text makes a URL.
 */
#include "XMLSyntax/EditorHyperlinkDetector_y.h"

#include "IO/URLSyntax_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/Filetype_y.h"

Ref<IyURL> EditorHyperlinkTargetURL(StringView Text) {
  // Characters beyond ASCII are written as their UTF-8 escapes first, so
  // the split reads an internationalised link like an escaped one.
  String Escaped;
  for (const char Byte : CharToUTF8Lenient(Text)) {
    // Where char is signed, a byte beyond ASCII would be negative and pass the test below as
    // ASCII.
    const auto B = static_cast<unsigned char>(Byte);
    if (B < 0x80) {
      Escaped += Char(B);
      continue;
    }
    constexpr StringView Hex = u"0123456789ABCDEF";
    // An é is the bytes C3 A9 and becomes %C3%A9. A percent sign already in the text is ASCII and
    // is kept, so existing escapes are not escaped twice.
    Escaped += {u'%', Hex[B >> 4], Hex[B & 15]};
  }
  try {
    return New<CyURL>(CyURLSyntax::BuildFromUTF16LEUnescaped(CyURLSyntax::SplitToUTF16LEUnescaped(Escaped)));
  } catch (const Exception&) {
    return nullptr;
  }
}

bool CyEditorHyperlinkDetector::Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                       Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  // Cleared first, so a false answer leaves both nil.
  Source = Target = nullptr;
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IxTextListRD> Lines = D->getTextList();
  if (Line < 1 || Line > Lines->getCount()) return false;
  const TyTextUTF16& Text = Lines->getItems(Line)->TextUTF16;
  Integer Head = 0, Tail = 0;
  if (!_InText->Detect(&Text, Linepos, Head, Tail)) return false;
  // Head and Tail are 1-based and inclusive: 5 and 8 give four characters from offset 4.
  const Ref<IyURL> URL = EditorHyperlinkTargetURL(StringView(Text.P + (Head - 1), size_t(Tail - Head + 1)));
  if (!URL) return false;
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
