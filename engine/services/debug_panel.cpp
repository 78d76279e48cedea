/*
 * Builds debug entries, turns their values into text, groups them into sections and opens the
 * panel view in the scene. The factories wrap typed getters and setters behind DebugValue, so a
 * view can treat toggles and numbers alike. layout_debug_entries returns indices into the given
 * entries, so that list must keep its order while the sections are in use.
 */
#include "engine/services/debug_panel.hpp"

#include <algorithm>
#include <charconv>

#include "engine/app/engine.hpp"
#include "engine/services/debug_panel_view.hpp"
#include "engine/services/services.hpp"

namespace engine {

DebugEntry DebugEntry::toggle(std::string name, std::string category, std::string display_name,
                              std::optional<int> sort, std::function<bool()> get, std::function<void(bool)> set) {
    DebugEntry e{std::move(name), std::move(category), std::move(display_name), sort, DebugEntryKind::Toggle};
    e.get = [get = std::move(get)] { return DebugValue{get()}; };
    // std::get throws std::bad_variant_access when the value holds another type, so a toggle must
    // be set with a bool.
    e.set = [set = std::move(set)](const DebugValue& v) { set(std::get<bool>(v)); };
    return e;
}

DebugEntry DebugEntry::integer(std::string name, std::string category, std::string display_name,
                               std::optional<int> sort, std::function<std::int32_t()> get,
                               std::function<void(std::int32_t)> set, std::int32_t step) {
    DebugEntry e{std::move(name), std::move(category), std::move(display_name), sort, DebugEntryKind::Integer};
    e.get = [get = std::move(get)] { return DebugValue{get()}; };
    e.set = [set = std::move(set)](const DebugValue& v) { set(std::get<std::int32_t>(v)); };
    e.step = static_cast<float>(step);
    return e;
}

DebugEntry DebugEntry::decimal(std::string name, std::string category, std::string display_name,
                               std::optional<int> sort, std::function<float()> get, std::function<void(float)> set,
                               float step) {
    DebugEntry e{std::move(name), std::move(category), std::move(display_name), sort, DebugEntryKind::Float};
    e.get = [get = std::move(get)] { return DebugValue{get()}; };
    e.set = [set = std::move(set)](const DebugValue& v) { set(std::get<float>(v)); };
    e.step = step;
    return e;
}

DebugEntry DebugEntry::action(std::string name, std::string category, std::string display_name,
                              std::optional<int> sort, std::function<void()> run) {
    DebugEntry e{std::move(name), std::move(category), std::move(display_name), sort, DebugEntryKind::Action};
    e.run = std::move(run);
    return e;
}

std::string debug_value_text(const DebugValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "ON" : "OFF";
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    char buf[32];
    // Writes the shortest text that reads back as the same float, so 0.1f gives 0.1. No terminator
    // is written, so the end comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
    return std::string(buf, r.ptr);
}

std::vector<DebugSection> layout_debug_entries(const std::vector<std::string>& categories,
                                               const std::vector<DebugEntry>& entries) {
    std::vector<DebugSection> sections;
    // Listed categories come first, in their order and once each, even if named twice.
    for (const std::string& c : categories)
        if (std::none_of(sections.begin(), sections.end(), [&](const DebugSection& s) { return s.category == c; }))
            sections.push_back({c, {}});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const DebugSection& s) { return s.category == entries[i].category; });
        // A category missing from the list gets a section at the end, in order of first
        // appearance.
        if (it == sections.end()) it = sections.insert(sections.end(), {entries[i].category, {}});
        it->entries.push_back(i);
    }
    // Waits until all entries are placed, since before that a listed category may still be empty.
    std::erase_if(sections, [](const DebugSection& s) { return s.entries.empty(); });
    for (DebugSection& s : sections)
        std::stable_sort(s.entries.begin(), s.entries.end(), [&](std::size_t a, std::size_t b) {
            const std::optional<int>& sa = entries[a].sort;
            const std::optional<int>& sb = entries[b].sort;
            // Entries with a sort number go before those without; equal ones keep their given
            // order. Sorts of none, 2, none, 1 at indices 0 to 3 give 3, 1, 0, 2.
            if (sa.has_value() != sb.has_value()) return sa.has_value();
            return sa && *sa < *sb;
        });
    return sections;
}

void SceneDebugPanel::start(std::shared_ptr<DebugOptionContainer> options) {
    Scene& scene = Engine::current().scene();
    // Starting again replaces active panels. The destroy is deferred, so the old view is still
    // there while the new one is made.
    for (DebugPanelView* old : scene.find_all_of_type<DebugPanelView>()) scene.destroy(old->object());
    DebugPanelView::create(scene, std::move(options));
}

DebugPanel& Services::debug_panel() {
    std::shared_ptr<DebugPanel>& slot = debug_panel_slot();
    // slot is a reference, so the default panel is stored there, and one already set is left
    // alone.
    if (!slot) slot = std::make_shared<SceneDebugPanel>();
    return *slot;
}

}  // namespace engine
