// Shared set-up of the engine tests: the local file systems and the
// engine registered once, and a temporary folder for documents.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "IO/FileSystemShell_y.h"
#include "Platform/XMLEngine/XMLEngine.h"
#include "XML/MSXML6_y.h"

class XMLEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The user's cache folder (the engine's temporary cache) lies in a
    // folder of the test's own.
    std::string T = (std::filesystem::temp_directory_path() / "tavrix-engine-cache-XXXXXX").string();
    if (::mkdtemp(T.data())) {
      _Cache = T;
      setenv("XDG_CACHE_HOME", T.c_str(), 1);
    }
    RegisterLocalFileSystems();
    RegisterXMLEngine();
  }
  void TearDown() override {
    if (!_Cache.empty()) std::filesystem::remove_all(_Cache);
  }

 private:
  std::string _Cache;
};

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string T = (std::filesystem::temp_directory_path() / "tavrix-engine-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(T.data()));
    _Dir = T;
  }
  void TearDown() override { std::filesystem::remove_all(_Dir); }
  // Writes Text to Name in the folder and returns its file URL.
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(_Dir + "/" + Name, std::ios::binary) << Text;
    return URL(Name);
  }
  String URL(const std::string& Name) {
    std::string U = "file://" + _Dir + "/" + Name;
    return String(U.begin(), U.end());
  }
  std::string _Dir;
};
