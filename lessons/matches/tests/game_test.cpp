#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "matches.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "screen_probe.h"
#include "script.h"

namespace parta::matches {
namespace {

using testing::Keys;
using testing::ReadSnapshot;
using testing::Repeat;
using testing::RunProgram;
using testing::Screen;
using testing::ShowsText;
using testing::TempDir;

constexpr int kComputerLine = 90, kPupilLine = 104;

Cp866Text TwoDigits(int n) { return Cp866Text::FromBytes((n < 10 ? " " : "") + std::to_string(n)); }

struct ScriptedRun {
  TempDir dir;
  RunResult result;
  ScriptedRun(const std::string& script, std::uint32_t seed)
      : result(RunProgram(program(), dir.path(), script, seed)) {}
  Screen snap(const std::string& name) const { return ReadSnapshot(dir.path() / (name + ".pgm")); }
};

// A message line from x = 10: the text, then blanks as far as the line's whole characters go.
::testing::AssertionResult LineReads(const Screen& s, int y, const char* utf8) {
  std::string text = to_cp866(utf8).bytes();
  text.resize(37, ' ');
  return ShowsText(s, 10, y, Cp866View::FromBytes(text), 1, 0);
}

bool ComputerMovesFirst(std::uint32_t seed) {
  ScriptedRun run("snap:start", seed);
  return ShowsText(run.snap("start"), 144, 152, "МОЙ"_cp, 1, 0);
}

// From the start menu: make the given side move first and start a game.
std::string StartGame(std::uint32_t seed, bool computer_first) {
  const bool toggle = ComputerMovesFirst(seed) != computer_first;
  return Keys(std::string("Down Down ") + (toggle ? "Enter " : "") + "Down Enter");
}

// How many of the 20 places show a match (the head's top pixel is lit).
int MatchesShown(const Screen& s) {
  int n = 0;
  for (int i = 0; i < 20; ++i) n += s.at(40 + 12 * i + 2, 20) == 2;
  return n;
}

// The computer's random take after Randomize and the first-mover choice, as
// the platform's generator gives it for the seed.
void ProbeComputerTake() {
  crt::Randomize();
  crt::Random(2);
  dos::ExitProgram(crt::Random(12) + 1);
}

int ComputerTake(std::uint32_t seed) {
  TempDir dir;
  return RunProgram({"probe", "Probe", ProbeComputerTake}, dir.path(), "", seed).exit_code;
}

TEST(MatchesGame, ComputerFirstTakesOneOfFifteen) {
  const std::uint32_t seed = 1;
  ScriptedRun run(StartGame(seed, true) + "snap:move", seed);
  const Screen s = run.snap("move");
  EXPECT_TRUE(LineReads(s, kComputerLine, "   Я беру  1  осталось 14"));
  EXPECT_TRUE(ShowsText(s, 10, kPupilLine, "   Ваш ход "_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 104, kPupilLine, " 1", 0, 2));
  EXPECT_EQ(MatchesShown(s), 14);
}

TEST(MatchesGame, PupilTakingTwoOfFifteenLoses) {
  const std::uint32_t seed = 1;
  ScriptedRun run(StartGame(seed, false) + Keys("Right snap:two Enter snap:answer Enter snap:end"),
                  seed);
  EXPECT_TRUE(ShowsText(run.snap("two"), 104, kPupilLine, " 2", 0, 2));
  const Screen answer = run.snap("answer");
  EXPECT_TRUE(LineReads(answer, kComputerLine, "   Я беру 12  осталось  1"));
  EXPECT_EQ(MatchesShown(answer), 1);
  const Screen end = run.snap("end");
  EXPECT_TRUE(LineReads(end, kComputerLine, ""));
  EXPECT_TRUE(LineReads(end, kPupilLine, "   Вы проиграли !"));
  EXPECT_EQ(MatchesShown(end), 0);
  EXPECT_TRUE(ShowsText(end, 24, 164, " И г р а      "_cp, 0, 2)) << "back in the menu";
}

TEST(MatchesGame, ComputerOnALosingCountTakesAtRandomAndTheTakeIsHeldAtTheRest) {
  // A seed whose random take leaves 3 of the 14 after the pupil's first match.
  std::uint32_t seed = 1;
  while (ComputerTake(seed) != 11) ASSERT_LT(++seed, 1000u);
  ScriptedRun run(StartGame(seed, false) +
                      Keys("Enter snap:three Right snap:r1 Right snap:r2 Right snap:r3 Left "
                           "snap:l1 Right Enter snap:end"),
                  seed);
  const Screen three = run.snap("three");
  EXPECT_TRUE(LineReads(three, kComputerLine, "   Я беру 11  осталось  3"));
  EXPECT_EQ(MatchesShown(three), 3);
  EXPECT_TRUE(ShowsText(run.snap("r1"), 104, kPupilLine, " 2", 0, 2));
  EXPECT_TRUE(ShowsText(run.snap("r2"), 104, kPupilLine, " 3", 0, 2));
  EXPECT_TRUE(ShowsText(run.snap("r3"), 104, kPupilLine, " 3", 0, 2));
  EXPECT_TRUE(ShowsText(run.snap("l1"), 104, kPupilLine, " 2", 0, 2));
  const Screen end = run.snap("end");
  EXPECT_TRUE(LineReads(end, kPupilLine, "   Вы проиграли !"));
  EXPECT_EQ(MatchesShown(end), 0);
}

TEST(MatchesGame, LeftFromOneWrapsToTheMostTheRestAllows) {
  const std::uint32_t seed = 1;
  // Pupil first: Left from 1 gives 12; taking 12 leaves 3, the computer takes 2.
  ScriptedRun run(StartGame(seed, false) + Keys("Left snap:twelve Enter snap:answer"), seed);
  EXPECT_TRUE(ShowsText(run.snap("twelve"), 104, kPupilLine, "12", 0, 2));
  EXPECT_TRUE(LineReads(run.snap("answer"), kComputerLine, "   Я беру  2  осталось  1"));
}

TEST(MatchesGame, ComputerLeftWithTheLastMatchLoses) {
  const std::uint32_t seed = 1;
  // Pupil first: 15 -> 14, a losing count for the computer; the pupil then leaves it 1.
  const int rest = 14 - ComputerTake(seed);
  ScriptedRun run(StartGame(seed, false) +
                      Keys("Enter " + Repeat("Right", rest - 2) + "snap:take Enter snap:end"),
                  seed);
  EXPECT_TRUE(ShowsText(run.snap("take"), 104, kPupilLine, TwoDigits(rest - 1), 0, 2));
  const Screen end = run.snap("end");
  EXPECT_TRUE(LineReads(end, kComputerLine, ""));
  EXPECT_TRUE(LineReads(end, kPupilLine, "   Вы выиграли !"));
  EXPECT_EQ(MatchesShown(end), 1);
}

TEST(MatchesGame, EscAbandonsTheGameAndTheNextOneStartsFromTheTotal) {
  const std::uint32_t seed = 1;
  ScriptedRun run(StartGame(seed, true) + Keys("Right Esc snap:left Enter snap:again"), seed);
  const Screen left = run.snap("left");
  EXPECT_TRUE(LineReads(left, kComputerLine, ""));
  EXPECT_TRUE(LineReads(left, kPupilLine, ""));
  EXPECT_EQ(MatchesShown(left), 14) << "the matches stay as they were";
  EXPECT_TRUE(LineReads(run.snap("again"), kComputerLine, "   Я беру  1  осталось 14"));
}

TEST(MatchesGame, KeysTypedDuringThePauseAreLost) {
  const std::uint32_t seed = 1;
  // Two Rights typed ahead after the pupil's Enter are flushed by the next read.
  ScriptedRun run(StartGame(seed, false) + "poll:1 Enter Right Right snap:end", seed);
  EXPECT_EQ(run.result.exit_code, kExitScriptExhausted);
  EXPECT_TRUE(ShowsText(run.snap("end"), 104, kPupilLine, " 1", 0, 2));
}

}  // namespace
}  // namespace parta::matches
