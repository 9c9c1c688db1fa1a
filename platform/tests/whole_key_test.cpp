#include <gtest/gtest.h>

#include <string>

#include "parta/dos.h"
#include "parta/keys.h"
#include "parta/testing/graphics_screen.h"

namespace parta {
namespace {

using testing::RunProgram;
using testing::TempDir;

// Ends with the code of the key read, or 200 + its scan code - 70 for an
// extended key, so the exit code tells which key came.
int ExitCodeOf(PressedKey key) { return key.extended ? 200 + key.code - 70 : key.code; }

int KeyRead(void (*read)(), const std::string& script) {
  TempDir dir;
  return RunProgram({"key", "Key", read}, dir.path(), script).exit_code;
}

void ReadWhole() { dos::ExitProgram(ExitCodeOf(ReadWholeKey())); }
void ReadFresh() { dos::ExitProgram(ExitCodeOf(ReadFreshKey())); }

TEST(WholeKey, AnExtendedKeyIsOneKey) {
  EXPECT_EQ(KeyRead(ReadWhole, R"("a")"), 'a');
  EXPECT_EQ(KeyRead(ReadWhole, R"(Right)"), 200 + keys::kRight - 70);
  EXPECT_EQ(KeyRead(ReadWhole, R"("ab")"), 'a') << "typed-ahead keys are kept";
}

TEST(WholeKey, AFreshKeyDropsTypedAheadKeys) {
  EXPECT_EQ(KeyRead(ReadFresh, R"("a" poll:1 "b")"), 'b');
  EXPECT_EQ(KeyRead(ReadFresh, R"("abc" Left poll:1 Right)"), 200 + keys::kRight - 70);
  EXPECT_EQ(KeyRead(ReadFresh, R"(Left Right)"), kExitScriptExhausted) << "both keys were waiting";
}

}  // namespace
}  // namespace parta
