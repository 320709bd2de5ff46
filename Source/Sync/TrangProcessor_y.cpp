/*
 * Runs the Java converter on private copies of the input documents and turns the text it reports
 * into an error list. Control enters at Convert, which builds a wrapper over the inputs; the
 * wrapper's constructor pumps each document into its copy, and the copies' URLs, joined by a
 * blank, become one argument of the Java call. The wrapper must outlive that call, because its
 * destructor deletes the files the converter reads. One processor is shared behind a mutex, while
 * each conversion has a wrapper of its own.
 */
#include "Sync/TrangProcessor_y.h"

#include <mutex>

#include "IO/Folders_y.h"
#include "IO/UTFDisplay_y.h"
#include "System/GUID_y.h"
#include "System/RFC2396_y.h"
#include "Text/Codecs_y.h"
#include "Text/EncodingStreams_y.h"
#include "TextBuffer/CodePageInputStream_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/JavaXMLErr_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

constexpr StringView TrangProcessorUnit = u"Sync/TrangProcessor_y.cpp";
constexpr Integer AssertRemoveAdded = 1;

// Packs an object argument for CallVoidMethodA, an empty handle becoming a Java null. The result
// holds only the raw ID, so the caller keeps O alive until the call is over.
TJavaValue TrangL(const RJavaObject& O) {
  TJavaValue V;
  V.l = O ? O->getID() : nullptr;
  return V;
}

std::mutex GTrangLock;
Ref<IyTrangProcessor> GTrangProcessor;

// Reads the whole stream as UTF-16 text.
String TrangReadAllText(const Ref<IyInputStream>& InputStream) {
  String Text;
  {
    Ref<IyOutputStream> Collector = New<CyStringOutputStream>(Text);
    New<CyStreamPump>()->Pump(InputStream, Collector);
    FinishIfFinishable(Collector);
  }
  return Text;
}

// Blanks the XML Schema instance attributes of the first start tag: every
// attribute whose name begins with Marker, from its name to its closing
// quote, line breaks kept. The scanner works line by line, so each line is
// scanned on its own from the state the line before ended in; positions are
// kept as 1-based offsets into the whole text.
void TrangBlankInstanceAttributes(String& Text, StringView Marker) {
  namespace G = XMLParserGroup;
  namespace S = XMLParserSymbol;
  Ref<TxXMLParser> Parser = New<TxXMLParser>();
  NativeUInt StackG = XMLParserStartStackG, StackS = XMLParserStartStackS;
  Integer Start = -1;
  size_t LineStart = 0;
  // The test is <= so that a text ending in a line break still gets its empty last line scanned
  // with Last set.
  while (LineStart <= Text.size()) {
    size_t LineEnd = Text.find_first_of(u"\r\n", LineStart);
    const bool Last = LineEnd == String::npos;
    if (Last) LineEnd = Text.size();
    // A copy, so writing blanks into Text does not touch the characters the parser is reading.
    // Blanking also keeps the length, so later offsets stay right.
    const String Line = Text.substr(LineStart, LineEnd - LineStart);
    const Integer Base = static_cast<Integer>(LineStart);
    Parser->First(Line.c_str(), Last, StackG, StackS);
    for (; !Parser->getIsDone(); Parser->Next()) {
      if (Parser->getGroup0() != G::ELEMENT_OPEN) continue;
      const Integer Symbol = Parser->getSymbol0();
      if (Symbol == S::CLOSE) return;
      if (Symbol == S::ATTRIBUTE_NAME) {
        const StringView Name(Parser->getText(), static_cast<size_t>(Parser->getCount()));
        // For "<a", CR LF, " x:b='1'>" the second line has Base 4 and the name is at column 2, so
        // Start is 6, which is index 5 in Text. Start counts from the beginning of the text and
        // therefore survives a value that runs over several lines.
        Start = Name.substr(0, Marker.size()) == Marker ? Base + Parser->getOffset0() : -1;
      } else if (Symbol == S::STRING1_V_CLOSE || Symbol == S::STRING2_V_CLOSE) {
        const Integer End = Base + Parser->getOffset0();
        if (Start != -1 && End >= Start) {
          for (Integer I = Start; I <= End; ++I) {
            Char& C = Text[static_cast<size_t>(I - 1)];
            if (C != u'\r' && C != u'\n') C = u' ';
          }
        }
        Start = -1;
      }
    }
    if (Last) return;
    Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
    // Scans the line a second time just for its end state, which StackG and StackS carry into
    // First for the next line. The three deltas are not used.
    Parser->ScanUntilEOL(Line.c_str(), false, Delta, DeltaMin, DeltaMax, StackG, StackS);
    // CR LF is one line break.
    LineStart = LineEnd + (Text[LineEnd] == u'\r' && LineEnd + 1 < Text.size() && Text[LineEnd + 1] == u'\n' ? 2 : 1);
  }
}

}  // namespace

// ------------------------------------------------------------ the pump
void CyTrangInputWrapperStreamPump::Pump(const Ref<IyURL>& URL,
                                         const Ref<IyRewindableInputStream>& RewindableInputStream,
                                         const Ref<IyOutputStream>& OutputStream) {
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  RewindableInputStream->Rewind();
  // Decoding also yields BOM and Encoding, which the encoder below needs to write the copy in the
  // same form.
  String Text = TrangReadAllText(New<CyCodePageInputStream>(BOM, Encoding, EncodingFixed, URL, RewindableInputStream,
                                                            New<CyUTF8ToCharErrorHandler>(dbDontAsk)));
  Ref<IyXMLFootprint> Footprint =
      New<CyXMLFootprint>(URL, true, New<CyStringBufferedInputStream>(Text), TyFiletypeDetectorOptionsType{}, foFull);
  TyFiletypeID ID;
  TyFiletypeIDNamespace IDNamespace;
  TyFiletypeIDSchema IDSchema;
  CyFiletypeDetector::DetectInXMLFootprint(Footprint, ID, IDNamespace, IDSchema);
  // A lone colon means that there is nothing to blank; it stays for other kinds of file and when
  // no prefix is bound to the namespace. With the prefix "xsi" the marker is "xsi:", which matches
  // "xsi:type" but neither "xsize" nor the declaration "xmlns:xsi".
  String Marker = u":";
  if (ID == idXML && IDNamespace == idnXMLFile) {
    const String Prefix = Footprint->getXMLPrefixMappings()->getPrefixByNamespaceURI(NamespaceXMLSchemaInstance);
    if (!Prefix.empty()) Marker = Prefix + u":";
  }
  if (Marker == u":") {
    // Decoding has already consumed the stream, so the raw copy has to start again from the
    // beginning.
    RewindableInputStream->Rewind();
    New<CyStreamPump>()->Pump(RewindableInputStream, OutputStream);
    return;
  }
  TrangBlankInstanceAttributes(Text, Marker);
  // The copy keeps the original's byte-order mark, so that it reads as the
  // original does.
  Ref<IyOutputStream> Encoder = New<CyCodePageOutputStream>(BOM, Encoding->getCodePage(), OutputStream);
  // The count is in bytes, two for each UTF-16 unit: 5 units are written as 10 bytes.
  Encoder->Write(Text.data(), 2 * static_cast<Int64>(Text.size()));
  // Ends the encoder before Add finishes the file stream beneath it.
  FinishIfFinishable(Encoder);
}

// ---------------------------------------------------------- the wrapper
CyTrangInputWrapper::CyTrangInputWrapper(const Ref<IyURLs>& URLs)
    : _TemporaryFolder(New<CyURL>(UserTrangURL(false))),
      _TemporaryFolderID(FileSystems()->URLToID(_TemporaryFolder)),
      _URLs(New<CyFastObjectAssoc<IyURL, IyURL>>()) {
  // A constructor that raises runs no destructor: the copies made so far
  // are deleted here.
  try {
    for (Integer I = 0; I < URLs->getCount(); ++I) Add(URLs->getURLs(I));
  } catch (...) {
    RemoveAll();
    throw;
  }
}

CyTrangInputWrapper::~CyTrangInputWrapper() noexcept { RemoveAll(); }

void CyTrangInputWrapper::RemoveAll() noexcept {
  while (_URLs->getCount() > 0) {
    const Ref<IyURL> Copy = _URLs->getValuesByIndex(0);
    // The entry goes before its file is deleted, so the loop gets shorter even when the deletion
    // raises. Copy keeps the URL for the steps below.
    _URLs->Remove(_URLs->getIDs(0));
    try {
      // An entry may have no file yet, since Add records it before opening the input and the
      // output.
      if (FileSystems()->FileExists(Copy)) FileSystems()->DeleteFile(Copy, false, 0);
    } catch (...) {
      // A copy that cannot be deleted stays in the private folder.
    }
  }
}

void CyTrangInputWrapper::Add(const Ref<IyURL>& URL) {
  // A fresh GUID keeps inputs with equal file names apart; it is escaped because it becomes part
  // of a URL.
  const String Name = CyRFC2396::Escape(NewGUIDString());
  const Ref<IyURL> Copy = _TemporaryFolder->Replace(urlFileName, Name)->Replace(urlFileExt, u"");
  // Recorded before anything is written, so that a partial copy is deleted
  // with the others.
  _URLs->setValuesByID(URL, Copy);
  Ref<IyRewindableInputStream> Input = RedirectorInstance()->OpenAsRewindableInputStream(URL);
  Ref<IyOutputStream> Output = FileSystems()->OpenOutputStream(Copy);
  CyTrangInputWrapperStreamPump::Pump(URL, Input, Output);
  FinishIfFinishable(Output);
}

void CyTrangInputWrapper::Remove(const Ref<IyURL>& URL) {
  yAssert(_URLs->Find(URL), TrangProcessorUnit, AssertRemoveAdded);
  const Ref<IyURL> Copy = _URLs->getValuesByID(URL);
  // Forgotten before the deletion: unlike in RemoveAll, an exception from DeleteFile reaches the
  // caller, and the destructor will not try this copy again.
  _URLs->Remove(URL);
  FileSystems()->DeleteFile(Copy, false, 0);
}

String CyTrangInputWrapper::getText(StringView Separator) {
  String Text;
  for (Integer I = 0; I < _URLs->getCount(); ++I) {
    if (I > 0) Text += Separator;
    Text += _URLs->getValuesByIndex(I)->getToStr();
  }
  return Text;
}

// -------------------------------------------------------- the processor
CyTrangProcessor::CyTrangProcessor() : _JavaTrangProcessor(TavrixProcessorFactoryInstance()->CreateTrangProcessor()) {}

Ref<IyProcessorInfo> CyTrangProcessor::getProcessorInfo() { return New<CyProcessorInfo>(u"Trang", u"Trang 2018.1222"); }

bool CyTrangProcessor::Convert(StringView InputType, const Ref<IyURLs>& InputURLs, StringView OutputType,
                               const Ref<IyPath>& OutputPath, const Ref<IyOutputStream>& OutputStream,
                               Ref<IyXMLErrs>& XMLErrs) {
  // Cleared first, since the return value is just whether this is still nil at the end.
  XMLErrs = nullptr;
  Ref<IyJavaEnv> Env = NewJavaEnv();
  const RJavaObject Processor = QueryOrRaise<IyJavaObject>(_JavaTrangProcessor);
  RJavaObject JInputType = Env->NativeStringToJavaString(InputType);
  Ref<CyTrangInputWrapper> Wrapper = New<CyTrangInputWrapper>(InputURLs);
  RJavaObject JInputURLs = Env->NativeStringToJavaString(Wrapper->getText(u" "));
  RJavaObject JOutputType = Env->NativeStringToJavaString(OutputType);
  RJavaObject JOutputPath =
      OutputPath ? RJavaObject(Env->NativeStringToJavaString(OutputPath->getToStr())) : JavaObjectFromID(nullptr);
  RJavaObject JOutput = OutputStream ? TavrixOutputStreamFactoryInstance()->CreateJavaTavrixOutputStream(OutputStream)
                                     : JavaObjectFromID(nullptr);
  RJavaObject JRedirector = TavrixRedirectorFactoryInstance()->CreateJavaTavrixRedirector();
  RJavaObject JErrors = TavrixErrorWriterFactoryInstance()->CreateJavaTavrixErrorWriter();
  // The order must match the signature string below: four strings, the output stream, the
  // redirector and the error writer. Only raw IDs are stored here, so the J locals above have to
  // live until the call returns.
  const TJavaValue A[7] = {TrangL(JInputType), TrangL(JInputURLs),  TrangL(JOutputType), TrangL(JOutputPath),
                           TrangL(JOutput),    TrangL(JRedirector), TrangL(JErrors)};
  Env->CallVoidMethodA(Processor,
                       Env->GetMethodID(Env->GetObjectClass(Processor), "convert",
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                        "Ljava/io/OutputStream;LTavrixRedirector;LTavrixErrorWriter;)V"),
                       A);
  // The Java method returns void, so the error writer's text is the outcome; empty text means
  // success.
  const String Errors = Env->JavaObjectToNativeString(JErrors);
  if (!Errors.empty()) {
    XMLErrs = New<CyJavaXMLErrs>(getProcessorInfo(), Errors, false);
    if (OutputPath) XMLErrs->setDescription(CyUTFDisplay::DisplayPath(OutputPath, {urlFileName, urlFileExt}));
    XMLErrs = Wrapper->CheckError(XMLErrs);
  }
  // The wrapper goes with this call and deletes the copies.
  return !XMLErrs;
}

Ref<IyTrangProcessor> TrangProcessorInstance() {
  // Held while the processor is made, so two first callers cannot make two. If the constructor
  // raises, the global stays empty and the next call tries again.
  std::lock_guard<std::mutex> Lock(GTrangLock);
  if (!GTrangProcessor) GTrangProcessor = New<CyTrangProcessor>();
  return GTrangProcessor;
}

void ReleaseTrangProcessor() noexcept {
  // Declared before Lock and so destroyed after it: the processor's last reference, if this is it,
  // is dropped with the mutex already free. A caller still holding a reference keeps the object
  // alive, and a later TrangProcessorInstance makes a new one.
  Ref<IyTrangProcessor> Old;
  std::lock_guard<std::mutex> Lock(GTrangLock);
  std::swap(Old, GTrangProcessor);
}
