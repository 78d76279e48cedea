#include "game/consent/HyperLink.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"

void HyperLink::on_pointer_click(const engine::PointerEventData& /*data*/) {
    // The input system's pointer, not the event's position: touches are reported there too.
    const engine::Vector2 p = engine::input().pointer_position();
    const auto* text = object().get_component<engine::RichText>();
    if (!text) return;
    // Every canvas of this engine covers the screen, so the link test needs no camera.
    const int i = text->link_at_screen(p);
    if (i == -1) return;
    const std::string id(text->link_id(i));
    if (id.starts_with("http")) {
        engine::Application::open_url(id);  // refuses what is not a web address; nothing is reported
    } else {
        onClick.invoke(id);
    }
}
