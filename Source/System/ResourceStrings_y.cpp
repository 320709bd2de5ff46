/*
 * Keeps a sorted table of resource strings and one installed translation look-up for the process,
 * each behind its own mutex. Registration and listing work on the table. Loading a text uses only
 * the look-up, so a string need not be registered to be translated.
 */
#include "System/ResourceStrings_y.h"

#include <algorithm>
#include <mutex>

#include "System/Exceptions_y.h"

namespace {

std::mutex& TableLock() {
  static std::mutex M;
  return M;
}
std::vector<TyResourceString>& Table() {
  static std::vector<TyResourceString> T;
  return T;
}

std::mutex& LookupLock() {
  static std::mutex M;
  return M;
}
std::shared_ptr<IResourceTextLookup>& Lookup() {
  static std::shared_ptr<IResourceTextLookup> L;
  return L;
}

bool ByIdentifier(const TyResourceString& A, const TyResourceString& B) { return A.Identifier < B.Identifier; }

}  // namespace

void RegisterResourceStrings(const TyResourceString* Strings, size_t Count) {
  std::lock_guard<std::mutex> Guard(TableLock());
  // Merges into a copy, so the throw below leaves the registered table as it was.
  std::vector<TyResourceString> Merged = Table();
  Merged.insert(Merged.end(), Strings, Strings + Count);
  // Sorting puts equal identifiers side by side for adjacent_find: 7, 3, 7 becomes 3, 7, 7, and 7
  // is reported.
  std::stable_sort(Merged.begin(), Merged.end(), ByIdentifier);
  auto Twin = std::adjacent_find(Merged.begin(), Merged.end(),
                                 [](const auto& A, const auto& B) { return A.Identifier == B.Identifier; });
  if (Twin != Merged.end()) throw QuillException(u"Duplicate resource identifier %d", {Twin->Identifier});
  Table() = std::move(Merged);
}

void UnregisterAllResourceStrings() {
  std::lock_guard<std::mutex> Guard(TableLock());
  Table().clear();
}

std::vector<TyResourceString> RegisteredResourceStrings() {
  std::lock_guard<std::mutex> Guard(TableLock());
  return Table();
}

std::shared_ptr<IResourceTextLookup> SetResourceTextLookup(std::shared_ptr<IResourceTextLookup> L) {
  std::lock_guard<std::mutex> Guard(LookupLock());
  // L now holds the previous look-up, which the caller receives and may release after the lock is
  // gone.
  std::swap(Lookup(), L);
  return L;
}

std::shared_ptr<IResourceTextLookup> ResourceTextLookup() {
  std::lock_guard<std::mutex> Guard(LookupLock());
  return Lookup();
}

String LoadResText(StringView Text) {
  if (Text.empty() || Text == u"-") return String(Text);
  // This reference keeps the look-up alive during the call below, which runs without the lock,
  // even if another thread installs a different one.
  std::shared_ptr<IResourceTextLookup> L = ResourceTextLookup();
  if (!L) return String(Text);
  String Key;
  Key.reserve(Text.size());
  for (Char C : Text)
    if (C != u'&') Key += C;
  String Translation;
  if (L->FindTranslation(Key, Translation) && !Translation.empty()) return Translation;
  return String(Text);
}

String LoadResString(const TyResourceString& ResourceString) { return LoadResText(ResourceString.Text); }
