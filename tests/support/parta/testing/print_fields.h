// Prints the case of a parameterised test field by field, so a failing case
// shows its values instead of a dump of its bytes:
//
//   struct LineCase { const char* name; int x1, y1, x2, y2; };
//   PARTA_PRINTS_FIELDS(LineCase)  // {"Steep", 0, 0, 3, 9}
//
// The case must be an aggregate of up to 16 fields without C arrays (their
// elements would count as fields); the macro goes in the case's namespace,
// where GoogleTest looks for a PrintTo.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace parta::testing::fields {

// Converts to any field type; only used unevaluated, to count the fields.
struct AnyField {
  template <class T>
  operator T() const;  // NOLINT: implicit on purpose
};

template <class T, std::size_t... I>
constexpr bool InitializableFrom(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyField{})...}; };
}

template <class T, std::size_t N = 0>
constexpr std::size_t Count() {
  if constexpr (N > 16 || !InitializableFrom<T>(std::make_index_sequence<N + 1>{}))
    return N;
  else
    return Count<T, N + 1>();
}

template <class T>
void PrintOne(const T& value, std::ostream* os);

// A text in quotes with every byte outside printable ASCII as \xNN: a test
// listing cuts long values at a byte count, and a cut must never split a
// UTF-8 character.
inline void PrintText(std::string_view text, std::ostream* os) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *os << '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      *os << '\\' << ch;
    } else if (ch == '\n') {
      *os << "\\n";
    } else if (ch == '\r') {
      *os << "\\r";
    } else if (byte >= 0x20 && byte < 0x7F) {
      *os << ch;
    } else {
      *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
  }
  *os << '"';
}

template <class... F>
void PrintAll(std::ostream* os, const F&... f) {
  *os << '{';
  const char* separator = "";
  ((*os << separator, PrintOne(f, os), separator = ", "), ...);
  *os << '}';
}

template <class T>
void PrintAggregate(const T& c, std::ostream* os);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class T>
struct IsFunction<std::function<T>> : std::true_type {};

template <class T>
concept Container = requires(const T& c) {
  c.begin();
  c.end();
}
&&!std::is_convertible_v<T, std::string_view>;

// Texts escaped to ASCII, enums and bytes as their numbers, the pieces of containers, optionals and
// nested cases one by one (GoogleTest would dump their bytes), the rest as GoogleTest prints it.
template <class T>
void PrintOne(const T& value, std::ostream* os) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (value)
      PrintText(value, os);
    else
      *os << "nullptr";
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    PrintText(value, os);
  } else if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char>) {
    *os << +value;  // bytes as numbers, not characters
  } else if constexpr (std::is_enum_v<T>) {
    *os << +static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (IsFunction<T>::value) {
    *os << (value ? "<function>" : "<no function>");
  } else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
    *os << (value ? "<function>" : "<no function>");
  } else if constexpr (IsOptional<T>::value) {
    if (value)
      PrintOne(*value, os);
    else
      *os << "nullopt";
  } else if constexpr (Container<T>) {
    *os << '{';
    const char* separator = "";
    for (const auto& item : value) {
      *os << separator;
      PrintOne(item, os);
      separator = ", ";
    }
    *os << '}';
  } else if constexpr (std::is_class_v<T> && std::is_aggregate_v<T>) {
    PrintAggregate(value, os);
  } else {
    *os << ::testing::PrintToString(value);
  }
}

template <class T>
void PrintAggregate(const T& c, std::ostream* os) {
  constexpr std::size_t n = Count<T>();
  static_assert(n >= 1 && n <= 16, "PrintFields: 1 to 16 fields");
  // clang-format off
  if constexpr (n == 1) { const auto& [a] = c; PrintAll(os, a); }
  else if constexpr (n == 2) { const auto& [a, b] = c; PrintAll(os, a, b); }
  else if constexpr (n == 3) { const auto& [a, b, d] = c; PrintAll(os, a, b, d); }
  else if constexpr (n == 4) { const auto& [a, b, d, e] = c; PrintAll(os, a, b, d, e); }
  else if constexpr (n == 5) { const auto& [a, b, d, e, f] = c; PrintAll(os, a, b, d, e, f); }
  else if constexpr (n == 6) { const auto& [a, b, d, e, f, g] = c; PrintAll(os, a, b, d, e, f, g); }
  else if constexpr (n == 7) { const auto& [a, b, d, e, f, g, h] = c; PrintAll(os, a, b, d, e, f, g, h); }
  else if constexpr (n == 8) { const auto& [a, b, d, e, f, g, h, i] = c; PrintAll(os, a, b, d, e, f, g, h, i); }
  else if constexpr (n == 9) { const auto& [a, b, d, e, f, g, h, i, j] = c; PrintAll(os, a, b, d, e, f, g, h, i, j); }
  else if constexpr (n == 10) { const auto& [a, b, d, e, f, g, h, i, j, k] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k); }
  else if constexpr (n == 11) { const auto& [a, b, d, e, f, g, h, i, j, k, l] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l); }
  else if constexpr (n == 12) { const auto& [a, b, d, e, f, g, h, i, j, k, l, m] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l, m); }
  else if constexpr (n == 13) { const auto& [a, b, d, e, f, g, h, i, j, k, l, m, o] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l, m, o); }
  else if constexpr (n == 14) { const auto& [a, b, d, e, f, g, h, i, j, k, l, m, o, p] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l, m, o, p); }
  else if constexpr (n == 15) { const auto& [a, b, d, e, f, g, h, i, j, k, l, m, o, p, q] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l, m, o, p, q); }
  else { const auto& [a, b, d, e, f, g, h, i, j, k, l, m, o, p, q, r] = c; PrintAll(os, a, b, d, e, f, g, h, i, j, k, l, m, o, p, q, r); }
  // clang-format on
}

}  // namespace parta::testing::fields

namespace parta::testing {

template <class T>
void PrintFields(const T& c, std::ostream* os) {
  static_assert(std::is_aggregate_v<T>, "PrintFields: the case must be an aggregate");
  fields::PrintAggregate(c, os);
}

}  // namespace parta::testing

// A PrintTo for the case type, in the namespace the macro is used in.
#define PARTA_PRINTS_FIELDS(Case)                                         \
  [[maybe_unused]] inline void PrintTo(const Case& c, std::ostream* os) { \
    ::parta::testing::PrintFields(c, os);                                 \
  }
