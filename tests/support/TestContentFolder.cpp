// Tests read the content folder of the source tree they were built from, wherever the build
// folder is; STONEMERE_CONTENT still wins when set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/ContentFolder.h"

namespace {

class SourceContentFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* chosen = std::getenv("STONEMERE_CONTENT");
    if (!chosen || !*chosen) Stonemere::ContentFolder::SetPath(STONEMERE_TEST_CONTENT);
  }
};

[[maybe_unused]] ::testing::Environment* const sourceContentFolder =
    ::testing::AddGlobalTestEnvironment(new SourceContentFolder);

}  // namespace
