// CyData: a byte block of a size fixed at creation, handed around by
// reference; CyDataBuilder: a write cursor over one CyData.
//
// Producers measure first, create a CyData of the exact size, write through
// a builder (Write, or write at getBuilderP and Skip) and finally Trim with
// 0, so that the data's count becomes the cursor position. Every block
// carries DataPad() spare bytes after its count, which Trim zero-fills: a
// reader that runs past the end of the text meets zero bytes inside the
// block. Nothing checks bounds; callers size the block beforehand.
#pragma once

#include "System/Memory_y.h"
#include "System/StreamInterfaces_y.h"

// The most bytes one character takes in any known encoding: the encodings
// table installs the function that answers it with SetEncodingMaxFunction.
// Until then the answer is the widest of the built-in encodings: UTF-8's 3
// bytes per code unit (UTF-16 takes 2, binary 1). Answers the function
// installed before.
using TyEncodingMaxFunction = Int64 (*)();
TyEncodingMaxFunction SetEncodingMaxFunction(TyEncodingMaxFunction Function) noexcept;
Int64 EncodingMaxBytesPerChar();

// The spare bytes after every CyData: 8 x EncodingMaxBytesPerChar(), fixed
// at the first call (the first CyData), so the encodings table installs its
// function before any data is made.
Int64 DataPad();

struct IyData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F87F3DF5-C064-497F-AECF-9A2CADB00363}");
  // Sets the count (0 .. the count of creation) and zero-fills the pad from
  // getP + Count on.
  virtual void Trim(Int64 Count) = 0;
  // Start of the block, stable for the life of the object.
  virtual uint8_t* getP() = 0;
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyData);

class CyData final : public CyObject, public virtual IyData {
 public:
  // Allocates Count + DataPad() bytes, uninitialised, and sets the count to
  // Count. Exhausted memory ends the process with "Out of Memory".
  explicit CyData(Int64 Count);

  void Trim(Int64 Count) override;
  uint8_t* getP() override { return _P; }
  Int64 getCount() override { return _Count; }

 protected:
  ~CyData() override = default;

 private:
  Ref<IyMemoryFixed> _MemoryFixed;
  uint8_t* _P;
  Int64 _Count;
};

struct IyDataBuilder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9E587D28-6EF4-4084-8A6C-FD2B738A81AB}");
  // Advances the cursor after the caller wrote Count bytes at getBuilderP.
  virtual void Skip(Int64 Count) = 0;
  // Ends the data Count bytes before the cursor; the cursor stays.
  virtual void Trim(Int64 Count) = 0;
  // Copies Count bytes from P to the cursor and advances it.
  virtual void Write(const void* P, Int64 Count) = 0;
  // Write, then the newline bytes of the builder.
  virtual void WriteLine(const void* P, Int64 Count) = 0;
  // Fills the room from the stream until its Read answers 0.
  virtual void Write(const Ref<IyInputStream>& InputStream) = 0;
  // The data's start plus the cursor.
  virtual uint8_t* getBuilderP() = 0;
  // Room left: the data's count minus the cursor.
  virtual Int64 getBuilderCount() = 0;
};
Y_REGISTER_INTERFACE(IyDataBuilder);

class CyDataBuilder final : public CyObject, public virtual IyDataBuilder {
 public:
  // NLP and NLCount are the newline bytes that WriteLine appends; they are
  // not copied: the creator keeps them alive while the builder is used.
  CyDataBuilder(Ref<IyData> Data, const void* NLP, Int64 NLCount);
  explicit CyDataBuilder(Ref<IyData> Data) : CyDataBuilder(std::move(Data), nullptr, 0) {}

  void Skip(Int64 Count) override { _Builder += Count; }
  void Trim(Int64 Count) override { _Data->Trim(_Builder - Count); }
  void Write(const void* P, Int64 Count) override;
  void WriteLine(const void* P, Int64 Count) override;
  void Write(const Ref<IyInputStream>& InputStream) override;
  uint8_t* getBuilderP() override { return _Data->getP() + _Builder; }
  Int64 getBuilderCount() override { return _Data->getCount() - _Builder; }

 protected:
  ~CyDataBuilder() override = default;

 private:
  Ref<IyData> _Data;
  Int64 _Builder = 0;
  const void* _NLP;
  Int64 _NLCount;
};
