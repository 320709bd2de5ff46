// Caret movers: where words, lines and the document begin and end in the
// editor's text, and the three selecting commands (document, line, word).
//
// Positions are (C, L), both from 1; C runs from a line's head (1) to its
// tail (length + 1). TxMoverNoXML steps over plain characters with the word
// classes of CyTextExpert (whitespace: TAB and space; word: letters, digits,
// "_" and "-"; every other character a word of its own), so the movers,
// word selection and the text expert agree. TxMoverBinary never moves.
//
// The editor holds one mover (getMover) and replaces it whenever the file
// type is set. Main thread only.
#pragma once

#include "System/Object_xT.h"
#include "System/Types_y.h"

class TxEditor;

struct IxMover : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1D57-C42B-4F09-9B6E-70D5A2C18F43}");
  virtual bool FindBeginOfLine(Integer& C, Integer& L) = 0;
  virtual bool FindEndOfLine(Integer& C, Integer& L) = 0;
  virtual bool FindBeginOfWord(Integer& C, Integer& L, Integer Direction, bool WhitespaceOK) = 0;
  virtual bool FindEndOfWord(Integer& C, Integer& L, Integer Direction) = 0;
  virtual void SelectDocument() = 0;
  virtual void SelectLine(Integer L) = 0;
  virtual void SelectWord() = 0;
  virtual bool getIsBeginOfDocument(Integer C, Integer L) = 0;
  virtual bool getIsEndOfDocument(Integer C, Integer L) = 0;
  virtual bool getIsBeginOfLine(Integer C, Integer L) = 0;
  virtual bool getIsEndOfLine(Integer C, Integer L) = 0;
  virtual bool getIsBeginOfWord(Integer C, Integer L, bool WhitespaceOK) = 0;
  virtual bool getIsEndOfWord(Integer C, Integer L) = 0;
};
Y_REGISTER_INTERFACE(IxMover);

// The position tests and the selecting commands; the word and line rules
// are the subclasses'.
class TxMover : public TxObject, public virtual IxMover {
 public:
  explicit TxMover(TxEditor& Editor) : _Editor(Editor) {}
  // Both ends of the selection directly: caret at the begin of the
  // document, the other end at its end.
  void SelectDocument() override;
  // Line L from its head to the head of the next line (the tail of the
  // last line), caret at the head; through the editing interpreter.
  void SelectLine(Integer L) override;
  // The word (or blank run, or single other character) at the caret, caret
  // at its begin; nothing at a line's end.
  void SelectWord() override;
  bool getIsBeginOfDocument(Integer C, Integer L) override { return L == 1 && C == 1; }
  bool getIsEndOfDocument(Integer C, Integer L) override;
  bool getIsBeginOfLine(Integer C, Integer L) override;
  bool getIsEndOfLine(Integer C, Integer L) override;

 protected:
  TxEditor& _Editor;
};

class TxMoverNoXML final : public TxMover {
 public:
  using TxMover::TxMover;
  bool FindBeginOfLine(Integer& C, Integer& L) override;
  // The head of the next line (the line break taken in), or the tail of
  // the last line.
  bool FindEndOfLine(Integer& C, Integer& L) override;
  // Steps at least one position (none at the document's edge in
  // Direction) and stops at a begin of word or at a line's tail; never
  // crosses a line end except when starting on one. Always true.
  bool FindBeginOfWord(Integer& C, Integer& L, Integer Direction, bool WhitespaceOK) override;
  bool FindEndOfWord(Integer& C, Integer& L, Integer Direction) override;
  bool getIsBeginOfWord(Integer C, Integer L, bool WhitespaceOK) override;
  bool getIsEndOfWord(Integer C, Integer L) override;

 private:
  // One step in Direction across line ends; false at the document's edge.
  bool Step(Integer& C, Integer& L, Integer Direction);
};

class TxMoverBinary final : public TxMover {
 public:
  using TxMover::TxMover;
  bool FindBeginOfLine(Integer&, Integer&) override { return false; }
  bool FindEndOfLine(Integer&, Integer&) override { return false; }
  bool FindBeginOfWord(Integer&, Integer&, Integer, bool) override { return false; }
  bool FindEndOfWord(Integer&, Integer&, Integer) override { return false; }
  void SelectDocument() override {}
  void SelectLine(Integer) override {}
  void SelectWord() override {}
  bool getIsBeginOfWord(Integer, Integer, bool) override { return false; }
  bool getIsEndOfWord(Integer, Integer) override { return false; }
};
