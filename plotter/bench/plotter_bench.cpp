// The plotter headless with its heaviest plots: three Cartesian functions
// with a variable Y range (each plot computes one and redraws all three), the
// polar curve, and the four parametric formulas with variable ranges, every
// sample polling the keyboard for Esc. Prints the time of one whole run and
// of the same run without the plots, so the difference is what the plots cost.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "parta/session.h"
#include "plotter.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCartesian[] = {
    "sin(x)*exp(-abs(x)/9)+sqr(x)/50",
    "y1*cos(x/3)-arctan(x)*2+ln(2+x)",
    "sqrt(abs(y1*y2))-xmod7+tg(x/9)",
};
constexpr const char* kPolar = "1+sin(t*5)/2+cos(t*3)^2/4-ln(2)";
constexpr const char* kParametric[] = {
    "sin(t*3)+cos(t*2)/2",
    "t1*exp(-t/9)+sqr(t1)/3",
    "cos(t*7)*(1+t2/2)-ctg(t+0.1)/99",
    "sin(t*5)*(2-t1)+sqrt(abs(t2))",
};

// With `plot` false every edit ends with Esc: the same screens, no plot.
std::string Script(bool plot) {
  const std::string end = plot ? "Enter " : "Esc ";
  const std::string let_run = "poll:1000 ";
  std::string s = "Enter Up Enter Right Esc ";  // Cartesian, variable scaling
  for (int f = 0; f < 3; ++f)
    s += "F" + std::to_string(f + 1) + " \"" + kCartesian[f] + "\" " + end + let_run;
  s += "Esc Right Enter Enter \"" + std::string(kPolar) + "\" " + end;
  s += "Esc Right Enter Up Enter Right Esc Down Enter ";  // parametric, variable scaling
  for (int row = 0; row < 4; ++row)
    s += "Enter \"" + std::string(kParametric[row]) + "\" " + end + "Down ";
  s += "Esc " + let_run + "Esc Esc";
  return s;
}

double SecondsPerRun(const std::string& keys, int runs, const fs::path& dir) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    parta::Session session(parta::Settings::headless(dir, keys), std::make_unique<parta::Host>());
    const parta::RunResult r = session.run(parta::plotter::program());
    if (r.exit_code != 0) std::fprintf(stderr, "run ended with exit code %d\n", r.exit_code);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / runs;
}

}  // namespace

// plotter-bench [RUNS] runs the two scripts RUNS times (20 by default);
// plotter-bench --script prints the script with the plots.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--script") {
    std::printf("%s\n", Script(true).c_str());
    return 0;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const fs::path dir = fs::temp_directory_path() / ("plotter-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const double with_plots = SecondsPerRun(Script(true), runs, dir);
  const double without = SecondsPerRun(Script(false), runs, dir);
  fs::remove_all(dir);
  std::printf("eight formulas, variable ranges, Esc polled at every sample (%d runs)\n", runs);
  std::printf("  whole run with the plots:    %8.3f ms\n", with_plots * 1e3);
  std::printf("  the same run without plots:  %8.3f ms\n", without * 1e3);
  std::printf("  the plots:                   %8.3f ms\n", (with_plots - without) * 1e3);
  return 0;
}
