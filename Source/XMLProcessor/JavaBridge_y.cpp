/*
 * Bridges native XML objects to the Java processors over JNI. Factories, each made once and kept
 * in one shared table, register the native functions of their Java classes and build Java objects
 * around native streams, inputs, resolvers and lists. Control comes back through those natives:
 * Java hands over a 64-bit handle or some strings, and the native reads, writes, counts or
 * resolves and answers with a plain value or a new local reference. Failures are turned into
 * substitute inputs, error codes, zero or null instead of C++ exceptions. A class's factory has to
 * be made before Java calls that class's natives, which RegisterJavaBridge does up front;
 * ReleaseJavaBridge drops the factories and cached constructors again.
 */
#include "XMLProcessor/JavaBridge_y.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "IO/FileSystemTracer30_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Format_y.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XML/InMemoryInputStream_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/EntityOriginChecker_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/JavaXMLDOMLists_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

// The largest block one bulk read or write copies through native memory; a
// longer Java request gets what fits, as an input stream may answer.
constexpr Integer BulkBlock = 1 << 20;

// Wraps a reference as one entry of a JNI argument array. The entry holds the raw reference and
// keeps nothing alive, so whatever object R came from has to stay in a named local until the Java
// call has returned. That is why callers first store each JavaText in a variable and only then
// build the array.
TJavaValue L(TJavaRef R) {
  TJavaValue V;
  V.l = R;
  return V;
}
TJavaValue J(Int64 Handle) {
  TJavaValue V;
  V.j = Handle;
  return V;
}
// Accepts a null Ref and passes it on as Java null, which lets callers leave out a resolver or an
// error writer.
TJavaRef Raw(const RJavaObject& O) { return O ? O->getID() : nullptr; }

String ClassName(const char* Name) { return UTF8ToCharLenient(Name); }

// A class and one of its constructors, kept over a global reference: a look-up
// through the class loader costs more than a small document's whole check.
struct TyConstructor {
  // Wraps a global reference, because a local one is valid only in its own thread and native call,
  // while this entry is reused from others. Holding the class also keeps it from being unloaded,
  // and the method ID below stays valid only as long as the class is loaded.
  Ref<IyJavaClass> Class;
  TJavaMethodID Method = nullptr;
};
// Guards GConstructors alone. The factory table has its own lock, GLock.
std::mutex GConstructorsLock;
// The key is the class name with the signature, since a class may be built in several ways:
// TavrixXMLInputData gets one entry for its byte stream constructor and another for its text
// reader constructor.
std::map<std::pair<std::string, std::string>, TyConstructor> GConstructors;

// Answers from the cache or looks the constructor up and stores it. The result is a copy with its
// own hold on the class, so it stays usable even if ReleaseJavaBridge empties the map meanwhile.
TyConstructor ConstructorOf(const char* Class, const char* Signature) {
  const auto Key = std::make_pair(std::string(Class), std::string(Signature));
  {
    std::lock_guard<std::mutex> Lock(GConstructorsLock);
    if (auto It = GConstructors.find(Key); It != GConstructors.end()) return It->second;
  }
  // The look-up runs without the lock, so a slow class search does not hold up threads that need
  // other constructors. Two threads may therefore look up the same one at once.
  auto Env = NewJavaEnv();
  auto Local = Env->FindClass(ClassName(Class));
  TyConstructor C{New<CyJavaClass>(Local->NewGlobalRef(), true), Env->GetMethodID(Local, "<init>", Signature)};
  std::lock_guard<std::mutex> Lock(GConstructorsLock);
  // If another thread stored the key first, emplace leaves that entry in place and returns it, and
  // the C made here is dropped. Both threads thus end up with the same entry.
  return GConstructors.emplace(Key, C).first->second;
}

// A new object of a class looked up by name.
RJavaObject NewJava(const char* Class, const char* Signature, const TJavaValue* Arguments) {
  // Arguments has to match Signature in number, order and kind. Nothing here compares them, as JNI
  // reads the array by the signature alone.
  const TyConstructor C = ConstructorOf(Class, Signature);
  return NewJavaEnv()->NewObjectA(C.Class, C.Method, Arguments);
}

Ref<IyJavaString> JavaText(StringView Text) { return NewJavaEnv()->NativeStringToJavaString(Text); }

struct TyNative {
  const char* Name;
  const char* Signature;
  void* Function;
};

// Looks the class up and registers its natives (an empty list only proves
// that the class is there).
Ref<IyJavaClass> RegisterNativesOf(const char* Class, std::initializer_list<TyNative> Natives) {
  auto Env = NewJavaEnv();
  auto C = Env->FindClass(ClassName(Class));
  std::vector<TJavaNativeMethod> Methods;
  for (const auto& N : Natives) {
    // The JNI structure has non-const char pointers, hence the casts. The entries point at the
    // caller's strings, which have to live until RegisterNatives returns.
    Methods.push_back({const_cast<char*>(N.Name), const_cast<char*>(N.Signature), N.Function});
  }
  Env->RegisterNatives(C, Methods.data(), static_cast<Integer>(Methods.size()));
  return C;
}

// A native's result: a new local reference the Java caller owns.
TJavaRef Handover(const RJavaObject& O) { return O && O->getID() ? NewJavaEnv()->NewLocalRef(O->getID()) : nullptr; }

String JavaBridgeTextOf(TJavaRef JavaString) { return NewJavaEnv()->JavaStringToNativeString(JavaString); }

TJavaRef NewText(StringView Text) { return Handover(JavaText(Text)); }

// A Java object the caller passed in, as a reference object of its own.
RJavaObject Borrow(TJavaRef R) { return JavaObjectFromID(R ? NewJavaEnv()->NewLocalRef(R) : nullptr); }

// A file type without an encoding is announced to Java as UTF-8.
String EncodingName(const Ref<IyFiletype>& Filetype) {
  auto E = Filetype->getEncoding();
  return E ? E->getName() : String(u"UTF-8");
}

// A document without a URL gives an empty text, not a null one, so the Java constructors still
// receive a string.
String URLText(const Ref<IyFiletype>& Filetype) {
  auto U = Filetype->getURL();
  return U ? U->getToStr() : String();
}

// The three parts every document goes to Java with.
struct TyJavaDocument {
  // These members own what the argument arrays point at. Keep the whole structure alive until the
  // Java object built from it exists.
  RJavaObject Stream;
  Ref<IyJavaString> Encoding, URL;
};
// Stream: the document's, opened with its mark skipped.
TyJavaDocument JavaDocumentOf(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyRewindableInputStream>& Stream) {
  // The stream comes in already opened so that a caller who had to look at it first, as the XML
  // input data factory does, need not open the document a second time.
  auto F = XMLInputData->getFiletype();
  TyJavaDocument D;
  D.Stream = TavrixInputStreamFactoryInstance()->CreateJavaTavrixInputStream(Stream, F->getURL());
  D.Encoding = JavaText(EncodingName(F));
  D.URL = JavaText(URLText(F));
  return D;
}
TyJavaDocument JavaDocumentOf(const Ref<IyXMLInputData>& XMLInputData) {
  return JavaDocumentOf(XMLInputData, XMLInputData->OpenRewindableInputStreamAndSkipBOM());
}

// --------------------------------------------------------------- the opener
std::atomic<TyJavaDocumentOpener> GOpener{nullptr};

}  // namespace

// A null Opener restores the default way through the redirector. The pointer is atomic, so it may
// be set while other threads open documents.
void SetJavaDocumentOpener(TyJavaDocumentOpener Opener) { GOpener.store(Opener); }

Ref<IyXMLInputData> OpenJavaDocument(const Ref<IyURL>& URL) {
  // The pointer is loaded once into a local: were it read again for the call, another thread could
  // have set it to null between the test and the call.
  const TyJavaDocumentOpener Opener = GOpener.load();
  return Opener ? Opener(URL) : RedirectorInstance()->OpenAsXMLInputData(URL);
}

// ------------------------------------------------------------ the messages
String JavaFileNotFoundMessage(StringView URL) {
  // The system's text may end in a full stop or a line break, which would look wrong before the
  // closing bracket. The loop strips full stops, blanks and control characters from the end, so
  // "Not found.\r\n" becomes "Not found" and the result reads "name (Not found)".
  String System = SystemErrorMessage(ENOENT, false);
  while (!System.empty() && (System.back() == u'.' || System.back() <= u' ')) System.pop_back();
  return FormatText(u"%s (%s)", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL), System});
}

String JavaMalformedURLMessage(StringView URL) {
  return FormatText(u"The URL is not valid (%s).", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)});
}

namespace {

// ------------------------------------------------------------- factories
class CyTavrixProcessorFactory final : public CyObject, public virtual IyTavrixProcessorFactory {
 public:
  // Makes the Java factory object once and holds it by a global reference, so that later calls,
  // also from other threads, can go on using it.
  CyTavrixProcessorFactory() {
    auto Object_ = NewJava("TavrixProcessorFactory", "()V", nullptr);
    _Factory = New<CyJavaObject>(Object_->NewGlobalRef(), true);
  }
  RJavaObject CreateJingXMLProcessor() override { return Make("newJingXMLProcessor"); }
  RJavaObject CreateXercesXMLProcessor() override { return Make("newXercesXMLProcessor"); }
  RJavaObject CreateSaxonHEXOMProcessor() override { return Make("newSaxonHEXOMProcessor"); }
  RJavaObject CreateSaxonHEXPathProcessor() override { return Make("newSaxonHEXPathProcessor"); }
  RJavaObject CreateSaxonHEXSLTProcessor() override { return Make("newSaxonHEXSLTProcessor"); }
  RJavaObject CreateTrangProcessor() override { return Make("newTrangProcessor"); }

 private:
  RJavaObject _Factory;
  // Calls a parameterless Java method by name. The method has to be declared to return Object,
  // because the return type is part of the signature looked up; a more specific declared type
  // would not be found. The result is held by a global reference and may outlive this call. A Java
  // null gives a wrapper around a null reference, not a null Ref, so callers have to test getID().
  RJavaObject Make(const char* Method) {
    auto Env = NewJavaEnv();
    auto C = Env->GetObjectClass(_Factory);
    auto Result = Env->CallObjectMethodA(_Factory, Env->GetMethodID(C, Method, "()Ljava/lang/Object;"), nullptr);
    return New<CyJavaObject>(Result->getID() ? Result->NewGlobalRef() : nullptr, true);
  }
};

class CyTavrixErrorWriterFactory final : public CyObject, public virtual IyTavrixErrorWriterFactory {
 public:
  // Makes a new error writer per call, so messages of separate runs do not mix through this
  // factory. The class and its constructor come from the cache behind NewJava.
  RJavaObject CreateJavaTavrixErrorWriter() override { return NewJava("TavrixErrorWriter", "()V", nullptr); }
};

// ------------------------------------------------------------------ inputs
void InputStreamClose(void*, TJavaRef, Int64 Handle) {
  if (auto* P = reinterpret_cast<IxObject*>(static_cast<intptr_t>(Handle))) P->_Release();
}

// What a failed native read answers Java: -3 when the calling worker's run
// was stopped (the stream raised the stop, or an edit it saw stopped the
// run), which Java ends the processor call with at once and reports
// nothing of; -2 for any other failure, which Java reports as an unreadable
// document.
int32_t FailedReadAnswer() {
  // The failure that led here is not examined: the answer follows from the state of the run, which
  // this check reports by throwing. So a read that failed for a different reason still answers -3
  // if the run has been stopped by now.
  try {
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  } catch (const CyXYZ30StoppedException&) {
    return -3;
  } catch (...) {
    // Any other failure is an unreadable document.
  }
  return -2;
}

// Follows the contract of Java's InputStream.read: 0 to 255 for a byte, -1 at the end, with the
// negative codes of FailedReadAnswer below that. The byte is unsigned for this reason: 0xFF has to
// answer 255, while a signed byte would turn it into -1 and end the document early.
int32_t InputStreamRead1(void*, TJavaRef, Int64 Handle) {
  try {
    uint8_t B = 0;
    return JavaObjectOfHandle<IyInputStream>(Handle)->Read(&B, 1) == 0 ? -1 : B;
  } catch (...) {
    return FailedReadAnswer();
  }
}

// The calling thread's buffer of at least Count bytes, kept between calls. A
// native stream never calls back into Java while it reads or writes, so one
// buffer per thread serves both directions.
int8_t* BufferOf(Integer Count) {
  // The buffer grows and is not shrunk. Both callers limit Count to BulkBlock, so a thread keeps
  // at most 1,048,576 bytes. A later call with a larger Count may move the memory, so a pointer
  // from an earlier call must not be kept.
  thread_local std::vector<int8_t> Buffer;
  if (Buffer.size() < static_cast<size_t>(Count)) Buffer.resize(static_cast<size_t>(Count));
  return Buffer.data();
}

int32_t InputStreamReadN(void*, TJavaRef, Int64 Handle, TJavaRef Array, int32_t Off, int32_t Len) {
  try {
    // A request for 3,000,000 bytes is cut to 1,048,576. Java gets the number really copied and
    // has to ask again for the rest. A negative Len counts as 0, which keeps the later cast to
    // size_t from producing a huge size.
    const Integer Count = std::min<Integer>(std::max<Integer>(Len, 0), BulkBlock);
    int8_t* Buffer = BufferOf(Count);
    const Int64 Read = Count == 0 ? 0 : JavaObjectOfHandle<IyInputStream>(Handle)->Read(Buffer, Count);
    if (Read <= 0) return -1;
    // Copies just the bytes that were read, so the buffer's remains from an earlier call never
    // reach Java.
    NewJavaEnv()->SetByteArrayRegion(Array, Off, static_cast<Integer>(Read), Buffer);
    return static_cast<int32_t>(Read);
  } catch (...) {
    return FailedReadAnswer();
  }
}

// A text reader's read: the units go from the stream's block straight into
// the Java array, with the answers of a byte read.
int32_t TextReaderRead(void*, TJavaRef, Int64 Handle, TJavaRef Array, int32_t Off, int32_t Len) {
  try {
    // Len counts UTF-16 units here, not bytes, so one call may deliver up to 1,048,576 units or 2
    // MB. The view points into memory of the stream and has to be copied out before the stream is
    // read again. The stream itself stays alive through the reference Java holds until close.
    const std::u16string_view Units = JavaObjectOfHandle<IyUnitsInputStream>(Handle)->NextUnits(
        std::min<Integer>(std::max<Integer>(Len, 0), BulkBlock));
    if (Units.empty()) return -1;
    NewJavaEnv()->SetCharArrayRegion(Array, Off, static_cast<Integer>(Units.size()), Units.data());
    return static_cast<int32_t>(Units.size());
  } catch (...) {
    return FailedReadAnswer();
  }
}

// Registration happens in the constructor, so a TavrixInputStream made through this factory finds
// its natives in place. Without them the first read in Java would fail with an
// UnsatisfiedLinkError.
class CyTavrixInputStreamFactory final : public CyObject, public virtual IyTavrixInputStreamFactory {
 public:
  CyTavrixInputStreamFactory() {
    RegisterNativesOf("TavrixInputStream",
                      {{"TavrixInputStream_close", "(J)V", reinterpret_cast<void*>(&InputStreamClose)},
                       {"TavrixInputStream_read_1_byte", "(J)I", reinterpret_cast<void*>(&InputStreamRead1)},
                       {"TavrixInputStream_read_N_bytes", "(J[BII)I", reinterpret_cast<void*>(&InputStreamReadN)}});
  }
  RJavaObject CreateJavaTavrixInputStream(const Ref<IyInputStream>& InputStream, const Ref<IyURL>& URL) override {
    auto Text = JavaText(URL ? URL->getToStr() : String());
    const TJavaValue A[2] = {J(JavaHandleOf(InputStream)), L(Text->getID())};
    // The extra reference is taken only after the Java object exists. If the constructor fails, no
    // Java close will ever come, and a reference taken earlier would keep the stream alive for
    // good.
    auto Result = NewJava("TavrixInputStream", "(JLjava/lang/String;)V", A);
    // Java owns this reference from now on; its close releases it.
    InputStream.Identity()->_AddRef();
    return Result;
  }
};

// Both substitute streams have a constructor of the same form, first the URL as it was given and
// then the finished message. Building the message is left to the caller, as that is the one thing
// in which the two cases differ besides the class.
RJavaObject SubstituteStream(const char* Class, StringView URL, const String& Message) {
  auto U = JavaText(URL);
  auto M = JavaText(Message);
  const TJavaValue A[2] = {L(U->getID()), L(M->getID())};
  return NewJava(Class, "(Ljava/lang/String;Ljava/lang/String;)V", A);
}

class CyTavrixFileNotFoundInputStreamFactory final : public CyObject,
                                                     public virtual IyTavrixFileNotFoundInputStreamFactory {
 public:
  CyTavrixFileNotFoundInputStreamFactory() { RegisterNativesOf("TavrixFileNotFoundInputStream", {}); }
  RJavaObject CreateJavaTavrixFileNotFoundInputStream(StringView URL) override {
    return SubstituteStream("TavrixFileNotFoundInputStream", URL, JavaFileNotFoundMessage(URL));
  }
};

class CyTavrixMalformedURLInputStreamFactory final : public CyObject,
                                                     public virtual IyTavrixMalformedURLInputStreamFactory {
 public:
  CyTavrixMalformedURLInputStreamFactory() { RegisterNativesOf("TavrixMalformedURLInputStream", {}); }
  RJavaObject CreateJavaTavrixMalformedURLInputStream(StringView URL) override {
    return SubstituteStream("TavrixMalformedURLInputStream", URL, JavaMalformedURLMessage(URL));
  }
};

constexpr const char* StreamEncodingSystemID = "(Ljava/io/InputStream;Ljava/lang/String;Ljava/lang/String;)V";

// An input container over a stream with the fixed encoding name "UTF-8".
RJavaObject SubstituteInput(const char* Class, const RJavaObject& Stream, StringView SystemID) {
  auto E = JavaText(u"UTF-8");
  auto S = JavaText(SystemID);
  const TJavaValue A[3] = {L(Stream->getID()), L(E->getID()), L(S->getID())};
  return NewJava(Class, StreamEncodingSystemID, A);
}

// Calls a constructor that takes one string. Despite the parameter's name the text need not be a
// system ID: the SAX source factory passes a complete error message through here.
RJavaObject WithSystemID(const char* Class, StringView SystemID) {
  auto S = JavaText(SystemID);
  const TJavaValue A[1] = {L(S->getID())};
  return NewJava(Class, "(Ljava/lang/String;)V", A);
}

class CyTavrixInputSourceFactory final : public CyObject, public virtual IyTavrixInputSourceFactory {
 public:
  CyTavrixInputSourceFactory() { RegisterNativesOf("TavrixInputSource", {}); }
  RJavaObject CreateJavaTavrixFileNotFoundInputSource(StringView SystemID) override {
    return SubstituteInput(
        "TavrixInputSource",
        TavrixFileNotFoundInputStreamFactoryInstance()->CreateJavaTavrixFileNotFoundInputStream(SystemID), SystemID);
  }
  RJavaObject CreateJavaTavrixMalformedURLInputSource(StringView SystemID) override {
    return SubstituteInput(
        "TavrixInputSource",
        TavrixMalformedURLInputStreamFactoryInstance()->CreateJavaTavrixMalformedURLInputStream(SystemID), SystemID);
  }
  // Passes only the resolved address and no stream, unlike the two methods above, which give Java
  // a substitute stream to read from.
  RJavaObject CreateJavaTavrixInputSource__REDIRECTED__(StringView SystemID) override {
    return WithSystemID("TavrixInputSource", SystemID);
  }
};

// Looks up the class and both constructors once and keeps them in members, so making an input does
// not go through the shared constructor cache.
class CyTavrixLSInputFactory final : public CyObject, public virtual IyTavrixLSInputFactory {
 public:
  CyTavrixLSInputFactory() {
    auto C = RegisterNativesOf("TavrixLSInput", {});
    auto Env = NewJavaEnv();
    // The reference from the look-up is local, so a global one is kept in its place. It also keeps
    // both method IDs below valid for the life of this factory.
    _Class = New<CyJavaClass>(C->NewGlobalRef(), true);
    _Method1 = Env->GetMethodID(_Class, "<init>", "(Ljava/lang/String;)V");
    _Method2 = Env->GetMethodID(_Class, "<init>", StreamEncodingSystemID);
  }
  RJavaObject CreateJavaTavrixFileNotFoundLSInput(StringView SystemID) override {
    return Make2(TavrixFileNotFoundInputStreamFactoryInstance()->CreateJavaTavrixFileNotFoundInputStream(SystemID),
                 u"UTF-8", SystemID);
  }
  RJavaObject CreateJavaTavrixMalformedURLLSInput(StringView SystemID) override {
    return Make2(TavrixMalformedURLInputStreamFactoryInstance()->CreateJavaTavrixMalformedURLInputStream(SystemID),
                 u"UTF-8", SystemID);
  }
  // The input carries an address and no content. The overload below is the one for a document that
  // is already open: it hands over a stream, an encoding and a URL.
  RJavaObject CreateJavaTavrixLSInput__REDIRECTED__(StringView SystemID) override {
    auto S = JavaText(SystemID);
    const TJavaValue A[1] = {L(S->getID())};
    return NewJavaEnv()->NewObjectA(_Class, _Method1, A);
  }
  RJavaObject CreateJavaTavrixLSInput__REDIRECTED__(const Ref<IyXMLInputData>& XMLInputData) override {
    auto D = JavaDocumentOf(XMLInputData);
    const TJavaValue A[3] = {L(D.Stream->getID()), L(D.Encoding->getID()), L(D.URL->getID())};
    return NewJavaEnv()->NewObjectA(_Class, _Method2, A);
  }

 private:
  Ref<IyJavaClass> _Class;
  // _Method1 takes the system ID alone, _Method2 takes stream, encoding and system ID in this
  // order. Mixing them up would make JNI read the argument array with the wrong length.
  TJavaMethodID _Method1 = nullptr, _Method2 = nullptr;
  RJavaObject Make2(const RJavaObject& Stream, StringView Encoding, StringView SystemID) {
    auto E = JavaText(Encoding);
    auto S = JavaText(SystemID);
    const TJavaValue A[3] = {L(Stream->getID()), L(E->getID()), L(S->getID())};
    return NewJavaEnv()->NewObjectA(_Class, _Method2, A);
  }
};

class CyTavrixXMLInputDataFactory final : public CyObject, public virtual IyTavrixXMLInputDataFactory {
 public:
  CyTavrixXMLInputDataFactory() {
    RegisterNativesOf("TavrixXMLInputData", {});
    RegisterNativesOf("TavrixTextReader",
                      {{"TavrixTextReader_close", "(J)V", reinterpret_cast<void*>(&InputStreamClose)},
                       {"TavrixTextReader_read", "(J[CII)I", reinterpret_cast<void*>(&TextReaderRead)}});
  }
  // A stream that holds the text as UTF-16 units (an editor's, in UTF-8)
  // goes to Java as a text reader: the Java parser takes the units as they
  // are, where the bytes would be encoded here and decoded there.
  RJavaObject CreateJavaTavrixXMLInputData__REDIRECTED__(const Ref<IyXMLInputData>& XMLInputData) override {
    // The stream is opened before the kind of transfer is chosen, because only the open stream can
    // tell whether it holds UTF-16 units. Either branch then uses this one stream.
    const Ref<IyRewindableInputStream> Stream = XMLInputData->OpenRewindableInputStreamAndSkipBOM();
    const Ref<IyUnitsInputStream> Units = Query<IyUnitsInputStream>(Stream);
    // Both tests are needed: a stream may offer the interface and still say that it does not
    // deliver units at present. Either way it then goes to Java as bytes together with its
    // encoding name.
    if (!Units || !Units->getReadsUnits()) {
      auto D = JavaDocumentOf(XMLInputData, Stream);
      // This constructor wants the encoding before the stream, while the LSInput and InputSource
      // constructors want the stream first. The array has to follow the signature in the next
      // line.
      const TJavaValue A[3] = {L(D.Encoding->getID()), L(D.Stream->getID()), L(D.URL->getID())};
      return NewJava("TavrixXMLInputData", "(Ljava/lang/String;Ljava/io/InputStream;Ljava/lang/String;)V", A);
    }
    auto URL = JavaText(URLText(XMLInputData->getFiletype()));
    // The reader gets the handle of the units interface, which is also the type TextReaderRead
    // asks for. No encoding is passed on this way, as the text needs no decoding.
    const TJavaValue R[2] = {J(JavaHandleOf(Units)), L(URL->getID())};
    auto Reader = NewJava("TavrixTextReader", "(JLjava/lang/String;)V", R);
    // Java owns this reference from now on; the reader's close releases it.
    Units.Identity()->_AddRef();
    const TJavaValue A[2] = {L(Reader->getID()), L(URL->getID())};
    return NewJava("TavrixXMLInputData", "(LTavrixTextReader;Ljava/lang/String;)V", A);
  }
};

class CyTavrixSAXSourceFactory final : public CyObject, public virtual IyTavrixSAXSourceFactory {
 public:
  CyTavrixSAXSourceFactory() {
    RegisterNativesOf("TavrixSAXSource", {});
    RegisterNativesOf("TavrixFileNotFoundSAXSource", {});
  }
  RJavaObject CreateJavaTavrixFileNotFoundSAXSource(StringView SystemID) override {
    return WithSystemID("TavrixFileNotFoundSAXSource", JavaFileNotFoundMessage(SystemID));
  }
  // Uses the same Java class as the missing file. The two cases differ only in the message, which
  // is the constructor's single argument.
  RJavaObject CreateJavaTavrixMalformedURLSAXSource(StringView SystemID) override {
    return WithSystemID("TavrixFileNotFoundSAXSource", JavaMalformedURLMessage(SystemID));
  }
  // Resolver and ErrorWriter may be null and then arrive in Java as null. Data, the opened
  // document, is created first and held in a local until the source has taken it over.
  RJavaObject CreateJavaTavrixSAXSource(const Ref<IyXMLInputData>& XMLInputData, const RJavaObject& Resolver,
                                        const RJavaObject& ErrorWriter) override {
    auto Data = TavrixXMLInputDataFactoryInstance()->CreateJavaTavrixXMLInputData__REDIRECTED__(XMLInputData);
    const TJavaValue A[3] = {L(Data->getID()), L(Raw(Resolver)), L(Raw(ErrorWriter))};
    return NewJava("TavrixSAXSource", "(LTavrixXMLInputData;LTavrixResolver;LTavrixErrorWriter;)V", A);
  }
};

// ---------------------------------------------------- resolver, redirector
void TraceInvalid(StringView Text) { FileSystemTracer30Instance()->OpenInputFail(Text, reURLInvalid); }

// A reference merged against its base; nil Base for none.
Ref<IyURL> Merge(const Ref<IyURL>& Base, StringView Reference) {
  return CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(Base, Reference);
}

// Answers the SAX source for a module that a stylesheet refers to. An unusable reference or a
// document that cannot be opened still yields a source, one that carries the error message, so the
// processor learns which reference failed. The new source gets the same resolver and error writer,
// so references nested in the module come back here.
TJavaRef ResolverResolve(void*, TJavaRef, TJavaRef JHref, TJavaRef JBase, TJavaRef JResolver, TJavaRef JErrorWriter) {
  try {
    const String Href = JavaBridgeTextOf(JHref), Base = JavaBridgeTextOf(JBase);
    auto SAX = TavrixSAXSourceFactoryInstance();
    Ref<IyURL> Target;
    try {
      // Without a base, Href is merged against a null URL instead of one made from an empty text.
      Target = Merge(Base.empty() ? Ref<IyURL>() : Ref<IyURL>(New<CyURL>(Base)), Href);
      // A URL that names no file, such as one of a folder, is treated like a malformed one: the
      // throw goes to the handler just below, which builds the substitute source from Href.
      if (!Target->getIsFile()) throw QuillException(JavaMalformedURLMessage(Href));
    } catch (const std::exception&) {
      TraceInvalid(Base + u"+" + Href);
      return Handover(SAX->CreateJavaTavrixMalformedURLSAXSource(Href));
    }
    // A run the user did not start reaches servers for a stylesheet's
    // modules and its compile-time expressions only as it does for its
    // functions.
    if (TyUnaskedReads::Active() && IsNetworkURL(Target->getToStr()) && !TyUnaskedReads::MayRead(Target->getToStr()))
      return Handover(SAX->CreateJavaTavrixFileNotFoundSAXSource(Target->getToStr()));
    try {
      // Opens the document here and not in Java, so a missing file is noticed while a substitute
      // can still be answered. From this point on the error names the complete merged URL, not
      // Href as it was written.
      auto Data = OpenJavaDocument(Target);
      return Handover(SAX->CreateJavaTavrixSAXSource(Data, Borrow(JResolver), Borrow(JErrorWriter)));
    } catch (const std::exception&) {
      return Handover(SAX->CreateJavaTavrixFileNotFoundSAXSource(Target->getToStr()));
    }
  } catch (...) {
    return nullptr;  // only a failure of Java itself reaches here; Java reports the missing source
  }
}

// Answers the input source for an external DTD subset or entity. The parameters follow the Java
// method, with the base before the system ID; ResolverResolveResource has these two the other way
// round.
TJavaRef ResolverResolveEntity(void*, TJavaRef, TJavaRef JName, TJavaRef JPublicID, TJavaRef JBaseURI,
                               TJavaRef JSystemID) {
  try {
    const String Name = JavaBridgeTextOf(JName), PublicID = JavaBridgeTextOf(JPublicID),
                 BaseURI = JavaBridgeTextOf(JBaseURI), SystemID = JavaBridgeTextOf(JSystemID);
    auto Sources = TavrixInputSourceFactoryInstance();
    Ref<IyURL> EntityURL;
    try {
      EntityURL = Merge(New<CyURL>(BaseURI), SystemID);
    } catch (const std::exception&) {
      TraceInvalid(BaseURI + u"+" + SystemID);
      return Handover(Sources->CreateJavaTavrixMalformedURLInputSource(SystemID));
    }
    // Declared outside the try so that the handler can name the address that the origin check
    // turned down.
    String Resolved;
    try {
      // The catalogs are asked with the public ID and the merged URL. For a base "/docs/a.xml" and
      // the system ID "b.dtd" that URL is "/docs/b.dtd". If the same text comes back, no catalog
      // chose it and the origin check applies; if another comes back, the check is skipped.
      Resolved = ResolverInstance()->ResolveDTDToURL(PublicID, EntityURL->getToStr());
      // An external subset or entity comes from the document's own origin,
      // unless the catalogs mapped it.
      if (Resolved == EntityURL->getToStr()) CyEntityOriginChecker::Check(BaseURI, Resolved);
      // Only the address goes back, not an opened stream. A refusal by the check above reaches the
      // handler and looks to Java like a file that was not found.
      return Handover(Sources->CreateJavaTavrixInputSource__REDIRECTED__(Resolved));
    } catch (const std::exception&) {
      return Handover(Sources->CreateJavaTavrixFileNotFoundInputSource(Resolved));
    }
  } catch (...) {
    return nullptr;
  }
}

// Answers the input for a schema or other resource named by namespace, location or both. The
// resolver may find one through the namespace even where no location is given. Refused and missing
// resources give the same kind of answer, a not found input with the merged location.
TJavaRef ResolverResolveResource(void*, TJavaRef, TJavaRef JNamespaceURI, TJavaRef JSystemID, TJavaRef JBaseURI) {
  try {
    const String NamespaceURI = JavaBridgeTextOf(JNamespaceURI), SystemID = JavaBridgeTextOf(JSystemID),
                 BaseURI = JavaBridgeTextOf(JBaseURI);
    auto Inputs = TavrixLSInputFactoryInstance();
    String ResourceURL;
    // A system ID of nothing but white space counts as absent. ResourceURL then stays empty, and
    // the namespace alone decides what is found.
    if (SystemID.find_first_not_of(u" \t\r\n") != String::npos) {
      try {
        ResourceURL = Merge(New<CyURL>(BaseURI), SystemID)->getToStr();
      } catch (const std::exception&) {
        TraceInvalid(BaseURI + u"+" + SystemID);
        return Handover(Inputs->CreateJavaTavrixMalformedURLLSInput(SystemID));
      }
    }
    try {
      // Suppose no location is given and the catalogs map the namespace to "/schemas/x.xsd".
      // Mapped then differs from the empty ResourceURL, so neither of the rules below applies.
      // With a location that comes back unchanged, both do.
      const String Mapped = ResolverInstance()->ResolveNamespaceURLToURL(NamespaceURI, ResourceURL);
      // Neither the namespace nor the location led anywhere. The throw carries no message because
      // the handler below makes its own.
      if (Mapped.empty()) throw QuillException();
      // A schema reaches a server that no catalog chose only from its own
      // server (or where the preference allows network fetches).
      if (Mapped == ResourceURL && !MayFetchGrammar(BaseURI, Mapped)) throw QuillException();
      // And a schema read from a server reaches nothing of this computer
      // that no catalog chose, as its entities do not.
      if (Mapped == ResourceURL && IsNetworkURL(BaseURI) && !IsNetworkURL(Mapped)) throw QuillException();
      // The explicit StringView picks the overload that sends just the address, not the one that
      // takes an opened document.
      return Handover(Inputs->CreateJavaTavrixLSInput__REDIRECTED__(StringView(Mapped)));
    } catch (const std::exception&) {
      return Handover(Inputs->CreateJavaTavrixFileNotFoundLSInput(ResourceURL));
    }
  } catch (...) {
    return nullptr;
  }
}

// Opens a URL on behalf of Java and answers an input that already holds the content stream. The
// text is taken as a complete URL and not merged with a base. Opening goes through
// OpenJavaDocument, so an opener set there serves these reads as well as the stylesheet modules.
TJavaRef RedirectorOpen(void*, TJavaRef, TJavaRef JURL) {
  try {
    const String Text = JavaBridgeTextOf(JURL);
    auto Inputs = TavrixLSInputFactoryInstance();
    Ref<IyURL> URL;
    try {
      URL = New<CyURL>(Text);
    } catch (const std::exception&) {
      TraceInvalid(Text);
      return Handover(Inputs->CreateJavaTavrixMalformedURLLSInput(Text));
    }
    try {
      return Handover(Inputs->CreateJavaTavrixLSInput__REDIRECTED__(OpenJavaDocument(URL)));
    } catch (const std::exception&) {
      return Handover(Inputs->CreateJavaTavrixFileNotFoundLSInput(URL->getToStr()));
    }
  } catch (...) {
    return nullptr;
  }
}

// The reference Href merged against Base (both Java texts, Base also
// answered): false when it is no URL, which the read itself then reports.
bool MergedReference(TJavaRef JHref, TJavaRef JBase, String& Base, String& Target) {
  const String Href = JavaBridgeTextOf(JHref);
  // Base is set before the merge is tried, so the caller has it even when the answer is false.
  // Target is left unchanged in that case and must not be used.
  Base = JavaBridgeTextOf(JBase);
  try {
    Target = Merge(Base.empty() ? Ref<IyURL>() : Ref<IyURL>(New<CyURL>(Base)), Href)->getToStr();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Null when a run's function may read Href against Base (no scope of
// unasked reads on the thread, or the scope allows it, or the reference is
// no URL); else the refusal's message.
TJavaRef RedirectorRefusal(void*, TJavaRef, TJavaRef JHref, TJavaRef JBase) {
  try {
    if (!TyUnaskedReads::Active()) return nullptr;
    String Base, Target;
    if (!MergedReference(JHref, JBase, Base, Target)) return nullptr;
    return TyUnaskedReads::MayRead(Target) ? nullptr : NewText(TyUnaskedReads::Refused(Target));
  } catch (...) {
    return nullptr;
  }
}

// Null when a grammar's module (a Relax NG include or externalRef) may be
// read from Href against Base: a server only under the grammars' network
// rule, and from a grammar of a server nothing of this computer (or the
// reference is no URL); else the refusal's message.
TJavaRef RedirectorGrammarRefusal(void*, TJavaRef, TJavaRef JHref, TJavaRef JBase) {
  try {
    String Base, Target;
    if (!MergedReference(JHref, JBase, Base, Target)) return nullptr;
    // The network rule comes first and looks at where the grammar is and what it wants. The second
    // test concerns only a base on a server with a target that is not on one. A local grammar that
    // includes a local module passes both and gets null.
    if (!MayFetchGrammar(Base, Target)) return NewText(NetworkGrammarFetchRefused(Target));
    if (IsNetworkURL(Base) && !IsNetworkURL(Target))
      return NewText(FormatText(u"The resource %s is not read: a grammar from a server reads no file of this computer.",
                                {HidePassword(Target)}));
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}

// Uses the same scope as RedirectorRefusal, so hiding the environment and restricting reads start
// and end together. The answer is a JNI boolean, 1 or 0.
uint8_t RedirectorEnvironmentHidden(void*, TJavaRef) { return TyUnaskedReads::Active() ? 1 : 0; }

// The run registry as the Java calls' watchdog sees it (Java/TavrixCall).
Int64 CallThreadID(void*, TJavaRef) { return CyXYZ30::CurrentThreadID(); }
// An ID of zero or below is answered with 0 before the cast to the registry's ID type, so it
// cannot turn into the number of a real thread. CallStopped does the same.
uint8_t CallWatched(void*, TJavaRef, Int64 ThreadID) {
  return ThreadID > 0 && CyXYZ30::Contains(static_cast<TyXYZ30ThreadID>(ThreadID)) ? 1 : 0;
}
uint8_t CallStopped(void*, TJavaRef, Int64 ThreadID) {
  return ThreadID > 0 && CyXYZ30::IsStopped(static_cast<TyXYZ30ThreadID>(ThreadID)) ? 1 : 0;
}
// Stops the run of the given thread, not of the calling one, which matters because a watchdog
// calls it for a thread that is busy in Java.
void CallStopAtMemoryBound(void*, TJavaRef, Int64 ThreadID, Int64 Bound) {
  try {
    // Bound is in bytes and the division drops the remainder: 536,870,912 is shown as 512 MB. The
    // limit of 0x7fffffff in the next statement keeps a huge bound from wrapping to a negative
    // number when it is cast to Integer.
    const Int64 MB = Bound / (1024 * 1024);
    CyXYZ30::StopAtBound(FormatText(u"The check was stopped: it needed more than %d MB of memory.",
                                    {static_cast<Integer>(MB > 0x7fffffff ? 0x7fffffff : MB)}),
                         static_cast<TyXYZ30ThreadID>(ThreadID));
  } catch (...) {
    // No exception crosses into Java: the run is then not stopped.
  }
}

class CyTavrixResolverFactory final : public CyObject, public virtual IyTavrixResolverFactory {
 public:
  // The signatures name the exact Java return types, SAXSource, InputSource and LSInput. The
  // objects the three natives hand back have to be of these types, which is why each uses a
  // different factory for its answers.
  CyTavrixResolverFactory() {
    RegisterNativesOf(
        "TavrixResolver",
        {{"TavrixResolver_resolve",
          "(Ljava/lang/String;Ljava/lang/String;LTavrixResolver;LTavrixErrorWriter;)Ljavax/xml/transform/sax/"
          "SAXSource;",
          reinterpret_cast<void*>(&ResolverResolve)},
         {"TavrixResolver_resolveEntity",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Lorg/xml/sax/InputSource;",
          reinterpret_cast<void*>(&ResolverResolveEntity)},
         {"TavrixResolver_resolveResource",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Lorg/w3c/dom/ls/LSInput;",
          reinterpret_cast<void*>(&ResolverResolveResource)}});
  }
  // The new resolver is tied to this error writer. A null one is passed on as Java null.
  RJavaObject CreateJavaTavrixResolver(const RJavaObject& ErrorWriter) override {
    const TJavaValue A[1] = {L(Raw(ErrorWriter))};
    return NewJava("TavrixResolver", "(LTavrixErrorWriter;)V", A);
  }
};

class CyTavrixRedirectorFactory final : public CyObject, public virtual IyTavrixRedirectorFactory {
 public:
  CyTavrixRedirectorFactory() {
    RegisterNativesOf(
        "TavrixRedirector",
        {{"TavrixRedirector_open", "(Ljava/lang/String;)Lorg/w3c/dom/ls/LSInput;",
          reinterpret_cast<void*>(&RedirectorOpen)},
         {"TavrixRedirector_refusal", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
          reinterpret_cast<void*>(&RedirectorRefusal)},
         {"TavrixRedirector_environmentHidden", "()Z", reinterpret_cast<void*>(&RedirectorEnvironmentHidden)},
         {"TavrixRedirector_grammarRefusal", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
          reinterpret_cast<void*>(&RedirectorGrammarRefusal)}});
    // The natives of TavrixCall are registered here too, though no TavrixCall object is made by
    // this factory. Java code that uses that class therefore depends on the redirector factory
    // having been made first.
    RegisterNativesOf("TavrixCall",
                      {{"TavrixCall_threadID", "()J", reinterpret_cast<void*>(&CallThreadID)},
                       {"TavrixCall_watched", "(J)Z", reinterpret_cast<void*>(&CallWatched)},
                       {"TavrixCall_stopped", "(J)Z", reinterpret_cast<void*>(&CallStopped)},
                       {"TavrixCall_stopAtMemoryBound", "(JJ)V", reinterpret_cast<void*>(&CallStopAtMemoryBound)}});
  }
  RJavaObject CreateJavaTavrixRedirector() override { return NewJava("TavrixRedirector", "()V", nullptr); }
};

// ------------------------------------------------------------------ views
int32_t NamespaceCount(void*, TJavaRef, Int64 H) {
  try {
    return JavaObjectOfHandle<IyXMLPrefixMappings>(H)->getCount();
  } catch (...) {
    return 0;
  }
}
TJavaRef NamespaceURIOfPrefix(void*, TJavaRef, Int64 H, TJavaRef Prefix) {
  try {
    return NewText(JavaObjectOfHandle<IyXMLPrefixMappings>(H)->getNamespaceURIByPrefix(JavaBridgeTextOf(Prefix)));
  } catch (...) {
    return nullptr;
  }
}
TJavaRef NamespaceURIAt(void*, TJavaRef, Int64 H, int32_t Index) {
  try {
    return NewText(JavaObjectOfHandle<IyXMLPrefixMappings>(H)->getNamespaceURIs(Index));
  } catch (...) {
    return nullptr;
  }
}
TJavaRef PrefixAt(void*, TJavaRef, Int64 H, int32_t Index) {
  try {
    return NewText(JavaObjectOfHandle<IyXMLPrefixMappings>(H)->getPrefixes(Index));
  } catch (...) {
    return nullptr;
  }
}

class CyTavrixNamespaceContextFactory final : public CyObject, public virtual IyTavrixNamespaceContextFactory {
 public:
  CyTavrixNamespaceContextFactory() {
    auto C = RegisterNativesOf(
        "TavrixNamespaceContext",
        {{"TavrixNamespaceContext_getCount", "(J)I", reinterpret_cast<void*>(&NamespaceCount)},
         {"TavrixNamespaceContext_getNamespaceURI", "(JLjava/lang/String;)Ljava/lang/String;",
          reinterpret_cast<void*>(&NamespaceURIOfPrefix)},
         {"TavrixNamespaceContext_getNamespaceURIByIndex", "(JI)Ljava/lang/String;",
          reinterpret_cast<void*>(&NamespaceURIAt)},
         {"TavrixNamespaceContext_getPrefixByIndex", "(JI)Ljava/lang/String;", reinterpret_cast<void*>(&PrefixAt)}});
    // The class is kept by a global reference beside its constructor's ID, so creating a context
    // takes a single JNI call.
    _Class = New<CyJavaClass>(C->NewGlobalRef(), true);
    _MethodID = NewJavaEnv()->GetMethodID(_Class, "<init>", "(J)V");
  }
  // The Java object borrows XMLPrefixMappings: no reference is added and there is no close native
  // to release one. The caller has to keep the mappings alive for as long as Java may use the
  // context.
  RJavaObject CreateJavaTavrixNamespaceContext(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override {
    const TJavaValue A[1] = {J(JavaHandleOf(XMLPrefixMappings))};
    return NewJavaEnv()->NewObjectA(_Class, _MethodID, A);
  }

 private:
  Ref<IyJavaClass> _Class;
  TJavaMethodID _MethodID = nullptr;
};

int32_t SchemasCount(void*, TJavaRef, Int64 H) {
  try {
    return JavaObjectOfHandle<IySchemaLocationMap>(H)->getCount();
  } catch (...) {
    return 0;
  }
}
TJavaRef SchemasNamespace(void*, TJavaRef, Int64 H, int32_t Index) {
  try {
    return NewText(JavaObjectOfHandle<IySchemaLocationMap>(H)->getNamespaceURIs(Index));
  } catch (...) {
    return nullptr;
  }
}
TJavaRef SchemasURL(void*, TJavaRef, Int64 H, int32_t Index) {
  try {
    return NewText(JavaObjectOfHandle<IySchemaLocationMap>(H)->getSchemaURLs(Index));
  } catch (...) {
    return nullptr;
  }
}

// The three schema-list classes: one handle, three natives of the same form.
class CySchemaListFactory : public CyObject {
 protected:
  // Derives the native names from the class name, so "TavrixXMLSchemas" gives
  // "TavrixXMLSchemas_getCount" and so on. The three derived classes register the same functions,
  // which tell the lists apart by handle alone. The members have to be filled before registration,
  // because the table takes pointers into them.
  explicit CySchemaListFactory(const char* Class) : _Class(Class) {
    const std::string C = Class;
    _Count = C + "_getCount";
    _Namespace = C + "_getNamespace";
    _URL = C + "_getURL";
    RegisterNativesOf(Class,
                      {{_Count.c_str(), "(J)I", reinterpret_cast<void*>(&SchemasCount)},
                       {_Namespace.c_str(), "(JI)Ljava/lang/String;", reinterpret_cast<void*>(&SchemasNamespace)},
                       {_URL.c_str(), "(JI)Ljava/lang/String;", reinterpret_cast<void*>(&SchemasURL)}});
  }
  // Passes the bare handle without adding a reference, so the caller keeps Schemas alive while
  // Java uses the list.
  RJavaObject Make(const Ref<IySchemaLocationMap>& Schemas) {
    const TJavaValue A[1] = {J(JavaHandleOf(Schemas))};
    return NewJava(_Class, "(J)V", A);
  }

 private:
  // Stores the pointer and not a copy of the text, because Make uses it later. The argument has to
  // be a string literal or something else that lives as long as the factory.
  const char* _Class;
  std::string _Count, _Namespace, _URL;
};

class CyTavrixRelaxNCSchemasFactory final : public CySchemaListFactory, public virtual IyTavrixRelaxNCSchemasFactory {
 public:
  CyTavrixRelaxNCSchemasFactory() : CySchemaListFactory("TavrixRelaxNCSchemas") {}
  RJavaObject CreateJavaTavrixRelaxNCSchemas(const Ref<IySchemaLocationMap>& Schemas) override { return Make(Schemas); }
};
class CyTavrixRelaxNGSchemasFactory final : public CySchemaListFactory, public virtual IyTavrixRelaxNGSchemasFactory {
 public:
  CyTavrixRelaxNGSchemasFactory() : CySchemaListFactory("TavrixRelaxNGSchemas") {}
  RJavaObject CreateJavaTavrixRelaxNGSchemas(const Ref<IySchemaLocationMap>& Schemas) override { return Make(Schemas); }
};
class CyTavrixXMLSchemasFactory final : public CySchemaListFactory, public virtual IyTavrixXMLSchemasFactory {
 public:
  CyTavrixXMLSchemasFactory() : CySchemaListFactory("TavrixXMLSchemas") {}
  RJavaObject CreateJavaTavrixXMLSchemas(const Ref<IySchemaLocationMap>& Schemas) override { return Make(Schemas); }
};

// The counterpart of the reference added in CreateJavaTavrixOutputStream. After it the handle must
// not be used again; a zero handle is ignored.
void OutputStreamClose(void*, TJavaRef, Int64 Handle) {
  if (auto* P = reinterpret_cast<IxObject*>(static_cast<intptr_t>(Handle))) P->_Release();
}

// Writes the low eight bits and ignores the others, as Java's OutputStream.write(int) prescribes:
// 0x141 writes 0x41. The result is 1 for success and 0 for a failed write, since no C++ exception
// may cross into Java.
uint8_t OutputStreamWrite0(void*, TJavaRef, Int64 Handle, int32_t B) {
  try {
    const uint8_t Byte = static_cast<uint8_t>(B & 0xFF);
    JavaObjectOfHandle<IyOutputStream>(Handle)->Write(&Byte, 1);
    return 1;
  } catch (...) {
    return 0;
  }
}

uint8_t OutputStreamWrite1(void*, TJavaRef, Int64 Handle, TJavaRef Array, int32_t Off, int32_t Len) {
  try {
    auto Stream = JavaObjectOfHandle<IyOutputStream>(Handle);
    int8_t* Buffer = BufferOf(std::min<Integer>(std::max<Integer>(Len, 0), BulkBlock));
    // A write has to take everything, where a read may stop short, so a long array is copied in
    // blocks. For 2,500,000 bytes the blocks are 1,048,576, 1,048,576 and 402,848. With a Len of
    // zero or less the loop does not run and the call succeeds. If a later block fails the answer
    // is 0, though the earlier blocks have already been written.
    for (Integer Done = 0; Done < Len;) {
      const Integer N = std::min<Integer>(Len - Done, BulkBlock);
      NewJavaEnv()->GetByteArrayRegion(Array, Off + Done, N, Buffer);
      Stream->Write(Buffer, N);
      Done += N;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

class CyTavrixOutputStreamFactory final : public CyObject, public virtual IyTavrixOutputStreamFactory {
 public:
  CyTavrixOutputStreamFactory() {
    RegisterNativesOf("TavrixOutputStream",
                      {{"TavrixOutputStream_close", "(J)V", reinterpret_cast<void*>(&OutputStreamClose)},
                       {"TavrixOutputStream_write_0", "(JI)Z", reinterpret_cast<void*>(&OutputStreamWrite0)},
                       {"TavrixOutputStream_write_1", "(J[BII)Z", reinterpret_cast<void*>(&OutputStreamWrite1)}});
  }
  RJavaObject CreateJavaTavrixOutputStream(const Ref<IyOutputStream>& OutputStream) override {
    const TJavaValue A[1] = {J(JavaHandleOf(OutputStream))};
    // As with input streams, the reference for Java is added only once the Java object exists, so
    // a failed constructor leaves the count as it was.
    auto Result = NewJava("TavrixOutputStream", "(J)V", A);
    OutputStream.Identity()->_AddRef();
    return Result;
  }
};

class CyTavrixXSLTTraceListFactory final : public CyObject, public virtual IyTavrixXSLTTraceListFactory {
 public:
  RJavaObject CreateJavaTavrixXSLTTraceList() override { return NewJava("TavrixXSLTTraceList", "()V", nullptr); }
  // Makes the same Java list as the method above and wraps it in the DOM interface for native
  // callers.
  Ref<IXMLDOMXSLTTraceList> CreateTavrixXSLTTraceList() override {
    return JavaXSLTTraceListFromJavaObject(CreateJavaTavrixXSLTTraceList(), false);
  }
};

int32_t ParametersCount(void*, TJavaRef, Int64 H) {
  try {
    return JavaObjectOfHandle<IyXSLTParameters>(H)->getCount();
  } catch (...) {
    return 0;
  }
}
// The getter is a template argument, so every getter gives a separate plain function whose address
// JNI can register. This keeps the exception handling for the four text natives in one place. The
// handle is read anew on each call, and any failure answers null.
template <String (*Get)(IyXSLTParameters&, Integer)>
TJavaRef ParametersText(void*, TJavaRef, Int64 H, int32_t Index) {
  try {
    return NewText(Get(*JavaObjectOfHandle<IyXSLTParameters>(H), Index));
  } catch (...) {
    return nullptr;
  }
}
// Builds the name form in which the namespace stands in braces: "urn:x" and "p" give "{urn:x}p".
// Without a namespace the braces are left out and the result is just "p".
String ClarkName(IyXSLTParameters& P, Integer I) {
  const String NS = P.getNamespaces(I);
  return NS.empty() ? P.getLocalNames(I) : u"{" + NS + u"}" + P.getLocalNames(I);
}
String LocalName(IyXSLTParameters& P, Integer I) { return P.getLocalNames(I); }
String NamespaceOf(IyXSLTParameters& P, Integer I) { return P.getNamespaces(I); }
String ValueOf(IyXSLTParameters& P, Integer I) { return P.getValues(I); }

class CyTavrixXSLTParametersFactory final : public CyObject, public virtual IyTavrixXSLTParametersFactory {
 public:
  CyTavrixXSLTParametersFactory() {
    constexpr const char* Text = "(JI)Ljava/lang/String;";
    RegisterNativesOf(
        "TavrixXSLTParameters",
        {{"TavrixXSLTParameters_getCount", "(J)I", reinterpret_cast<void*>(&ParametersCount)},
         {"TavrixXSLTParameters_getClarkNames", Text, reinterpret_cast<void*>(&ParametersText<&ClarkName>)},
         {"TavrixXSLTParameters_getLocalNames", Text, reinterpret_cast<void*>(&ParametersText<&LocalName>)},
         {"TavrixXSLTParameters_getNamespaces", Text, reinterpret_cast<void*>(&ParametersText<&NamespaceOf>)},
         {"TavrixXSLTParameters_getValues", Text, reinterpret_cast<void*>(&ParametersText<&ValueOf>)}});
  }
  RJavaObject CreateJavaTavrixXSLTParameters(const Ref<IyXSLTParameters>& XSLTParameters) override {
    // The Java object reads the set while the call runs: an empty set
    // stands in for none, and the caller's reference keeps it alive.
    const TJavaValue A[1] = {J(JavaHandleOf(XSLTParameters ? XSLTParameters : _Empty))};
    return NewJava("TavrixXSLTParameters", "(J)V", A);
  }

 private:
  // A member and not a temporary, because the Java object keeps only a handle and reads through it
  // after the creating call has returned. It lives as long as this factory.
  Ref<IyXSLTParameters> _Empty = New<CyXSLTParameters>();
};

// --------------------------------------------------------------- singletons
std::mutex GLock;

// One slot for each kind of factory, null until the first use. Keeping them in one structure lets
// ReleaseJavaBridge take them out with a single swap.
struct TyBridge {
  Ref<IyTavrixProcessorFactory> Processor;
  Ref<IyTavrixErrorWriterFactory> ErrorWriter;
  Ref<IyTavrixInputStreamFactory> InputStream;
  Ref<IyTavrixFileNotFoundInputStreamFactory> FileNotFoundInputStream;
  Ref<IyTavrixMalformedURLInputStreamFactory> MalformedURLInputStream;
  Ref<IyTavrixInputSourceFactory> InputSource;
  Ref<IyTavrixLSInputFactory> LSInput;
  Ref<IyTavrixXMLInputDataFactory> XMLInputData;
  Ref<IyTavrixSAXSourceFactory> SAXSource;
  Ref<IyTavrixResolverFactory> Resolver;
  Ref<IyTavrixRedirectorFactory> Redirector;
  Ref<IyTavrixNamespaceContextFactory> NamespaceContext;
  Ref<IyTavrixRelaxNCSchemasFactory> RelaxNCSchemas;
  Ref<IyTavrixRelaxNGSchemasFactory> RelaxNGSchemas;
  Ref<IyTavrixXMLSchemasFactory> XMLSchemas;
  Ref<IyTavrixOutputStreamFactory> OutputStream;
  Ref<IyTavrixXSLTTraceListFactory> XSLTTraceList;
  Ref<IyTavrixXSLTParametersFactory> XSLTParameters;
};
TyBridge GBridge;

// The factory in Slot, made on first use. Making one may make others (a
// factory that looks up a sibling), so the lock is not held while it is
// made; two threads that race make two, and the first one stays.
template <class C, class I>
Ref<I> Instance(Ref<I> TyBridge::*Slot) {
  {
    std::lock_guard<std::mutex> Lock(GLock);
    if (GBridge.*Slot) return GBridge.*Slot;
  }
  // The constructor may run twice when threads race. That does no damage to the registrations,
  // since both runs register the same functions for the same class.
  Ref<I> Made = New<C>();
  std::lock_guard<std::mutex> Lock(GLock);
  if (!(GBridge.*Slot)) GBridge.*Slot = Made;
  // Returns what the slot holds, which is the other thread's factory if that one came first. The
  // lock was declared after Made and so is released before it; a surplus factory is destroyed
  // without the lock held.
  return GBridge.*Slot;
}

}  // namespace

// This and the following functions each bind one factory class to its slot. The Ref they return is
// a hold of its own, so a factory in use survives ReleaseJavaBridge, while the next call after
// that makes a new one.
Ref<IyTavrixProcessorFactory> TavrixProcessorFactoryInstance() {
  return Instance<CyTavrixProcessorFactory>(&TyBridge::Processor);
}
Ref<IyTavrixErrorWriterFactory> TavrixErrorWriterFactoryInstance() {
  return Instance<CyTavrixErrorWriterFactory>(&TyBridge::ErrorWriter);
}
Ref<IyTavrixInputStreamFactory> TavrixInputStreamFactoryInstance() {
  return Instance<CyTavrixInputStreamFactory>(&TyBridge::InputStream);
}
Ref<IyTavrixFileNotFoundInputStreamFactory> TavrixFileNotFoundInputStreamFactoryInstance() {
  return Instance<CyTavrixFileNotFoundInputStreamFactory>(&TyBridge::FileNotFoundInputStream);
}
Ref<IyTavrixMalformedURLInputStreamFactory> TavrixMalformedURLInputStreamFactoryInstance() {
  return Instance<CyTavrixMalformedURLInputStreamFactory>(&TyBridge::MalformedURLInputStream);
}
Ref<IyTavrixInputSourceFactory> TavrixInputSourceFactoryInstance() {
  return Instance<CyTavrixInputSourceFactory>(&TyBridge::InputSource);
}
Ref<IyTavrixLSInputFactory> TavrixLSInputFactoryInstance() {
  return Instance<CyTavrixLSInputFactory>(&TyBridge::LSInput);
}
Ref<IyTavrixXMLInputDataFactory> TavrixXMLInputDataFactoryInstance() {
  return Instance<CyTavrixXMLInputDataFactory>(&TyBridge::XMLInputData);
}
Ref<IyTavrixSAXSourceFactory> TavrixSAXSourceFactoryInstance() {
  return Instance<CyTavrixSAXSourceFactory>(&TyBridge::SAXSource);
}
Ref<IyTavrixResolverFactory> TavrixResolverFactoryInstance() {
  return Instance<CyTavrixResolverFactory>(&TyBridge::Resolver);
}
Ref<IyTavrixRedirectorFactory> TavrixRedirectorFactoryInstance() {
  return Instance<CyTavrixRedirectorFactory>(&TyBridge::Redirector);
}
Ref<IyTavrixNamespaceContextFactory> TavrixNamespaceContextFactoryInstance() {
  return Instance<CyTavrixNamespaceContextFactory>(&TyBridge::NamespaceContext);
}
Ref<IyTavrixRelaxNCSchemasFactory> TavrixRelaxNCSchemasFactoryInstance() {
  return Instance<CyTavrixRelaxNCSchemasFactory>(&TyBridge::RelaxNCSchemas);
}
Ref<IyTavrixRelaxNGSchemasFactory> TavrixRelaxNGSchemasFactoryInstance() {
  return Instance<CyTavrixRelaxNGSchemasFactory>(&TyBridge::RelaxNGSchemas);
}
Ref<IyTavrixXMLSchemasFactory> TavrixXMLSchemasFactoryInstance() {
  return Instance<CyTavrixXMLSchemasFactory>(&TyBridge::XMLSchemas);
}
Ref<IyTavrixOutputStreamFactory> TavrixOutputStreamFactoryInstance() {
  return Instance<CyTavrixOutputStreamFactory>(&TyBridge::OutputStream);
}
Ref<IyTavrixXSLTTraceListFactory> TavrixXSLTTraceListFactoryInstance() {
  return Instance<CyTavrixXSLTTraceListFactory>(&TyBridge::XSLTTraceList);
}
Ref<IyTavrixXSLTParametersFactory> TavrixXSLTParametersFactoryInstance() {
  return Instance<CyTavrixXSLTParametersFactory>(&TyBridge::XSLTParameters);
}

// Makes every factory at once, so a missing Java class or a wrong native signature shows up here
// and not in the middle of a document's check. The order of the calls is free, because Instance
// creates whatever is not there yet.
void RegisterJavaBridge() {
  TavrixProcessorFactoryInstance();
  TavrixErrorWriterFactoryInstance();
  TavrixInputStreamFactoryInstance();
  TavrixFileNotFoundInputStreamFactoryInstance();
  TavrixMalformedURLInputStreamFactoryInstance();
  TavrixInputSourceFactoryInstance();
  TavrixLSInputFactoryInstance();
  TavrixXMLInputDataFactoryInstance();
  TavrixSAXSourceFactoryInstance();
  TavrixResolverFactoryInstance();
  TavrixRedirectorFactoryInstance();
  TavrixNamespaceContextFactoryInstance();
  TavrixRelaxNCSchemasFactoryInstance();
  TavrixRelaxNGSchemasFactoryInstance();
  TavrixXMLSchemasFactoryInstance();
  TavrixOutputStreamFactoryInstance();
  TavrixXSLTTraceListFactoryInstance();
  TavrixXSLTParametersFactoryInstance();
  RegisterJavaSnapshotTrees();
}

// Sets the process-wide factory that ReleaseJavaBridge takes back by setting null. It makes a new
// processor on each call, so snapshots do not share one through it.
void RegisterJavaSnapshotTrees() {
  // Snapshots of documents keep Saxon trees from now on.
  SetSnapshotXOMProcessorFactory([]() -> Ref<IyXOMProcessor> { return New<CySaxonHE12XOMProcessor>(); });
}

void ReleaseJavaBridge() noexcept {
  // Done first, so that no further snapshot asks for a Saxon processor while the rest of the
  // bridge is being taken down.
  SetSnapshotXOMProcessorFactory(nullptr);
  // The factories are moved into a local under the lock and destroyed only when the function ends.
  // Their destructors thus run without GLock and may take their time or ask for it themselves. The
  // global table is left empty and can be filled again by later calls.
  TyBridge Old;
  {
    std::lock_guard<std::mutex> Lock(GLock);
    std::swap(Old, GBridge);
  }
  // Declared before the lock on purpose: locals are destroyed in reverse order, so the lock is
  // released first and the cached classes are dropped after that. Swapping the two lines would
  // drop them under the lock.
  std::map<std::pair<std::string, std::string>, TyConstructor> Constructors;
  std::lock_guard<std::mutex> Lock(GConstructorsLock);
  std::swap(Constructors, GConstructors);
}

// ------------------------------------------------- the natives, for tests
RJavaObject JavaResolve(StringView Href, StringView Base, const RJavaObject& Resolver, const RJavaObject& ErrorWriter) {
  // Called for its effect: making the factory registers the resolver's natives, which Java needs
  // if the returned source resolves anything further.
  TavrixResolverFactoryInstance();
  auto H = JavaText(Href), B = JavaText(Base);
  // The environment and class arguments are null because the native ignores both and gets its
  // environment from NewJavaEnv. The answer is a new local reference, and the wrapper takes it
  // over as the Java caller would.
  return JavaObjectFromID(ResolverResolve(nullptr, nullptr, H->getID(), B->getID(), Raw(Resolver), Raw(ErrorWriter)));
}
RJavaObject JavaResolveEntity(StringView Name, StringView PublicID, StringView BaseURI, StringView SystemID) {
  auto N = JavaText(Name), P = JavaText(PublicID), B = JavaText(BaseURI), S = JavaText(SystemID);
  // The order is name, public ID, base, system ID. Because these are plain references of one type,
  // the compiler would not notice two of them swapped.
  return JavaObjectFromID(ResolverResolveEntity(nullptr, nullptr, N->getID(), P->getID(), B->getID(), S->getID()));
}
RJavaObject JavaResolveResource(StringView NamespaceURI, StringView SystemID, StringView BaseURI) {
  auto N = JavaText(NamespaceURI), S = JavaText(SystemID), B = JavaText(BaseURI);
  // Here the system ID comes before the base, unlike in the entity call above.
  return JavaObjectFromID(ResolverResolveResource(nullptr, nullptr, N->getID(), S->getID(), B->getID()));
}
RJavaObject JavaRedirectorOpen(StringView URL) {
  auto U = JavaText(URL);
  // U has to stay alive during the call, since the native reads the URL from its reference. A URL
  // that cannot be parsed or opened still gives an input, one with the matching error.
  return JavaObjectFromID(RedirectorOpen(nullptr, nullptr, U->getID()));
}
