// GetDate and GetTime.
#include "clock/clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "machine/machine.h"
#include "parta/crt.h"

namespace parta {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kEpochDayOfWeek = 4;  // 1970-01-01 was a Thursday

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(int y, int m, int d) {
  return std::chrono::sys_days{std::chrono::year{y} / m / d}.time_since_epoch().count();
}

struct Civil {
  crt::Date date;
  crt::Time time;
};

// Splits a millisecond count into calendar fields. Division truncates toward zero, so a moment
// before 1970 leaves a negative rest, which is moved into the day before: -1 ms gives day -1 and
// rest 86399999, that is 1969-12-31 23:59:59.99.
Civil civil_from_ms(std::int64_t ms) {
  std::int64_t days = ms / (kSecondsPerDay * 1000);
  std::int64_t rest = ms % (kSecondsPerDay * 1000);
  if (rest < 0) {
    rest += kSecondsPerDay * 1000;
    --days;
  }
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  Civil c{};
  c.date.year = static_cast<int>(ymd.year());
  c.date.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.date.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // The second step brings a negative remainder back into 0..6, Sunday being 0: day -5 gives -1,
  // then 6, a Saturday.
  c.date.day_of_week = static_cast<int>(((days + kEpochDayOfWeek) % 7 + 7) % 7);
  c.time.hour = static_cast<int>(rest / 3600000);
  c.time.minute = static_cast<int>(rest / 60000 % 60);
  c.time.second = static_cast<int>(rest / 1000 % 60);
  c.time.hundredths = static_cast<int>(rest / 10 % 100);
  return c;
}

// The host's local time as milliseconds of a zone-less calendar.
std::int64_t local_ms() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Only the part below a second is taken here; the whole seconds come from tm, read from the same
  // instant.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0.
  const std::int64_t days = days_from_civil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return ((days * 24 + tm.tm_hour) * 60 + tm.tm_min) * 60000 + tm.tm_sec * 1000 + ms;
}

Civil now(Machine& m) {
  // With a fixed start, time moves by the elapsed_ms that Delay adds up, not by the host's clock,
  // so the same delays give the same times. A start that does not parse falls back to local time.
  const auto& fixed = m.session.settings().clock;
  if (fixed) {
    if (const auto start = parse_clock(*fixed))
      return civil_from_ms(*start * 1000 + m.clock.elapsed_ms);
  }
  return civil_from_ms(local_ms());
}

// Reads exactly len digits at a fixed place. The digits are checked first because from_chars would
// take a minus sign and would stop without an error at a stray character, as in "1x".
bool field(std::string_view text, std::size_t at, std::size_t len, int& out) {
  if (at + len > text.size()) return false;
  const char* b = text.data() + at;
  for (std::size_t i = 0; i < len; ++i)
    if (b[i] < '0' || b[i] > '9') return false;
  return std::from_chars(b, b + len, out).ec == std::errc{};
}

}  // namespace

std::optional<std::int64_t> parse_clock(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The length is tested first, so the separator positions after it are within the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  if (!field(text, 0, 4, y) || !field(text, 5, 2, mo) || !field(text, 8, 2, d) ||
      !field(text, 11, 2, h) || !field(text, 14, 2, mi) || !field(text, 17, 2, s))
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y} / mo / d};
  // ok() knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29 passes. A leap
  // second written as 60 is refused too.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return ((days_from_civil(y, mo, d) * 24 + h) * 60 + mi) * 60 + s;
}

}  // namespace parta

namespace parta::crt {

// Takes its own reading of the clock, as GetTime does, so on local time a date and a time fetched
// in turn can fall on either side of midnight.
Date GetDate() { return now(current_machine()).date; }

Time GetTime() { return now(current_machine()).time; }

}  // namespace parta::crt
