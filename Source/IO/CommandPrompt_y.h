// The command line of the process: a parser that splits a command-line text
// into words, and the process-wide command prompt that keeps the options the
// start-up registers, scans the words once into option values, URLs of files
// and folders to open and error texts, and answers the program file's path
// and whether the process runs as an automation server.
//
// The process's words are its arguments as the kernel keeps them
// (/proc/self/cmdline: already split and unquoted), taken as UTF-8; bytes
// that are no UTF-8 become U+FFFD. The scan rules apply to them as they are.
// Option names are case-sensitive.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "Collections/Fast/FastMap_y.h"
#include "IO/URL_y.h"

struct IyCommandPromptParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5E1B6A2C-7D34-4F0E-9B1A-3C6E2D8F4A71}");
  // The words of CommandPrompt without the first: words end at blanks, a
  // double quote opens a run up to the next one (blanks included, quotes
  // kept); runs of blanks separate one word from the next.
  virtual Ref<IyFastStringList> Parse(StringView CommandPrompt) = 0;
};
Y_REGISTER_INTERFACE(IyCommandPromptParser);

struct IyCommandPromptValue : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2C8D4E6F-1A3B-4C5D-8E9F-0A1B2C3D4E5F}");
  // Each kind answers only its own accessor; the others must never be asked.
  virtual bool getAsBoolean() = 0;
  virtual Int64 getAsPositiveInt64() = 0;
  virtual Ref<IyURL> getAsURL() = 0;
};
Y_REGISTER_INTERFACE(IyCommandPromptValue);

struct IyCommandPromptOption : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7A9B1C2D-3E4F-4A5B-9C6D-7E8F9A0B1C2D}");
  // Whether NewValue accepts Text; never raises.
  virtual bool CheckIfValid(StringView Text) = 0;
  // A new value of the option's kind; raises when Text does not fit.
  virtual Ref<IyCommandPromptValue> NewValue(StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyCommandPromptOption);

struct IyCommandPrompt : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B6C8D0E-2F1A-4B3C-8D5E-6F7A8B9C0D1E}");
  // Registers Option under Name (without the "-"), replacing an earlier one.
  virtual void AddRecognizedOption(StringView Name, const Ref<IyCommandPromptOption>& Option) = 0;
  // Scans the parameters once; Errors is always a new list, empty when all
  // was well.
  virtual void ScanActualOptions(Ref<IyFastStringList>& Errors) = 0;
  virtual String getModuleFileName() = 0;
  // True when the only parameter is "-Embedding".
  virtual bool getIsEmbedding() = 0;
  virtual Ref<IyFastStringList> getParameters() = 0;
  // The value of an option that was given and accepted; nil otherwise.
  virtual Ref<IyCommandPromptValue> getNamedValues(StringView Name) = 0;
  // " -" and the name of every registered option, in name order.
  virtual String getPermittedOptions() = 0;
  virtual Ref<CyFastObjectList<IyURL>> getURLs() = 0;
};
Y_REGISTER_INTERFACE(IyCommandPrompt);

// A flag: accepts only the empty text.
class CyCommandPromptOption : public CyObject, public virtual IyCommandPromptOption {
 public:
  bool CheckIfValid(StringView Text) override;
  Ref<IyCommandPromptValue> NewValue(StringView Text) override;
};

// A valid path (relative ones below the process's current folder) or a
// valid URL.
class CyCommandPromptOptionPathOrURLAndFile final : public CyCommandPromptOption {
 public:
  Ref<IyCommandPromptValue> NewValue(StringView Text) override;
};

// A decimal 64-bit integer greater than 0.
class CyCommandPromptOptionPositiveInt64 final : public CyCommandPromptOption {
 public:
  Ref<IyCommandPromptValue> NewValue(StringView Text) override;
};

class CyCommandPromptValue : public CyObject, public virtual IyCommandPromptValue {
 public:
  // Raises a plain exception for any text but the empty one.
  explicit CyCommandPromptValue(StringView Text);
  bool getAsBoolean() override;
  Int64 getAsPositiveInt64() override;
  Ref<IyURL> getAsURL() override;

 protected:
  CyCommandPromptValue() = default;
};

class CyCommandPromptValuePositiveInt64 final : public CyCommandPromptValue {
 public:
  // Raises on a text that is no number and on a number below 1.
  explicit CyCommandPromptValuePositiveInt64(StringView Text);
  Int64 getAsPositiveInt64() override { return _PositiveInt64; }

 private:
  Int64 _PositiveInt64;
};

class CyCommandPromptValuePathOrURLAndFile final : public CyCommandPromptValue {
 public:
  // Raises "The URL is not valid (%s)." for a text that is neither; see
  // CommandLineFileToURL.
  explicit CyCommandPromptValuePathOrURLAndFile(StringView Text);
  Ref<IyURL> getAsURL() override { return _URL; }

 private:
  Ref<IyURL> _URL;
};

class CyCommandPromptParser final : public CyObject, public virtual IyCommandPromptParser {
 public:
  Ref<IyFastStringList> Parse(StringView CommandPrompt) override;
};

class CyCommandPrompt final : public CyObject, public virtual IyCommandPrompt {
 public:
  CyCommandPrompt();
  // A prompt over given parameters instead of the process's own, with
  // relative paths below CurrentFolder (empty: the process's current
  // folder at the scan).
  explicit CyCommandPrompt(const Ref<IyFastStringList>& Parameters, StringView CurrentFolder = {});

  void AddRecognizedOption(StringView Name, const Ref<IyCommandPromptOption>& Option) override;
  void ScanActualOptions(Ref<IyFastStringList>& Errors) override;
  String getModuleFileName() override;
  bool getIsEmbedding() override;
  Ref<IyFastStringList> getParameters() override;
  Ref<IyCommandPromptValue> getNamedValues(StringView Name) override;
  String getPermittedOptions() override;
  Ref<CyFastObjectList<IyURL>> getURLs() override { return _URLs; }

 private:
  bool _IsEmbedding = false;
  bool _IsEmbeddingCached = false;
  String _ModuleFileName;
  Ref<CyFastObjectMap<IyCommandPromptValue>> _NamedValues;
  Ref<IyFastStringList> _Parameters;
  Ref<CyFastObjectMap<IyCommandPromptOption>> _RecognizedOptions;
  Ref<CyFastObjectList<IyURL>> _URLs;
  String _CurrentFolder;

  void ScanOption(StringView Text, IyFastStringList& Errors);
  void ScanFile(StringView Parameter, IyFastStringList& Errors);
};

// The process-wide parser and prompt, made on first use (main thread).
Ref<IyCommandPromptParser> GetCommandPromptParser();
Ref<IyCommandPrompt> GetCommandPrompt();

// The process's arguments after the program name, from the kernel's record.
Ref<IyFastStringList> ProcessParameters();
// The process's current folder as a path; empty when it cannot be read.
String ProcessCurrentFolder();

// A file or folder named on the command line as a URL: a valid URL or an
// absolute path as it stands; any other text without "://" is a path
// relative to CurrentFolder (an absolute path), whose "." and ".." steps
// are resolved. Raises "The URL is not valid (%s)." for the rest.
Ref<IyURL> CommandLineFileToURL(StringView Text, StringView CurrentFolder);

// What the start-up does with the command line: the four options it
// registers, the message it shows for errors and the usage text.
void RegisterStartUpOptions(const Ref<IyCommandPrompt>& Prompt);
// "Cannot start Tavrix." CR LF, every error followed by CR LF (trimmed as a
// whole), CR LF "Tavrix -help for help.".
String CommandLineErrorsMessage(const Ref<IyFastStringList>& Errors);
// The usage text: files open in the editor, folders in the Files tool window.
inline constexpr const Char* CommandLineUsageText =
    u"Tavrix  [options]  file-1 .. file-N  folder-1 .. folder-N\r\n"
    u"options:\r\n"
    u"  -new-project\r\n"
    u"  -project:{path or url}\r\n"
    u"  -#:{number of tasks}";
