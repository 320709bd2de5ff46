#include "XML/XMLErrCluster_y.h"

#include "System/Exceptions_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertErrsIndex = 14;

void CyXMLErrCluster::Add(StringView Description, const Ref<IyXMLErr>& XMLErr) {
  Ref<IyXMLErrs> One = New<CyXMLErrs>(XMLErr);
  One->setDescription(Description);
  Add(One);
}

void CyXMLErrCluster::Add(const Ref<IyXMLErrs>& XMLErrs) { _XMLErrCluster.push_back(New<CyXMLErrsMaxCount>(XMLErrs)); }

Ref<IyXMLErrs> CyXMLErrCluster::getXMLErrs(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XML\\XMLErrCluster_y", AssertErrsIndex);
  return _XMLErrCluster[static_cast<size_t>(Index)];
}
