/*
 * Sizes the object's rectangle once to its rich text's preferred width and height, at the end of
 * the frame in which the routine starts.
 */
#include "game/consent/FitTextHeight.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

void FitTextHeight::on_start() { start_routine(Fit()); }

engine::Routine FitTextHeight::Fit() {
    co_await engine::EndOfFrame{};
    auto* text = object().get_component<engine::RichText>();
    auto* rect = object().get_component<engine::RectTransform>();
    if (!text || !rect) co_return;
    rect->set_size({text->preferred_width(), text->preferred_height()});
}
