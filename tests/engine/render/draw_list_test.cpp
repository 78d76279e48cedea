/*
 * Checks how a scene is turned into a flat list of clear, quad and text commands in drawing order.
 * The tests place cameras, sprites or UI elements in the harness's scene, build a list from it and
 * compare the commands by source component, screen rectangle, corners, texture coordinates and
 * tint. The fixture fixes a screen and a camera with round numbers, so the expected pixels can be
 * worked out by hand. The last test goes through the render system instead, where running frames
 * produces the lists and hands them to a backend.
 */
#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include "engine/app/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

// The default tolerance of 0.01 suits positions in pixels. Texture coordinates span 0 to 1, so
// callers pass 1e-6 for those.
void expect_near(Vector2 got, Vector2 want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// A 1080 x 2400 screen with a main camera letterboxed to the middle 80 % of the height
// (bars of 240 px), orthographic size 5 at z = -10: 192 pixels per world unit.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen().set_size(1080, 2400);
        auto& o = h.object("Main Camera");
        o.set_tag("MainCamera");
        o.transform().set_position({0, 0, -10});
        // Orthographic size is half the visible height, so size 5 shows 10 units over 0.8 x 2400 =
        // 1920 pixels, which gives the 192 pixels per unit. Changing the size, the rect or the
        // screen shifts the pixel figures expected in the tests.
        cam = &o.add_component_with<Camera>([](Camera& c) {
            c.orthographic_size = 5;
            c.rect = {0, 0.1f, 1, 0.8f};
            c.background_color = {0.1f, 0.2f, 0.3f, 1};
        });
        // 200 x 100 texture; the sprite is its right half, one world unit square.
        texture = std::make_shared<Texture2D>(200, 100, Color32{255, 255, 255, 255});
        // Starting at pixel 100 of 200 makes u run from 0.5 to 1, so a quad that wrongly used the
        // whole texture would show up. The pivot in the middle puts the object's position at the
        // centre of the sprite.
        sprite = Sprite::create(texture, {100, 0, 100, 100}, {0.5f, 0.5f}, 100);
    }

    SpriteRenderer& sprite_at(const std::string& name, Vector3 pos, int order = 0) {
        auto& o = h.object(name);
        o.transform().set_position(pos);
        return o.add_component_with<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = sprite;
            r.sorting_order = order;
        });
    }

    // The reference resolution equals the screen size, so one canvas unit is one pixel and the
    // tests can compare element rectangles with screen pixels directly.
    Canvas& canvas(int order) {
        auto& o = h.object("Canvas");
        o.add_component<RectTransform>();
        return o.add_component_with<Canvas>([&](Canvas& c) {
            c.sorting_order = order;
            c.reference_resolution = {1080, 2400};
        });
    }

    // An element at the canvas's bottom left, `size` large, under `parent`.
    template <class T>
    T& element(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
        auto& o = h.object(name, &parent);
        o.add_component_with<RectTransform>([&](RectTransform& rt) {
            // With both anchors on the same point, size_delta is the full size rather than an
            // addition to the parent's size. The pivot at (0, 0) then makes anchored_position the
            // bottom-left corner: {10, 20} with size {100, 50} covers (10, 20) to (110, 70).
            rt.anchor_min = rt.anchor_max = {0, 0};
            rt.pivot = {0, 0};
            rt.anchored_position = pos;
            rt.size_delta = size;
        });
        return o.add_component<T>();
    }

    // Keeps the order of the list and skips clears and texts. The pointers lead to components in
    // the scene, so the result stays usable after a temporary list is gone.
    std::vector<const Component*> quad_sources(const DrawList& list) {
        std::vector<const Component*> out;
        for (const QuadCommand* q : list.all<QuadCommand>()) out.push_back(q->source);
        return out;
    }

    // Builds anew from the scene as it stands, so a test can change a component and call this
    // again without running a frame.
    DrawList build() { return build_draw_list(h.scene()); }

    testkit::Harness h;
    // Owned by its object in the harness's scene; null until SetUp has run.
    Camera* cam = nullptr;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
};

}  // namespace

// From the camera at z = -10 the sprites lie 15, 12 and 10 units away. They are created in a
// different order from the one expected, so a list that merely followed creation would fail.
TEST_F(DrawListTest, SpritesDrawFarToNearThenBySortingOrderThenByCreation) {
    auto& mid = sprite_at("mid", {0, 0, 2});
    auto& near_ = sprite_at("near", {0, 0, 0});
    auto& far_ = sprite_at("far", {0, 0, 5});
    auto& shadow = sprite_at("shadow", {0.1f, 0, 2}, -1);  // same z as mid, lower order: behind it
    auto& twin = sprite_at("twin", {0.2f, 0, 2});           // same z and order as mid: after it

    const auto order = quad_sources(build());
    const std::vector<const Component*> want{&far_, &shadow, &mid, &twin, &near_};
    EXPECT_EQ(order, want);
}

TEST_F(DrawListTest, OnlyVisibleRenderersWithASpriteAreDrawn) {
    auto& shown = sprite_at("shown", {0, 0, 0});
    // This switches off the whole object, the next line just the renderer; either is enough to
    // keep the sprite out of the list.
    sprite_at("inactive", {0, 0, 0}).object().set_active(false);
    sprite_at("disabled", {0, 0, 0}).set_enabled(false);
    sprite_at("no sprite", {0, 0, 0}).sprite = nullptr;
    // The sprite is one unit wide, so its left edge at 9.5 is far outside the picture.
    sprite_at("beside the picture", {10, 0, 0});  // picture half width is 2.8125
    sprite_at("behind the camera", {0, 0, -20});

    const std::vector<const Component*> want{&shown};
    EXPECT_EQ(quad_sources(build()), want);
}

// Follows one sprite through clip, tint, rotation and scale, with values chosen so that a swapped
// axis or a missed factor changes the result.
TEST_F(DrawListTest, LetterboxedCameraClearsAndClipsToItsPixelRect) {
    auto& r = sprite_at("piece", {1, -1, 0});
    // The tint is this colour times the material's, channel by channel: red 1 x 0.5, green 0.5 x
    // 1, blue 1 x 1, alpha 0.5 x 1.
    r.color = {1, 0.5f, 1, 0.5f};
    r.set_material(std::make_shared<Material>("m", Color{0.5f, 1, 1, 1}));
    r.transform().set_local_euler_angles({0, 0, 90});
    r.transform().set_local_scale({2, 1, 1});

    const DrawList list = build();
    // Stops the test here if the count is off, since the lines below index both commands.
    ASSERT_EQ(list.commands.size(), 2u);
    // get_if gives null when the command is of another kind, so the null check also proves that
    // the clear comes first.
    const auto* clear = std::get_if<ClearCommand>(&list.commands[0]);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->camera, cam);
    EXPECT_EQ(clear->rect, (Rect{0, 240, 1080, 1920}));
    EXPECT_EQ(clear->color, cam->background_color);

    const auto* q = std::get_if<QuadCommand>(&list.commands[1]);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->clip, clear->rect);
    EXPECT_EQ(q->texture, texture);
    EXPECT_EQ(q->tint, (Color{0.5f, 0.5f, 1, 0.5f}));
    // Centre (540 + 192, 1200 - 192); 2 units wide, 1 tall, turned a quarter anticlockwise:
    // the bottom-left corner (-1, -0.5) lands at (0.5, -1) from the centre.
    const Vector2 c{732, 1008};
    // Corners run anticlockwise from the sprite's own bottom left: bottom left, bottom right, top
    // right, top left. The turn moves them on screen but does not change which is which.
    expect_near(q->corners[0], c + Vector2{96, -192});
    expect_near(q->corners[1], c + Vector2{96, 192});
    expect_near(q->corners[2], c + Vector2{-96, 192});
    expect_near(q->corners[3], c + Vector2{-96, -192});
    // The right half of the texture, v up.
    expect_near(q->uvs[0], {0.5f, 0}, 1e-6f);
    expect_near(q->uvs[2], {1, 1}, 1e-6f);
}

TEST_F(DrawListTest, CamerasDrawInAscendingDepthAndOnlySolidOnesClear) {
    auto& top = h.object("Overlay Camera");
    top.transform().set_position({0, 0, -10});
    auto& overlay = top.add_component_with<Camera>([](Camera& c) {
        c.depth = 1;
        // This camera clears depth but no colour, so it adds no ClearCommand and draws over what
        // the earlier cameras left.
        c.clear_flags = CameraClearFlags::Depth;
    });
    auto& bottom = h.object("Bars Camera");
    bottom.transform().set_position({0, 0, -10});
    auto& bars = bottom.add_component_with<Camera>([](Camera& c) {
        c.depth = -1;
        c.background_color = Color::black();
    });
    auto& r = sprite_at("piece", {0, 0, 0});

    const DrawList list = build();
    std::vector<const Camera*> clears;
    for (const ClearCommand* c : list.all<ClearCommand>()) clears.push_back(c->camera);
    // The bars camera comes first although it was created last, because its depth of -1 is the
    // lowest.
    EXPECT_EQ(clears, (std::vector<const Camera*>{&bars, cam}));
    // Each camera draws the sprite it sees: bars, main (clipped to the letterbox), overlay.
    std::vector<Rect> clips;
    for (const QuadCommand* q : list.all<QuadCommand>()) {
        EXPECT_EQ(q->source, &r);
        clips.push_back(q->clip);
    }
    EXPECT_EQ(clips, (std::vector<Rect>{bars.pixel_rect(), cam->pixel_rect(), overlay.pixel_rect()}));
    // Guards the comparison above: if these two clips were equal, it could not tell the order of
    // the two cameras.
    EXPECT_NE(clips[0], clips[1]);
}

// The groups multiply to 0.5 x 0.8 = 0.4. The image's own alpha of 0.5 brings that to 0.2, while
// the opaque label stays at 0.4. Colour channels are left alone, so red is still 1.
TEST_F(DrawListTest, UiAlphaMultipliesEveryEnclosingCanvasGroup) {
    Canvas& c = canvas(0);
    auto& panel = h.object("Panel", &c.transform());
    panel.add_component<RectTransform>().stretch();
    panel.add_component<CanvasGroup>().alpha = 0.5f;
    auto& inner = h.object("Inner", &panel.transform());
    inner.add_component<RectTransform>().stretch();
    inner.add_component<CanvasGroup>().alpha = 0.8f;
    auto& img = element<Image>("Image", inner.transform(), {10, 20}, {100, 50});
    img.color = {1, 0, 0, 0.5f};
    auto& label = element<Label>("Label", inner.transform(), {0, 0}, {300, 100});
    label.text = "Hello";
    label.color = {0, 1, 0, 1};

    const DrawList list = build();
    const QuadCommand* q = list.quad_of(&img);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->texture, nullptr);  // no sprite: a plain colour quad
    EXPECT_NEAR(q->tint.a, 0.2f, 1e-6f);
    EXPECT_EQ(q->tint.r, 1);
    expect_near(q->corners[0], {10, 20});
    expect_near(q->corners[2], {110, 70});
    const TextCommand* t = list.text_of(&label);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->color.a, 0.4f, 1e-6f);
    EXPECT_EQ(t->text, "Hello");
    EXPECT_EQ(t->rect, (Rect{0, 0, 300, 100}));
    // One glyph for each letter of the text.
    EXPECT_EQ(t->layout.glyphs().size(), 5u);
}

// A partial fill must cut the texture coordinates along with the rectangle, or the picture would
// be squeezed. Half of 200 pixels ends at x = 100, and half of the u range 0.5 to 1 ends at 0.75.
TEST_F(DrawListTest, FilledImagesDrawOnlyTheirFillAmount) {
    struct Case {
        const char* name;
        ImageFill method;
        float amount;
        Vector2 top_right;  // of the drawn part, screen pixels; the element is (0,0)-(200,100)
        Vector2 top_right_uv;
    };
    const Case cases[] = {
        {"half, horizontal", ImageFill::Horizontal, 0.5f, {100, 100}, {0.75f, 1}},
        {"quarter, vertical", ImageFill::Vertical, 0.25f, {200, 25}, {1, 0.25f}},
        {"full, horizontal", ImageFill::Horizontal, 1, {200, 100}, {1, 1}},
    };
    Canvas& c = canvas(0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto& img = element<Image>(k.name, c.transform(), {0, 0}, {200, 100});
        img.sprite = sprite;
        img.filled = true;
        img.fill_method = k.method;
        img.set_fill_amount(k.amount);
        const DrawList list = build();
        const QuadCommand* q = list.quad_of(&img);
        ASSERT_NE(q, nullptr);
        expect_near(q->corners[0], {0, 0});
        expect_near(q->corners[2], k.top_right);
        expect_near(q->uvs[0], {0.5f, 0}, 1e-6f);
        expect_near(q->uvs[2], k.top_right_uv, 1e-6f);
        // Takes this image out of the lists built for the cases that follow.
        img.object().set_active(false);
    }
}

// A quarter of the dial is a sweep of 90 degrees from the top centre to the middle of the right
// edge. It passes the square's corner at 45 degrees and is cut there, which gives two quads that
// meet at that corner.
TEST_F(DrawListTest, RadialFillSweepsClockwiseFromTheTopAndEmptyFillDrawsNothing) {
    Canvas& c = canvas(0);
    auto& img = element<Image>("Dial", c.transform(), {0, 0}, {100, 100});
    img.filled = true;
    img.fill_method = ImageFill::Radial;
    img.set_fill_amount(0.25f);
    {
        const DrawList list = build();
        const auto quads = list.all<QuadCommand>();
        // Top centre to the top-right corner, then on to the middle of the right edge.
        ASSERT_EQ(quads.size(), 2u);
        expect_near(quads[0]->corners[0], {50, 50});
        expect_near(quads[0]->corners[1], {50, 100});
        expect_near(quads[0]->corners[2], {100, 100});
        expect_near(quads[1]->corners[2], {100, 50});
    }
    img.set_fill_amount(0);
    // With an amount of zero the image leaves no quad at all, rather than one of no area.
    EXPECT_EQ(build().quad_of(&img), nullptr);
}

// The canvas with order -1 draws first although it was made second. Within a canvas a parent comes
// before its children and its next sibling after them. Deactivating an object also drops what lies
// under it, here "under hidden".
TEST_F(DrawListTest, CanvasesDrawInSortingOrderAndElementsInPreOrder) {
    Canvas& upper = canvas(5);
    Canvas& lower = canvas(-1);
    auto& a = element<Image>("a", upper.transform(), {0, 0}, {10, 10});
    auto& a1 = element<Image>("a1", a.transform(), {0, 0}, {10, 10});
    auto& hidden = element<Image>("hidden", a.transform(), {0, 0}, {10, 10});
    element<Image>("under hidden", hidden.transform(), {0, 0}, {10, 10});
    hidden.object().set_active(false);
    auto& b = element<Image>("b", upper.transform(), {0, 0}, {10, 10});
    auto& off = element<Image>("off", upper.transform(), {0, 0}, {10, 10});
    off.set_enabled(false);
    auto& z = element<Image>("z", lower.transform(), {0, 0}, {10, 10});

    const std::vector<const Component*> want{&z, &a, &a1, &b};
    EXPECT_EQ(quad_sources(build()), want);
}

TEST_F(DrawListTest, TheRenderPhaseHandsEachFrameToTheBackend) {
    // Counts the submissions and keeps just the size of the latest list, which is enough to see
    // that a frame leads to one submit.
    struct Capture : RenderBackend {
        int frames = 0;
        std::size_t last_count = 0;
        void submit(const DrawList& list) override {
            ++frames;
            last_count = list.commands.size();
        }
    } capture;
    auto& rs = h.engine().system<RenderSystem>();
    rs.set_backend(&capture);
    auto& r = sprite_at("piece", {0, 0, 0});
    h.frames(2);
    EXPECT_EQ(capture.frames, 2);
    EXPECT_EQ(capture.last_count, 2u);  // clear + sprite
    // The render system keeps its latest list, so it can be examined after the frame has ended.
    EXPECT_EQ(rs.last().quad_of(&r)->source, &r);
    EXPECT_EQ(rs.last().screen_width, 1080);
}
