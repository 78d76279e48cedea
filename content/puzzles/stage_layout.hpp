#pragma once
// Where the stage puzzles sit in the world and what the game camera must show of them.
//
// World units, 100 picture pixels per unit, the camera looking along +z. The game camera is
// orthographic and fitted to the 900 x 1600 design view, so at size 8 it shows 9 x 16 units:
//
//   y  9.5 +-----------------------+  top of the view
//      8.0 |   in-game labels      |
//      7.7 |  +-----------------+  |  picture 6.4 x 6.4, x 0..6.4, y 1.3..7.7,
//          |  |                 |  |  centred on the tutorial hand's board point (3.2, 4.5)
//      1.3 |  +-----------------+  |
//      1.0 | +-------------------+ |  scatter area 8.6 x 6.4 below the picture
//          | |                   | |  (every scattered piece lies wholly inside it)
//     -5.4 | +-------------------+ |
//     -5.5 |   banner strip        |
//     -6.5 +-----------------------+  bottom of the view
//         -1.3                   7.7
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"

namespace content::puzzles {

inline constexpr int kStageCount = 40;
inline constexpr float kPixelsPerUnit = 100.0f;

// ---- Camera (start pose of the game camera)
inline constexpr float kDesignViewWidth = 9.0f;
inline constexpr float kDesignViewHeight = 16.0f;
inline constexpr float kCameraOrthographicSize = 8.0f;
// Nearer than the held-piece depth (-289) by far more than any near clip plane.
inline constexpr engine::Vector3 kCameraPosition{3.2f, 1.5f, -300.0f};
// What that camera shows at the design aspect.
inline constexpr engine::Rect kViewRect{kCameraPosition.x - kDesignViewWidth / 2, kCameraPosition.y - kCameraOrthographicSize,
                                        kDesignViewWidth, 2 * kCameraOrthographicSize};
// Strips kept free of pieces: the banner placeholder at the bottom, the labels at the top.
inline constexpr float kBannerStripHeight = 1.0f;
inline constexpr float kLabelStripHeight = 1.5f;

// ---- Board
inline constexpr int kPicturePixels = 640;
inline constexpr engine::Rect kBoardRect{0.0f, 1.3f, kPicturePixels / kPixelsPerUnit, kPicturePixels / kPixelsPerUnit};
inline constexpr engine::Vector2 kBoardCenter{kBoardRect.x + kBoardRect.width / 2, kBoardRect.y + kBoardRect.height / 2};
// The puzzle root sits on the picture's top-left corner (the controller's top-left anchoring).
inline constexpr engine::Vector3 kPuzzleRootPosition{kBoardRect.x, kBoardRect.y + kBoardRect.height, 0.0f};
// The faint copy of the picture lies behind every piece, scattered ones included.
inline constexpr float kBackgroundDepth = 5.0f;

// ---- Scatter (bottom area only: beside the picture there is just 1.3 units of room)
// The scatter keeps a piece's pivot within [left, right - width] x [bottom + height, top], so
// with pivots on the top-left corner of each piece image the whole piece stays in the area.
inline constexpr float kScatterGap = 0.3f;  // between the picture and the area
inline constexpr engine::Vector3 kVerticalAreasSize{8.6f, 6.4f, 6.0f};
inline constexpr engine::Vector3 kVerticalAreaOffset{0.0f, kScatterGap, 1.0f};
inline constexpr engine::Rect kScatterArea{kBoardCenter.x + kVerticalAreaOffset.x - kVerticalAreasSize.x / 2,
                                           kBoardRect.y - kVerticalAreaOffset.y - kVerticalAreasSize.y,
                                           kVerticalAreasSize.x, kVerticalAreasSize.y};

// Everything a stage puzzle is built from besides its painting.
struct StageLayout {
    float pixelsPerUnit = kPixelsPerUnit;
    int picturePixels = kPicturePixels;
    engine::Vector3 rootPosition = kPuzzleRootPosition;
    float backgroundDepth = kBackgroundDepth;
    bool decomposeToBottom = true;
    engine::Vector3 verticalAreasSize = kVerticalAreasSize;
    engine::Vector3 verticalAreaOffset = kVerticalAreaOffset;
    // Tabs, blanks and merged cells of every stage follow from this.
    std::uint64_t seed = 0x5EEDC0FFEEull;
    // Largest distance, in picture pixels, of the collider outline from the traced one.
    float colliderTolerancePixels = 1.25f;
};

// ---- Stage table
// Pieces of stage index 0..39 (3 for stages 1-3 up to 11 for stages 35-40).
int piece_amount(int stage_index);
// Painting shown by stage index i: i mod 20 + 1.
int paint_id(int stage_index);
// Unique object name of the stage's puzzle root, the prefix of its saved keys:
// "Stage01_SpringMeadow" ... "Stage40_CherryBlossomRiver".
std::string stage_name(int stage_index);

}  // namespace content::puzzles
