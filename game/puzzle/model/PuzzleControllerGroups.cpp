// PuzzleController: keeping the piece lists in step with the groups.
#include <algorithm>

#include "game/puzzle/model/PieceInfo.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

namespace {

bool IsLoose(const PuzzlePiece* piece, const engine::Transform& root) {
    return piece && piece->transform && piece->transform->parent() == &root;
}

}  // namespace

void PuzzleController::UpdateUngroupedPiecesList() {
    const engine::Transform& root = RootTransform();
    // Ids outside the piece list are left alone: they name no piece that could have joined.
    std::erase_if(ungroupedPieces, [&](std::int32_t id) {
        const PuzzlePiece* p = PieceAt(id);
        return p && !IsLoose(p, root);
    });
}

void PuzzleController::DropJoinedFromUngroupedList() {
    // A join puts only loose pieces that took part in it into a group; every other id of the
    // list keeps its standing, so only these are looked at again.
    if (!_piecesInSpriteGrid) {
        UpdateUngroupedPiecesList();
        return;
    }
    const engine::Transform& root = RootTransform();
    // Ids are indexes here (see Prepare), so the piece's own id is its index.
    auto mark = [&](const PuzzlePiece& p) {
        const PieceInfo* info = p.transform ? p.transform->object().get_component<PieceInfo>() : nullptr;
        if (info && PieceAt(info->pieceId) == &p) MarkTouched(info->pieceId);
    };
    if (const PuzzlePiece* held = PieceAt(currentPiece)) mark(*held);
    for (const PuzzlePiece* p : overlappedPieces) mark(*p);
    const std::size_t count = pieces.size();
    std::erase_if(ungroupedPieces, [&](std::int32_t id) {
        return static_cast<std::size_t>(id) < count && _touches[static_cast<std::size_t>(id)] != 0 &&
               !IsLoose(PieceAt(id), root);
    });
    ClearTouched();
}

void PuzzleController::CreateUngroupedPiecesList() {
    const engine::Transform& root = RootTransform();
    ungroupedPieces.clear();
    for (std::int32_t id : movedPieces)
        if (IsLoose(PieceAt(id), root)) ungroupedPieces.push_back(id);
}

void PuzzleController::TryToClampAllGroups() {
    if (!enablePiecesGroups) return;
    const engine::Transform& root = RootTransform();
    overlappedPieces.clear();
    // Joins made for earlier ids already count: bounds are read as each candidate is tested.
    for (std::size_t i = 0; i < movedPieces.size(); ++i) {
        const std::int32_t a = movedPieces[i];
        PuzzlePiece* pieceA = PieceAt(a);
        if (!pieceA || !pieceA->transform || !pieceA->renderer) continue;
        const bool aLoose = IsLoose(pieceA, root);
        const engine::Transform* aParent = pieceA->transform->parent();
        for (std::int32_t id : movedPieces) {
            if (id == a) continue;
            PuzzlePiece* candidate = PieceAt(id);
            if (!candidate || !candidate->transform || !candidate->renderer) continue;
            if (!aLoose && candidate->transform->parent() == aParent) continue;
            // Sprites are flat and dropped pieces lie at different depths, so only x and y
            // can tell whether two pieces touch.
            if (pieceA->renderer->bounds().intersects_xy(candidate->renderer->bounds()))
                overlappedPieces.push_back(candidate);
        }
        for (std::size_t k = 0; k < overlappedPieces.size(); ++k)
            PuzzlePieceGroup::MergeGroupsOrPieces(*pieceA, *overlappedPieces[k], *this);
        overlappedPieces.clear();
    }
    CreateUngroupedPiecesList();
}
