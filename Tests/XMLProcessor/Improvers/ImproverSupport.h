// Helpers of the error-improver tests: a real document (written to a file so
// that its kind and footprint are detected as on load, and loaded into a
// line store as the editor holds it) and errors reported on it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "IO/URL_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLProcessor/XMLErrImprovers_y.h"

struct TyErrDocument {
  Ref<IyURL> URL;
  Ref<IyFiletype> Filetype;
  Ref<IxTextList> Lines;
  Ref<IxTextItems> TextItems;
};

// Text with "\n" line ends, written with NL in their place (and so loaded
// with them).
inline TyErrDocument LoadErrDocument(const TyTempFolder& Dir, const std::string& Name, const std::string& Text,
                                     const std::string& NL = "\n") {
  std::string Written;
  for (char C : Text) Written += C == '\n' ? NL : std::string(1, C);
  const std::string Path = (Dir / Name).string();
  std::ofstream(Path, std::ios::binary) << Written;
  TyErrDocument D;
  D.URL = New<CyURL>(UTF8ToCharStrict("file://" + Path));
  D.Filetype = CyFiletypeDetector::DetectInEncodedFull(D.URL);
  D.Lines = New<TxTextList>();
  String LoadedNL;
  D.Lines->LoadFromText__PARALLEL__(UTF8ToCharStrict(Written), LoadedNL);
  D.TextItems = D.Lines->getTextItems();
  return D;
}

inline Ref<IyFastStringList> ErrParameters(std::initializer_list<const char16_t*> Values) {
  Ref<IyFastStringList> L = New<CyFastStringList>();
  for (const char16_t* V : Values) L->InsertAtEnd(V);
  return L;
}

inline Ref<IyXMLErr> ReportedErr(const TyErrDocument& D, StringView ReasonID, Integer Line, Integer Linepos,
                                 const Ref<IyFastStringList>& Parameters = nullptr, Integer Offset = -1) {
  Ref<IyXMLLocation> At = New<CyXMLLocation>(D.URL, Line, Linepos, -1, -1);
  At->setOffset(Offset);
  return New<CyXMLErr>(New<CyProcessorInfo>(u"P", u"P 1"), At, u"Reported", u"doc", ReasonID, Parameters, errError);
}

// "L.C-L2.C2" of an error's span.
inline std::string SpanOf(const Ref<IyXMLErr>& E) {
  Ref<IyXMLLocation> L = E->getLocation();
  return std::to_string(L->getLine()) + "." + std::to_string(L->getLinepos()) + "-" + std::to_string(L->getLine2()) +
         "." + std::to_string(L->getLinepos2());
}
