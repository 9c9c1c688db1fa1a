/*
 * Checks that two programs run in one session share one sound log, which replaces an older file
 * and keeps the first run's lines when the second starts.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

TEST(SpeakerLog, OneLinePerEventAcrossTheRunsOfASession) {
  TempDir dir;
  const auto log = dir.path() / "sound.log";
  // The temporary stream closes at the semicolon, before the session opens the file.
  std::ofstream(log) << "stale\n";
  Settings s = Settings::headless(dir.path(), "");
  s.sound_log = log;
  Session session(std::move(s), std::make_unique<HeadlessHost>());
  const ProgramInfo alarm{"a", "A", [] {
                            crt::Sound(200);
                            crt::Delay(100);
                            crt::NoSound();
                          }};
  // A negative delay is logged as 0.
  const ProgramInfo odd{"b", "B", [] { crt::Delay(-5); }};
  session.run(alarm);
  session.run(odd);
  EXPECT_EQ(testing::read_file(log), "sound 200\ndelay 100\nnosound\ndelay 0\n");
}

}  // namespace
}  // namespace parta
