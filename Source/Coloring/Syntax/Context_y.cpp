/*
 * Writes and searches the grammar arrays through thin views, and moves the stack word of open
 * contexts. The context and keyword group views hold only the shared data and an index, so a
 * change made through one view shows in the others and in the parsers. Keywords are sorted on
 * insertion because the lookups here are binary searches.
 */
#include "Coloring/Syntax/Context_y.h"

#include "System/CaseTables_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView ContextUnit = u"Source\\Syntax\\Context_y";
constexpr Integer AssertIDNotNegative = 229;
constexpr Integer AssertIDBelow16 = 230;

}  // namespace

CyContext::CyContext(PyGrammarData Data, Integer ID) : _Data(std::move(Data)), _ID(ID) {
  yAssert(ID >= 0, ContextUnit, AssertIDNotNegative);
  // Push keeps four bits of an ID, so an ID of 16 would go onto the stack as 0, the top level.
  yAssert(ID <= MaxContextID, ContextUnit, AssertIDBelow16);
}

Ref<IyContext> CyContext::AddSubContext(const Ref<IyContext>& SubContext) {
  Record().SubContexts.push_back(SubContext->getID());
  return SubContext;
}

Ref<IyKeywordGroup> CyContext::AddKeywordGroup(const Ref<IyKeywordGroup>& KeywordGroup) {
  Record().KeywordGroups.push_back(KeywordGroup->getID());
  return KeywordGroup;
}

Ref<IyVariable> CyContext::AddVariable(const Ref<IyVariable>& Variable) {
  Record().Variables.push_back(Variable->getID());
  return Variable;
}

bool FindSortedKeyword(const std::vector<String>& Keywords, StringView Keyword, Integer& Where) {
  size_t Low = 0, High = Keywords.size();
  while (Low < High) {
    const size_t Mid = (Low + High) / 2;
    const int C = StringView(Keywords[Mid]).compare(Keyword);
    if (C == 0) {
      Where = static_cast<Integer>(Mid);
      return true;
    }
    // Searching {do, for, if} for "go" moves Low to 2 past "for", then High to 2 at "if", so Where
    // ends as 2.
    if (C < 0) Low = Mid + 1;
    else High = Mid;
  }
  Where = static_cast<Integer>(Low);
  return false;
}

String KeywordLowerCase(StringView Keyword) {
  String R(Keyword);
  for (Char& C : R) C = CaseLower(C);
  return R;
}

void CyKeywordGroup::Add(StringView Keyword) {
  std::vector<String>& Keywords = _Data->KeywordGroups[static_cast<size_t>(_ID)].Keywords;
  Integer Where = 0;
  if (!FindSortedKeyword(Keywords, Keyword, Where)) Keywords.insert(Keywords.begin() + Where, String(Keyword));
}

bool CyKeywordGroup::Find(StringView Keyword, Integer& Where) {
  return FindSortedKeyword(_Data->KeywordGroups[static_cast<size_t>(_ID)].Keywords, Keyword, Where);
}

// Sixteen pushes of nonzero IDs fill the word; a seventeenth finds the top four bits taken.
bool CyContextStack::CanPush() { return getCurrentID() != _ErrorContext && getDeepestID() == 0; }

bool CyContextStack::CanPop() {
  const Int64 Current = getCurrentID();
  return Current != _ErrorContext && Current != 0;
}

void CyContextStack::Push(Integer ContextID) {
  if (CanPush())
    _ContextStack =
        static_cast<Int64>((static_cast<uint64_t>(_ContextStack) << 4) | static_cast<uint64_t>(ContextID & 15));
  else _ContextStack = _ErrorContext;
}

void CyContextStack::Pop() {
  // The shift is unsigned so that zeros enter at the top; a signed one would copy the sign bit of
  // a full stack whose outermost ID is 8 or more.
  if (CanPop()) _ContextStack = static_cast<Int64>(static_cast<uint64_t>(_ContextStack) >> 4);
  else _ContextStack = _ErrorContext;
}
