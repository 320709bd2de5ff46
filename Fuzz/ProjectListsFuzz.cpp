// The project lists ("Active.txt" and "Recent.txt" in the user's
// "Projects" folder, UTF-16 lines) on arbitrary bytes: reading never
// raises and keeps the URLs before the first bad line, no more URLs than
// lines; what is written back reads as the same URLs.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "IO/Folders_y.h"
#include "IO/Projects_y.h"

TAVRIX_FUZZ_AREAS(MIMETypes StackTrace Random RegistryHive)

namespace {

std::filesystem::path Folder;

std::vector<String> Lists(const Ref<CyProjects>& P) {
  std::vector<String> R;
  const Ref<IyURL> Active = P->getActiveProjectURL();
  R.push_back(Active ? Active->getToStr() : u"-");
  for (Integer I = 0; I < P->getCount(); ++I) R.push_back(P->getProjects(I)->getToStr());
  return R;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char Template[] = "/tmp/tavrix-fuzz-projects-XXXXXX";
  FUZZ_CHECK(mkdtemp(Template) != nullptr);
  // The run's folders go with it.
  static const std::string Root = Template;
  atexit([] { std::filesystem::remove_all(Root); });
  setenv("XDG_CONFIG_HOME", (std::string(Template) + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(Template) + "/cache").c_str(), 1);
  RunStartup();
  Folder = CharToUTF8Lenient(UserProjectsPath(true));
  std::filesystem::create_directories(Folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t Choice = FuzzTakeByte(Data, Size);
  const std::string Bytes = FuzzBytes(Data, Size);
  std::ofstream(Folder / "Recent.txt", std::ios::binary | std::ios::trunc) << Bytes;
  std::ofstream(Folder / "Active.txt", std::ios::binary | std::ios::trunc) << ((Choice & 1) ? Bytes : "");
  size_t Lines = 1;
  for (size_t I = 0; I + 3 < Bytes.size(); I += 2) Lines += Bytes.compare(I, 4, std::string("\r\0\n\0", 4)) == 0;
  const Ref<CyProjects> P = New<CyProjects>();
  P->Enter();
  const std::vector<String> Read = Lists(P);
  FUZZ_CHECK(Read.size() - 1 <= Lines);
  P->Leave();
  P->Enter();
  FUZZ_CHECK(Lists(P) == Read);
  P->Leave();
  return 0;
}
