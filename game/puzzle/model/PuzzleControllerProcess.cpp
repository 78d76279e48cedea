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

// Only a frame without input lets go, so what a press picks up follows the pointer, and
// turns, for as long as the press lasts.
PuzzleState PuzzleController::ProcessPuzzle(Vector3 _pointerPosition, bool _dragInput, float _rotationDirection) {
    // A complete puzzle takes no more input.
    if (IsAssembled()) return PuzzleState::PuzzleAssembled;

    bool input = _dragInput || _rotationDirection != 0;
    state = PuzzleState::None;

    if (input && currentPiece < 0) {
        // A press too soon after the previous pick-up or swap is lost.
        if (Now() < grabTime + kPickUpDelay) return PuzzleState::None;
        PickPiece(_pointerPosition);
    } else if (swapPuzzleMode && engine::input().pointer_down()) {
        if (SwapWithPointedPiece()) return PuzzleState::DropPiece;
    }

    // A held object needs its piece too: a reset or a load while holding drops the piece id
    // and leaves the object behind.
    PuzzlePiece* held = PieceAt(currentPiece);
    Transform* heldTransform = currentObjectTransform.get();
    if (!currentObject || !held || !held->transform || !heldTransform) {
        // An object that no longer exists is let go, so the next press can pick again.
        if (!currentObject) currentPiece = -1;
        return PuzzleState::None;
    }

    // Tap-to-carry: the press that picked up ends within the delay, then a press drops.
    if (alternativeDragging) input = Now() <= grabTime + kPickUpDelay ? true : !input;

    const bool touch = engine::input().touch_count() >= 1;
    DragHeld(*held, *heldTransform, _pointerPosition, touch);
    // With a mouse there is no second finger to turn with: a puzzle of turns only turns the
    // held object all the time.
    TurnHeld(*held, *heldTransform, !touch && changeOnlyRotation ? 1.0f : _rotationDirection);

    if (input) return state;
    DropHeld(*held, *heldTransform);
    return state;
}

void PuzzleController::PickPiece(Vector3 pointer) {
    currentPiece = GetPointedPieceId();
    PuzzlePiece* picked = PieceAt(currentPiece);
    // An id of no record of this puzzle (another puzzle's piece) picks nothing.
    if (!picked || !picked->transform) {
        currentPiece = -1;
        return;
    }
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
        pieceCenterOffset = {pointer.x - w.x, pointer.y - w.y, 0};
    }
    // Held objects are lifted one step nearer each time, so the newest lies on top once dropped.
    if (DragsHeldObject()) dragOffsetZ += kDepthStep;
    state = PuzzleState::DragPiece;
    grabTime = Now();
}

bool PuzzleController::SwapWithPointedPiece() {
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
        // The swap counts as a pick-up: the next press waits out the delay.
        grabTime = Now();
        return true;
    }
    swapPiece = -1;
    return false;
}

void PuzzleController::DragHeld(const PuzzlePiece& held, Transform& heldTransform, Vector3 pointer, bool touch) {
    if (!DragsHeldObject()) return;
    // On a touch screen the object shows above the finger, which would hide it.
    const float y = touch ? pointer.y + BoundsOf(held).size().y * mobileDragOffsetY : pointer.y;
    heldTransform.set_position({pointer.x - pieceCenterOffset.x, y - pieceCenterOffset.y, static_cast<float>(minPieceDepth)});
}

void PuzzleController::TurnHeld(const PuzzlePiece& held, Transform& heldTransform, float direction) {
    if (direction == 0 || !randomizeRotation) return;
    // Stepped turning, a fixed angle a step, waits between the steps.
    if (gradualRotation && Now() <= timeToRotate) return;
    const Vector3 c = BoundsOf(held).center;
    const float angle = gradualRotation ? rotationSpeed : direction * rotationSpeed * engine::time().delta_time();
    heldTransform.rotate_around(c, Vector3::forward(), angle);
    timeToRotate = Now() + kRotateStepInterval;
    // The turn moved the picture around the pivot; the pointer keeps holding its centre.
    if (!_groupHeld) pieceCenterOffset = Vector3(held.GetPieceCenterOffset());
    state = PuzzleState::RotatePiece;
}

void PuzzleController::DropHeld(PuzzlePiece& held, Transform& heldTransform) {
    // Every drop lies a little nearer than the one before, so the last dropped shows on top.
    if (DragsHeldObject()) {
        const Vector3 p = heldTransform.position();
        heldTransform.set_position({p.x, p.y, -0.5f * dragOffsetZ});
    }
    if (enablePiecesGroups && !swapPuzzleMode) JoinDropped(held);
    if (!_groupHeld && !swapPuzzleMode) CountDroppedPiece(held);
    // In swap mode the selection stays until a swap.
    if (!swapPuzzleMode) {
        currentObject = nullptr;
        currentPiece = -1;
    }
}

void PuzzleController::JoinDropped(PuzzlePiece& held) {
    PuzzlePieceGroup* group = _groupHeld ? currentGroup.get() : nullptr;
    const Transform* groupTransform = group ? &group->transform() : nullptr;
    // Nothing moves while the candidates are gathered, so the dropped side's boxes are read once.
    std::vector<engine::Bounds> dropped;
    if (_groupHeld) {
        if (group)
            for (const PuzzlePiece* m : group->puzzlePieces) dropped.push_back(BoundsOf(*m));
    } else {
        dropped.push_back(BoundsOf(held));
    }
    GatherOverlaps(dropped, groupTransform);
    bool joined = false;
    // Every candidate is tried, also after a join.
    for (std::size_t k = 0; k < overlappedPieces.size(); ++k)
        joined = PuzzlePieceGroup::MergeGroupsOrPieces(held, *overlappedPieces[k], *this) || joined;
    if (joined) {
        DropJoinedFromUngroupedList();
        state = PuzzleState::DropPiece;
    }
    overlappedPieces.clear();
    if (_groupHeld && group) SettleDroppedGroup(*group);
}

void PuzzleController::SettleDroppedGroup(PuzzlePieceGroup& group) {
    // A group is in place when its first member is: the members keep their places to each other.
    const PuzzlePiece* first = group.puzzlePieces.empty() ? nullptr : group.puzzlePieces.front();
    const bool placed = invertedRules || (first && IsPieceInPlace(*first, allowedDistance, allowedRotation));
    if (!placed) {
        state = PuzzleState::DropPiece;
        return;
    }
    // The group dissolves: its members go home one by one.
    Transform& root = RootTransform();
    const std::vector<PuzzlePiece*> members = group.puzzlePieces;
    for (PuzzlePiece* m : members) {
        if (m->transform) m->transform->set_parent(&root, true);
        const std::int32_t id = GetPieceId(*m);
        if (invertedRules) {
            std::erase(movedPieces, id);
        } else {
            ReturnPiece(id, movementTime);
        }
    }
    scene().destroy(group.object());
    state = PuzzleState::ReturnPiece;
}

void PuzzleController::CountDroppedPiece(PuzzlePiece& held) {
    engine::Services::haptics().play(engine::HapticPreset::LightImpact);
    const bool placed = invertedRules || IsPieceInPlace(currentPiece, allowedDistance, allowedRotation);
    // A piece counts once however often it is put in place or taken out again.
    if (!placed) {
        if (held.isEmbedded) ++_temporaryRemainPiece;
        held.isEmbedded = false;
        state = PuzzleState::DropPiece;
    } else {
        if (!held.isEmbedded) --_temporaryRemainPiece;
        held.isEmbedded = true;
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

    // The first drop of the first run is the tutorial's end, placed or not.
    if (!SettingManager::IsTutorialCompleted.value()) {
        if (FingerGuide* guide = FingerGuide::Instance()) {
            guide->GuideTween.complete();
            guide->TutorialComplete();
        }
    }
}

void PuzzleController::GatherOverlaps(const std::vector<engine::Bounds>& dropped, const Transform* heldGroup) {
    // Without the grid every moved piece's box is read; with it only the touched ones are
    // marked, and the walk below reads a mark per id.
    if (_piecesInSpriteGrid) {
        engine::SpriteRegistry& sprites = engine::SpriteRegistry::of(scene());
        for (const engine::Bounds& b : dropped)
            sprites.for_each_touching_xy(scene(), b, [&](engine::SpriteRenderer& r) {
                const PieceInfo* info = r.object().get_component<PieceInfo>();
                const PuzzlePiece* p = info ? PieceAt(info->pieceId) : nullptr;
                if (!p || p->renderer.get() != &r) return;  // not a piece of this puzzle
                MarkTouched(info->pieceId);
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
    ClearTouched();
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
