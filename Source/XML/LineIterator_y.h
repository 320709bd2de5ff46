// The lines of a text for readers that scan line by line (the head
// iterator, the footprint).
#pragma once

#include "Text/Streams_y.h"

// The lines of a text, one at a time, for readers that scan line by line.
struct IyLineIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{ED2C6906-A926-4863-9156-9CCE6A56EB6A}");
  virtual void Next() = 0;
  // No current line.
  virtual bool getIsDone() = 0;
  // The current line is known to be the last.
  virtual bool getIsLastLine() = 0;
  // From 1; after the last line it stays at that line's number.
  virtual Integer getCurrentLine() = 0;
  // The current line, zero-terminated; valid until the next Next.
  virtual const Char* getCurrentText() = 0;
  // False allows the reader to pass over the current line unscanned.
  virtual bool getMustParseCurrent() = 0;
};
Y_REGISTER_INTERFACE(IyLineIterator);

// The lines of a UTF-16LE input stream, read whole once at creation and
// split in place: a line ends at CR, LF, CR LF or a zero character. An
// empty input has one empty line; a text ending with a break has a last,
// empty line. The last line is never announced as such.
class CyInputStreamLineIterator : public CyObject, public virtual IyLineIterator {
 public:
  explicit CyInputStreamLineIterator(const Ref<IyInputStream>& InputStream);
  // The lines of Text itself, taken over without a copy.
  explicit CyInputStreamLineIterator(String Text);
  void Next() override;
  bool getIsDone() override { return _Reader >= _Text.size(); }
  bool getIsLastLine() override { return false; }
  Integer getCurrentLine() override { return _CurrentLine; }
  const Char* getCurrentText() override { return _Text.data() + _Reader; }
  bool getMustParseCurrent() override { return true; }
  // The whole text with its terminating zero; each line break passed so
  // far reads as a zero.
  StringView Text() const { return _Text; }

 private:
  Integer _CurrentLine = 0;
  String _Text;          // the whole text and its terminating zero
  size_t _Reader = 0;    // start of the current line
  size_t _NextText = 0;  // first character after the current line's break
};

// The same lines over a text the caller keeps alive and unchanged, read
// without writing to it: each line is copied into one buffer reused from
// line to line. For a reader that stops after a few lines of a long text
// (whether a document's head reaches its root element), so the text is
// never copied whole.
class CyTextViewLineIterator final : public CyObject, public virtual IyLineIterator {
 public:
  explicit CyTextViewLineIterator(StringView Text);
  void Next() override;
  bool getIsDone() override { return _Reader > _Text.size(); }
  bool getIsLastLine() override { return false; }
  Integer getCurrentLine() override { return _CurrentLine; }
  const Char* getCurrentText() override { return _Line.c_str(); }
  bool getMustParseCurrent() override { return true; }

 private:
  StringView _Text;
  Integer _CurrentLine = 0;
  size_t _Reader = 0;    // start of the current line
  size_t _NextText = 0;  // first character after the current line's break
  String _Line;          // the current line
};
