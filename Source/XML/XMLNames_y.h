// XML names and namespaces: the Name, NCName and prefix tests, the prefix
// mappings (prefix -> namespace URI) used wherever names are resolved, and
// the conversions between Clark names ({namespace}local), EQNames
// (Q{namespace}local) and prefixed names (prefix:local).
#pragma once

#include <utility>
#include <vector>

#include "System/Object_y.h"

struct CyXMLNames {
  // False for the empty text; otherwise IsName_Char_ holds for every
  // character at its 1-based position.
  static bool IsName(StringView S);
  static bool IsNCName(StringView S);
  static bool IsPrefix(StringView S);
  // A name start character at position 1, a name character elsewhere.
  static bool IsName_Char_(Integer Position, Char Ch);
  // As IsName_Char_, and not ":".
  static bool IsNCName_Char_(Integer Position, Char Ch);
  // A prefix is an NCName; dialogs filter typed prefixes with this.
  static bool IsPrefix_Char_(Integer Position, Char Ch);
};

// A set of pairs prefix -> namespace URI, at most one URI per prefix, kept in
// ascending ordinal order of the prefixes. The empty prefix stands for the
// default namespace.
struct IyXMLPrefixMappings : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8711CDA5-990D-4516-BBDB-DB4E16F92968}");
  // A new set holding the same pairs.
  virtual Ref<IyXMLPrefixMappings> Clone() = 0;
  virtual Integer getCount() = 0;
  // The prefix and the URI at the 0-based Index (in prefix order); an index
  // outside 0 .. getCount - 1 raises an assertion failure.
  virtual String getPrefixes(Integer Index) = 0;
  virtual String getNamespaceURIs(Integer Index) = 0;
  // The URI of Prefix, empty when the prefix is not present.
  virtual String getNamespaceURIByPrefix(StringView Prefix) = 0;
  // A non-empty URI adds the pair or replaces the prefix's URI; an empty URI
  // removes the prefix when present.
  virtual void setNamespaceURIByPrefix(StringView Prefix, StringView NamespaceURI) = 0;
  // The prefix of the first pair in index order whose URI is exactly
  // NamespaceURI, or empty. Empty also when the URI is bound to the default
  // namespace: use getIsNamespaceURIMember to tell the two apart.
  virtual String getPrefixByNamespaceURI(StringView NamespaceURI) = 0;
  virtual bool getIsNamespaceURIMember(StringView NamespaceURI) = 0;
  virtual bool getIsPrefixMember(StringView Prefix) = 0;
};
Y_REGISTER_INTERFACE(IyXMLPrefixMappings);

class CyXMLPrefixMappings final : public CyObject, public virtual IyXMLPrefixMappings {
 public:
  CyXMLPrefixMappings() = default;

  Ref<IyXMLPrefixMappings> Clone() override;
  Integer getCount() override;
  String getPrefixes(Integer Index) override;
  String getNamespaceURIs(Integer Index) override;
  String getNamespaceURIByPrefix(StringView Prefix) override;
  void setNamespaceURIByPrefix(StringView Prefix, StringView NamespaceURI) override;
  String getPrefixByNamespaceURI(StringView NamespaceURI) override;
  bool getIsNamespaceURIMember(StringView NamespaceURI) override;
  bool getIsPrefixMember(StringView Prefix) override;

 private:
  // The index of Prefix when present (true), else its insertion index.
  bool Find(StringView Prefix, size_t& Where) const;
  std::vector<std::pair<String, String>> _Pairs;
};

// "{" + Namespace + "}" + LocalName; LocalName alone for an empty namespace.
String MakeClarkName(StringView Namespace, StringView LocalName);
// The same into Result; true when Namespace is not empty.
bool TryMakeClarkName(StringView Namespace, StringView LocalName, String& Result);
// A text "{ns}local" gives ns and local and true. Any other text, one that
// begins with "{" but has no "}" included, gives an empty namespace, the
// whole text as local name and false.
bool SplitClarkName(StringView Text, String& Namespace, String& LocalName);
String ClarkNameLocalPart(StringView Text);
String ClarkNameNamespacePart(StringView Text);
// The text after the first "}", or the whole text without one; no leading
// "{" is required.
String ClarkNameToLocalName(StringView Text);
// The characters from the second one up to before the first "}", or empty
// when there is no "}"; no leading "{" is required.
String ClarkNameToNamespaceURI(StringView Text);
// The Clark name of an EQName (Q{ns}local), a prefixed name or an NCName, or
// the empty text when Text is not a valid name or its prefix is not mapped.
// With UseDefaultNamespace an unprefixed name takes the default namespace.
String EQNameToClarkName(StringView Text, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, bool UseDefaultNamespace);

// The qualified name under XMLPrefixMappings of a grammar item whose "name"
// attribute holds the Clark name NameAttribute and whose node name is
// NodeName; true when the result is not empty. The datatypes namespace of
// RELAX NG is taken as the RELAX NG or XML Schema namespace that the
// mappings use; the default namespace applies to element names only.
bool NameAttributeToQName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, StringView NameAttribute,
                          StringView NodeName, String& Result);
