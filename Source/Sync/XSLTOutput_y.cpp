#include "Sync/XSLTOutput_y.h"

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/MIMETypes_y.h"
#include "IO/RewindableInputSource_y.h"

namespace {

String XSLTOutputXMLEntry(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  if (Filetype && Filetype->getID() == idXML && Footprint && Footprint->getHasHTMLRootElement())
    return MIMEToFileExt(u"text/html", u".htm");
  return MIMEToFileExt(u"text/xml", u".xml");
}

}  // namespace

String XSLTOutputExtension(const Ref<IyFiletype>& Filetype, StringView Method) {
  if (Method == u"html") return MIMEToFileExt(u"text/html", u".htm");
  if (Method == u"json") return MIMEToFileExt(u"application/json", u".json");
  if (Method == u"text") return MIMEToFileExt(u"text/plain", u".txt");
  if (Method == u"xml") return XSLTOutputXMLEntry(Filetype);
  switch (Filetype ? Filetype->getID() : idBinary) {
    case idDTD:
      return MIMEToFileExt(u"application/xml-dtd", u".dtd");
    case idHTML:
      return MIMEToFileExt(u"text/html", u".htm");
    case idJSON:
      return MIMEToFileExt(u"application/json", u".json");
    case idRelaxNCSchema:
      return MIMEToFileExt(u"application/relax-ng-compact-syntax", u".rnc");
    case idText:
      return MIMEToFileExt(u"text/plain", u".txt");
    case idXML:
      return XSLTOutputXMLEntry(Filetype);
    case idBinary:
      break;
  }
  // A binary result of no known method: a neutral extension, never one that
  // claims a kind the result does not have.
  return u".bin";
}

void XSLTOutputFileName(StringView Method, bool OutputSave, String& OutputURL,
                        const Ref<IyRewindableInputStream>& OutputStream, Ref<IyFiletype>& Filetype) {
  OutputStream->Rewind();
  Filetype = CyFiletypeDetector::DetectInEncodedFull(
      New<CyRewindableInputSource>(PlaceholderFileURL(), false, OutputStream, StringView()));
  Ref<IyURL> Target;
  if (OutputSave) {
    Target = New<CyURL>(OutputURL);
  } else {
    const Ref<IyURL> Stylesheet = New<CyURL>(OutputURL);
    Target = New<CyURL>(TempURL(false) + u"%5B" + Stylesheet->getParts({urlFileName, urlFileExt}) + u".output%5D" +
                        XSLTOutputExtension(Filetype, Method));
  }
  // Saved as documents are saved: a write that fails keeps the old file.
  SaveThroughFileSystem(Target, nullptr, [&](const Ref<IyOutputStream>& Out) {
    OutputStream->Rewind();
    New<CyStreamPump>()->Pump(OutputStream, Out);
  });
  OutputURL = Target->getToStr();
}
