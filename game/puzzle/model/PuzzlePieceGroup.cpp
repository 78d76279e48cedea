/*
 * Joins pieces that fit into a group object whose children they become. MergeGroupsOrPieces
 * resolves both pieces to their sides, a side being a group or a loose piece, and tries pairs with
 * TryClampPieces, which tests the fit and, on success, moves the first side into place. Only then
 * are members added and RecalculateCenterAndTransformGroup run, since it takes the poses as they
 * stand. Groups hold pointers to piece records, so those records must keep their addresses.
 */
#include "game/puzzle/model/PuzzlePieceGroup.hpp"

#include <cmath>

#include "engine/scene/scene.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kMemberDepth = -0.0001f;

PuzzlePieceGroup* GroupOf(SceneObject* o) { return o ? o->get_component<PuzzlePieceGroup>() : nullptr; }

SceneObject* SideOf(const PuzzlePiece& piece) {
    return piece.transform ? PuzzlePieceGroup::GetGroupObjectIfPossible(&piece.transform->object()) : nullptr;
}

// Without a renderer the transform is read unchecked, so callers must have tested it first.
Vector3 BoundsCenter(const PuzzlePiece& piece) {
    return piece.renderer ? piece.renderer->bounds().center : piece.transform->position();
}

}  // namespace

void PuzzlePieceGroup::on_create() {
    thisTransform = &transform();
    puzzlePieces.clear();
}

SceneObject* PuzzlePieceGroup::GetGroupObjectIfPossible(SceneObject* _pieceOrGroupObject) {
    if (!_pieceOrGroupObject) return nullptr;
    if (_pieceOrGroupObject->get_component<PuzzlePieceGroup>()) return _pieceOrGroupObject;
    Transform* parent = _pieceOrGroupObject->transform().parent();
    if (parent && parent->object().get_component<PuzzlePieceGroup>()) return &parent->object();
    return _pieceOrGroupObject;
}

// On success the whole side of p1 has been turned and shifted while p2's stays put; on failure the
// pose is as before, so callers can try pair after pair.
bool PuzzlePieceGroup::TryClampPieces(PuzzlePiece& p1, PuzzlePiece& p2, PuzzleController& controller) {
    if (!p1.transform || !p2.transform) return false;

    // Turned alike, within the tolerance (equal passes).
    const float e = (p1.transform->rotation() * p2.transform->rotation().inverse()).z_angle();
    // Wraps the difference into -180 to 180, so nearly equal turns compare as close: for e = 350,
    // repeat gives 10; for e = 10 it gives 350, which becomes -10.
    float t = engine::repeat(-e, 360.0f);
    if (t > 180.0f) t -= 360.0f;
    if (std::fabs(t) > controller.allowedRotation) return false;

    // Side neighbours of the solved picture only; diagonal ones fail the last condition.
    const float dx = p1.startPosition.x - p2.startPosition.x;
    const float dy = p1.startPosition.y - p2.startPosition.y;
    // With 2 by 2 pieces and a groupingDistance of 0.5 the limit is 2.2: a side neighbour at (2,
    // 0) passes, a piece two places away at (4, 0) fails here, and a diagonal one at (2, 2) fails
    // below.
    if (std::fabs(dx) > 1.1f * ((p1.size.x + p2.size.x) * 0.5f)) return false;
    if (std::fabs(dy) > 1.1f * ((p1.size.y + p2.size.y) * 0.5f)) return false;
    if (!(std::fabs(dx) <= controller.groupingDistance || std::fabs(dy) <= controller.groupingDistance)) return false;

    const Vector3 c1 = BoundsCenter(p1);
    const Vector3 c2 = BoundsCenter(p2);
    SceneObject* o1 = SideOf(p1);
    SceneObject* o2 = SideOf(p2);
    Transform& t1 = o1->transform();
    Transform& t2 = o2->transform();
    const Quaternion rememberedRotation = t1.local_rotation();
    t1.set_local_rotation(t2.local_rotation());

    // The solved offset, turned with the moving side.
    const float a = p1.transform->euler_angles().z;
    // For a solved offset of (2, 0) and a turn of 90 degrees this gives (0, 2).
    const Vector3 expected = Quaternion::angle_axis(a, Vector3::forward()) * Vector3{dx, dy, 0};

    const float ox = (c1.x - c2.x) - expected.x;
    const float oy = (c1.y - c2.y) - expected.y;
    if (std::sqrt(ox * ox + oy * oy) > controller.groupingDistance) {
        t1.set_local_rotation(rememberedRotation);
        return false;
    }

    // Read after the turn, because turning a group shifts the members that lie off its origin.
    const Vector3 w1 = p1.transform->position();
    const Vector3 w2 = p2.transform->position();
    // With (2, 0) expected and (2.3, -0.1) found, the side shifts by (-0.3, 0.1); its depth stays.
    t1.set_local_position(t1.local_position() +
                          Vector3{expected.x - (w1.x - w2.x), expected.y - (w1.y - w2.y), 0});
    return true;
}

bool PuzzlePieceGroup::MergeGroupsOrPieces(PuzzlePiece& _puzzlePiece1, PuzzlePiece& _puzzlePiece2,
                                           PuzzleController& _puzzleController) {
    SceneObject* o1 = SideOf(_puzzlePiece1);
    SceneObject* o2 = SideOf(_puzzlePiece2);
    if (!o1 || !o2 || o1 == o2) return false;
    PuzzlePieceGroup* g1 = GroupOf(o1);
    PuzzlePieceGroup* g2 = GroupOf(o2);

    if (!g1 && !g2) {
        if (!TryClampPieces(_puzzlePiece1, _puzzlePiece2, _puzzleController)) return false;
        SceneObject& groupObject =
            _puzzleController.scene().create_object(GroupObjectName, &_puzzleController.transform());
        auto& group = groupObject.add_component<PuzzlePieceGroup>();
        group.AddNewPiece(_puzzlePiece1);
        group.AddNewPiece(_puzzlePiece2);
        group.RecalculateCenterAndTransformGroup();
        return true;
    }

    if (g1 && g2) {
        // Group 1 moves into register and takes over group 2's members.
        for (PuzzlePiece* a : g1->puzzlePieces) {
            for (PuzzlePiece* b : g2->puzzlePieces) {
                if (!TryClampPieces(*a, *b, _puzzleController)) continue;
                // Appending to group 1 may invalidate the outer loop's iterators, so this path
                // must return without another iteration.
                for (PuzzlePiece* m : g2->puzzlePieces) g1->AddNewPiece(*m);
                g1->RecalculateCenterAndTransformGroup();
                // Destroyed last, once the recalculation has moved its members under group 1.
                _puzzleController.scene().destroy(g2->object());
                return true;
            }
        }
        return false;
    }

    // One side is loose: the loose piece always moves, whichever side was dragged.
    PuzzlePieceGroup* group = g1 ? g1 : g2;
    PuzzlePiece& loose = g1 ? _puzzlePiece2 : _puzzlePiece1;
    for (PuzzlePiece* m : group->puzzlePieces) {
        // The loose piece goes first because TryClampPieces moves the side of its first argument.
        if (!TryClampPieces(loose, *m, _puzzleController)) continue;
        group->AddNewPiece(loose);
        group->RecalculateCenterAndTransformGroup();
        return true;
    }
    return false;
}

void PuzzlePieceGroup::AddNewPiece(PuzzlePiece& puzzlePiece) {
    // The first member sets the group's rotation; later ones were already turned to match by
    // TryClampPieces.
    if (puzzlePieces.empty() && puzzlePiece.transform)
        thisTransform->set_local_rotation(puzzlePiece.transform->local_rotation());
    puzzlePieces.push_back(&puzzlePiece);
}

void PuzzlePieceGroup::RecalculateCenterAndTransformGroup() {
    if (puzzlePieces.empty()) return;
    // Members wait under the group's parent while the group moves, so they keep their
    // world pose (and never leave the puzzle's tree, which would re-run their enabling).
    Transform* holder = thisTransform->parent();
    Vector3 sum{};
    for (PuzzlePiece* m : puzzlePieces) {
        if (!m->transform) continue;
        sum += BoundsCenter(*m);
        m->transform->set_parent(holder, true);
    }
    thisTransform->set_position(sum / static_cast<float>(puzzlePieces.size()));
    for (PuzzlePiece* m : puzzlePieces) {
        if (!m->transform) continue;
        Transform& t = *m->transform;
        t.set_parent(thisTransform, true);
        // Members end up exactly aligned with the group, which lets TryClampPieces line up two
        // sides by copying one rotation.
        t.set_local_rotation(Quaternion::identity());
        const Vector3 lp = t.local_position();
        t.set_local_position({lp.x, lp.y, kMemberDepth});
    }
}
