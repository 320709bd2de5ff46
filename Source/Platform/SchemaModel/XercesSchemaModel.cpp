/*
 * Compiles XML Schemas through a static Java method and serves the result as schema objects. The
 * loader passes the method's answer to ReadSchemaModelText, which reads it in one forward pass
 * into a TyStore of records, id lists and texts. The objects handed out are thin views holding the
 * store and an index; MakeItem makes them on demand and finds living ones again through Views.
 * That table and the annotation reader change without a lock, so a model belongs to one thread.
 */
#include "Platform/SchemaModel/XercesSchemaModel.h"

#include <memory>

#include "Platform/Jvm/JavaVM_y.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

// ---------------------------------------------------------------- records
// A run of entries in one of the store's pools.
struct TySpan {
  // Positions, not pointers, so a span stays right while the pool grows. First 5 with Count 2
  // names entries 5 and 6; whether of Ids or Texts depends on the field.
  uint32_t First = 0, Count = 0;
};

// One component as the Java class wrote it; the fields of every kind share
// the record, each kind reading its own. Texts are views into the store's
// copy of the model text, lists runs of its pools: reading the model makes
// no string or list for each field.
struct TyRecord {
  Integer Kind = 0;
  StringView Name, NamespaceURI, Annotation;
  // Types.
  TySpan BaseTypes;
  Integer Variety = svNone, DerivedBy = sdNone;
  Integer Length = -1, MinLength = -1, MaxLength = -1, TotalDigits = -1, FractionDigits = -1;
  StringView MinExclusive, MinInclusive, MaxExclusive, MaxInclusive;
  TySpan Enumeration, Patterns;
  // ContentModel, like Type and Head below, is the index of another record; -1 stands for none and
  // is answered as null. Simple types keep the defaults of ContentType, ContentModel and
  // Attributes.
  Integer ContentType = sctEmpty, ContentModel = -1;
  TySpan Attributes;
  // Elements and attributes.
  Integer Type = -1, Head = -1, Use = suOptional;
  StringView DefaultValue, FixedValue;
  bool Abstract = false, Reference = false;
  // Particles.
  Integer Min = 1, Max = 1;
  TySpan Particles;
  StringView SchemaNamespace;  // wildcards: the namespace of the schema they belong to
  TySpan Namespaces;
};

// Schemas come before the records in the text and are kept apart from them, so a schema has an
// index of its own and no entry in Views.
struct TySchemaRecord {
  StringView Namespace;
  TySpan Locations;
  TySpan Attributes, Elements, Types;
};

class CyItemView;

// Shared by the model and its views through TyStorePtr and freed with the last of them. It must
// stay where it was made, as the records point into its Text.
struct TyStore {
  // The model text the records' views point into; set before they are
  // read and never changed after.
  String Text;
  std::vector<Integer> Ids;
  std::vector<StringView> Texts;
  std::vector<TySchemaRecord> Schemas;
  std::vector<TyRecord> Records;
  // The view of each record while one lives (the views clear their entry
  // when they go): a component met again is handed the same view instead
  // of a new object. The model is read by one thread.
  mutable std::vector<CyItemView*> Views;
  // The reader of the annotation texts, made at the first one: a schema
  // with many annotations would otherwise set a reader up for each.
  mutable Ref<ISAXXMLReader> AnnotationReader;
  Integer SchemaOf(StringView Namespace) const {
    for (size_t I = 0; I < Schemas.size(); ++I)
      if (Schemas[I].Namespace == Namespace) return Integer(I);
    return -1;
  }
  std::vector<String> TextsOf(TySpan Span) const {
    std::vector<String> V;
    V.reserve(Span.Count);
    for (uint32_t I = 0; I < Span.Count; ++I) V.emplace_back(Texts[Span.First + I]);
    return V;
  }
};
using TyStorePtr = std::shared_ptr<const TyStore>;

// ----------------------------------------------------------------- reader
class TyFieldReader {
 public:
  // Text must be the store's own, since the views Text() returns are kept in the records. Numbers
  // are written as digits and a comma, texts as their length, a colon and the characters.
  TyFieldReader(StringView Text, TyStore* Store) : _Text(Text), _Store(Store) {}
  Integer Int() {
    Int64 N = 0;
    bool Negative = false;
    if (_At < _Text.size() && _Text[_At] == u'-') {
      Negative = true;
      ++_At;
    }
    // Remembered to tell whether a digit followed: "-12," gives -12 and leaves _At behind the
    // comma, while "-," and "," are refused.
    const size_t First = _At;
    while (_At < _Text.size() && _Text[_At] >= u'0' && _Text[_At] <= u'9' && N < 0x7FFFFFFF)
      N = N * 10 + (_Text[_At++] - u'0');
    if (_At == First || _At >= _Text.size() || _Text[_At] != u',') Damaged();
    ++_At;
    return Integer(Negative ? -N : N);
  }
  // A view into the text read.
  StringView Text() {
    // For "3:a,b" the length is 3 and the view "a,b"; commas and colons inside a text need no
    // escape. Digits are taken while Length is below the text's size, which keeps a long run from
    // overflowing it.
    size_t Length = 0;
    const size_t First = _At;
    while (_At < _Text.size() && _Text[_At] >= u'0' && _Text[_At] <= u'9' && Length < _Text.size())
      Length = Length * 10 + size_t(_Text[_At++] - u'0');
    if (_At == First || _At >= _Text.size() || _Text[_At] != u':' || _Text.size() - _At - 1 < Length) Damaged();
    ++_At;
    const StringView S = _Text.substr(_At, Length);
    _At += Length;
    return S;
  }
  // A list of ids, each below Limit or -1, appended to the store's pool.
  TySpan Ints(Integer Limit) {
    const size_t N = Count();
    // First is taken before the entries go in, and Id adds nothing to the pool, so the run is
    // unbroken. With five ids in the pool and a Limit above 7, "2,7,-1," gives First 5 and Count
    // 2.
    TySpan Span{uint32_t(_Store->Ids.size()), uint32_t(N)};
    for (size_t I = 0; I < N; ++I) _Store->Ids.push_back(Id(Limit));
    return Span;
  }
  TySpan Texts() {
    const size_t N = Count();
    TySpan Span{uint32_t(_Store->Texts.size()), uint32_t(N)};
    for (size_t I = 0; I < N; ++I) _Store->Texts.push_back(Text());
    return Span;
  }
  // An id below Limit, or -1.
  Integer Id(Integer Limit) {
    const Integer N = Int();
    if (N < -1 || N >= Limit) Damaged();
    return N;
  }
  size_t Count() {
    const Integer N = Int();
    // An entry takes at least one character, so a count above what is left of the text is damage.
    // Refusing it here keeps a wrong number from sizing the schemas or records.
    if (N < 0 || size_t(N) > _Text.size() - _At) Damaged();
    return size_t(N);
  }
  bool AtEnd() const { return _At == _Text.size(); }
  [[noreturn]] static void Damaged() { throw QuillException(u"The compiled XML Schema could not be read."); }

 private:
  StringView _Text;
  TyStore* _Store;
  size_t _At = 0;
};

// What elements and attributes share: name, namespace, annotation, type,
// default and fixed value.
void ReadDeclaration(TyFieldReader& R, TyRecord& Rec, Integer Kind, Integer Limit) {
  Rec.Kind = Kind;
  Rec.Name = R.Text();
  Rec.NamespaceURI = R.Text();
  Rec.Annotation = R.Text();
  Rec.Type = R.Id(Limit);
  Rec.DefaultValue = R.Text();
  Rec.FixedValue = R.Text();
}

// The leading number chooses the layout. The fields carry no names, so the order of the reads is
// the format. Limit is the record count, and an id may name a record further on that is not filled
// yet.
void ReadRecord(TyFieldReader& R, TyRecord& Rec, Integer Limit) {
  switch (R.Int()) {
    case 1:  // type
      Rec.Kind = R.Int();
      if (Rec.Kind != sikSimpleType && Rec.Kind != sikComplexType) TyFieldReader::Damaged();
      Rec.Name = R.Text();
      Rec.NamespaceURI = R.Text();
      Rec.Annotation = R.Text();
      Rec.BaseTypes = R.Ints(Limit);
      Rec.Variety = R.Int();
      Rec.DerivedBy = R.Int();
      Rec.Length = R.Int();
      Rec.MinLength = R.Int();
      Rec.MaxLength = R.Int();
      Rec.TotalDigits = R.Int();
      Rec.FractionDigits = R.Int();
      Rec.MinExclusive = R.Text();
      Rec.MinInclusive = R.Text();
      Rec.MaxExclusive = R.Text();
      Rec.MaxInclusive = R.Text();
      Rec.Enumeration = R.Texts();
      Rec.Patterns = R.Texts();
      if (Rec.Kind == sikComplexType) {
        Rec.ContentType = R.Int();
        Rec.ContentModel = R.Id(Limit);
        Rec.Attributes = R.Ints(Limit);
      }
      break;
    case 2:  // element
      ReadDeclaration(R, Rec, sikElement, Limit);
      Rec.Head = R.Id(Limit);
      Rec.Abstract = R.Int() != 0;
      Rec.Reference = R.Int() != 0;
      Rec.Min = R.Int();
      Rec.Max = R.Int();
      break;
    case 3:  // attribute
      ReadDeclaration(R, Rec, sikAttribute, Limit);
      Rec.Use = R.Int();
      Rec.Reference = R.Int() != 0;
      break;
    case 4:  // model group
      Rec.Kind = R.Int();
      Rec.Min = R.Int();
      Rec.Max = R.Int();
      Rec.Particles = R.Ints(Limit);
      break;
    case 5:  // wildcard
      Rec.Kind = sikAny;
      Rec.Min = R.Int();
      Rec.Max = R.Int();
      Rec.SchemaNamespace = R.Text();
      Rec.Namespaces = R.Texts();
      break;
    default:
      TyFieldReader::Damaged();
  }
  // getSchema looks the schema up by this namespace. A wildcard has no namespace of its own and
  // brings the schema's in its text; the other kinds use their NamespaceURI.
  if (Rec.Kind != sikAny) Rec.SchemaNamespace = Rec.NamespaceURI;
}

// ------------------------------------------------------------------ views
Ref<IySchemaItem> MakeItem(const TyStorePtr& Store, Integer Index);
Ref<IySchema> MakeSchema(const TyStorePtr& Store, Integer Index);

TySchemaItems MakeItems(const TyStorePtr& Store, TySpan Span) {
  TySchemaItems Items;
  Items.reserve(Span.Count);
  // An id of -1 is left out, so the list may be shorter than the span: ids 4, -1 and 7 give two
  // items.
  for (uint32_t K = 0; K < Span.Count; ++K)
    if (const Integer I = Store->Ids[Span.First + K]; I >= 0) Items.push_back(MakeItem(Store, I));
  return Items;
}

void WriteAnnotationText(const TyStore& Store, StringView Annotation, const Ref<ISAXContentHandler>& Handler) {
  // A component without an annotation still gives the handler a whole, empty document, so start
  // and end arrive as a pair.
  if (Annotation.empty()) {
    Handler->startDocument();
    Handler->endDocument();
    return;
  }
  if (!Store.AnnotationReader) Store.AnnotationReader = XMLEngine()->CreateSAXXMLReader();
  ISAXXMLReader& Reader = *Store.AnnotationReader;
  // The reader holds the handler for one parse only.
  Reader.putContentHandler(Handler);
  try {
    Reader.parse(TyDOMVariant(String(Annotation)));
  } catch (...) {
    // Cleared on failure too: the reader stays in the store after this call and would otherwise
    // keep a handler whose parse is over.
    Reader.putContentHandler(nullptr);
    throw;
  }
  Reader.putContentHandler(nullptr);
}

// The base of the component views. A view holds the store strongly while the store holds it by
// plain pointer, so the two form no cycle and the last holder to go frees the store.
class CyItemView : public CyObject, public virtual IySchemaItem {
 public:
  CyItemView(TyStorePtr Store, Integer Index) : _Store(std::move(Store)), _Index(Index) {}
  ~CyItemView() override {
    CyItemView*& Kept = _Store->Views[size_t(_Index)];
    // Clears the slot just when it still names this view. The store is there to be written to, as
    // _Store is destroyed after this body.
    if (Kept == this) Kept = nullptr;
  }
  String getName() override { return String(R().Name); }
  String getNamespaceURI() override { return String(R().NamespaceURI); }
  Integer getItemType() override { return R().Kind; }
  Ref<IySchema> getSchema() override {
    const Integer S = _Store->SchemaOf(R().SchemaNamespace);
    return S < 0 ? nullptr : MakeSchema(_Store, S);
  }
  // One is added so that the first component has identity 1, not 0. Identities are unique within
  // one store, not across models.
  NativeUInt getIdentity() override { return NativeUInt(_Index) + 1; }
  void WriteAnnotation(const Ref<ISAXContentHandler>& Handler) override {
    WriteAnnotationText(*_Store, R().Annotation, Handler);
  }

 protected:
  const TyRecord& R() const { return _Store->Records[size_t(_Index)]; }
  Ref<IySchemaType> TypeAt(Integer I) const {
    // Reading checked that the id lies in range, not what it points at; a record that is no type
    // shows up here.
    return I < 0 ? nullptr : QueryOrRaise<IySchemaType>(MakeItem(_Store, I));
  }
  TyStorePtr _Store;
  Integer _Index;
};

class CyParticleView : public CyItemView, public virtual IySchemaParticle {
 public:
  using CyItemView::CyItemView;
  Integer getMinOccurs() override { return R().Min; }
  Integer getMaxOccurs() override { return R().Max; }
};

class CyElementView final : public CyParticleView, public virtual IySchemaElement {
 public:
  using CyParticleView::CyParticleView;
  Ref<IySchemaType> getType() override { return TypeAt(R().Type); }
  String getDefaultValue() override { return String(R().DefaultValue); }
  String getFixedValue() override { return String(R().FixedValue); }
  Ref<IySchemaElement> getSubstitutionGroup() override {
    return R().Head < 0 ? nullptr : QueryOrRaise<IySchemaElement>(MakeItem(_Store, R().Head));
  }
  bool getIsAbstract() override { return R().Abstract; }
  bool getIsReference() override { return R().Reference; }
};

class CyGroupView final : public CyParticleView, public virtual IySchemaModelGroup {
 public:
  using CyParticleView::CyParticleView;
  TySchemaItems getParticles() override { return MakeItems(_Store, R().Particles); }
};

class CyAnyView final : public CyParticleView, public virtual IySchemaAny {
 public:
  using CyParticleView::CyParticleView;
  std::vector<String> getNamespaces() override { return _Store->TextsOf(R().Namespaces); }
};

class CyAttributeView final : public CyItemView, public virtual IySchemaAttribute {
 public:
  using CyItemView::CyItemView;
  Ref<IySchemaType> getType() override { return TypeAt(R().Type); }
  String getDefaultValue() override { return String(R().DefaultValue); }
  String getFixedValue() override { return String(R().FixedValue); }
  Integer getUse() override { return R().Use; }
  bool getIsReference() override { return R().Reference; }
};

// Serves simple types as it is and is the base for complex ones, since both are written with the
// same leading fields, facets included.
class CyTypeView : public CyItemView, public virtual IySchemaType {
 public:
  using CyItemView::CyItemView;
  TySchemaItems getBaseTypes() override { return MakeItems(_Store, R().BaseTypes); }
  Integer getVariety() override { return R().Variety; }
  Integer getDerivedBy() override { return R().DerivedBy; }
  Integer getLength() override { return R().Length; }
  Integer getMinLength() override { return R().MinLength; }
  Integer getMaxLength() override { return R().MaxLength; }
  Integer getTotalDigits() override { return R().TotalDigits; }
  Integer getFractionDigits() override { return R().FractionDigits; }
  String getMinExclusive() override { return String(R().MinExclusive); }
  String getMinInclusive() override { return String(R().MinInclusive); }
  String getMaxExclusive() override { return String(R().MaxExclusive); }
  String getMaxInclusive() override { return String(R().MaxInclusive); }
  std::vector<String> getEnumeration() override { return _Store->TextsOf(R().Enumeration); }
  std::vector<String> getPatterns() override { return _Store->TextsOf(R().Patterns); }
};

class CyComplexTypeView final : public CyTypeView, public virtual IySchemaComplexType {
 public:
  using CyTypeView::CyTypeView;
  TySchemaItems getAttributes() override { return MakeItems(_Store, R().Attributes); }
  Integer getContentType() override { return R().ContentType; }
  Ref<IySchemaModelGroup> getContentModel() override {
    return R().ContentModel < 0 ? nullptr : Query<IySchemaModelGroup>(MakeItem(_Store, R().ContentModel));
  }
};

// Stands apart from CyItemView because its index counts Schemas, not Records; it has no slot in
// Views and nothing to clear when it goes.
class CySchemaView final : public CyObject, public virtual IySchema {
 public:
  CySchemaView(TyStorePtr Store, Integer Index) : _Store(std::move(Store)), _Index(Index) {}
  String getName() override { return {}; }
  String getNamespaceURI() override { return String(S().Namespace); }
  Integer getItemType() override { return sikSchema; }
  Ref<IySchema> getSchema() override { return this; }
  // Above every component's identity.
  NativeUInt getIdentity() override { return (NativeUInt(1) << 40) + NativeUInt(_Index); }
  void WriteAnnotation(const Ref<ISAXContentHandler>& Handler) override { WriteAnnotationText(*_Store, u"", Handler); }
  String getTargetNamespace() override { return String(S().Namespace); }
  std::vector<String> getSchemaLocations() override { return _Store->TextsOf(S().Locations); }
  TySchemaItems getAttributes() override { return MakeItems(_Store, S().Attributes); }
  TySchemaItems getElements() override { return MakeItems(_Store, S().Elements); }
  TySchemaItems getTypes() override { return MakeItems(_Store, S().Types); }

 private:
  const TySchemaRecord& S() const { return _Store->Schemas[size_t(_Index)]; }
  TyStorePtr _Store;
  Integer _Index;
};

template <class T>
Ref<IySchemaItem> NewView(const TyStorePtr& Store, Integer Index) {
  // The Ref holds the view while its plain pointer is entered in Views; a Ref kept there would tie
  // store and view to each other for good. MakeItem has checked that the slot is free.
  const Ref<T> View = New<T>(Store, Index);
  Store->Views[size_t(Index)] = View.get();
  return Ref<IySchemaItem>(View);
}

Ref<IySchemaItem> MakeItem(const TyStorePtr& Store, Integer Index) {
  // The pointer can be used because a view clears its slot on destruction.
  if (CyItemView* Kept = Store->Views[size_t(Index)]) return Ref<IySchemaItem>(Kept);
  const TyRecord& Rec = Store->Records[size_t(Index)];
  switch (Rec.Kind) {
    case sikElement:
      return NewView<CyElementView>(Store, Index);
    case sikAttribute:
      return NewView<CyAttributeView>(Store, Index);
    case sikAny:
      return NewView<CyAnyView>(Store, Index);
    case sikSimpleType:
      return NewView<CyTypeView>(Store, Index);
    case sikComplexType:
      return NewView<CyComplexTypeView>(Store, Index);
    default:
      return NewView<CyGroupView>(Store, Index);
  }
}

// Not kept in Views: two calls give two objects for one schema, alike in getIdentity though not in
// address.
Ref<IySchema> MakeSchema(const TyStorePtr& Store, Integer Index) { return New<CySchemaView>(Store, Index); }

class CySchemaModel final : public CyObject, public virtual IySchemaModel {
 public:
  explicit CySchemaModel(TyStorePtr Store) : _Store(std::move(Store)) {}
  Integer getLength() override { return Integer(_Store->Schemas.size()); }
  // at() raises for an index out of range; a negative one turns into a huge size_t and is refused
  // the same way.
  String getNamespaceURI(Integer Index) override { return String(_Store->Schemas.at(size_t(Index)).Namespace); }
  Ref<IySchema> getSchema(StringView NamespaceURI) override {
    const Integer S = _Store->SchemaOf(NamespaceURI);
    return S < 0 ? nullptr : MakeSchema(_Store, S);
  }

 private:
  TyStorePtr _Store;
};

// ----------------------------------------------------------------- loader
class CyXercesSchemaModelLoader final : public CyObject, public virtual IySchemaModelLoader {
 public:
  Ref<IySchemaModel> Load(StringView BaseURL, StringView Text, TySchemaModelError& Error) override {
    if (!JavaVMInstance())
      throw QuillException(u"XML Schemas are compiled in the Java virtual machine, which is not running.");
    const Ref<IyJavaEnv> Env = NewJavaEnv();
    const RJavaObject Writer = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
    const RJavaObject Resolver = TavrixResolverFactoryInstance()->CreateJavaTavrixResolver(Writer);
    const Ref<IyJavaClass> Class = Env->FindClass(u"TavrixSchemaModel");
    // The three parameters named here have to match the order in which Arguments is filled below;
    // the method's answer is the model text.
    const TJavaMethodID Method = Env->GetStaticMethodID(
        Class, "load", "(Ljava/lang/String;Ljava/lang/String;LTavrixResolver;)Ljava/lang/String;");
    const Ref<IyJavaString> URL = Env->NativeStringToJavaString(BaseURL);
    // The text goes over as it is, not copied first: its CR LF pairs (the
    // engine's text puts one after each node at the top) are line ends the
    // compiler's reading makes one LF, as the copy would have.
    const Ref<IyJavaString> Document = Env->NewString(Text.data(), Integer(Text.size()));
    TJavaValue Arguments[3];
    Arguments[0].l = URL->getID();
    Arguments[1].l = Document->getID();
    Arguments[2].l = Resolver->getID();
    // A schema that does not compile is reported in the same text, so Error is filled by the
    // reader and the answer is then null.
    return ReadSchemaModelText(Env->CallStaticMethodToNativeStringWithLF(Class, Method, Arguments), Error);
  }
};

// Keeps the loader while it is registered, as SetSchemaModelLoader is handed a plain pointer.
Ref<CyXercesSchemaModelLoader> Loader;

}  // namespace

Ref<IySchemaModel> ReadSchemaModelText(StringView Text, TySchemaModelError& Error) {
  // The records need a text that lives with the store, hence the copy. Being a temporary, it
  // selects the String&& overload rather than this one again.
  return ReadSchemaModelText(String(Text), Error);
}

// The text starts with a failure code. After smfNone come the schemas and then the records, both
// with a count in front, so "0,0," is a model with neither; other codes are followed by URL, line,
// position and reason. A reported failure answers null, while a text that breaks the format
// raises.
Ref<IySchemaModel> ReadSchemaModelText(String&& Text, TySchemaModelError& Error) {
  Error = {};
  const auto Store = std::make_shared<TyStore>();
  // The records view the store's text: it is in place before they are read.
  Store->Text = std::move(Text);
  TyFieldReader R(Store->Text, Store.get());
  const Integer Failure = R.Int();
  if (Failure != smfNone) {
    if (Failure < smfNone || Failure > smfInvalid) TyFieldReader::Damaged();
    Error.Failure = TySchemaModelFailure(Failure);
    Error.URL = R.Text();
    Error.Line = R.Int();
    Error.Linepos = R.Int();
    Error.Reason = R.Text();
    return nullptr;
  }
  Store->Schemas.resize(R.Count());
  // Ids are checked against the record count once it is known.
  constexpr Integer Unchecked = 0x7FFFFFFF;
  for (TySchemaRecord& S : Store->Schemas) {
    S.Namespace = R.Text();
    S.Locations = R.Texts();
    S.Attributes = R.Ints(Unchecked);
    S.Elements = R.Ints(Unchecked);
    S.Types = R.Ints(Unchecked);
  }
  // Marks where the schemas' ids end, since ReadRecord appends to the same pool. Two schemas with
  // 3 and 4 ids give 7, and entries 0 to 6 are checked below. Unlike a record's list, theirs may
  // not hold -1.
  const size_t SchemaIds = Store->Ids.size();
  Store->Records.resize(R.Count());
  const Integer Limit = Integer(Store->Records.size());
  for (TyRecord& Rec : Store->Records) ReadRecord(R, Rec, Limit);
  if (!R.AtEnd()) TyFieldReader::Damaged();
  // The schemas' lists are the first ids of the pool.
  for (size_t I = 0; I < SchemaIds; ++I)
    if (Store->Ids[I] < 0 || Store->Ids[I] >= Limit) TyFieldReader::Damaged();
  // One empty slot for each record, in place before the first view is made: MakeItem indexes Views
  // without a check of its own.
  Store->Views.assign(Store->Records.size(), nullptr);
  return New<CySchemaModel>(Store);
}

void RegisterXercesSchemaModel() {
  Loader = New<CyXercesSchemaModelLoader>();
  SetSchemaModelLoader(Loader.get());
}

// Unregisters before letting go, so that the registered pointer does not outlast the object.
void UnregisterXercesSchemaModel() noexcept {
  SetSchemaModelLoader(nullptr);
  Loader = nullptr;
}
