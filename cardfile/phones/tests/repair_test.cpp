// Damaged or missing files at start: what is mended, and what still ends
// with the engine's report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "parta/cardfile/app.h"
#include "phones_fixture.h"

namespace parta::phones::testing {
namespace {

using parta::testing::read_file;
using parta::testing::write_file;

std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

std::string FindCodeKeys(const std::string& code) { return "Right Enter \"" + code + "\" Enter "; }

class RepairTest : public PhonesTest {
 protected:
  void SetUp() override {
    Run(Add({Phone("10", "Петров"), Phone("20", "Сидоров"), Phone("30", "Жуков")}));
  }
  // Runs with the messages shown at start snapped as mend1, mend2, ...
  RunResult Start(int messages, const std::string& then) {
    std::string keys;
    for (int i = 1; i <= messages; ++i) keys += "snap:mend" + std::to_string(i) + " Space ";
    return Run(keys + "snap:menu " + then);
  }
  void Patch(const std::string& name, std::size_t at, const std::string& bytes) {
    std::string data = read_file(file(name));
    data.replace(at, bytes.size(), bytes);
    write_file(file(name), data);
  }
};

TEST_F(RepairTest, MissingIndexIsBuiltFromTheDataFile) {
  for (const char* missing : {"CUSPR.IXC", "CUSPR.IXN"}) {
    SCOPED_TRACE(missing);
    fs::remove(file(missing));
    Start(1, "");
    EXPECT_EQ(Row(Snap("mend1"), 25),
              std::string(" Ошибка: Индекс ") + missing + " построен заново по файлу данных");
    EXPECT_EQ(Row(Snap("menu"), 25), "");
    EXPECT_EQ(Row(Snap("menu"), 24), " Добавить новую запись в базу данных");
    EXPECT_EQ(Beeps(), 0);
  }
  // Both keys find their records again.
  EXPECT_EQ(Shown(Run("Right Enter \"20\" Enter").frame, kSurname), "Сидоров");
  EXPECT_EQ(Shown(Run("Right Enter Enter \"Жуков\" F2").frame, kCode), "30");
}

TEST_F(RepairTest, BothIndexesMissing) {
  fs::remove(file("CUSPR.IXC"));
  fs::remove(file("CUSPR.IXN"));
  Start(2, "");
  EXPECT_EQ(Row(Snap("mend1"), 25), " Ошибка: Индекс CUSPR.IXC построен заново по файлу данных");
  EXPECT_EQ(Row(Snap("mend2"), 25), " Ошибка: Индекс CUSPR.IXN построен заново по файлу данных");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(RepairTest, DamagedIndexPageIsBuiltAgain) {
  struct Case {
    const char* name;
    const char* file;
    std::size_t at;
    std::string bytes;
  };
  const Case cases[] = {
      {"item_count", "CUSPR.IXC", 733, std::string(1, '\xC8')},    // 200 items on the root
      {"child_link", "CUSPR.IXN", 2189 + 1, Int32(99)},            // a leaf with a child
      {"root_outside", "CUSPR.IXC", 8, Int32(7)},                  // header's root page
      {"page_size", "CUSPR.IXN", 12, std::string("\xDD\x02", 2)},  // 733: another key length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Patch(c.file, c.at, c.bytes);
    Start(1, "");
    EXPECT_EQ(Row(Snap("mend1"), 25),
              std::string(" Ошибка: Индекс ") + c.file + " построен заново по файлу данных");
  }
  EXPECT_EQ(Shown(Run("Right Enter \"30\" Enter").frame, kSurname), "Жуков");
}

TEST_F(RepairTest, IndexOutOfStepWithTheDataFileIsBuiltAgain) {
  // A change cut short: the data file has a record the name index does not.
  const std::string old_index = read_file(file("CUSPR.IXN"));
  Run(Add({Phone("40", "Орлов")}));
  write_file(file("CUSPR.IXN"), old_index);
  Start(1, "");
  EXPECT_EQ(Row(Snap("mend1"), 25), " Ошибка: Индекс CUSPR.IXN построен заново по файлу данных");
  EXPECT_EQ(Shown(Run("Right Enter Enter \"Орлов\" F2").frame, kCode), "40");
}

TEST_F(RepairTest, BrokenChainOfFreeSlotsIsMadeAnewAndBothIndexesRebuilt) {
  // Delete 20 (slot 2 is freed), then add 40, which reuses slot 2; then put
  // back the header from before the reuse, as a crash before it was written
  // would have left it: FreeHead names a live record.
  Run("Right Enter \"20\" Enter Right Enter Left Left Enter");
  const std::string header = read_file(file("CUSPR.DAT")).substr(0, 14);
  Run(Add({Phone("40", "Орлов")}));
  Patch("CUSPR.DAT", 0, header);
  Start(3, "");
  EXPECT_EQ(Row(Snap("mend1"), 25),
            " Ошибка: Цепочка свободных записей файла CUSPR.DAT построена заново");
  EXPECT_EQ(Row(Snap("mend2"), 25), " Ошибка: Индекс CUSPR.IXC построен заново по файлу данных");
  EXPECT_EQ(Row(Snap("mend3"), 25), " Ошибка: Индекс CUSPR.IXN построен заново по файлу данных");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "40", "30"}));
  // The next record gets a new slot at the end, not one of the live ones.
  Run(Add({Phone("50", "Белов")}));
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "40", "30", "50"}));
}

TEST_F(RepairTest, FreedSlotLeftOutOfTheChainIsChainedAgain) {
  // A crash after DeleteRec wrote the slot but before the header: the slot's
  // status is not 0, yet the header still counts no free slot.
  const std::string header = read_file(file("CUSPR.DAT")).substr(0, 14);
  Run("Right Enter \"20\" Enter Right Enter Left Left Enter");
  Patch("CUSPR.DAT", 0, header);
  Start(1, "");
  EXPECT_EQ(Row(Snap("mend1"), 25),
            " Ошибка: Цепочка свободных записей файла CUSPR.DAT построена заново");
  Run(Add({Phone("40", "Орлов")}));
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "40", "30"}));
}

// A data file edited outside the programs: two live records of one code.
// The later one gets a free code, so both stay reachable by either key.
TEST_F(RepairTest, ARecordWithAnotherOnesCodeGetsAFreeOne) {
  Patch("CUSPR.DAT", 3 * 337 + kCodeOffset, std::string("\x02") + "10");  // Жуков: code 10
  Start(2, "");
  EXPECT_EQ(Row(Snap("mend1"), 25), " Ошибка: Индекс CUSPR.IXC построен заново по файлу данных");
  EXPECT_EQ(Row(Snap("mend2"), 25), " Ошибка: Запись 3 была повтором, поле Код: \"102\"");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "20", "102"}));
  Start(0, "");
  EXPECT_EQ(Row(Snap("menu"), 25), "") << "nothing is left to mend";
  EXPECT_EQ(Shown(Run(FindCodeKeys("102")).frame, kSurname), "Жуков");
  // Deleting through the name order takes the record shown and its entries only.
  Run("Right Enter Enter \"Жуков\" F2 Right Enter Esc");
  EXPECT_EQ(Column(kSurname), (std::vector<std::string>{"Петров", "Сидоров"}));
  EXPECT_EQ(Shown(Run(FindCodeKeys("10")).frame, kSurname), "Петров");
}

// A partial last record is an append cut short (a full disk): it goes, and
// the records stored before stay.
TEST_F(RepairTest, APartialLastRecordIsCutOff) {
  write_file(file("CUSPR.DAT"), read_file(file("CUSPR.DAT")) + std::string(100, 'x'));
  Start(1, "");
  EXPECT_EQ(Row(Snap("mend1"), 25), " Ошибка: Недописанная запись в конце файла CUSPR.DAT удалена");
  EXPECT_EQ(fs::file_size(file("CUSPR.DAT")), 4u * 337);
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(RepairTest, ADataFilesRootPageIsResetToZero) {
  Patch("CUSPR.DAT", 8, Int32(5));
  Start(1, "");
  EXPECT_EQ(Row(Snap("mend1"), 25), " Ошибка: Заголовок файла CUSPR.DAT исправлен");
  EXPECT_EQ(read_file(file("CUSPR.DAT")).substr(8, 4), Int32(0));
}

// Another program holds the files: this one says so, waits for a key, ends
// with its own exit code and leaves the files as they were.
TEST_F(RepairTest, FilesOpenInAnotherProgramAreNotTouched) {
  const std::string before = read_file(file("CUSPR.DAT"));
  const int fd = ::open(file("CUSPR.DAT").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  const RunResult r = Run("snap:busy Space " + Add({Phone("40", "Орлов")}));
  EXPECT_EQ(r.exit_code, cardfile::kExitFilesInUse);
  EXPECT_EQ(Row(Snap("busy"), 25),
            " Ошибка: Картотека открыта в другой программе. Нажмите любую клавишу");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(read_file(file("CUSPR.DAT")), before);
  ::close(fd);
  Run(Add({Phone("40", "Орлов")}));
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "20", "30", "40"}));
}

TEST_F(RepairTest, DataFileOfAnotherRecordSizeEndsWithTheReport) {
  std::string data = read_file(file("CUSPR.DAT"));
  data.replace(12, 2, std::string("\xEC\x00", 2));  // 236: a country file's size
  write_file(file("CUSPR.DAT"), data);
  check_files_ = false;
  const RunResult r = Run("Left Enter");
  EXPECT_EQ(r.exit_code, cardfile::kExitFatalReport);
  EXPECT_EQ(Row(r.frame, 1), "1003: Data File created with different record size");
  EXPECT_EQ(Row(r.frame, 2), "See KACCESS.ERR for more information");
  EXPECT_EQ(read_file(file("CUSPR.DAT")), data);
  EXPECT_NE(read_file(file("KACCESS.ERR")).find("File: CUSPR.DAT"), std::string::npos);
}

}  // namespace
}  // namespace parta::phones::testing
