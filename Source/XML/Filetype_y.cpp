#include "XML/Filetype_y.h"

#include "IO/FiletypeByFileExt_y.h"
#include "XML/EncodingDetector_y.h"

Ref<IyFiletype> CyFiletypeDetector::DetectInEncodedFull(const Ref<IyRewindableInputSource>& RewindableInputSource) {
  const Ref<IyURL> URL = RewindableInputSource->getURL();
  const Ref<IyRewindableInputStream> Stream = RewindableInputSource->getRewindableInputStream();
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  CyEncodingDetector::DetectEncodingAndSkipBOM(URL, Stream, BOM, Encoding, EncodingFixed);
  Stream->Rewind();
  TyFiletypeID ID = idXML;
  if (CyFiletypeByFileExt::IsBinary(URL)) ID = idBinary;
  else if (CyFiletypeByFileExt::IsDTD(URL)) ID = idDTD;
  else if (CyFiletypeByFileExt::IsJSON(URL)) ID = idJSON;
  else if (CyFiletypeByFileExt::IsRelaxNCSchema(URL)) ID = idRelaxNCSchema;
  return New<CyFiletype>(URL, RewindableInputSource->getURLIsReal(), ID, BOM, Encoding);
}

Ref<IyFiletype> CyFiletypeDetector::Binary(const Ref<IyURL>& URL) {
  return New<CyFiletype>(URL, true, idBinary, idnXMLFile, idsXMLFileWithoutSchema, false,
                         Ref<IyEncoding>(New<CyBinaryEncoding>()), false, 2,
                         Ref<IyXMLFootprint>(New<CyXMLFootprint>()));
}
