// One parse or validation error as the MSXML engine reports it, or a message
// that another processor builds in the same shape. The engine's records are
// made elsewhere; the error model turns them into its own messages.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "XML/XMLAddress_y.h"

enum TyMSXMLErrorSeverity : uint8_t { sevError, sevInfo, sevSuccess, sevWarning };

struct IyMSXMLError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{89191D89-6A8C-460F-A26F-FB566EBB44C6}");
  // 1-based; -1 when unknown.
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual String getReason() = 0;
  virtual String getReasonDoc() = 0;
  virtual String getReasonID() = 0;
  virtual Ref<IyFastStringList> getReasonParameters() = 0;
  virtual TyMSXMLErrorSeverity getSeverity() = 0;
  // The URL text of the document the error is in.
  virtual String getURL() = 0;
  // The offending node's address (nil when unknown) and XPath.
  virtual Ref<IyXMLAddress> getXMLAddressWithText() = 0;
  virtual String getXPath() = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLError);
