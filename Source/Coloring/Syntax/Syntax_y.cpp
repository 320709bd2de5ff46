#include "Coloring/Syntax/Syntax_y.h"

namespace {

TyContext ErrorContext() {
  TyContext Error;
  Error.Type_ = ctError;
  return Error;
}

// Inserts Keyword with its group at its sorted place unless present.
void InsertSorted(std::vector<String>& Keywords, std::vector<Integer>& GroupIDs, const String& Keyword, Integer Group) {
  Integer Where = 0;
  if (FindSortedKeyword(Keywords, Keyword, Where)) return;
  Keywords.insert(Keywords.begin() + Where, Keyword);
  GroupIDs.insert(GroupIDs.begin() + Where, Group);
}

}  // namespace

CySyntax::CySyntax(StringView Name) : _Data(std::make_shared<TyGrammarData>()) {
  _Data->Name = Name;
  _Data->Contexts.push_back(ErrorContext());
}

Ref<IyContext> CySyntax::CreateContext(bool KeywordsCaseSensitive) {
  TyArrayOfContext& Contexts = _Data->Contexts;
  const Integer ID = static_cast<Integer>(Contexts.size()) - 1;
  const Ref<IyContext> View = New<CyContext>(_Data, ID);  // checks the ID first
  Contexts.push_back(ErrorContext());
  TyContext& Context = Contexts[static_cast<size_t>(ID)];
  Context = TyContext();
  Context.ID = ID;
  Context.KeywordsCaseSensitive = KeywordsCaseSensitive;
  return View;
}

Ref<IyKeywordGroup> CySyntax::CreateKeywordGroup(StringView Name, const std::vector<String>& Keywords) {
  const Ref<IyKeywordGroup> Group = CreateKeywordGroup(Name);
  for (const String& Keyword : Keywords) Group->Add(Keyword);
  return Group;
}

Ref<IyKeywordGroup> CySyntax::CreateKeywordGroup(StringView) {
  const Integer ID = static_cast<Integer>(_Data->KeywordGroups.size());
  _Data->KeywordGroups.push_back({ID, {}});
  return New<CyKeywordGroup>(_Data, ID);
}

Ref<IyVariable> CySyntax::CreateVariable() {
  const Integer ID = static_cast<Integer>(_Data->Variables.size());
  _Data->Variables.push_back({ID, {}, {}});
  return New<CyVariable>(_Data, ID);
}

void CySyntax::FillKeywordsCaches() {
  for (TyContext& Context : _Data->Contexts) {
    TyKeywordsCache& Cache = Context.KeywordsCache;
    for (Integer Group : Context.KeywordGroups) {
      for (const String& Keyword : _Data->KeywordGroups[static_cast<size_t>(Group)].Keywords) {
        const String Lower = Context.KeywordsCaseSensitive ? Keyword : KeywordLowerCase(Keyword);
        Integer Where = 0;
        if (FindSortedKeyword(Cache.Keywords, Keyword, Where) ||
            FindSortedKeyword(Cache.KeywordsLowercase, Lower, Where))
          continue;
        InsertSorted(Cache.Keywords, Cache.GroupIDs, Keyword, Group);
        InsertSorted(Cache.KeywordsLowercase, Cache.GroupIDsLowercase, Lower, Group);
      }
    }
  }
}

Ref<IyGrammarParser> CySyntax::CreateParser() {
  if (!_KeywordsCached) {
    FillKeywordsCaches();
    _KeywordsCached = true;
  }
  return New<CyGrammarParser>(_Data, static_cast<Int64>(_Data->Contexts.size()) - 1);
}
