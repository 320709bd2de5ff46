// Named parameters that fill the {{name}} placeholders of a UTF-16 text
// template. Values are blobs of UTF-16LE bytes of any size; a translation
// is one buffered stream that reads the template's literal pieces and the
// values in turn, without copying the values. Names are sorted, unique and
// case-sensitive. A placeholder with an unknown name disappears; an
// unclosed "{{" stays as literal text.
#pragma once

#include <map>

#include "System/Data_y.h"
#include "Text/Blob_y.h"

struct IyParameters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{04ACA519-3658-48B5-823E-C596A4CA38B9}");
  // Replaces the value of a name already present.
  virtual void Add(StringView Name, const Ref<IyBlob>& Blob) = 0;
  virtual void Add(StringView Name, StringView Value) = 0;
  // The data's bytes taken as UTF-16LE, translated into a new data block.
  virtual Ref<IyData> Translate(const Ref<IyData>& DataDecoded) = 0;
  // The whole input taken as UTF-16LE (an odd last byte is dropped).
  virtual Ref<IyBufferedInputStream> Translate(const Ref<IyInputStream>& InputStream) = 0;
  virtual Ref<IyBufferedInputStream> Translate(StringView Text) = 0;
  virtual Integer getCount() = 0;
  // By the 0-based index in name order.
  virtual String getNames(Integer Index) = 0;
  virtual Ref<IyBlob> getValues(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyParameters);

class CyParameters : public CyObject, public virtual IyParameters {
 public:
  void Add(StringView Name, const Ref<IyBlob>& Blob) override;
  void Add(StringView Name, StringView Value) override;
  Ref<IyData> Translate(const Ref<IyData>& DataDecoded) override;
  Ref<IyBufferedInputStream> Translate(const Ref<IyInputStream>& InputStream) override;
  Ref<IyBufferedInputStream> Translate(StringView Text) override;
  Integer getCount() override { return static_cast<Integer>(_Parameters.size()); }
  String getNames(Integer Index) override;
  Ref<IyBlob> getValues(Integer Index) override;

 private:
  std::map<String, Ref<IyBlob>>::iterator At(Integer Index);
  std::map<String, Ref<IyBlob>> _Parameters;
};
