// PuzzleController: keeping piece positions in the preference store between launches.
//
// Two texts per puzzle, K being the caller's key:
//   K               ids of the pieces in place, each followed by "|"          e.g. 0|3|4|
//   K + "_Positions" per moved piece id/x/y/z/rotZ| with world position and z angle
//                   e.g. 2/-3.5/1.25/0.299/90|
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/preference_store.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

using engine::Vector3;

namespace {

constexpr float kRegroupDelay = 0.1f;

std::string PositionsKey(const std::string& key) { return key + PuzzleController::PositionsSuffix; }

// Calls fn for every part before each '|'; text after the last '|' is not an entry.
template <class Fn>
void ForEachEntry(std::string_view text, char separator, Fn&& fn) {
    std::size_t start = 0;
    for (std::size_t bar = text.find(separator); bar != std::string_view::npos; bar = text.find(separator, start)) {
        fn(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// Every field of the part, the last one included.
std::vector<std::string_view> SplitFields(std::string_view part, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = part.find(separator, start);
        fields.push_back(part.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return fields;
}

}  // namespace

void PuzzleController::SaveProgress(const std::string& _saveKey) const {
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    const std::size_t n = pieces.size();
    std::vector<bool> moved(n, false);
    for (const std::int32_t id : movedPieces)
        if (id >= 0 && static_cast<std::size_t>(id) < n) moved[static_cast<std::size_t>(id)] = true;

    std::string inPlace;
    for (std::size_t id = 0; id < n; ++id) {
        if (moved[id]) continue;
        inPlace += std::to_string(id);
        inPlace += '|';
    }
    store.set_string(_saveKey, inPlace);

    if (!enablePositionSaving) return;
    std::string positions;
    for (const std::int32_t id : movedPieces) {
        const PuzzlePiece* piece = PieceAt(id);
        if (!piece || !piece->transform) continue;
        const Vector3 p = piece->transform->position();
        const float rotZ = piece->transform->euler_angles().z;
        positions += std::to_string(id);
        for (const float v : {p.x, p.y, p.z, rotZ}) {
            positions += '/';
            positions += engine::format_g7(v);
        }
        positions += '|';
    }
    store.set_string(PositionsKey(_saveKey), positions);
}

void PuzzleController::LoadProgress(const std::string& _saveKey) {
    try {
        engine::PreferenceStore& store = engine::PreferenceStore::instance();
        if (!store.has_key(_saveKey)) {
            engine::Log::info("No saved data found for: <i>" + _saveKey + "</i>", &object());
            return;
        }

        // A negative id would make ReturnPiece pick a random piece, so only ids of records count.
        const std::string inPlace = store.get_string(_saveKey);
        ForEachEntry(inPlace, '|', [this](std::string_view part) {
            const auto id = engine::parse_int(part);
            if (id && PieceAt(*id)) ReturnPiece(*id, 0);
        });

        const std::string positionsKey = PositionsKey(_saveKey);
        if (!enablePositionSaving || !store.has_key(positionsKey)) return;

        const std::string positions = store.get_string(positionsKey);
        ForEachEntry(positions, '|', [this](std::string_view part) {
            const std::vector<std::string_view> fields = SplitFields(part, '/');
            if (fields.size() < (randomizeRotation ? 5u : 4u)) return;
            const auto id = engine::parse_int(fields[0]);
            const auto x = engine::parse_float(fields[1]);
            const auto y = engine::parse_float(fields[2]);
            const auto z = engine::parse_float(fields[3]);
            const auto rotZ = randomizeRotation ? engine::parse_float(fields[4]) : std::optional<float>(0.0f);
            if (!id || !x || !y || !z || !rotZ || !PieceAt(*id)) return;

            currentPiece = *id;
            MovePiece(*id, {*x, *y, *z}, false, 0);
            if (randomizeRotation) {
                engine::Transform* t = pieces[static_cast<std::size_t>(*id)].transform.get();
                if (t) {
                    const Vector3 e = t->euler_angles();
                    t->set_euler_angles({e.x, e.y, *rotZ});
                }
            }
        });

        currentPiece = -1;
        invoke(RegroupMethod, kRegroupDelay);
    } catch (const std::exception& e) {
        // A save that cannot be read leaves the puzzle as the load got it.
        currentPiece = -1;
        engine::Log::error(std::string("Could not load the saved pieces: ") + e.what(), &object());
    }
}

void PuzzleController::ResetProgress(const std::string& _saveKey) {
    stop_all_routines();
    // A regroup scheduled by a load must not act on the fresh scatter that follows.
    cancel_invoke(RegroupMethod);

    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    store.delete_key(_saveKey);
    store.delete_key(PositionsKey(_saveKey));

    state = PuzzleState::None;
    currentPiece = -1;
    ungroupedPieces.clear();
    movedPieces.clear();
    overlappedPieces.clear();

    engine::Transform& root = RootTransform();
    for (PuzzlePiece& piece : pieces) {
        if (!piece.transform) continue;
        piece.transform->set_parent(&root, true);
        piece.transform->set_local_position(piece.startPosition);
    }

    // Emptied groups go too, or they would keep the any-place completion from ever counting one.
    for (engine::Transform* child : root.children()) {
        if (child->child_count() > 0) continue;
        if (child->object().get_component<PuzzlePieceGroup>()) scene().destroy(child->object());
    }
}

void PuzzleController::SetPiecesActive(bool isActive) const {
    if (pieces.empty() || !pieces.front().transform) return;
    if (pieces.front().transform->object().active_self() == isActive) return;
    for (std::size_t id = 0; id < pieces.size(); ++id) engine::Log::info("pieces" + std::to_string(id), &object());
}
