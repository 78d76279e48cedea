// The SDL backend drawn headless (software renderer in memory) and fed SDL events, read
// back pixel by pixel.
#include "engine/backend/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/screen.hpp"
#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

using namespace engine;

namespace {

// Every pixel position in the tests below follows from this size, so changing it means working the
// sample points out again.
constexpr int kW = 200, kH = 100;

// Alpha is left out of the comparison. The default tolerance of 3 per channel absorbs rounding in
// scaling and blending.
bool near(Color32 a, Color32 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult pixel_is(const Texture2D& t, int x, int y, Color32 want, int tol = 3) {
    // Picture rows count upwards, so y 0 is the bottom row, unlike SDL's window coordinates.
    const Color32 got = t.get_pixel32(x, y);
    if (near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                         << int(got.b) << ", want " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b);
}

// A 200 x 100 headless picture; the camera shows 10 x 5 world units (20 px per unit),
// centred on the origin, over a dark blue clear.
class HeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        platform = std::make_unique<SdlPlatform>(h.engine(), o, nullptr);
        auto& co = h.object("Main Camera");
        co.set_tag("MainCamera");
        co.transform().set_position({0, 0, -10});
        cam = &co.add_component_with<Camera>([](Camera& c) {
            // This is half the visible height: 2 * 2.5 = 5 units over 100 px gives the 20 px per
            // unit that the tests count with.
            c.orthographic_size = 2.5f;
            c.background_color = {0, 0, 1, 1};
        });
    }
    // The platform was built on the harness's engine and so goes first, while that engine still
    // exists.
    void TearDown() override { platform.reset(); }

    // The order matters: queued events are pumped before the engine frame so that this same frame
    // sees them, and the capture is requested before the frame that it is to hold.
    Texture2D frame() {
        platform->pump_events();
        platform->capture_next_frame();
        h.frame();
        return platform->take_capture();
    }

    // A sprite one world unit square (20 px) of `texture`, at `pos`.
    SpriteRenderer& sprite(std::shared_ptr<Texture2D> texture, Vector3 pos) {
        auto& o = h.object("Sprite");
        o.transform().set_position(pos);
        // The size is read here because the lambda below moves the texture away. The width also
        // serves as pixels per unit, so a 16 px wide texture becomes 16 / 16 = 1 unit wide.
        const float w = static_cast<float>(texture->width()), hh = static_cast<float>(texture->height());
        return o.add_component_with<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = Sprite::create(std::move(texture), {0, 0, w, hh}, {0.5f, 0.5f}, w);
        });
    }

    static std::shared_ptr<Texture2D> white() { return std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255}); }

    // Declared before the platform, so that it is destroyed after it even when TearDown has not
    // run.
    testkit::Harness h;
    std::unique_ptr<SdlPlatform> platform;
    Camera* cam = nullptr;
};

// Keeps each call in order, so that a repeated pause shows up as an extra entry and not just as
// the same final state.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void on_application_pause(bool paused) override { calls.push_back(paused); }
};

// SDL copies the event into its queue, where it waits for the next pump in frame(). A failed
// assertion here leaves only this helper, not the calling test.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

}  // namespace

TEST_F(HeadlessPlatform, SetsTheScreenSizeAndUsesASoftwareRenderer) {
    EXPECT_EQ(screen().width(), kW);
    EXPECT_EQ(screen().height(), kH);
    EXPECT_EQ(platform->renderer_name(), "software");
    EXPECT_FALSE(platform->has_capture());
}

TEST_F(HeadlessPlatform, TexturesAreUprightAndTintedAndTheirEditsShow) {
    // Row 0 is the bottom: red below, green above. (SDL's software renderer samples
    // textures of two or three pixels poorly, so this one is larger.)
    auto tex = std::make_shared<Texture2D>(16, 16, Color32{255, 0, 0, 255});
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->set_pixel32(x, y, {0, 255, 0, 255});
    auto& r = sprite(tex, {0, 0, 0});  // covers x 90..110, y 40..60
    // Three units left of the centre is 100 - 3 * 20 = 40, so this sprite covers x 30..50.
    sprite(white(), {-3, 0, 0}).color = {1, 1, 0, 1};
    Texture2D f = frame();
    EXPECT_TRUE(pixel_is(f, 100, 44, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(f, 100, 56, {0, 255, 0, 255}));
    EXPECT_TRUE(pixel_is(f, 40, 50, {255, 255, 0, 255}));  // white tinted yellow
    EXPECT_TRUE(pixel_is(f, 10, 90, {0, 0, 255, 255}));    // the camera's clear

    // An edit bumps the version, and the next frame uploads it again.
    for (Color32& p : tex->pixels()) p = {255, 255, 255, 255};
    tex->touch();
    // The sprite must now be cyan in both halves. With the old pixels still uploaded, the red half
    // times this tint would be black and the green half would stay green.
    r.color = {0, 1, 1, 1};
    f = frame();
    EXPECT_TRUE(pixel_is(f, 100, 44, {0, 255, 255, 255}));
    EXPECT_TRUE(pixel_is(f, 100, 56, {0, 255, 255, 255}));
}

TEST_F(HeadlessPlatform, RotatedAndTranslucentQuadsBlendOverTheClear) {
    auto& r = sprite(white(), {0, 0, 0});
    r.transform().set_local_scale({4, 0.5f, 1});   // 80 x 10 px bar
    r.transform().set_local_euler_angles({0, 0, 90});  // now 10 x 80, standing up
    r.color = {1, 0, 0, 0.5f};
    const Texture2D f = frame();
    // Both samples depend on the rotation. Standing, the bar covers x 95..105 and y 10..90, so it
    // reaches y 85; lying down it would cover x 60..140 and y 45..55, missing this sample and
    // hitting the next one.
    EXPECT_TRUE(pixel_is(f, 100, 85, {128, 0, 128, 255}, 4));  // half red over blue
    EXPECT_TRUE(pixel_is(f, 130, 50, {0, 0, 255, 255}));       // beside the standing bar
}

TEST_F(HeadlessPlatform, LetterboxedCamerasClearAndClipOnlyTheirRect) {
    cam->rect = {0, 0.25f, 1, 0.5f};  // picture from y 25 to 75
    auto& r = sprite(white(), {0, 0, 0});
    r.transform().set_local_scale({100, 100, 1});  // far larger than the picture
    r.color = {0, 1, 0, 1};
    const Texture2D f = frame();
    EXPECT_TRUE(pixel_is(f, 100, 50, {0, 255, 0, 255}));
    // These two samples lie 5 px outside the camera's rect. Blue here would mean that the clear
    // had spilled over, green that the sprite had not been clipped.
    EXPECT_TRUE(pixel_is(f, 100, 80, {0, 0, 0, 255}));  // bars stay black
    EXPECT_TRUE(pixel_is(f, 100, 20, {0, 0, 0, 255}));
}

TEST_F(HeadlessPlatform, MouseAndFingerEventsReachTheInputInScreenPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 10;  // window y runs down
    push(e);
    SDL_Event fake = e;  // made up by SDL from a touch: fingers come on their own
    // SDL marks the mouse events it makes from touches with this id. The right button is used so
    // that a copy which got through would show as button 1, apart from the real left click.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_RIGHT;
    push(fake);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // Finger positions are fractions of the window with y running down: 0.5 * 200 = 100 and (1 -
    // 0.25) * 100 = 75 in screen pixels.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    push(f);
    frame();
    const Input& in = input();
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_FALSE(in.mouse_button_down(1));
    // The window's y 10 becomes 100 - 10 = 90 counted from the bottom.
    EXPECT_EQ(in.mouse_position(), (Vector2{30, 90}));
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).finger_id, 7);
    EXPECT_EQ(in.touch(0).position, (Vector2{100, 75}));
}

TEST_F(HeadlessPlatform, FocusLossPausesOnceReleasesTheMouseAndCloseIsReported) {
    auto& probe = h.object("Probe").add_component<PauseProbe>();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    push(down);
    frame();
    // The button has to be held at this point, or the release checked below would prove nothing.
    ASSERT_TRUE(input().mouse_button(0));

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(w);
    // The second loss arrives while already paused and must not call the components again.
    push(w);
    frame();
    EXPECT_EQ(probe.calls, (std::vector<bool>{true}));
    EXPECT_TRUE(platform->paused());
    // No button-up event was ever pushed, so this release comes from the focus loss alone.
    EXPECT_TRUE(input().mouse_button_up(0));

    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(w);
    EXPECT_FALSE(platform->close_requested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    // One pump handles both the regained focus and the quit request.
    frame();
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(platform->close_requested());
}

TEST_F(HeadlessPlatform, LabelsAreDrawnInTheirRectWithTheInstalledFont) {
    std::shared_ptr<TtfFontMetrics> font;
    try {
        font = TtfFontMetrics::open_default();
    } catch (const FontError& e) {
        // Without an installed font there is nothing to draw with, so the test is skipped, not
        // failed.
        GTEST_SKIP() << e.what();
    }
    // Released first, because assigning alone would build the second platform while the first one
    // still lives.
    platform.reset();
    PlatformOptions o;
    o.headless = true;
    o.width = kW;
    o.height = kH;
    platform = std::make_unique<SdlPlatform>(h.engine(), o, font);
    // Layout measures with the same font that the platform draws with.
    UiFonts::set_metrics(font);

    auto& co = h.object("Canvas");
    co.add_component<RectTransform>();
    co.add_component_with<Canvas>([](Canvas& c) { c.reference_resolution = {400, 200}; });  // scale 0.5
    auto& lo = h.object("Label", &co.transform());
    lo.add_component_with<RectTransform>([](RectTransform& rt) {
        rt.anchor_min = rt.anchor_max = {0, 1};
        rt.pivot = {0, 1};
        rt.size_delta = {200, 80};  // screen: x 0..100, y 60..100
    });
    lo.add_component_with<Label>([](Label& l) {
        l.text = "HH";
        l.font_size = 60;
        l.alignment = TextAlignment::Left;
        l.color = {1, 1, 1, 1};
    });
    const Texture2D f = frame();
    // The metrics are shared by the whole process, so they are put back before the checks and do
    // not reach later tests.
    UiFonts::set_metrics(nullptr);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Color32 p = f.get_pixel32(x, y);
            // The blue clear has no red or green, so only pixels more than half covered by the
            // white text count; faint glyph edges do not.
            if (p.r > 128 && p.g > 128) (x < 100 && y >= 60 ? inside : outside)++;
        }
    // A low bar, since the exact number of pixels depends on which font is installed.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(HeadlessPlatform, AMaskedScrollViewportClipsTheUiDrawnBelowIt) {
    auto& canvas = h.object("Canvas");
    // A reference equal to the screen gives scale 1, so the sizes below are plain pixels.
    canvas.add_component_with<Canvas>([](Canvas& c) { c.reference_resolution = {kW, kH}; });
    canvas.add_component<RectTransform>();
    auto& viewport = h.object("Viewport", &canvas.transform());
    viewport.add_component_with<RectTransform>([](RectTransform& rt) { rt.size_delta = {40, 40}; });  // x 80..120
    viewport.add_component<RectMask>();
    auto& content = h.object("Content", &viewport.transform());
    // Centred, it would cover x 20..180 and y 5..95. Both outer samples lie within that, so only
    // the mask can keep them blue.
    content.add_component_with<RectTransform>([](RectTransform& rt) { rt.size_delta = {160, 90}; });
    content.add_component_with<Image>([](Image& i) { i.color = {1, 0, 0, 1}; });
    const Texture2D f = frame();
    EXPECT_TRUE(pixel_is(f, 100, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(f, 70, 50, {0, 0, 255, 255}));   // beside the viewport: the clear
    EXPECT_TRUE(pixel_is(f, 100, 80, {0, 0, 255, 255}));  // above it
}
