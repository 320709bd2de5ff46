// The pattern tree: the parsed form of one XML Schema pattern, a CyRegExpr of
// branches, each branch a sequence of pieces, each piece an atom with an
// optional quantifier. Atoms are normal characters, nested expressions and
// character classes; a class builds its character set on request from its
// parts or from the named sets, and keeps only the candidates of its first
// draw for the draws after it.
//
// The tree generates sample strings that the pattern matches, choosing
// branches and characters with the process-wide Random (System/Random_y.h):
// every branch is equally likely; a class writes one of its ASCII letters and
// digits if it has any, else one of its other printable ASCII characters, else
// a space, else any of its XML characters, else "?". A quantified piece
// writes its atom once for "*", "+", "?" and their counted equivalents, and
// its minimum number of times otherwise.
//
// Generation is bounded: a generation that would take more than
// MaxGenerationSteps atoms (characters written or groups entered, the widest
// branch counted) raises CySemanticErrorException before writing anything, so
// that large counted quantifiers, nested or not, cannot exhaust memory or time.
//
// Nodes are built empty and filled through their Add operations, as the
// parser does; CyCharSet alone has a constructor of its own.
#pragma once

#include <memory>
#include <vector>

#include "Text/Streams_y.h"
#include "XMLSyntax/XMLPatternCharacterSet_y.h"

// The most atoms one generation may produce.
constexpr Int64 MaxGenerationSteps = 100000;

struct IyBranch;
struct IyCharProp;
struct IyPiece;
struct IyPosCharGroup;
struct IyQuantExact;
struct IyQuantifier;
struct IySingleChar;

struct IyRegExprItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{06186E75-BE54-4CED-9C41-8141D114B2DA}");
};
Y_REGISTER_INTERFACE(IyRegExprItem);

struct IyAtom : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{F5A90284-FC25-4880-9AA9-ADF0EAA89307}");
  // Writes one sample, each character as two bytes, UTF-16LE.
  virtual void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) = 0;
};
Y_REGISTER_INTERFACE(IyAtom);

struct IyCharClass : virtual IyAtom {
  static constexpr TGUID IID = MakeGUID("{9EB626B6-B90E-4EFA-9E8D-855010843C23}");
  // The set of characters the class stands for: a new set on every call,
  // except for CyCharSet, which returns the set it holds.
  virtual Ref<IyXMLPatternCharacterSet> getCharacterSet() = 0;
};
Y_REGISTER_INTERFACE(IyCharClass);

struct IyCharClassExpr : virtual IyCharClass {
  static constexpr TGUID IID = MakeGUID("{88759FFF-F393-458F-9F3B-F6A7306FF51B}");
};
Y_REGISTER_INTERFACE(IyCharClassExpr);

struct IyPosCharGroup;

struct IyCharGroup : virtual IyCharClassExpr {
  static constexpr TGUID IID = MakeGUID("{8A84B8A2-B462-483C-99B1-83325A5CD9E3}");
  virtual void AddPosCharGroup(const Ref<IyPosCharGroup>& PosCharGroup) = 0;
  // The class to subtract.
  virtual void AddCharClassExpr(const Ref<IyCharClassExpr>& CharClassExpr) = 0;
  virtual bool getIsPositive() = 0;
  virtual void setIsPositive(bool IsPositive) = 0;
};
Y_REGISTER_INTERFACE(IyCharGroup);

struct IyCharGroupPart : virtual IyCharClass {
  static constexpr TGUID IID = MakeGUID("{4212B8D1-178D-4A08-BCB5-B2D24DA9FD3E}");
};
Y_REGISTER_INTERFACE(IyCharGroupPart);

struct IyCharClassEsc : virtual IyCharGroupPart {
  static constexpr TGUID IID = MakeGUID("{AE517B45-D24B-45CA-8F26-F462EBC8B037}");
};
Y_REGISTER_INTERFACE(IyCharClassEsc);

struct IyCatEsc : virtual IyCharClassEsc {
  static constexpr TGUID IID = MakeGUID("{FC98ED03-7102-4DE0-9882-8BBB9039B397}");
  virtual void AddCharProp(const Ref<IyCharProp>& CharProp) = 0;
};
Y_REGISTER_INTERFACE(IyCatEsc);

struct IyComplEsc : virtual IyCharClassEsc {
  static constexpr TGUID IID = MakeGUID("{85ADBDF1-610F-4732-BC78-31430833134C}");
  virtual void AddCharProp(const Ref<IyCharProp>& CharProp) = 0;
};
Y_REGISTER_INTERFACE(IyComplEsc);

struct IyMultiCharEsc : virtual IyCharClassEsc {
  static constexpr TGUID IID = MakeGUID("{4712E8AA-0BE0-4492-861E-8C2F67162011}");
  // The escape letter as written (s, S, i, I, c, C, d, D, w, W).
  virtual void AddChar(Char Ch) = 0;
};
Y_REGISTER_INTERFACE(IyMultiCharEsc);

struct IyCharRange : virtual IyCharGroupPart {
  static constexpr TGUID IID = MakeGUID("{BF148EAD-A703-473C-85A8-372DA5191BE4}");
  // Sets the lower and the upper end; AddMax then replaces the upper end.
  virtual void AddMin(const Ref<IySingleChar>& Min) = 0;
  virtual void AddMax(const Ref<IySingleChar>& Max) = 0;
};
Y_REGISTER_INTERFACE(IyCharRange);

struct IyCharSet : virtual IyCharClass {
  static constexpr TGUID IID = MakeGUID("{A543656B-622E-4592-A759-4D669FF7493B}");
  // Narrows the held set to the characters of the piece's atom; false,
  // leaving the set as it was, when the atom is not a character class.
  virtual bool Intersect(const Ref<IyPiece>& Piece) = 0;
};
Y_REGISTER_INTERFACE(IyCharSet);

struct IySingleChar : virtual IyCharClass {
  static constexpr TGUID IID = MakeGUID("{F5C78932-5A20-4C5B-BE2C-8FD5EE274181}");
  // The character that the node stands for.
  virtual Char getChar() = 0;
};
Y_REGISTER_INTERFACE(IySingleChar);

struct IySingleCharEsc : virtual IySingleChar {
  static constexpr TGUID IID = MakeGUID("{1468ECE3-11BF-4CEA-AF84-1DEDB076AA27}");
  // The letter after the backslash as written (n, r, t or a metacharacter).
  virtual void AddChar(Char Ch) = 0;
};
Y_REGISTER_INTERFACE(IySingleCharEsc);

struct IySingleCharNoEsc : virtual IySingleChar {
  static constexpr TGUID IID = MakeGUID("{1F551406-F68B-45EA-9DA1-560C99045804}");
  virtual void AddChar(Char Ch) = 0;
};
Y_REGISTER_INTERFACE(IySingleCharNoEsc);

struct IyWildcardEsc : virtual IyCharClass {
  static constexpr TGUID IID = MakeGUID("{F29F4AAE-14F8-4DAF-BAE4-7462608BA207}");
};
Y_REGISTER_INTERFACE(IyWildcardEsc);

struct IyNormalChar : virtual IyAtom {
  static constexpr TGUID IID = MakeGUID("{E43F9867-85E6-424F-ACD7-142D06A1366B}");
  virtual void AddChar(Char Ch) = 0;
  virtual Char getChar() = 0;
};
Y_REGISTER_INTERFACE(IyNormalChar);

struct IyRegExpr : virtual IyAtom {
  static constexpr TGUID IID = MakeGUID("{16ACE424-3697-4967-B82F-424788E76E21}");
  virtual void AddBranch(const Ref<IyBranch>& Branch) = 0;
  // One sample of the whole expression.
  virtual String GenerateValue() = 0;
  virtual Integer getBranchCount() = 0;
  // Index counts from 0.
  virtual Ref<IyBranch> getBranches(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyRegExpr);

struct IyBranch : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{942A0B75-EAFB-451D-9E0B-C6F1607B3E2C}");
  virtual void AddPiece(const Ref<IyPiece>& Piece) = 0;
  virtual void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) = 0;
  virtual Integer getPieceCount() = 0;
  virtual Ref<IyPiece> getPieces(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyBranch);

struct IyCharProp : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{C9B471E0-E2E2-4C4F-A3DE-EFDABD31ADEE}");
  // A new set on every call; an unsupported block or category raises
  // CyUnsupportedSyntaxException.
  virtual Ref<IyXMLPatternCharacterSet> getCharacterSet() = 0;
};
Y_REGISTER_INTERFACE(IyCharProp);

struct IyIsBlock : virtual IyCharProp {
  static constexpr TGUID IID = MakeGUID("{32B0A748-A718-42FE-984C-61D61139C78B}");
  // The Count characters from P are the block name (after "Is").
  virtual void AddName(const Char* P, Integer Count) = 0;
};
Y_REGISTER_INTERFACE(IyIsBlock);

struct IyIsCategory : virtual IyCharProp {
  static constexpr TGUID IID = MakeGUID("{FFF22C18-EA7E-4BDF-AE7B-E9FA26809A5E}");
};
Y_REGISTER_INTERFACE(IyIsCategory);

struct IyLetters : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{FB7D0D57-8CB8-4823-AADE-FD91355BEE39}");
  // The second letter of the category name, or U+0000 for a capital alone.
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IyLetters);

struct IyMarks : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{66DED41A-954C-4EDE-915D-2E162125008B}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IyMarks);

struct IyNumbers : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{C340B996-9344-408B-AA9D-8B744156762C}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IyNumbers);

struct IyPunctuation : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{70526529-1DC4-418B-827E-CC7A992CEEF6}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IyPunctuation);

struct IySeparators : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{50F51BD4-00E5-4D16-B1CF-6BBE15B1E404}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IySeparators);

struct IySymbols : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{09BD41A2-E301-4219-A524-ABAE5802D117}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IySymbols);

struct IyOthers : virtual IyIsCategory {
  static constexpr TGUID IID = MakeGUID("{CE4A606C-C6C8-4B46-8DE6-88EFBA214E17}");
  virtual void AddPropertyID(Char PropertyID) = 0;
};
Y_REGISTER_INTERFACE(IyOthers);

struct IyPiece : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{2D389771-F048-4388-A944-1752BD5B93DC}");
  virtual void AddAtom(const Ref<IyAtom>& Atom) = 0;
  virtual void AddQuantifier(const Ref<IyQuantifier>& Quantifier) = 0;
  virtual void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) = 0;
  virtual Ref<IyAtom> getAtom() = 0;
  // Nil when the piece has no quantifier.
  virtual Ref<IyQuantifier> getQuantifier() = 0;
};
Y_REGISTER_INTERFACE(IyPiece);

struct IyPosCharGroup : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{54321A39-DE56-4E41-AE92-B437DE2293D4}");
  virtual void AddCharGroupPart(const Ref<IyCharGroupPart>& CharGroupPart) = 0;
  virtual Ref<IyXMLPatternCharacterSet> getCharacterSet() = 0;
};
Y_REGISTER_INTERFACE(IyPosCharGroup);

struct IyQuantExact : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{EB67A203-B2B3-409E-A98C-7DA0A8F43012}");
  // The Count characters from P are the decimal text of the value; a text
  // that is not a 32-bit signed integer raises EConvertError.
  virtual void AddValue(const Char* P, Integer Count) = 0;
  virtual void AddValue(Integer Value) = 0;
  virtual Integer getValue() = 0;
};
Y_REGISTER_INTERFACE(IyQuantExact);

struct IyQuantifier : virtual IyRegExprItem {
  static constexpr TGUID IID = MakeGUID("{1929C67E-E67C-48D9-9F3C-44F2F0D9EE0A}");
  virtual Integer getMin() = 0;
  // -1 for no upper bound.
  virtual Integer getMax() = 0;
};
Y_REGISTER_INTERFACE(IyQuantifier);

struct IyOneOrMore : virtual IyQuantifier {
  static constexpr TGUID IID = MakeGUID("{9A5FB943-D518-4C06-A778-A125AB2BEE5E}");
};
Y_REGISTER_INTERFACE(IyOneOrMore);

struct IyOptional : virtual IyQuantifier {
  static constexpr TGUID IID = MakeGUID("{E01B94C9-38C7-4A09-90B6-588DAF956590}");
};
Y_REGISTER_INTERFACE(IyOptional);

struct IyZeroOrMore : virtual IyQuantifier {
  static constexpr TGUID IID = MakeGUID("{CA4AAB4F-F101-4ED3-8696-2C9EFE95F2C5}");
};
Y_REGISTER_INTERFACE(IyZeroOrMore);

struct IyQuantity : virtual IyQuantifier {
  static constexpr TGUID IID = MakeGUID("{D540DDC2-07B5-4EB0-BC80-B9A06C67B271}");
  // Sets the minimum and the maximum; AddMax then replaces the maximum.
  virtual void AddMin(const Ref<IyQuantExact>& Min) = 0;
  virtual void AddMax(const Ref<IyQuantExact>& Max) = 0;
};
Y_REGISTER_INTERFACE(IyQuantity);

// ---- Classes -------------------------------------------------------------

class CyRegExprItem : public CyObject, public virtual IyRegExprItem {};

class CyAtom : public CyRegExprItem, public virtual IyAtom {};

struct TyCharChoice;

// A class generates one character chosen from its set (see above).
class CyCharClass : public CyAtom, public virtual IyCharClass {
 public:
  void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) override;
  // The candidates of the class's set, found on the first draw and kept:
  // the set of a parsed class never changes (CyCharSet drops them when it
  // narrows). A tree is therefore used by one thread at a time.
  const TyCharChoice& Choice();

 protected:
  std::shared_ptr<const TyCharChoice> _Choice;
};

class CyCharClassExpr : public CyCharClass, public virtual IyCharClassExpr {};

// [...] and [^...]: the set of the positive group, complemented when
// negative, less the set of the subtracted class when there is one.
class CyCharGroup : public CyCharClassExpr, public virtual IyCharGroup {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddPosCharGroup(const Ref<IyPosCharGroup>& PosCharGroup) override { _PosCharGroup = PosCharGroup; }
  void AddCharClassExpr(const Ref<IyCharClassExpr>& CharClassExpr) override { _CharClassExpr = CharClassExpr; }
  bool getIsPositive() override { return _IsPositive; }
  void setIsPositive(bool IsPositive) override { _IsPositive = IsPositive; }

 private:
  Ref<IyPosCharGroup> _PosCharGroup;
  Ref<IyCharClassExpr> _CharClassExpr;
  bool _IsPositive = true;
};

class CyCharGroupPart : public CyCharClass, public virtual IyCharGroupPart {};

class CyCharClassEsc : public CyCharGroupPart, public virtual IyCharClassEsc {};

// \p{...}: the set of the property.
class CyCatEsc : public CyCharClassEsc, public virtual IyCatEsc {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddCharProp(const Ref<IyCharProp>& CharProp) override { _CharProp = CharProp; }

 private:
  Ref<IyCharProp> _CharProp;
};

// \P{...}: the set of the property, complemented.
class CyComplEsc : public CyCharClassEsc, public virtual IyComplEsc {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddCharProp(const Ref<IyCharProp>& CharProp) override { _CharProp = CharProp; }

 private:
  Ref<IyCharProp> _CharProp;
};

class CyMultiCharEsc : public CyCharClassEsc, public virtual IyMultiCharEsc {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddChar(Char Ch) override { _Ch = Ch; }

 private:
  Char _Ch = 0;
};

// A range, or one character when only the minimum was given. A range whose
// upper end is below its lower end stands for no character.
class CyCharRange : public CyCharGroupPart, public virtual IyCharRange {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddMin(const Ref<IySingleChar>& Min) override {
    _Min = Min;
    _Max = Min;
  }
  void AddMax(const Ref<IySingleChar>& Max) override { _Max = Max; }

 private:
  Ref<IySingleChar> _Min, _Max;
};

// The intersection of the classes of several pieces: it starts as every
// code unit and narrows with each Intersect. Used to find characters that
// several patterns allow in the same place.
class CyCharSet : public CyCharClass, public virtual IyCharSet {
 public:
  CyCharSet();
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override { return _CharacterSet; }
  bool Intersect(const Ref<IyPiece>& Piece) override;

 private:
  Ref<IyXMLPatternCharacterSet> _CharacterSet;
};

// A single character of a class; its set holds just that character.
class CySingleChar : public CyCharClass, public virtual IySingleChar {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
};

class CySingleCharEsc : public CySingleChar, public virtual IySingleCharEsc {
 public:
  // n, r and t give LF, CR and tab; a metacharacter gives itself.
  Char getChar() override;
  void AddChar(Char Ch) override { _Ch = Ch; }

 private:
  Char _Ch = 0;
};

class CySingleCharNoEsc : public CySingleChar, public virtual IySingleCharNoEsc {
 public:
  Char getChar() override { return _Ch; }
  void AddChar(Char Ch) override { _Ch = Ch; }

 private:
  Char _Ch = 0;
};

// ".": every code unit but LF and CR.
class CyWildcardEsc : public CyCharClass, public virtual IyWildcardEsc {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
};

class CyNormalChar : public CyAtom, public virtual IyNormalChar {
 public:
  void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) override;
  void AddChar(Char Ch) override { _Ch = Ch; }
  Char getChar() override { return _Ch; }

 private:
  Char _Ch = 0;
};

class CyRegExpr : public CyAtom, public virtual IyRegExpr {
 public:
  void AddBranch(const Ref<IyBranch>& Branch) override { _Branches.push_back(Branch); }
  // One branch, each equally likely, generates.
  void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) override;
  String GenerateValue() override;
  Integer getBranchCount() override { return static_cast<Integer>(_Branches.size()); }
  Ref<IyBranch> getBranches(Integer Index) override;

 private:
  std::vector<Ref<IyBranch>> _Branches;
};

class CyBranch : public CyRegExprItem, public virtual IyBranch {
 public:
  void AddPiece(const Ref<IyPiece>& Piece) override { _Pieces.push_back(Piece); }
  void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) override;
  Integer getPieceCount() override { return static_cast<Integer>(_Pieces.size()); }
  Ref<IyPiece> getPieces(Integer Index) override;

 private:
  std::vector<Ref<IyPiece>> _Pieces;
};

class CyCharProp : public CyRegExprItem, public virtual IyCharProp {};

// \p{IsName}: the block of that name.
class CyIsBlock : public CyCharProp, public virtual IyIsBlock {
 public:
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;
  void AddName(const Char* P, Integer Count) override { _Name.assign(P, static_cast<size_t>(Count)); }

 private:
  String _Name;
};

class CyIsCategory : public CyCharProp, public virtual IyIsCategory {};

// The seven category nodes: each asks the named sets for its category.
#define Y_PATTERN_CATEGORY(Name)                                               \
  class Cy##Name : public CyIsCategory, public virtual Iy##Name {              \
   public:                                                                     \
    Ref<IyXMLPatternCharacterSet> getCharacterSet() override;                  \
    void AddPropertyID(Char PropertyID) override { _PropertyID = PropertyID; } \
                                                                               \
   private:                                                                    \
    Char _PropertyID = 0;                                                      \
  };
Y_PATTERN_CATEGORY(Letters)
Y_PATTERN_CATEGORY(Marks)
Y_PATTERN_CATEGORY(Numbers)
Y_PATTERN_CATEGORY(Punctuation)
Y_PATTERN_CATEGORY(Separators)
Y_PATTERN_CATEGORY(Symbols)
Y_PATTERN_CATEGORY(Others)
#undef Y_PATTERN_CATEGORY

class CyPiece : public CyRegExprItem, public virtual IyPiece {
 public:
  void AddAtom(const Ref<IyAtom>& Atom) override { _Atom = Atom; }
  void AddQuantifier(const Ref<IyQuantifier>& Quantifier) override { _Quantifier = Quantifier; }
  // The atom generates anew as many times as the quantifier asks (above).
  void Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) override;
  Ref<IyAtom> getAtom() override { return _Atom; }
  Ref<IyQuantifier> getQuantifier() override { return _Quantifier; }

 private:
  Ref<IyAtom> _Atom;
  Ref<IyQuantifier> _Quantifier;
};

class CyPosCharGroup : public CyRegExprItem, public virtual IyPosCharGroup {
 public:
  void AddCharGroupPart(const Ref<IyCharGroupPart>& CharGroupPart) override {
    _CharGroupParts.push_back(CharGroupPart);
  }
  // The union of the parts' sets.
  Ref<IyXMLPatternCharacterSet> getCharacterSet() override;

 private:
  std::vector<Ref<IyCharGroupPart>> _CharGroupParts;
};

class CyQuantExact : public CyRegExprItem, public virtual IyQuantExact {
 public:
  void AddValue(const Char* P, Integer Count) override;
  void AddValue(Integer Value) override { _Value = Value; }
  Integer getValue() override { return _Value; }

 private:
  Integer _Value = 0;
};

class CyQuantifier : public CyRegExprItem, public virtual IyQuantifier {};

// "*"
class CyZeroOrMore : public CyQuantifier, public virtual IyZeroOrMore {
 public:
  Integer getMin() override { return 0; }
  Integer getMax() override { return -1; }
};

// "+"
class CyOneOrMore : public CyQuantifier, public virtual IyOneOrMore {
 public:
  Integer getMin() override { return 1; }
  Integer getMax() override { return -1; }
};

// "?"
class CyOptional : public CyQuantifier, public virtual IyOptional {
 public:
  Integer getMin() override { return 0; }
  Integer getMax() override { return 1; }
};

// {n}, {n,} and {n,m}.
class CyQuantity : public CyQuantifier, public virtual IyQuantity {
 public:
  Integer getMin() override;
  Integer getMax() override;
  void AddMin(const Ref<IyQuantExact>& Min) override {
    _Min = Min;
    _Max = Min;
  }
  void AddMax(const Ref<IyQuantExact>& Max) override { _Max = Max; }

 private:
  Ref<IyQuantExact> _Min, _Max;
};
