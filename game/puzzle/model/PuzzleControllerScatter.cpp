// PuzzleController: scattering the pieces for play, shuffling, and sending pieces home.
#include <algorithm>
#include <chrono>

#include "engine/core/random.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/FingerGuide.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

using engine::Random;
using engine::Vector3;

namespace {


// The values go into the plain int list of enabled sides in DecomposePuzzle. Left and Right read
// the horizontal area settings, Top and Bottom the vertical ones.
enum Area : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// A null filter selects every id, while an empty one selects none. The filter may be movedPieces
// itself, which DecomposePuzzle appends to as it loops, so the search takes begin and end afresh
// on each call and no iterator outlives a push_back.
bool Selected(const std::vector<std::int32_t>* filter, std::int32_t id) {
    return !filter || std::find(filter->begin(), filter->end(), id) != filter->end();
}

}  // namespace

std::int32_t PuzzleController::LocalClockMillisecond() {
    // Local time differs from the system clock by whole minutes, so the milliseconds agree.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
}

// Turns about the centre of the drawn picture, not the pivot, so the transform's position can
// change along with its angle. The angle is drawn before the transform is checked, so a piece
// without one still uses up its random draw.
void PuzzleController::TurnPieceRandomly(PuzzlePiece& piece) {
    float angle = 0;
    if (gradualRotation) {
        // The fraction is cut off only for counting the steps. A rotationSpeed of 90 gives 360 /
        // 90 = 4 choices: 0, 90, 180 or 270 degrees. A speed below 1 becomes 0 and leaves the
        // piece unturned.
        const int whole = static_cast<int>(rotationSpeed);
        // A step of 0, or one past a full turn, leaves no step to choose.
        if (whole > 0 && whole <= 360) angle = rotationSpeed * static_cast<float>(Random::range(0, 360 / whole));
    } else {
        angle = rotationSpeed * Random::rotation().z;
    }
    if (!piece.transform) return;
    const Vector3 c = piece.renderer ? piece.renderer->bounds().center : piece.transform->position();
    piece.transform->rotate_around(c, Vector3::forward(), angle);
}

// Rotation-only mode wins over swap mode, and the scatter into areas runs only when neither is set
// and at least one side is enabled.
void PuzzleController::DecomposePuzzle(bool _allowForUnassembled, const std::vector<std::int32_t>* _filterList) {
    if (!IsAssembled() && !_allowForUnassembled) return;

    // All draws below follow this one seed, so a clockMillisecond that returns a fixed value
    // repeats them.
    Random::seed(clockMillisecond ? clockMillisecond() : LocalClockMillisecond());

    std::vector<int> areas;
    if (decomposeToLeft) areas.push_back(Left);
    if (decomposeToRight) areas.push_back(Right);
    if (decomposeToTop) areas.push_back(Top);
    if (decomposeToBottom) areas.push_back(Bottom);

    const std::int32_t n = static_cast<std::int32_t>(pieces.size());
    const Vector3 bMin = puzzleBounds.min();
    const Vector3 bMax = puzzleBounds.max();
    const Vector3 c = puzzleBounds.center;
    const Vector3 hS = horizontalAreasSize, hO = horizontalAreaOffset;
    const Vector3 vS = verticalAreasSize, vO = verticalAreaOffset;

    if (changeOnlyRotation) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (!Selected(_filterList, i)) continue;
            movedPieces.push_back(i);
            if (randomizeRotation) TurnPieceRandomly(pieces[static_cast<std::size_t>(i)]);
        }
    } else if (swapPuzzleMode) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (!Selected(_filterList, i)) continue;
            // The partner comes from all pieces, filtered or not, and may be i itself. Then the
            // swap changes nothing, the id is listed twice and the piece is turned twice.
            const std::int32_t j = Random::range(0, n);
            movedPieces.push_back(i);
            movedPieces.push_back(j);
            PuzzlePiece& a = pieces[static_cast<std::size_t>(i)];
            PuzzlePiece& b = pieces[static_cast<std::size_t>(j)];
            if (a.transform && b.transform) {
                const Vector3 pa = a.transform->local_position();
                a.transform->set_local_position(b.transform->local_position());
                b.transform->set_local_position(pa);
            }
            if (randomizeRotation) {
                TurnPieceRandomly(a);
                TurnPieceRandomly(b);
            }
        }
    } else if (!areas.empty()) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (!Selected(_filterList, i)) continue;
            PuzzlePiece& piece = pieces[static_cast<std::size_t>(i)];
            const Vector3 s = piece.size;
            const int area = areas[static_cast<std::size_t>(Random::range(0, static_cast<std::int32_t>(areas.size())))];
            const bool side = area == Left || area == Right;
            const float fi = static_cast<float>(i);

            float z;
            if (fullyIn3D) {
                const float S = side ? hS.z : vS.z;
                const float O = side ? hO.z : vO.z;
                z = Random::range(O + (c.z - S * 0.5f), O + (c.z + S * 0.5f));
            } else {
                // Together with the 0.3 per id added to the target below, pieces 0, 1 and 2 get
                // depths -0.001, 0.298 and 0.597, so no two share a plane.
                z = (-0.001f * fi) + (-0.001f);
            }

            float x, y;
            if (side) {
                // Offsets point away from the puzzle on both sides. With bounds from -5 to 5,
                // offset 1, area width 6 and piece width 2, Left draws x between -8 and -12, Right
                // between 6 and 11.
                x = area == Left ? Random::range((bMin.x - hO.x) - s.x, (bMin.x - hO.x) - hS.x)
                                 : Random::range(bMax.x + hO.x, ((bMax.x + hS.x) + hO.x) - s.x * 0.5f);
                y = Random::range(((c.y + hO.y) + hS.y * 0.5f) + s.y * 0.5f, ((c.y + hO.y) - hS.y * 0.5f) + s.y * 0.5f);
            } else {
                x = Random::range((c.x + vO.x) - vS.x * 0.5f, ((c.x + vO.x) + vS.x * 0.5f) - s.x);
                y = area == Top ? Random::range((bMax.y + vO.y) + s.y, (bMax.y + vO.y) + vS.y)
                                : Random::range(bMin.y - vO.y, ((bMin.y - vO.y) - vS.y) + s.y);
            }

            const Vector3 target{x, y, 0.3f * fi + z};
            piece.Disassemble();
            // The target is in world space, hence false; swaps and returns pass local positions
            // with true.
            MovePiece(i, target, false, movementTime * 0.5f);
            if (randomizeRotation) TurnPieceRandomly(piece);
            if (piece.transform && piece.transform->object().compare_tag(TutorialPieceTag) &&
                !SettingManager::IsTutorialCompleted.value()) {
                // The finger is placed from the target because the piece may still be gliding
                // there.
                if (FingerGuide* guide = FingerGuide::Instance())
                    guide->SetDefaultFingerPosition(target + Vector3{1.5f, 1.0f, 0});
            }
        }
    }

    if (enablePiecesGroups && ungroupedPieces.empty()) CreateUngroupedPiecesList();
}

// Lists every piece as moved without moving one. With invertedRules set, CountDroppedPiece takes
// any drop as placed, erases its id from movedPieces and leaves the piece where it lies.
void PuzzleController::NonrandomPuzzle() {
    if (!IsAssembled()) return;
    invertedRules = true;
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(pieces.size()); ++id) {
        movedPieces.push_back(id);
        ungroupedPieces.push_back(id);
    }
}

void PuzzleController::ShufflePuzzle() { DecomposePuzzle(true, enablePiecesGroups ? &ungroupedPieces : &movedPieces); }

void PuzzleController::ChangeHorizontalAreasSize(Vector3 _horizontalAreasSize) {
    // The new size and offset must be stored before the shuffle, which reads both.
    horizontalAreasSize = _horizontalAreasSize;
    if (autoHorizontalAreaOffset && !pieces.empty() && pieces.front().renderer) {
        const float width = pieces.front().renderer->bounds().size().x;
        horizontalAreaOffset = {width * 0.5f, 0, horizontalAreaOffset.z};
    }
    ShufflePuzzle();
}

// Does nothing when no piece is selected. The position takes the given time, but the rotation is
// set at once.
void PuzzleController::ReturnCurrentPiece(float _movementTime) {
    PuzzlePiece* piece = PieceAt(currentPiece);
    if (!piece) return;
    MovePiece(currentPiece, piece->startPosition, true, _movementTime);
    if (randomizeRotation && piece->transform) piece->transform->set_local_rotation(piece->startRotation);
}

void PuzzleController::ReturnAll(float _movementTime) {
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(pieces.size()); ++id)
        MovePiece(id, pieces[static_cast<std::size_t>(id)].startPosition, true, _movementTime);
}
