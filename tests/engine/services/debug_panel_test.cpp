/*
 * Tests the debug panel in three stages: the grouping of entries as pure data, the panel driven by
 * simulated input, and its start through the services. The fixture puts a full-screen game button
 * beneath the panel and counts its clicks, which shows who received each press. Clicks travel from
 * the scripted source through the UI event system to a row's button, and from there through the
 * entry's setter into the shared options object. The tests compare that object with the text on
 * the labels, since the two may differ until a change is announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/screen.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/testing/scripted_input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/services/debug_panel.hpp"
#include "engine/services/debug_panel_view.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_events.hpp"

using namespace engine;

namespace {

// ------------------------------------------------------------------ grouping and order

struct LayoutCase {
    const char* what;
    std::vector<std::string> categories;
    // "<category>:<name>" or "<category>:<name>@<sort>", in declaration order.
    std::vector<std::string> entries;
    std::string shown;  // "<category>[<names>] ..."
};
// GoogleTest finds this overload by argument lookup and prints the description when a case fails.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

// Splits a text such as "X:b@5": the colon is at 1 and the @ at 3, so the name is the one
// character between them and the sort value is 5. Without an @ the sort value stays unset, which
// is not the same as 0. The text must contain a colon.
DebugEntry Parse(const std::string& text) {
    const auto colon = text.find(':');
    const auto at = text.find('@');
    DebugEntry e;
    e.category = text.substr(0, colon);
    e.name = text.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1);
    if (at != std::string::npos) e.sort = std::stoi(text.substr(at + 1));
    return e;
}

class DebugEntryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DebugEntryLayout, GroupsByCategoryOrderAndSortsWithinAGroup) {
    const LayoutCase& c = GetParam();
    std::vector<DebugEntry> entries;
    for (const auto& s : c.entries) entries.push_back(Parse(s));
    std::string shown;
    for (const DebugSection& s : layout_debug_entries(c.categories, entries)) {
        if (!shown.empty()) shown += " ";
        shown += s.category + "[";
        // A section holds indices into `entries`, not the entries themselves, so the names are
        // looked up in the same vector that was passed to the layout.
        for (std::size_t k = 0; k < s.entries.size(); ++k) shown += (k ? "," : "") + entries[s.entries[k]].name;
        shown += "]";
    }
    EXPECT_EQ(shown, c.shown) << c.what;
}

// In the second case f (-3) and c (0) come first, b and e tie at 5 and keep their order, and a and
// d, having no sort value, close the group.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugEntryLayout,
    ::testing::Values(
        LayoutCase{"the category list decides the order of groups, not the entries",
                   {"X", "Y"}, {"Y:a", "X:b", "Y:c"}, "X[b] Y[a,c]"},
        LayoutCase{"ascending sort values, then the unsorted ones in declaration order; ties keep it too",
                   {"X"}, {"X:a", "X:b@5", "X:c@0", "X:d", "X:e@5", "X:f@-3"}, "X[f,c,b,e,a,d]"},
        LayoutCase{"an empty category shows nothing; an unlisted one follows the listed ones",
                   {"X", "Empty"}, {"Z:a", "X:b", "W:c", "Z:d"}, "X[b] Z[a,d] W[c]"}));

// ------------------------------------------------------------------ the panel on screen

// One entry of each kind, in two categories listed in the opposite order of declaration.
class TestOptions final : public DebugOptionContainer {
public:
    bool flag = false;
    std::int32_t count = 3;
    float seconds = 1.5f;
    int runs = 0;

    std::vector<std::string> categories() const override { return {"Second", "First"}; }
    // The callbacks capture `this`, so the container must outlive the entries it hands out. Flag
    // is declared before Count but has the higher sort value, so the panel must swap them.
    std::vector<DebugEntry> entries() override {
        return {
            DebugEntry::toggle("flag", "First", "Flag", 2, [this] { return flag; }, [this](bool v) { flag = v; }),
            DebugEntry::integer("count", "First", "Count", 1, [this] { return count; },
                                [this](std::int32_t v) { count = v; }),
            DebugEntry::decimal("seconds", "Second", "Seconds", std::nullopt, [this] { return seconds; },
                                [this](float v) { seconds = v; }),
            DebugEntry::action("run", "Second", "Run", 0, [this] { ++runs; }),
        };
    }
};

// A 900 x 1600 screen (one design unit per pixel), the pointer through the real input and
// UI event system, a game canvas with one full-screen button beneath the panel.
class DebugPanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        screen().set_size(900, 1600);
        input = &engine::input().use_source<ScriptedInput>();
        // Called for its effect alone: the result is dropped, but the system must be there for
        // clicks to reach buttons.
        UiEventSystem::get();
        h.engine().system<RenderSystem>();

        auto& game = h.object("GameCanvas");
        game.add_component<RectTransform>();
        // The panel has to be drawn above this order and take input ahead of it.
        game.add_component_with<Canvas>([](Canvas& c) { c.sorting_order = 100; });
        auto& under = h.object("GameButton", &game.transform());
        under.add_component<RectTransform>().stretch();
        under.add_component<Image>();
        // This button fills the screen, so a press that the panel does not take lands here and
        // raises the count.
        under.add_component<Button>().on_click.add_listener([this] { ++gameClicks; });
        auto& text = h.object("GameText", &game.transform());
        text.add_component<RectTransform>();
        text.add_component<Label>().text = "game";

        options = std::make_shared<TestOptions>();
        view = &DebugPanelView::create(h.scene(), options);
        h.frame();
    }

    // The object must have a RectTransform, as the pointer is used unchecked.
    static Vector2 Centre(const Component& c) {
        return c.object().get_component<RectTransform>()->screen_rect().center();
    }
    // Two frames pass before it returns, so a test can check the outcome straight away.
    void Click(const Component& c) {
        input->set_mouse_position(Centre(c));
        input->click();
        h.frames(2);
    }
    void PressF1() {
        keyboard().press(Key::F1);
        h.frame();
    }
    // The name must be one that TestOptions declares, because the row pointer is dereferenced
    // without a check.
    const DebugPanelView::Row& Row(const std::string& name) const { return *view->row(name); }
    // Reads the label, not the option, so a stale display can be told from a changed value.
    std::string Shown(const std::string& name) const { return Row(name).value->text; }

    // Declared first and so destroyed last: `view` is a plain pointer to an object in this
    // harness's scene.
    testkit::Harness h;
    ScriptedInput* input = nullptr;
    std::shared_ptr<TestOptions> options;
    DebugPanelView* view = nullptr;
    int gameClicks = 0;
};

TEST_F(DebugPanelFixture, ListsGroupsInCategoryOrderWithTheirEntriesSorted) {
    // Run has sort value 0 and Seconds has none, so Run leads its group; Count (1) precedes Flag
    // (2).
    EXPECT_EQ(view->shown_lines(),
              (std::vector<std::string>{"# Second", "Run", "Seconds", "# First", "Count", "Flag"}));
    // Shown in that order from the top down.
    const float run = Centre(*Row("run").action).y, seconds = Centre(*Row("seconds").plus).y;
    const float count = Centre(*Row("count").plus).y, flag = Centre(*Row("flag").toggle).y;
    // Screen y grows upward here, so a larger y means higher on the screen.
    EXPECT_GT(run, seconds);
    EXPECT_GT(seconds, count);
    EXPECT_GT(count, flag);
}

TEST_F(DebugPanelFixture, ClosedItTakesNoPointerInputButItsCornerButtonAndF1OpensAndClosesIt) {
    ASSERT_FALSE(view->is_open());
    // The row can be looked up while the panel is closed, but a click at its place must pass
    // through to the game.
    Click(*Row("flag").toggle);
    EXPECT_FALSE(options->flag);
    EXPECT_EQ(gameClicks, 1) << "the game's button beneath gets the press";

    PressF1();
    EXPECT_TRUE(view->is_open());
    Click(*Row("flag").toggle);
    EXPECT_EQ(gameClicks, 1) << "the open panel keeps the press from the game";
    PressF1();
    EXPECT_FALSE(view->is_open());

    // The corner button works in both states, and its own presses must not reach the game either,
    // so the count stays at 1.
    Click(*view->corner_button());
    EXPECT_TRUE(view->is_open());
    Click(*view->corner_button());
    EXPECT_FALSE(view->is_open());
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(DebugPanelFixture, AToggleWritesThroughItsSetterAndShowsTheNewValue) {
    view->open();
    EXPECT_EQ(Shown("flag"), "OFF");
    Click(*Row("flag").toggle);
    EXPECT_TRUE(options->flag);
    EXPECT_EQ(Shown("flag"), "ON");
    Click(*Row("flag").toggle);
    EXPECT_FALSE(options->flag);
    EXPECT_EQ(Shown("flag"), "OFF");
}

TEST_F(DebugPanelFixture, StepButtonsChangeNumbersByTheirStepAndActionsRun) {
    view->open();
    Click(*Row("count").plus);
    EXPECT_EQ(options->count, 4);
    // Count goes from 3 to 4 with the plus, then down to 2 with two presses of the minus.
    Click(*Row("count").minus);
    Click(*Row("count").minus);
    EXPECT_EQ(options->count, 2);
    EXPECT_EQ(Shown("count"), "2");
    Click(*Row("seconds").plus);
    // Exact comparison is fine because 1.5 and 2.5 have exact float values.
    EXPECT_EQ(options->seconds, 2.5f);
    EXPECT_EQ(Shown("seconds"), "2.5");
    Click(*Row("run").action);
    EXPECT_EQ(options->runs, 1);
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(DebugPanelFixture, ANotificationShowsTheValueChangedElsewhereForThatNameOnly) {
    view->open();
    options->count = 9;
    options->seconds = 7;
    // A frame passes without a notification and the old text stays: the panel does not poll its
    // values.
    h.frame();
    EXPECT_EQ(Shown("count"), "3");
    // No frame follows the call, so the label must change during the notification itself, and only
    // for the name it carries.
    options->property_changed.invoke("count");
    EXPECT_EQ(Shown("count"), "9");
    EXPECT_EQ(Shown("seconds"), "1.5");
    options->property_changed.invoke("seconds");
    EXPECT_EQ(Shown("seconds"), "7");
}

TEST_F(DebugPanelFixture, DrawsAboveTheGame) {
    view->open();
    h.frame();
    const auto texts = h.engine().system<RenderSystem>().last().all<TextCommand>();
    ASSERT_FALSE(texts.empty());
    // The list is in drawing order, so the first text lies at the bottom and the last on top.
    EXPECT_EQ(texts.front()->text, "game");
    EXPECT_EQ(texts.back()->text, "F1") << "the corner button is drawn last of all";
}

TEST(SceneDebugPanelTest, AStartBuildsThePanelClosedAndALaterStartReplacesIt) {
    testkit::Harness h;
    Services::reset();
    Services::debug_panel().start(std::make_shared<TestOptions>());
    auto later = std::make_shared<TestOptions>();
    // The two containers differ only in this flag, so "ON" in the remaining panel shows that it
    // reads the later one.
    later->flag = true;
    Services::debug_panel().start(later);
    h.frame();
    const auto views = h.scene().find_all_of_type<DebugPanelView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0]->is_open());
    views[0]->open();
    EXPECT_EQ(views[0]->row("flag")->value->text, "ON");
    // Drops the started panel service so that later tests do not inherit it.
    Services::reset();
}

}  // namespace
