// Syntax manager tests: a temporary folder of grammar files, a syntax
// folder of the test's own (XDG_CACHE_HOME), file types detected from the
// files as the editor detects them, and a recording user-interface host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Path_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "Support/RecordingUIHost.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

// XML Schemas are compiled in the Java host: a test that converts one runs
// in the runner that starts it (test_GrammarsSchemaModel) and is skipped elsewhere.
#define SKIP_WITHOUT_SCHEMA_COMPILER() \
  if (!JavaVMInstance()) GTEST_SKIP() << "XML Schemas are compiled in the Java host, which this runner does not start"

class SyntaxManagerTest : public ::testing::Test {
 protected:
  String Put(const std::string& Name, const std::string& Text) {
    std::filesystem::create_directories((Dir / Name).parent_path());
    std::ofstream(Dir / Name, std::ios::binary | std::ios::trunc) << Text;
    return URL(Name);
  }
  String URL(const std::string& Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  // The file type of a saved file, detected from its bytes.
  Ref<IyFiletype> Filetype(const String& FileURL) {
    return CyFiletypeDetector::DetectInEncodedFull(New<CyURL>(FileURL));
  }
  static String Syn(StringView GrammarURL) { return CyXMLSyntaxManager::CreateXMLSyntaxSynFileLocalURL(GrammarURL); }
  static std::filesystem::path SynPath(StringView GrammarURL) {
    return CharToUTF8Lenient(New<CyLocalURL>(Syn(GrammarURL))->getAsPath()->getToStr());
  }
  // The progress texts reported since the last call.
  std::vector<std::string> TakeProgress() { return std::exchange(Progress, {}); }
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> Out;
    for (const String& M : Host.Messages) Out.push_back(CharToUTF8Lenient(M));
    Host.Messages.clear();
    Host.MessageKinds.clear();
    return Out;
  }

  TyTempFolder Dir, Cache;
  TyScopedEnv CacheHome{"XDG_CACHE_HOME", Cache.String()};
  RecordingUIHost Host;
  Ref<CyXMLSyntaxManager> Manager = [this] {
    const Ref<CyXMLSyntaxManager> M = New<CyXMLSyntaxManager>();
    M->setOnBuilding(
        [this](IyXMLSyntaxManager*, StringView Text) { Progress.push_back(CharToUTF8Lenient(String(Text))); });
    return M;
  }();
  std::vector<std::string> Progress;
};
