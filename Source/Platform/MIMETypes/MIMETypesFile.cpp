/*
 * Reads the system's media-type table with a size-limited read of a regular file, and registers
 * one static object as the source that serves it.
 */
#include "Platform/MIMETypes/MIMETypesFile.h"

#include "IO/MIMETypes_y.h"
#include "System/RegularFile_y.h"

namespace {
constexpr size_t MaxBytes = 16u << 20;

class TyMIMETypesFile final : public IMIMETypesSource {
 public:
  std::string ReadSystemTable() override { return ReadMIMETypesFile("/etc/mime.types"); }
};
}  // namespace

std::string ReadMIMETypesFile(const std::string& FileName) {
  std::string Text;
  ReadRegularFile(FileName, MaxBytes, Text);
  return Text;
}

void RegisterMIMETypesFile() {
  static TyMIMETypesFile Source;
  SetMIMETypesSource(&Source);
}
