// The licence notices as a player opens them (title, gear, LICENCES), read from the pixels
// of frames drawn with the SDL backend and the installed font.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/scene_pages.hpp"
#include "engine/backend/sdl/font_ttf.hpp"
#include "game/consent/pages/LicenceButton.hpp"
#include "game/consent/pages/LicenseCloseButton.hpp"
#include "game/consent/pages/Scrollbar.hpp"
#include "game/flow/screens/SettingButton.hpp"
#include "tests/content/frame_capture.hpp"
#include "tests/content/game_scene.hpp"

using game_scene_test::FrameCapture;
using game_scene_test::GameScene;

namespace {

// The capture and the scene are both made at this size, so a screen rectangle can be used directly
// as pixel coordinates in a captured frame.
constexpr int kWidth = 450, kHeight = 800;

engine::Rect ScreenRect(const engine::SceneObject& o) { return o.get_component<engine::RectTransform>()->screen_rect(); }

// Looks at direct children only and returns the first with that name. It throws rather than
// returning null, so a renamed child fails the test with both names in the message.
const engine::SceneObject& ChildNamed(const engine::SceneObject& parent, const std::string& name) {
    for (const engine::Transform* child : parent.transform().children())
        if (child->object().name() == name) return child->object();
    throw std::runtime_error("no child " + name + " under " + parent.name());
}

// Pixels of `frame` inside `r` that pass `test`.
template <class Test>
int Count(const engine::Texture2D& frame, const engine::Rect& r, Test test) {
    int n = 0;
    // The rectangle is narrowed by a pixel on each side to leave out its blended edges: x from 10
    // to 20 reads columns 11 to 18. The frame bounds and the test for negatives clip a rectangle
    // that reaches off the screen.
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y_max()) - 1 && y < frame.height(); ++y)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x_max()) - 1 && x < frame.width(); ++x)
            if (y >= 0 && x >= 0 && test(frame.get_pixel32(x, y))) ++n;
    return n;
}

// The notices' dark ink on the light panel.
bool Ink(engine::Color32 p) { return p.r + p.g + p.b < 3 * 110; }
// The orange of the CLOSE button.
bool Accent(engine::Color32 p) { return p.r > 190 && p.g > 90 && p.g < 190 && p.b < 120; }

// Each test starts with the panel already open, reached by taps on a fresh scene with one cleared
// stage.
class LicencePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the capture is inside the try: a missing font skips the test, while a failure to
        // build the scene is still an error. The skip returns from SetUp, so the pointers below
        // stay null and no test body runs.
        try {
            capture = std::make_unique<FrameCapture>(kWidth, kHeight);
        } catch (const engine::FontError& e) {
            GTEST_SKIP() << e.what();
        }
        g = std::make_unique<GameScene>(1, engine::Vector2{kWidth, kHeight});
        ASSERT_TRUE(g->SettleOnTitle());
        g->Tap(g->Find<SettingButton>());
        // Tap aims at a button's centre as it is at that moment, so the view that just opened gets
        // 40 frames, two thirds of a second at the default step, to come to rest before its own
        // button is tapped.
        g->h.frames(40);
        g->Tap(g->Find<TemplateUIViews::Scripts::Setting::LicenceButton>());
        g->h.frames(40);
        // Both objects belong to the scene and are valid only while `g` lives. The tests
        // dereference them unchecked, which the assertion below allows.
        panel = g->h.scene().find("LicensePanel");
        notices = g->h.scene().find("Notices");
        ASSERT_TRUE(panel && notices);
    }

    // A one-finger drag by `dy` screen pixels (up is positive), from near the notices' lower
    // edge when it goes up, from near their upper edge when it goes down.
    void Drag(float dy) {
        const engine::Rect r = ScreenRect(*notices);
        // Screen y grows upwards, so r.y is the lower edge. Starting 10 pixels inside the edge
        // keeps the press on the notices.
        const engine::Vector2 from{r.x + r.width / 2, dy > 0 ? r.y + 10 : r.y_max() - 10};
        g->input->set_mouse_position(from);
        g->input->press();
        // A frame runs before each move, so the press is seen at the starting point and the
        // movement arrives in 20 equal steps: a drag of 400 moves 20 pixels a frame. The frame
        // after the loop delivers the last position before the release.
        for (int i = 1; i <= 20; ++i) {
            g->h.frame();
            g->input->set_mouse_position(from + engine::Vector2{0, dy * static_cast<float>(i) / 20});
        }
        g->h.frame();
        g->input->release();
        g->h.frames(2);
    }

    std::unique_ptr<FrameCapture> capture;  // outlives the scene it draws
    std::unique_ptr<GameScene> g;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* notices = nullptr;
};

TEST_F(LicencePanel, OpensWithItsTitleNoticesAndAVisibleClose) {
    const engine::Texture2D frame = capture->Frame(g->h);
    const engine::Rect p = ScreenRect(*panel), n = ScreenRect(*notices);

    // More than 360 of the 450 pixels. A shut panel has an x scale of 0, so its width could not
    // pass.
    ASSERT_GT(p.width, kWidth * 0.8f) << "the panel is open";
    // Text covers little of its area, so one percent of ink is enough here, while the CLOSE face
    // below has to fill 40 percent of its rectangle.
    EXPECT_GT(Count(frame, n, Ink), static_cast<int>(n.width * n.height * 0.01f)) << "lines of notices show";
    EXPECT_GT(Count(frame, ScreenRect(ChildNamed(*panel, "Title")), Ink), 100) << "the title shows";
    const engine::Rect close = ScreenRect(g->Find<TemplateUIViews::Scripts::Setting::LicenseCloseButton>().object());
    EXPECT_GT(Count(frame, close, Accent), static_cast<int>(close.width * close.height * 0.4f)) << "CLOSE shows";
}

// Searches the whole text rather than a frame, so notices that are scrolled out of view count too.
TEST_F(LicencePanel, NamesEveryPartTheGameShipsWithItsLicence) {
    const std::string text = content::licence_notices();
    for (const char* part : {"SDL2", "SDL2_ttf", "cairo", "libpng", "libcurl", "nlohmann", "Noto Sans CJK",
                             "zlib License", "GNU Lesser General Public License", "Mozilla Public License",
                             "SIL Open Font License", "MIT License", "Jigsaw Gallery"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The bar's value is 1 at the top of the notices and falls as they scroll down.
TEST_F(LicencePanel, ADragScrollsTheNoticesAndCloseShutsThePanel) {
    auto& bar = g->Find<TemplateUIViews::Scripts::Common::Scrollbar>();
    const engine::Rect n = ScreenRect(*notices);
    const engine::Texture2D top = capture->Frame(g->h);
    EXPECT_FLOAT_EQ(bar.value, 1.0f);

    Drag(n.height / 2);
    const engine::Texture2D scrolled = capture->Frame(g->h);
    EXPECT_LT(bar.value, 1.0f);
    EXPECT_GT(Count(scrolled, n, Ink), static_cast<int>(n.width * n.height * 0.01f)) << "lines still show";
    int changed = 0;
    // Compares whether each pixel is ink, not its exact colour, so a pixel counts only where
    // lettering appeared or went away.
    for (int y = static_cast<int>(n.y); y < static_cast<int>(n.y_max()); ++y)
        for (int x = static_cast<int>(n.x); x < static_cast<int>(n.x_max()); ++x)
            if (Ink(top.get_pixel32(x, y)) != Ink(scrolled.get_pixel32(x, y))) ++changed;
    EXPECT_GT(changed, 500) << "other lines show";

    // Four times the length of the first drag and the other way, so the value has to stop at 1
    // instead of running past it.
    Drag(-n.height * 2);
    EXPECT_FLOAT_EQ(bar.value, 1.0f) << "back at the top, and no further";

    g->Tap(g->Find<TemplateUIViews::Scripts::Setting::LicenseCloseButton>());
    g->h.frames(20);
    // Closing shrinks the panel to nothing but keeps the object, so `panel` can still be read
    // here.
    EXPECT_FLOAT_EQ(panel->transform().local_scale().x, 0.0f);
}

}  // namespace
