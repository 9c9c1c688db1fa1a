// libFuzzer target: a CSV file imported into fresh card files. Whatever the
// bytes, the import ends normally, the files it leaves pass the checker, and
// their export reads back as CSV with one row per stored record.
//
// Input: byte 0 chooses the program (bit 0: countries, else phones); the
// rest is the CSV text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "card_csv.h"
#include "card_tools.h"
#include "csv_text.h"
#include "parta/cardfile/checker.h"

namespace {

namespace fs = std::filesystem;
using namespace parta::cardfile;

fs::path g_work_dir;

void RemoveWorkDir() {
  std::error_code ec;
  fs::remove_all(g_work_dir, ec);
}

const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("cardcsv-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    g_work_dir = d;
    std::atexit(RemoveWorkDir);  // libFuzzer ends with exit() when its time is up
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const CardDescription& card = *tools::FindCard(data[0] & 1 ? "countries" : "phones");
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const auto& entry : fs::directory_iterator(Dir())) fs::remove_all(entry.path());
  const bool finished = tools::RunInDirectory(Dir(), [&] {
    const tools::CsvOutcome in = tools::ImportCsv(card, text);
    if (!in.cannot_run.empty()) return;
    const CheckReport check =
        CheckFiles(card.data_file, card.record_size,
                   {{card.primary, card.primary_key}, {card.secondary, card.secondary_key}});
    if (!check.ok()) std::abort();
    const tools::CsvOutcome out = tools::ExportCsv(card);
    const tools::CsvText back = tools::ParseCsv(out.csv);
    if (!out.cannot_run.empty() || !back.error.empty() ||
        back.rows.size() != static_cast<std::size_t>(in.added) + 1)
      std::abort();
  });
  if (!finished) std::abort();  // the engine's fatal report: never on files it made itself
  return 0;
}
