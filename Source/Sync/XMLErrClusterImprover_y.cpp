#include "Sync/XMLErrClusterImprover_y.h"

#include "Markup/MarkupDocument_xI.h"
#include "XMLProcessor/XMLErrImprovers_y.h"

namespace {

bool LiesIn(const Ref<IyURL>& URL, const Ref<IyXMLErr>& XMLErr) {
  try {
    return URL && URL->IsSameAsObject(New<CyURL>(XMLErr->getLocation()->getURL()));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

Ref<IyXMLErrCluster> ImproveXMLErrCluster(const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype,
                                          const Ref<IxTextItems>& TextItems,
                                          const Ref<IyXMLErrCluster>& XMLErrCluster) {
  Ref<IyXMLErrCluster> Result = New<CyXMLErrCluster>();
  Ref<IyXMLErrImprovers> Table = XMLErrImproversInstance();
  for (Integer I = 0; I < XMLErrCluster->getCount(); ++I) {
    Ref<IyXMLErrs> XMLErrs = XMLErrCluster->getXMLErrs(I);
    Ref<IyXMLErrList> List = New<CyXMLErrList>();
    for (Integer J = 0; J < XMLErrs->getCount(); ++J) {
      Ref<IyXMLErr> XMLErr = XMLErrs->getXMLErr(J);
      List->InsertAtEnd(LiesIn(URL, XMLErr) ? Table->Improve(Filetype, TextItems, XMLErr) : XMLErr);
    }
    Result->Add(New<CyXMLErrs>(List, u""));
  }
  return Result;
}

Ref<IyXMLErrCluster> CyXMLErrClusterImprover::Improve(TxEditor& Editor, const Ref<IyXMLErrCluster>& XMLErrCluster) {
  return ImproveXMLErrCluster(Editor.getURL(), Editor.getMarkupDocument()->getFiletype(), Editor.getTextItems(),
                              XMLErrCluster);
}

Ref<IyXMLErrClusterImprover> XMLErrClusterImproverInstance() {
  static const Ref<IyXMLErrClusterImprover> Instance = New<CyXMLErrClusterImprover>();
  return Instance;
}
