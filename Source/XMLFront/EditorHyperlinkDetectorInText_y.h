// CyEditorHyperlinkDetectorInText: a URL written as plain text in one line.
//
// Given a line and a 1-based position in it, Detect answers whether the
// character there belongs to a link that starts with one of the schemes
// "file:///", "file://", "ftps://", "http://", "https://", "sftp://"
// (exact case), or with "zip:" directly followed by one of them; Head and
// Tail are the link's first and last positions. "ftp://" is not a link.
//
// Link characters: letters, digits, "-._~:/?#[]@!$&()*+,;=%\" and every
// code unit from 128 on (so internationalised links and surrogate pairs stay
// whole). The apostrophe belongs to a link only when a quotation mark stands
// just before the link's start (a link quoted with apostrophes ends before
// the apostrophe). Space, '"', '<', '>', '^', '`', '{', '|', '}' and control
// characters end a link.
//
// The search looks at most 257 characters to either side of the position,
// which bounds the work on very long lines: a position inside a run of 257
// or more link characters on either side is no link, and a scheme further
// back than that is not found. A scheme found anywhere in that window
// counts even when the other kind (plain or zip) is not found there.
//
// The character table is one compile-time table shared by every detector;
// the detector keeps no state, so any thread may use its own.
#pragma once

#include "TextBuffer/TextItems_xT.h"

struct IyEditorHyperlinkDetectorInText : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B1D64E2F-7A58-4C93-8E0B-5F2A9C6D1B37}");
  // Text must not be nil (an internal check). Head and Tail are set only on
  // the way to a final answer that looked for a scheme at Head.
  virtual bool Detect(const TyTextUTF16* TextUTF16, Integer Linepos, Integer& Head, Integer& Tail) = 0;
};
Y_REGISTER_INTERFACE(IyEditorHyperlinkDetectorInText);

class CyEditorHyperlinkDetectorInText final : public CyObject, public virtual IyEditorHyperlinkDetectorInText {
 public:
  // The number of characters looked at to either side of the position.
  static constexpr Integer SearchWindow = 257;

  bool Detect(const TyTextUTF16* TextUTF16, Integer Linepos, Integer& Head, Integer& Tail) override;
  // A link character (see above); the apostrophe only when asked for.
  static bool IsHyperlinkChar(Char Ch, bool SingleQuoteIsHyperlinkChar);
  // Whether a plain scheme, or "zip:" with a plain scheme, starts at the
  // 1-based position P of the Count characters at Text.
  static bool IsPlainSchemeAt(const Char* Text, Integer Count, Integer P);
  static bool IsZipSchemeAt(const Char* Text, Integer Count, Integer P);
};
