// The syntax file reader on arbitrary bytes: the bytes are loaded twice as
// a syntax file (from a blob, as the syntax manager does with a cached
// file). Both loads give the same answers; a syntax that is not valid
// answers no names; the name sets agree with each other. A valid syntax is
// then read whole through the items, the content-model automaton, the
// element lookups and the syntax view: each may refuse a damaged file with
// one of the system's errors carrying a message, never crash.
#include <algorithm>
#include <functional>
#include <vector>

#include "FuzzSupport.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLSyntax/XMLModel_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"
#include "XMLSyntax/XMLSyntaxView_y.h"

TAVRIX_FUZZ_AREAS(SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

namespace {

using TyNode = Ref<IXMLDOMNode>;
using TyNames = std::vector<String>;

// Upper bounds that keep one input's work small whatever the file holds.
constexpr int MaxDepth = 48;
constexpr int MaxSteps = 4000;

Ref<TxXMLSyntax> Load(const std::string& Bytes) {
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  Blob->Append(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<TxXMLSyntax>(Ref<IyBlob>(Blob));
}

TyNames Names(const Ref<IyFastStringDictionary>& D) {
  TyNames N;
  for (Integer I = 0; I < D->getCount(); ++I) N.push_back(D->getValues(I));
  std::sort(N.begin(), N.end());
  return N;
}

// A text answer, or a mark that the question was refused.
String Text(const std::function<String()>& Ask) {
  String Answer = u"\uFFFF<refused>";
  FuzzRun([&] { Answer = Ask(); });
  return Answer;
}

struct TyAnswers {
  bool Valid = false;
  String Version, Namespace, SchemaURL, SystemID;
  TyNames Allowed, Preferred, Elements, Attributes;
  bool operator==(const TyAnswers&) const = default;
};

TyAnswers Answers(const Ref<TxXMLSyntax>& S) {
  TyAnswers A;
  A.Valid = S->getIsValid();
  A.Version = Text([&] { return S->getVersion(); });
  A.Namespace = Text([&] { return S->getNamespace(); });
  A.SchemaURL = Text([&] { return S->getSchemaURL(); });
  A.SystemID = Text([&] { return S->getSystemID(); });
  FuzzRun([&] {
    A.Allowed = Names(S->getAllowedRootElements());
    A.Preferred = Names(S->getPreferredRootElements());
    A.Elements = Names(S->getGlobalElementsInTargetNamespace());
    A.Attributes = Names(S->getGlobalAttributesInTargetNamespace());
  });
  return A;
}

// Reads every item reachable from Item, following no element reference.
void Walk(const Ref<IyXMLSyntaxItem>& Item, int Depth, int& Steps) {
  if (!Item || Depth > MaxDepth || ++Steps > MaxSteps) return;
  const auto Each = [&](Integer Count, const auto& Get) {
    for (Integer I = 0; I < Count && Steps <= MaxSteps; ++I) FuzzRun([&] { Walk(Get(I), Depth + 1, Steps); });
  };
  if (const auto C = Query<IyComplexType>(Item)) {
    const Ref<IyAttributes> A = C->getAttributes();
    Each(A->getCount(), [&](Integer I) {
      const Ref<IyAttribute> At = A->getAttributes(I);
      At->getUse();
      At->getDefaultValue();
      At->getFixedValue();
      At->getUName();
      return Ref<IyXMLSyntaxItem>(At->getType_());
    });
    Walk(C->getModel(), Depth + 1, Steps);
  } else if (const auto M = Query<IyModelComplex>(Item)) {
    Walk(M->getPattern(), Depth + 1, Steps);
  } else if (const auto S = Query<IyModelSimple>(Item)) {
    Walk(S->getSimpleType(), Depth + 1, Steps);
  } else if (const auto Q = Query<IySequence>(Item)) {
    Each(Q->getCount(), [&](Integer I) { return Q->getItems(I); });
  } else if (const auto H = Query<IyChoice>(Item)) {
    Each(H->getCount(), [&](Integer I) { return H->getItems(I); });
  } else if (const auto L = Query<IyInterleave>(Item)) {
    Each(L->getCount(), [&](Integer I) { return L->getItems(I); });
  } else if (const auto O = Query<IyOptionalParticle>(Item)) {
    Walk(O->getItem(), Depth + 1, Steps);
  } else if (const auto R = Query<IyRepetition>(Item)) {
    R->getMin();
    R->getMax();
    Walk(R->getItem(), Depth + 1, Steps);
  } else if (const auto E = Query<IyElementRef>(Item)) {
    Ref<IyElement> Element;
    if (E->FindElement(Element)) FUZZ_CHECK(Element != nullptr);
  } else if (const auto D = Query<IySimpleTypeDatatypeRef>(Item)) {
    D->getDatatype();
    FuzzRun([&] { D->getMinLengthValue(); });
    FuzzRun([&] { D->getMaxLengthValue(); });
    FuzzRun([&] { D->getMinInclusiveValue(); });
    FuzzRun([&] { D->getMaxExclusiveValue(); });
    if (const Ref<IyPatterns> P = D->getPatterns())
      Each(P->getCount(), [&](Integer I) {
        P->getPatterns(I)->getRegExp();
        return Ref<IyXMLSyntaxItem>();
      });
  } else if (const auto T = Query<IySimpleTypeList>(Item)) {
    Walk(T->getMember(), Depth + 1, Steps);
  } else if (const auto U = Query<IySimpleTypeUnion>(Item)) {
    Each(U->getCount(), [&](Integer I) { return Ref<IyXMLSyntaxItem>(U->getMembers(I)); });
  }
}

// The editor's node for a universal name "{ns}local": "Prefix:local" with
// Prefix bound to ns, or the plain local name.
Ref<TxXMLNode> NodeFor(StringView UName, const Ref<IyXMLPrefixMappings>& Mappings, StringView Prefix) {
  String Name(UName);
  if (!Name.empty() && Name[0] == u'{') {
    const size_t Close = Name.find(u'}');
    if (Close != String::npos) {
      Mappings->setNamespaceURIByPrefix(Prefix, Name.substr(1, Close - 1));
      Name = String(Prefix) + u":" + Name.substr(Close + 1);
    }
  }
  const Ref<TxXMLNode> N = New<TxXMLNode>(Name, u"", 0);
  N->setType_(xmlTypeELEMENT);
  return N;
}

// The leaves of a content model, in document order (element, elementRef).
void Leaves(const TyNode& Node, std::vector<TyNode>& Out) {
  for (TyNode C = Node->Get_firstChild(); C && Out.size() < 16; C = C->Get_nextSibling()) {
    const String Kind = C->Get_nodeName();
    if (Kind == u"element" || Kind == u"elementRef") Out.push_back(C);
    else Leaves(C, Out);
  }
}

// The automaton and the contextual lookups over each complex type's model.
void ReadModels(const Ref<TxXMLSyntax>& S) {
  const TyNode Types = S->getGlobalTypes();
  int Types_ = 0;
  for (TyNode T = Types->Get_firstChild(); T && ++Types_ <= 32; T = T->Get_nextSibling()) {
    if (T->Get_nodeName() != u"complexType") continue;
    const TyNode Model = XMLSyntaxChild(T, u"model");
    if (!Model) continue;
    FuzzRun([&] {
      const Ref<IyXMLDOMNodeClubByName> First = New<CyXMLDOMNodeClubByName>();
      const Ref<IyXMLSyntaxModel> M = CreateXMLModel(Model);
      M->FirstPos(First);
      M->getIsNullable();
    });
    std::vector<TyNode> Leaf;
    Leaves(Model, Leaf);
    for (size_t I = 0; I < Leaf.size(); ++I) {
      FuzzRun([&] {
        const Ref<IyXMLDOMNodeClubByName> Follow = New<CyXMLDOMNodeClubByName>();
        CreateXMLModel(Leaf[I]->Get_parentNode())->FollowPos(CreateXMLModel(Leaf[I]), Follow);
      });
      FuzzRun([&] {
        const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
        const Ref<TxXMLNode> Node = NodeFor(XMLSyntaxNodeAttribute(Leaf[I], u"name"), Mappings, u"p");
        const Ref<TxXMLNode> Prev =
            I > 0 ? NodeFor(XMLSyntaxNodeAttribute(Leaf[I - 1], u"name"), Mappings, u"q") : nullptr;
        for (const TyNode& Found : S->FindElements(Mappings, T, Node, Prev, true)) FUZZ_CHECK(Found != nullptr);
        FUZZ_CHECK(S->FindElementWithoutContext(Mappings, Node) != nullptr);
      });
    }
  }
}

// The syntax view's lists, each member read once.
void ReadView(const Ref<TxXMLSyntax>& S) {
  const Ref<IyXMLSyntax> V = CreateXMLSyntaxView(Ref<IxXMLSyntax>(S));
  V->getNamespace();
  V->getPublicID();
  const Ref<IyXMLElements> E = V->getGlobalElements();
  for (Integer I = 0; I < std::min<Integer>(E->getCount(), 64); ++I)
    FuzzRun([&] {
      const Ref<IyXMLElement> El = E->getElements(I);
      El->getName();
      El->getTypeAsComplexType(true);
      El->getTypeAsSimpleType(true);
    });
  const Ref<IyXMLAttributes> A = V->getGlobalAttributes();
  for (Integer I = 0; I < std::min<Integer>(A->getCount(), 64); ++I)
    FuzzRun([&] {
      const Ref<IyXMLAttribute> At = A->getAttributes(I);
      At->getDefault_();
      At->getUse();
      At->getTypeAsSimpleType(true);
    });
  const Ref<IyXMLTypes> T = V->getGlobalTypes();
  for (Integer I = 0; I < std::min<Integer>(T->getCount(), 64); ++I)
    FuzzRun([&] {
      const Ref<IyXMLType> Ty = T->getType_(I);
      Ty->getName();
      Ty->getType_();
    });
  const Ref<IyXMLEntities> N = V->getGlobalEntities();
  for (Integer I = 0; I < std::min<Integer>(N->getCount(), 64); ++I) FuzzRun([&] { N->getEntities(I)->getValue(); });
  const Ref<IyXMLNamespacePrefixes> P = V->getGlobalNamespacePrefixes();
  for (Integer I = 0; I < std::min<Integer>(P->getCount(), 64); ++I)
    FuzzRun([&] { P->getNamespacePrefix(I)->getURI(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RunStartup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Bytes = FuzzBytes(Data, Size);
  const Ref<TxXMLSyntax> S = Load(Bytes);
  const TyAnswers First = Answers(S);
  FUZZ_CHECK(First == Answers(Load(Bytes)));
  // Asked again, the loaded syntax answers from what it filled.
  FUZZ_CHECK(First == Answers(S));
  if (!First.Valid) {
    FUZZ_CHECK(First.Allowed.empty() && First.Preferred.empty() && First.Elements.empty() && First.Attributes.empty());
    return 0;
  }
  // Both root sets read the global elements; the preferred ones are among
  // them.
  FUZZ_CHECK(First.Allowed == First.Elements);
  FUZZ_CHECK(std::includes(First.Allowed.begin(), First.Allowed.end(), First.Preferred.begin(), First.Preferred.end()));
  FuzzRun([&] { S->getIsUpToDate(); });

  const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
  int Steps = 0;
  FuzzRun([&] {
    const Ref<IyElements> Elements =
        QueryOrRaise<IyElements>(CreateXMLSyntaxItem(S->getGlobalElements(), Mappings, Ref<IxXMLSyntax>(S)));
    for (Integer I = 0; I < Elements->getCount() && Steps <= MaxSteps; ++I)
      FuzzRun([&] {
        const Ref<IyElement> E = Elements->getElements(I);
        E->getUName();
        E->getAnnotation();
        Walk(E->getType_(), 0, Steps);
      });
  });
  FuzzRun([&] {
    const Ref<IyTypes> Types =
        QueryOrRaise<IyTypes>(CreateXMLSyntaxItem(S->getGlobalTypes(), Mappings, Ref<IxXMLSyntax>(S)));
    for (Integer I = 0; I < Types->getCount() && Steps <= MaxSteps; ++I)
      FuzzRun([&] {
        const Ref<IyType> T = Types->getTypes(I);
        // A global type is found again under its own name.
        const Ref<IyType> Again = FindXMLSyntaxType(T->getUName(), Mappings, Ref<IxXMLSyntax>(S));
        FUZZ_CHECK(Again != nullptr);
        Walk(T, 0, Steps);
      });
  });
  int Looked = 0;
  for (TyNode E = S->getGlobalElements()->Get_firstChild(); E && ++Looked <= 32; E = E->Get_nextSibling())
    FuzzRun([&] { S->FindElementType(E); });
  FuzzRun([&] { ReadModels(S); });
  FuzzRun([&] { ReadView(S); });
  return 0;
}
