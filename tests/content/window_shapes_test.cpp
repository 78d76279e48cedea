// The game's screens in windows of other shapes than the design's: the whole UI stays inside
// the window, whether it is narrower, wider or larger than 9:16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/graphic.hpp"
#include "game/consent/pages/SettingBackButton.hpp"
#include "game/flow/screens/SettingButton.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::GameScene;

namespace {

// Half a pixel of slack applies on all four sides, so in a 300 wide window x may run from -0.5 to
// 300.5.
bool inside(engine::Vector2 p, float w, float h) {
    constexpr float kSlack = 0.5f;  // rounding of the pixel grid
    return p.x >= -kSlack && p.y >= -kSlack && p.x <= w + kSlack && p.y <= h + kSlack;
}

std::string where(const engine::Component* c, engine::Vector2 p) {
    return c->object().name() + " reaches (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Every UI picture and text drawn in this frame lies inside the window.
void ExpectUiInsideTheWindow(const GameScene& g, const std::string& screen) {
    SCOPED_TRACE(screen);
    // The list holds the scene as it stands now, so callers let transitions end before calling.
    const engine::DrawList list = engine::build_draw_list(g.h.scene());
    const auto w = static_cast<float>(list.screen_width), h = static_cast<float>(list.screen_height);
    int drawn = 0;
    for (const engine::QuadCommand* q : list.all<engine::QuadCommand>()) {
        // A quad whose source is no Graphic, or is null, fails the cast and is skipped, as are
        // fully transparent ones. Only visible UI has to fit the window.
        if (!dynamic_cast<const engine::Graphic*>(q->source) || q->tint.a <= 0) continue;
        ++drawn;
        for (engine::Vector2 p : q->corners) EXPECT_TRUE(inside(p, w, h)) << where(q->source, p);
    }
    // Text is checked by two opposite corners of its rect, which bound an upright rectangle.
    for (const engine::TextCommand* t : list.all<engine::TextCommand>()) {
        if (t->color.a <= 0) continue;
        ++drawn;
        for (engine::Vector2 p : {engine::Vector2{t->rect.x, t->rect.y}, engine::Vector2{t->rect.x_max(), t->rect.y_max()}})
            EXPECT_TRUE(inside(p, w, h)) << where(t->source, p);
    }
    // Without this count an empty draw list would pass, since both loops would check nothing.
    EXPECT_GT(drawn, 5) << "the screen shows its UI";
}

TEST(WindowShapes, TheTitleTheSettingsAndTheStageScreenStayInsideTheWindow) {
    // Width over height is 0.5625 for the design. 450 x 800 matches it, 300 x 800 (0.375) is
    // narrower and 1280 x 720 (1.78) is wider.
    const std::vector<engine::Vector2> shapes = {
        {300, 800}, {450, 800}, {1080, 2400}, {600, 600}, {1280, 720}, {200, 1200},
    };
    for (const engine::Vector2 shape : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + " x " + std::to_string(static_cast<int>(shape.y)));
        GameScene g(1, shape);
        ASSERT_TRUE(g.SettleOnTitle());
        ExpectUiInsideTheWindow(g, "title");

        g.Tap(g.Find<SettingButton>());
        g.h.frames(40);
        ExpectUiInsideTheWindow(g, "settings");
        // The settings are left again because the play button tapped next belongs to the title.
        g.Tap(g.Find<TemplateUIViews::Scripts::Setting::SettingBackButton>());
        g.h.frames(40);

        g.Tap(g.Find<StageSelectButton>());
        ASSERT_TRUE(g.h.run_until([&] { return g.Is(GameStatus::InGame); }, 240));
        g.h.frames(30);
        ExpectUiInsideTheWindow(g, "stage");
    }
}

}  // namespace
