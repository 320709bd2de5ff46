// The WebDAV file system against a real lighttpd with WebDAV on free
// loopback ports: plain HTTP without logon, HTTPS with its own certificate
// and a password.
#include <unistd.h>

#include <fstream>

#include "Platform/Net/NetSettings.h"
#include "RemoteFS/ChilkatHTTP_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/WebDAVFileSystem_y.h"
#include "Servers.h"
#include "Support/RecordingUIHost.h"
#include "ZipFixture.h"

namespace {
using namespace servers;

std::string WebDAVReadText(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// Writes Count bytes of Body to a stream told Announced bytes ahead, in
// pieces of Piece bytes.
Ref<IyOutputStream> WriteAnnounced(const Ref<IyURL>& URL, const std::string& Body, Int64 Announced, size_t Count,
                                   size_t Piece = 777777) {
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(URL);
  EXPECT_TRUE(TakesLength(Out));
  AnnounceLength(Out, Announced);
  EXPECT_FALSE(TakesLength(Out));
  for (size_t At = 0; At < Count; At += Piece)
    Out->Write(Body.data() + At, static_cast<Int64>(std::min(Piece, Count - At)));
  return Out;
}

std::string Varied(size_t Size) {
  std::string Body;
  for (int I = 0; Body.size() < Size; ++I) Body += std::to_string(I * 7919) + (I % 13 ? ' ' : '\n');
  Body.resize(Size);
  return Body;
}

class WebDAV : public ::testing::Test {
 protected:
  static inline TyTempFolder* Dir = nullptr;
  static inline TyServer* Server = nullptr;
  static inline int Port = 0, TLSPort = 0;
  static inline std::string SkipReason;

  static void SetUpTestSuite() {
    Dir = new TyTempFolder;
    Server = new TyServer;
    SkipReason = StartWebDAV(Dir->String(), *Server, Port, TLSPort);
  }
  static void TearDownTestSuite() {
    delete Server;
    delete Dir;
  }

  void SetUp() override {
    if (!SkipReason.empty()) GTEST_SKIP() << SkipReason;
    TyNetSettings S;
    S.CAFile = Dir->String() + "/ca.pem";
    SetNetSettings(S);
    GetLoginManager()->Clear();
  }
  void TearDown() override { SetNetSettings(TyNetSettings()); }

  Ref<IyURL> At(StringView Path) {
    return URL(u"http://127.0.0.1:" + UTF8ToCharStrict(std::to_string(Port)) + u"/" + String(Path));
  }
  String Secure(const std::string& Password) {
    return UTF8ToCharStrict("https://dav:" + Password + "@127.0.0.1:" + std::to_string(TLSPort) + "/");
  }
  std::filesystem::path OnDisk(const std::string& Path) { return Dir->Path() / "root" / Path; }
  Ref<IyFileSystem> FS() { return FileSystems()->getFileSystems(u"http://"); }
};

TEST_F(WebDAV, ListsReadsWritesAndChangesFilesAndFolders) {
  std::filesystem::create_directories(OnDisk("list/sub"));
  WriteBytes(OnDisk("list/a b.xml"), "<a/>");
  EXPECT_EQ(ListURL(At(u"list/")), (std::vector<std::string>{"a b.xml", "sub/"}));
  String MIME;
  Ref<IyInputStream> In = FS()->OpenInputStream(At(u"list/a%20b.xml"), nullptr, MIME);
  EXPECT_EQ(MIME, u"text/xml");

  FS()->CreateFolder(At(u"made/"));
  FS()->CreateFile(At(u"made/new.xml"));
  EXPECT_EQ(std::filesystem::file_size(OnDisk("made/new.xml")), 0u);
  WriteURL(At(u"made/new.xml"), "<new/>");
  EXPECT_EQ(ReadURL(At(u"made/new.xml")), "<new/>");
  FS()->CopyFile(At(u"made/new.xml"), At(u"made/copy.xml"));
  FS()->MoveFile(At(u"made/new.xml"), At(u"made/moved.xml"));
  EXPECT_EQ(ListURL(At(u"made/")), (std::vector<std::string>{"copy.xml", "moved.xml"}));
  auto It = FileSystems()->URLToID(At(u"made/"))->OpenIterator(u"");
  if (It->getCurrentAttributes()->getDisplayName_UTF16LE_UNESCAPED() != u"copy.xml") It->Next();
  EXPECT_EQ(It->getCurrentAttributes()->getSize(), 6);
  EXPECT_EQ(It->getCurrentAttributes()->getURL()->getToStr(), At(u"made/copy.xml")->getToStr());
  FS()->DeleteFile(At(u"made/copy.xml"), false);
  FS()->DeleteFile(At(u"made/moved.xml"), false);
  FS()->DeleteFolder(At(u"made/"));
  EXPECT_FALSE(std::filesystem::exists(OnDisk("made")));
}

TEST_F(WebDAV, RefusesWithTheStatusTexts) {
  WriteBytes(OnDisk("here.xml"), "x");
  WriteBytes(OnDisk("there.xml"), "y");
  EXPECT_EQ(CauseOf([&] { FS()->DeleteFile(At(u"none.xml"), false); }), "The system cannot find the file specified.");
  EXPECT_EQ(CauseOf([&] { FS()->DeleteFolder(At(u"none/")); }), "The system cannot find the folder specified.");
  EXPECT_EQ(CauseOf([&] { FS()->CopyFile(At(u"here.xml"), At(u"there.xml")); }),
            "The precondition given in one or more of the request header fields evaluated to false when it was tested "
            "on the server.\r\nError code: 412.");
  EXPECT_THROW(ReadURL(At(u"none.xml")), QuillFileNotFoundException);
  EXPECT_EQ(WebDAVReadText(OnDisk("there.xml")), "y");
  EXPECT_EQ(CauseOf([&] { FS()->ToggleHiddenFileAttribute(At(u"here.xml")); }),
            "Protocol \"http://\" does not support hidden file attribute.");
  EXPECT_EQ(CyChilkatHTTPResponse::StatusText(999), u"Unspecified HTTP error.\r\nError code: 999.");
}

TEST_F(WebDAV, ReadsTheEntriesOfAMultistatusAnswer) {
  TyHttpResponse R;
  R.Body = R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:">
<D:response><D:href>/f/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat></D:response>
<D:response><D:href>http://h:81/f/a%20%C3%A9.xml</D:href><D:propstat><D:prop><D:getcontentlength>1024</D:getcontentlength>
<D:getlastmodified>Sun, 06 Nov 1994 08:49:37 GMT</D:getlastmodified><D:lockdiscovery><D:activelock><D:locktoken><D:href>opaquelocktoken:1</D:href></D:locktoken></D:activelock></D:lockdiscovery></D:prop></D:propstat></D:response>
<D:response><D:href>/f/x#y.xml</D:href><D:propstat><D:prop><D:getlastmodified>yesterday</D:getlastmodified></D:prop></D:propstat></D:response>
<D:response><D:href>/f/sub</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat></D:response>
</D:multistatus>)";
  auto Doc = New<CyChilkatHTTPResponse>(R)->OpenAsXMLDOMDocument();
  auto Entries = ParseWebDAVListing(URL(u"http://u:p@h:81/f/"), Doc);
  ASSERT_EQ(Entries.size(), 3u);
  EXPECT_EQ(Entries[0].Name, u"a \u00E9.xml");
  EXPECT_EQ(Entries[0].URL->getToStr(), u"http://u:p@h:81/f/a%20%C3%A9.xml");
  EXPECT_EQ(Entries[0].Size, 1024);
  EXPECT_EQ(Entries[0].LockToken, u"opaquelocktoken:1");
  EXPECT_EQ(Entries[0].TimeLastWrite->getAsXMLDateTime().substr(0, 19), u"1994-11-06T08:49:37");
  EXPECT_EQ(Entries[1].URL->getToStr(), u"http://u:p@h:81/f/x%23y.xml");
  EXPECT_EQ(Entries[1].Size, -1);
  EXPECT_TRUE(Entries[1].LockToken.empty());
  EXPECT_TRUE(Entries[2].IsFolder);
  EXPECT_EQ(Entries[2].URL->getToStr(), u"http://u:p@h:81/f/sub/");
  TyHttpResponse Bad;
  Bad.Body = "<D:multistatus";
  EXPECT_THROW(New<CyChilkatHTTPResponse>(Bad)->OpenAsXMLDOMDocument(), QuillException);
}

// A multistatus answer listing Hrefs (folders end with "/").
std::string Multistatus(const std::vector<std::string>& Hrefs) {
  std::string Body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";
  for (const std::string& H : Hrefs) {
    Body += "<D:response><D:href>" + H + "</D:href><D:propstat><D:prop>";
    Body += H.back() == '/' ? "<D:resourcetype><D:collection/></D:resourcetype>"
                            : "<D:getcontentlength>1</D:getcontentlength>";
    Body += "</D:prop></D:propstat></D:response>";
  }
  return Body + "</D:multistatus>";
}

TEST_F(WebDAV, ListsOnlyEntriesDirectlyInsideTheFolder) {
  // Each odd entry alone beside a good one: it is left out, the rest list,
  // and no entry carries the folder's password elsewhere.
  const char* Odd[] = {
      "https://elsewhere.example/f/x.xml",
      "http://h:82/f/port.xml",
      "https://h:81/f/scheme.xml",
      "http://other:81/f/host.xml",
      "file:///etc/passwd",
      "/f/%2e%2e/",
      "/f/%2E/",
      "/f/a%2Fb.xml",
      "/f/a%5Cb.xml",
      "/f/a%0Ab.xml",
      "/f/q.xml?x=1",
      "/g/beside.xml",
      "/f/sub/deep.xml",
      "/",
      "../up.xml",
      "/f/%ZZ.xml",
      "//elsewhere.example/f/y.xml",
  };
  for (const char* H : Odd) {
    SCOPED_TRACE(H);
    TyHttpResponse R;
    R.Body = Multistatus({"/f/", H, "/f/ok.xml", "http://H:81/f/sub/"});
    std::vector<TyRemoteEntry> Entries;
    try {
      Entries = ParseWebDAVListing(URL(u"http://u:p@h:81/f/"), New<CyChilkatHTTPResponse>(R)->OpenAsXMLDOMDocument());
    } catch (const std::exception& E) {
      ADD_FAILURE() << "the listing failed: " << E.what();
      continue;
    }
    std::vector<std::string> Names;
    for (const TyRemoteEntry& E : Entries) {
      Names.push_back(CharToUTF8Lenient(E.Name));
      String U = E.URL->getToStr();
      EXPECT_EQ(U.substr(0, 18), u"http://u:p@h:81/f/") << CharToUTF8Lenient(U);
    }
    EXPECT_EQ(Names, (std::vector<std::string>{"ok.xml", "sub"}));
  }
}

TEST_F(WebDAV, AHostileServerCannotSendTheFolderPasswordElsewhere) {
  // A plain-HTTP folder with a user name and password lists a file of the
  // TLS server (another origin), a local file and a climb out of the folder.
  std::string Body = Multistatus({"/f/", "/f/good.xml", "https://127.0.0.1:" + std::to_string(TLSPort) + "/secret.xml",
                                  "file:///etc/passwd", "/f/%2e%2e/"});
  TyCannedServer Hostile("HTTP/1.1 207 Multi-Status\r\nContent-Type: text/xml\r\nContent-Length: " +
                         std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
  WriteBytes(OnDisk("secret.xml"), "s");
  String Folder = UTF8ToCharStrict("http://dav:secret@127.0.0.1:" + std::to_string(Hostile.Port()) + "/f/");
  std::vector<String> URLs;
  for (auto It = FileSystems()->URLToID(URL(Folder))->OpenIterator(u""); !It->getIsDone(); It->Next())
    URLs.push_back(It->getCurrentAttributes()->getURL()->getToStr());
  EXPECT_EQ(URLs, (std::vector<String>{Folder + u"good.xml"}));
  ASSERT_EQ(Hostile.Requests().size(), 1u);
  EXPECT_EQ(Hostile.Requests()[0].substr(0, 12), "PROPFIND /f/");
}

TEST_F(WebDAV, LogsOnOverTLSAskingWhileRefused) {
  WriteBytes(OnDisk("secret.xml"), "s");
  RecordingUIHost Host;
  Host.LoginAnswers = {{u"dav", u"secret"}};
  EXPECT_EQ(ReadURL(URL(Secure("wrong") + u"secret.xml")), "s");
  EXPECT_EQ(Host.LoginQuestions.size(), 1u);
  // Remembered for the server and user.
  EXPECT_EQ(ReadURL(URL(Secure("other") + u"secret.xml")), "s");
  EXPECT_EQ(Host.LoginQuestions.size(), 1u);
  // A body sent after the server refused the first password (the body is
  // sent again, whole, with the remembered one), small and large.
  std::string Large;
  while (Large.size() < (1u << 20) + 3) Large += "<row n='" + std::to_string(Large.size()) + "'/>\n";
  // Announced ahead, the body waits until the server took the login.
  for (const std::string& Body : {std::string("<saved/>"), Large})
    for (bool Announced : {false, true}) {
      GetLoginManager()->Clear();
      Host.LoginAnswers = {{u"dav", u"secret"}};
      WriteBytes(OnDisk("written.xml"), "old");
      if (Announced)
        FinishIfFinishable(
            WriteAnnounced(URL(Secure("wrong") + u"written.xml"), Body, Int64(Body.size()), Body.size()));
      else WriteURL(URL(Secure("wrong") + u"written.xml"), Body);
      EXPECT_EQ(WebDAVReadText(OnDisk("written.xml")), Body) << Announced;
    }
  // A user who gives up sees the server's refusal.
  GetLoginManager()->Clear();
  std::string M = CauseOf([&] { ReadURL(URL(Secure("wrong") + u"secret.xml")); });
  EXPECT_NE(M.find("Error code: 401."), std::string::npos) << M;
  // A certificate that does not verify is refused.
  SetNetSettings(TyNetSettings());
  M = CauseOf([&] { ReadURL(URL(Secure("secret") + u"secret.xml")); });
  EXPECT_NE(M.find("certificate"), std::string::npos) << M;
}

// A server that asks for a password over plain HTTP would never get one
// (passwords travel over TLS only): reading and writing say so once, with
// no login question and no second request.
TEST_F(WebDAV, APasswordAskedForWithoutTLSIsRefusedOnceWithoutAsking) {
  RecordingUIHost Host;
  Host.LoginAnswers = {{u"dav", u"secret"}, {u"dav", u"secret"}, {u"dav", u"secret"}};
  const std::string Refusal =
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dav\"\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n";
  for (bool Writing : {false, true}) {
    SCOPED_TRACE(Writing ? "writing" : "reading");
    TyCannedServer Locked(Refusal);
    const Ref<IyURL> File =
        URL(UTF8ToCharStrict("http://dav:secret@127.0.0.1:" + std::to_string(Locked.Port()) + "/locked.xml"));
    const std::string M = CauseOf([&] {
      if (Writing) WriteURL(File, "<saved/>");
      else ReadURL(File);
    });
    EXPECT_EQ(M, CharToUTF8Lenient(UnencryptedLoginText));
    EXPECT_TRUE(Host.LoginQuestions.empty());
    EXPECT_EQ(Locked.Requests().size(), 1u);
  }
}

// The body is sent from the stream's temporary file in pieces, and the
// server's file changes only once the whole body has come.
TEST_F(WebDAV, SendsTheWholeBodyOnceWritten) {
  std::string Body;
  for (int I = 0; Body.size() < (3u << 20) + 7; ++I) Body += std::to_string(I * 7919) + (I % 13 ? ' ' : '\n');
  WriteBytes(OnDisk("large.bin"), "old");
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(At(u"large.bin"));
  Out->Write(Body.data(), static_cast<Int64>(Body.size() / 2));
  EXPECT_EQ(WebDAVReadText(OnDisk("large.bin")), "old");
  Out->Write(Body.data() + Body.size() / 2, static_cast<Int64>(Body.size() - Body.size() / 2));
  FinishIfFinishable(Out);
  EXPECT_EQ(WebDAVReadText(OnDisk("large.bin")), Body);
  // An empty body makes an empty file.
  WriteURL(At(u"large.bin"), "");
  EXPECT_EQ(std::filesystem::file_size(OnDisk("large.bin")), 0u);
}

// Told its length ahead, the stream sends while it is written (the body
// passes the queue between writer and sender several times) and the file
// changes only once the whole body came; a copy from a local file announces
// its length.
TEST_F(WebDAV, SendsAnAnnouncedBodyWhileItIsWritten) {
  const std::string Body = Varied((9u << 20) + 5);
  WriteBytes(OnDisk("streamed.bin"), "old");
  Ref<IyOutputStream> Out = WriteAnnounced(At(u"streamed.bin"), Body, Int64(Body.size()), Body.size() - 1);
  EXPECT_EQ(WebDAVReadText(OnDisk("streamed.bin")), "old");
  Out->Write(Body.data() + Body.size() - 1, 1);
  FinishIfFinishable(Out);
  EXPECT_TRUE(WebDAVReadText(OnDisk("streamed.bin")) == Body);
  FinishIfFinishable(WriteAnnounced(At(u"streamed.bin"), Body, 0, 0));
  EXPECT_EQ(std::filesystem::file_size(OnDisk("streamed.bin")), 0u);

  TyTempFolder Local;
  WriteBytes(Local.Path() / "local.bin", Body);
  dynamic_cast<CyFileSystems&>(*FileSystems())
      .CopyFileHostToHost(URL(u"file://" + UTF8ToCharStrict(Local.String()) + u"/local.bin"), At(u"copied.bin"), 0);
  EXPECT_TRUE(WebDAVReadText(OnDisk("copied.bin")) == Body);
}

// A writer that gives up part-way, with the body collected or streamed (all
// of the announced bytes written, or some): the server keeps its file.
TEST_F(WebDAV, AWriterThatGivesUpLeavesTheFile) {
  const std::string Body = Varied((5u << 20) + 1);
  for (const Int64 Announced : {Int64(-1), Int64(Body.size()), Int64(Body.size()) * 2}) {
    WriteBytes(OnDisk("kept.xml"), "old");
    GiveUpWhileWriting(At(u"kept.xml"), [&](const Ref<IyOutputStream>& Out) {
      if (Announced >= 0) AnnounceLength(Out, Announced);
      Out->Write(Body.data(), Int64(Body.size()));
    });
    EXPECT_TRUE(WebDAVReadText(OnDisk("kept.xml")) == "old") << Announced;
  }
  // The next upload goes through.
  WriteURL(At(u"kept.xml"), "new");
  EXPECT_EQ(WebDAVReadText(OnDisk("kept.xml")), "new");
}

// A writer that gives fewer bytes than it announced, more, or stops and
// releases the stream: the transfer is cut, the server keeps its file, the
// writer learns why, and the next upload works.
TEST_F(WebDAV, AnAnnouncedBodyCutShortLeavesTheFile) {
  const std::string Body = Varied((6u << 20) + 3);
  const Int64 N = Int64(Body.size());
  struct Case {
    const char* Name;
    Int64 Announced;
    size_t Written;
    bool Finish;
    std::string Error;
  };
  const Case Cases[] = {
      {"fewer", N, Body.size() - 1, true,
       "The file to send ended after " + std::to_string(N - 1) + " of the " + std::to_string(N) + " bytes announced."},
      {"more", N - 2, Body.size(), true,
       "The file to send is longer than the " + std::to_string(N - 2) + " bytes announced."},
      {"released half-way", N, Body.size() / 2, false, "no error"},
      {"released at once", N, 0, false, "no error"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteBytes(OnDisk("kept.bin"), "old");
    EXPECT_EQ(CauseOf([&] {
                Ref<IyOutputStream> Out = WriteAnnounced(At(u"kept.bin"), Body, C.Announced, C.Written);
                if (C.Finish) FinishIfFinishable(Out);
              }),
              C.Error);
    EXPECT_EQ(WebDAVReadText(OnDisk("kept.bin")), "old");
  }
  FinishIfFinishable(WriteAnnounced(At(u"kept.bin"), Body, N, Body.size()));
  EXPECT_TRUE(WebDAVReadText(OnDisk("kept.bin")) == Body);
}

// A server that refuses while the body is still coming: its answer reaches
// the writer at its next write, before the whole body was written.
TEST_F(WebDAV, ARefusalInTheMiddleOfAnAnnouncedBodyReachesTheWriter) {
  TyCannedServer Refusing("HTTP/1.1 507 Insufficient Storage\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                          1u << 20);
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(
      URL(UTF8ToCharStrict("http://127.0.0.1:" + std::to_string(Refusing.Port()) + "/full.bin")));
  const Int64 Announced = Int64(256) << 20;
  AnnounceLength(Out, Announced);
  const std::string Piece(1 << 20, 'x');
  Int64 Written = 0;
  std::string Error = CauseOf([&] {
    for (; Written < Announced; Written += Int64(Piece.size())) Out->Write(Piece.data(), Int64(Piece.size()));
  });
  EXPECT_NE(Error.find("Error code: 507."), std::string::npos) << Error;
  EXPECT_LT(Written, Announced / 4);
  EXPECT_EQ(CauseOf([&] { FinishIfFinishable(Out); }), "The file could not be sent.");
}

TEST_F(WebDAV, ArchivesOnTheServer) {
  WriteZip(OnDisk("a.zip"), {{"docs/x.xml", "<x/>"}});
  String Zip = u"zip:" + At(u"a.zip/")->getToStr();
  EXPECT_EQ(ListURL(URL(Zip)), (std::vector<std::string>{"docs/"}));
  EXPECT_EQ(ReadURL(URL(Zip + u"docs/x.xml")), "<x/>");
  WriteURL(URL(Zip + u"docs/y.xml"), "<y/>");
  EXPECT_EQ(ReadZip(OnDisk("a.zip")), (std::vector<std::string>{"docs/x.xml=<x/>", "docs/y.xml=<y/>"}));
}
}  // namespace
