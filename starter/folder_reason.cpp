/*
 * Builds the lines of a notice about a folder that cannot be used: a heading, the path, the reason
 * in Russian and closing text. An errno value is looked up in a table for its wording, and each
 * piece is then wrapped by characters, not bytes, because Cyrillic letters take two bytes in
 * UTF-8.
 */
#include "folder_reason.h"

#include <cerrno>
#include <cstring>

#include "notice.h"

namespace parta::starter {
namespace {

struct Reason {
  int error;
  const char* text;
};

// The codes a folder on a local disk or a class share gives.
constexpr Reason kReasons[] = {
    {EACCES, "нет прав доступа"},
    {EPERM, "операция не разрешена"},
    {ENOENT, "такой папки или файла нет"},
    {ENOTDIR, "часть пути — файл, а не папка"},
    {EISDIR, "это папка, а не файл"},
    {EROFS, "диск только для чтения"},
    {ENOSPC, "на диске нет места"},
    {EDQUOT, "исчерпана квота на диске"},
    {ELOOP, "это символическая ссылка: через неё Парта ничего не открывает"},
    {EEXIST, "такой файл уже есть"},
    {ENAMETOOLONG, "слишком длинное имя"},
    {EIO, "ошибка ввода-вывода"},
    {ENOTEMPTY, "папка не пуста"},
    {EBUSY, "файл занят"},
    {ESTALE, "общий диск отключён (устаревший дескриптор)"},
    {ENOTCONN, "общий диск не подключён"},
    {EHOSTDOWN, "сервер общего диска недоступен"},
    {ETIMEDOUT, "сервер общего диска не отвечает"},
    {EMFILE, "открыто слишком много файлов"},
    {EXDEV, "папки на разных дисках"},
};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
// character.
std::size_t utf8_chars(const std::string& s) {
  std::size_t n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// A code outside the table still gets a text, with the system's own wording in the brackets.
std::string russian_reason(int error) {
  for (const Reason& r : kReasons)
    if (r.error == error) return r.text;
  return std::string("ошибка системы (") + std::strerror(error) + ")";
}

// Width is counted in characters while break_at is a byte offset into line. A line is cut after
// its last slash or blank, which stays at its end; without one it is cut at full width. With width
// 5, "ab cdef" gives "ab " and "cdef".
std::vector<std::string> wrap_text(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t chars = 0, break_at = std::string::npos;  // after the last '/' or blank
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the character, so none is split between lines. Any other
    // byte counts as one, so the loop moves forward even on malformed text.
    if (b >= 0xF0) {
      len = 4;
    } else if (b >= 0xE0) {
      len = 3;
    } else if (b >= 0xC0) {
      len = 2;
    }
    // Tested before the next character is added, so text of exactly width characters stays on one
    // line.
    if (chars == width) {
      std::string rest;
      if (break_at != std::string::npos && break_at > 0) {
        rest = line.substr(break_at);
        line.resize(break_at);
      }
      lines.push_back(line);
      line = rest;
      chars = utf8_chars(line);
      // The carried-over rest lies behind the last break, so it holds no slash or blank to break
      // at.
      break_at = std::string::npos;
    }
    line += text.substr(i, len);
    ++chars;
    if (text[i] == '/' || text[i] == ' ') break_at = line.size();
    i += len;
  }
  // Empty text still gives one empty line, so a caller can use "" in closing as a spacer.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// Each piece is wrapped on its own and so starts on a new line. A long path breaks after its
// slashes where it can.
std::vector<std::string> folder_notice(const std::string& heading,
                                       const std::filesystem::path& path, int error,
                                       const std::vector<std::string>& closing) {
  std::vector<std::string> utf8 = wrap_text(heading, kNoticeWidth);
  for (std::string& l : wrap_text(path.string(), kNoticeWidth)) utf8.push_back(std::move(l));
  for (std::string& l : wrap_text("Причина: " + russian_reason(error), kNoticeWidth))
    utf8.push_back(std::move(l));
  for (const std::string& c : closing)
    for (std::string& l : wrap_text(c, kNoticeWidth)) utf8.push_back(std::move(l));
  return utf8;
}

}  // namespace parta::starter
