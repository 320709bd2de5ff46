// Small reference-counted lists that the error model and node addresses hand
// out and share: texts (the parameters of a message's reason) and integers
// (the child indexes of a node address). Indexes count from 0; an index
// outside 0 .. getCount - 1 raises an assertion failure.
#pragma once

#include <vector>

#include "System/Object_y.h"

struct IyXMLStringList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B947D121-3960-4BF9-900F-7716DCE0BE50}");
  virtual void InsertAtEnd(StringView Value) = 0;
  // Keeps the first Count texts (none for 0 or less).
  virtual void Clear(Integer Count = 0) = 0;
  virtual Integer getCount() = 0;
  virtual String getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, StringView Value) = 0;
  // Every text followed by Separator, the last one included.
  virtual String getText(StringView Separator) = 0;
};
Y_REGISTER_INTERFACE(IyXMLStringList);

class CyXMLStringList final : public CyObject, public virtual IyXMLStringList {
 public:
  CyXMLStringList() = default;
  explicit CyXMLStringList(std::vector<String> Values) : _Values(std::move(Values)) {}

  void InsertAtEnd(StringView Value) override;
  void Clear(Integer Count = 0) override;
  Integer getCount() override;
  String getValues(Integer Index) override;
  void setValues(Integer Index, StringView Value) override;
  String getText(StringView Separator) override;
  // getText with the separator ", ".
  String getToStr() override;

 private:
  std::vector<String> _Values;
};

struct IyXMLIntegerList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{AAC027B5-C0FF-4D78-8605-49821D2412B6}");
  virtual void InsertAtEnd(Integer Value) = 0;
  virtual Integer getCount() = 0;
  virtual Integer getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, Integer Value) = 0;
};
Y_REGISTER_INTERFACE(IyXMLIntegerList);

class CyXMLIntegerList final : public CyObject, public virtual IyXMLIntegerList {
 public:
  CyXMLIntegerList() = default;
  explicit CyXMLIntegerList(std::vector<Integer> Values) : _Values(std::move(Values)) {}

  void InsertAtEnd(Integer Value) override;
  Integer getCount() override;
  Integer getValues(Integer Index) override;
  void setValues(Integer Index, Integer Value) override;
  // The values in decimal joined by ", ".
  String getToStr() override;

 private:
  std::vector<Integer> _Values;
};
