// Session: one key script and one host for programs run one after another.
//
// Handoff file (PARTA_HANDOFF), written when a program that hands off (the
// menu) ends with exit code 1; text lines:
//   request=HEX      bytes at 0000:0510 (length byte, name, its zero), lower-case hex
//   program=NAME     the file name of the request, UTF-8
//   drive=C          the current drive letter
//   directory=PATH   the host directory made current
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "dos/print_command.h"
#include "keyboard/keyscript.h"
#include "machine/machine.h"
#include "machine/snapshot.h"
#include "parta/cp866.h"
#include "parta/start_request.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

// Far beyond any script a person writes; /dev/zero or a huge file must not
// take the memory of the machine.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

// What a printer command still at work when the suite ends is given.
constexpr std::chrono::milliseconds kPrintFinishWait{5000};

std::string read_script(const Settings& s) {
  if (s.key_text) return *s.key_text;
  if (!s.keys) return {};
  std::ifstream in(*s.keys, std::ios::binary);
  if (!in) throw std::invalid_argument("PARTA_KEYS: cannot read " + s.keys->string());
  std::string text;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
      throw std::invalid_argument("PARTA_KEYS: " + s.keys->string() + " is larger than 16 MB");
  }
  return text;
}

// The length byte, then the name's bytes through their terminating zero.
std::vector<std::uint8_t> read_request(const Machine& m) {
  std::vector<std::uint8_t> bytes;
  const auto& mem = m.low_memory;
  bytes.push_back(mem[start_request::kAddress]);
  for (std::size_t a = start_request::kAddress + 1; a < mem.size(); ++a) {
    bytes.push_back(mem[a]);
    if (mem[a] == 0) break;
  }
  return bytes;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

// Written beside the file and renamed into place, so a starter never reads
// half a request; false when it could not be written.
bool write_handoff(const fs::path& file, const RunResult& r) {
  const std::string name = start_request::FileName(r.request);
  const fs::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "request=" << hex(r.request) << '\n'
        << "program=" << to_utf8(Cp866View::FromBytes(name)) << '\n'
        << "drive=" << r.drive << '\n'
        << "directory=" << r.host_dir.string() << '\n';
    if (out.flush()) {
      out.close();
      std::error_code ec;
      fs::rename(temp, file, ec);
      if (!ec) return true;
    }
  }
  std::error_code ec;
  fs::remove(temp, ec);
  return false;
}

void take_front_snapshots(const Frame& frame, const Settings& settings, KeyScript& script) {
  while (const ScriptToken* t = script.peek()) {
    const Snap* s = std::get_if<Snap>(t);
    if (s == nullptr) break;
    const std::string name = s->name;
    script.pop();
    take_snapshot(frame, settings, name);
  }
}

// Whether a blocking key read may still come after the snapshot tokens at
// the front of the script: a key of the script, or any on a live keyboard.
bool read_follows(KeyScript& script, const Host& host) {
  if (host.live_keyboard()) return true;
  for (std::size_t i = 0; const ScriptToken* t = script.peek(i); ++i)
    if (std::holds_alternative<Key>(*t) || std::holds_alternative<Gesture>(*t)) return true;
  return false;
}

// Snapshot tokens the program did not reach belong to the next blocking key
// read, which may be the next program's (a notice after a stop, the menu
// after a lesson): they wait for it while one may come, and are taken now,
// of the screen as the program left it, only when none can.
void take_final_snapshots(Machine& m) {
  KeyScript& script = m.session.keys();
  if (!read_follows(script, m.session.host()))
    take_front_snapshots(m.frame, m.session.settings(), script);
  if (m.session.settings().snap_dir) take_snapshot(m, "end");
}

}  // namespace

Session::Session(Settings settings, std::unique_ptr<Host> host)
    : settings_(std::move(settings)),
      host_(std::move(host)),
      keys_(std::make_unique<KeyScript>(parse_key_script(read_script(settings_)))) {
  if (settings_.sound_log && !std::ofstream(*settings_.sound_log, std::ios::trunc))
    throw std::invalid_argument("PARTA_SOUND_LOG: cannot write " + settings_.sound_log->string());
}

// Snapshot tokens left for a read that never came: of the last screen. The
// printer commands still at work get a few seconds to finish their jobs.
Session::~Session() {
  take_front_snapshots(frame_, settings_, *keys_);
  if (print_spool_) {
    print_spool_->finish(kPrintFinishWait);
    deliver_print_reports(*this);
  }
}

PrintSpool& Session::print_spool() {
  if (!print_spool_) print_spool_ = std::make_unique<PrintSpool>();
  return *print_spool_;
}

RunResult Session::run(const ProgramInfo& program, const std::optional<StartPlace>& place) {
  Machine m(*this, program, place);
  MachineBinding bound(m);
  host_->begin_program(program.title);
  RunResult r;
  try {
    program.main();
  } catch (const ProgramExit& e) {
    r.exit_code = e.code;
  }
  take_final_snapshots(m);
  host_->present(m.frame);
  finish_printer(m.printer);
  deliver_print_reports(*this);

  r.request = read_request(m);
  r.drive = m.dos.drive;
  r.dos_dir = dos_current_dir(m.dos);
  r.host_dir = dos_current_host_dir(m.dos);
  r.frame = m.frame;
  r.stop_line = m.stop_line;
  if (program.writes_handoff && settings_.handoff) {
    // A request left from an earlier run must not be taken up (but a
    // directory of that name is no request of ours).
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(*settings_.handoff, ec)))
      fs::remove(*settings_.handoff, ec);
    if (r.exit_code == start_request::kExitStart && !write_handoff(*settings_.handoff, r)) {
      // No request reaches the starter, so this is no start.
      std::fprintf(stderr, "parta: cannot write the start request to %s\n",
                   settings_.handoff->string().c_str());
      r.exit_code = kExitNoStart;
    }
  }
  return r;
}

}  // namespace parta
