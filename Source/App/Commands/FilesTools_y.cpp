// Table conversions, document tools and markers.
#include "App/Commands/Files_y.h"

void TxFiles::ConvertCSVToXML(TyModel*) {}
void TxFiles::ConvertCSVToXML(const Ref<IyImportCSVScenario>&, const Ref<IyURL>&) {}
void TxFiles::ConvertCSVToXML(StringView, const Ref<IyURL>&) {}
void TxFiles::ConvertExcelToXML(TyModel*) {}
void TxFiles::ConvertExcelToXML(const Ref<IyImportExcelScenario>&, const Ref<IyURL>&) {}
void TxFiles::ConvertExcelToXML(StringView, const Ref<IyURL>&) {}
bool TxFiles::CanCheckWellformedness() { return false; }
void TxFiles::CheckWellformedness() {}
bool TxFiles::CanValidate() { return false; }
void TxFiles::Validate() {}
bool TxFiles::CanValidateAll() { return false; }
void TxFiles::ValidateAll() {}
bool TxFiles::CanValidateURL(const Ref<IyURL>&) { return false; }
void TxFiles::ValidateURL(const Ref<IyURL>&) {}
bool TxFiles::CanXSLTransform() { return false; }
void TxFiles::XSLTransform() {}
bool TxFiles::CanSetupXSLTransformation() { return false; }
void TxFiles::SetupXSLTransformation() {}
bool TxFiles::CanFormatAll() { return false; }
void TxFiles::FormatAll() {}
bool TxFiles::CanOpenSchemaViewerDialog() { return false; }
void TxFiles::OpenSchemaViewerDialog() {}
void TxFiles::CreateMarker(StringView, const Ref<IyXMLLocation>&, bool, const Ref<IyXMLErr>&, Ref<IyGUID>&) {}
void TxFiles::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) {}
void TxFiles::CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) {}
void TxFiles::DestroyAllMarkers(StringView) {}
void TxFiles::UpdateFiletypeAfterChangeInSettings() {}
bool TxFiles::CanConvertCSVToXML() { return false; }
bool TxFiles::CanConvertExcelToXML() { return false; }
