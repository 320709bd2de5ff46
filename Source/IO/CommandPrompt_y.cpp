/*
 * Turns the process's arguments into option values, URLs to open and error texts.
 * ScanActualOptions sends a word that starts with "-" to ScanOption, where the option registered
 * under that name checks the text and builds the value; other words go to ScanFile, which makes
 * URLs of them. Options must be registered before the scan, because an unknown name becomes an
 * error text. Problems with single words are collected, so one scan can report several of them.
 */
#include "IO/CommandPrompt_y.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>

#include "IO/PathSyntax_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"

namespace {

constexpr const Char* OptionInvalid = u"Option is invalid: -%s.";
constexpr const Char* OptionRepeated = u"Option appears more than once: -%s.";
constexpr const Char* OptionValueInvalid = u"Option value is invalid: -%s.";

// The length test keeps a lone quote from counting as both the opening and the closing one: it
// stays as it is, while a pair with nothing between becomes the empty text.
bool IsQuoted(StringView T) { return T.size() >= 2 && T.front() == u'"' && T.back() == u'"'; }
StringView Unquoted(StringView T) { return IsQuoted(T) ? T.substr(1, T.size() - 2) : T; }

}  // namespace

// --- Options and values ------------------------------------------------------

bool CyCommandPromptOption::CheckIfValid(StringView Text) {
  // Builds a value and drops it, so the check and the later NewValue follow the same rules.
  // NewValue is virtual, so a derived option overrides only that and gets its check from here.
  try {
    NewValue(Text);
    return true;
  } catch (...) {
    return false;
  }
}

Ref<IyCommandPromptValue> CyCommandPromptOption::NewValue(StringView Text) { return New<CyCommandPromptValue>(Text); }

Ref<IyCommandPromptValue> CyCommandPromptOptionPathOrURLAndFile::NewValue(StringView Text) {
  return New<CyCommandPromptValuePathOrURLAndFile>(Text);
}

Ref<IyCommandPromptValue> CyCommandPromptOptionPositiveInt64::NewValue(StringView Text) {
  return New<CyCommandPromptValuePositiveInt64>(Text);
}

CyCommandPromptValue::CyCommandPromptValue(StringView Text) {
  // ScanOption passes the empty text for a word without a value, so "-help" is accepted and
  // "-help:x" refused.
  if (!Text.empty()) throw Exception(u"A flag takes no value.");
}

// A flag's value holds nothing to read; that getNamedValues finds it is the whole answer.
bool CyCommandPromptValue::getAsBoolean() { ShouldNeverHappen(); }
Int64 CyCommandPromptValue::getAsPositiveInt64() { ShouldNeverHappen(); }
Ref<IyURL> CyCommandPromptValue::getAsURL() { ShouldNeverHappen(); }

CyCommandPromptValuePositiveInt64::CyCommandPromptValuePositiveInt64(StringView Text)
    : _PositiveInt64(yString::ToInt64(Text)) {
  // Text that is no number has already raised in the initializer; 0 and negative numbers get this
  // far.
  if (_PositiveInt64 <= 0) throw Exception(u"The number must be greater than 0.");
}

// Relative text is resolved below the process's folder, also in a prompt that was given a
// CurrentFolder of its own; ScanFile alone uses that one.
CyCommandPromptValuePathOrURLAndFile::CyCommandPromptValuePathOrURLAndFile(StringView Text)
    : _URL(CommandLineFileToURL(Text, ProcessCurrentFolder())) {}

// --- Parser ------------------------------------------------------------------

Ref<IyFastStringList> CyCommandPromptParser::Parse(StringView CommandPrompt) {
  // Each pass of the outer loop collects one word. The text app "a b"c -x gives app, "a b"c and
  // -x, and the first is dropped at the end.
  auto Words = New<CyFastStringList>();
  size_t I = 0;
  const size_t N = CommandPrompt.size();
  for (;;) {
    String Word;
    bool EndedBySpace = false;
    while (I < N) {
      const Char C = CommandPrompt[I];
      if (C == u' ') {
        EndedBySpace = true;
        break;
      }
      ++I;
      Word.push_back(C);
      if (C == u'"') {
        // The quoted run takes blanks along, and the word goes on after the closing quote. A quote
        // that is never closed runs to the end of the text.
        while (I < N) {
          const Char Q = CommandPrompt[I++];
          Word.push_back(Q);
          if (Q == u'"') break;
        }
      }
    }
    // The first pass adds a word even when it is empty, so the removal below has one to take. With
    // leading blanks that empty word stands for the program, and the first visible word is kept.
    Words->InsertAtEnd(Word);
    if (!EndedBySpace) break;
    while (I < N && CommandPrompt[I] == u' ') ++I;
    // Without this test, trailing blanks would add an empty last word.
    if (I == N) break;
  }
  Words->Remove(0);
  return Words;
}

// --- Command prompt ----------------------------------------------------------

CyCommandPrompt::CyCommandPrompt()
    : _NamedValues(New<CyFastObjectMap<IyCommandPromptValue>>()),
      _RecognizedOptions(New<CyFastObjectMap<IyCommandPromptOption>>()),
      _URLs(New<CyFastObjectList<IyURL>>()) {}

CyCommandPrompt::CyCommandPrompt(const Ref<IyFastStringList>& Parameters, StringView CurrentFolder)
    : CyCommandPrompt() {
  // A null list here makes getParameters fall back to the process's own arguments.
  _Parameters = Parameters;
  _CurrentFolder = String(CurrentFolder);
}

void CyCommandPrompt::AddRecognizedOption(StringView Name, const Ref<IyCommandPromptOption>& Option) {
  _RecognizedOptions->setValuesByID(String(Name), Option);
}

Ref<IyFastStringList> CyCommandPrompt::getParameters() {
  if (!_Parameters) _Parameters = ProcessParameters();
  return _Parameters;
}

String CyCommandPrompt::getModuleFileName() {
  if (_ModuleFileName.empty()) _ModuleFileName = UTF8ToCharLenient(ExecutablePath());
  return _ModuleFileName;
}

bool CyCommandPrompt::getIsEmbedding() {
  // A flag of its own marks the answer as known, since false is a valid answer too.
  if (!_IsEmbeddingCached) {
    auto P = getParameters();
    _IsEmbedding = P->getCount() == 1 && P->getValues(0) == u"-Embedding";
    _IsEmbeddingCached = true;
  }
  return _IsEmbedding;
}

Ref<IyCommandPromptValue> CyCommandPrompt::getNamedValues(StringView Name) {
  const String Key(Name);
  return _NamedValues->getIsMember(Key) ? _NamedValues->getValuesByID(Key) : nullptr;
}

String CyCommandPrompt::getPermittedOptions() {
  String R;
  for (Integer I = 0; I < _RecognizedOptions->getCount(); ++I) R += u" -" + _RecognizedOptions->getIDs(I);
  return R;
}

void CyCommandPrompt::ScanActualOptions(Ref<IyFastStringList>& Errors) {
  Errors = New<CyFastStringList>();
  // "-Embedding" is not among the start-up options, so scanning it would report it as invalid.
  if (getIsEmbedding()) return;
  auto Parameters = getParameters();
  for (Integer I = 0; I < Parameters->getCount(); ++I) {
    const String P = Parameters->getValues(I);
    if (!P.empty() && P[0] == u'-') ScanOption(StringView(P).substr(1), *Errors);
    else ScanFile(P, *Errors);
  }
}

void CyCommandPrompt::ScanOption(StringView Text, IyFastStringList& Errors) {
  String Name(Text), Value;
  if (const auto Colon = Text.find(u':'); Colon != StringView::npos && Colon + 1 < Text.size()) {
    Name = String(Text.substr(0, Colon));
    Value = String(Text.substr(Colon + 1));
  }
  Value = String(Unquoted(Value));
  if (!_RecognizedOptions->getIsMember(Name)) {
    Errors.InsertAtEnd(FormatText(OptionInvalid, {String(Text)}));
  } else if (_NamedValues->getIsMember(Name)) {
    Errors.InsertAtEnd(FormatText(OptionRepeated, {Name}));
  } else {
    auto Option = _RecognizedOptions->getValuesByID(Name);
    // Only an accepted value is stored and counts for the repeat test: after a refused "-#:0", a
    // later "-#:3" is still taken.
    if (Option->CheckIfValid(Value)) _NamedValues->setValuesByID(Name, Option->NewValue(Value));
    else Errors.InsertAtEnd(FormatText(OptionValueInvalid, {String(Text)}));
  }
}

void CyCommandPrompt::ScanFile(StringView Parameter, IyFastStringList& Errors) {
  // Read at the first file word and then kept, so later relative names resolve against the same
  // folder.
  if (_CurrentFolder.empty()) _CurrentFolder = ProcessCurrentFolder();
  try {
    _URLs->InsertAtEnd(CommandLineFileToURL(Unquoted(Parameter), _CurrentFolder));
  } catch (const Exception& E) {
    Errors.InsertAtEnd(E.Message());
  }
}

Ref<IyURL> CommandLineFileToURL(StringView Text, StringView CurrentFolder) {
  if (IsValidPathOrURL(Text)) return New<CyURL>(PathOrURLToURL(Text));
  if (!Text.empty() && Text[0] != u'/' && Text.find(u"://") == StringView::npos && !CurrentFolder.empty() &&
      CurrentFolder[0] == u'/') {
    String Path(CurrentFolder);
    // Below the root folder "/", the name "a" must give "/a" and not "//a".
    if (Path.back() != u'/') Path += u'/';
    Path += Text;
    // The URL's simplification resolves the "." and ".." steps.
    if (CyPathSyntax::IsValidPath(Path)) return New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
  }
  return New<CyURL>(Text);  // raises the URL error naming the text
}

// --- Process-wide ------------------------------------------------------------

Ref<IyFastStringList> ProcessParameters() {
  auto Words = New<CyFastStringList>();
  const int Fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return Words;
  std::string Bytes;
  char Buffer[4096];
  for (;;) {
    const ssize_t N = read(Fd, Buffer, sizeof Buffer);
    // A signal may interrupt the read, which is then repeated; another error ends the loop and
    // keeps the bytes read so far.
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Bytes.append(Buffer, static_cast<size_t>(N));
  }
  close(Fd);
  // NUL-terminated words; the first is the program.
  size_t Start = 0;
  bool First = true;
  // An empty argument shows as two NULs in a row and is kept as an empty word, so positions match
  // the real arguments.
  for (size_t I = 0; I < Bytes.size(); ++I) {
    if (Bytes[I] != '\0') continue;
    if (!First) Words->InsertAtEnd(UTF8ToCharLenient(std::string_view(Bytes).substr(Start, I - Start)));
    First = false;
    Start = I + 1;
  }
  return Words;
}

String ProcessCurrentFolder() {
  std::string Buffer(4096, '\0');
  for (;;) {
    if (getcwd(Buffer.data(), Buffer.size())) return UTF8ToCharLenient(Buffer.c_str());
    // ERANGE means the buffer is too small. It doubles from 4096 bytes, and the last try has 2
    // MiB.
    if (errno != ERANGE || Buffer.size() > (1u << 20)) return String();
    Buffer.resize(Buffer.size() * 2);
  }
}

Ref<IyCommandPromptParser> GetCommandPromptParser() {
  static Ref<IyCommandPromptParser>* Instance = nullptr;
  static std::once_flag Once;
  // The reference is never deleted, so the parser can still be used while static objects are
  // destroyed at exit.
  std::call_once(Once, [] { Instance = new Ref<IyCommandPromptParser>(New<CyCommandPromptParser>()); });
  return *Instance;
}

Ref<IyCommandPrompt> GetCommandPrompt() {
  static Ref<IyCommandPrompt>* Instance = nullptr;
  static std::once_flag Once;
  std::call_once(Once, [] { Instance = new Ref<IyCommandPrompt>(New<CyCommandPrompt>()); });
  return *Instance;
}

void RegisterStartUpOptions(const Ref<IyCommandPrompt>& Prompt) {
  Prompt->AddRecognizedOption(u"help", New<CyCommandPromptOption>());
  Prompt->AddRecognizedOption(u"new-project", New<CyCommandPromptOption>());
  Prompt->AddRecognizedOption(u"project", New<CyCommandPromptOptionPathOrURLAndFile>());
  Prompt->AddRecognizedOption(u"#", New<CyCommandPromptOptionPositiveInt64>());
}

String CommandLineErrorsMessage(const Ref<IyFastStringList>& Errors) {
  String Body;
  for (Integer I = 0; I < Errors->getCount(); ++I) Body += Errors->getValues(I) + u"\r\n";
  Body += u"Tavrix -help for help.";
  return u"Cannot start Tavrix.\r\n" + yString::Trim(Body);
}
