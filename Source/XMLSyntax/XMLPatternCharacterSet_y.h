// The set of 16-bit code units that one character class of an XML Schema
// pattern stands for: 65,536 marks and a polarity. A code unit is a member
// exactly when its mark equals the polarity, so complementing is a flip of
// the polarity and union, intersection and difference are one pass each,
// whatever the sets hold.
//
// The marks are raw: Add, Remove and SetMembership set or clear marks
// without looking at the polarity (on a negative set Add takes characters
// out). Enumerating a set takes the code units that are not XML characters
// out of it for good, so that no generated sample holds one.
#pragma once

#include "System/Object_y.h"
#include "XML/XMLCharacterSet_y.h"

struct IyXMLPatternCharacterSet : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{144FB482-AA1A-4606-9511-E7A56AE966CD}");
  // Set the marks of ChMin..ChMax (inclusive) or of Ch. A range with ChMin
  // above ChMax changes nothing.
  virtual void Add(Char ChMin, Char ChMax) = 0;
  virtual void Add(Char Ch) = 0;
  // Clear the marks.
  virtual void Remove(Char ChMin, Char ChMax) = 0;
  virtual void Remove(Char Ch) = 0;
  // Set the marks to IsMember.
  virtual void SetMembership(Char ChMin, Char ChMax, bool IsMember) = 0;
  virtual void SetMembership(Char Ch, bool IsMember) = 0;
  // This set becomes its intersection, union or difference with the
  // argument, which is left unchanged (it may be this set itself).
  virtual void Intersect(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) = 0;
  virtual void Join(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) = 0;
  virtual void Substract(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) = 0;
  // Takes the non-XML code units (U+0000-U+0008, U+000B-U+000C,
  // U+000E-U+001F, U+D800-U+DFFF, U+FFFE-U+FFFF) out of the set for good,
  // then replaces Characters with the members in ChMin..ChMax, ascending
  // (none when ChMin is above ChMax).
  virtual void CollectCharacters(Char ChMin, Char ChMax, TyArrayOfChar& Characters) = 0;
  virtual void CollectCharacters(TyArrayOfChar& Characters) = 0;
  virtual bool getIsPositive() = 0;
  // Sets the polarity; the marks are untouched.
  virtual void setIsPositive(bool IsPositive) = 0;
  // The mark of Ch as stored: on a negative set true means not a member.
  virtual bool getIsMember(Char Ch) = 0;
  // The marks, read by the set operations of another set.
  virtual PyCharacterSet getP() = 0;
};
Y_REGISTER_INTERFACE(IyXMLPatternCharacterSet);

class CyXMLPatternCharacterSet : public CyObject, public virtual IyXMLPatternCharacterSet {
 public:
  // A positive set holding exactly the marked code units of CharacterSet.
  explicit CyXMLPatternCharacterSet(const TyCharacterSet& CharacterSet);
  // A positive set with every mark equal to IsMember: all code units or none.
  explicit CyXMLPatternCharacterSet(bool IsMember);
  // The empty positive set.
  CyXMLPatternCharacterSet();

  void Add(Char ChMin, Char ChMax) override;
  void Add(Char Ch) override;
  void Remove(Char ChMin, Char ChMax) override;
  void Remove(Char Ch) override;
  void SetMembership(Char ChMin, Char ChMax, bool IsMember) override;
  void SetMembership(Char Ch, bool IsMember) override;
  void Intersect(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) override;
  void Join(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) override;
  void Substract(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) override;
  void CollectCharacters(Char ChMin, Char ChMax, TyArrayOfChar& Characters) override;
  void CollectCharacters(TyArrayOfChar& Characters) override;
  bool getIsPositive() override { return _IsPositive; }
  void setIsPositive(bool IsPositive) override { _IsPositive = IsPositive; }
  bool getIsMember(Char Ch) override { return _CharacterSet[Ch]; }
  PyCharacterSet getP() override { return &_CharacterSet; }

 private:
  TyCharacterSet _CharacterSet;
  bool _IsPositive = true;
};
