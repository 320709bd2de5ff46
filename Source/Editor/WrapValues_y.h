// The editor's coordinates as immutable value objects, and the per-line
// layout record of word wrap with its cache.
//
// Logical positions: a line (from 1), a row inside the line (from 0; an
// unwrapped line has row 0 only) and an offset inside the row (UTF-16 units
// from the row's first character, from 0). Visual positions: X and Y pixels
// on the canvas, the scrolled document plane (the top of line 1 is Y 0).
// Lines, rows and offsets order by value (lines, then rows, then offsets);
// pixel values keep the identity order of plain objects.
#pragma once

#include <array>

#include "Drawing/DC_xI.h"
#include "System/Object_y.h"

struct IyLine : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E2D94-61C3-4A58-9F0E-3D1A8C7B5E62}");
  virtual Int64 getLine() = 0;
};
Y_REGISTER_INTERFACE(IyLine);
struct IyRow : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9D4A1F60-2E8B-4C73-B5D9-7A0C36E1F284}");
  virtual Int64 getRow() = 0;
};
Y_REGISTER_INTERFACE(IyRow);
struct IyOffset : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F3C68B2E-5A17-4D09-8E4B-1C92D7A063F5}");
  // A new offset of this offset plus Delta.
  virtual Ref<IyOffset> Add(Int64 Delta) = 0;
  virtual Int64 getOffset() = 0;
};
Y_REGISTER_INTERFACE(IyOffset);
struct IyLineRow : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{61E0A9C3-B84D-4F27-A3C5-8D2E07F9B461}");
  virtual Ref<IyLine> getLine() = 0;
  virtual Ref<IyRow> getRow() = 0;
};
Y_REGISTER_INTERFACE(IyLineRow);
struct IyLineRowOffset : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C85F3E17-9A62-4B0D-B7E1-4F0D96A2C358}");
  virtual Ref<IyLineRow> getLineRow() = 0;
  virtual Ref<IyOffset> getOffset() = 0;
};
Y_REGISTER_INTERFACE(IyLineRowOffset);
struct IyX : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2A9D07E4-C13B-4F85-9062-E7B4A1D3C5F8}");
  virtual Int64 getX() = 0;
};
Y_REGISTER_INTERFACE(IyX);
struct IyY : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{74B1C5D8-0F2E-4A69-8D3B-95E6C0A7F142}");
  virtual Int64 getY() = 0;
};
Y_REGISTER_INTERFACE(IyY);
struct IyYY : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E0F63A29-7C54-4B1E-A8D0-2B5F91C7E436}");
  virtual Ref<IyY> getT() = 0;
  virtual Ref<IyY> getB() = 0;
};
Y_REGISTER_INTERFACE(IyYY);
struct IyXY : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F8C2B61-D4A0-4E97-B15C-6E9A08D2F7B3}");
  virtual Ref<IyX> getX() = 0;
  virtual Ref<IyY> getY() = 0;
  virtual Ref<IxDisplayPoint> getDisplayPoint() = 0;
  // Each coordinate cut to 32 bits.
  virtual TPoint getPoint() = 0;
};
Y_REGISTER_INTERFACE(IyXY);
struct IyXYXY : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B6D04E93-1A7F-4C28-9E5B-C3F2A8106D79}");
  virtual Ref<IyXY> getLT() = 0;
  virtual Ref<IyXY> getRB() = 0;
};
Y_REGISTER_INTERFACE(IyXYXY);

class CyLine final : public CyObject, public virtual IyLine {
 public:
  explicit CyLine(Int64 Line) : _Line(Line) {}
  Int64 getLine() override { return _Line; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  const Int64 _Line;
};
class CyRow final : public CyObject, public virtual IyRow {
 public:
  explicit CyRow(Int64 Row) : _Row(Row) {}
  Int64 getRow() override { return _Row; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  const Int64 _Row;
};
class CyOffset final : public CyObject, public virtual IyOffset {
 public:
  explicit CyOffset(Int64 Offset) : _Offset(Offset) {}
  Ref<IyOffset> Add(Int64 Delta) override;
  Int64 getOffset() override { return _Offset; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  const Int64 _Offset;
};
class CyLineRow final : public CyObject, public virtual IyLineRow {
 public:
  CyLineRow(Ref<IyLine> Line, Ref<IyRow> Row) : _Line(std::move(Line)), _Row(std::move(Row)) {}
  Ref<IyLine> getLine() override { return _Line; }
  Ref<IyRow> getRow() override { return _Row; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  const Ref<IyLine> _Line;
  const Ref<IyRow> _Row;
};
class CyLineRowOffset final : public CyObject, public virtual IyLineRowOffset {
 public:
  CyLineRowOffset(Ref<IyLineRow> LineRow, Ref<IyOffset> Offset)
      : _LineRow(std::move(LineRow)), _Offset(std::move(Offset)) {}
  Ref<IyLineRow> getLineRow() override { return _LineRow; }
  Ref<IyOffset> getOffset() override { return _Offset; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  const Ref<IyLineRow> _LineRow;
  const Ref<IyOffset> _Offset;
};
class CyX final : public CyObject, public virtual IyX {
 public:
  explicit CyX(Int64 X) : _X(X) {}
  Int64 getX() override { return _X; }

 private:
  const Int64 _X;
};
class CyY final : public CyObject, public virtual IyY {
 public:
  explicit CyY(Int64 Y) : _Y(Y) {}
  Int64 getY() override { return _Y; }

 private:
  const Int64 _Y;
};
class CyYY final : public CyObject, public virtual IyYY {
 public:
  CyYY(Ref<IyY> T, Ref<IyY> B) : _T(std::move(T)), _B(std::move(B)) {}
  Ref<IyY> getT() override { return _T; }
  Ref<IyY> getB() override { return _B; }

 private:
  const Ref<IyY> _T, _B;
};
class CyXY final : public CyObject, public virtual IyXY {
 public:
  explicit CyXY(const Ref<IxDisplayPoint>& P);
  explicit CyXY(const TPoint& P);
  explicit CyXY(const TPoint64& P);
  CyXY(Ref<IyX> X, Ref<IyY> Y) : _X(std::move(X)), _Y(std::move(Y)) {}
  Ref<IyX> getX() override { return _X; }
  Ref<IyY> getY() override { return _Y; }
  Ref<IxDisplayPoint> getDisplayPoint() override;
  TPoint getPoint() override;
  TPoint64 getPoint64();

 private:
  const Ref<IyX> _X;
  const Ref<IyY> _Y;
};
class CyXYXY final : public CyObject, public virtual IyXYXY {
 public:
  CyXYXY(Ref<IyXY> LT, Ref<IyXY> RB) : _LT(std::move(LT)), _RB(std::move(RB)) {}
  Ref<IyXY> getLT() override { return _LT; }
  Ref<IyXY> getRB() override { return _RB; }

 private:
  const Ref<IyXY> _LT, _RB;
};

// Shorthands of the mapper and the editor.
Ref<IyLineRow> MakeLineRow(Int64 Line, Int64 Row);
Ref<IyLineRowOffset> MakeLineRowOffset(Int64 Line, Int64 Row, Int64 Offset);
Ref<IyXY> MakeXY(Int64 X, Int64 Y);
inline Int64 LineOf(const Ref<IyLineRow>& LR) { return LR->getLine()->getLine(); }
inline Int64 RowOf(const Ref<IyLineRow>& LR) { return LR->getRow()->getRow(); }

// The layout of one line as the wrapper made it (WrapLine): for a line of
// C characters dXs, Xs and Ys have C + 3 entries (before the first
// character, each character, the end-of-line mark, the window width); Xs
// are relative to the first character of each entry's row; row k runs from
// OffsetHeads[k] to OffsetTails[k], starts at XHeads[k] from the line's
// start and is XTails[k] wide. The getters hand out the arrays themselves:
// the wrapper fills them in place, readers index them.
struct IyWrapInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C27E0B8-94D1-4F3A-A06E-B8D3F1C52947}");
  virtual Integer& getCount() = 0;
  virtual TyArrayOfInteger& getdXs() = 0;
  virtual TyArrayOfInteger& getXs() = 0;
  virtual TyArrayOfInteger& getYs() = 0;
  virtual TyArrayOfInteger& getOffsetHeads() = 0;
  virtual TyArrayOfInteger& getOffsetTails() = 0;
  virtual TyArrayOfInteger& getXHeads() = 0;
  virtual TyArrayOfInteger& getXTails() = 0;
};
Y_REGISTER_INTERFACE(IyWrapInfo);

class CyWrapInfo final : public CyObject, public virtual IyWrapInfo {
 public:
  Integer& getCount() override { return _Count; }
  TyArrayOfInteger& getdXs() override { return _dXs; }
  TyArrayOfInteger& getXs() override { return _Xs; }
  TyArrayOfInteger& getYs() override { return _Ys; }
  TyArrayOfInteger& getOffsetHeads() override { return _OffsetHeads; }
  TyArrayOfInteger& getOffsetTails() override { return _OffsetTails; }
  TyArrayOfInteger& getXHeads() override { return _XHeads; }
  TyArrayOfInteger& getXTails() override { return _XTails; }
  // Empties the layout for a new line, keeping the arrays' memory (the
  // wrapper assigns every array).
  void Reuse() { _Count = 0; }

 private:
  Integer _Count = 0;
  TyArrayOfInteger _dXs, _Xs, _Ys, _OffsetHeads, _OffsetTails, _XHeads, _XTails;
};

// The layouts of the 100 lines used last, keyed by the line record's unique
// ID (a line's ID changes with its text, so a stale layout is never found).
struct IyWrapInfoCache : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E1B4C70-3F29-4D56-B8A2-07C5E9D1F3A4}");
  // Forgets every layout (font, size, tab width or options changed).
  virtual void Clear() = 0;
  // True with the cached layout; false with a new empty one, which the
  // caller fills at once, in the least recently used slot or, when the
  // lookup before was for the same line number Line (above 0) under
  // another ID, in that one's slot: that line's text has changed (a typed
  // character), so its old layout is the one least likely to be asked for
  // again, and its memory is still warm where the oldest slot's is cold.
  virtual bool Retrieve(Int64 UniqueID, Ref<IyWrapInfo>& WrapInfo, Int64 Line = 0) = 0;
};
Y_REGISTER_INTERFACE(IyWrapInfoCache);

class CyWrapInfoCache final : public CyObject, public virtual IyWrapInfoCache {
 public:
  static constexpr Integer SlotCount = 100;
  CyWrapInfoCache() { Clear(); }
  void Clear() override;
  bool Retrieve(Int64 UniqueID, Ref<IyWrapInfo>& WrapInfo, Int64 Line = 0) override;

 private:
  // 64 bits: a 32-bit counter would stop finding victims after 2^31 lookups.
  Int64 _LastAccess = 0;
  std::array<Int64, SlotCount> _LastAccesses{};
  std::array<Int64, SlotCount> _UniqueIDs{};
  // The line number each slot was last asked for under (0: not said).
  std::array<Int64, SlotCount> _Lines{};
  std::array<Ref<CyWrapInfo>, SlotCount> _WrapInfos;
  // The slot found or filled last.
  Integer _Recent = 0;
};
