// The command line with which the program starts another instance of
// itself, in the option syntax its own command-line parser reads
// (IO/CommandPrompt_y): "-name" for an option without value, "-name:value"
// for one with a value. The commands that open a new or another project in
// a new process use it.
//
// Options are kept sorted by name (ordinal order), each name once: adding a
// name again replaces its value. An empty value marks an option without
// value.
//
// getCommandPrompt is the command line as one text, the module path and
// the options joined by blanks without any quoting: for display and logs
// only, since a value holding blanks cannot be told apart there. The
// instance is started from getArguments instead, one argument per option,
// so that a value holding blanks, quotes or " -x" reaches the new instance
// as exactly one option.
#pragma once

#include <utility>
#include <vector>

#include "IO/Path_y.h"
#include "IO/URL_y.h"

struct IyCommandPromptBuilder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C2F4B61-0E3A-4D7B-9A15-6B3E7C9D2F48}");
  virtual void AddModuleFileName(StringView ModuleFileName) = 0;
  virtual void AddOption(StringView Name) = 0;
  // "yes" or "no".
  virtual void AddOptionBoolean(StringView Name, bool Value) = 0;
  // Decimal digits.
  virtual void AddOptionNativeUInt(StringView Name, NativeUInt Value) = 0;
  virtual void AddOptionPath(StringView Name, const Ref<IyPath>& Value) = 0;
  virtual void AddOptionURL(StringView Name, const Ref<IyURL>& Value) = 0;
  // The module path, then " -name" or " -name:value" per option in name
  // order; nothing quoted.
  virtual String getCommandPrompt() = 0;
  // The module path, then one "-name" or "-name:value" per option in name
  // order.
  virtual std::vector<String> getArguments() = 0;
  // Starts the running program again (/proc/self/exe, no shell) with
  // getArguments, the module path as the name it sees as its own
  // ("/proc/self/exe" when none was given). Raises
  // "Cannot start ..." when the process cannot be created.
  virtual void Start() = 0;
};
Y_REGISTER_INTERFACE(IyCommandPromptBuilder);

class CyCommandPromptBuilder final : public CyObject, public virtual IyCommandPromptBuilder {
 public:
  void AddModuleFileName(StringView ModuleFileName) override { _ModuleFileName = String(ModuleFileName); }
  void AddOption(StringView Name) override { SetOption(Name, {}); }
  void AddOptionBoolean(StringView Name, bool Value) override;
  void AddOptionNativeUInt(StringView Name, NativeUInt Value) override;
  void AddOptionPath(StringView Name, const Ref<IyPath>& Value) override;
  void AddOptionURL(StringView Name, const Ref<IyURL>& Value) override;
  String getCommandPrompt() override;
  std::vector<String> getArguments() override;
  void Start() override;

 private:
  String _ModuleFileName;
  // (name, value), sorted by name.
  std::vector<std::pair<String, String>> _Options;

  void SetOption(StringView Name, StringView Value);
  static String OptionText(const std::pair<String, String>& Option);
};
