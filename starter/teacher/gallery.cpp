// The gallery: DEST/index.html and DEST/img/FOLDER/LESSON-N.png. One section
// a pupil, one grid a lesson; every name and text from the pupils' files is
// HTML-escaped, and the image file names are the gallery's own.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "classroom.h"
#include "gallery_render.h"
#include "parta/frame.h"
#include "pupil_files.h"
#include "shared_read.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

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

bool has_extension(const std::string& name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return std::equal(ext.rbegin(), ext.rend(), name.rbegin(), [](char a, char b) {
    return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : b);
  });
}

constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Работы класса</title>\n<style>\n"
    "body{font-family:sans-serif;margin:1em 2em;background:#f4f4f4}\n"
    "section{background:#fff;padding:.5em 1em;margin:1em 0;border-radius:6px}\n"
    ".grid{display:flex;flex-wrap:wrap;gap:1em}\n"
    "figure{margin:0;max-width:480px}\nfigure img{width:320px;image-rendering:pixelated;"
    "border:1px solid #888}\n"
    "figcaption{font-size:90%;color:#333}\npre{background:#eee;padding:.5em;overflow:auto}\n"
    ".error{color:#a00}\ntable{border-collapse:collapse;font-size:85%}\n"
    "td,th{border:1px solid #aaa;padding:2px 6px}\n"
    "</style>\n</head>\n<body>\n<h1>Работы класса</h1>\n";

struct Gallery {
  const ClassContext& c;
  fs::path dest;
  fs::path work;
  std::ostringstream html;
  int pictures = 0, left_out = 0;
  const SafeDir* pupils = nullptr;

  std::string picture(const Picture& p, const Pupil& pupil, const std::string& lesson) {
    const std::string rel =
        "img/" + pupil.folder + "/" + lesson + "-" + std::to_string(++pictures) + ".png";
    fs::create_directories((dest / rel).parent_path());
    if (!write_png(dest / rel, p)) {
      ++left_out;
      std::fprintf(c.err, "parta: gallery: cannot write %s\n", (dest / rel).c_str());
    }
    return rel;
  }

  void figure(const std::string& caption, const std::string& body) {
    html << "<figure>" << body << "<figcaption>" << escaped(caption) << "</figcaption></figure>\n";
  }

  void text_block(const std::vector<std::string>& lines, const std::string& note,
                  std::string& body) {
    if (!lines.empty()) {
      body += "<pre>";
      for (const std::string& l : lines) body += escaped(l) + "\n";
      body += "</pre>";
    }
    if (!note.empty()) body += "<p class=\"error\">" + escaped(note) + "</p>";
  }

  void file(const Pupil& pupil, const LessonFiles& l, const std::string& name) {
    if (const auto program = card_program_of(name)) {
      const std::vector<std::string> set = card_file_set(*program);
      if (set.front() != std::string(name.size(), ' ') &&
          !has_extension(name, fs::path(set.front()).extension().string()))
        return;  // the index files go with their data file's table
      std::vector<std::string> names;
      for (const std::string& member : set) {
        const auto have = same_name_in(*l.folder, member);
        names.push_back(have ? *have : member);
      }
      const auto bytes = read_lesson_files(l, names);
      std::string body;
      if (!bytes) {
        ++left_out;
        body = "<p class=\"error\">in use or incomplete: not shown</p>";
      } else {
        const CardTable t = card_table(*program, *bytes, work / "card");
        fs::remove_all(work / "card");
        if (!t.error.empty()) body = "<p class=\"error\">" + escaped(t.error) + "</p>";
        body += "<table>";
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
          body += "<tr>";
          for (const std::string& cell : t.rows[r])
            body += (r == 0 ? "<th>" : "<td>") + escaped(cell) + (r == 0 ? "</th>" : "</td>");
          body += "</tr>";
        }
        body += "</table>";
      }
      figure(name, body);
      return;
    }
    const auto read = read_lesson_files(l, {name});
    if (!read) {
      ++left_out;
      figure(name, "<p class=\"error\">cannot be read</p>");
      return;
    }
    const std::vector<std::uint8_t>& bytes = read->front();
    if (has_extension(name, ".GRE")) {
      if (const auto p = painter_picture(bytes))
        figure(name,
               "<img src=\"" + picture(*p, pupil, l.lesson) + "\" alt=\"" + escaped(name) + "\">");
      else
        figure(name, "<p class=\"error\">the picture editor cannot read this file</p>");
      return;
    }
    if (has_extension(name, ".PSN")) {
      const GeometryView v = geometry_view(bytes, work / "geometry");
      fs::remove_all(work / "geometry");
      std::string body;
      if (v.drawing)
        body = "<img src=\"" + picture(*v.drawing, pupil, l.lesson) + "\" alt=\"" + escaped(name) +
               "\">";
      text_block(v.text, v.note, body);
      figure(name, body);
      return;
    }
    if (l.lesson == "printer") {
      std::vector<std::string> lines;
      std::string line;
      for (const std::uint8_t b : bytes) {
        if (b == '\n')
          lines.push_back(line), line.clear();
        else
          line += static_cast<char>(b);
      }
      if (!line.empty()) lines.push_back(line);
      std::string body;
      text_block(lines, "", body);
      figure(name, body);
      return;
    }
    figure(name, "");
  }

  void pupil_section(const Pupil& p) {
    html << "<section>\n<h2>" << escaped(p.name) << "</h2>\n";
    const PupilFolder folder = open_pupil_folder(*pupils, p);
    if (!folder.problem.empty()) {
      ++left_out;
      std::fprintf(c.err, "parta: gallery: %s: %s\n", p.name.c_str(), folder.problem.c_str());
    }
    bool any = false;
    std::vector<fs::path> links;
    if (folder.dir) {
      for (const LessonFiles& l : pupil_own_files(*folder.dir, c.catalogue, c.shipped, &links)) {
        if (l.files.empty()) continue;
        any = true;
        html << "<h3>" << escaped(l.lesson) << "</h3>\n<div class=\"grid\">\n";
        for (const std::string& name : l.files) file(p, l, name);
        html << "</div>\n";
      }
    }
    say_links(c, "gallery", links);
    left_out += static_cast<int>(links.size());
    if (!any) html << "<p>Нет работ.</p>\n";
    html << "</section>\n";
  }
};

}  // namespace

int make_gallery(const ClassContext& c, const fs::path& dest) {
  const auto pupils = open_pupils(c, "gallery");
  if (!pupils || !open_destination(c, dest, "gallery")) return kToolCannotRun;
  // A private work folder: a fixed name in /tmp could be planted beforehand.
  std::string work = (fs::temp_directory_path() / "parta-gallery-XXXXXX").string();
  if (::mkdtemp(work.data()) == nullptr) {
    std::fprintf(c.err, "parta: gallery: нет временной папки\n");
    return kToolCannotRun;
  }
  Gallery g{c, dest, work, {}};
  g.pupils = &*pupils;
  g.html << kHead;
  for (const Pupil& p : c.pupils) g.pupil_section(p);
  g.html << "</body>\n</html>\n";
  std::error_code ec;
  fs::remove_all(g.work, ec);
  std::ofstream out(dest / "index.html", std::ios::binary | std::ios::trunc);
  out << g.html.str();
  out.close();
  if (!out) {
    std::fprintf(c.err, "parta: gallery: cannot write %s\n", (dest / "index.html").c_str());
    return kToolCannotRun;
  }
  std::fprintf(c.out, "%s: %zu pupils, pictures: %d%s\n", (dest / "index.html").c_str(),
               c.pupils.size(), g.pictures,
               g.left_out ? (", " + std::to_string(g.left_out) + " left out").c_str() : "");
  return g.left_out ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
