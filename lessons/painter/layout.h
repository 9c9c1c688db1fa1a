// Where things are on the 320 x 200 screen.
#pragma once

namespace parta::painter {

// The tool column: a frame and eleven items stacked 18 pixels apart.
constexpr int kColumnRight = 29;
constexpr int kColumnBottom = 199;
constexpr int kItemCount = 11;
constexpr int kItemPitch = 18;
constexpr int kIconLeft = 3;
constexpr int kIconTop = 2;  // of item 0
constexpr int kIconWidth = 24;
constexpr int kIconHeight = 16;

// The drawing area; tools draw in coordinates relative to its top left.
constexpr int kAreaLeft = 34;
constexpr int kAreaTop = 3;
constexpr int kAreaRight = 309;
constexpr int kAreaBottom = 189;
constexpr int kAreaMaxX = kAreaRight - kAreaLeft;  // 275
constexpr int kAreaMaxY = kAreaBottom - kAreaTop;  // 186

// The prompt line of the file dialog.
constexpr int kPromptLeft = 50;
constexpr int kPromptTop = 191;
constexpr int kPromptRight = 314;
constexpr int kPromptBottom = 199;
constexpr int kPromptTextY = 192;
constexpr int kNameX = 204;

constexpr int kCharWidth = 8;
constexpr int kCharHeight = 8;

}  // namespace parta::painter
