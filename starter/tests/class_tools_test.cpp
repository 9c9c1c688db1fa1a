#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "class_fixture.h"
#include "gallery_render.h"
#include "painter.h"
#include "painter_test_support.h"
#include "pupil_files.h"

namespace parta::starter {
namespace {

TEST_F(ClassTools, ListsLastStartsAndOwnWorkPerLesson) {
  write_file(home(0) / "parta.lock", "2026-12-26 08:15 pc12 pid 42\n");
  write_file(home(1) / "parta.lock", "2026-12-27 09:40 emscripten pid 42\n");
  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone) << errors;
  // A card file's set of three is one piece of work.
  EXPECT_EQ(output,
            "Иванов Петя\t2026-12-26 08:15, pc12\tГеометрия 2, Графический редактор 1, Печать 1\n"
            "<Аня & Co>\t2026-12-27 09:40, в браузере\tТелефонный справочник 1, Графический "
            "редактор 1\n"
            "Борис\tнет запусков\tнет работ\n");
}

TEST_F(ClassTools, CollectsOwnFilesByThePupilsNamesAndNeverOverwrites) {
  const fs::path dest = dir.path() / "collected";
  const fs::path petya = dest / "Иванов Петя";
  fs::create_directories(petya / "geometry");
  write_file(petya / "geometry" / "TRI.PSN", "the teacher's older copy");
  fs::permissions(drive(0) / "PAINTER" / "SUN.GRE", fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolDone) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(read_file(petya / "geometry" / "TRI.PSN"), "the teacher's older copy");
  EXPECT_EQ(read_file(petya / "geometry" / "TRI-2.PSN"),
            read_file(drive(0) / "GEOMETRY" / "TRI.PSN"));
  EXPECT_TRUE(fs::exists(petya / "geometry" / "BAD.PSN"));
  EXPECT_EQ(fs::status(petya / "painter" / "SUN.GRE").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "a copy never has more rights than the pupil's file";
  EXPECT_TRUE(fs::exists(petya / "printer" / "job-1.txt"));
  EXPECT_FALSE(fs::exists(petya / "logic")) << "the shipped pictures are no pupil's work";
  EXPECT_FALSE(fs::exists(petya / "phones"));
  const fs::path anya = dest / "_Аня & Co_";  // a name any file system takes
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    EXPECT_EQ(read_bytes(anya / "phones" / f), read_bytes(drive(1) / "PHONES" / f));
  EXPECT_NE(read_file(anya / "phones" / "CUSPR.csv").find("\n777,,Тестова,Аня,"), std::string::npos)
      << read_file(anya / "phones" / "CUSPR.csv") << "the card file as CSV beside it";
  EXPECT_FALSE(fs::exists(dest / "Борис"));
  EXPECT_NE(
      output.find("Иванов Петя → Иванов Петя: скопировано 3, под другим именем 1, уже было 0\n"),
      std::string::npos)
      << output;

  // Again: everything is there already, nothing new is made.
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolDone);
  EXPECT_FALSE(fs::exists(petya / "geometry" / "TRI-3.PSN"));
  EXPECT_NE(output.find("файлов скопировано 0, под другим именем 0, уже было 8, не скопировано 0"),
            std::string::npos)
      << output;
}

TEST(CollectFolders, NamesThatComeOutAlikeKeepTheirHash) {
  ClassContext c;
  c.pupils = parse_class_list("Anna/B\nanna:b\n..\n", "class.txt");
  parta::testing::TempDir dir;
  c.data_dir = dir.path() / "share";
  c.catalogue = bundled_catalogue();
  for (const Pupil& p : c.pupils) {
    fs::create_directories(pupil_dir(c.data_dir, p) / "printer");
    write_file(pupil_dir(c.data_dir, p) / kPupilNameFile, p.name + "\n");
    write_file(pupil_dir(c.data_dir, p) / "printer" / "job-1.txt", p.name);
  }
  EXPECT_EQ(collect_class(c, dir.path() / "out"), kToolDone);
  const std::string want[] = {"Anna_B (" + c.pupils[0].folder + ")",
                              "anna_b (" + c.pupils[1].folder + ")", c.pupils[2].folder};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(read_file(dir.path() / "out" / want[i] / "printer" / "job-1.txt"), c.pupils[i].name)
        << want[i];
}

TEST_F(ClassTools, LeavesOutACardFileSetAWriterHolds) {
  // The engine holds a write lock while it changes the files.
  const int fd = ::open((drive(1) / "PHONES" / "CUSPR.IXN").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  const fs::path dest = dir.path() / "collected";
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolPartly);
  ::close(fd);
  EXPECT_FALSE(fs::exists(dest / "_Аня & Co_" / "phones" / "CUSPR.DAT")) << "none of the set";
  EXPECT_TRUE(fs::exists(dest / "_Аня & Co_" / "painter" / "star.gre"));
  EXPECT_NE(errors.find("занят или не читается; не скопирован"), std::string::npos) << errors;
  EXPECT_NE(output.find("не скопировано 3"), std::string::npos) << output;
}

TEST_F(ClassTools, GalleryShowsEveryPupilAndFileDrawnByTheSuite) {
  const fs::path dest = dir.path() / "gallery";
  EXPECT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  const std::string html = read_file(dest / "index.html");
  for (const std::string& text :
       {std::string("<h2>Иванов Петя</h2>"), std::string("<h2>&lt;Аня &amp; Co&gt;</h2>"),
        std::string("<h2>Борис</h2>"), std::string("<p>Нет работ.</p>"),
        std::string("<h3>geometry</h3>"), std::string("<h3>painter</h3>"),
        std::string("<h3>phones</h3>"), std::string("<h3>printer</h3>"),
        std::string("Список &lt;телефонов&gt;"), std::string("<td>Тестова</td>"),
        std::string("<th>Фамилия</th>"), std::string("S = отрезок (A, Q)"),
        std::string("alt=\"star.gre\""), std::string("alt=\"TRI.PSN\"")})
    EXPECT_NE(html.find(text), std::string::npos) << text;
  EXPECT_EQ(html.find("<Аня"), std::string::npos) << "a name unescaped";
  EXPECT_EQ(html.find("CUSPR.IXC"), std::string::npos) << "the index files go with the table";
  // The failing program shows its text and the error's line.
  const std::size_t bad = html.find("BAD.PSN</figcaption>");
  ASSERT_NE(bad, std::string::npos);
  const std::size_t bad_figure = html.rfind("<figure>", bad);
  EXPECT_NE(html.substr(bad_figure, bad - bad_figure).find("class=\"error\">"), std::string::npos);

  // SUN.GRE's PNG is the painter's own picture of the file, pixel for pixel.
  const std::size_t sun = html.find("alt=\"SUN.GRE\"");
  ASSERT_NE(sun, std::string::npos);
  const std::size_t src = html.rfind("src=\"", sun) + 5;
  const std::string png = html.substr(src, html.find('"', src) - src);
  painter::testing::TestDir painter_dir;
  write_bytes(painter_dir.drive() / "SUN.GRE", read_bytes(drive(0) / "PAINTER" / "SUN.GRE"));
  using painter::testing::Pen;
  using painter::testing::Read;
  const RunResult shown = painter::testing::run_painter(
      painter_dir, painter::testing::select(Pen, Read) + "Enter \"sun\" Enter");
  const Picture own = painter_area(render(shown.frame, true));
  ASSERT_TRUE(write_png(painter_dir.root() / "own.png", own));
  EXPECT_EQ(read_bytes(dest / png), read_bytes(painter_dir.root() / "own.png"));
  EXPECT_EQ(own.width, 552);
}

TEST(GalleryRender, WhatIsNoPictureOrWaitsIsShownAsText) {
  EXPECT_FALSE(painter_picture(std::vector<std::uint8_t>(100, 0)));
  auto too_big = picture(3);
  too_big[0] = 0xFF;
  EXPECT_FALSE(painter_picture(too_big));

  parta::testing::TempDir work;
  const std::string asks = program_file({"A = точка (@)", "стоп"});
  const GeometryView v = geometry_view({asks.begin(), asks.end()}, work.path());
  EXPECT_FALSE(v.drawing);
  EXPECT_EQ(v.text, (std::vector<std::string>{"A = точка (@)", "стоп"}));
  EXPECT_NE(v.note.find("waits"), std::string::npos);
  // No "стоп": the drawing of the lines there are.
  const std::string open_end = program_file({"A = точка (10, 20)"});
  EXPECT_TRUE(geometry_view({open_end.begin(), open_end.end()}, work.path()).drawing);
}

}  // namespace
}  // namespace parta::starter
