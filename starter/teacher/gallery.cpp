// The gallery, in DEST:
//   index.html              every pupil with a few thumbnails, linking to
//   pupils/FOLDER.html      one page a pupil, one section a lesson
//   img/KEY.png             the drawings, shown at the window's 4:3
//   cache/KEY.html          what a file shows (line 1: its picture's KEY or
//                           "-", then the figure's HTML), by the key of the
//                           bytes it is drawn from
//   gallery.css
// A file whose bytes have not changed since an earlier gallery is not drawn
// again. Every name and text from the pupils' files is HTML-escaped; the
// gallery's file names are its own. Pupils are drawn in worker processes,
// one a core; every file is staged and renamed into place, and a page that
// has not changed is left as it is.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "catalogue_entries.h"
#include "catalogue_format.h"
#include "classroom.h"
#include "gallery_output.h"
#include "gallery_render.h"
#include "lesson_names.h"
#include "parta/cp866.h"
#include "parta/frame.h"
#include "pupil_files.h"
#include "shared_read.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Part of every key: a new way of drawing draws everything anew.
constexpr std::string_view kDrawingVersion = "2";
// Limits the index only: a pupil with 6 pictures gets the first 4 there in page order, while the
// page shows all 6 and the total counts 6.
constexpr std::size_t kThumbnails = 4;

// Quotes are replaced too, so the result fits inside quoted attributes such as alt as well as in
// text. The text is read once, so the "&" of an added entity is not escaped again.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Only the name is folded to capitals, so ext must be given in capitals: "pic.gre" matches ".GRE",
// but nothing matches ".gre". The length test must come first, as the backward comparison reads
// ext.size() characters of the name.
bool has_extension(const std::string& name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return std::equal(ext.rbegin(), ext.rend(), name.rbegin(), [](char a, char b) {
    return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : b);
  });
}

// The class names here (own, note, error, grid, thumbs) are written out by the functions below and
// must change together with them. make_gallery rewrites gallery.css when its bytes differ from
// this text.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1em 2em;background:#f4f4f4}\n"
    "section{background:#fff;padding:.5em 1em;margin:1em 0;border-radius:6px}\n"
    ".grid,.thumbs{display:flex;flex-wrap:wrap;gap:1em}\n"
    "figure{margin:0;max-width:480px}\nfigure img{width:320px;height:auto;"
    "image-rendering:pixelated;border:1px solid #888}\n"
    ".thumbs img{width:160px;height:auto;image-rendering:pixelated;border:1px solid #888}\n"
    "figcaption{font-size:90%;color:#333}\npre{background:#eee;padding:.5em;overflow:auto}\n"
    ".error{color:#a00}\ntable{border-collapse:collapse;font-size:85%}\n"
    "td,th{border:1px solid #aaa;padding:2px 6px}\n"
    "tr.own td{background:#fff2b3;font-weight:bold}\n.note{font-size:85%;color:#555}\n";

// css is relative to the page being written: the index passes "gallery.css", a page under pupils
// passes "../gallery.css". The body is left open, and the caller adds the closing tags.
std::string head(const std::string& title, const std::string& css) {
  return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         escaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + css +
         "\">\n</head>\n<body>\n";
}

// The lessons' names as the menu shows them, by the lesson's program name.
std::map<std::string, std::string> lesson_titles(std::span<const std::uint8_t> catalogue) {
  // With a catalogue of another size only this title is known, and title_of shows the lesson's
  // program name for the rest. emplace keeps an existing entry, so the first title found for a
  // lesson wins.
  std::map<std::string, std::string> titles{{"printer", "Принтер"}};
  if (catalogue.size() != menu::catalogue::kFileSize) return titles;
  for (const CatalogueEntry& e : catalogue_entries(catalogue)) {
    const auto lesson = lesson_for_file(e.file);
    std::string title = e.title;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (lesson && !title.empty())
      titles.emplace(std::string(*lesson), to_utf8(Cp866View::FromBytes(title)));
  }
  return titles;
}

// The records of the card files as shipped (the samples every drive C
// starts with), by card program.
std::map<std::string, std::set<std::vector<std::string>>> sample_cards(
    std::span<const BundledFile> shipped, const fs::path& work) {
  // Lets table() tell a pupil's own cards from the samples. The shipped members are gathered in
  // the order of card_file_set and read by the same card_table as the pupils' files, so equal
  // cards give equal rows.
  std::map<std::string, std::set<std::vector<std::string>>> samples;
  for (const char* program : {"phones", "countries"}) {
    std::vector<std::vector<std::uint8_t>> set;
    for (const std::string& member : card_file_set(program))
      for (const BundledFile& b : shipped)
        if (b.lesson == program && b.name == member)
          set.emplace_back(b.bytes.begin(), b.bytes.end());
    // An incomplete set gives the program no entry, and table() then marks all its cards as the
    // pupil's.
    if (set.size() != card_file_set(program).size()) continue;
    const CardTable t = card_table(program, set, work / "samples");
    fs::remove_all(work / "samples");
    // Row 0 holds the column headings and is no card.
    for (std::size_t r = 1; r < t.rows.size(); ++r) samples[program].insert(t.rows[r]);
  }
  return samples;
}

// What all workers read. c and pupils refer to objects owned by make_gallery or its caller, which
// must outlive the drawing. All of it has to be filled before the workers start, as they take it
// as const and send nothing back through it.
struct Context {
  const ClassContext& c;
  fs::path dest, work;
  std::map<std::string, std::string> titles;
  std::map<std::string, std::set<std::vector<std::string>>> samples;
  const SafeDir* pupils = nullptr;  // DATA/pupils, open
};

// What one file shows: the figure's HTML (its picture as "../img/KEY.png")
// and its picture's key.
struct Shown {
  std::string image;  // "" without a picture
  std::string body;
};

// One pupil's page, drawn in a worker.
struct PupilPage {
  // draw() appends to html from top to bottom while the lists and counters gather beside it. Being
  // in a worker, the object cannot be read by the parent process, so draw_pupil writes what the
  // index needs into an account file. images holds the pictures shown, keys the cache entries
  // used, and errors the lines meant for the teacher.
  const Context& g;
  const Pupil& pupil;
  fs::path work;
  std::string html;
  std::vector<std::string> images, keys, errors;
  int left_out = 0, drawn = 0;

  // The caption is escaped here but body is taken as ready HTML, so callers must escape any
  // pupil's text they put into it.
  void figure(const std::string& caption, const std::string& body) {
    html += "<figure>" + body + "<figcaption>" + escaped(caption) + "</figcaption></figure>\n";
  }

  // The path starts from pupils/, where the page lies. The size is written out so that the browser
  // can keep the place while the picture loads late.
  std::string image_tag(const std::string& key, const Picture& p, const std::string& name) {
    return "<img src=\"../img/" + key + ".png\" alt=\"" + escaped(name) +
           "\" loading=\"lazy\" width=\"" + std::to_string(p.width) + "\" height=\"" +
           std::to_string(p.height) + "\">";
  }

  // A picture a crash before the disk's sync may have left empty is none;
  // so is a name that is not a key (a cache file edited by hand).
  bool kept_image(const std::string& key) const {
    // The allowed characters include neither "/" nor ".", so a key read from a cache file cannot
    // name anything outside img.
    if (key.empty() || key.find_first_not_of("0123456789abcdef-") != std::string::npos)
      return false;
    // With an error code a missing file simply gives false; without one file_size would throw.
    std::error_code ec;
    const auto size = fs::file_size(g.dest / "img" / (key + ".png"), ec);
    return !ec && size > 0;
  }

  // The figure kept under key, or draw()'s, kept for the next gallery.
  void shown(const std::string& name, const std::string& key,
             const std::function<Shown(const std::string& key)>& draw) {
    // A cache file is used only if it has a first line and that line is "-" or names a picture
    // still in img. Otherwise, also when the file is missing and kept is empty, the figure is
    // drawn anew. For example "-\n<pre>x</pre>" gives no image and the body "<pre>x</pre>",
    // without a call of draw().
    std::string kept = bytes_or_empty(g.dest / "cache" / (key + ".html"));
    const std::size_t eol = kept.find('\n');
    Shown s;
    if (eol != std::string::npos &&
        (kept.compare(0, eol, "-") == 0 || kept_image(kept.substr(0, eol)))) {
      s.image = kept.compare(0, eol, "-") == 0 ? "" : kept.substr(0, eol);
      s.body = kept.substr(eol + 1);
    } else {
      ++drawn;
      s = draw(key);
      // draw() returns its key even if the write failed, so the file itself is checked. As this
      // branch writes no cache entry, the next gallery tries again.
      if (!s.image.empty() && !kept_image(s.image)) {
        // draw() could not write its picture: not kept, shown as text.
        ++left_out;
        s.body = "<p class=\"error\">Рисунок не записан.</p>";
        s.image.clear();
      } else if (!write_staged(g.dest / "cache" / (key + ".html"),
                               (s.image.empty() ? "-" : s.image) + "\n" + s.body, Sync::kLater)) {
        // The figure is still shown on the page; only its reuse is lost, so left_out does not
        // grow.
        errors.push_back("не записать " + (g.dest / "cache" / (key + ".html")).string());
      }
    }
    // Recorded for reused figures too, since drop_unused deletes each cache entry whose key no
    // page reports.
    keys.push_back(key);
    if (!s.image.empty()) images.push_back(s.image);
    // The caption is added outside the kept body, so it shows this file's name even when the body
    // was drawn for another file with the same bytes.
    figure(name, s.body);
  }

  // The tag is returned even after a failed write; shown() notices the missing picture and
  // replaces the body. kLater leaves the flush to the one sync in make_gallery.
  std::string picture(const std::string& key, const Picture& p, const std::string& name) {
    const fs::path file = g.dest / "img" / (key + ".png");
    if (!write_png_staged(file, p, Sync::kLater)) errors.push_back("не записать " + file.string());
    return image_tag(key, p, name);
  }

  // Empty lines and an empty note add nothing, so both empty give an empty body.
  static std::string text_block(const std::vector<std::string>& lines, const std::string& note) {
    std::string body;
    if (!lines.empty()) {
      body += "<pre>";
      for (const std::string& l : lines) body += escaped(l) + "\n";
      body += "</pre>";
    }
    if (!note.empty()) body += "<p class=\"error\">" + escaped(note) + "</p>";
    return body;
  }

  // Rows are compared whole, so a sample card with one changed cell counts as the pupil's. An
  // error is shown above whatever rows could be read.
  std::string table(const std::string& program, const CardTable& t) {
    std::string body;
    if (!t.error.empty()) body = "<p class=\"error\">" + escaped(t.error) + "</p>";
    const auto samples = g.samples.find(program);
    bool own = false;
    body += "<table>";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      // Row 0 is the heading and never marked. Without samples for this program each further row
      // is marked.
      const bool mine =
          r > 0 && (samples == g.samples.end() || !samples->second.contains(t.rows[r]));
      own = own || mine;
      body += mine ? "<tr class=\"own\">" : "<tr>";
      for (const std::string& cell : t.rows[r])
        body += (r == 0 ? "<th>" : "<td>") + escaped(cell) + (r == 0 ? "</th>" : "</td>");
      body += "</tr>";
    }
    body += "</table>";
    if (own) body += "<p class=\"note\">Выделены карточки ученика, остальные — образцы.</p>";
    return body;
  }

  // A card file's set as one table; its index files go with it.
  void card_file(const LessonFiles& l, const std::string& name, const std::string& program) {
    const std::vector<std::string> set = card_file_set(program);
    if (set.front() != std::string(name.size(), ' ') &&
        !has_extension(name, fs::path(set.front()).extension().string()))
      return;  // shown with its data file
    std::vector<std::string> names;
    for (const std::string& member : set) {
      const auto have = same_name_in(*l.folder, member);
      // A missing member keeps its standard name, so names still lists the full set. Here an
      // incomplete set is reported, while collect copies the members that are there.
      names.push_back(have ? *have : member);
    }
    const auto bytes = read_lesson_files(l, names);
    if (!bytes) {
      ++left_out;
      figure(name, "<p class=\"error\">Файл занят или неполон: не показан.</p>");
      return;
    }
    // The program is part of the key, so equal bytes read by another program do not share a
    // figure. Using data() as a C string works because kDrawingVersion views a whole literal,
    // which ends in a zero byte.
    shown(name, content_key(std::string("card") + kDrawingVersion.data() + program, *bytes),
          [&](const std::string&) {
            const CardTable t = card_table(program, *bytes, work / "card");
            return Shown{"", table(program, t)};
          });
  }

  void painter_file(const std::string& name, const std::vector<std::vector<std::uint8_t>>& read) {
    shown(name, content_key(std::string("gre") + kDrawingVersion.data(), read),
          [&](const std::string& key) {
            const auto p = painter_picture(read.front(), work / "painter");
            // The message is an ordinary body without a picture, so it is cached under "-" too: an
            // unreadable file is not tried again until its bytes or the drawing version change.
            if (!p)
              return Shown{
                  "", "<p class=\"error\">Графический редактор не может прочитать этот файл.</p>"};
            return Shown{key, picture(key, *p, name)};
          });
  }

  // A drawing, text lines and a note may come together, and the body joins those present in that
  // order. Without a drawing the image stays empty and the cache entry begins with "-".
  void geometry_file(const std::string& name, const std::vector<std::vector<std::uint8_t>>& read) {
    shown(name, content_key(std::string("psn") + kDrawingVersion.data(), read),
          [&](const std::string& key) {
            const GeometryView v = geometry_view(read.front(), work / "geometry");
            Shown s;
            if (v.drawing) s = {key, picture(key, *v.drawing, name)};
            s.body += text_block(v.text, v.note);
            return s;
          });
  }

  // Each newline ends a line, and a last line without one is still kept: "A\nB" gives two lines,
  // "A\n" one. Splitting is cheap, so the job is not cached and adds no key.
  void printer_job(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t b : bytes) {
      if (b == '\n')
        lines.push_back(line), line.clear();
      else
        line += static_cast<char>(b);
    }
    if (!line.empty()) lines.push_back(line);
    figure(name, text_block(lines, ""));
  }

  void file(const LessonFiles& l, const std::string& name) {
    // Card files go first because card_file reads the whole set, not this one file. The extensions
    // come before the lesson, so a .GRE file in the printer lesson is still shown as a picture.
    if (const auto program = card_program_of(name)) return card_file(l, name, *program);
    const auto read = read_lesson_files(l, {name});
    if (!read) {
      ++left_out;
      figure(name, "<p class=\"error\">Файл не читается.</p>");
      return;
    }
    if (has_extension(name, ".GRE")) return painter_file(name, *read);
    if (has_extension(name, ".PSN")) return geometry_file(name, *read);
    if (l.lesson == "printer") return printer_job(name, read->front());
    // A file of no known kind is shown by its name alone.
    figure(name, "");
  }

  std::string title_of(const std::string& lesson) const {
    const auto t = g.titles.find(lesson);
    return t == g.titles.end() ? lesson : t->second;
  }

  // The page's HTML; whether the pupil has any work.
  bool draw() {
    html = head(pupil.name, "../gallery.css") +
           "<p><a href=\"../index.html\">Все ученики</a></p>\n<h1>" + escaped(pupil.name) +
           "</h1>\n";
    const PupilFolder folder = open_pupil_folder(*g.pupils, pupil);
    // The page is finished all the same, so the index link has a target, and the problem reaches
    // the teacher through errors.
    if (!folder.problem.empty()) {
      ++left_out;
      errors.push_back(pupil.name + ": " + folder.problem);
    }
    bool any = false;
    std::vector<fs::path> links;
    if (folder.dir) {
      for (const LessonFiles& l :
           pupil_own_files(*folder.dir, g.c.catalogue, g.c.shipped, &links)) {
        // A lesson with only unchanged handed-out files is skipped whole, its note included, and
        // does not count as work.
        if (l.files.empty()) continue;
        any = true;
        html += "<section>\n<h2>" + escaped(title_of(l.lesson)) + "</h2>\n<div class=\"grid\">\n";
        for (const std::string& name : l.files) file(l, name);
        html += "</div>\n";
        if (!l.handed_out.empty()) {
          std::string names;
          for (const std::string& n : l.handed_out) names += (names.empty() ? "" : ", ") + n;
          html += "<p class=\"note\">Выдано учителем, не изменено: " + escaped(names) + "</p>\n";
        }
        html += "</section>\n";
      }
    }
    for (const fs::path& link : links)
      errors.push_back("пропущена символическая ссылка: " + link.string());
    left_out += static_cast<int>(links.size());
    if (!any) html += "<p>Нет работ.</p>\n";
    html += "</body>\n</html>\n";
    return any;
  }
};

// make_gallery builds its links from the same folder name and keeps pages by it, so the three
// places must agree.
fs::path page_of(const Context& g, const Pupil& p) {
  return g.dest / "pupils" / (p.folder + ".html");
}

// A worker's account of one pupil, for the index: line 1 "PICTURES LEFT_OUT
// DRAWN ANY", line 2 the keys used, line 3 the thumbnails' keys, then error
// lines.
void draw_pupil(const Context& g, const Pupil& p, const fs::path& account) {
  // The process id gives each worker a work folder of its own, so two of them never draw in the
  // same place.
  PupilPage page{g, p, g.work / ("w" + std::to_string(::getpid())), {}, {}, {}, {}};
  const bool any = page.draw();
  const fs::path file = page_of(g, p);
  // This write comes before the account is put together, so that its failure is still counted and
  // reported there.
  if (bytes_or_empty(file) != page.html && !write_staged(file, page.html, Sync::kLater)) {
    ++page.left_out;
    page.errors.push_back("не записать " + file.string());
  }
  // "6 1 2 1" means 6 pictures, 1 thing left out, 2 figures drawn anew and some work present. The
  // parent checks for exactly these four words.
  std::string out = std::to_string(page.images.size()) + " " + std::to_string(page.left_out) + " " +
                    std::to_string(page.drawn) + " " + (any ? "1" : "0") + "\n";
  for (const std::string& k : page.keys) out += k + " ";
  out += "\n";
  for (std::size_t i = 0; i < page.images.size() && i < kThumbnails; ++i)
    out += page.images[i] + " ";
  out += "\n";
  for (const std::string& e : page.errors) out += e + "\n";
  // Written after the page. A worker that dies earlier leaves no account, and the parent takes
  // that as drawing broken off.
  write_staged(account, out, Sync::kLater);
  std::error_code ec;
  fs::remove_all(page.work, ec);
}

// Counts the processors this process may run on, which can be fewer than the machine has. sysconf
// may return -1, hence the floor of 1.
int cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// Runs of spaces separate and a trailing one adds no word. An empty line gives an empty list,
// which is how a missing account fails the test for four words.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Drops what no page of this gallery uses (drawings of files changed or gone).
void drop_unused(const fs::path& dir, const std::set<std::string>& used, const std::string& ext) {
  std::error_code ec;
  std::vector<fs::path> unused;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const fs::path name = e.path().filename();
    // Files with another extension go too: for ".png" and the used key "ab", "ab.png" stays while
    // "cd.png" and "ab.txt" are deleted. Nothing else can be kept in these folders.
    if (name.extension() != ext || !used.contains(name.stem().string())) unused.push_back(e.path());
  }
  for (const fs::path& f : unused) fs::remove_all(f, ec);
}

}  // namespace

// The order matters: folders and shared data first, then the workers, then their accounts, then
// the removal of unused drawings, the sync, and the index last. Pupils appear in the index in
// class list order, whichever worker finishes first.
int make_gallery(const ClassContext& c, const fs::path& dest) {
  const auto pupils = open_pupils(c, "gallery");
  if (!pupils || !open_destination(c, dest, "gallery")) return kToolCannotRun;
  // A private work folder: a fixed name in /tmp could be planted beforehand.
  std::string work = (fs::temp_directory_path() / "parta-gallery-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in work itself, so the string is used only after
  // this call.
  if (::mkdtemp(work.data()) == nullptr) {
    std::fprintf(c.err, "parta: gallery: нет временной папки\n");
    return kToolCannotRun;
  }
  for (const char* sub : {"pupils", "img", "cache"}) fs::create_directories(dest / sub);
  Context g{c, dest, work, lesson_titles(c.catalogue), {}, &*pupils};
  // Must be done before run_in_workers, since a worker process does not see what the parent sets
  // later.
  g.samples = sample_cards(c.shipped, g.work);

  // No more workers than pupils, but at least one: 8 cores and 3 pupils give 3, and an empty list
  // gives one worker with nothing to do.
  const int workers = std::min<int>(cores(), std::max<int>(1, static_cast<int>(c.pupils.size())));
  const bool all_ended = run_in_workers(workers, [&](int w) {
    // Fixed steps share out the pupils without any talk between workers: with 4 workers and 10
    // pupils, worker 1 draws 1, 5 and 9. The account is named by the pupil's index, which the
    // parent uses to find it.
    for (std::size_t i = static_cast<std::size_t>(w); i < c.pupils.size();
         i += static_cast<std::size_t>(workers))
      draw_pupil(g, c.pupils[i], g.work / (std::to_string(i) + ".txt"));
  });

  std::string index = head("Работы класса", "gallery.css") + "<h1>Работы класса</h1>\n";
  int pictures = 0, left_out = 0, drawn = 0;
  std::set<std::string> used_keys, used_images, pages;
  for (std::size_t i = 0; i < c.pupils.size(); ++i) {
    const Pupil& p = c.pupils[i];
    std::istringstream account(bytes_or_empty(g.work / (std::to_string(i) + ".txt")));
    std::string counts, keys, thumbs;
    std::getline(account, counts), std::getline(account, keys), std::getline(account, thumbs);
    const std::vector<std::string> n = words(counts);
    index += "<section>\n<h2><a href=\"pupils/" + p.folder + ".html\">" + escaped(p.name) +
             "</a></h2>\n";
    // Done before the account is checked, so a pupil whose drawing broke off keeps the page of an
    // earlier gallery.
    pages.insert(p.folder);
    if (n.size() != 4) {
      ++left_out;
      std::fprintf(c.err, "parta: gallery: %s: рисование прервалось\n", p.name.c_str());
      index += "<p class=\"error\">Работы не показаны: рисование прервалось.</p>\n</section>\n";
      continue;
    }
    pictures += std::stoi(n[0]), left_out += std::stoi(n[1]), drawn += std::stoi(n[2]);
    for (const std::string& k : words(keys)) used_keys.insert(k);
    // Whatever follows the first three lines is error text, passed on here because the worker only
    // stored it.
    for (std::string line; std::getline(account, line);)
      std::fprintf(c.err, "parta: gallery: %s\n", line.c_str());
    if (n[3] == "0") {
      index += "<p>Нет работ.</p>\n</section>\n";
      continue;
    }
    index += "<div class=\"thumbs\">\n";
    for (const std::string& k : words(thumbs)) {
      index += "<a href=\"pupils/" + p.folder + ".html\"><img src=\"img/" + k +
               ".png\" alt=\"\" loading=\"lazy\"></a>\n";
    }
    index += "</div>\n</section>\n";
  }
  index += "</body>\n</html>\n";
  std::error_code ec;
  // The accounts lie in this folder, so it can go only after the loop has read them all.
  fs::remove_all(g.work, ec);

  // If a worker broke off, the keys its pupils use are unknown, and cleaning up would delete
  // drawings still needed. Old files then stay until a later gallery.
  if (all_ended) {
    // A key's picture has the key's name.
    for (const std::string& k : used_keys) used_images.insert(k);
    drop_unused(dest / "cache", used_keys, ".html");
    drop_unused(dest / "img", used_images, ".png");
    drop_unused(dest / "pupils", pages, ".html");
  }
  // The pages and drawings are on the disk before the index names them.
  bool written = sync_disk_of(dest);
  // In these lines the write stands to the left of "&& written", so it is carried out even when an
  // earlier step failed.
  if (bytes_or_empty(dest / "gallery.css") != kStyle)
    written = write_staged(dest / "gallery.css", kStyle) && written;
  written = write_staged(dest / "index.html", index) && written;
  // A failed sync, style sheet or index gives kToolCannotRun, although pages may already be in
  // place; things left out only give kToolPartly.
  if (!written) {
    std::fprintf(c.err, "parta: gallery: не записать %s\n", (dest / "index.html").c_str());
    return kToolCannotRun;
  }
  std::fprintf(c.out, "%s: учеников: %zu, рисунков: %d, нарисовано заново: %d%s\n",
               (dest / "index.html").c_str(), c.pupils.size(), pictures, drawn,
               left_out ? (", пропущено: " + std::to_string(left_out)).c_str() : "");
  return left_out ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
