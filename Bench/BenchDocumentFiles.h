// Generated documents in a temporary folder of the process (the shapes of
// BenchInputs::MakeDocument in turn), with their file URLs; the folder is
// removed with the object. And the settling of the GUI between steps.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchInputs.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Types_y.h"

struct TyBenchDocumentFiles {
  std::filesystem::path Dir;
  TyArrayOfString URLs;
  // Count files "doc<N>.xml" of Size bytes in "tavrix-<Name>-<pid>".
  TyBenchDocumentFiles(const std::string& Name, int Count, size_t Size) {
    Dir = std::filesystem::temp_directory_path() / ("tavrix-" + Name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    for (int I = 0; I < Count; ++I) {
      const std::filesystem::path P = Dir / ("doc" + std::to_string(I) + ".xml");
      std::ofstream(P, std::ios::binary) << BenchInputs::MakeDocument(I % 3, Size);
      const std::string U = "file://" + P.string();
      URLs.emplace_back(U.begin(), U.end());
    }
  }
  ~TyBenchDocumentFiles() {
    std::error_code E;
    std::filesystem::remove_all(Dir, E);
  }
};

// Serves the application until nothing is left to do.
inline void SettleGui() {
  for (int I = 0; I < 3; ++I) ProcessGuiEvents();
}
