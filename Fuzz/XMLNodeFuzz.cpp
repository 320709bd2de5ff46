// The node tree's analysis of a caret: an element whose tags, attributes and
// children carry spans read from the input (ordered, overlapping, missing or
// backwards, as a half-typed document gives them) is asked about every caret
// of a small grid. The answers stay among the element's own nodes.
#include "FuzzSupport.h"
#include "XML/XMLNode_xT.h"

namespace {

struct TyReader {
  const uint8_t* Data;
  size_t Size;
  // -1 .. Range - 2 from the next byte (0 when the input is used up).
  Integer Next(Integer Range) {
    const Integer B = Size > 0 ? (--Size, *Data++) : 0;
    return B % Range - 1;
  }
};

void SetSpans(const Ref<IxXMLNode>& N, TxXMLNodeHitType Hit, TyReader& R) {
  N->UpdateHeadInfo(Hit, R.Next(24), R.Next(5), R.Next(24), R.Next(5), R.Next(24), R.Next(5));
  N->UpdateTailInfo(Hit, R.Next(24), R.Next(5), R.Next(24), R.Next(5), R.Next(24), R.Next(5));
}

bool IsAttributeOf(const Ref<TxXMLNode>& E, const Ref<IxXMLNode>& A) {
  for (Integer I = 1; I <= E->getAttributes()->getCount(); ++I)
    if (E->getAttributes()->getAttributes(I).get() == A.get()) return true;
  return false;
}

}  // namespace

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TyReader R{Data, Size};
  const Ref<TxXMLNode> E = New<TxXMLNode>(u"p:a", u"", 0);
  E->setType_(xmlTypeELEMENT);
  SetSpans(E, hitStructureOpenTag, R);
  if (R.Next(3) >= 0) SetSpans(E, hitStructureCloseTag, R);
  const Integer AttributeCount = R.Next(6) + 1;
  for (Integer I = 0; I < AttributeCount; ++I) {
    E->getAttributes()->InsertAtEnd();
    const Ref<IxXMLNode> A = E->getAttributes()->getLast();
    A->setName(I % 2 ? u"b" : u"x:c");
    A->setValue(u"v");
    A->setQValue(R.Next(4));
    SetSpans(A, hitStructureOpenTag, R);
    SetSpans(A, hitStructureCloseTag, R);
  }
  const Integer ChildCount = R.Next(5) + 1;
  for (Integer I = 0; I < ChildCount; ++I) {
    const Ref<TxXMLNode> C = New<TxXMLNode>(u"t", u"", 0);
    const bool Text = R.Next(3) > 0;
    C->setType_(Text ? xmlTypeTEXT : xmlTypeELEMENT);
    if (Text) {
      C->UpdateHeadInfo(hitText, R.Next(24), R.Next(5), R.Next(24), R.Next(5));
      C->UpdateTailInfo(hitText, R.Next(24), R.Next(5), R.Next(24), R.Next(5));
    } else {
      SetSpans(C, hitStructureOpenTag, R);
    }
    E->getElements()->InsertAtEnd(Ref<IxXMLNode>(C));
  }
  for (Integer L = -1; L <= 4; ++L) {
    for (Integer C = -1; C <= 23; ++C) {
      Ref<IxXMLNode> Attribute;
      TxXMLParts Parts = 0;
      E->Analyse(C, L, Attribute, Parts);
      FUZZ_CHECK(!Attribute || IsAttributeOf(E, Attribute));
      Ref<IxXMLNode> One;
      const TxXMLPart Part = E->Analyse(C, L, One);
      FUZZ_CHECK(Part >= xmlInvalid && Part < 32);
      FUZZ_CHECK(!One || IsAttributeOf(E, One));
      for (TxXMLNodeHitType Hit : {hitNoStructureNoText, hitStructureOpenTag, hitStructureCloseTag, hitText}) {
        const Integer Side = E->Compare(Hit, C, L);
        FUZZ_CHECK(-1 <= Side && Side <= 1);
      }
      Ref<IxXMLNode> Found;
      TxXMLNodeHitType Hit = hitNoStructureNoText;
      if (E->Find(C, L, false, Found, Hit)) FUZZ_CHECK(Found != nullptr);
      FuzzRun([&] { E->Find(C, L, true, Found, Hit); });
    }
  }
  return 0;
}
