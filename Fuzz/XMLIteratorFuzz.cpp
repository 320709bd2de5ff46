// The head iterator over arbitrary markup: it never fails, always ends,
// every location it hands out lies inside the text, and the expansion of
// references keeps one source span per character.
#include <algorithm>

#include "FuzzSupport.h"
#include "XML/XMLIterator_y.h"

namespace {

Integer Lines = 0, Widest = 0;

void CheckLocation(const TyLocation& L) {
  for (auto [Line, Linepos] : {std::pair{L.Line, L.Linepos}, std::pair{L.Line2, L.Linepos2}}) {
    if (Line == -1) continue;
    FUZZ_CHECK(1 <= Line && Line <= Lines);
    FUZZ_CHECK(Linepos == -1 || (1 <= Linepos && Linepos <= Widest + 2));
  }
}

// A whole span: both ends set, the head not after the tail.
void CheckSpan(const TyLocation& L) {
  CheckLocation(L);
  if (L.Line == -1 && L.Line2 == -1) return;
  FUZZ_CHECK(L.Line != -1 && L.Line2 != -1);
  FUZZ_CHECK(L.Line < L.Line2 || (L.Line == L.Line2 && L.Linepos <= L.Linepos2));
}

}  // namespace

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzText(Data, Size);
  Lines = 1;
  Widest = 0;
  Integer Width = 0;
  for (Char C : Text) {
    if (C == u'\n' || C == u'\r' || C == u'\0') {  // the line iterator's line ends
      ++Lines;
      Width = 0;
    } else {
      Widest = std::max(Widest, ++Width);
    }
  }
  FUZZ_CHECK(FuzzRun([&] {
    Ref<IyXMLIterator> It = New<CyXMLIterator>(New<CyInputStreamLineIterator>(New<CyStringBufferedInputStream>(Text)));
    const Integer Start = It->DataStartsAtLine();
    FUZZ_CHECK(Start == -1 || (1 <= Start && Start <= Lines));
    size_t Nodes = 0;
    while (!It->IsDone()) {
      FUZZ_CHECK(++Nodes <= Text.size() + 1);
      const PyNode N = It->CurrentNode();
      FUZZ_CHECK(N != nullptr && N->Type_ != ntInvalid);
      CheckLocation(N->Location);
      CheckLocation(N->NameLocation);
      for (const TyAttribute& A : N->Attributes) {
        CheckLocation(A.NameLocation);
        CheckSpan(A.ValueLocation);
        for (const TyAttributePart& P : A.ValueParts) CheckSpan(P.TextLocation);
        It->GetAttributeValue(A.Name.QName);
      }
      It->Next();
    }
  }));
  // References in one raw value.
  if (Text.size() < 4096) {
    FuzzRun([&] {
      const std::map<String, String> Entities{{u"e", u"&e;&e;"}, {u"a", u"<&#x41;>"}};
      const CyXMLIterator::TyExpansion X = CyXMLIterator::ExpandReferences(Text, &Entities);
      FUZZ_CHECK(X.Start.size() == X.Text.size() && X.End.size() == X.Text.size());
      for (size_t I = 0; I < X.Text.size(); ++I)
        FUZZ_CHECK(0 <= X.Start[I] && X.Start[I] < X.End[I] && X.End[I] <= Integer(Text.size()));
    });
  }
  return 0;
}
