// The worker pool and the object crusher that the program starts: the
// parallel loads and the release of large line stores run on them.
#include <gtest/gtest.h>

#include "System/ObjectCrusher_y.h"
#include "System/WorkerPool_y.h"

namespace {

class TyMarkupEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    StartWorkerPool();
    StartObjectCrusher();
  }
  void TearDown() override {
    StopObjectCrusher();
    StopWorkerPool();
  }
};

const bool Registered [[maybe_unused]] = (::testing::AddGlobalTestEnvironment(new TyMarkupEnvironment), true);

}  // namespace
