// The group of message lists that a run of several checks produces. Every
// list in it is shown through a cap of 100 messages; nothing is ever
// removed from a cluster.
#pragma once

#include <vector>

#include "XML/XMLErr_y.h"

struct IyXMLErrCluster : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8F86C86F-D7AF-43C7-9F25-039BA71CA4BE}");
  // A list of the one message with the caption Description.
  virtual void Add(StringView Description, const Ref<IyXMLErr>& XMLErr) = 0;
  virtual void Add(const Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Integer getCount() = 0;
  // The capped list at a 0-based index; outside 0 .. getCount - 1 an
  // assertion failure.
  virtual Ref<IyXMLErrs> getXMLErrs(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrCluster);

class CyXMLErrCluster final : public CyObject, public virtual IyXMLErrCluster {
 public:
  CyXMLErrCluster() = default;
  explicit CyXMLErrCluster(const Ref<IyXMLErrs>& XMLErrs) { Add(XMLErrs); }

  void Add(StringView Description, const Ref<IyXMLErr>& XMLErr) override;
  void Add(const Ref<IyXMLErrs>& XMLErrs) override;
  Integer getCount() override { return static_cast<Integer>(_XMLErrCluster.size()); }
  Ref<IyXMLErrs> getXMLErrs(Integer Index) override;

 private:
  std::vector<Ref<IyXMLErrs>> _XMLErrCluster;
};
