// The shared, cached XPath 3.1 checker: the syntax check behind underlining
// errors in XPath text, the background check of the evaluator's expression
// and the improvement of processors' XPath errors. Per start rule and exact
// text the parse runs once; later calls get a copy of the stored error (with
// their own ReasonDoc and ReasonID) and of the stored steps.
//
// Threads: the shared instance is called from the main thread and from
// background threads at once. Its creation is a function-local static
// (made once), the find-or-insert of an item runs under the cache's lock,
// and an item's first check runs under the item's own lock, so a text is
// parsed once and a slow parse blocks only callers of the same item.
//
// The cache keeps at most MaxCount items (every typed prefix of every
// expression would otherwise stay for the whole run); the least recently
// used item goes first. An evicted text is parsed again when it comes back,
// with the same result. Stored steps hold offsets into the text, never
// pointers, so the copies handed out stay meaningful.
#pragma once

#include <list>
#include <map>
#include <mutex>

#include "XPath31/XPath31Checker_y.h"

struct IyXPath31CheckerWithCacheItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F06}");
  virtual bool Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err,
                     TyXPath31Steps& XPath31Steps) = 0;
  virtual String getXPath31() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31CheckerWithCacheItem);

struct IyXPath31CheckerWithCache : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F07}");
  virtual bool Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                     TyXPath31ParserRule XPath31ParserRule, Ref<IyXMLErr>& XPath31Err) = 0;
  virtual bool Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                     TyXPath31ParserRule XPath31ParserRule, Ref<IyXMLErr>& XPath31Err,
                     TyXPath31Steps& XPath31Steps) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31CheckerWithCache);

class CyXPath31CheckerWithCacheItem final : public CyObject, public virtual IyXPath31CheckerWithCacheItem {
 public:
  CyXPath31CheckerWithCacheItem(StringView XPath31, TyXPath31ParserRule XPath31ParserRule)
      : _XPath31(XPath31), _XPath31ParserRule(XPath31ParserRule) {}
  bool Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err,
             TyXPath31Steps& XPath31Steps) override;
  String getXPath31() override { return _XPath31; }
  // By text, code unit by code unit; other objects by the base comparison.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  // Whether the first check has run (for tests of the sharing).
  bool getIsChecked();

 private:
  const String _XPath31;
  const TyXPath31ParserRule _XPath31ParserRule;
  std::mutex _Lock;
  Ref<IyXPath31Checker> _XPath31Checker;
  Ref<IyXMLErr> _XPath31Err;
  TyXPath31Steps _XPath31Steps;
};

class CyXPath31CheckerWithCache final : public CyObject, public virtual IyXPath31CheckerWithCache {
 public:
  static constexpr Integer DefaultMaxCount = 4096;
  explicit CyXPath31CheckerWithCache(Integer MaxCount = DefaultMaxCount) : _MaxCount(MaxCount) {}
  bool Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31, TyXPath31ParserRule XPath31ParserRule,
             Ref<IyXMLErr>& XPath31Err) override;
  bool Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31, TyXPath31ParserRule XPath31ParserRule,
             Ref<IyXMLErr>& XPath31Err, TyXPath31Steps& XPath31Steps) override;

  // The item for the rule and text, made and inserted when missing, and
  // marked most recently used.
  Ref<CyXPath31CheckerWithCacheItem> FindOrInsert(StringView XPath31, TyXPath31ParserRule XPath31ParserRule);
  Integer getCount();

 private:
  using TyKey = std::pair<Integer, String>;
  struct TyEntry {
    Ref<CyXPath31CheckerWithCacheItem> Item;
    std::list<const TyKey*>::iterator Use;
  };
  const Integer _MaxCount;
  std::mutex _Lock;
  // Keyed by (start rule, text); the use list holds the keys, most recent
  // first.
  std::map<TyKey, TyEntry> _Cache;
  std::list<const TyKey*> _Uses;
};

// The process-wide cached checker, made on the first call.
Ref<IyXPath31CheckerWithCache> GetXPath31CheckerWithCache();
