// PuzzleController: the per-frame piece handling driven by the pointer.
#include <algorithm>

#include "engine/app/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/services/services.hpp"
#include "engine/tween/tween.hpp"
#include "game/flow/SettingManager.hpp"
#include "game/flow/screens/FingerGuide.hpp"
#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kPickUpDelay = 0.1f;
constexpr float kDepthStep = 1.2f;
constexpr float kRotateStepInterval = 0.25f;
constexpr float kGaugeTweenTime = 0.4f;
constexpr float kHitTestDistance = 100.0f;

float Now() { return engine::time().time(); }

engine::Bounds BoundsOf(const PuzzlePiece& piece) {
    if (piece.renderer) return piece.renderer->bounds();
    return engine::Bounds(piece.transform ? piece.transform->position() : Vector3{}, Vector3{});
}

}  // namespace

std::int32_t PuzzleController::GetPointedPieceId() const {
    // The ray test has no effect of its own, so it is skipped in frames without a press.
    if (!engine::input().pointer_down()) return -1;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return -1;
    const engine::Vector2 screen = engine::input().pointer_position();
    const engine::Ray ray = camera->screen_point_to_ray({screen.x, screen.y, 0});
    const engine::RaycastHit2D hit =
        engine::Physics2D::raycast(ray.origin.xy(), ray.direction.xy(), kHitTestDistance);
    if (!hit) return -1;
    const PieceInfo* info = hit.collider->object().get_component<PieceInfo>();
    return info ? info->pieceId : -1;
}

PuzzleState PuzzleController::ProcessPuzzle(Vector3 _pointerPosition, bool _dragInput, float _rotationDirection) {
    // 1. A complete puzzle takes no more input.
    if (IsAssembled()) return PuzzleState::PuzzleAssembled;

    float px = _pointerPosition.x;
    float py = _pointerPosition.y;
    float r = _rotationDirection;
    bool input = _dragInput || r != 0;
    state = PuzzleState::None;

    if (input && currentPiece < 0) {
        // 3. Pick-up. A press too soon after the previous pick-up or swap is lost.
        if (Now() < grabTime + kPickUpDelay) return PuzzleState::None;
        currentPiece = GetPointedPieceId();
        PuzzlePiece* picked = PieceAt(currentPiece);
        // An id of no record of this puzzle (another puzzle's piece) picks nothing.
        if (!picked || !picked->transform) {
            currentPiece = -1;
        } else {
            engine::SceneObject* pieceObject = &picked->transform->object();
            if (!enablePiecesGroups) {
                currentObject = pieceObject;
            } else {
                currentObject = PuzzlePieceGroup::GetGroupObjectIfPossible(pieceObject);
                currentGroup = currentObject->get_component<PuzzlePieceGroup>();
            }
            currentObjectTransform = &currentObject->transform();
            _groupHeld = enablePiecesGroups && currentGroup;
            if (_groupHeld) {
                pieceCenterOffset = Vector3{};
            } else if (centerDraggedPiece) {
                pieceCenterOffset = Vector3(picked->GetPieceCenterOffset());
            } else {
                const Vector3 w = picked->transform->position();
                pieceCenterOffset = {px - w.x, py - w.y, 0};
            }
            if (!changeOnlyRotation && !swapPuzzleMode) dragOffsetZ += kDepthStep;
            state = PuzzleState::DragPiece;
            grabTime = Now();
        }
    } else if (swapPuzzleMode && engine::input().pointer_down()) {
        // 4. Swap: a press on a second piece exchanges the places of the two.
        swapPiece = GetPointedPieceId();
        PuzzlePiece* selected = PieceAt(currentPiece);
        PuzzlePiece* other = PieceAt(swapPiece);
        if (other && swapPiece != currentPiece && selected && selected->transform && other->transform) {
            const Vector3 a = selected->transform->local_position();
            const Vector3 b = other->transform->local_position();
            MovePiece(currentPiece, b, true, 0.5f * movementTime);
            MovePiece(swapPiece, a, true, 0.5f * movementTime);
            currentObject = nullptr;
            currentPiece = -1;
            swapPiece = -1;
            grabTime = Now();
            return PuzzleState::DropPiece;
        }
        swapPiece = -1;
    }

    // 5. Nothing held. A held object needs its piece too: a reset or a load while holding
    // drops the piece id and leaves the object behind.
    PuzzlePiece* held = PieceAt(currentPiece);
    Transform* heldTransform = currentObjectTransform.get();
    if (!currentObject || !held || !held->transform || !heldTransform) {
        // An object that no longer exists is let go, so the next press can pick again.
        if (!currentObject) currentPiece = -1;
        return PuzzleState::None;
    }

    // 6. Tap-to-carry: the press that picked up ends within the delay, then a press drops.
    if (alternativeDragging) input = Now() <= grabTime + kPickUpDelay ? true : !input;

    // 7. On a touch screen the object shows above the finger.
    if (engine::input().touch_count() >= 1) {
        py += BoundsOf(*held).size().y * mobileDragOffsetY;
    } else if (changeOnlyRotation) {
        r = 1;
    }

    // 8. Drag at the held depth.
    const bool moves = !changeOnlyRotation && !swapPuzzleMode;
    if (moves) {
        heldTransform->set_position(
            {px - pieceCenterOffset.x, py - pieceCenterOffset.y, static_cast<float>(minPieceDepth)});
    }

    // 9. Turning, continuous or in steps.
    if (r != 0 && randomizeRotation && (!gradualRotation || Now() > timeToRotate)) {
        const Vector3 c = BoundsOf(*held).center;
        const float angle = gradualRotation ? rotationSpeed : r * rotationSpeed * engine::time().delta_time();
        heldTransform->rotate_around(c, Vector3::forward(), angle);
        timeToRotate = Now() + kRotateStepInterval;
        if (!_groupHeld) pieceCenterOffset = Vector3(held->GetPieceCenterOffset());
        state = PuzzleState::RotatePiece;
    }

    // 10. Still held.
    if (input) return state;

    // 11. Drop depth: every drop lies a little nearer than the one before.
    if (moves) {
        const Vector3 p = heldTransform->position();
        heldTransform->set_position({p.x, p.y, -0.5f * dragOffsetZ});
    }

    // 12. Joins with what the dropped object touches.
    if (enablePiecesGroups && !swapPuzzleMode) {
        PuzzlePieceGroup* group = _groupHeld ? currentGroup.get() : nullptr;
        const Transform* groupTransform = group ? &group->transform() : nullptr;
        // Nothing moves while the candidates are gathered, so the dropped side's boxes are read once.
        std::vector<engine::Bounds> dropped;
        if (_groupHeld) {
            if (group)
                for (const PuzzlePiece* m : group->puzzlePieces) dropped.push_back(BoundsOf(*m));
        } else {
            dropped.push_back(BoundsOf(*held));
        }
        GatherOverlaps(dropped, groupTransform);
        bool joined = false;
        // Every candidate is tried, also after a join.
        for (std::size_t k = 0; k < overlappedPieces.size(); ++k)
            joined = PuzzlePieceGroup::MergeGroupsOrPieces(*held, *overlappedPieces[k], *this) || joined;
        if (joined) {
            DropJoinedFromUngroupedList();
            state = PuzzleState::DropPiece;
        }
        overlappedPieces.clear();

        if (_groupHeld && group) {
            const PuzzlePiece* first = group->puzzlePieces.empty() ? nullptr : group->puzzlePieces.front();
            const bool placed = invertedRules || (first && IsPieceInPlace(*first, allowedDistance, allowedRotation));
            if (placed) {
                // The group dissolves: its members go home one by one.
                Transform& root = RootTransform();
                const std::vector<PuzzlePiece*> members = group->puzzlePieces;
                for (PuzzlePiece* m : members) {
                    if (m->transform) m->transform->set_parent(&root, true);
                    const std::int32_t id = GetPieceId(*m);
                    if (invertedRules) {
                        std::erase(movedPieces, id);
                    } else {
                        ReturnPiece(id, movementTime);
                    }
                }
                scene().destroy(group->object());
                state = PuzzleState::ReturnPiece;
            } else {
                state = PuzzleState::DropPiece;
            }
        }
    }

    // 13. A single piece: pulse, count and the tutorial hand.
    if (!_groupHeld && !swapPuzzleMode) {
        engine::Services::haptics().play(engine::HapticPreset::LightImpact);
        const bool placed = invertedRules || IsPieceInPlace(currentPiece, allowedDistance, allowedRotation);
        if (!placed) {
            if (held->isEmbedded) ++_temporaryRemainPiece;
            held->isEmbedded = false;
            state = PuzzleState::DropPiece;
        } else {
            if (!held->isEmbedded) --_temporaryRemainPiece;
            held->isEmbedded = true;
            if (invertedRules) {
                std::erase(movedPieces, currentPiece);
            } else {
                ReturnPieceToSolvedPlace(currentPiece, movementTime);
            }
            state = PuzzleState::ReturnPiece;
            if (_temporaryRemainPiece == 0) movedPieces.clear();
        }

        if (_previouseRemainCount >= 1) {
            StartGaugeTween();
            _previouseRemainCount = _temporaryRemainPiece;
        }

        if (!SettingManager::IsTutorialCompleted.value()) {
            if (FingerGuide* guide = FingerGuide::Instance()) {
                guide->GuideTween.complete();
                guide->TutorialComplete();
            }
        }
    }

    // 14. Released; in swap mode the selection stays until a swap.
    if (!swapPuzzleMode) {
        currentObject = nullptr;
        currentPiece = -1;
    }
    return state;
}

void PuzzleController::GatherOverlaps(const std::vector<engine::Bounds>& dropped, const Transform* heldGroup) {
    // Without the grid every moved piece's box is read; with it only the touched ones are
    // marked, and the walk below reads a mark per id.
    if (_piecesInSpriteGrid && _touches.size() == pieces.size()) {
        engine::SpriteRegistry& sprites = engine::SpriteRegistry::of(scene());
        for (const engine::Bounds& b : dropped)
            sprites.for_each_touching_xy(scene(), b, [&](engine::SpriteRenderer& r) {
                const PieceInfo* info = r.object().get_component<PieceInfo>();
                const PuzzlePiece* p = info ? PieceAt(info->pieceId) : nullptr;
                if (!p || p->renderer.get() != &r) return;  // not a piece of this puzzle
                if (_touches[static_cast<std::size_t>(info->pieceId)]++ == 0) _touched.push_back(info->pieceId);
            });
        if (_touched.empty()) return;
    }
    auto touches = [&](std::int32_t id, const PuzzlePiece& candidate) -> int {
        if (_piecesInSpriteGrid) return _touches[static_cast<std::size_t>(id)];
        const engine::Bounds cb = BoundsOf(candidate);
        return static_cast<int>(std::count_if(dropped.begin(), dropped.end(),
                                              [&](const engine::Bounds& b) { return b.intersects_xy(cb); }));
    };
    const std::size_t count = pieces.size();
    for (const std::int32_t id : movedPieces) {
        // An untouched id costs one read of its mark.
        if (_piecesInSpriteGrid && (static_cast<std::size_t>(id) >= count || _touches[static_cast<std::size_t>(id)] == 0))
            continue;
        if (id == currentPiece) continue;
        PuzzlePiece* candidate = PieceAt(id);
        if (!candidate || !candidate->transform) continue;
        if (_groupHeld && candidate->transform->parent() == heldGroup) continue;
        // Sprites are flat and drops lie at ever new depths: only x and y tell a touch.
        // A candidate stands here once for each member of a held group it touches.
        for (int k = touches(id, *candidate); k > 0; --k) overlappedPieces.push_back(candidate);
    }
    for (const std::int32_t id : _touched) _touches[static_cast<std::size_t>(id)] = 0;
    _touched.clear();
}

void PuzzleController::ReturnPieceToSolvedPlace(std::int32_t id, float time) {
    PuzzlePiece* piece = PieceAt(id);
    Transform* parent = piece && piece->transform ? piece->transform->parent() : nullptr;
    Transform& root = RootTransform();
    if (!parent || parent == &root) {
        ReturnPiece(id, time);
        return;
    }
    // Just joined to a group: its solved place is in the root's frame (where the in-place
    // test looked), so the glide aims at its x and y there, within the group. The piece keeps
    // the group's depth and turn, as every member does.
    Vector3 target = parent->inverse_transform_point(root.transform_point(piece->startPosition));
    target.z = piece->transform->local_position().z;
    MovePiece(id, target, true, time);
    piece->Assemble();
    std::erase(ungroupedPieces, id);
}

void PuzzleController::StartGaugeTween() {
    const float pieceCount = static_cast<float>(pieces.size());
    engine::Ref<engine::Image> gauge = _remainGauge;
    engine::tweens::value(
        static_cast<float>(_previouseRemainCount), static_cast<float>(_temporaryRemainPiece), kGaugeTweenTime,
        [gauge, pieceCount](float v) {
            if (engine::Image* image = gauge.get()) image->set_fill_amount(1.0f - v / pieceCount);
        },
        this)
        .set_ease(engine::Ease::InOutSine)
        .set_loops(1, engine::LoopType::Restart);
}
