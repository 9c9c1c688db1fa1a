// The fatal error report: KACCESS.ERR, two screen lines, exit code 4
// (kExitFatalReport); the first line is also the stop's line the launcher shows.
//
// KACCESS.ERR is text, lines ended by CR LF, numbers in plain decimal:
//   Kodra Access Fatal Error generated at  H:M:S M/D/YYYY
//   (empty)
//   Error CODE[: TEXT]
//   (empty)
//   File: NAME          } only when a file name is known
//   Record: NUMBER      }
//   (empty)
//   Error occured in procedure/function NAME
//   As a result from a call to NAME      (only at call depth 3 and more)
#include <string>
#include <utility>

#include "engine_core.h"
#include "parta/crt.h"

namespace parta::cardfile {
namespace {

constexpr std::pair<std::uint16_t, std::string_view> kErrorTexts[] = {
    {1, "Invalid DOS function code"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {32, "File in use by another program"},
    {80, "File exists"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {160, "Printer not ready"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {1000, "Record size is greater than MaxDataRecSize"},
    {1001, "Record size is too small"},
    {1002, "Key length is greater than MaxKeyLen"},
    {1003, "Data File created with different record size"},
    {1004, "Index File created with different key or page size"},
    {1005, "Not enough memory for page stack"},
    {1006, "Damaged file: bad header"},
    {1007, "Damaged file: length is not a whole number of records"},
    {1008, "Damaged file: broken chain of free records"},
    {1009, "Damaged index: bad page"},
    {1010, "Damaged index: tree deeper than 8 levels"},
    {1011, "Index full: a ninth tree level would be needed"},
    {1012, "Record number out of range"},
    {1013, "File too long: no record numbers left"},
};

constexpr Cp866View kReportFile = "KACCESS.ERR";
constexpr std::string_view kCrLf = "\r\n";

std::string ReportText(std::uint16_t code, std::string_view prefixed, std::string_view file_name,
                       std::int32_t rec_no, int depth, const std::string& outer,
                       const std::string& inner) {
  const crt::Date date = crt::GetDate();
  const crt::Time time = crt::GetTime();
  std::string out = "Kodra Access Fatal Error generated at  ";
  out += std::to_string(time.hour) + ":" + std::to_string(time.minute) + ":" +
         std::to_string(time.second) + " " + std::to_string(date.month) + "/" +
         std::to_string(date.day) + "/" + std::to_string(date.year);
  out += kCrLf;
  out += kCrLf;
  out += "Error " + std::to_string(code);
  out += prefixed;
  out += kCrLf;
  out += kCrLf;
  if (!file_name.empty()) {
    out += "File: ";
    out += file_name;
    out += kCrLf;
    out += "Record: " + std::to_string(rec_no);
    out += kCrLf;
  }
  out += kCrLf;
  out += "Error occured in procedure/function " + (depth == 1 ? outer : inner);
  out += kCrLf;
  if (depth > 2) {
    out += "As a result from a call to " + outer;
    out += kCrLf;
  }
  return out;
}

// A report that cannot be written whole leaves no file that looks like one:
// an old report stays as it was (the platform replaces a file only when the
// new one is complete), a new one that failed is taken away again.
bool WriteReportFile(const std::string& text) {
  const bool existed = dos::Exists(kReportFile);
  dos::File report;
  if (report.Create(kReportFile) != 0) return false;
  const bool written = report.Write(text.data(), text.size()) == 0;
  const bool ok = report.Close() == 0 && written;
  if (!ok && !existed) dos::Erase(kReportFile);
  return ok;
}

}  // namespace

std::string_view ErrorText(std::uint16_t code) {
  for (const auto& [c, text] : kErrorTexts)
    if (c == code) return text;
  return {};
}

void EngineCore::FatalReport(std::string_view file_name, std::int32_t rec_no) {
  const std::string_view text = ErrorText(engine_error_);
  std::string prefixed;
  if (!text.empty()) prefixed = ": " + std::string(text);
  const std::string report = ReportText(engine_error_, prefixed, file_name.substr(0, 66), rec_no,
                                        call_depth_, outer_proc_, inner_proc_);
  const bool written = WriteReportFile(report);
  const Cp866Text line = Cp866Text::FromBytes(std::to_string(engine_error_) + prefixed);
  crt::WriteLn(line);
  crt::WriteLn(written ? Cp866View("See KACCESS.ERR for more information")
                       : Cp866View("Could not create error file KACCESS.ERR"));
  dos::StopProgram(kExitFatalReport, line);
}

void EngineCore::Check(const RecordFile& f, std::int32_t rec_no) {
  if (engine_error_ != 0) FatalReport(f.name, rec_no);
}

void EngineCore::Fail(const RecordFile& f, std::uint16_t code, std::int32_t rec_no) {
  engine_error_ = code;
  FatalReport(f.name, rec_no);
}

}  // namespace parta::cardfile
