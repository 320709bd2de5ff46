// The character classes of XML 1.0 (fifth edition) over single UTF-16 code
// units: sets of code units made of blocks, the four classes as set objects,
// and one-read look-up tables for the name tests of scanners and iterators.
//
// Characters above U+FFFF are not one code unit and belong to no class; the
// surrogate code units U+D800-U+DFFF are in none of the classes.
//
// XML105thCharacterSets() builds the four class sets on first request, under a
// lock. The CyXML105th tests each read one flag from four 64 KiB tables that
// the compiler builds from the same ranges (constinit, so no start-up order).
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "System/Object_y.h"

// One flag per code unit.
using TyCharacterSet = std::array<bool, 65536>;
using PyCharacterSet = const TyCharacterSet*;

// One inclusive range of code units.
struct IyXMLCharacterSetBlock : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1B4C5E8F-AEDE-44FA-9E28-BC762A147001}");
  // ChMin <= Ch <= ChMax, compared as unsigned 16-bit values.
  virtual bool IsMember(Char Ch) = 0;
  virtual Char getChMin() = 0;
  virtual Char getChMax() = 0;
};
Y_REGISTER_INTERFACE(IyXMLCharacterSetBlock);

class CyXMLCharacterSetBlock final : public CyObject, public virtual IyXMLCharacterSetBlock {
 public:
  // ChMin <= ChMax is expected and not enforced: a reversed block is empty.
  CyXMLCharacterSetBlock(Char ChMin, Char ChMax) noexcept : _ChMin(ChMin), _ChMax(ChMax) {}
  explicit CyXMLCharacterSetBlock(Char Ch) noexcept : _ChMin(Ch), _ChMax(Ch) {}

  bool IsMember(Char Ch) override { return _ChMin <= Ch && Ch <= _ChMax; }
  Char getChMin() override { return _ChMin; }
  Char getChMax() override { return _ChMax; }
  // Every code unit of Text lies in the block; the empty text is valid.
  bool IsValid(StringView Text);

 private:
  Char _ChMin;
  Char _ChMax;
};

// A set of code units as a list of blocks in the order they were added;
// blocks may overlap and are neither sorted nor merged.
struct IyXMLCharacterSet : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1D350CA8-5821-430B-822B-9597C48CFFDD}");
  // Some block holds Ch (a linear search over the blocks).
  virtual bool IsMember(Char Ch) = 0;
  // Every code unit of Text is a member; the empty text is valid.
  virtual bool IsValid(StringView Text) = 0;
  // The number of blocks.
  virtual Integer getCount() = 0;
  // The block at the 0-based Index; an index outside 0 .. getCount - 1 raises
  // an assertion failure.
  virtual Ref<IyXMLCharacterSetBlock> getBlocks(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLCharacterSet);

class CyXMLCharacterSet final : public CyObject, public virtual IyXMLCharacterSet {
 public:
  // One block Ch..Ch.
  explicit CyXMLCharacterSet(Char Ch);
  // One block ChMin..ChMax.
  CyXMLCharacterSet(Char ChMin, Char ChMax);
  // One single-unit block for every code unit whose flag is set, ascending.
  explicit CyXMLCharacterSet(PyCharacterSet Characters);
  // The union: the blocks of each set in turn, in array order. The block
  // objects are shared, not copied.
  explicit CyXMLCharacterSet(const std::vector<Ref<IyXMLCharacterSet>>& XMLCharacterSets);

  bool IsMember(Char Ch) override;
  bool IsValid(StringView Text) override;
  Integer getCount() override;
  Ref<IyXMLCharacterSetBlock> getBlocks(Integer Index) override;

 private:
  std::vector<Ref<IyXMLCharacterSetBlock>> _Blocks;
};

// The four classes as set objects, each built on its first request and kept.
struct IyXML105thCharacterSets : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A314E1FF-7FDE-47EF-AE63-43B2AF69284B}");
  virtual Ref<IyXMLCharacterSet> getChar() = 0;
  virtual Ref<IyXMLCharacterSet> getWhitespaceChar() = 0;
  virtual Ref<IyXMLCharacterSet> getNameStartChar() = 0;
  // The union of NameStartChar (first) and the further name characters.
  virtual Ref<IyXMLCharacterSet> getNameChar() = 0;
};
Y_REGISTER_INTERFACE(IyXML105thCharacterSets);

class CyXML105thCharacterSets final : public CyObject, public virtual IyXML105thCharacterSets {
 public:
  Ref<IyXMLCharacterSet> getChar() override;
  Ref<IyXMLCharacterSet> getWhitespaceChar() override;
  Ref<IyXMLCharacterSet> getNameStartChar() override;
  Ref<IyXMLCharacterSet> getNameChar() override;

 private:
  // Several threads may ask for a set first at the same time.
  std::mutex _Lock;
  Ref<IyXMLCharacterSet> _Char, _WhitespaceChar, _NameStartChar, _NameChar;
};

// The one instance of the program, made on first use.
Ref<IyXML105thCharacterSets> XML105thCharacterSets();

namespace XMLCharacterTables {
// One flag per code unit and class, fixed when the program is built from the
// same ranges as the set objects.
struct TyTables {
  TyCharacterSet IsChar;
  TyCharacterSet IsWhitespaceChar;
  TyCharacterSet IsNameStartChar;
  TyCharacterSet IsNameChar;
};
extern const TyTables Tables;
}  // namespace XMLCharacterTables

// The class tests by one table read each.
struct CyXML105th {
  static bool IsChar(Char Ch) noexcept { return XMLCharacterTables::Tables.IsChar[Ch]; }
  static bool IsNameChar(Char Ch) noexcept { return XMLCharacterTables::Tables.IsNameChar[Ch]; }
  static bool IsNameStartChar(Char Ch) noexcept { return XMLCharacterTables::Tables.IsNameStartChar[Ch]; }
  static bool IsWhitespaceChar(Char Ch) noexcept { return XMLCharacterTables::Tables.IsWhitespaceChar[Ch]; }
};
