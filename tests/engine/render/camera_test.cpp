/*
 * Checks how a camera converts between screen pixels, viewport fractions and world units, and
 * which camera counts as the main one. The fixture tests share one letterboxed orthographic
 * camera, so their expected numbers rest on one scale: 1920 picture pixels for 10 world units, or
 * 192 pixels per unit. The remaining tests build their own harness and cover clipping,
 * perspective, depth order and main-camera lookup. The last one compares the lookup with a plain
 * search of the scene after each of a chain of changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// The tolerance applies to each axis separately, not to the length of the difference.
void expect_near(Vector3 got, Vector3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A 1080 x 2400 phone showing a 900 x 1600 design: the camera's picture is the middle
// 80 % of the height, bars of 240 px above and below.
class LetterboxedCamera : public ::testing::Test {
protected:
    // The harness is a member, so it already exists when the screen is resized here. The viewport
    // is given in fractions of that screen: 0.1 x 2400 = 240 px up and 0.8 x 2400 = 1920 px high.
    void SetUp() override {
        screen().set_size(1080, 2400);
        auto& o = h.object("Main Camera");
        o.set_tag("MainCamera");
        o.transform().set_position({0, 0, -10});
        cam = &o.add_component_with<Camera>([](Camera& c) {
            c.orthographic_size = 5;
            c.rect = {0, 0.1f, 1, 0.8f};
        });
    }
    testkit::Harness h;
    // Points at a component on an object made through the harness, so it is usable only while h
    // lives.
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(LetterboxedCamera, PixelRectAndAspectComeFromTheViewport) {
    const Rect r = cam->pixel_rect();
    EXPECT_NEAR(r.x, 0, 1e-3f);
    EXPECT_NEAR(r.y, 240, 1e-2f);
    EXPECT_NEAR(r.width, 1080, 1e-2f);
    EXPECT_NEAR(r.height, 1920, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-5f);
}

// Each pair is checked in both directions. From the picture's centre at (540, 1200), y = 120 gives
// (120 - 1200) / 192 = -5.625: points in the bars are extrapolated, not clamped to the edge.
TEST_F(LetterboxedCamera, ScreenPointsMapIntoThePictureNotTheBars) {
    struct Case {
        Vector3 screen, world;
    };
    const Case cases[] = {
        {{540, 1200, 0}, {0, 0, -10}},           // centre of the picture
        {{540, 240, 0}, {0, -5, -10}},           // its bottom edge, above the lower bar
        {{540, 2160, 0}, {0, 5, -10}},           // its top edge
        {{0, 1200, 0}, {-2.8125f, 0, -10}},      // half width = size x aspect
        {{1080, 2160, 10}, {2.8125f, 5, 0}},     // z is the distance in front of the camera
        {{540, 120, 0}, {0, -5.625f, -10}},      // inside the lower bar: beyond the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        expect_near(cam->screen_to_world_point(c.screen), c.world);
        // The tolerance is looser here because the result is in pixels, where one world unit
        // counts as 192.
        expect_near(cam->world_to_screen_point(c.world), c.screen, 2e-2f);
    }
}

TEST_F(LetterboxedCamera, ViewportPointsAreNormalisedToThePicture) {
    // With the camera at z = -10, a viewport z of 0.3 lands at -9.7. The z stays a distance in
    // world units while x and y are fractions.
    expect_near(cam->viewport_to_world_point({0.5f, 0.5f, 0.3f}), {0, 0, -9.7f});
    expect_near(cam->world_to_viewport_point({2.8125f, -5, 0}), {1, 0, 10});
    expect_near(cam->screen_to_viewport_point({540, 240, 0}), {0.5f, 0, 0});
    expect_near(cam->viewport_to_screen_point({1, 1, 0}), {1080, 2160, 0}, 1e-2f);
}

TEST_F(LetterboxedCamera, OrthographicRaysStartOnTheNearPlaneAndRunAlongPlusZ) {
    // 732 is 192 px right of centre and 1584 is 384 px above it, which gives (1, 2). The origin
    // lies 0.3 in front of the camera at z = -10.
    const Ray r = cam->screen_point_to_ray({732, 1584, 0});
    expect_near(r.origin, {1, 2, -9.7f});
    expect_near(r.direction, {0, 0, 1}, 1e-6f);
}

TEST_F(LetterboxedCamera, AMovedAndRolledCameraCarriesItsPictureWithIt) {
    cam->transform().set_position({3, 4, -10});
    // The 192 px offset is one unit along the camera's right, so from (3, 4) the point lands at
    // (3, 5) instead of (4, 4). A roll about z leaves the viewing direction unchanged.
    cam->transform().set_rotation(Quaternion::euler(0, 0, 90));
    // Screen right is the camera's right, which the roll turns to world +y.
    expect_near(cam->screen_to_world_point({540 + 192, 1200, 0}), {3, 5, -10});
    expect_near(cam->world_to_screen_point({3, 5, -10}), {732, 1200, 0}, 2e-2f);
    expect_near(cam->screen_point_to_ray({540, 1200, 0}).direction, {0, 0, 1}, 1e-6f);
}

TEST_F(LetterboxedCamera, ZoomChangesTheVisibleHeight) {
    // The size is changed after setup, so the conversion has to use the current value: the same
    // top-edge pixel that gave y = 5 now gives 2.5.
    cam->orthographic_size = 2.5f;
    expect_near(cam->screen_to_world_point({540, 2160, 0}), {0, 2.5f, -10});
}

TEST(Camera, AspectFollowsTheScreen) {
    testkit::Harness h;
    auto& cam = h.object("c").add_component<Camera>();
    EXPECT_NEAR(cam.aspect(), 0.5625f, 1e-6f);
    screen().set_size(1600, 900);
    EXPECT_NEAR(cam.aspect(), 1.77778f, 1e-4f);
    // Half of 1600 px over the full 900 px is 800 / 900 = 0.88889.
    cam.rect = {0.25f, 0, 0.5f, 1};
    EXPECT_NEAR(cam.aspect(), 0.88889f, 1e-4f);
    cam.rect = {0.5f, 0, 0, 1};  // empty picture: no division by zero
    EXPECT_EQ(cam.aspect(), 1.0f);
    // The zero-width axis answers 0.5 instead of dividing by zero, while y is still divided by the
    // height of 900.
    expect_near(cam.screen_to_viewport_point({10, 10, 0}), {0.5f, 10.0f / 900, 0});
}

TEST(Camera, ViewportOutsideTheScreenIsClipped) {
    testkit::Harness h;
    auto& cam = h.object("c").add_component<Camera>();
    // On a 900 x 1600 screen this asks for x from -450 to 450 and y from 800 to 2400. The parts
    // off the screen are cut away, leaving 450 x 800 at (0, 800).
    cam.rect = {-0.5f, 0.5f, 1, 1};
    EXPECT_EQ(cam.pixel_rect(), (Rect{0, 800, 450, 800}));
}

TEST(Camera, PerspectiveProjectsThroughTheFieldOfView) {
    testkit::Harness h;
    auto& cam = h.object("c").add_component_with<Camera>([](Camera& c) {
        c.orthographic = false;
        // At 90 degrees the half height equals the distance, since tan 45 = 1, so y = 10 at
        // distance 10 and y = 5 at distance 5 both sit on the top edge. The ray's origin is 0.3
        // deep measured along the view axis, not along the slanted ray, hence (0, 0.3, 0.3).
        c.field_of_view = 90;
    });
    expect_near(cam.viewport_to_world_point({0.5f, 1, 10}), {0, 10, 10});
    expect_near(cam.world_to_viewport_point({0, 10, 10}), {0.5f, 1, 10});
    expect_near(cam.world_to_viewport_point({0, 5, 5}), {0.5f, 1, 5});
    const Ray r = cam.viewport_point_to_ray({0.5f, 1, 0});
    expect_near(r.direction, {0, 0.70711f, 0.70711f}, 1e-4f);
    expect_near(r.origin, {0, 0.3f, 0.3f});
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    testkit::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = h.object("untagged").add_component<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    auto& a_obj = h.object("a");
    a_obj.set_tag("MainCamera");
    auto& a = a_obj.add_component<Camera>();
    auto& b_obj = h.object("b");
    b_obj.set_tag("MainCamera");
    auto& b = b_obj.add_component<Camera>();
    EXPECT_EQ(Camera::main(), &a);

    a.set_enabled(false);
    EXPECT_EQ(Camera::main(), &b);
    // Enabled again first, so that the inactive object alone is what rules this camera out.
    a.set_enabled(true);
    a_obj.set_active(false);
    EXPECT_EQ(Camera::main(), &b);
    b_obj.set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

// Equal depths keep the order of creation, so game comes before same, and the disabled camera is
// left out.
TEST(Camera, AllCamerasComeInAscendingDepth) {
    testkit::Harness h;
    auto& game = h.object("game").add_component_with<Camera>([](Camera& c) { c.depth = 0; });
    auto& back = h.object("back").add_component_with<Camera>([](Camera& c) { c.depth = -1; });
    auto& same = h.object("same").add_component_with<Camera>([](Camera& c) { c.depth = 0; });
    h.object("off").add_component<Camera>().set_enabled(false);
    EXPECT_EQ(Camera::all_cameras(), (std::vector<Camera*>{&back, &game, &same}));
}

// The main camera is kept in a registry; it must answer as the walk over every component does.
TEST(Camera, MainAnswersAsTheSceneWalkThroughLoadsRetagsAndDestroys) {
    testkit::Harness h;
    // The reference answer: the first camera in the scene's own listing that is active, enabled
    // and tagged.
    auto walk = [&]() -> Camera* {
        for (Camera* c : h.scene().find_all_of_type<Camera>())
            if (c->is_active_and_enabled() && c->object().compare_tag(Camera::kMainCameraTag)) return c;
        return nullptr;
    };
    // Loaded: the cameras are created in tree order, which is not the order they were added in.
    h.scene().begin_load();
    auto& parent = h.object("parent");
    auto& late_root = h.object("late root");
    auto& deep = h.object("deep", &late_root.transform());
    deep.set_tag("MainCamera");
    auto& deep_cam = deep.add_component<Camera>();
    auto& first_obj = h.object("first", &parent.transform());
    first_obj.set_tag("MainCamera");
    auto& first_cam = first_obj.add_component<Camera>();
    EXPECT_EQ(Camera::main(), walk()) << "while loading";
    h.scene().end_load();
    // deep_cam was added before first_cam and wins, although its root comes after the other one.
    EXPECT_EQ(Camera::main(), &deep_cam);
    EXPECT_EQ(Camera::main(), walk());

    auto& other = h.object("other");
    auto& other_cam = other.add_component<Camera>();
    // The steps build on each other, so their order matters. For example, "parent inactive" leaves
    // other_cam as the answer only because first_cam was disabled two steps earlier.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"re-tagged away", [&] { deep.set_tag("Untagged"); }},
        {"a later camera tagged", [&] { other.set_tag("MainCamera"); }},
        {"disabled", [&] { first_cam.set_enabled(false); }},
        {"tagged back", [&] { deep.set_tag("MainCamera"); }},
        {"parent inactive", [&] { late_root.set_active(false); }},
        {"enabled again", [&] { first_cam.set_enabled(true); }},
        {"destroy pending", [&] { h.scene().destroy(first_obj); }},
        {"destroyed", [&] { h.scene().run_destroys(); }},
        {"parent active", [&] { late_root.set_active(true); }},
        {"component destroyed", [&] {
             // After this step deep_cam refers to a destroyed component, so later steps must reach
             // the camera's object through deep instead.
             h.scene().destroy(deep_cam);
             h.scene().run_destroys();
         }},
        {"added again", [&] { deep.add_component<Camera>(); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        EXPECT_EQ(Camera::main(), walk()) << name;
    }
    // The camera added again to deep is newer than other_cam, so it queues behind it even though
    // its object is older.
    EXPECT_EQ(Camera::main(), &other_cam);
}
