// Raw heap blocks behind interfaces, so that containers and buffers can share
// a block by reference and free it with the last reference.
//
// CyMemory is resizable: its capacity is the smallest power of two not below
// the byte count last asked for, so a container that asks for its exact size
// after every insertion moves its block only O(log n) times. CyMemoryFixed
// holds a block whose size is fixed at construction. Neither knows what the
// bytes mean and neither initialises them: callers write before they read.
// Neither takes a lock; an object is used by one thread at a time.
#pragma once

#include "System/Object_y.h"

struct IyMemory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E64579C3-86F3-4685-98FC-8BC13159D9E1}");
  // Records NewByteCount and resizes the block to the smallest power of two
  // not below it (0 frees the block), keeping the bytes that fit. Answers
  // NewByteCount. The block may move: take getP again after every call.
  virtual Int64 AllocateBytes(Int64 NewByteCount) = 0;
  // Start of the block; nil while the byte count is 0.
  virtual void* getP() = 0;
  // The byte count last asked for.
  virtual Int64 getByteCount() = 0;
};
Y_REGISTER_INTERFACE(IyMemory);

class CyMemory final : public CyObject, public virtual IyMemory {
 public:
  // The largest byte count whose power-of-two capacity is representable.
  static constexpr Int64 MaxByteCount = Int64(1) << 62;

  CyMemory() noexcept = default;

  // A request below 0 or above MaxByteCount raises std::bad_array_new_length
  // and a failed reallocation std::bad_alloc; the block, its byte count and
  // its capacity then stay as they were.
  Int64 AllocateBytes(Int64 NewByteCount) override;
  void* getP() override { return _P; }
  Int64 getByteCount() override { return _ByteCount; }
  // The capacity held: 0, or the smallest power of two not below the byte
  // count.
  Int64 getByteSize() const noexcept { return _ByteSize; }

  // The smallest power of two not below Count; 0 for 0.
  static Int64 CapacityFor(Int64 Count) noexcept;

 protected:
  ~CyMemory() override;

 private:
  void* _P = nullptr;
  Int64 _ByteCount = 0;
  Int64 _ByteSize = 0;
};

struct IyMemoryFixed : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8F4AB8C9-6397-440A-8770-FB0E80C8F762}");
  // Start of the block, stable for the life of the object.
  virtual void* getP() = 0;
  // The byte count of construction.
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyMemoryFixed);

class CyMemoryFixed final : public CyObject, public virtual IyMemoryFixed {
 public:
  // Allocates exactly Count bytes, uninitialised. When the block cannot be
  // allocated the process ends through CyTerminator::OutOfMemory; a negative
  // Count raises std::bad_array_new_length.
  explicit CyMemoryFixed(Int64 Count);

  void* getP() override { return _P; }
  Int64 getCount() override { return _Count; }

 protected:
  ~CyMemoryFixed() override;

 private:
  void* _P = nullptr;
  Int64 _Count = 0;
};
