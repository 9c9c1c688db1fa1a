// The teacher tools over folders a pupil may have tampered with, and over a
// share that is not there.
#include <gtest/gtest.h>

#include <functional>

#include "class_fixture.h"
#include "pupil_files.h"

namespace parta::starter {
namespace {

// These tests spoil a class share or a destination folder, run the list, collect, hand-out and
// gallery tools on it, and check the exit code, the captured text and the disk. The text in
// kSecret is planted only outside the share, so meeting it in a tool's output or result folder
// means that a link was followed. PlantedLinks adds that outside folder to the ClassTools fixture,
// and everything_below joins a result tree into one string to search. The later tests need no
// links and use ClassTools directly.
constexpr const char* kSecret = "SECRET-OF-THE-MACHINE";

// Every file below dir, as text, one after another.
std::string everything_below(const fs::path& dir) {
  std::string all;
  std::error_code ec;
  // A tool that refused may have made no folder at all. That gives an empty string, in which the
  // secret is not found.
  if (!fs::exists(dir, ec)) return all;
  // is_regular_file follows links, so a link to the secret would pass for a file and be read here.
  // Skipping links leaves only bytes that a tool really copied.
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && !e.is_symlink(ec)) all += read_file(e.path());
  return all;
}

// A folder outside the share the pupils must not reach: a secret to read,
// and a place to write into.
class PlantedLinks : public ClassTools {
 protected:
  // The link test calls this again for every case, so it must work when the outside folder already
  // exists: the directories are kept and the files are written anew.
  void SetUp() override {
    ClassTools::SetUp();
    outside = dir.path() / "outside";
    fs::create_directories(outside / "PAINTER");
    write_file(outside / "secret", kSecret);
    // This one has a picture's extension and lies in a PAINTER folder, so a lesson folder linked
    // here offers the tools something that looks like a pupil's work.
    write_file(outside / "PAINTER" / "secret.gre", kSecret);
  }
  // The files of the outside folder, to see that nothing was written there.
  std::vector<fs::path> outside_files() const {
    // Directory iteration has no set order, so the paths are sorted to make two listings
    // comparable. Only names are listed; a change inside a file does not show.
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(outside)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path outside;
};

TEST_F(PlantedLinks, NoToolReadsOrWritesThroughALink) {
  const fs::path dest = dir.path() / "dest";
  const fs::path star = dir.path() / "STAR.GRE";
  write_bytes(star, picture(5));
  struct Case {
    const char* what;
    std::function<void()> plant;
    // Both functions capture by reference and run inside the loop, after the share is rebuilt, so
    // they act on the fresh folders.
    std::function<int()> tool;
    // Left empty for list and hand-out, which have no result folder to search; for them only the
    // captured text is searched for the secret.
    fs::path out;  // where the tool writes, searched for the secret
  };
  const std::vector<Case> cases = {
      {"a picture linked to a secret, collect",
       [&] { fs::create_symlink(outside / "secret", drive(0) / "PAINTER" / "PICT.GRE"); },
       [&] { return collect_class(c, dest); }, dest},
      {"a lesson folder linked outside, collect",
       [&] {
         // create_symlink fails if the name is taken, so the real folder has to go before the link
         // can replace it.
         fs::remove_all(drive(0) / "PAINTER");
         fs::create_directory_symlink(outside / "PAINTER", drive(0) / "PAINTER");
       },
       [&] { return collect_class(c, dest); }, dest},
      {"drive C linked outside, collect",
       [&] {
         // The real drive is moved aside to free its name for the link. The loop removes moved-c
         // before each case, so the name is free again.
         fs::rename(drive(0), dir.path() / "moved-c");
         fs::create_directory_symlink(outside, drive(0));
       },
       [&] { return collect_class(c, dest); }, dest},
      {"a printer job linked to a secret, gallery",
       [&] { fs::create_symlink(outside / "secret", home(0) / "printer" / "job-2.txt"); },
       [&] { return make_gallery(c, dest); }, dest},
      {"a picture linked to a secret, gallery",
       [&] { fs::create_symlink(outside / "secret", drive(0) / "PAINTER" / "PICT.GRE"); },
       [&] { return make_gallery(c, dest); }, dest},
      {"parta.lock linked to a secret, list",
       [&] { fs::create_symlink(outside / "secret", home(0) / "parta.lock"); },
       [&] { return list_class(c); },
       {}},
      {"the record of hand-outs linked to a secret, list",
       [&] { fs::create_symlink(outside / "secret", home(0) / kHandedOutFile); },
       [&] { return list_class(c); },
       {}},
      {"pupil.txt linked to a secret, list",
       [&] {
         // The pupil's real name file is already there and must be removed before the link can
         // take its name.
         fs::remove(home(0) / kPupilNameFile);
         fs::create_symlink(outside / "secret", home(0) / kPupilNameFile);
       },
       [&] { return list_class(c); },
       {}},
      {"C/PAINTER linked outside, hand-out",
       [&] {
         fs::remove_all(drive(0) / "PAINTER");
         fs::create_directory_symlink(outside / "PAINTER", drive(0) / "PAINTER");
       },
       [&] { return hand_out(c, star, "painter"); },
       {}},
      {"C linked outside, hand-out",
       [&] {
         fs::remove_all(drive(0));
         fs::create_directory_symlink(outside, drive(0));
       },
       [&] { return hand_out(c, star, "painter"); },
       {}},
      {"a never-started pupil's folder linked outside, hand-out",
       [&] { fs::create_directory_symlink(outside, home(2)); },
       [&] { return hand_out(c, star, "painter"); },
       {}},
      {"the record of hand-outs linked outside, hand-out",
       [&] { fs::create_symlink(outside / "secret", home(0) / kHandedOutFile); },
       [&] { return hand_out(c, star, "painter"); },
       {}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    fs::remove_all(dest);
    fs::remove_all(dir.path() / "moved-c");
    // remove_all deletes a planted link itself and not what it points to, so the outside folder
    // outlives the clean-up between cases.
    fs::remove_all(c.data_dir);
    SetUp();
    fs::create_directories(home(0) / "printer");
    // Taken before the link is planted and the tool runs, so any file a tool adds outside makes
    // the two listings differ.
    const auto before = outside_files();
    t.plant();
    // The exit code is not compared here. What counts is that the secret stays out, the outside
    // folder stays as it was and the link is reported.
    run(t.tool);
    EXPECT_EQ(output.find(kSecret), std::string::npos) << output;
    EXPECT_EQ(errors.find(kSecret), std::string::npos) << errors;
    if (!t.out.empty()) {
      EXPECT_EQ(everything_below(t.out).find(kSecret), std::string::npos);
    }
    EXPECT_EQ(outside_files(), before) << "nothing written outside";
    // The listing compares names only, so the secret is read back to see that it was not
    // overwritten in place.
    EXPECT_EQ(read_file(outside / "secret"), kSecret);
    // Skipping a link silently is not enough: the error text must say that there is a symbolic
    // link.
    EXPECT_NE(errors.find("символическая ссылка"), std::string::npos) << errors;
  }
}

TEST_F(PlantedLinks, ADestinationWithALinkOrInsideTheShareIsRefused) {
  const fs::path dest = dir.path() / "dest";
  fs::create_directories(dest / "Иванов Петя");
  // The link lies two levels down, inside a pupil's folder of an otherwise ordinary destination,
  // so checking the destination folder alone would not find it.
  fs::create_directory_symlink(outside, dest / "Иванов Петя" / "painter");
  for (const auto& tool : std::vector<std::function<int()>>{
           [&] { return collect_class(c, dest); }, [&] { return make_gallery(c, dest); }}) {
    // One link in the destination stops the whole tool, with the link's full path in the message
    // and nothing on the output.
    EXPECT_EQ(run(tool), kToolCannotRun);
    EXPECT_NE(
        errors.find("есть символическая ссылка " + (dest / "Иванов Петя" / "painter").string()),
        std::string::npos)
        << errors;
    EXPECT_EQ(output, "");
  }
  const auto before = outside_files();
  // The four places are a new folder inside a pupil's drive, the pupils' folder, the share itself,
  // and a path with ".." that comes out as "new" directly under the share.
  for (const fs::path& inside : {home(0) / "C" / "PAINTER" / "dest", c.data_dir / "pupils",
                                 c.data_dir, c.data_dir / "pupils" / ".." / "new"}) {
    SCOPED_TRACE(inside);
    for (const auto& tool : std::vector<std::function<int()>>{
             [&] { return collect_class(c, inside); }, [&] { return make_gallery(c, inside); }}) {
      EXPECT_EQ(run(tool), kToolCannotRun);
      EXPECT_NE(errors.find("лежит в папке данных"), std::string::npos) << errors;
    }
  }
  // A refusal has to come before any folder is made. The third check looks for the folder that
  // collecting into "pupils" would create for the first pupil.
  EXPECT_FALSE(fs::exists(home(0) / "C" / "PAINTER" / "dest"));
  EXPECT_FALSE(fs::exists(c.data_dir / "new"));
  EXPECT_FALSE(fs::exists(c.data_dir / "pupils" / "Иванов Петя"));
  EXPECT_EQ(outside_files(), before);
}

TEST_F(ClassTools, AMissingShareIsAnError) {
  const fs::path share = c.data_dir;
  // Two ways to be missing: first a data directory that does not exist, then a real share whose
  // "pupils" folder has been deleted. The real share comes last because its turn destroys it.
  for (const fs::path& missing : {dir.path() / "not-mounted", share}) {
    SCOPED_TRACE(missing);
    c.data_dir = dir.path() / "not-mounted";
    if (missing == share) {
      c.data_dir = share;
      fs::remove_all(share / "pupils");
    }
    const fs::path star = dir.path() / "STAR.GRE";
    write_bytes(star, picture(5));
    // The message names the folder that is absent: the data directory itself in the first round,
    // "pupils" below it in the second.
    const fs::path said = missing == share ? share / "pupils" : missing;
    for (const auto& tool : std::vector<std::function<int()>>{
             [&] { return list_class(c); }, [&] { return collect_class(c, dir.path() / "d"); },
             [&] { return hand_out(c, star, "painter"); },
             [&] { return make_gallery(c, dir.path() / "g"); }}) {
      EXPECT_EQ(run(tool), kToolCannotRun);
      EXPECT_NE(
          errors.find("папка данных не найдена: " + said.string() + " — подключён ли общий диск?"),
          std::string::npos)
          << errors;
      EXPECT_EQ(output, "");
    }
    // The tools must not create what they failed to find, or a share that is not mounted would
    // look like an empty class on the next run.
    EXPECT_FALSE(fs::exists(c.data_dir / "pupils"));
    EXPECT_FALSE(fs::exists(dir.path() / "d"));
  }
}

TEST_F(ClassTools, AFolderNamingAnotherPupilIsNeverUsedForThisOne) {
  // The folder still belongs to Иванов Петя by its place in the class, but its name file now says
  // Иванов Пётр.
  write_file(home(0) / kPupilNameFile, "Иванов Пётр\n");
  const fs::path star = dir.path() / "STAR.GRE";
  write_bytes(star, picture(5));
  // The result is partly done, not refused: one doubtful folder is left out and the tool goes on
  // with the rest of the class.
  EXPECT_EQ(run([&] { return list_class(c); }), kToolPartly);
  EXPECT_NE(output.find("Иванов Петя\t—\tпапка не используется\n"), std::string::npos) << output;
  EXPECT_NE(errors.find("принадлежит другому ученику (pupil.txt: Иванов Пётр)"), std::string::npos)
      << errors;
  const fs::path dest = dir.path() / "dest";
  EXPECT_EQ(run([&] { return collect_class(c, dest); }), kToolPartly);
  // Neither direction is allowed: nothing is collected from the folder under the wrong name, and
  // below nothing is handed out into it.
  EXPECT_FALSE(fs::exists(dest / "Иванов Петя"));
  EXPECT_EQ(run([&] { return hand_out(c, star, "painter"); }), kToolPartly);
  EXPECT_FALSE(fs::exists(drive(0) / "PAINTER" / "STAR.GRE"));
  EXPECT_EQ(run([&] { return make_gallery(c, dir.path() / "g"); }), kToolPartly);
  EXPECT_EQ(read_file(dir.path() / "g" / "index.html").find("SUN.GRE"), std::string::npos);
}

TEST_F(ClassTools, ListNamesTheFoldersTheClassCannotWriteAndTheMend) {
  // A share set up for a group (the pupils' folder is setgid) where one
  // pupil's drive was made under umask 022.
  const auto init = [&] {
    // What init_share prints goes to a temporary file that disappears on fclose, so it does not
    // mix with the output the test checks.
    std::FILE* said = std::tmpfile();
    const int code = init_share(c.data_dir, "", said, said);
    std::fclose(said);
    return code;
  };
  ASSERT_EQ(init(), kToolDone);
  // fs::permissions replaces the whole mode by default, so this sets 0755, which is 0777 under
  // umask 022, and also clears setgid. That is why the line expected below names two faults: no
  // group write and no setgid bit.
  fs::permissions(drive(1) / "PAINTER", fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
  // Folders with wrong permissions are reported but do not make the listing fail.
  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone) << errors;
  const std::size_t at =
      output.find("\nПапки, которыми ученик или учитель не может пользоваться:\n");
  ASSERT_NE(at, std::string::npos) << output;
  // The search starts at the heading, since only the section under it lists the unusable folders.
  EXPECT_EQ(output.substr(at).find(drive(0).string()), std::string::npos) << "Petya's are fine";
  EXPECT_NE(output.find("  " + (drive(1) / "PAINTER").string() +
                        ": группе класса нельзя писать; нет бита setgid"),
            std::string::npos)
      << output;
  // The expected text stops after "--group ", so the test does not depend on which group the
  // machine gives.
  EXPECT_NE(output.find("Исправить: sudo parta class init " + c.data_dir.string() + " --group "),
            std::string::npos)
      << output;
  // class init mends it.
  ASSERT_EQ(init(), kToolDone);
  EXPECT_EQ(run([&] { return list_class(c); }), kToolDone);
  // These words are part of the section's heading, so their absence shows that the whole section
  // is gone.
  EXPECT_EQ(output.find("не может пользоваться"), std::string::npos) << output;
}

}  // namespace
}  // namespace parta::starter
