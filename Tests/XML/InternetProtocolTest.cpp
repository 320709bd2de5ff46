// The engine's protocol handler and the data provider behind it: which URLs
// it serves, how it repairs and combines them, what it answers for missing
// and refused documents, and the reports of a binding.
#include <gtest/gtest.h>

#include <fstream>

#include "IO/FileSystem_y.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"
#include "XML/DataProvider_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"

namespace {

std::string U8(StringView S) { return CharToUTF8Lenient(S); }
String U(const std::string& S) { return UTF8ToCharStrict(S); }

// Serves sources of the file systems and records what it was asked.
class TyResolver final : public CyObject, public virtual IyDataSourceResolver {
 public:
  // The request is recorded before the guard runs, so a refused URL still shows up in Asked. An
  // empty doctype identifier skips the guard altogether, which is how the plain fetches below get
  // through.
  Ref<IyRewindableInputSource> Redirect(StringView DoctypeSystemID, const Ref<IyURL>& URL) override {
    Asked.push_back(U8(URL->getToStr()));
    if (!DoctypeSystemID.empty()) CyXXEChecker::Check(DoctypeSystemID, URL->getToStr());
    return New<CyRewindableInputSource>(URL);
  }
  std::vector<std::string> Asked;
};

// The registered resolver is state shared by the whole process, so each test gets a fresh resolver
// and takes it out again afterwards.
class InternetProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    Resolver = New<TyResolver>();
    // Registration keeps the first resolver, so one left behind has to go first. Otherwise the new
    // Resolver would be ignored and its Asked list would stay empty.
    UnregisterInternetProtocol();
    RegisterInternetProtocol(Resolver);
  }
  void TearDown() override { UnregisterInternetProtocol(); }
  // Binary mode keeps the bytes as given. The temporary stream closes at the end of its statement,
  // so the file is complete before its URL is handed out. The name goes into the URL unescaped, so
  // it must hold only characters that a URL allows.
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return U("file://" + (Dir / Name).string());
  }
  Ref<TyResolver> Resolver;
  TyTempFolder Dir;
};

TEST_F(InternetProtocol, RegistrationKeepsTheFirstResolver) {
  RegisterInternetProtocol(New<TyResolver>());
  EXPECT_EQ(RegisteredDataSourceResolver(), Ref<IyDataSourceResolver>(Resolver));
  // Unregistering hands back the resolver that was removed, and null once there is none. A start
  // without a resolver then raises instead of falling back to something else.
  EXPECT_EQ(UnregisterInternetProtocol(), Ref<IyDataSourceResolver>(Resolver));
  EXPECT_FALSE(UnregisterInternetProtocol());
  String MIME;
  EXPECT_THROW(InternetProtocolStart(u"file:///x.xml", u"", MIME), QuillException);
}

TEST_F(InternetProtocol, ServedSchemesAndURLRepairs) {
  // The scheme is matched without regard to case, and both internal forms and zip around another
  // URL count as served. Below, a bare "file" without a colon and a plain path are not URLs of the
  // handler.
  for (const char16_t* URL : {u"file:///a.xml", u"HTTP://h/a", u"zip:file:///a.zip/b.xml", u"sftp://h/a", u"urn:x:y",
                              u"internalprotocolthreeslashes://a/b.xml", u"ftps://h/a"})
    EXPECT_TRUE(IsInternetProtocolURL(URL)) << U8(URL);
  for (const char16_t* URL : {u"mailto:a@b", u"data:text/plain,x", u"file", u"/etc/passwd", u"shell://x"})
    EXPECT_FALSE(IsInternetProtocolURL(URL)) << U8(URL);

  const struct {
    const char16_t *In, *Out;
  } Repairs[] = {
      {u"http://h/a b/c d.xsd", u"http://h/a%20b/c%20d.xsd"},
      {u"http://h/a%20b/c.xsd", u"http://h/a%20b/c.xsd"},
      {u"https://u@h:8080/caf\u00e9/x.xsd?q= 1#f", u"https://u@h:8080/caf%C3%A9/x.xsd?q= 1#f"},
      {u"file:///tmp/a b.xml", u"file:///tmp/a%20b.xml"},
      {u"ftp://h/a b.xml", u"ftp://h/a b.xml"},
  };
  for (const auto& R : Repairs) EXPECT_EQ(U8(RepairInternetProtocolURL(R.In)), U8(R.Out)) << U8(R.In);
}

TEST_F(InternetProtocol, TheEntityGuardComparesOrigins) {
  const String DTD = u"http://user@h.example:8080/dtd/a.dtd";
  EXPECT_NO_THROW(CyXXEChecker::Check(DTD, u"http://user@h.example:8080/other/e.ent"));
  EXPECT_NO_THROW(CyXXEChecker::Check(DTD, u"file:///etc/e.ent"));
  EXPECT_NO_THROW(CyXXEChecker::Check(DTD, u"zip:file:///a.zip/e.ent"));
  // Each URL differs from the DTD's origin in one part: the user is missing, the port is 8081, the
  // scheme is https, the host is other. One difference is enough to refuse, while a different path
  // on the same origin passes, and so do file URLs and archives in files.
  for (const char16_t* URL : {u"http://h.example:8080/e.ent", u"http://user@h.example:8081/e.ent",
                              u"https://user@h.example:8080/e.ent", u"http://user@other:8080/e.ent"})
    EXPECT_THROW(CyXXEChecker::Check(DTD, URL), QuillException) << U8(URL);
}

TEST_F(InternetProtocol, FetchesGoThroughTheResolverAndAnswerTheirFailures) {
  const String A = Put("a.xml", "<a/>");
  String MIME;
  // The internal form reaches the resolver as the file URL.
  EXPECT_EQ(InternetProtocolStart(FileURLToInternalProtocolURL(A), u"", MIME), "<a/>");
  EXPECT_EQ(Resolver->Asked.back(), U8(A));
  EXPECT_FALSE(MIME.empty());

  try {
    InternetProtocolStart(A + u".missing", u"", MIME);
    FAIL();
  } catch (const QuillFileNotFoundException& E) {
    // The code is a signed Integer, and 0x80070002 has its top bit set, so it is compared as
    // unsigned.
    EXPECT_EQ(uint32_t(E.FirstCode()), 0x80070002u);
  }
  try {
    // "%zz" is not a valid escape. The failure must arrive as a QuillException carrying E_FAIL,
    // like the refusal below.
    InternetProtocolStart(u"http://h/a%zz.dtd", u"", MIME);
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.FirstCode(), E_FAIL);
  }
  // Refused by the guard: the resolver raises before anything is read.
  try {
    // The second argument is the document that refers to the first. Both name the same host, so
    // ports 9 and 10 alone make the origins differ, and no server has to listen.
    InternetProtocolStart(u"http://127.0.0.1:9/e.ent", u"http://127.0.0.1:10/a.dtd", MIME);
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.FirstCode(), E_FAIL);
    EXPECT_NE(U8(E.Message()).find("refused"), std::string::npos);
  }
}

TEST_F(InternetProtocol, CombiningAndParsing) {
  String R;
  ASSERT_TRUE(InternetProtocolCombineURL(u"internalprotocolthreeslashes://tmp/d/a.xml", u"b.dtd", R));
  EXPECT_EQ(U8(R), "file:///tmp/d/b.dtd");
  // The step up leaves folder d but stays inside the archive. An absolute reference, as in the
  // next case, replaces the base entirely, and a base that is no URL makes the call return false.
  ASSERT_TRUE(InternetProtocolCombineURL(u"zip:file:///tmp/a.zip/d/x.xml", u"../e/y.dtd", R));
  EXPECT_EQ(U8(R), "zip:file:///tmp/a.zip/e/y.dtd");
  ASSERT_TRUE(InternetProtocolCombineURL(u"http://h:1/d/x.xml", u"http://other/y.dtd", R));
  EXPECT_EQ(U8(R), "http://other/y.dtd");
  EXPECT_FALSE(InternetProtocolCombineURL(u"no url", u"b.dtd", R));

  // True means that an internal URL was turned back into its file form, here one with a host. A
  // URL that already is a file URL gets false.
  EXPECT_TRUE(InternetProtocolParseSecurityURL(u"internalprotocoltwoslashes://host/a.xml", R));
  EXPECT_EQ(U8(R), "file://host/a.xml");
  EXPECT_FALSE(InternetProtocolParseSecurityURL(u"file:///a.xml", R));
}

// ------------------------------------------------------------ data provider

// Writes every report as one line.
class TyReports final : public CyObject, public virtual IyBindStatusCallback {
 public:
  explicit TyReports(uint32_t BINDF) : _BINDF(BINDF) {}
  uint32_t GetBindInfo() override { return _BINDF; }
  // The binding is kept so that a test can ask for its result or abort it after BindToStorage has
  // returned.
  void OnStartBinding(const Ref<IyBinding>& B) override {
    Binding = B;
    Add("start");
  }
  void OnProgress(uint32_t, uint32_t, uint32_t Status, StringView Text) override {
    Add((Status == BINDSTATUS_MIMETYPEAVAILABLE ? "mime " : "file ") + U8(Text));
  }
  // One read into 64 bytes is enough for the four bytes of "<a/>"; a longer document would be
  // logged cut off. A negative count from a failed read is logged as empty text, since it cannot
  // serve as a string length.
  void OnDataAvailable(uint32_t BSCF, uint32_t, const Ref<IyInputStream>& S) override {
    char B[64];
    const Int64 N = S->Read(B, sizeof B);
    Add("data " + std::to_string(BSCF) + " " + std::string(B, size_t(std::max<Int64>(N, 0))));
  }
  void OnStopBinding(HRESULT R, StringView) override {
    char B[16];
    snprintf(B, sizeof B, "%08X", unsigned(R));
    Add(std::string("stop ") + B);
  }
  std::vector<std::string> Log;
  Ref<IyBinding> Binding;

 private:
  // Reports made off the main thread get a suffix. The expected logs have none, so comparing a log
  // also checks the thread of every report.
  void Add(const std::string& S) { Log.push_back(S + (IsProcessMainThread() ? "" : " (worker)")); }
  uint32_t _BINDF;
};

// A source whose stream cannot be had.
class TyFailingSource final : public CyObject, public virtual IyRewindableInputSource {
 public:
  explicit TyFailingSource(std::function<void()> Raise) : _Raise(std::move(Raise)) {}
  String getMIME() override { return u"text/xml"; }
  // Raise throws in each case used here, so the null return is never reached.
  Ref<IyRewindableInputStream> getRewindableInputStream() override {
    _Raise();
    return nullptr;
  }
  Ref<IyURL> getURL() override { return New<CyURL>(u"file:///x.xml"); }
  bool getURLIsReal() override { return true; }

 private:
  std::function<void()> _Raise;
};

TEST_F(InternetProtocol, ASynchronousBindingHasReportedEverythingWhenItReturns) {
  const String A = Put("a.xml", "<a/>");
  const Ref<TyReports> R = New<TyReports>(0);
  New<CyDataProvider>(New<CyRewindableInputSource>(
                          New<CyURL>(A), true, FileSystems()->OpenRewindableInputStream(New<CyURL>(A)), u"text/xml"))
      ->BindToStorage(R);
  EXPECT_EQ(R->Log, (std::vector<std::string>{"start", "mime text/xml", "file " + (Dir / "a.xml").string(),
                                              "data 21 <a/>", "stop 00000000"}));
  // The start value of -1 shows that GetBindResult really wrote S_OK.
  HRESULT Code = -1;
  String Text;
  EXPECT_EQ(R->Binding->GetBindResult(Code, Text), S_OK);
  EXPECT_EQ(Code, S_OK);
}

TEST_F(InternetProtocol, FailuresAreReportedMappedAndKeptUnmapped) {
  // Reported is the code that the client gets with its stop, and Kept is what GetBindResult
  // answers later. For example, 401 is reported as 0x80070005 but kept as 401, and an exception
  // foreign to the engine is reported as 0x80004005 but kept as 0x80004004.
  const struct {
    std::function<void()> Raise;
    uint32_t Reported, Kept;
  } Cases[] = {
      {[] { throw QuillFileNotFoundException(2, u"gone"); }, 0x800C0005u, 2},
      {[] { throw QuillException(static_cast<Integer>(0x800C0007u), u"no data"); }, 0x800C0007u, 0x800C0007u},
      {[] { throw QuillException(401, u"who"); }, 0x80070005u, 401},
      {[] { throw QuillException(u"no code"); }, 0x80004005u, 0x80004005u},
      {[] { throw std::runtime_error("foreign"); }, 0x80004005u, 0x80004004u},
  };
  for (const auto& C : Cases) {
    const Ref<TyReports> R = New<TyReports>(0);
    New<CyDataProvider>(New<TyFailingSource>(C.Raise))->BindToStorage(R);
    char Stop[32];
    snprintf(Stop, sizeof Stop, "stop %08X", C.Reported);
    // The stream fails before there is anything to describe, so no MIME type, file or data report
    // comes between start and stop.
    EXPECT_EQ(R->Log, (std::vector<std::string>{"start", Stop}));
    HRESULT Code = 0;
    String Text;
    R->Binding->GetBindResult(Code, Text);
    EXPECT_EQ(uint32_t(Code), C.Kept);
  }
  for (uint32_t Code : {12007u, 3u}) EXPECT_EQ(uint32_t(MapBindResult(HRESULT(Code))), 0x800C0005u);
  EXPECT_EQ(uint32_t(MapBindResult(12015)), 0x800C0006u);
  EXPECT_EQ(uint32_t(MapBindResult(410)), 0x800C0008u);
  // Sharing the 0x800C prefix is not enough to pass through: 0x800C0007 above is reported as it
  // is, but 0x800C0502 becomes the general failure.
  EXPECT_EQ(uint32_t(MapBindResult(HRESULT(0x800C0502u))), 0x80004005u);
}

// Asynchronous: the reports run on the main thread while the worker waits;
// an Abort before any of them leaves the client its stop alone.
TEST_F(InternetProtocol, AsynchronousReportsRunOnTheMainThreadAndAbortSilencesThem) {
  const String A = Put("a.xml", "<a/>");
  // Every binding gets a source with a newly opened stream, so the second does not depend on how
  // far the first has read.
  auto Source = [&] {
    return New<CyRewindableInputSource>(New<CyURL>(A), true, FileSystems()->OpenRewindableInputStream(New<CyURL>(A)),
                                        u"text/xml");
  };
  const Ref<TyReports> R = New<TyReports>(BINDF_ASYNCHRONOUS);
  // The log may be compared only after WaitFor, because the worker is still producing reports
  // until then.
  New<CyDataProvider>(Source())->BindToStorage(R)->WaitFor();
  EXPECT_EQ(R->Log, (std::vector<std::string>{"start", "mime text/xml", "file " + (Dir / "a.xml").string(),
                                              "data 21 <a/>", "stop 00000000"}));

  const Ref<TyReports> Aborted = New<TyReports>(BINDF_ASYNCHRONOUS);
  const Ref<CyDataProviderThread> T = New<CyDataProvider>(Source())->BindToStorage(Aborted);
  // Binding is set by the start report, so that report has already run when BindToStorage returns.
  // The test occupies the main thread until this call, so no later report can slip in before the
  // abort.
  EXPECT_EQ(Aborted->Binding->Abort(), S_OK);
  T->WaitFor();
  EXPECT_EQ(Aborted->Log, (std::vector<std::string>{"start", "stop 80004004"}));
}

}  // namespace
