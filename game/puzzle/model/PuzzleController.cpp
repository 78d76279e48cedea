/*
 * Turns the children of a puzzle root into piece records and answers, by piece id, where a piece
 * belongs and whether it is there. An id is an index into the piece list, so the order of the
 * root's children decides it. Prepare has to run before the id-based calls find anything: it
 * breaks up old groups, rebuilds the records and then measures them. Moves and returns then keep
 * the lists of moved and loose ids, which the test for a finished puzzle reads.
 */
#include "game/puzzle/model/PuzzleController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "game/puzzle/model/PieceInfo.hpp"

using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kNoPieceLine = "<color=red>WARNING</color>: No suitable piece for returning (all in place or grouped)";
constexpr const char* kNoPiecesWarning = "In some reason the amount of pieces is 0!";
}  // namespace

PuzzleController::PuzzleController() { RegisterInvokables(); }

PuzzleController::PuzzleController(const PuzzleController& o)
    : engine::Component(o),
      enablePositionSaving(o.enablePositionSaving),
      enablePiecesGroups(o.enablePiecesGroups),
      assembleInAnyPlace(o.assembleInAnyPlace),
      randomizeRotation(o.randomizeRotation),
      changeOnlyRotation(o.changeOnlyRotation),
      fullyIn3D(o.fullyIn3D),
      anchoring(o.anchoring),
      decomposeToLeft(o.decomposeToLeft),
      decomposeToRight(o.decomposeToRight),
      decomposeToTop(o.decomposeToTop),
      decomposeToBottom(o.decomposeToBottom),
      horizontalAreasSize(o.horizontalAreasSize),
      autoHorizontalAreaOffset(o.autoHorizontalAreaOffset),
      horizontalAreaOffset(o.horizontalAreaOffset),
      verticalAreasSize(o.verticalAreasSize),
      autoVerticalAreaOffset(o.autoVerticalAreaOffset),
      verticalAreaOffset(o.verticalAreaOffset),
      movementTime(o.movementTime),
      rotationSpeed(o.rotationSpeed),
      gradualRotation(o.gradualRotation),
      dragOffsetZ(o.dragOffsetZ),
      mobileDragOffsetY(o.mobileDragOffsetY),
      centerDraggedPiece(o.centerDraggedPiece),
      alternativeDragging(o.alternativeDragging),
      allowedDistance(o.allowedDistance),
      allowedRotation(o.allowedRotation),
      groupingDistance(o.groupingDistance),
      invertedRules(o.invertedRules),
      swapPuzzleMode(o.swapPuzzleMode),
      pieceMaterial_assembled(o.pieceMaterial_assembled) {
    // The registered callback captures this, so a copy needs one of its own that acts on the copy.
    RegisterInvokables();
}

void PuzzleController::RegisterInvokables() {
    register_invokable(RegroupMethod, [this] { TryToClampAllGroups(); });
}

void PuzzleController::on_enable() {
    // Replaces whatever value was set with the scene or copied, each time the component is
    // enabled.
    dragOffsetZ = 10;
    CountAllPiecesRemaining();
}

void PuzzleController::CountAllPiecesRemaining() {
    // Before Prepare (a freshly generated tree) the counters stay as they are.
    if (pieces.empty()) return;
    const auto count = static_cast<std::int32_t>(pieces.size());
    _previouseRemainCount = count;
    _temporaryRemainPiece = count;
}

void PuzzleController::on_start() {
    // The gauge is optional: without a tagged object, or an Image on it, the reference stays null
    // and MovePiece skips the drawing.
    engine::SceneObject* gauge = scene().find_with_tag(GaugeTag);
    _remainGauge = gauge ? gauge->get_component<engine::Image>() : nullptr;
}

// Falls back to the component's own transform until Prepare has set thisTransform.
Transform& PuzzleController::RootTransform() const { return thisTransform ? *thisTransform : transform(); }

PuzzlePiece* PuzzleController::PieceAt(std::int32_t id) {
    // An id of -1, which currentPiece holds while no piece is held, gives null here like any other
    // id outside the list.
    if (id < 0 || static_cast<std::size_t>(id) >= pieces.size()) return nullptr;
    return &pieces[static_cast<std::size_t>(id)];
}

const PuzzlePiece* PuzzleController::PieceAt(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= pieces.size()) return nullptr;
    return &pieces[static_cast<std::size_t>(id)];
}

void PuzzleController::Prepare() {
    if (invertedRules) enablePiecesGroups = false;
    // Set before DissolveGroups, which dereferences it.
    thisTransform = &transform();
    Transform& root = *thisTransform;
    const int childCount = root.child_count();

    if (!pieceMaterial_assembled && childCount > 0) {
        if (auto* r = root.child(0).object().get_component<engine::Renderer>())
            pieceMaterial_assembled = r->shared_material();
    }

    // With a background as child 0, s is 1 and piece 0 is child 1; without one, piece 0 is child
    // 0.
    const int s = childCount > 0 && root.child(0).object().compare_tag(BackgroundTag) ? 1 : 0;
    // Has to come before pieces is cleared, because the old records tell which id each former
    // group member goes back to.
    const bool dissolved = DissolveGroups(s);
    // Rebuilt whole, never grown, so every record keeps its address for its lifetime.
    pieces.clear();
    // The child count is read afresh, since dissolving groups puts their members back under the
    // root and makes childCount out of date.
    for (int i = 0; s + i < root.child_count(); ++i) pieces.emplace_back(root.child(s + i), pieceMaterial_assembled);
    // Formerly grouped pieces are loose now.
    if (dissolved) CreateUngroupedPiecesList();

    // Set for an empty list too, so no mark of an earlier list outlives it.
    _piecesInSpriteGrid = !pieces.empty();
    // One piece that fails the test turns the flag off for the whole puzzle, and
    // DropJoinedFromUngroupedList then checks every listed id instead of only the touched ones.
    for (std::size_t i = 0; i < pieces.size() && _piecesInSpriteGrid; ++i) {
        const PuzzlePiece& p = pieces[i];
        const auto* info = p.transform ? p.transform->object().get_component<PieceInfo>() : nullptr;
        _piecesInSpriteGrid = info && info->pieceId == static_cast<std::int32_t>(i) &&
                              dynamic_cast<const engine::SpriteRenderer*>(p.renderer.get()) != nullptr;
    }
    // One zero counter per id: MarkTouched indexes this without a range check, so its size must
    // follow the piece list.
    _touches.assign(pieces.size(), 0);

    // With no pieces, the bounds, the area offsets and the tag stay as they were.
    if (pieces.empty()) {
        engine::Log::warning(kNoPiecesWarning, &object());
        return;
    }

    CalculateBounds();
    const PuzzlePiece& first = pieces.front();
    const Vector3 firstSize = first.renderer ? first.renderer->bounds().size() : Vector3{};
    // Half the first piece's width replaces x, y becomes 0 and z is kept: a piece 2 wide gives an
    // x of 1.
    if (autoHorizontalAreaOffset) horizontalAreaOffset = {0.5f * firstSize.x, 0, horizontalAreaOffset.z};
    if (autoVerticalAreaOffset) verticalAreaOffset = {0, 0.5f * firstSize.y, verticalAreaOffset.z};
    object().set_tag(MainTag);
}

// Groups and the overlap list point at the records that a rebuild frees, and group objects
// among the root's children would be read as pieces: every group lets its members go back
// under the root, at the places their ids give, and leaves the tree at once.
bool PuzzleController::DissolveGroups(int firstPieceChild) {
    overlappedPieces.clear();
    Transform& root = *thisTransform;
    // Collected first, because the loop below changes the root's children.
    std::vector<Transform*> groups;
    for (Transform* child : root.children())
        if (child->object().get_component<PuzzlePieceGroup>()) groups.push_back(child);
    if (groups.empty()) return false;

    for (Transform* groupTransform : groups) {
        PuzzlePieceGroup* group = groupTransform->object().get_component<PuzzlePieceGroup>();
        group->puzzlePieces.clear();
        // A copy of the child list, as each set_parent takes a member out of the group while the
        // loop runs.
        const std::vector<Transform*> members = groupTransform->children();
        for (Transform* member : members) member->set_parent(&root, true);
        if (currentGroup.get() == group) {
            // A held group is let go; the next press picks the piece on its own.
            currentGroup = nullptr;
            currentObject = nullptr;
            currentObjectTransform = nullptr;
            currentPiece = -1;
            _groupHeld = false;
        }
        // A destroyed object may still be pending, so it is detached first; otherwise Prepare
        // could count it as a piece.
        groupTransform->set_parent(nullptr, true);
        scene().destroy(groupTransform->object());
    }
    // Ascending order matters: placing id 3 at child 4 behind a background leaves ids 0 to 2 where
    // they were put. On a first Prepare the list is empty and nothing moves.
    for (std::size_t id = 0; id < pieces.size(); ++id) {
        Transform* t = pieces[id].transform.get();
        if (t && t->parent() == &root) t->set_sibling_index(firstPieceChild + static_cast<int>(id));
    }
    return true;
}

void PuzzleController::CalculateBounds() {
    // A piece without a renderer counts as a point at its pivot.
    auto boundsOf = [](const PuzzlePiece& p) {
        if (p.renderer) return p.renderer->bounds();
        return engine::Bounds(p.transform ? p.transform->position() : Vector3{}, Vector3{});
    };
    if (pieces.empty()) return;
    // Starts as a point at the first piece's centre, so that neither the origin nor an earlier box
    // is included in the result.
    puzzleBounds = engine::Bounds(boundsOf(pieces.front()).center, Vector3{});
    for (const PuzzlePiece& p : pieces) puzzleBounds.encapsulate(boundsOf(p));
}

bool PuzzleController::IsPieceInPlace(std::int32_t _id, float _allowedDistance, float _allowedRotation) const {
    const PuzzlePiece* piece = PieceAt(_id);
    return piece && IsPieceInPlace(*piece, _allowedDistance, _allowedRotation);
}

bool PuzzleController::IsPieceInPlace(const PuzzlePiece& _piece, float _allowedDistance,
                                      float _allowedRotation) const {
    if (!_piece.transform) return false;
    // A grouped piece is still judged against the root's frame.
    const Vector3 p = _piece.transform->position();
    // startPosition is in the root's frame, so the target follows the root: with the root shifted
    // by 3 in x, a start x of 1 is looked for at world x 4.
    const Vector3 t = RootTransform().transform_point(_piece.startPosition);
    const float dx = p.x - t.x, dy = p.y - t.y, dz = p.z - t.z;
    if (fullyIn3D) {
        if (!(dx * dx + dy * dy + dz * dz < _allowedDistance * _allowedDistance)) return false;
    } else {
        // Depth is left out, as dropped pieces lie at different depths. The comparison is strict:
        // offsets of 3 and 4 make a distance of 5, which fails an allowance of 5.
        if (!(std::sqrt(dx * dx + dy * dy) < _allowedDistance)) return false;
    }
    if (!randomizeRotation) return true;
    // Quaternion z components, not angles: a full turn counts as unturned.
    const float qz = _piece.transform->local_rotation().z;
    // For a turn about z this component is the sine of half the angle. From an unturned start, 20
    // degrees gives 0.174 * 57.3, about 9.95, which still passes an allowance of 10.
    return std::fabs(qz - _piece.startRotation.z) * engine::kRad2Deg < _allowedRotation;
}

bool PuzzleController::IsAssembled() const {
    // Wherever it lies, the puzzle is done once no loose piece is left and exactly one live group
    // remains. Groups awaiting destruction are not counted, and any other number of groups leaves
    // the decision to movedPieces.
    if (assembleInAnyPlace && enablePiecesGroups && ungroupedPieces.empty()) {
        int groups = 0;
        for (PuzzlePieceGroup* g : object().get_components_in_children<PuzzlePieceGroup>())
            if (!g->object().destroy_pending()) ++groups;
        if (groups == 1) return true;
    }
    return movedPieces.empty();
}

void PuzzleController::MovePiece(std::int32_t _id, Vector3 _targetPosition, bool _useLocalSpace,
                                 float _movementTime) {
    PuzzlePiece* piece = PieceAt(_id);
    if (!piece) {
        engine::Log::info(kNoPieceLine, &object());
        return;
    }
    // Zero places the piece at once, a negative time stands for the movementTime setting, and a
    // positive one is used as given.
    if (_movementTime == 0) {
        if (piece->transform) {
            if (_useLocalSpace) {
                piece->transform->set_local_position(_targetPosition);
            } else {
                piece->transform->set_position(_targetPosition);
            }
        }
    } else {
        // Every animated move empties the gauge; the drop's tween draws it again.
        if (_remainGauge) _remainGauge->set_fill_amount(0);
        if (_movementTime < 0) _movementTime = movementTime;
        // The routine runs over later frames, but the lists below are updated now, so they can run
        // ahead of what is seen on screen.
        start_routine(piece->Move(_targetPosition, _useLocalSpace, _movementTime));
    }

    // Judged by the target, not by where the piece is at the moment.
    if (Vector3::approximately(_targetPosition, piece->startPosition)) {
        piece->Assemble();
        std::erase(ungroupedPieces, _id);
    } else if (std::find(movedPieces.begin(), movedPieces.end(), _id) == movedPieces.end()) {
        // Listed once however often it moves; a second entry would double the piece's chance in
        // ReturnPiece's random pick.
        movedPieces.push_back(_id);
    }
}

void PuzzleController::ReturnPiece(std::int32_t _id, float _movementTime) {
    if (_id >= 0 && static_cast<std::size_t>(_id) >= pieces.size()) return;
    if (_id < 0) {
        // With groups on, only loose pieces are drawn, so a random return never takes a piece out
        // of its group.
        const std::vector<std::int32_t>& list = enablePiecesGroups ? ungroupedPieces : movedPieces;
        if (list.empty()) return;
        _id = list[static_cast<std::size_t>(engine::Random::range(0, static_cast<std::int32_t>(list.size())))];
    }
    PuzzlePiece* piece = PieceAt(_id);
    // A stale id in a list (a damaged save) goes to MovePiece, which reports it.
    if (piece && randomizeRotation && piece->transform) piece->transform->set_local_rotation(piece->startRotation);
    // The zero target for a missing record is never used, because MovePiece stops at the same
    // failed look-up.
    MovePiece(_id, piece ? piece->startPosition : Vector3{}, true, _movementTime);
}

std::int32_t PuzzleController::GetPieceId(const PuzzlePiece& _piece) const {
    // Compares addresses, not contents, so a copy of a record gives -1.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (&pieces[i] == &_piece) return static_cast<std::int32_t>(i);
    return -1;
}

PuzzlePiece* PuzzleController::GetCurrentPiece() { return PieceAt(currentPiece); }
