// CyGUID: an immutable 128-bit globally unique identifier, and
// NewGUIDString, the text of a new one. The text form is the 38-character
// braced upper-case form {F9094399-D8CB-4005-B38D-45FA98AFCC81}; GUID
// objects order as their texts do, so they serve as keys of ordered
// containers.
#pragma once

#include "System/Object_y.h"

struct IyGUID : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F9094399-D8CB-4005-B38D-45FA98AFCC81}");
  virtual TGUID getGUID() = 0;
};
Y_REGISTER_INTERFACE(IyGUID);

class CyGUID : public CyObject, public virtual IyGUID {
 public:
  // A newly generated (version 4, random) GUID.
  CyGUID();
  explicit CyGUID(const TGUID& GUID) : _GUID(GUID) {}
  // Raises EConvertError "'%s' is not a valid GUID value" for any text that
  // is not in the braced form (digits of either case).
  explicit CyGUID(StringView GUID);
  explicit CyGUID(const char16_t* GUID) : CyGUID(StringView(GUID)) {}

  TGUID getGUID() override { return _GUID; }
  String getToStr() override;
  // D1, D2, D3 and the bytes of D4 as unsigned numbers; for an object that
  // is no GUID the identity order of the root object. Never raises.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  TGUID _GUID;
};

// The source of the random bits of new GUIDs: the platform registers one at
// start-up (Platform/Random). FillRandom fills all Count bytes or raises.
class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  virtual void FillRandom(void* P, size_t Count) = 0;
};
// Registers Source (nil: none); answers the source registered before.
IRandomSource* SetRandomSource(IRandomSource* Source) noexcept;

// A new version-4 GUID from the registered random source; raises
// QuillException when none is registered.
TGUID NewGUID();
String NewGUIDString();
String GUIDToString(const TGUID& GUID);
// False for a text that is not in the braced form.
bool TryStringToGUID(StringView S, TGUID& GUID);
