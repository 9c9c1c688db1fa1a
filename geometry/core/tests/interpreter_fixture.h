// An interpreter on a recording drawing, with a few named objects defined.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "parta/cp866.h"
#include "parta/geometry/interpreter.h"
#include "recording_drawing.h"

namespace parta::geometry::testing {

class InterpreterFixture : public ::testing::Test {
 protected:
  RecordingDrawing drawing;
  double next_random = 0.5;
  Interpreter interpreter{drawing, RandomSource{nullptr, [this] { return next_random; }}};

  void SetUp() override { interpreter.StartRun(); }

  // A statement written in UTF-8, run as the CP866 line it stands for.
  StatementResult Run(std::string_view utf8) { return interpreter.Execute(to_cp866(utf8)); }

  // Statements that must succeed; the drawing starts empty afterwards.
  void Define(std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
      const StatementResult r = Run(line);
      ASSERT_EQ(r.error, ErrorCode::None) << line;
    }
    drawing.calls.clear();
  }

  // The objects most cases use.
  void DefineCommon() {
    Define({"A = точка (10, 20)", "B = точка (30, 40)", "C = точка (100, 20)", "S = отрезок (A, B)",
            "T = треугольник (A, B, C)", "O = окружность (A, 40)", "L = прямая ((0, 0), (10, 10))",
            "AB = точка (5, 5)", "N = длина ((0, 0), (3, 4))", "V = угол ((9, 0), (0, 0), (0, 9))",
            "W = угол ((9, 0), (0, 0), (9, 1))"});
  }
};

}  // namespace parta::geometry::testing
