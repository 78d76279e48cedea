/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen; without a
 * rectangle it logs a warning and changes nothing.
 */
#include "game/flow/screens/SafeAreaAdjuster.hpp"

#include "engine/app/screen.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

void SafeAreaAdjuster::on_create() {
    engine::RectTransform* rect = object().get_component<engine::RectTransform>();
    if (!rect) {
        engine::Log::warning("<b>SafeAreaAdjuster</b>: its object has no <i>RectTransform</i>", this);
        return;
    }
    const engine::Screen& screen = engine::screen();
    const engine::Rect s = screen.safe_area();
    const auto w = static_cast<float>(screen.width());
    const auto h = static_cast<float>(screen.height());
    // Offsets and pivot stay as the scene set them.
    rect->anchor_min = {s.x / w, s.y / h};
    // On a 1000 by 2000 screen, a 1000 by 1800 area at (0, 100) gives (0, 0.05) to (1, 0.95).
    rect->anchor_max = {(s.x + s.width) / w, (s.y + s.height) / h};
}
