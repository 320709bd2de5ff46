// Frameworks: the schema of a vocabulary whose documents name none
// themselves. The user's list (settings file "Frameworks.xml") holds rows
// of three values: the key (namespace, version and root local name, each
// "~"-escaped, joined by single spaces, so every key holds exactly two
// spaces), the schema kind ("4" XML Schema, "6" Relax NG, "8" compact Relax
// NG, "-1" any other) and the schema URL. Six standard namespaces have a
// built-in schema, shipped in the program's "Frameworks" folder.
//
// The list is read through IyFrameworksSource, asked at every lookup; until
// the settings layer registers its source (SetFrameworksSource) the list is
// empty. The source answers a copy of the rows, so a lookup on a worker
// thread never sees the list half changed. Nothing is cached here.
#pragma once

#include <vector>

#include "System/Object_y.h"

struct TyFrameworkRow {
  String Key;
  String Kind;
  String SchemaURL;
};

struct IyFrameworksSource : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D41E6A2B-7C35-4F08-9B1A-5E2C8F0D3A71}");
  // The rows as stored; their order does not matter.
  virtual std::vector<TyFrameworkRow> getRows() = 0;
};
Y_REGISTER_INTERFACE(IyFrameworksSource);

// Nil restores the empty list. Any thread.
void SetFrameworksSource(const Ref<IyFrameworksSource>& Source);

// The settings text escape: U+0001 to U+0020, "~", U+D800 to U+DBFF, U+FFFE
// and U+FFFF become "~" and four upper-case hex digits; U+0000 ends the
// text. Decoding reads "~" and four characters (a non-hex digit counts 0);
// a "~" with fewer than four characters after it stays as it is.
String SettingsHexEncode(StringView Text);
String SettingsHexDecode(StringView Text);

String EncodeFrameworkKey(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName);
// False (and the three outputs empty) for a key of fewer than three pieces.
bool DecodeFrameworkKey(StringView Key, String& Namespace, String& NamespaceVersion, String& RootLocalName);

// The built-in schema of a namespace (the file URL of the program's copy)
// and its kind; false for any other namespace.
bool BuiltInNamespaceSchema(StringView Namespace, String& SchemaURL, bool& IsRelaxNCSchema, bool& IsRelaxNGSchema,
                            bool& IsXMLSchema);

struct IyFrameworks : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D41E6A2B-7C35-4F08-9B1A-5E2C8F0D3A72}");
  // A built-in namespace applies only to a namespace-only request (empty
  // root name); otherwise the most specific key of the list: (ns, version,
  // root), (ns, version), (ns, root), (ns), (version, root), (root). All
  // flags false and the URL empty when nothing is found.
  virtual void GetSchema(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName,
                         bool& IsRelaxNCSchema, bool& IsRelaxNGSchema, bool& IsXMLSchema, String& SchemaURL) = 0;
};
Y_REGISTER_INTERFACE(IyFrameworks);

class CyFrameworks final : public CyObject, public virtual IyFrameworks {
 public:
  void GetSchema(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName, bool& IsRelaxNCSchema,
                 bool& IsRelaxNGSchema, bool& IsXMLSchema, String& SchemaURL) override;
};
Ref<IyFrameworks> FrameworksInstance();

struct IyFrameworksResolver : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D41E6A2B-7C35-4F08-9B1A-5E2C8F0D3A73}");
  // GetSchema of the process-wide frameworks with one trace line.
  virtual String Resolve(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName,
                         bool& IsRelaxNCSchema, bool& IsRelaxNGSchema, bool& IsXMLSchema) = 0;
};
Y_REGISTER_INTERFACE(IyFrameworksResolver);

class CyFrameworksResolver final : public CyObject, public virtual IyFrameworksResolver {
 public:
  String Resolve(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName, bool& IsRelaxNCSchema,
                 bool& IsRelaxNGSchema, bool& IsXMLSchema) override;
};
Ref<IyFrameworksResolver> FrameworksResolverInstance();
