/*
 * Keeps one process-wide table reference behind a mutex and forwards attribute queries to it.
 */
#include "XPath31/XPath31AttributeRules_y.h"

#include <mutex>

namespace {

std::mutex RUNOLock;
// Set at start-up by the grammar syntax; read from any thread.
Ref<IyRUNO>& RegisteredRUNO() {
  static Ref<IyRUNO> RUNO;
  return RUNO;
}

}  // namespace

void SetRUNO(const Ref<IyRUNO>& RUNO) {
  std::lock_guard<std::mutex> Guard(RUNOLock);
  RegisteredRUNO() = RUNO;
}

Ref<IyRUNO> GetRUNO() {
  std::lock_guard<std::mutex> Guard(RUNOLock);
  return RegisteredRUNO();
}

TyXPath31ParserRule GetXPath31AttributeRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                            const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  // The reference is copied under the lock and used after it, so a table replaced meanwhile lives
  // until this query ends.
  const Ref<IyRUNO> RUNO = GetRUNO();
  return RUNO ? RUNO->GetXPath31ParserRule(XMLElement, XMLAttribute, XMLPrefixMappings) : xprERROR;
}
