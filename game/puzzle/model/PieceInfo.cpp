#include "game/puzzle/model/PieceInfo.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/puzzle/model/PuzzleController.hpp"

void PieceInfo::on_enable() {
    engine::Transform& self = transform();
    engine::Transform* parent = self.parent();
    if (!parent) return;

    // The record is the truth: a piece that went through a group and back no longer sits
    // at its original child index.
    if (auto* controller = parent->object().get_component_in_parent<PuzzleController>()) {
        for (std::size_t i = 0; i < controller->pieces.size(); ++i) {
            if (controller->pieces[i].transform.get() == &self) {
                pieceId = static_cast<std::int32_t>(i);
                return;
            }
        }
    }
    // No piece list yet: the tree as built gives the id by child position.
    if (!parent->object().get_component<PuzzleController>()) return;
    const bool background =
        parent->child_count() > 0 && parent->child(0).object().compare_tag(PuzzleController::BackgroundTag);
    pieceId = static_cast<std::int32_t>(self.sibling_index()) - (background ? 1 : 0);
}
