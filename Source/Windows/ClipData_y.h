// Clip data: the texts and URLs a drag of the system carries.
#pragma once

#include "System/Object_y.h"

struct IyClipData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6D2B8F41-C3A7-4E05-9B1D-58E2A7F0C396}");
  // A string: kept as text, and as a URL too when it is one.
  virtual void Add(const String& Text) = 0;
  // A string kept as text only.
  virtual void AddText(const String& Text) = 0;
  // The first text (empty when none).
  virtual String getText() = 0;
  virtual TyArrayOfString getURLs() = 0;
  virtual bool getIsEmpty() = 0;
};
Y_REGISTER_INTERFACE(IyClipData);

class CyClipData final : public CyObject, public virtual IyClipData {
 public:
  void Add(const String& Text) override;
  void AddText(const String& Text) override { _Text.push_back(Text); }
  String getText() override { return _Text.empty() ? String() : _Text.front(); }
  TyArrayOfString getURLs() override { return _URLs; }
  bool getIsEmpty() override { return getText().empty() && _URLs.empty(); }

 private:
  TyArrayOfString _Text;
  TyArrayOfString _URLs;
};
