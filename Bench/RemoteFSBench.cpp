// Moving 100 MB to and from FTPS, SFTP and WebDAV servers on the loopback
// through the file-system registry, beside the command-line clients moving
// the same file (curl for FTPS and WebDAV, "sftp -b" for SFTP; a WebDAV
// upload also without its length announced ahead); listing a
// folder of 2,000 entries beside "curl --list-only"; reading one 10 MB entry
// of a 1 GB archive beside "unzip -p". Each pair runs once, in the same
// run, on the same bytes; both sides write what they receive to a file.
// Run as root: the servers log on a test user (Tests/RemoteFS/Servers.h).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

#include "BenchMain.h"
#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "RemoteFS/SFTPFileSystem_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {
using namespace servers;

struct TyWorld {
  // The folders are declared before the servers: members are destroyed in reverse order, so the
  // server objects go before the folders they serve. ZipDir also takes the files that both sides
  // receive.
  TyTempFolder FtpDir, SshDir, DavDir, ZipDir;
  TyServer FtpServer, SshServer, DavServer;
  int FtpPort = 0, SshPort = 0, DavPort = 0, DavTLSPort = 0;
  // Empty while all is well, otherwise the reason the first failing server gave; Pair then skips
  // the benchmark with it.
  std::string Skip;
  std::string Big;  // 100 MB of varied bytes
  std::unique_ptr<TyScopedEnv> Home;

  TyWorld() {
    // The fixed seed gives the same bytes in every run. They hardly compress, so a transfer gains
    // next to nothing from compression.
    std::mt19937_64 R(42);
    Big.resize(100 << 20);
    // 100 << 20 is a multiple of 8, so the 8-byte steps fill the buffer to its last byte.
    for (size_t I = 0; I + 8 <= Big.size(); I += 8) {
      uint64_t V = R();
      std::memcpy(&Big[I], &V, 8);
    }
    Skip = StartFtps(FtpDir.String(), FtpServer, FtpPort);
    if (Skip.empty()) Skip = StartSshd(SshDir.String(), SshServer, SshPort);
    if (Skip.empty()) Skip = StartWebDAV(DavDir.String(), DavServer, DavPort, DavTLSPort);
    // Returns before the settings, HOME and the served files are touched. Big is already filled by
    // then, which the archive benchmark relies on when it builds its parts.
    if (!Skip.empty()) return;
    TyNetSettings S;
    // Both sides check the servers against the same files: curl gets this ca.pem and sftp this
    // known_hosts on their command lines.
    S.CAFile = FtpDir.String() + "/ca.pem";
    S.KnownHostsFile = SshDir.String() + "/known_hosts";
    SetNetSettings(S);
    // SFTP logs on with the client key, as "sftp -b" must.
    std::filesystem::copy_file(SshDir.Path() / "client_key", SshDir.Path() / "home/.ssh/id_bench");
    Home = std::make_unique<TyScopedEnv>("HOME", SshDir.String() + "/home");
    // Each server gets the same big file and the same list folder under its root. The files are
    // written by this process, so they are handed to the test user afterwards, who needs to own
    // the root to upload into it.
    for (const auto& D : {FtpDir.Path() / "root", SshDir.Path() / "root", DavDir.Path() / "root"}) {
      std::ofstream(D / "big.bin", std::ios::binary) << Big;
      std::filesystem::create_directory(D / "list");
      for (int I = 0; I < 2000; ++I) std::ofstream(D / "list" / ("entry" + std::to_string(I) + ".xml")) << "<a/>";
      Shell("chown -R " + TestUser().Name + " '" + D.string() + "'");
    }
    // The source of every upload, for all three protocols and both sides. It lies beside the
    // served root, not in it.
    std::ofstream(FtpDir.Path() / "up.bin", std::ios::binary) << Big;
  }

  String Ftps(const std::string& Path) {
    return UTF8ToCharStrict("ftps://" + TestUser().Name + ":" + TestUser().Password +
                            "@127.0.0.1:" + std::to_string(FtpPort) + "/" + Path);
  }
  // The path is absolute on the server's machine: with SshDir at /tmp/x, "big.bin" becomes
  // /tmp/x/root/big.bin after the port. There is no password in the URL, as the client key logs
  // on.
  String Sftp(const std::string& Path) {
    return UTF8ToCharStrict("sftp://" + TestUser().Name + "@127.0.0.1:" + std::to_string(SshPort) + SshDir.String() +
                            "/root/" + Path);
  }
  // Uses the plain port, not DavTLSPort, so neither side's WebDAV time contains encryption.
  String Dav(const std::string& Path) {
    return UTF8ToCharStrict("http://127.0.0.1:" + std::to_string(DavPort) + "/" + Path);
  }
};

// The first call starts the servers and writes the files. The benchmarks call it before they enter
// Pair's loop, which keeps that work out of the times.
TyWorld& World() {
  static TyWorld W;
  return W;
}

void ReadToFile(const String& URL, const std::string& File) {
  Ref<IyInputStream> In = FileSystems()->OpenInputStream(New<CyURL>(URL));
  std::ofstream Out(File, std::ios::binary);
  std::string Buffer(1 << 20, '\0');
  // A count of 0 or less ends the copy. Out closes on return, so writing the file out belongs to
  // the measured time.
  for (Int64 N; (N = In->Read(Buffer.data(), static_cast<Int64>(Buffer.size()))) > 0;) Out.write(Buffer.data(), N);
}

// A copy from a file knows its length: it is announced to the stream (the
// WebDAV upload then sends while it reads), unless Announce is false (a
// writer that cannot know it: the upload collects the bytes first).
void WriteFromFile(const String& URL, const std::string& File, bool Announce = true) {
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(New<CyURL>(URL));
  if (Announce) AnnounceLength(Out, static_cast<Int64>(std::filesystem::file_size(File)));
  std::ifstream In(File, std::ios::binary);
  std::string Buffer(1 << 20, '\0');
  // A read that comes up short fails but leaves its bytes in gcount, and the second condition
  // still writes them. For 100 MB, 100 full blocks are written and the next read brings 0 bytes
  // and ends the loop.
  while (In.read(Buffer.data(), static_cast<std::streamsize>(Buffer.size())) || In.gcount() > 0)
    Out->Write(Buffer.data(), In.gcount());
  // Finishing here keeps the end of the upload inside the measured time, and an exception from it
  // reaches the catch in Pair.
  FinishIfFinishable(Out);
}

size_t ListCount(const String& URL) {
  size_t N = 0;
  for (auto It = FileSystems()->URLToID(New<CyURL>(URL))->OpenIterator(u""); !It->getIsDone(); It->Next()) ++N;
  return N;
}

// Runs the system's side and the reference once each, in turn, and reports
// both times and their ratio.
template <class Ours, class Reference>
void Pair(benchmark::State& State, Ours O, Reference R) {
  TyWorld& W = World();
  if (!W.Skip.empty()) {
    State.SkipWithError(W.Skip.c_str());
    return;
  }
  for (auto _ : State) {
    auto T0 = std::chrono::steady_clock::now();
    try {
      O();
    } catch (const std::exception& E) {
      // A failure reports itself; the servers still stop at the end.
      State.SkipWithError(E.what());
      // Leaves before the reference runs, so a failed transfer yields neither an iteration time
      // nor a ratio.
      return;
    }
    auto T1 = std::chrono::steady_clock::now();
    // The reference's time covers its whole command, with the start of the client and its logon.
    if (R() != 0) State.SkipWithError("the reference failed");
    auto T2 = std::chrono::steady_clock::now();
    double Mine = std::chrono::duration<double>(T1 - T0).count(),
           Theirs = std::chrono::duration<double>(T2 - T1).count();
    // The benchmark's own time is our side alone; the reference appears just in the counters. A
    // ratio below 1 means ours was faster: 0.8 s against 1.0 s gives 0.8.
    State.SetIterationTime(Mine);
    State.counters["ours_s"] = Mine;
    State.counters["reference_s"] = Theirs;
    State.counters["ratio"] = Mine / Theirs;
  }
}

std::string Out(const std::string& Name) { return World().ZipDir.String() + "/" + Name; }

void FTPSDownload(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { ReadToFile(W.Ftps("big.bin"), Out("ours.bin")); },
      [&] {
        return Shell("curl -sS --ssl-reqd --cacert '" + W.FtpDir.String() + "/ca.pem' -o '" + Out("curl.bin") +
                     "' 'ftp://" + TestUser().Name + ":" + TestUser().Password +
                     "@127.0.0.1:" + std::to_string(W.FtpPort) + "/big.bin'");
      });
}

void FTPSUpload(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { WriteFromFile(W.Ftps("ours-up.bin"), W.FtpDir.String() + "/up.bin"); },
      [&] {
        return Shell("curl -sS --ssl-reqd --cacert '" + W.FtpDir.String() + "/ca.pem' -T '" + W.FtpDir.String() +
                     "/up.bin' 'ftp://" + TestUser().Name + ":" + TestUser().Password +
                     "@127.0.0.1:" + std::to_string(W.FtpPort) + "/curl-up.bin'");
      });
}

void FTPSList2000(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { benchmark::DoNotOptimize(ListCount(W.Ftps("list/"))); },
      [&] {
        // The trailing slash makes curl list the folder instead of fetching a file of that name.
        return Shell("curl -sS --list-only --ssl-reqd --cacert '" + W.FtpDir.String() + "/ca.pem' -o '" +
                     Out("list.txt") + "' 'ftp://" + TestUser().Name + ":" + TestUser().Password +
                     "@127.0.0.1:" + std::to_string(W.FtpPort) + "/list/'");
      });
}

// Writes the command to a batch file, replacing the previous one, and returns the shell line that
// runs it. In batch mode sftp cannot ask for a password, hence the key, and a failing get or put
// ends it with a non-zero status, which Pair reports.
std::string SftpBatch(const std::string& Command) {
  TyWorld& W = World();
  std::ofstream(Out("batch")) << Command << "\n";
  return "sftp -q -b '" + Out("batch") + "' -P " + std::to_string(W.SshPort) + " -i '" + W.SshDir.String() +
         "/client_key' -o UserKnownHostsFile='" + W.SshDir.String() + "/known_hosts' " + TestUser().Name + "@127.0.0.1";
}

void SFTPDownload(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { ReadToFile(W.Sftp("big.bin"), Out("ours.bin")); },
      [&] { return Shell(SftpBatch("get " + W.SshDir.String() + "/root/big.bin " + Out("sftp.bin"))); });
}

void SFTPUpload(benchmark::State& S) {
  TyWorld& W = World();
  // The two sides upload to different names, so neither replaces the other's file.
  Pair(
      S, [&] { WriteFromFile(W.Sftp("ours-up.bin"), W.FtpDir.String() + "/up.bin"); },
      [&] {
        return Shell(SftpBatch("put " + W.FtpDir.String() + "/up.bin " + W.SshDir.String() + "/root/sftp-up.bin"));
      });
}

void WebDAVDownload(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { ReadToFile(W.Dav("big.bin"), Out("ours.bin")); },
      [&] { return Shell("curl -sS -o '" + Out("curl.bin") + "' '" + CharToUTF8Lenient(W.Dav("big.bin")) + "'"); });
}

void WebDAVUpload(benchmark::State& S) {
  TyWorld& W = World();
  Pair(
      S, [&] { WriteFromFile(W.Dav("ours-up.bin"), W.FtpDir.String() + "/up.bin"); },
      [&] {
        return Shell("curl -sS -T '" + W.FtpDir.String() + "/up.bin' '" + CharToUTF8Lenient(W.Dav("curl-up.bin")) +
                     "'");
      });
}

void WebDAVUploadUnknownLength(benchmark::State& S) {
  TyWorld& W = World();
  // Passing false leaves out the length on our side only; curl still knows the size of its file.
  // The ratio therefore includes what collecting the bytes first costs.
  Pair(
      S, [&] { WriteFromFile(W.Dav("ours-up.bin"), W.FtpDir.String() + "/up.bin", false); },
      [&] {
        return Shell("curl -sS -T '" + W.FtpDir.String() + "/up.bin' '" + CharToUTF8Lenient(W.Dav("curl-up.bin")) +
                     "'");
      });
}

void ZipEntryOf1GB(benchmark::State& S) {
  TyWorld& W = World();
  std::string Zip = W.ZipDir.String() + "/big.zip";
  // Built before Pair, so untimed, and just once per folder.
  if (!std::filesystem::exists(Zip)) {
    // 100 entries of 10 MB of varied bytes, stored: 1 GB.
    std::filesystem::create_directory(W.ZipDir.Path() / "parts");
    for (int I = 0; I < 100; ++I) {
      // Big holds ten slices of 10 MB, so slices repeat: entries 7 and 57 both take the one at 70
      // MB. The first byte, set to I, keeps such entries different.
      std::string Part = W.Big.substr(static_cast<size_t>(I % 10) * (10 << 20), 10 << 20);
      Part[0] = static_cast<char>(I);
      std::ofstream(W.ZipDir.Path() / "parts" / ("e" + std::to_string(I) + ".bin"), std::ios::binary) << Part;
    }
    // Zipping from inside the folder stores bare names such as e50.bin, which both sides ask for.
    // With -0 the entries are stored uncompressed, so finding and copying is measured, not
    // inflating.
    Shell("cd '" + W.ZipDir.String() + "/parts' && zip -q -0 ../big.zip *.bin");
  }
  String URL = u"zip:file://" + UTF8ToCharStrict(Zip) + u"/e50.bin";
  Pair(
      S, [&] { ReadToFile(URL, Out("ours-entry.bin")); },
      [&] { return Shell("unzip -p '" + Zip + "' e50.bin > '" + Out("unzip-entry.bin") + "'"); });
}

BENCHMARK(FTPSDownload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FTPSUpload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FTPSList2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SFTPDownload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SFTPUpload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WebDAVDownload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WebDAVUpload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WebDAVUploadUnknownLength)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZipEntryOf1GB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

TAVRIX_BENCH_MAIN()
