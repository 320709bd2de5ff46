#include "Settings/SettingsMerger_y.h"

#include "System/Format_y.h"
#include "XMLSyntax/XMLEscaper_y.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

constexpr Integer AssertNoModelComplex = 101;
constexpr Integer AssertSingleChild = 102;
constexpr Integer AssertRepetitionItem = 103;
constexpr Integer AssertRepetitionMin = 104;
constexpr Integer AssertRepetitionMax = 105;
constexpr Integer AssertRepetitionCount = 106;
constexpr Integer AssertSequenceItem = 107;
constexpr Integer AssertSequenceCount = 108;
constexpr Integer AssertFactoryNode = 109;
constexpr Integer AssertPattern = 110;
constexpr Integer AssertDatatype = 111;
constexpr Integer AssertTypeKind = 112;
constexpr Integer AssertRoot = 113;

void Check(bool Condition, Integer Line) { yAssert(Condition, CySettingsMerger::Unit, Line); }

Ref<IXMLDOMNodeList> Children(const Ref<IXMLDOMNode>& Element, const Ref<IyElement>& Declaration) {
  return Element->selectNodes(FormatText(u"VX:%s", {Declaration->getLocalName()}));
}

}  // namespace

Ref<IXMLDOMNode> CySettingsMerger::SingleFactoryNode(StringView XPath) {
  const Ref<IXMLDOMNodeList> Nodes = _FactorySettingsDocument->selectNodes(XPath);
  Check(Nodes->Get_length() == 1, AssertFactoryNode);
  return Nodes->Get_item(0);
}

void CySettingsMerger::WriteText(const Ref<IXMLDOMNode>& Element) {
  const String Name = Element->Get_nodeName();
  _Output += FormatText(u"<%s>%s</%s>", {Name, CyXMLEscaper::EscapeText(Element->Get_text()), Name}) + u"\r\n";
}

void CySettingsMerger::Merge(const Ref<IyElement>& Element, const Ref<IXMLDOMNode>& SettingsElement, StringView XPath) {
  const Ref<IyType> Type = Element->getType_();
  switch (Type->getNodeType()) {
    case nodeComplexType: {
      const Ref<IyModel> Model = QueryOrRaise<IyComplexType>(Type)->getModel();
      Check(Model && Model->getNodeType() == nodeModelComplex, AssertNoModelComplex);
      _Output += FormatText(u"<%s>", {SettingsElement->Get_nodeName()}) + u"\r\n";
      const Ref<IyXMLSyntaxItem> Pattern = QueryOrRaise<IyModelComplex>(Model)->getPattern();
      Check(Pattern != nullptr, AssertPattern);
      auto MergeChild = [&](const Ref<IyElement>& Child, const Ref<IXMLDOMNode>& Node) {
        Merge(Child, Node, String(XPath) + u"/VX:" + Node->Get_nodeName());
      };
      switch (Pattern->getNodeType()) {
        case nodeElement: {
          const Ref<IyElement> Child = QueryOrRaise<IyElement>(Pattern);
          const Ref<IXMLDOMNodeList> Nodes = Children(SettingsElement, Child);
          Check(Nodes->Get_length() == 1, AssertSingleChild);
          MergeChild(Child, Nodes->Get_item(0));
          break;
        }
        case nodeRepetition: {
          const Ref<IyRepetition> Repetition = QueryOrRaise<IyRepetition>(Pattern);
          const Ref<IyElement> Item = Query<IyElement>(Repetition->getItem());
          Check(Item != nullptr, AssertRepetitionItem);
          Check(Repetition->getMin() >= 0, AssertRepetitionMin);
          Check(Repetition->getMax() < 0, AssertRepetitionMax);
          const Ref<IXMLDOMNodeList> Nodes = Children(SettingsElement, Item);
          Check(Nodes->Get_length() >= Repetition->getMin(), AssertRepetitionCount);
          for (Integer I = 0, N = Nodes->Get_length(); I < N; ++I) MergeChild(Item, Nodes->Get_item(I));
          break;
        }
        case nodeSequence: {
          const Ref<IySequence> Sequence = QueryOrRaise<IySequence>(Pattern);
          for (Integer I = 0, N = Sequence->getCount(); I < N; ++I) {
            const Ref<IyElement> Child = Query<IyElement>(Sequence->getItems(I));
            Check(Child != nullptr, AssertSequenceItem);
            const Ref<IXMLDOMNodeList> Nodes = Children(SettingsElement, Child);
            Check(Nodes->Get_length() <= 1, AssertSequenceCount);
            if (Nodes->Get_length() == 1) MergeChild(Child, Nodes->Get_item(0));
            else MergeChild(Child, SingleFactoryNode(String(XPath) + u"/VX:" + Child->getLocalName()));
          }
          break;
        }
        default:
          Check(false, AssertPattern);
      }
      _Output += FormatText(u"</%s>", {SettingsElement->Get_nodeName()}) + u"\r\n";
      return;
    }
    case nodeSimpleTypeDatatypeRef: {
      const String Datatype = QueryOrRaise<IySimpleTypeDatatypeRef>(Type)->getDatatype()->getLocalName();
      Check(Datatype == u"anySimpleType" || Datatype == u"decimal", AssertDatatype);
      WriteText(SettingsElement);
      return;
    }
    case nodeSimpleTypeEnumerated: {
      const Ref<IySimpleTypeEnumerated> Enumerated = QueryOrRaise<IySimpleTypeEnumerated>(Type);
      const String Text = CyXMLEscaper::EscapeText(SettingsElement->Get_text());
      for (Integer I = 0, N = Enumerated->getCount(); I < N; ++I)
        if (Enumerated->getEnumerations(I) == Text) {
          WriteText(SettingsElement);
          return;
        }
      // A value outside the enumeration takes the default's.
      WriteText(SingleFactoryNode(XPath));
      return;
    }
    default:
      Check(false, AssertTypeKind);
  }
}

String MergeSettingsDocuments(const Ref<IXMLDOMDocument2>& SettingsDocument,
                              const Ref<IXMLDOMDocument2>& FactoryDocument, StringView XMLSchemaURL) {
  const Ref<IxXMLSyntax> Syntax = ReadXMLSchemaSubset(XMLSchemaURL);
  const Ref<IXMLDOMNode> Globals = Syntax->getGlobalElements();
  const Ref<IXMLDOMNode> First = Globals ? Globals->Get_firstChild() : nullptr;
  Check(First != nullptr, AssertRoot);
  const Ref<IyElement> Root = QueryOrRaise<IyElement>(CreateXMLSyntaxItem(First, New<CyXMLPrefixMappings>(), Syntax));
  const Ref<IXMLDOMElement> UserRoot = SettingsDocument->Get_documentElement();
  Check(UserRoot != nullptr, AssertRoot);

  String Text;
  CySettingsMerger(FactoryDocument, Text).Merge(Root, UserRoot, u"/VX:" + UserRoot->Get_nodeName());

  // The root's start tag gets the declaration, the schema's version and the
  // namespace.
  const size_t Open = Text.find(u'<'), Close = Text.find(u'>', Open);
  Check(Open != String::npos && Close != String::npos, AssertRoot);
  const String Name = Text.substr(Open + 1, Close - Open - 1);
  String Version;
  if (const Ref<IyComplexType> RootType = Query<IyComplexType>(Root->getType_()))
    if (const Ref<IyAttribute> A = RootType->getAttributes()->FindAttribute(u"version")) Version = A->getFixedValue();
  const String StartTag = FormatText(u"<%s %s %s>", {Name, FormatText(u"version=\"%s\"", {Version}),
                                                     FormatText(u"xmlns=\"%s\"", {Root->getNamespace()})});
  // Only the first: no element below the root carries its name.
  const String Tag = u"<" + Name + u">";
  const size_t At = Text.find(Tag);
  Text.replace(At, Tag.size(), u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + StartTag);
  return Text;
}
