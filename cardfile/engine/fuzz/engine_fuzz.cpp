// libFuzzer target: a damaged data or index file and a sequence of engine
// operations on it. Whatever the bytes, the engine and the checker must end
// either normally or through the fatal report, without crashing or looping.
//
// Input: byte 0 chooses the file kind (bit 0: data file; bits 1-2: key length
// 4, 15 or 30 and bit 3: duplicates, for an index). With bit 4 set, bytes 1-2
// give the length of a raw file image that follows and the rest are
// operations on it. Otherwise byte 1 counts the operations that build a sound
// file, byte 2 the pokes (2 bytes offset, 1 byte value) that then damage it,
// and the rest are operations on the damaged file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "parta/cardfile/checker.h"
#include "parta/cardfile/engine.h"
#include "parta/host.h"
#include "parta/session.h"

namespace {

namespace fs = std::filesystem;
using namespace parta::cardfile;

constexpr std::uint16_t kDataSize = 236;
constexpr int kKeyLengths[] = {4, 15, 30, 4};

struct Input {
  bool data_file = false;
  std::uint8_t key_length = 4;
  bool duplicates = false;
  std::span<const std::uint8_t> ops;
};

const Input* g_input = nullptr;

IndexSpec IndexOf(const Input& input) {
  return {"FUZZ.IX", input.key_length,
          input.duplicates ? Duplicates::kAllowed : Duplicates::kRefused};
}

// Reads the operation stream byte by byte; zeros past its end.
class OpStream {
 public:
  explicit OpStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool more() const { return at_ < bytes_.size(); }
  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::string key(int key_length) {
    const int n = byte() % (key_length + 3);
    std::string k;
    for (int i = 0; i < n; ++i) k += static_cast<char>(byte() % 4 ? 'A' + byte() % 4 : byte());
    return k;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void RunIndexOps(Engine& e, OpStream& ops, int count) {
  KeyIndex ix;
  e.OpenIndex(ix, IndexOf(*g_input));
  if (!e.ResultOK()) return;
  for (int n = 0; ops.more() && n < count; ++n) {
    std::int32_t rec = ops.byte();
    parta::Cp866Text key = parta::Cp866Text::FromBytes(ops.key(g_input->key_length));
    switch (ops.byte() % 8) {
      case 0:
        e.AddKey(ix, rec + 1, key);
        break;
      case 1:
        e.DeleteKey(ix, rec, key);
        break;
      case 2:
        e.FindKey(ix, rec, key);
        break;
      case 3:
        e.SearchKey(ix, rec, key);
        break;
      case 4:
        e.NextKey(ix, rec, key);
        break;
      case 5:
        e.PrevKey(ix, rec, key);
        break;
      case 6:
        e.RewindIndex(ix);
        break;
      default:
        e.FlushIndex(ix);
        break;
    }
  }
  e.CloseIndex(ix);
}

void RunDataOps(Engine& e, OpStream& ops, int count) {
  RecordFile f;
  e.OpenFile(f, "FUZZ.DAT", kDataSize);
  if (!e.ResultOK()) return;
  std::vector<std::uint8_t> record(kDataSize);
  for (int n = 0; ops.more() && n < count; ++n) {
    std::int32_t rec = ops.byte() % 64;
    switch (ops.byte() % 5) {
      case 0:
        record.assign(kDataSize, ops.byte());
        e.AddRec(f, rec, record);
        break;
      case 1:
        e.DeleteRec(f, rec);
        break;
      case 2:
        if (rec < e.TotalSlots(f)) e.GetRec(f, rec, record);
        break;
      case 3:
        if (rec < e.TotalSlots(f)) e.PutRec(f, rec, record);
        break;
      default:
        e.FlushFile(f);
        break;
    }
  }
  e.CloseFile(f);
}

// Any file may come: the checker only has to get through it, whatever it finds.
void CheckFile() {
  if (g_input->data_file)
    static_cast<void>(CheckFiles("FUZZ.DAT", kDataSize, {}));
  else
    static_cast<void>(CheckFiles("", 0, {{IndexOf(*g_input), {}}}));
}

void RunOps(OpStream& ops, int count, bool make) {
  Engine engine(kDataSize);
  engine.InitEngine();
  if (make) {
    if (g_input->data_file) {
      RecordFile f;
      engine.MakeFile(f, "FUZZ.DAT", kDataSize);
      engine.CloseFile(f);
    } else {
      KeyIndex ix;
      engine.MakeIndex(ix, IndexOf(*g_input));
      engine.CloseIndex(ix);
    }
  }
  if (g_input->data_file)
    RunDataOps(engine, ops, count);
  else
    RunIndexOps(engine, ops, count);
}

OpStream* g_ops = nullptr;
int g_count = 0;
bool g_make = false;

void RunPhase() {
  CheckFile();
  RunOps(*g_ops, g_count, g_make);
  CheckFile();
}

fs::path g_work_dir;

void RemoveWorkDir() {
  std::error_code ec;
  fs::remove_all(g_work_dir, ec);
}

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("engine-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    g_work_dir = d;
    std::atexit(RemoveWorkDir);  // libFuzzer ends with exit() when its time is up
    return d;
  }();
  return dir;
}

void Poke(const fs::path& file, OpStream& ops) {
  const int pokes = ops.byte() % 8;
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekg(0, std::ios::end);
  const auto length = static_cast<long>(io.tellg());
  for (int i = 0; i < pokes && length > 0; ++i) {
    const long at = (ops.byte() | ops.byte() << 8) % length;
    const char value = static_cast<char>(ops.byte());
    io.seekp(at);
    io.write(&value, 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Input input;
  input.data_file = data[0] & 1;
  input.key_length = static_cast<std::uint8_t>(kKeyLengths[(data[0] >> 1) & 3]);
  input.duplicates = data[0] & 8;
  const bool raw = data[0] & 16;
  const std::size_t image = raw ? std::min<std::size_t>(data[1] | data[2] << 8, size - 3) : 0;

  const fs::path& dir = WorkDir();
  const fs::path file = dir / (input.data_file ? "FUZZ.DAT" : "FUZZ.IX");
  fs::remove(dir / "KACCESS.ERR");
  fs::remove(dir / "FUZZ.DAT");
  fs::remove(dir / "FUZZ.IX");
  OpStream ops({data + 3 + image, size - 3 - image});
  parta::Session session(parta::Settings::headless(dir, ""), std::make_unique<parta::Host>());
  g_input = &input;
  g_ops = &ops;
  if (raw) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 3), static_cast<std::streamsize>(image));
  } else {
    g_count = data[1] * 4;
    g_make = true;
    session.run({"enginefuzz", "engine fuzz", RunPhase});
    Poke(file, ops);
  }
  g_count = 400;
  g_make = false;
  session.run({"enginefuzz", "engine fuzz", RunPhase});
  g_input = nullptr;
  g_ops = nullptr;
  return 0;
}
