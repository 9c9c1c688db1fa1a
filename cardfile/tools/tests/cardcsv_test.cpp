// The tools over the card files, run as a teacher runs them: the sample
// files, cardcsv's export and import, and cardcheck's repairs. Files pass
// the checker after every run that changed them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "parta/testing/case_name.h"
#include "parta/testing/command_run.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using parta::testing::TempDir;

using Cli = parta::testing::CommandRun;

using parta::testing::RunCommand;
using parta::testing::ShellQuote;

// Runs the built cardcsv through a shell. Both paths are quoted, but the command and program words
// are pasted in as they are, so they must stay plain words. The tests look in the result's out for
// lines the tool writes to cout and to cerr alike.
Cli Cardcsv(const std::string& command, const std::string& program, const fs::path& dir,
            const fs::path& csv) {
  return RunCommand(std::string(CARDCSV_BINARY) + " " + command + " " + program + " " +
                    ShellQuote(dir) + " " + ShellQuote(csv));
}

// The arguments reach the shell unchanged, so each caller quotes its own paths.
Cli Cardcheck(const std::string& args) {
  return RunCommand(std::string(CARDCHECK_BINARY) + " " + args);
}

// Binary mode keeps CR LF as two bytes, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as empty text rather than failing here, so tests check the exit code
// before they compare contents.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a tool is started on it.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Each LF becomes CR LF, so "a\nb\n" grows from 4 bytes to 6. The input must have bare LFs: a CR
// LF would come out as CR CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

const fs::path kSource = PARTA_SOURCE_DIR "/data";
const fs::path kSamples = PARTA_DATA_OUT "/lessons";

// One program's sample data. The name serves three times: as the word on the command line, as the
// folder under kSamples and as the base name of the source CSV. The stem is the data file's name
// without .DAT, and records is the exact number of live records expected.
struct Sample {
  const char* name;
  const char* stem;
  int records;
};

PARTA_PRINTS_FIELDS(Sample)

class SampleFiles : public ::testing::TestWithParam<Sample> {};

TEST_P(SampleFiles, PassTheCheckerAndHoldEveryRowOfTheirSource) {
  const Sample& s = GetParam();
  const Cli check = Cardcheck(std::string(s.name) + " " + ShellQuote(kSamples / s.name));
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find(std::string(s.stem) + ".DAT: " + std::to_string(s.records) +
                           " live records, 0 free slots"),
            std::string::npos)
      << check.out;
}

// Export gives the source back, row for row in key order, quoted alike; an
// import of it into an empty directory exports the same again.
TEST_P(SampleFiles, RoundTripThroughCsvKeepsEveryByte) {
  const Sample& s = GetParam();
  TempDir tmp;
  const fs::path csv = tmp.path() / "out.csv";
  const Cli exported = Cardcsv("export", s.name, kSamples / s.name, csv);
  ASSERT_EQ(exported.exit_code, 0) << exported.out;
  const std::string source = ReadText(kSource / (std::string(s.name) + ".csv"));
  // The comparison is exact, so the source must already be in the order of the first key and quote
  // only fields that hold a comma, a quote or a line end, as CsvLine does.
  EXPECT_EQ(ReadText(csv), WithCrLf(source));

  // cardcsv refuses a DIR that does not exist, so the folder is made here; the card files in it
  // are left for the import to make.
  const fs::path copy = tmp.path() / "copy";
  fs::create_directory(copy);
  const Cli imported = Cardcsv("import", s.name, copy, csv);
  EXPECT_EQ(imported.exit_code, 0) << imported.out;
  // Equality, not a search: a "repaired" note or any other extra line on fresh files would fail
  // here.
  EXPECT_EQ(imported.out, std::to_string(s.records) + " records added, 0 lines refused\n");
  const fs::path again = tmp.path() / "again.csv";
  ASSERT_EQ(Cardcsv("export", s.name, copy, again).exit_code, 0);
  EXPECT_EQ(ReadText(again), ReadText(csv));
  EXPECT_EQ(Cardcheck(std::string(s.name) + " " + ShellQuote(copy)).exit_code, 0);
}

// The 9 phone cards are counted on again below: the damaged export expects 9 rows, and the repair
// test expects 8 live records after freeing one.
INSTANTIATE_TEST_SUITE_P(Programs, SampleFiles,
                         ::testing::Values(Sample{"phones", "CUSPR", 9},
                                           Sample{"countries", "CUSGE", 39}),
                         parta::testing::CaseName());

// Rows are refused with the add command's messages and their line numbers;
// the rows in between are stored.
TEST(CardcsvImport, RefusesLinesWithTheirNumbersAndStoresTheRest) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "cards";
  fs::create_directory(dir);
  const fs::path csv = tmp.path() / "in.csv";
  WriteText(csv,
            "Фамилия,Код,Имя,Примечание\n"                     // 1: columns in another order
            "Орлов,0001,Олег,\n"                               // 2
            "Белов,,Борис,\n"                                  // 3: no code
            "Белов,0001,Борис,\n"                              // 4: a code already used
            ",0002,Борис,\n"                                   // 5: no surname
            "\n"                                               // 6: an empty line is no row
            "Зайцев,00003,Захар,\n"                            // 7: code of five characters
            "Зайцев,0003,Захар,\"две\n"                        // 8: a line end inside a field
            "строки\"\n"                                       // 9
            "Волков,0004,Виктор,Знак №\n"                      // 10: № is not in the editor's set
            "Волков,0004,Виктор,☺\n"                           // 11: ☺ is not in CP866 at all
            "Волков,0004\n"                                    // 12: too few fields
            "\"Белов, младший\",0005,\"Борис \"\"Бо\"\"\",\n"  // 13
            "Орлова,0006,Ольга,Последняя строка");             // 14: no line end
  const Cli cli = Cardcsv("import", "phones", dir, csv);
  EXPECT_EQ(cli.exit_code, 1);
  EXPECT_EQ(cli.out,
            "line 3: Не введен код\n"
            "line 4: Дублирование кода\n"
            "line 5: Не введена фамилия\n"
            "line 7: Поле \"Код\" длиннее 4 знаков\n"
            "line 8: Недопустимый знак в поле \"Примечание\"\n"
            "line 10: Недопустимый знак в поле \"Примечание\"\n"
            "line 11: Недопустимый знак в поле \"Примечание\"\n"
            "line 12: 2 fields, the header row has 4\n"
            "3 records added, 8 lines refused\n");
  EXPECT_EQ(Cardcheck("phones " + ShellQuote(dir)).exit_code, 0);
  const fs::path out = tmp.path() / "out.csv";
  ASSERT_EQ(Cardcsv("export", "phones", dir, out).exit_code, 0);
  // Export writes all twelve fields in the card's own order, whatever columns the imported file
  // had and however they were arranged.
  const std::string header =
      "Код,Дата,Фамилия,Имя,Отчество,Организация,Адрес,Адрес 2,Телефон,Примечание,Примечание "
      "2,Примечание 3\r\n";
  // Fields the import did not name come back empty, and quotes return only around the two fields
  // that need them.
  EXPECT_EQ(ReadText(out), header +
                               "0001,,Орлов,Олег,,,,,,,,\r\n"
                               "0005,,\"Белов, младший\",\"Борис \"\"Бо\"\"\",,,,,,,,\r\n"
                               "0006,,Орлова,Ольга,,,,,,Последняя строка,,\r\n");
}

// A CSV that import must turn down as a whole; message is a part of the output that must appear.
struct Unusable {
  const char* name;
  std::string csv;  // empty: no file
  std::string message;
};

PARTA_PRINTS_FIELDS(Unusable)

class CardcsvCannotRun : public ::testing::TestWithParam<Unusable> {};

TEST_P(CardcsvCannotRun, StoresNothingAndExitsWith2) {
  const Unusable& u = GetParam();
  TempDir tmp;
  const fs::path csv = tmp.path() / "in.csv";
  if (!u.csv.empty()) WriteText(csv, u.csv);
  const Cli cli = Cardcsv("import", "countries", tmp.path(), csv);
  EXPECT_EQ(cli.exit_code, 2) << cli.out;
  EXPECT_NE(cli.out.find(u.message), std::string::npos) << cli.out;
  // A bad header or malformed text has to be found before the card files are made, or an empty
  // data file would be left behind.
  EXPECT_FALSE(fs::exists(tmp.path() / "CUSGE.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardcsvCannotRun,
    ::testing::Values(Unusable{"NoFile", "", "cannot read"},
                      Unusable{"NoHeaderRow", "\n\n", "no header row"},
                      Unusable{"UnknownColumn", "Страна,Город\nРоссия,Москва\n",
                               "the header row names no field \"Город\""},
                      Unusable{"ColumnTwice", "Страна,Страна\n", "names \"Страна\" twice"},
                      Unusable{"QuoteNotClosed", "Страна,Столица\nРоссия,\"Москва\n",
                               "line 3: not CSV"}),
    parta::testing::CaseName());

TEST(CardcsvExport, WithoutFilesExitsWith2) {
  TempDir tmp;
  const Cli cli = Cardcsv("export", "phones", tmp.path(), tmp.path() / "out.csv");
  EXPECT_EQ(cli.exit_code, 2);
  EXPECT_NE(cli.out.find("there is no CUSPR.DAT"), std::string::npos) << cli.out;
  // Export collects the CSV in memory and opens the output file only after the card files were
  // read, so a failed run leaves no file.
  EXPECT_FALSE(fs::exists(tmp.path() / "out.csv"));
  EXPECT_FALSE(fs::exists(tmp.path() / "CUSPR.DAT"));
}

// Damaged files are exported whole and left as they are: a record whose code
// another record has too is in the CSV, and the repair is only named.
TEST(CardcsvExport, DamagedFilesAreReadNotWritten) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "phones";
  fs::create_directory(dir);
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    fs::copy_file(kSamples / "phones" / f, dir / f);
  // Slot 0 is the header, so record 1 begins at byte 337. Its first 4 bytes are the status; the
  // code follows as a length byte and up to 4 characters, 5 bytes in all.
  const std::string first_code = ReadText(dir / "CUSPR.DAT").substr(337 + 4, 5);
  {
    // Opening with both in and out keeps the existing contents; out alone would empty the file.
    // The block closes the stream before the tool reads the file.
    std::fstream data(dir / "CUSPR.DAT", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(2 * 337 + 4);  // record 2 takes record 1's code
    data.write(first_code.data(), 5);
  }
  const std::string before = ReadText(dir / "CUSPR.DAT") + ReadText(dir / "CUSPR.IXC");
  const Cli cli = Cardcsv("export", "phones", dir, tmp.path() / "out.csv");
  EXPECT_EQ(cli.exit_code, 0) << cli.out;
  EXPECT_NE(cli.out.find("cardcsv: needs repair: CUSPR.IXC: "), std::string::npos) << cli.out;
  EXPECT_EQ(cli.out.find("repaired"), std::string::npos) << cli.out;
  EXPECT_EQ(ReadText(dir / "CUSPR.DAT") + ReadText(dir / "CUSPR.IXC"), before);
  const std::string csv = ReadText(tmp.path() / "out.csv");
  // One header row and 9 records. Counting LFs counts rows only while no sample field holds a line
  // end.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 9) << csv;
  const std::string code = first_code.substr(1, static_cast<unsigned char>(first_code[0]));
  // The LF before and the comma after tie the match to the first field of a row. The two searches
  // differ only when the code occurs at least twice; with no match both give npos and the check
  // fails.
  EXPECT_NE(csv.find("\n" + code + ","), csv.rfind("\n" + code + ",")) << "both records";
}

// cardcheck --repair on copies of the sample files: each repair is named,
// and the files pass the checker afterwards.
TEST(CardcheckRepair, RepairsWhatTheProgramRepairsAtStart) {
  // The steps share one directory and each starts from what the last one left, so their order and
  // the numbers in them depend on each other.
  TempDir tmp;
  const fs::path dir = tmp.path() / "phones";
  fs::create_directory(dir);
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    fs::copy_file(kSamples / "phones" / f, dir / f);

  Cli cli = Cardcheck("--repair phones " + ShellQuote(dir));
  EXPECT_EQ(cli.exit_code, 0) << cli.out;
  EXPECT_NE(cli.out.find("nothing to repair\n"), std::string::npos) << cli.out;

  fs::remove(dir / "CUSPR.IXN");
  {
    std::fstream data(dir / "CUSPR.DAT", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(4 * 337);  // slot 4's status: the record is free now, outside the chain
    data.write("\xff\xff\xff\xff", 4);
  }
  EXPECT_EQ(Cardcheck("phones " + ShellQuote(dir)).exit_code, 2);
  cli = Cardcheck("--repair phones " + ShellQuote(dir));
  EXPECT_EQ(cli.exit_code, 0) << cli.out;
  // One string for three lines fixes their order: data file first, then both indexes. The removed
  // CUSPR.IXN is named as out of step here; "missing" is expected further down, where the data
  // file needed no repair.
  EXPECT_NE(cli.out.find("repaired: CUSPR.DAT: free chain made anew from the status fields: 1 "
                         "free slots (the header counted 0)\n"
                         "repaired: CUSPR.IXC: damaged or out of step with the data file, "
                         "rebuilt from the live records\n"
                         "repaired: CUSPR.IXN: damaged or out of step with the data file, "
                         "rebuilt from the live records\n"),
            std::string::npos)
      << cli.out;
  EXPECT_NE(cli.out.find("CUSPR.DAT: 8 live records, 1 free slots"), std::string::npos) << cli.out;
  EXPECT_EQ(Cardcheck("phones " + ShellQuote(dir)).exit_code, 0);

  fs::remove(dir / "CUSPR.IXC");
  cli = Cardcheck("--repair phones " + ShellQuote(dir));
  EXPECT_NE(cli.out.find("repaired: CUSPR.IXC: missing, rebuilt from the live records\n"),
            std::string::npos)
      << cli.out;

  // Only an append cut short leaves a partial last record: it is cut off.
  fs::resize_file(dir / "CUSPR.DAT", 337 * 3 + 5);
  cli = Cardcheck("--repair phones " + ShellQuote(dir));
  EXPECT_EQ(cli.exit_code, 0) << cli.out;
  EXPECT_NE(cli.out.find("repaired: CUSPR.DAT: a partial record at the end (5 bytes, an append "
                         "cut short) cut off\n"),
            std::string::npos)
      << cli.out;
  // The file was cut to 3 * 337 + 5 = 1016 bytes; 1011 remain, the header and slots 1 and 2.
  EXPECT_EQ(fs::file_size(dir / "CUSPR.DAT"), 337u * 3);

  {
    std::fstream data(dir / "CUSPR.DAT", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(12);  // another record size: not a file of this program
    // In little-endian order these bytes are 100, where this program's files have 337.
    data.write("\x64\x00", 2);
  }
  cli = Cardcheck("--repair phones " + ShellQuote(dir));
  EXPECT_EQ(cli.exit_code, 2) << cli.out;
  EXPECT_NE(cli.out.find("CUSPR.DAT cannot be repaired"), std::string::npos) << cli.out;
  // The engine leaves this file when it stops on the files, so its absence shows that the repair
  // itself turned the data file down, and that no earlier step stopped the engine either.
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
}

}  // namespace
