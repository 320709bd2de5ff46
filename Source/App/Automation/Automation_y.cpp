/*
 * Answers calls from the bus by object path and member name. AutomationCall derives a class from
 * the path, builds that class's table of lambdas, and runs the member found there; members report
 * failure by throwing, and the exception becomes an error reply. Introspection takes its names
 * from the same tables, so the two cannot drift apart. Documents are not held between calls: a
 * document's path carries its GUID digits, which are looked up among the open files each time. The
 * enumerators' positions are the state this code keeps from call to call.
 */
#include "App/Automation/Automation_y.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>

#include "App/Commands/ProgramWindow_y.h"
#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorSaveQuestions_y.h"
#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "IO/URLGUI_y.h"
#include "Sync/XMLValidator_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErrCluster_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

namespace {

// The placeholders are filled in order, so the arguments given to AutomationFail must follow the
// order in the text.
constexpr StringView AutomationInvalidArgument = u"Invalid absolute path or absolute url \"%s\".";
constexpr StringView AutomationCouldNotWrite = u"Could not write to \"%s\".";
constexpr StringView AutomationInvalidVersion = u"%s:Invalid XSLT version %s.";
constexpr StringView AutomationNoXSLT = u"%s:No XSLT.";
constexpr StringView AutomationNotFound = u"\"%s\" could not be found.";
constexpr StringView AutomationNotSupported = u"\"%s\" is not supported.";
constexpr StringView AutomationArgumentCount = u"\"%s\" takes %d argument(s), not %d.";
constexpr StringView AutomationReadOnly = u"The property \"%s\" cannot be written.";
constexpr StringView AutomationNoWindow = u"The program has no window.";
constexpr StringView AutomationConversionFailed = u"The conversion of \"%s\" failed.";
constexpr StringView AutomationTransformationFailed = u"The transformation of \"%s\" failed.";
constexpr size_t AutomationEnumeratorLimit = 256;

// A member's failure: its message reaches the caller.
[[noreturn]] void AutomationFail(StringView Format, TyFormatArgs Args = {}) {
  // AutomationCall catches this and sends the message under AutomationErrorName.
  throw QuillException(FormatText(Format, Args));
}

// -------------------------------------------------------------- arguments

String ArgText(const TyBusValue& V) {
  // Does not fail: a value of a kind not tested here gives an empty text, which the callers then
  // judge. The integer 7 becomes "7".
  if (const auto* S = std::get_if<std::string>(&V)) return UTF8ToCharLenient(*S);
  if (const auto* B = std::get_if<bool>(&V)) return *B ? u"true" : u"false";
  if (const auto* I = std::get_if<int64_t>(&V)) return UTF8ToCharLenient(std::to_string(*I));
  if (const auto* D = std::get_if<double>(&V)) return UTF8ToCharLenient(std::to_string(*D));
  if (const auto* P = std::get_if<TyBusObjectPath>(&V)) return UTF8ToCharLenient(P->Path);
  return String();
}

// The argument as a 64-bit integer, as the bus carries it: nothing is cut
// here, the member checks the range it takes.
int64_t ArgInteger(const TyBusValue& V) {
  // Booleans count as 1 and 0, and doubles are rounded with halves going away from zero, so 2.5
  // gives 3. An infinite or NaN double matches no branch and ends in the failure below.
  if (const auto* I = std::get_if<int64_t>(&V)) return *I;
  if (const auto* B = std::get_if<bool>(&V)) return *B ? 1 : 0;
  // Doubles beyond ±2^62 are no index of anything; they stay out of range.
  if (const auto* D = std::get_if<double>(&V); D && std::isfinite(*D))
    return std::fabs(*D) < 0x1p62 ? std::llround(*D) : (*D < 0 ? INT64_MIN : INT64_MAX);
  if (const auto* S = std::get_if<std::string>(&V)) {
    char* End = nullptr;
    // strtoll sets errno only when it fails, so an old value would make a good number look out of
    // range.
    errno = 0;
    const long long N = std::strtoll(S->c_str(), &End, 10);
    // The whole text has to be the number: "12" passes, while "12a", an empty text and a number
    // too large for 64 bits fail.
    if (!S->empty() && End && *End == 0 && errno == 0) return N;
  }
  AutomationFail(u"\"%s\" is not an integer.", {ArgText(V)});
}

// Text is matched against exactly these six spellings, so "TRUE" fails, and so does a double. An
// integer is true unless it is 0.
bool ArgBoolean(const TyBusValue& V) {
  if (const auto* B = std::get_if<bool>(&V)) return *B;
  if (const auto* I = std::get_if<int64_t>(&V)) return *I != 0;
  if (const auto* S = std::get_if<std::string>(&V)) {
    if (*S == "true" || *S == "True" || *S == "1") return true;
    if (*S == "false" || *S == "False" || *S == "0") return false;
  }
  AutomationFail(u"\"%s\" is not a Boolean.", {ArgText(V)});
}

// A path or URL argument as a URL; anything else fails the call with the
// value as the client passed it.
String ArgURL(const TyBusValue& V) {
  // The argument is turned into text first, so a value that is not a string is judged by its text
  // form and quoted that way in the message.
  const String Text = ArgText(V);
  if (!IsValidPathOrURL(Text)) AutomationFail(AutomationInvalidArgument, {Text});
  return PathOrURLToURL(Text);
}

// ------------------------------------------------------------------ tables

struct TyAutomationMember {
  // Methods take exactly Arity arguments; a property is read without one and
  // written (when Write is set) with the first.
  bool Property = false;
  // Compared with the argument count before Call runs, so a Call may index its arguments up to
  // Arity - 1 without a check. Properties do not use it.
  int Arity = 0;
  std::function<TyBusValues(const TyBusValues&)> Call;
  std::function<TyBusValues()> Read;
  std::function<void(const TyBusValue&)> Write;
};
// Kept in ordinal (case-sensitive) order of the names.
using TyAutomationTable = std::map<std::string, TyAutomationMember>;

TyAutomationMember Method(int Arity, std::function<TyBusValues(const TyBusValues&)> Call) {
  TyAutomationMember M;
  M.Arity = Arity;
  M.Call = std::move(Call);
  return M;
}

// Without a Write the function stays empty, which AutomationCall takes as the mark of a read-only
// property.
TyAutomationMember Property(std::function<TyBusValues()> Read, std::function<void(const TyBusValue&)> Write = {}) {
  TyAutomationMember M;
  M.Property = true;
  M.Read = std::move(Read);
  M.Write = std::move(Write);
  return M;
}

// An empty list is a successful reply that carries no value; failures are thrown instead.
TyBusValues NoResult() { return {}; }

// --------------------------------------------------------------- documents

Ref<IxFiles> AutomationFiles() {
  // The result is never null, so callers use it without a test.
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) AutomationFail(NoDocumentIsOpenMessage);
  return Files;
}

// The page GUID's hexadecimal digits: an object path element.
std::string DocumentKey(StringView GUID) {
  // An object path element may hold only letters, digits and underscores, so braces and hyphens
  // are dropped. Letters are raised to upper case by subtracting 32: "{3f-a0}" becomes "3FA0".
  std::string Key;
  for (const Char C : GUID)
    if ((C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'))
      Key.push_back(static_cast<char>(C >= u'a' ? C - 32 : C));
  return Key;
}

TyBusObjectPath DocumentPath(const Ref<IxFile>& File) {
  TxEditor* Editor = File ? File->getEditor() : nullptr;
  // With no file or no editor the reply is still an object path, the null document's, so asking
  // for the active document does not fail when there is none.
  if (!Editor) return {AutomationNullDocumentPath};
  return {"/Documents/" + DocumentKey(Editor->getGUID())};
}

// The open document of a path; nil when it has closed (or never was).
Ref<IxFile> DocumentAt(const std::string& Path) {
  static const std::string Prefix = "/Documents/";
  if (Path.compare(0, Prefix.size(), Prefix) != 0) return nullptr;
  const std::string Key = Path.substr(Prefix.size());
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return nullptr;
  // The files are counted from 1. The key is compared exactly as it stands in the path, so it must
  // have the upper-case form that DocumentPath hands out.
  for (Integer I = 1; I <= Files->getCount(); ++I) {
    const Ref<IxFile> File = Files->getFiles(I);
    if (TxEditor* Editor = File ? File->getEditor() : nullptr; Editor && DocumentKey(Editor->getGUID()) == Key)
      return File;
  }
  return nullptr;
}

// The document a Document object stands for; the null document fails.
Ref<IxFile> LiveDocument(const std::string& Path) {
  const Ref<IxFile> File = DocumentAt(Path);
  // After this test both the file and its editor exist, and members can chain calls on the result.
  if (!File || !File->getEditor()) AutomationFail(NoDocumentIsOpenMessage);
  return File;
}

// The document at the 0-based Index; nil (the null document) for an index
// outside the documents, however large.
Ref<IxFile> ItemAt(int64_t Index) {
  const Ref<IxFiles> Files = AutomationFiles();
  // The range is tested on the 64-bit value, before the cast to Integer, so a huge index cannot be
  // narrowed into a valid one. Index 0 then becomes file 1.
  if (Index < 0 || Index >= Files->getCount()) return nullptr;
  return Files->getFiles(static_cast<Integer>(Index) + 1);
}

// -------------------------------------------------------------- enumerators

struct TyAutomationEnumerators {
  // From an enumeration's number to the count of documents it has handed out. The map's order is
  // the order of the numbers, so the first entry is the oldest.
  std::map<int64_t, Integer> Positions;
  // Only grows, so the path of an enumeration that has ended never comes to mean a newer one.
  int64_t Next = 0;
};

TyAutomationEnumerators& Enumerators() {
  static TyAutomationEnumerators E;
  return E;
}

TyBusValues NewEnumerator() {
  TyAutomationEnumerators& E = Enumerators();
  // A client that never finishes its enumerations does not grow the table
  // without end: the oldest go first.
  while (E.Positions.size() >= AutomationEnumeratorLimit) E.Positions.erase(E.Positions.begin());
  // The first number is 1. Room was made above before the insertion, so the table holds at most
  // AutomationEnumeratorLimit entries.
  const int64_t ID = ++E.Next;
  E.Positions[ID] = 0;
  return {TyBusObjectPath{"/Enumerators/" + std::to_string(ID)}};
}

// Hands out at most one Document; none once the position has reached the
// current count (documents closed meanwhile end the enumeration earlier).
TyBusValues EnumeratorNext(const std::string& Path) {
  TyAutomationEnumerators& E = Enumerators();
  // ClassOf has already checked that digits follow the prefix, so the offset lies inside the
  // string.
  const auto It = E.Positions.find(std::atoll(Path.c_str() + std::string("/Enumerators/").size()));
  if (It == E.Positions.end()) AutomationFail(u"The enumeration has ended.");
  const Ref<IxFiles> Files = AutomationFiles();
  // With two documents open, the first two calls return them, the third finds 2 >= 2, removes the
  // entry and returns an empty list, and a fourth fails because the entry is gone.
  if (It->second >= Files->getCount()) {
    E.Positions.erase(It);
    return {};
  }
  // Raising the position first turns the count handed out so far into the 1-based index of the
  // next file.
  const Ref<IxFile> File = Files->getFiles(++It->second);
  return {DocumentPath(File)};
}

// ------------------------------------------------------------- application

// The lines of every error list of the cluster, list after list.
std::vector<TyAutomationErrorLine> ErrorLines(const Ref<IyXMLErrs>& Errs,
                                              std::vector<TyAutomationErrorLine> Lines = {}) {
  // A null list adds nothing. Lines comes in by value and goes out again, which lets Validate
  // gather several lists in one vector.
  for (Integer I = 0; Errs && I < Errs->getCount(); ++I) {
    const Ref<IyXMLErr> Err = Errs->getXMLErr(I);
    const Ref<IyXMLLocation> L = Err->getLocation();
    TyAutomationErrorLine Line;
    Line.PathOrURL = L ? URLToPathOrURL(L->getURL()) : String();
    // When no path or URL text comes back from the conversion, the location's own URL is shown
    // rather than an empty name.
    if (Line.PathOrURL.empty() && L) Line.PathOrURL = L->getURL();
    // -1 stands for unknown. A column is kept only beside a known line, so AutomationErrorReport
    // has just three shapes to write.
    Line.Line = L ? L->getLine() : -1;
    Line.Column = L && Line.Line != -1 ? L->getLinepos() : -1;
    Line.Reason = Err->getReason();
    Lines.push_back(std::move(Line));
  }
  return Lines;
}

[[noreturn]] void FailWithReport(const std::vector<TyAutomationErrorLine>& Lines) {
  throw QuillException(AutomationErrorReport(Lines));
}

void Validate(const TyBusValues& Args) {
  const String URL = ArgURL(Args[0]);
  const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  const Ref<IyXMLValidator> Validator = New<CyXMLValidator>();
  // Success returns without a value. On failure the lists are gathered in the cluster's order and
  // sent as one error text.
  if (Validator->Validate(New<CyXMLInputDataFromURL>(New<CyURL>(URL)), Cluster)) return;
  std::vector<TyAutomationErrorLine> Lines;
  for (Integer I = 0; I < Cluster->getCount(); ++I) Lines = ErrorLines(Cluster->getXMLErrs(I), std::move(Lines));
  FailWithReport(Lines);
}

void ValidateAgainstSchema(const TyBusValues& Args) {
  const String URL = ArgURL(Args[0]);
  // Both arguments are converted before the validator runs, so a bad schema argument fails the
  // call before any validation.
  const String SchemaURL = ArgURL(Args[1]);
  Ref<IyXMLErrs> Errs;
  if (New<CyXMLValidator>()->ValidateAgainstSchema(New<CyURL>(URL), New<CyURL>(SchemaURL), Errs)) return;
  FailWithReport(ErrorLines(Errs));
}

// The stylesheet's processor by its version; the test and the version are
// the stylesheet's, so its path leads the messages.
Ref<IyXSLTProcessor> StylesheetProcessor(const Ref<IyXMLInputData>& Stylesheet, StringView StylesheetURL) {
  const Ref<IyFiletype> Filetype = Stylesheet->getFiletype();
  // IsXSLT implies that Filetype is not null; the later uses of Filetype rely on it being tested
  // first.
  const bool IsXSLT = Filetype && Filetype->getIDNamespace() == idnXSLTStylesheet;
  String Version;
  if (IsXSLT && Filetype->getID() == idXML)
    if (const Ref<IyXMLFootprintAsXSLTStylesheet> S = Filetype->getAsXMLAsXSLTStylesheet()) Version = S->getVersion();
  const Ref<IyXSLTTransformationOptions> Options = XSLTTransformationOptionsInstance();
  if (IsXSLT && Filetype->getID() == idXML) {
    // Versions are compared as exact text, so "1.1" or a missing version picks no processor and
    // ends in the invalid version message below.
    if (Version == u"1.0") return Options->getXSLT10Processor();
    if (Version == u"2.0") return Options->getXSLT20Processor();
    if (Version == u"3.0") return Options->getXSLT30Processor();
  }
  const String Path = URLToPathOrURL(StylesheetURL);
  if (IsXSLT) AutomationFail(AutomationInvalidVersion, {Path, Version});
  AutomationFail(AutomationNoXSLT, {Path});
}

// The result is collected in memory and written through the file systems'
// atomic save only after the transformation succeeded: a failing call
// leaves an existing output file as it was.
void XSLT(const TyBusValues& Args) {
  // All three arguments are checked before anything is loaded or transformed, so a bad output URL
  // costs no work.
  const String StylesheetURL = ArgURL(Args[0]);
  const String DocumentURL = ArgURL(Args[1]);
  const String OutputURL = ArgURL(Args[2]);
  const Ref<IyXMLInputData> Stylesheet = New<CyXMLInputDataFromURL>(New<CyURL>(StylesheetURL));
  const Ref<IyXMLInputData> Document = New<CyXMLInputDataFromURL>(New<CyURL>(DocumentURL));
  const Ref<IyXSLTProcessor> Processor = StylesheetProcessor(Stylesheet, StylesheetURL);
  // The output stream fills these through references, so they have to outlive it; after the
  // transformation Block holds Count bytes of result.
  void* Block = nullptr;
  Int64 Count = 0, Size = 0;
  // Refers to Block itself and not to a copy of its first value, so it frees whatever buffer Block
  // points to on leaving, also when an exception is thrown. Freeing null does nothing.
  struct TyBlock {
    void*& P;
    ~TyBlock() { std::free(P); }
  } Owner{Block};
  Ref<IyXMLErrs> Errs, Messages;
  const bool Done = Processor->TransformFromXMLInputData(Stylesheet, New<CyXSLTParameters>(), Document,
                                                         New<CyMemoryOutputStream>(Block, Count, Size), nullptr, true,
                                                         Errs, Messages);
  // The most telling reason wins: the processor's errors, then its messages, and the general text
  // only when both are empty.
  if (!Done) {
    if (Errs && Errs->getCount() > 0) FailWithReport(ErrorLines(Errs));
    if (Messages && Messages->getCount() > 0) FailWithReport(ErrorLines(Messages));
    AutomationFail(AutomationTransformationFailed, {URLToPathOrURL(DocumentURL)});
  }
  const Ref<IyURL> Output = New<CyURL>(OutputURL);
  try {
    SaveThroughFileSystem(Output, nullptr, [&](const Ref<IyOutputStream>& Out) {
      // An empty result still goes through the save but writes nothing, so a null Block is not
      // handed to Write.
      if (Count > 0) Out->Write(Block, Count);
    });
  } catch (const Exception&) {
    // Whatever went wrong while saving, the caller gets one message that names the output.
    AutomationFail(AutomationCouldNotWrite, {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Output)});
  }
}

// A conversion opens its result as a new active document; one that failed
// (its warning shown by the command layer) opens nothing and the call
// fails without touching the documents that are open.
void Convert(const TyBusValues& Args, bool Excel) {
  const String Scenario = ArgText(Args[0]);
  const String InputURL = ArgURL(Args[1]);
  const String OutputURL = ArgURL(Args[2]);
  const Ref<IxFiles> Files = AutomationFiles();
  // The conversion calls give no result that is used here, so the count and the active document
  // are noted first and compared afterwards.
  const Integer CountBefore = Files->getCount();
  const TyBusObjectPath ActiveBefore = DocumentPath(Files->getActive());
  if (Excel) Files->ConvertExcelToXML(Scenario, New<CyURL>(InputURL));
  else Files->ConvertCSVToXML(Scenario, New<CyURL>(InputURL));
  const Ref<IxFile> Result = Files->getActive();
  // The count is tested first: when no document was added, Result is not touched. The new document
  // must also have an editor and differ from the one active before.
  if (Files->getCount() <= CountBefore || !Result->getEditor() || DocumentPath(Result) == ActiveBefore)
    AutomationFail(AutomationConversionFailed, {URLToPathOrURL(InputURL)});
  // A failed save throws before Close, so the converted document stays open.
  if (!Result->SaveToURL(OutputURL))
    AutomationFail(AutomationCouldNotWrite, {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(OutputURL)});
  Result->Close();
}

const TyProgramWindowAccess& Window() {
  const TyProgramWindowAccess& W = ProgramWindowAccess();
  // An empty RequestClose is taken to mean that there is no window; the visibility functions are
  // called on the strength of this one test.
  if (!W.RequestClose) AutomationFail(AutomationNoWindow);
  return W;
}

TyAutomationTable ApplicationTable() {
  TyAutomationTable T;
  // These names are listed by introspection but refuse each call. The lambda copies only the
  // pointer, which stays valid because string literals live as long as the program.
  for (const char* Name : {"Check_TODO_", "Format_TODO_", "GenerateSampleXML_TODO_", "GenerateSchema_TODO_"})
    T[Name] = Method(0, [Name](const TyBusValues&) -> TyBusValues {
      AutomationFail(AutomationNotSupported, {UTF8ToCharLenient(Name)});
    });
  T["ConvertCSVToXML"] = Method(3, [](const TyBusValues& A) {
    Convert(A, false);
    return NoResult();
  });
  T["ConvertExcelToXML"] = Method(3, [](const TyBusValues& A) {
    Convert(A, true);
    return NoResult();
  });
  T["Validate"] = Method(1, [](const TyBusValues& A) {
    Validate(A);
    return NoResult();
  });
  T["ValidateAgainstSchema"] = Method(2, [](const TyBusValues& A) {
    ValidateAgainstSchema(A);
    return NoResult();
  });
  T["XSLT"] = Method(3, [](const TyBusValues& A) {
    XSLT(A);
    return NoResult();
  });
  T["Quit"] = Method(0, [](const TyBusValues&) {
    Window().RequestClose();
    return NoResult();
  });
  T["getVisible"] = Method(0, [](const TyBusValues&) { return TyBusValues{Window().IsVisible()}; });
  T["setVisible"] = Method(1, [](const TyBusValues& A) {
    Window().SetVisible(ArgBoolean(A[0]));
    return NoResult();
  });
  // The property form of getVisible and setVisible: no argument reads, one writes. Window() is
  // asked inside the lambdas, so the table can be built and listed with no window.
  T["Visible"] = Property([] { return TyBusValues{Window().IsVisible()}; },
                          [](const TyBusValue& V) { Window().SetVisible(ArgBoolean(V)); });
  return T;
}

// ---------------------------------------------------------------- document

TyAutomationTable DocumentTable(const std::string& Path) {
  // Path is copied into the lambdas and the document is looked up only when a member runs. That
  // lets the table be built for a closed document or for the null one.
  TyAutomationTable T;
  T["Close"] = Method(0, [Path](const TyBusValues&) {
    LiveDocument(Path)->Close();
    return NoResult();
  });
  T["Print"] = Method(0, [Path](const TyBusValues&) {
    LiveDocument(Path)->Print();
    return NoResult();
  });
  T["Save"] = Method(0, [](const TyBusValues&) -> TyBusValues { AutomationFail(AutomationNotSupported, {u"Save"}); });
  T["SaveAs"] = Method(1, [Path](const TyBusValues& A) {
    const Ref<IxFile> File = LiveDocument(Path);
    File->SaveToPath(ArgText(A[0]));
    return NoResult();
  });
  T["SaveAsURL"] = Method(1, [Path](const TyBusValues& A) {
    const Ref<IxFile> File = LiveDocument(Path);
    File->SaveToURL(ArgText(A[0]));
    return NoResult();
  });
  // One lambda serves both the method and the property, so they give the same answer. A document
  // without a URL answers an empty text.
  auto URL = [Path] {
    TxEditor* Editor = LiveDocument(Path)->getEditor();
    const Ref<IyURL> U = Editor->getURL();
    return TyBusValues{CharToUTF8Lenient(U ? U->getToStr() : String())};
  };
  T["getURL"] = Method(0, [URL](const TyBusValues&) { return URL(); });
  T["URL"] = Property(URL);
  return T;
}

// --------------------------------------------------------------- documents

// Opens URL as the user's File Open does: a document loaded now (not open
// before) whose bytes could not all be decoded gets the notice, once the
// call has been answered, so that the caller does not wait for the box.
void OpenDocument(const String& URL) {
  const Ref<IxFiles> Files = AutomationFiles();
  Integer Where = -1;
  // Asked before OpenURL, because afterwards a document opened by this call could not be told from
  // one that was open already.
  const bool WasOpen = Files->Find(URL, Where);
  String Error;
  if (!Files->OpenURL(URL, Error, nullptr))
    AutomationFail(AutomationNotFound, {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)});
  if (WasOpen) return;
  // Captures the URL and not the file, since the document may be closed or moved in the list
  // before the posted work runs; it is searched for again, and nothing is shown when it is gone.
  PostToMainThread([URL] {
    const Ref<IxFiles> Now = FilesInstance();
    Integer At = -1;
    if (!Now || !Now->Find(URL, At)) return;
    if (TxEditor* Editor = Now->getFiles(At)->getEditor()) ShowReplacedBytesNotice(*Editor);
  });
}

TyAutomationTable DocumentsTable() {
  TyAutomationTable T;
  T["Open"] = Method(1, [](const TyBusValues& A) {
    // Open puts its argument into URL syntax first, whereas OpenURL below hands its text on as it
    // came.
    OpenDocument(CyPathSyntax::ToURLSyntax(ArgText(A[0])));
    return NoResult();
  });
  T["OpenURL"] = Method(1, [](const TyBusValues& A) {
    OpenDocument(ArgText(A[0]));
    return NoResult();
  });
  // The files are fetched at each call. With no files object both fail, but with no active
  // document Active answers the null document.
  auto Active = [] { return TyBusValues{DocumentPath(AutomationFiles()->getActive())}; };
  auto Count = [] { return TyBusValues{static_cast<int64_t>(AutomationFiles()->getCount())}; };
  T["getActive"] = Method(0, [Active](const TyBusValues&) { return Active(); });
  T["Active"] = Property(Active);
  T["getCount"] = Method(0, [Count](const TyBusValues&) { return Count(); });
  T["Count"] = Property(Count);
  // An index outside the list is no error: with two documents open, 5 gives the null document's
  // path. A value that is no integer does fail.
  T["getItem"] = Method(1, [](const TyBusValues& A) { return TyBusValues{DocumentPath(ItemAt(ArgInteger(A[0])))}; });
  T["_NewEnum"] = Method(0, [](const TyBusValues&) { return NewEnumerator(); });
  return T;
}

TyAutomationTable EnumeratorTable(const std::string& Path) {
  TyAutomationTable T;
  T["Next"] = Method(0, [Path](const TyBusValues&) { return EnumeratorNext(Path); });
  return T;
}

enum class TyAutomationClass { None, Application, Dialogs, Document, Documents, Enumerator };

TyAutomationClass ClassOf(const std::string& Path) {
  if (Path == "/Application") return TyAutomationClass::Application;
  if (Path == "/Dialogs") return TyAutomationClass::Dialogs;
  if (Path == "/Documents") return TyAutomationClass::Documents;
  if (Path == AutomationNullDocumentPath) return TyAutomationClass::Document;
  // 11 is the length of "/Documents/". So "/Documents/3F" is a document, while "/Documents/" and
  // "/Documents/3F/x" are not. Only the shape is tested here; whether the document is open shows
  // when a member runs.
  if (Path.rfind("/Documents/", 0) == 0 && Path.size() > 11 && Path.find('/', 11) == std::string::npos)
    return TyAutomationClass::Document;
  // 13 is the length of "/Enumerators/", after which at least one digit and nothing else must
  // follow.
  if (Path.rfind("/Enumerators/", 0) == 0 && Path.size() > 13 &&
      Path.find_first_not_of("0123456789", 13) == std::string::npos)
    return TyAutomationClass::Enumerator;
  return TyAutomationClass::None;
}

TyAutomationTable TableOf(TyAutomationClass Class, const std::string& Path) {
  switch (Class) {
    case TyAutomationClass::Application:
      return ApplicationTable();
    case TyAutomationClass::Document:
      return DocumentTable(Path);
    case TyAutomationClass::Documents:
      return DocumentsTable();
    case TyAutomationClass::Enumerator:
      return EnumeratorTable(Path);
    // Dialogs ends here with an empty table, so a call on it fails for an unknown member and not
    // for an unknown object.
    default:
      return {};
  }
}

TyBusReply Failure(const char* Name, const String& Text) {
  TyBusReply R;
  R.ErrorName = Name;
  R.ErrorText = CharToUTF8Lenient(Text);
  return R;
}

}  // namespace

String AutomationErrorReport(const std::vector<TyAutomationErrorLine>& Lines) {
  String Report;
  for (const TyAutomationErrorLine& L : Lines) {
    if (!Report.empty()) Report += u"\r\n";
    if (L.Line == -1) Report += FormatText(u"%s:%s", {L.PathOrURL, L.Reason});
    else if (L.Column == -1) Report += FormatText(u"%s:%d:%s", {L.PathOrURL, L.Line, L.Reason});
    else Report += FormatText(u"%s:%d:%d:%s", {L.PathOrURL, L.Line, L.Column, L.Reason});
  }
  return Report;
}

// The object is checked before the member, and each has its standard bus error name, so a client
// can tell them apart from a member that ran and failed.
TyBusReply AutomationCall(const std::string& Path, const std::string& Member, const TyBusValues& Args) {
  const TyAutomationClass Class = ClassOf(Path);
  if (Class == TyAutomationClass::None)
    return Failure("org.freedesktop.DBus.Error.UnknownObject",
                   FormatText(u"No object at \"%s\".", {UTF8ToCharLenient(Path)}));
  const TyAutomationTable Table = TableOf(Class, Path);
  const auto It = Table.find(Member);
  if (It == Table.end())
    return Failure("org.freedesktop.DBus.Error.UnknownMethod",
                   FormatText(u"No member \"%s\".", {UTF8ToCharLenient(Member)}));
  // Refers into Table, which must therefore stay alive until the member has returned.
  const TyAutomationMember& M = It->second;
  const String Name = UTF8ToCharLenient(Member);
  TyBusReply Reply;
  try {
    // A property is read or written by whether arguments came, so the count check below applies to
    // methods only.
    if (M.Property) {
      if (Args.empty()) {
        Reply.Values = M.Read();
      } else {
        if (!M.Write) AutomationFail(AutomationReadOnly, {Name});
        M.Write(Args.front());
      }
    } else {
      if (static_cast<int>(Args.size()) != M.Arity)
        AutomationFail(AutomationArgumentCount, {Name, M.Arity, static_cast<Integer>(Args.size())});
      Reply.Values = M.Call(Args);
    }
  } catch (const Exception& E) {
    // Both handlers turn the exception into a reply, so a failing member gives the client a
    // message instead of throwing into the bus code.
    return Failure(AutomationErrorName, E.Message());
  } catch (const std::exception& E) {
    return Failure(AutomationErrorName, UTF8ToCharLenient(E.what()));
  }
  return Reply;
}

std::vector<std::string> AutomationMembers(const std::string& Class) {
  TyAutomationTable Table;
  if (Class == "Application") Table = ApplicationTable();
  else if (Class == "Document") Table = DocumentTable(AutomationNullDocumentPath);
  else if (Class == "Documents") Table = DocumentsTable();
  else if (Class == "Enumerator") Table = EnumeratorTable("/Enumerators/0");
  std::vector<std::string> Names;
  for (const auto& [Name, Member] : Table) Names.push_back(Name);
  return Names;
}

TyBusIntrospection AutomationIntrospect(const std::string& Path) {
  // Filled once, at the first call. The names do not depend on the path, so one list serves every
  // document and every enumerator.
  static const std::vector<std::string> Application = AutomationMembers("Application"),
                                        Document = AutomationMembers("Document"),
                                        Documents = AutomationMembers("Documents"),
                                        Enumerator = AutomationMembers("Enumerator");
  TyBusIntrospection I;
  switch (ClassOf(Path)) {
    case TyAutomationClass::Application:
      I.Members = Application;
      break;
    case TyAutomationClass::Document:
      I.Members = Document;
      break;
    case TyAutomationClass::Documents:
      I.Members = Documents;
      break;
    case TyAutomationClass::Enumerator:
      I.Members = Enumerator;
      break;
    default:
      // The root belongs to no class and has no members; it only names the fixed objects below it.
      // Open documents are not listed and are reached through the paths that other members return.
      if (Path == "/") I.Children = {"Application", "Dialogs", "Documents", "Document"};
      break;
  }
  return I;
}

// Next keeps its value, so numbers given out before the release are not used again.
void ReleaseAutomationEnumerators() { Enumerators().Positions.clear(); }
