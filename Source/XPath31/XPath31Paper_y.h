// A collection of XPath items that completion lists and tooltips offer:
// functions with their signatures ("fn:concat(#, #, #)", each "#" one
// argument) and other items filed under the token kind that introduces them.
// Every entry is a signature (the text completion inserts) and an annotation
// (the tooltip, up to three lines joined by CR LF).
//
// Signature-keyed entries go to the general list (the list of X_ERROR) and
// are found by their arity key (the name before "(", "#", the number of "#"
// in the signature: "fn:concat#3", "abs#1", "#0" without "(") and by their
// signature; a later entry with the same key replaces the earlier one in the
// map but both stay in the list. Entries filed by token kind are found only
// by their name. Lookups are exact and case-sensitive.
//
// A collection is filled by one thread right after creation and only read
// afterwards, by any number of threads, without locks.
#pragma once

#include <map>
#include <vector>

#include "System/Object_y.h"
#include "XPath31/XPath31Tokens_y.h"

struct IyXPath31PaperItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F02}");
  virtual String getSignature() = 0;
  virtual String getAnnotation() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31PaperItem);

using TyXPath31PaperItems = std::vector<Ref<IyXPath31PaperItem>>;

struct IyXPath31Paper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F03}");
  virtual void Add(StringView Signature, StringView Annotation) = 0;
  // Annotation: Header, CR LF, Annotation.
  virtual void Add(StringView Signature, StringView Header, StringView Annotation) = 0;
  // Annotation: Header, CR LF, Annotation, CR LF, Documentation.
  virtual void Add(StringView Signature, StringView Header, StringView Annotation, StringView Documentation) = 0;
  // Filed under the token kind and found by Name only.
  virtual void Add(TyXPath31Token XPath31Token, StringView Name, StringView Header, StringView Annotation) = 0;
  // The general list (that of X_ERROR), live.
  virtual const TyXPath31PaperItems& getList() = 0;
  virtual const TyXPath31PaperItems& getListByXPath31Token(TyXPath31Token XPath31Token) = 0;
  // The annotation, or the empty text when no entry has the key.
  virtual String getTooltipByArity(StringView Arity) = 0;
  virtual String getTooltipBySignature(StringView Signature) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Paper);

class CyXPath31PaperItem final : public CyObject, public virtual IyXPath31PaperItem {
 public:
  CyXPath31PaperItem(StringView Signature, StringView Annotation) : _Signature(Signature), _Annotation(Annotation) {}
  String getSignature() override { return _Signature; }
  String getAnnotation() override { return _Annotation; }

 private:
  const String _Signature;
  const String _Annotation;
};

// The arity key of a signature: "fn:concat(#, #, #)" gives "fn:concat#3".
String XPath31ArityKey(StringView Signature);

class CyXPath31Paper final : public CyObject, public virtual IyXPath31Paper {
 public:
  CyXPath31Paper() : _ListByXPath31Token(XPath31TokenCount) {}
  void Add(StringView Signature, StringView Annotation) override;
  void Add(StringView Signature, StringView Header, StringView Annotation) override;
  void Add(StringView Signature, StringView Header, StringView Annotation, StringView Documentation) override;
  void Add(TyXPath31Token XPath31Token, StringView Name, StringView Header, StringView Annotation) override;
  const TyXPath31PaperItems& getList() override { return _ListByXPath31Token[X_ERROR]; }
  const TyXPath31PaperItems& getListByXPath31Token(TyXPath31Token XPath31Token) override;
  String getTooltipByArity(StringView Arity) override { return Find(_MapByArity, Arity); }
  String getTooltipBySignature(StringView Signature) override { return Find(_MapBySignature, Signature); }

 private:
  using TyMap = std::map<String, Ref<IyXPath31PaperItem>, std::less<>>;
  static String Find(const TyMap& Map, StringView Key);

  std::vector<TyXPath31PaperItems> _ListByXPath31Token;
  TyMap _MapByArity;
  TyMap _MapBySignature;
};
