// The most-recently-used string lists: a history kept inside a string list
// that belongs to the settings (the find texts, the URLs opened, the
// documents closed). The newest row comes first, no two rows share a key
// (compared case-sensitively in the key column) and there are at most
// MaxCount rows. The object owns no storage: callers wrap the settings'
// list for one operation and the settings persist it.
//
// Rename writes the key column of the row it finds (the column it looked
// the key up in), so lists keyed on another column than 0 rename their key
// and not another column. Main thread only.
#pragma once

#include "Collections/StringList_y.h"

struct IyStringUsage : virtual IyStringContainer {
  static constexpr TGUID IID = MakeGUID("{6E0B4D28-3A91-4C57-8F2E-B1D7C5A09E43}");
  // Makes Value (one string per column) the newest row: a row with the same
  // key goes first, then the oldest rows down to MaxCount - 1.
  virtual void Insert(TyOpenArray<String> Value) = 0;
  // The key column of the row whose key is OldValue becomes NewValue.
  virtual void Rename(StringView OldValue, StringView NewValue) = 0;
  virtual void Clear() = 0;
  virtual bool Find(StringView Value, Integer& Where) = 0;
  virtual bool Find(StringView Value) = 0;
  virtual Integer getCount0() = 0;
  virtual Integer getCount1() = 0;
  virtual String getValue(Integer Index0, Integer Index1) = 0;
};
Y_REGISTER_INTERFACE(IyStringUsage);

class CyStringUsage final : public CyStringContainer, public virtual IyStringUsage {
 public:
  CyStringUsage(Integer MaxCount, const Ref<IyStringList>& StringList, Integer ID);
  void Insert(TyOpenArray<String> Value) override;
  void Rename(StringView OldValue, StringView NewValue) override;
  void Clear() override { _StringList->Clear(0); }
  bool Find(StringView Value, Integer& Where) override { return _StringList->Find(Value, Where, _ID); }
  bool Find(StringView Value) override { return _StringList->Find(Value, _ID); }
  Integer getCount0() override { return _StringList->getCount0(); }
  Integer getCount1() override { return _StringList->getCount1(); }
  String getValue(Integer Index0, Integer Index1) override { return _StringList->getValueByIndex(Index0, Index1); }

 private:
  Integer _ID;
  Integer _MaxCount;
  Ref<IyStringList> _StringList;
};
