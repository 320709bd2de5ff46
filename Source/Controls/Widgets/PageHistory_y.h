// The page history: the order in which the pages of a page control were
// shown, so the user can step back and forward through them and the most
// recently shown pages can be listed first. It holds page GUIDs only.
//
// Two lists: `_Prev` (the pages to go back to, the nearest last) and
// `_Next` (the active page last, before it the pages to go forward to, the
// nearest just before the active one). `_Prev` followed by `_Next` lists
// every remembered page once, least recently used first. `PageGUIDs`[0] is
// the active page, then the forward pages nearest first, then the back
// pages nearest first. Stepping with nothing to take does nothing.
#pragma once

#include <vector>

#include "System/Object_y.h"

struct IyPageHistory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E7C2A-94D1-4F6B-8A3E-C17D2B9F4E60}");
  virtual void Activate(StringView PageGUID) = 0;
  virtual void Remove(StringView PageGUID) = 0;
  virtual void MovePrev() = 0;
  virtual void MoveNext() = 0;
  virtual Integer getCount() = 0;
  virtual String getPageGUIDs(Integer Index) = 0;
  virtual String getActivePageGUID() = 0;
  virtual bool getCanMovePrev() = 0;
  virtual bool getCanMoveNext() = 0;
};
Y_REGISTER_INTERFACE(IyPageHistory);

class CyPageHistory : public CyObject, public virtual IyPageHistory {
 public:
  void Activate(StringView PageGUID) override;
  void Remove(StringView PageGUID) override;
  void MovePrev() override;
  void MoveNext() override;
  Integer getCount() override { return static_cast<Integer>(_Prev.size() + _Next.size()); }
  String getPageGUIDs(Integer Index) override;
  String getActivePageGUID() override { return _Next.empty() ? String() : _Next.back(); }
  bool getCanMovePrev() override { return !_Prev.empty(); }
  bool getCanMoveNext() override { return _Next.size() > 1; }

 private:
  std::vector<String> _Prev, _Next;
};
