#pragma once
// The desktop debug options panel: one canvas above everything else. Closed, it shows only
// a small button in the bottom right corner; F1 or that button opens the list of entries,
// grouped and sorted (layout_debug_entries), with a toggle, step buttons or an action
// button beside each name. Only the open panel takes pointer input beyond its corner button.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/services/debug_panel.hpp"

namespace engine {

class Button;
class Image;
class Label;
class Scene;

class DebugPanelView final : public Component {
public:
    // Drawn above every canvas of the game.
    static constexpr int kSortingOrder = 32000;

    // Builds the panel (closed) in `scene`, showing the entries `options` lists now.
    static DebugPanelView& create(Scene& scene, std::shared_ptr<DebugOptionContainer> options);

    bool is_open() const;
    void open();
    void close();
    void toggle_open();

    // The controls of one shown entry; the ones its kind has not are none.
    struct Row {
        std::string name;
        Ref<Label> value;
        Ref<Button> toggle, minus, plus, action;
    };
    const Row* row(std::string_view name) const;
    // What the open panel lists, top to bottom: "# <category>" for a group's heading, the
    // display name for an entry.
    std::vector<std::string> shown_lines() const;
    Button* corner_button() const { return corner_.get(); }

    // Shows the current value of the named entry (the container's notification calls it).
    void refresh(std::string_view name);

    void on_update() override;

private:
    void build();
    void change(std::size_t index, int direction);

    std::shared_ptr<DebugOptionContainer> options_;
    std::vector<DebugEntry> entries_;
    std::vector<Row> rows_;  // one per entry, in declaration order
    std::vector<std::string> lines_;
    Ref<SceneObject> window_;
    Ref<Button> corner_;
};

}  // namespace engine
