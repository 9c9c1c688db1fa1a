/*
 * Hands a teacher's file to the three pupils of the class fixture, then reads their drives, the
 * tool's output and its errors. hand_out checks the lesson and the file first, goes round pupils
 * who have a file of their own, and records what it gave. list_class and collect_class rely on
 * that record to tell a handed-out file from a pupil's work. The last test covers the record's
 * text format and the comparison of a file with it.
 */
#include <gtest/gtest.h>

#include "class_fixture.h"
#include "hand_out_check.h"
#include "pupil_files.h"

namespace parta::starter {
namespace {

TEST_F(ClassTools, HandsOutAroundThePupilsOwnFilesAndRecordsIt) {
  const fs::path star = dir.path() / "STAR.GRE";
  write_bytes(star, picture(5));
  // The lesson name is taken in any case: "painter" here and "PAINTER" further down reach the same
  // directory.
  EXPECT_EQ(run([&] { return hand_out(c, star, "painter"); }), kToolDone) << errors;
  EXPECT_EQ(read_bytes(drive(0) / "PAINTER" / "STAR.GRE"), picture(5));
  // Anya's star.gre counts as the same file as STAR.GRE, since case does not matter on the pupil's
  // drive. A second file differing only in case would leave two for one name, so the next line
  // checks that none appears.
  EXPECT_EQ(read_bytes(drive(1) / "PAINTER" / "star.gre"), picture(11)) << "the pupil's own stays";
  EXPECT_FALSE(fs::exists(drive(1) / "PAINTER" / "STAR.GRE"));
  // Boris has not started the program yet, so hand_out lays out his drive, with its INDEX.DAT, and
  // writes his name file before the picture goes in.
  EXPECT_EQ(read_bytes(drive(2) / "PAINTER" / "STAR.GRE"), picture(5)) << "waits for Boris";
  EXPECT_TRUE(fs::exists(drive(2) / "INDEX.DAT"));
  EXPECT_EQ(read_file(home(2) / kPupilNameFile), "Борис\nclass: class\n")
      << "as the launcher writes it";
  EXPECT_EQ(output,
            "STAR.GRE выдан ученикам: 2 из 3 (Графический редактор, C:\\PAINTER)\n"
            "пропущены, у них свой файл с этим именем:\n  <Аня & Co>\n");

  // A hand-out is no pupil's work until they change it.
  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone);
  // The handed-out picture has a column of its own and is not added to the pupil's count of works.
  // For Boris that leaves no works at all.
  EXPECT_NE(output.find("Графический редактор 1, Печать 1\tвыдано: Графический редактор 1\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Борис\tнет запусков\tнет работ\tвыдано: Графический редактор 1\n"),
            std::string::npos)
      << output;
  const fs::path dest = dir.path() / "collected";
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolDone);
  EXPECT_FALSE(fs::exists(dest / "Иванов Петя" / "painter" / "STAR.GRE"));
  // The two are the copies of the first pupil and Boris; Anya was skipped and has none.
  EXPECT_NE(output.find("выданных учителем и не изменённых 2"), std::string::npos) << output;

  // A new version replaces the old one where the pupil left it as it was.
  write_bytes(drive(2) / "PAINTER" / "STAR.GRE", picture(9));  // Boris drew on his
  write_bytes(star, picture(7));
  // Each copy is judged by its content. The first pupil still has picture(5) as it was given and
  // gets picture(7); Boris's is now picture(9) and stays; Anya keeps her own. That makes 1 of 3.
  EXPECT_EQ(run([&] { return hand_out(c, star, "PAINTER"); }), kToolDone) << errors;
  EXPECT_EQ(read_bytes(drive(0) / "PAINTER" / "STAR.GRE"), picture(7));
  EXPECT_EQ(read_bytes(drive(2) / "PAINTER" / "STAR.GRE"), picture(9));
  EXPECT_NE(output.find("выдан ученикам: 1 из 3"), std::string::npos) << output;
  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone);
  // Once changed, the picture counts as Boris's work, and the column for handed-out files is gone
  // from his row.
  EXPECT_NE(output.find("Борис\tнет запусков\tГрафический редактор 1\n"), std::string::npos)
      << output;
}

TEST_F(ClassTools, HandsOutACardFileOverTheUntouchedSample) {
  // The set to hand out: Anya's phone list, with her record.
  const fs::path set = dir.path() / "set";
  fs::create_directories(set);
  // The set is copied before her CUSPR.DAT is overwritten below. In the other order it would hold
  // a line of text instead of a card file.
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    fs::copy_file(drive(1) / "PHONES" / f, set / f);
  write_file(drive(1) / "PHONES" / "CUSPR.DAT", "Anya's own, changed since");

  // Only CUSPR.DAT is named, but the two index files beside it go along, as the loop below checks
  // for both pupils who receive the set.
  EXPECT_EQ(run([&] { return hand_out(c, set / "CUSPR.DAT", "phones"); }), kToolDone) << errors;
  EXPECT_NE(output.find("CUSPR.DAT выдан ученикам: 2 из 3"), std::string::npos) << output;
  EXPECT_NE(output.find("  <Аня & Co>\n"), std::string::npos) << output;
  for (int pupil : {0, 2})
    for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
      EXPECT_EQ(read_bytes(drive(pupil) / "PHONES" / f), read_bytes(set / f)) << pupil << f;
  EXPECT_EQ(read_file(drive(1) / "PHONES" / "CUSPR.DAT"), "Anya's own, changed since");
  // Boris's first start keeps it: his drive is laid out already.
  lay_out_drive_c(home(2), c.catalogue, c.shipped);
  EXPECT_EQ(read_bytes(drive(2) / "PHONES" / "CUSPR.DAT"), read_bytes(set / "CUSPR.DAT"));

  // With one of the three files gone nothing can be handed out, and the result is kToolCannotRun
  // instead of a partial set.
  fs::remove(set / "CUSPR.IXN");
  EXPECT_EQ(run([&] { return hand_out(c, set / "CUSPR.DAT", "phones"); }), kToolCannotRun);
  EXPECT_NE(errors.find("картотека выдаётся тремя файлами вместе"), std::string::npos) << errors;
}

// What hand-out refuses, with the reason and the name it would take.
TEST_F(ClassTools, HandOutRefusesWhatTheLessonCannotOpen) {
  const std::string program = program_file({"A = точка (10, 20)", "стоп"});
  const std::vector<std::uint8_t> psn(program.begin(), program.end());
  // The first line gives the number of program lines. For two lines it is "2" with CR LF, three
  // bytes, so skipping three leaves a file that starts with the program itself.
  std::vector<std::uint8_t> no_count_line(psn.begin() + 3, psn.end());
  std::vector<std::uint8_t> bad_header = picture(3);
  bad_header[0] = 0xFF;
  std::vector<std::uint8_t> short_picture = picture(3);
  short_picture.resize(100);
  // Has the right count and the right lines, but ends them with LF alone, which is refused for
  // that reason.
  const std::string lf_only = "2\nA = точка (1, 2)\nстоп\n";
  struct Case {
    const char* lesson;
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
    // A name that would do, or nullptr where the name is fine and the contents are at fault, since
    // renaming would not help then.
    const char* better;
  };
  // The suggested name is made from the given one: zadanie1 is put in capitals and cut to ZADANI,
  // 1TRI loses its leading digit, SUNNY1 is cut to the five letters the painter allows, and "A
  // LONG NAME" loses its spaces and ends after eight characters. The empty CUSPR.DAT is refused
  // for its name, so the name is judged before the contents.
  for (const Case& t : {
           Case{"geometry", "zadanie1.psn", psn, "урок не откроет", "ZADANI.PSN"},
           Case{"geometry", "1TRI.PSN", psn, "латинская буква", "TRI.PSN"},
           Case{"geometry", "TRI.GRE", psn, "урок не откроет", "TRI.PSN"},
           Case{"geometry", "TRI.PSN", no_count_line, "первая строка", nullptr},
           Case{"geometry", "TRI.PSN", {lf_only.begin(), lf_only.end()}, "CR LF", nullptr},
           Case{"geometry", "TRI.PSN", {'0', '0', '1', '\r', '\n'}, "первая строка", nullptr},
           Case{"painter", "STAR.PSN", picture(3), "урок не откроет", "STAR.GRE"},
           Case{"painter", "SUNNY1.GRE", picture(3), "до пяти", "SUNNY.GRE"},
           Case{"painter", "star.gre", picture(3), "большими буквами", "STAR.GRE"},
           Case{"painter", "STAR.GRE", bad_header, "не рисунок", nullptr},
           Case{"painter", "STAR.GRE", short_picture, "не рисунок", nullptr},
           Case{"phones", "STAR.GRE", picture(3), "читает только CUSPR.DAT", "CUSPR.DAT"},
           Case{"countries", "CUSPR.DAT", {}, "читает только CUSGE.DAT", "CUSGE.DAT"},
           Case{"hanoi", "A LONG NAME.TXT", {'x'}, "урок не откроет", "ALONGNAM.TXT"},
       }) {
    SCOPED_TRACE(std::string(t.lesson) + " " + t.name);
    const fs::path in = dir.path() / "in" / t.name;
    // Clears the file of the row before, so that the folder holds nothing but the one being tried.
    fs::remove_all(dir.path() / "in");
    fs::create_directories(dir.path() / "in");
    write_bytes(in, t.bytes);
    EXPECT_EQ(run([&] { return hand_out(c, in, t.lesson); }), kToolCannotRun);
    EXPECT_NE(errors.find(std::string(t.name) + " не выдан: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(t.why), std::string::npos) << errors;
    if (t.better) {
      EXPECT_NE(errors.find(std::string("подойдёт имя ") + t.better), std::string::npos) << errors;
    }
    // Works in both directions: no name may be suggested where none is expected. For this, errors
    // must hold the messages of the latest run alone.
    EXPECT_EQ(errors.find("подойдёт имя ") != std::string::npos, t.better != nullptr) << errors;
  }
  // Boris's drive is made by the first successful hand-out, so its absence shows that a refusal
  // comes before any pupil's folder is touched.
  EXPECT_FALSE(fs::exists(drive(2))) << "nothing was laid out";
  // There is no A.PSN in the folder, yet the error is about the lesson: the lesson name is checked
  // before the file is.
  EXPECT_EQ(run([&] { return hand_out(c, dir.path() / "in" / "A.PSN", "music"); }), kToolCannotRun);
  EXPECT_NE(errors.find("нет урока music; уроки: geometry,"), std::string::npos) << errors;
  // A card file set the card-file program would have to repair.
  const fs::path set = dir.path() / "set";
  fs::create_directories(set);
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    fs::copy_file(drive(1) / "PHONES" / f, set / f);
  // All three files are there this time, but one index is not an index, so being complete is not
  // enough.
  write_file(set / "CUSPR.IXN", "no index");
  EXPECT_EQ(run([&] { return hand_out(c, set / "CUSPR.DAT", "phones"); }), kToolCannotRun);
  EXPECT_NE(errors.find("CUSPR.DAT не выдан: "), std::string::npos) << errors;
}

TEST(HandedOutRecord, ReadsWhatItWritesAndSkipsWhatDoesNotParse) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  const std::vector<HandedOut> record{{"PAINTER", "STAR.GRE", 3, content_hash(bytes)},
                                      {"PHONES", "CUSPR.DAT", 0, content_hash({})}};
  const std::string text = format_handed_out(record);
  EXPECT_EQ(
      text.substr(0, text.find('\n')), "PAINTER\tSTAR.GRE\t3\t" + [&] {
        // Sixteen hex digits, padded with zeros, and the closing null.
        char h[17];
        std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(content_hash(bytes)));
        return std::string(h);
      }());
  // The first three added lines are skipped: one has no fields, one a negative size and one a hash
  // of two digits instead of sixteen. The last is valid and names the PAINTER file again in lower
  // case.
  const auto back = parse_handed_out(text + "garbage\nA\tB\t-1\t0123456789abcdef\nA\tB\t1\tff\n" +
                                     "painter\tstar.gre\t4\t0123456789abcdef\n");
  ASSERT_EQ(back.size(), 2u);
  // The earlier PAINTER line is gone, not merely updated in place, which leaves CUSPR.DAT first.
  EXPECT_EQ(back[0].name, "CUSPR.DAT");
  EXPECT_EQ(back[1].size, 4u) << "a later line for the same file replaces the earlier one";
  // Directory and name match in any case, but the contents must be the recorded ones. {1, 2, 4}
  // has the same size of 3 and fails on the hash, and the right bytes under another lesson do not
  // count either.
  EXPECT_TRUE(as_handed_out(record, "painter", "star.gre", bytes));
  EXPECT_FALSE(as_handed_out(record, "PAINTER", "STAR.GRE", std::vector<std::uint8_t>{1, 2, 4}));
  EXPECT_FALSE(as_handed_out(record, "GEOMETRY", "STAR.GRE", bytes));
}

}  // namespace
}  // namespace parta::starter
