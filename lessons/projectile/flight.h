// One throw in vacuum: its parameters, the flight state shared by all throws
// of a run, and the trajectory as screen points.
#pragma once

#include <cstdint>
#include <vector>

namespace parta::projectile {

struct ThrowParameters {
  std::uint8_t speed = 100;  // metres per second, 1 to 100
  std::uint8_t angle = 45;   // degrees, 5 to 85
  std::uint8_t height = 0;   // metres, 0 to 50
};

// Grows with every throw and is never reset, so later throws keep the scale.
struct FlightState {
  double hmax = 0;   // highest peak so far, metres
  double lmax = 0;   // longest range so far, metres
  double sx = 0;     // horizontal scale part, metres per step, fixed by the first throw
  double scale = 0;  // metres per step; 0 until the first throw
};

struct ScreenPoint {
  int x, y;
  bool operator==(const ScreenPoint&) const = default;
};

constexpr int kGroundRow = 168;
constexpr int kStartColumn = 16;

// Updates the flight state for the throw and returns the points it draws.
std::vector<ScreenPoint> TrajectoryPoints(const ThrowParameters& p, FlightState& flight);

// Computes the throw and plots its points in colour 1.
void SimulateThrow(const ThrowParameters& p, FlightState& flight);

}  // namespace parta::projectile
