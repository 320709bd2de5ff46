// The cluster improver: every error of a validation result that lies in the
// document being edited is moved onto its token through the error-key
// table, against the editor's lines as they are now; errors of other files
// (an included schema, an imported stylesheet) and errors whose URL text is
// no valid URL pass unchanged.
//
// The result is a new cluster with as many lists, each with as many errors
// in the same order, as the given one (which is not changed); each list
// comes back with an empty description, empty lists included. Main thread
// only.
#pragma once

#include "Editor/Editor_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErrCluster_y.h"

struct IyXMLErrClusterImprover : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{924641F8-1A77-4FEF-BD2C-07E5F76D90E6}");
  virtual Ref<IyXMLErrCluster> Improve(TxEditor& Editor, const Ref<IyXMLErrCluster>& XMLErrCluster) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrClusterImprover);

class CyXMLErrClusterImprover final : public CyObject, public virtual IyXMLErrClusterImprover {
 public:
  Ref<IyXMLErrCluster> Improve(TxEditor& Editor, const Ref<IyXMLErrCluster>& XMLErrCluster) override;
};

// The process-wide cluster improver, made on first use.
Ref<IyXMLErrClusterImprover> XMLErrClusterImproverInstance();

// The same walk over a document given by its URL, file type and lines (the
// editor's parts): what the editor form calls.
Ref<IyXMLErrCluster> ImproveXMLErrCluster(const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype,
                                          const Ref<IxTextItems>& TextItems, const Ref<IyXMLErrCluster>& XMLErrCluster);
