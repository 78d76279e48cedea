// DEMO SCENE: a stand-in until the game's real scene is built here. It only shows that
// the player draws cameras, sprites at different depths and a canvas with an image, a
// label and rich text with a link.
#include "content/scene.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/engine.hpp"
#include "engine/image/texture.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace content {

namespace {

using namespace engine;

// A white rounded square with a soft edge, tinted by each renderer.
std::shared_ptr<Texture2D> rounded_square(int size, float radius) {
    auto tex = std::make_shared<Texture2D>(size, size);
    tex->set_name("demo_rounded_square");
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded rectangle, in pixels (negative inside).
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float d = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - radius;
            const float a = clamp01(0.5f - d);
            // A little shading from the top so the squares read as tiles.
            const float shade = 0.8f + 0.2f * static_cast<float>(y) / static_cast<float>(size);
            tex->set_pixel(x, y, {shade, shade, shade, a});
        }
    tex->touch();
    return tex;
}

RectTransform& ui_object(Scene& scene, const char* name, Transform& parent, Vector2 anchor_min, Vector2 anchor_max,
                         Vector2 position, Vector2 size) {
    auto& o = scene.create_object(name, &parent);
    return o.add_component_with<RectTransform>([&](RectTransform& rt) {
        rt.anchor_min = anchor_min;
        rt.anchor_max = anchor_max;
        rt.anchored_position = position;
        rt.size_delta = size;
    });
}

}  // namespace

void build_game_scene(Engine& engine) {
    Scene& scene = engine.scene();
    scene.begin_load();

    auto& cam_obj = scene.create_object("Main Camera");
    cam_obj.set_tag(Camera::kMainCameraTag);
    cam_obj.transform().set_position({0, 0, -10});
    cam_obj.add_component_with<Camera>([](Camera& c) {
        c.orthographic = true;
        c.orthographic_size = 8;
        c.clear_flags = CameraClearFlags::SolidColor;
        c.background_color = {0.13f, 0.15f, 0.21f, 1};
    });

    // Three overlapping tiles: the farther one (larger z) is drawn first.
    const auto tile = Sprite::create(rounded_square(128, 24), {0, 0, 128, 128}, {0.5f, 0.5f}, 32);
    struct Tile {
        const char* name;
        Vector3 position;
        float angle;
        Color color;
    };
    const Tile tiles[] = {
        {"Far Tile", {-1.6f, 1.2f, 2}, 0, {0.91f, 0.36f, 0.33f, 1}},
        {"Middle Tile", {0, 0, 1}, 12, {0.98f, 0.78f, 0.30f, 1}},
        {"Near Tile", {1.6f, -1.2f, 0}, -10, {0.32f, 0.70f, 0.86f, 0.9f}},
    };
    for (const Tile& t : tiles) {
        auto& o = scene.create_object(t.name);
        o.transform().set_position(t.position);
        o.transform().set_local_euler_angles({0, 0, t.angle});
        o.add_component_with<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = tile;
            r.color = t.color;
        });
    }

    auto& canvas_obj = scene.create_object("Canvas");
    canvas_obj.add_component<RectTransform>();
    canvas_obj.add_component_with<Canvas>([](Canvas& c) { c.reference_resolution = {900, 1600}; });
    Transform& root = canvas_obj.transform();

    // Title bar along the top.
    auto& bar = ui_object(scene, "Title Bar", root, {0, 1}, {1, 1}, {0, -110}, {0, 220});
    bar.object().add_component_with<Image>([](Image& i) { i.color = {0.08f, 0.09f, 0.13f, 0.85f}; });
    auto& title = ui_object(scene, "Title", bar.transform(), {0, 0}, {1, 1}, {0, -20}, {-40, -40});
    title.object().add_component_with<Label>([](Label& l) {
        l.text = "Jigsaw Gallery";
        l.font_size = 84;
        l.bold = true;
        l.color = {0.96f, 0.86f, 0.55f, 1};
    });

    // A half-full gauge under the tiles.
    auto& gauge_back = ui_object(scene, "Gauge Back", root, {0.5f, 0}, {0.5f, 0}, {0, 420}, {600, 36});
    gauge_back.object().add_component_with<Image>([](Image& i) { i.color = {1, 1, 1, 0.15f}; });
    auto& gauge = ui_object(scene, "Gauge", gauge_back.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    gauge.object().add_component_with<Image>([](Image& i) {
        i.color = {0.45f, 0.85f, 0.50f, 1};
        i.filled = true;
        i.fill_method = ImageFill::Horizontal;
        i.set_fill_amount(0.5f);
    });

    auto& note = ui_object(scene, "Note", root, {0, 0}, {1, 0}, {0, 240}, {-120, 200});
    note.object().add_component_with<RichText>([](RichText& t) {
        t.text = "A demo scene of the player.\n<b>Drag</b> pieces with one finger, or read "
                 "<link=\"about\"><color=#7fd0ff><u>about the gallery</u></color></link>.";
        t.font_size = 38;
        t.alignment = TextAlignment::Center;
        t.color = {0.92f, 0.93f, 0.96f, 1};
    });

    scene.end_load();
}

}  // namespace content
