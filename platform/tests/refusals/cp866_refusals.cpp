// Texts the CP866 type must refuse at compile time. Each case is compiled on
// its own (-DREFUSE_name) and must fail; with no case the file compiles, so a
// failure is the type's and not the harness's.
#include <string>

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"

namespace {

[[maybe_unused]] void Cases() {
  using namespace parta;
  const std::string bytes = "abc";
  crt::Write("ASCII passes");
  crt::Write(Cp866View::FromBytes(bytes));
#if defined(REFUSE_utf8_literal)
  crt::Write("Выход");
#elif defined(REFUSE_std_string)
  crt::Write(bytes);
#elif defined(REFUSE_string_view_name)
  dos::Exists(std::string_view("A.DAT"));
#elif defined(REFUSE_text_as_string)
  const std::string s = "Выход"_cp;
#elif defined(REFUSE_text_as_utf8)
  graph::OutTextXY(0, 0, to_utf8("Выход"_cp));
#elif defined(REFUSE_string_as_text)
  const Cp866Text t = bytes;
#endif
}

}  // namespace
