// The follower sets of the tokenizer: sorted sets of rule contexts
// ("X_Comma[ArgumentList]") after which a scanned name plays a certain role.
// They are constant data, compiled in order (no start-up work) and safe to
// read from any thread.
#pragma once

#include <vector>

#include "System/Types_y.h"

namespace XPath31Followers {
// The name stays a name (an operator word is a name test or type name here).
bool IsFollowedByEQName(StringView RuleContext) noexcept;
// A name before "(" is a function call.
bool IsFollowedByFunctionCall(StringView RuleContext) noexcept;
// A name before "#" is a named function reference.
bool IsFollowedByNamedFunctionRef(StringView RuleContext) noexcept;
// "function" before "(" is a typed function test, not an inline function.
bool IsFollowedByFunctionTest(StringView RuleContext) noexcept;
// A name scanned as a bare NCName stays one.
bool IsFollowedByNCName(StringView RuleContext) noexcept;

// The five answers at once, one bit each.
constexpr unsigned ffEQName = 1, ffFunctionCall = 2, ffNamedFunctionRef = 4, ffFunctionTest = 8, ffNCName = 16;
unsigned FlagsOf(StringView RuleContext) noexcept;

// The members of each set in their sorted order.
std::vector<StringView> FollowedByEQName();
std::vector<StringView> FollowedByFunctionCall();
std::vector<StringView> FollowedByNamedFunctionRef();
std::vector<StringView> FollowedByFunctionTest();
std::vector<StringView> FollowedByNCName();
}  // namespace XPath31Followers
