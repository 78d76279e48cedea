#pragma once
// Makes the links of a rich text tappable: web addresses open in the browser, any other
// link id is handed to the listeners of onClick.
#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"

class HyperLink : public engine::Component, public engine::PointerClickHandler {
public:
    engine::Event<std::string> onClick;  // listeners set with the scene

    void on_pointer_click(const engine::PointerEventData& data) final;
};
