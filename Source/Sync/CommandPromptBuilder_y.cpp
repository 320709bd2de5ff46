/*
 * Collects options in a sorted vector and turns them into the arguments with which the running
 * program starts itself again. The typed Add methods convert their value to text and end in
 * SetOption; OptionText then writes an option the same way for the display text and for the
 * arguments.
 */
#include "Sync/CommandPromptBuilder_y.h"

#include <algorithm>

#include "IO/Processes_y.h"
#include "System/String_y.h"

void CyCommandPromptBuilder::SetOption(StringView Name, StringView Value) {
  // Finds the first name that is not smaller, which is either the name itself or the place to
  // insert it: with a and c stored, b goes before c. The search relies on the order that this
  // insertion keeps.
  const auto At = std::lower_bound(_Options.begin(), _Options.end(), Name, [](const auto& Option, StringView N) {
    return yString::CompareTo(Option.first, N) < 0;
  });
  if (At != _Options.end() && yString::CompareTo(At->first, Name) == 0) At->second = String(Value);
  else _Options.emplace(At, String(Name), String(Value));
}

void CyCommandPromptBuilder::AddOptionBoolean(StringView Name, bool Value) { SetOption(Name, Value ? u"yes" : u"no"); }

void CyCommandPromptBuilder::AddOptionNativeUInt(StringView Name, NativeUInt Value) {
  const std::string Digits = std::to_string(Value);
  // Digits are ASCII, so widening them one by one is enough.
  SetOption(Name, String(Digits.begin(), Digits.end()));
}

void CyCommandPromptBuilder::AddOptionPath(StringView Name, const Ref<IyPath>& Value) {
  SetOption(Name, Value->getToStr());
}

void CyCommandPromptBuilder::AddOptionURL(StringView Name, const Ref<IyURL>& Value) {
  SetOption(Name, Value->getToStr());
}

String CyCommandPromptBuilder::OptionText(const std::pair<String, String>& Option) {
  String Text = u"-" + Option.first;
  if (!Option.second.empty()) Text += u":" + Option.second;
  return Text;
}

String CyCommandPromptBuilder::getCommandPrompt() {
  String Result = _ModuleFileName;
  for (const auto& Option : _Options) Result += u" " + OptionText(Option);
  return Result;
}

std::vector<String> CyCommandPromptBuilder::getArguments() {
  std::vector<String> Arguments{_ModuleFileName};
  for (const auto& Option : _Options) Arguments.push_back(OptionText(Option));
  return Arguments;
}

void CyCommandPromptBuilder::Start() {
  std::vector<String> Arguments = getArguments();
  // A child without a name of its own would see an empty program name.
  if (Arguments[0].empty()) Arguments[0] = u"/proc/self/exe";
  StartProcessFile(u"/proc/self/exe", Arguments);
}
