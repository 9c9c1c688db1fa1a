/*
 * Runs the listing, collecting and gallery tools on the fixture's class and compares what they
 * print and leave on disk with the pupils' own files. The fixture's tests call a tool through run
 * and then read output, errors and the destination; several call it a second time, because what
 * the first run left decides what the next one copies, draws or deletes. Name clashes among
 * collected folders and the rendering functions are tried without the fixture, on a small class
 * and on pictures and programs made in memory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "class_fixture.h"
#include "gallery_output.h"
#include "gallery_render.h"
#include "painter.h"
#include "painter_test_support.h"
#include "pupil_files.h"

namespace parta::starter {
namespace {

TEST_F(ClassTools, ListsLastStartsAndOwnWorkPerLesson) {
  // The last start is taken from the lock file in the pupil's folder: time and machine name are
  // shown, the process number is dropped, and the machine name emscripten comes out as the
  // browser.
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
  // The older copy takes the name TRI.PSN, so the pupil's differing file has to land beside it as
  // TRI-2.PSN.
  fs::create_directories(petya / "geometry");
  write_file(petya / "geometry" / "TRI.PSN", "the teacher's older copy");
  // Narrowed to the owner's rights, so that a copy made with wider default rights would show up
  // below.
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
  // The second column was not among the imported ones and stays empty, which gives the two commas
  // after 777.
  EXPECT_NE(read_file(anya / "phones" / "CUSPR.csv").find("\n777,,Тестова,Аня,"), std::string::npos)
      << read_file(anya / "phones" / "CUSPR.csv") << "the card file as CSV beside it";
  EXPECT_FALSE(fs::exists(dest / "Борис"));
  // BAD.PSN, SUN.GRE and job-1.txt are the three copied; TRI.PSN is the one that took a numbered
  // name.
  EXPECT_NE(
      output.find("Иванов Петя → Иванов Петя: скопировано 3, под другим именем 1, уже было 0\n"),
      std::string::npos)
      << output;

  // Again: everything is there already, nothing new is made.
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolDone);
  EXPECT_FALSE(fs::exists(petya / "geometry" / "TRI-3.PSN"));
  // Eight is four files of each pupil: TRI, BAD, SUN and the print job, then the three of the card
  // set and star.gre. TRI counts as present through its equal TRI-2.PSN, and the CSV made from the
  // card file is not counted.
  EXPECT_NE(output.find("файлов скопировано 0, под другим именем 0, уже было 8, не скопировано 0"),
            std::string::npos)
      << output;
}

// Work from before the class folders came is found where the launcher finds
// it: a folder of the earlier rule whose pupil.txt names the pupil, here
// under the name with "ё" that the list has since corrected. A folder of
// the earlier rule that names a class is never taken for another pupil.
TEST_F(ClassTools, FindWorkInTheFolderOfTheEarlierRule) {
  c.pupils = parse_class_list("Елкин Ёжик\nПетров Пётр\n", "7a.txt");
  const fs::path earlier = c.data_dir / "pupils" / pupil_folder_name("Ёлкин Ёжик");
  // No drive is laid out here: the folder holds one picture and nothing shipped, so the count of
  // one below can come from it alone.
  fs::create_directories(earlier / "C" / "PAINTER");
  write_file(earlier / kPupilNameFile, "Ёлкин Ёжик\n");
  write_bytes(earlier / "C" / "PAINTER" / "DOM.GRE", picture(5));
  const fs::path other = c.data_dir / "pupils" / pupil_folder_name("Петров Пётр");
  fs::create_directories(other / "C" / "PAINTER");
  // The second line makes the difference: name and folder fit the pupil of 7a, yet the class given
  // is 7b.
  write_file(other / kPupilNameFile, "Петров Пётр\nclass: 7b\n");
  write_bytes(other / "C" / "PAINTER" / "SEVEN.GRE", picture(7));

  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone) << errors;
  EXPECT_EQ(output,
            "Елкин Ёжик\tнет запусков\tГрафический редактор 1\n"
            "Петров Пётр\tнет запусков\tнет работ\n");
  const fs::path dest = dir.path() / "collected";
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolDone) << errors;
  EXPECT_EQ(read_bytes(dest / "Елкин Ёжик" / "painter" / "DOM.GRE"), picture(5));
  EXPECT_FALSE(fs::exists(dest / "Петров Пётр"));
}

TEST(CollectFolders, NamesThatComeOutAlikeKeepTheirHash) {
  ClassContext c;
  // The first two become Anna_B and anna_b, one name where letter case is ignored, so both take
  // their folder name in brackets. The third would be the parent directory and is replaced by the
  // folder name altogether.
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
  // Start, length and pid stay zero: with SEEK_SET the lock then covers the whole file, and an
  // open-file-description lock requires a zero pid.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // Such a lock belongs to this open file and not to the process, so the tool's own open of the
  // file meets it although both run in one process.
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  const fs::path dest = dir.path() / "collected";
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolPartly);
  ::close(fd);
  EXPECT_FALSE(fs::exists(dest / "_Аня & Co_" / "phones" / "CUSPR.DAT")) << "none of the set";
  EXPECT_TRUE(fs::exists(dest / "_Аня & Co_" / "painter" / "star.gre"));
  EXPECT_NE(errors.find("занят или не читается; не скопирован"), std::string::npos) << errors;
  // The lock is on one file, but the three are read together or not at all, hence three not
  // copied.
  EXPECT_NE(output.find("не скопировано 3"), std::string::npos) << output;
}

// The src of the picture whose alt is name, in a pupil's page.
std::string picture_of(const std::string& html, const std::string& name) {
  // Looks forward for the alt and back for the src, so it works only while the page writes src
  // before alt in the same tag; the 5 skips the attribute's name, equals sign and quote.
  const std::size_t at = html.find("alt=\"" + name + "\"");
  if (at == std::string::npos) return "";
  const std::size_t src = html.rfind("src=\"", at) + 5;
  return html.substr(src, html.find('"', src) - src);
}

TEST_F(ClassTools, GalleryShowsEveryPupilAndFileDrawnByTheSuite) {
  const fs::path dest = dir.path() / "gallery";
  EXPECT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  const std::string index = read_file(dest / "index.html");
  // Pages are named by the pupil's folder name and not by the name shown, which may hold
  // characters such as < that have no place in a link.
  const std::string petya = read_file(dest / "pupils" / (folder(0) + ".html"));
  const std::string anya = read_file(dest / "pupils" / (folder(1) + ".html"));
  for (const std::string& text :
       {"<a href=\"pupils/" + folder(0) + ".html\">Иванов Петя</a>",
        std::string("&lt;Аня &amp; Co&gt;</a>"), std::string("Борис</a></h2>\n<p>Нет работ.</p>"),
        std::string("loading=\"lazy\""), std::string("<html lang=\"ru\">")})
    EXPECT_NE(index.find(text), std::string::npos) << text;
  EXPECT_EQ(index.find("<Аня"), std::string::npos) << "a name unescaped";
  // The lessons under the menu's names; every text Russian.
  for (const std::string text :
       {"<h2>Геометрия</h2>", "<h2>Графический редактор</h2>", "<h2>Принтер</h2>",
        "Список &lt;телефонов&gt;", "S = отрезок (A, Q)", "alt=\"TRI.PSN\"", "loading=\"lazy\""})
    EXPECT_NE(petya.find(text), std::string::npos) << text;
  for (const std::string text : {"<h2>Телефонный справочник</h2>", "<th>Фамилия</th>",
                                 "alt=\"star.gre\"", "<h1>&lt;Аня &amp; Co&gt;</h1>"})
    EXPECT_NE(anya.find(text), std::string::npos) << text;
  for (const std::string latin : {"<h2>geometry", "<h2>painter", "<h2>phones", "<h2>printer"})
    EXPECT_EQ((petya + anya).find(latin), std::string::npos) << latin;
  EXPECT_EQ(anya.find("CUSPR.IXC"), std::string::npos) << "the index files go with the table";
  // The pupil's own card is marked; the samples it came with are not.
  const std::size_t own = anya.find("<td>Тестова</td>");
  ASSERT_NE(own, std::string::npos);
  // The nearest row start before the cell must be the marked one; 16 is the length of the tag
  // compared.
  EXPECT_EQ(anya.compare(anya.rfind("<tr", own), 16, "<tr class=\"own\">"), 0);
  const std::size_t sample = anya.find("<td>1001</td>");
  ASSERT_NE(sample, std::string::npos);
  EXPECT_EQ(anya.compare(sample - 4, 4, "<tr>"), 0);
  EXPECT_NE(anya.find("Выделены карточки ученика"), std::string::npos);
  // The failing program shows its text and the geometry lesson's error line.
  const std::size_t bad = petya.find("BAD.PSN</figcaption>");
  ASSERT_NE(bad, std::string::npos);
  // The search for the error is cut to this figure, from its opening tag to its caption, so an
  // error shown at another picture does not count.
  const std::size_t bad_figure = petya.rfind("<figure>", bad);
  EXPECT_NE(petya.substr(bad_figure, bad - bad_figure).find("class=\"error\">"), std::string::npos);

  // SUN.GRE's PNG is the painter's own picture of the file, pixel for pixel,
  // at the window's 4:3.
  const std::string png = picture_of(petya, "SUN.GRE");
  ASSERT_EQ(png.substr(0, 7), "../img/");
  painter::testing::TestDir painter_dir;
  write_bytes(painter_dir.drive() / "SUN.GRE", read_bytes(drive(0) / "PAINTER" / "SUN.GRE"));
  using painter::testing::Pen;
  using painter::testing::Read;
  const RunResult shown = painter::testing::run_painter(
      painter_dir, painter::testing::select(Pen, Read) + "Enter \"sun\" Enter");
  // The expected picture is cropped, scaled and then written as a PNG by the suite's own
  // functions; comparing whole files relies on the gallery's PNG being encoded in the same way.
  const Picture own_picture = at_window_aspect(painter_area(render(shown.frame, true)));
  ASSERT_TRUE(write_png_staged(painter_dir.root() / "own.png", own_picture));
  EXPECT_EQ(read_bytes(dest / "pupils" / png), read_bytes(painter_dir.root() / "own.png"));
  EXPECT_NE(petya.find("width=\"552\" height=\"449\""), std::string::npos);
}

TEST(GalleryRender, PicturesHaveTheWindowsFourToThree) {
  // A circle of the 640 x 400 screen: as wide as tall once shown at 4:3.
  Picture screen{640, 400, std::vector<std::uint32_t>(640 * 400, 0)};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      // The radius is 100 across and 83.3 down; growing 400 rows to 480 multiplies the height by
      // 6/5, which makes it 100 as well.
      const double dx = (x - 320) / 100.0, dy = (y - 200) / (100.0 * 5 / 6);
      if (dx * dx + dy * dy <= 1) screen.rgb[static_cast<std::size_t>(y * 640 + x)] = 0xFFFFFF;
    }
  const Picture shown = at_window_aspect(screen);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  int top = shown.height, bottom = 0, left = shown.width, right = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (shown.rgb[static_cast<std::size_t>(y * shown.width + x)] != 0)
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
        right = std::max(right, x);
  EXPECT_NEAR(bottom - top, right - left, 2);
}

TEST_F(ClassTools, GalleryDrawsOnlyWhatChangedSinceTheLastOne) {
  const fs::path dest = dir.path() / "gallery";
  ASSERT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  EXPECT_NE(output.find("рисунков: 4, нарисовано заново: 5"), std::string::npos) << output;
  const std::string first_sun =
      picture_of(read_file(dest / "pupils" / (folder(0) + ".html")), "SUN.GRE");
  // Taken before the second run: equal contents could not tell a kept page from a rewritten one.
  const auto page_time = fs::last_write_time(dest / "pupils" / (folder(1) + ".html"));

  ASSERT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  EXPECT_NE(output.find("нарисовано заново: 0"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(dest / "pupils" / (folder(1) + ".html")), page_time)
      << "an unchanged page is not written again";

  // A changed picture is drawn again, its old drawing dropped; a pupil
  // gone from the class takes their page along.
  write_bytes(drive(0) / "PAINTER" / "SUN.GRE", picture(41));
  // Index 1 is Boris from here on, so folder(1) no longer means Anya; folder(0) stays Petya.
  c.pupils.erase(c.pupils.begin() + 1);
  ASSERT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  EXPECT_NE(output.find("нарисовано заново: 1"), std::string::npos) << output;
  const std::string sun = picture_of(read_file(dest / "pupils" / (folder(0) + ".html")), "SUN.GRE");
  // The drawing gets another name when its picture changes, so the old file would stay behind
  // unless the tool removed it.
  EXPECT_NE(sun, first_sun);
  EXPECT_TRUE(fs::exists(dest / "pupils" / sun));
  EXPECT_FALSE(fs::exists(dest / "pupils" / first_sun));
  // The pages of Petya and Boris: a pupil without work has one too.
  EXPECT_EQ(std::distance(fs::directory_iterator(dest / "pupils"), fs::directory_iterator()), 2);
}

TEST_F(ClassTools, GalleryOnAFullDiskKeepsThePreviousPagesWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path dest = dir.path() / "gallery";
  fs::create_directories(dest);
  if (::mount("tmpfs", dest.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_EQ(run([&] { return make_gallery(c, dest); }), kToolDone) << errors;
  const std::string index = read_file(dest / "index.html");
  const std::string page = read_file(dest / "pupils" / (folder(0) + ".html"));
  {
    // Flushing each block makes the full disk show at once, and the next write ends the loop. The
    // file stays, so the space remains taken for the run below.
    std::ofstream fill(dest / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) fill.flush();
  }
  // A new drawing, shown first: every page changes, and none fits.
  write_file(drive(0) / "GEOMETRY" / "ANEW.PSN", program_file({"A = точка (1, 2)", "стоп"}));
  // The pupil's drive lies outside the small file system, so the new program could be saved and
  // only writing the gallery meets the full disk.
  EXPECT_EQ(run([&] { return make_gallery(c, dest); }), kToolCannotRun);
  EXPECT_EQ(read_file(dest / "index.html"), index);
  EXPECT_EQ(read_file(dest / "pupils" / (folder(0) + ".html")), page);
  // A failed run has to take its unfinished .new- files away, also in the folders below.
  for (const auto& e : fs::recursive_directory_iterator(dest))
    EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos) << e.path();
  ::umount(dest.c_str());
}

TEST(GalleryRender, WhatIsNoPictureOrWaitsIsShownAsText) {
  EXPECT_FALSE(painter_picture(std::vector<std::uint8_t>(100, 0)));
  auto too_big = picture(3);
  // Turns the first word from 0x113 to 0x1FF, 275 to 511, while the bytes that follow stay as many
  // as before.
  too_big[0] = 0xFF;
  EXPECT_FALSE(painter_picture(too_big));

  parta::testing::TempDir work;
  const std::string asks = program_file({"A = точка (@)", "стоп"});
  const GeometryView v = geometry_view({asks.begin(), asks.end()}, work.path());
  EXPECT_FALSE(v.drawing);
  EXPECT_EQ(v.text, (std::vector<std::string>{"A = точка (@)", "стоп"}));
  EXPECT_NE(v.note.find("ждёт"), std::string::npos);
  // No "стоп": the drawing of the lines there are.
  const std::string open_end = program_file({"A = точка (10, 20)"});
  EXPECT_TRUE(geometry_view({open_end.begin(), open_end.end()}, work.path()).drawing);
}

}  // namespace
}  // namespace parta::starter
