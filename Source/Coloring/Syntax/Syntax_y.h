// A grammar of the grammar engine (Context_y.h): built once in code, all
// contexts, keyword groups and variables first and then their connections,
// and only then asked for parsers. The first parser fills every context's
// keyword cache: for each context in ID order, each of its groups in the
// order added and each keyword of the group, the keyword (lower case in a
// case-insensitive context) goes in unless already there, so the first
// group that names a keyword wins.
#pragma once

#include "Coloring/Syntax/GrammarParser_y.h"

struct IySyntax : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{95E1C7A3-2D48-4B6F-B0C9-7F3A8E1D5624}");
  // A new context (ID = its index; type ctComment, nothing else set); the
  // error context moves behind it.
  virtual Ref<IyContext> CreateContext(bool KeywordsCaseSensitive) = 0;
  // A new keyword group (the name is not kept) with the given keywords.
  virtual Ref<IyKeywordGroup> CreateKeywordGroup(StringView Name, const std::vector<String>& Keywords) = 0;
  virtual Ref<IyKeywordGroup> CreateKeywordGroup(StringView Name) = 0;
  virtual Ref<IyVariable> CreateVariable() = 0;
  virtual Ref<IyGrammarParser> CreateParser() = 0;
  virtual String getName() = 0;
};
Y_REGISTER_INTERFACE(IySyntax);

class CySyntax final : public CyObject, public virtual IySyntax {
 public:
  explicit CySyntax(StringView Name);
  Ref<IyContext> CreateContext(bool KeywordsCaseSensitive) override;
  Ref<IyKeywordGroup> CreateKeywordGroup(StringView Name, const std::vector<String>& Keywords) override;
  Ref<IyKeywordGroup> CreateKeywordGroup(StringView Name) override;
  Ref<IyVariable> CreateVariable() override;
  Ref<IyGrammarParser> CreateParser() override;
  String getName() override { return _Data->Name; }

 private:
  void FillKeywordsCaches();
  PyGrammarData _Data;
  bool _KeywordsCached = false;
};
