#pragma once
// The debug options panel: a developer's list of live settings and actions, shown over
// the game in development builds.
//
// The game hands the panel an option container. The container lists its entries (each
// with a category, a display name and an optional sort value) and raises
// `property_changed` with an entry's name when that value changed behind the panel's back;
// the panel then shows the new value. The panel writes a change through the entry's
// setter and calls actions as they are.
//
//     engine::Services::debug_panel().start(std::make_shared<MyOptions>());
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {

enum class DebugEntryKind {
    Toggle,   // bool, one button that flips it
    Integer,  // 32-bit int, with step buttons
    Float,    // 32-bit float, with step buttons
    Action,   // a button that runs a function
};

using DebugValue = std::variant<bool, std::int32_t, float>;

struct DebugEntry {
    std::string name;  // what property_changed names it by
    std::string category;
    std::string display_name;
    std::optional<int> sort;  // none: after the sorted entries of its category
    DebugEntryKind kind = DebugEntryKind::Action;
    std::function<DebugValue()> get;                // not for actions
    std::function<void(const DebugValue&)> set;     // not for actions
    std::function<void()> run;                      // actions only
    float step = 1;                                 // integer and float entries

    static DebugEntry toggle(std::string name, std::string category, std::string display_name,
                             std::optional<int> sort, std::function<bool()> get, std::function<void(bool)> set);
    static DebugEntry integer(std::string name, std::string category, std::string display_name,
                              std::optional<int> sort, std::function<std::int32_t()> get,
                              std::function<void(std::int32_t)> set, std::int32_t step = 1);
    static DebugEntry decimal(std::string name, std::string category, std::string display_name,
                              std::optional<int> sort, std::function<float()> get, std::function<void(float)> set,
                              float step = 1);
    static DebugEntry action(std::string name, std::string category, std::string display_name,
                             std::optional<int> sort, std::function<void()> run);
};

// "ON" / "OFF", an integer, or the shortest text of a float ("5", "7.5").
std::string debug_value_text(const DebugValue& value);

class DebugOptionContainer {
public:
    virtual ~DebugOptionContainer() = default;
    // Category texts in the order the panel shows their groups.
    virtual std::vector<std::string> categories() const = 0;
    // Every entry in declaration order.
    virtual std::vector<DebugEntry> entries() = 0;

    Event<std::string_view> property_changed;
};

// One group of the panel: its category and the indices of its entries in shown order.
struct DebugSection {
    std::string category;
    std::vector<std::size_t> entries;
};

// Groups in the given category order (categories without entries are left out; entries of
// an unlisted category follow in groups of their own, by first appearance). Within a group:
// ascending sort value, then the entries without one; ties keep declaration order.
std::vector<DebugSection> layout_debug_entries(const std::vector<std::string>& categories,
                                               const std::vector<DebugEntry>& entries);

class DebugPanel {
public:
    virtual ~DebugPanel() = default;
    // Shows `options` from now on; a later start replaces the earlier panel.
    virtual void start(std::shared_ptr<DebugOptionContainer> options) = 0;
};

// The desktop panel: a canvas above the game in the running engine's scene, opened and
// closed with F1 or its small corner button (see DebugPanelView).
class SceneDebugPanel final : public DebugPanel {
public:
    void start(std::shared_ptr<DebugOptionContainer> options) override;
};

}  // namespace engine
