#include <gtest/gtest.h>

#include "keys.h"
#include "parta/dos.h"
#include "screen_probe.h"

namespace parta::matches {
namespace {

using testing::RunProgram;
using testing::TempDir;

// Ends with the code of the key read, or 200 + its scan code for an extended key.
void ReadOneKey() {
  const PressedKey key = ReadKeyFresh();
  dos::ExitProgram(key.code != 0 ? key.code : 200 + key.scan - 70);
}

int KeyRead(const std::string& script) {
  TempDir dir;
  return RunProgram({"key", "Key", ReadOneKey}, dir.path(), script).exit_code;
}

TEST(ReadKeyFresh, DropsTypedAheadKeysAndReadsTheNextOne) {
  EXPECT_EQ(KeyRead(R"("a" poll:1 "b")"), 'b');
  EXPECT_EQ(KeyRead(R"("abc" Left poll:1 Right)"), 200 + 77 - 70) << "a whole extended key";
  EXPECT_EQ(KeyRead(R"(Left Right)"), kExitScriptExhausted) << "both keys were waiting";
}

}  // namespace
}  // namespace parta::matches
