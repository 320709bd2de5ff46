/*
 * Finds or makes one item per start rule and text under the cache's lock, then has that item parse
 * under its own lock and hand out copies of the outcome. FindOrInsert gives up its lock before the
 * item's Check begins, so a long parse does not hold up the cache. The map owns the entries and
 * the use list orders their keys for eviction.
 */
#include "XPath31/XPath31CheckerWithCache_y.h"

bool CyXPath31CheckerWithCacheItem::Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err,
                                          TyXPath31Steps& XPath31Steps) {
  Ref<IyXMLErr> Stored;
  {
    std::lock_guard<std::mutex> Guard(_Lock);
    if (!_XPath31Checker) {
      Ref<IyXPath31Checker> Checker = New<CyXPath31Checker>(_XPath31, _XPath31ParserRule);
      Checker->Check(u"", u"", _XPath31Err);
      _XPath31Steps = Checker->getXPath31Steps();
      // Set last: if the parse throws, the item still counts as unchecked and the next call parses
      // again.
      _XPath31Checker = Checker;
    }
    Stored = _XPath31Err;
    XPath31Steps = _XPath31Steps;
  }
  if (Stored) {
    XPath31Err = New<CyXMLErr>(Stored->getProcessorInfo(), Stored->getLocation(), Stored->getReason(), ReasonDoc,
                               ReasonID, Stored->getReasonParameters(), Stored->getSeverity());
    return false;
  }
  XPath31Err = nullptr;
  return true;
}

Int64 CyXPath31CheckerWithCacheItem::CompareToObject(const Ref<IyObject>& O) {
  if (auto* Other = dynamic_cast<CyXPath31CheckerWithCacheItem*>(O.get())) {
    // The start rule is not compared, so items with equal text and different rules compare as
    // equal.
    const int C = _XPath31.compare(Other->_XPath31);
    return C < 0 ? -1 : C > 0 ? 1 : 0;
  }
  return CyObject::CompareToObject(O);
}

bool CyXPath31CheckerWithCacheItem::getIsChecked() {
  std::lock_guard<std::mutex> Guard(_Lock);
  return _XPath31Checker != nullptr;
}

Ref<CyXPath31CheckerWithCacheItem> CyXPath31CheckerWithCache::FindOrInsert(StringView XPath31,
                                                                           TyXPath31ParserRule XPath31ParserRule) {
  std::lock_guard<std::mutex> Guard(_Lock);
  auto [It, Inserted] = _Cache.try_emplace(TyKey(Integer(XPath31ParserRule), String(XPath31)));
  if (Inserted) {
    It->second.Item = New<CyXPath31CheckerWithCacheItem>(XPath31, XPath31ParserRule);
    // Map keys do not move when other entries come or go, so the pointer stays valid until its own
    // entry is erased.
    _Uses.push_front(&It->first);
    It->second.Use = _Uses.begin();
    // A maximum of 0 or less means no limit. With a maximum of 2, the third new text evicts the
    // least recently used one.
    while (Integer(_Cache.size()) > _MaxCount && _MaxCount > 0) {
      // The item itself lives on in the hands of callers still using it.
      _Cache.erase(*_Uses.back());
      // Popped after the erase, which still needs the pointer to find the entry.
      _Uses.pop_back();
    }
  } else {
    // Splicing moves the list node itself, so the stored Use iterator stays valid.
    _Uses.splice(_Uses.begin(), _Uses, It->second.Use);
  }
  return It->second.Item;
}

Integer CyXPath31CheckerWithCache::getCount() {
  std::lock_guard<std::mutex> Guard(_Lock);
  return Integer(_Cache.size());
}

bool CyXPath31CheckerWithCache::Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                                      TyXPath31ParserRule XPath31ParserRule, Ref<IyXMLErr>& XPath31Err,
                                      TyXPath31Steps& XPath31Steps) {
  return FindOrInsert(XPath31, XPath31ParserRule)->Check(ReasonDoc, ReasonID, XPath31Err, XPath31Steps);
}

bool CyXPath31CheckerWithCache::Check(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                                      TyXPath31ParserRule XPath31ParserRule, Ref<IyXMLErr>& XPath31Err) {
  TyXPath31Steps Steps;
  return Check(ReasonDoc, ReasonID, XPath31, XPath31ParserRule, XPath31Err, Steps);
}

Ref<IyXPath31CheckerWithCache> GetXPath31CheckerWithCache() {
  static const Ref<IyXPath31CheckerWithCache> Shared = New<CyXPath31CheckerWithCache>();
  return Shared;
}
