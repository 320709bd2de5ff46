// Writes Bytes as the file Path, making its folders first.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

inline void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes) {
  if (Path.has_parent_path()) std::filesystem::create_directories(Path.parent_path());
  std::ofstream(Path, std::ios::binary) << Bytes;
}
