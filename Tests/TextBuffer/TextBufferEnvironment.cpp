#include "System/ObjectCrusher_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextBufferTestSupport.h"

TyPosixFileSystem& TestFileSystem() {
  static TyPosixFileSystem* FS = [] {
    Ref<TyPosixFileSystem> R = New<TyPosixFileSystem>(true);
    FileSystems()->setFileSystems(u"file:///", Ref<IyFileSystem>(R));
    // R ends here, so the raw pointer relies on the reference handed to FileSystems().
    return R.get();
  }();
  return *FS;
}

namespace {

// The start-up and shutdown that the program's routine does.
class TyTextBufferEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartWorkerPool();
    StartObjectCrusher();
    TestFileSystem();
  }
  void TearDown() override {
    // Stops in reverse order of SetUp.
    StopObjectCrusher();
    StopWorkerPool();
  }
};

const bool Registered [[maybe_unused]] = (::testing::AddGlobalTestEnvironment(new TyTextBufferEnvironment), true);

}  // namespace
