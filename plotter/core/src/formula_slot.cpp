/*
 * Gives each formula slot its label and coordinate system from one constant table. Slot numbers
 * index it directly, so its order must match theirs; at() throws for a number out of range,
 * negative ones included.
 */
#include <array>

#include "parta/plotter/formula.h"

namespace parta::plotter {

namespace {

struct SlotInfo {
  std::string_view label;
  CoordinateSystem system;
};

constexpr std::array<SlotInfo, kSlotCount> kSlots = {{
    {"Y1", CoordinateSystem::Cartesian},
    {"Y2", CoordinateSystem::Cartesian},
    {"Y3", CoordinateSystem::Cartesian},
    {" R", CoordinateSystem::Polar},
    {"t1", CoordinateSystem::Parametric},
    {"t2", CoordinateSystem::Parametric},
    {" X", CoordinateSystem::Parametric},
    {" Y", CoordinateSystem::Parametric},
}};

}  // namespace

std::string_view SlotLabel(int slot) { return kSlots.at(static_cast<std::size_t>(slot)).label; }

CoordinateSystem SlotSystem(int slot) { return kSlots.at(static_cast<std::size_t>(slot)).system; }

}  // namespace parta::plotter
