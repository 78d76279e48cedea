/*
 * Flattens the scene into a list of clear, quad and text commands in drawing order, with positions
 * already in screen pixels. build_draw_list() gathers the enabled components, then runs
 * add_camera() for each camera and add_ui() for each canvas; both append to the same list, so the
 * order of these calls decides what covers what. Sprites are projected, culled and sorted for each
 * camera, while UI elements are walked as a tree with a clip that narrows on the way down.
 * RenderSystem rebuilds the list in each render phase, keeps it and passes it to the backend if
 * there is one.
 */
#include "engine/render/draw_list.hpp"

#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine {

// A linear search that returns a pointer into commands, so it is valid only until the list
// changes. A source may own several quads, such as the wedges of a radial fill or the particles of
// an effect; this gives the first.
const QuadCommand* DrawList::quad_of(const Component* source) const {
    for (const DrawCommand& c : commands)
        if (const auto* q = std::get_if<QuadCommand>(&c); q && q->source == source) return q;
    return nullptr;
}

const TextCommand* DrawList::text_of(const Component* source) const {
    for (const DrawCommand& c : commands)
        if (const auto* t = std::get_if<TextCommand>(&c); t && t->source == source) return t;
    return nullptr;
}

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that share only an edge do not overlap: 0 to 10
    // and 10 to 20 fail on 10 < 10.
    return a.x < b.x_max() && b.x < a.x_max() && a.y < b.y_max() && b.y < a.y_max();
}

// Texture coordinates of a sprite's rectangle: u0, v0, u1, v1.
std::array<float, 4> sprite_uv(const Sprite& s) {
    // The sprite must have a texture; callers check that first. A sprite at x 32, 32 wide, in a
    // texture 128 wide gets u from 0.25 to 0.5. A zero texture size divides by 1 instead.
    const Texture2D& t = *s.texture();
    const float tw = t.width() > 0 ? static_cast<float>(t.width()) : 1.0f;
    const float th = t.height() > 0 ? static_cast<float>(t.height()) : 1.0f;
    const Rect r = s.rect();
    return {r.x / tw, r.y / th, r.x_max() / tw, r.y_max() / th};
}

// ---------------------------------------------------------------- sprites

struct SpriteItem {
    const SpriteRenderer* renderer;
    float depth;  // distance in front of the camera
    QuadCommand quad;
};

// The renderer's quad as the camera sees it; false when it is off the camera's picture
// or outside its clip planes.
bool project_sprite(const Camera& cam, const SpriteRenderer& r, const Rect& view, SpriteItem& out) {
    const Sprite& s = *r.sprite;
    const float w = s.rect().width / s.pixels_per_unit(), h = s.rect().height / s.pixels_per_unit();
    const Vector2 p = s.pivot();
    // The corners are laid out around the pivot, which sits at the object's origin: width 2 with
    // pivot x 0.25 spans -0.5 to 1.5. Their order must match the uvs assigned below.
    const Vector3 local[4] = {
        {-p.x * w, -p.y * h, 0}, {(1 - p.x) * w, -p.y * h, 0}, {(1 - p.x) * w, (1 - p.y) * h, 0}, {-p.x * w, (1 - p.y) * h, 0}};
    const Transform& t = r.transform();
    float dmin = std::numeric_limits<float>::infinity(), dmax = -dmin;
    Rect box;
    for (int i = 0; i < 4; ++i) {
        const Vector3 sp = cam.world_to_screen_point(t.transform_point(local[i]));
        out.quad.corners[static_cast<std::size_t>(i)] = sp.xy();
        dmin = std::min(dmin, sp.z);
        dmax = std::max(dmax, sp.z);
        // Starts the box at the first corner; starting from an empty box at 0, 0 would stretch it
        // to the screen's origin.
        if (i == 0) box = {sp.x, sp.y, 0, 0};
        const float x0 = std::min(box.x, sp.x), y0 = std::min(box.y, sp.y);
        const float x1 = std::max(box.x_max(), sp.x), y1 = std::max(box.y_max(), sp.y);
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    // Rejects only a sprite lying wholly beyond one plane, so an orthographic camera draws one
    // that straddles a plane in full.
    if (dmax < cam.near_clip_plane || dmin > cam.far_clip_plane) return false;
    // A perspective camera cannot project a point at or behind its near plane.
    if (!cam.orthographic && dmin < cam.near_clip_plane) return false;
    // Touching the picture's edge is not seeing it; a zero-width box still counts when inside.
    const Rect grown{box.x, box.y, std::max(box.width, 1e-4f), std::max(box.height, 1e-4f)};
    if (!overlaps(grown, view)) return false;

    const auto uv = sprite_uv(s);
    out.quad.uvs = {Vector2{uv[0], uv[1]}, Vector2{uv[2], uv[1]}, Vector2{uv[2], uv[3]}, Vector2{uv[0], uv[3]}};
    out.quad.texture = s.texture();
    out.quad.source = &r;
    Color tint = r.color;
    if (const auto& m = r.shared_material()) tint = tint * m->color;
    out.quad.tint = tint;
    out.quad.clip = view;
    out.renderer = &r;
    // The sort depth is that of the object's position, not of its nearest corner, so a tilted
    // sprite sorts as a whole by its pivot.
    out.depth = Vector3::dot(t.position() - cam.transform().position(),
                             cam.transform().rotation().normalized() * Vector3{0, 0, 1});
    return true;
}

void add_particles(const Camera& cam, const std::vector<ParticleEffect*>& effects, const Rect& view, DrawList& list) {
    if (!cam.orthographic || cam.orthographic_size <= 0) return;
    // The view's height spans twice the orthographic size: 600 pixels at size 5 is 60 pixels per
    // unit, so a particle of size 0.5 becomes a square 30 pixels wide. Particles outside the view
    // are still listed and left to the clip.
    const float px_per_unit = view.height / (2 * cam.orthographic_size);
    for (const ParticleEffect* e : effects)
        for (const ParticleEffect::Particle& p : e->particles()) {
            const Vector3 c = cam.world_to_screen_point(p.position);
            const float h = p.size * px_per_unit * 0.5f;
            QuadCommand q;
            q.source = e;
            q.corners = {Vector2{c.x - h, c.y - h}, Vector2{c.x + h, c.y - h}, Vector2{c.x + h, c.y + h},
                         Vector2{c.x - h, c.y + h}};
            q.uvs = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
            q.tint = p.color;
            q.clip = view;
            list.commands.emplace_back(std::move(q));
        }
}

void add_camera(const Camera& cam, const std::vector<SpriteRenderer*>& renderers,
                const std::vector<ParticleEffect*>& effects, DrawList& list) {
    const Rect view = cam.pixel_rect();
    // An empty picture gets no commands at all, not even its clear.
    if (view.width <= 0 || view.height <= 0) return;
    if (cam.clear_flags == CameraClearFlags::SolidColor || cam.clear_flags == CameraClearFlags::Skybox)
        list.commands.emplace_back(ClearCommand{&cam, view, cam.background_color});
    // Objects have no layers: a camera that culls everything draws only its clear.
    if (cam.culling_mask == 0) return;

    std::vector<SpriteItem> items;
    for (const SpriteRenderer* r : renderers) {
        SpriteItem item{};
        if (project_sprite(cam, *r, view, item)) items.push_back(std::move(item));
    }
    // Renderers come in creation order, and the sort is stable, so that is the last tie-break.
    std::stable_sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        // Depth comes before sorting_order, which only decides between exactly equal depths: a
        // sprite at depth 10 with order 5 is drawn before one at depth 9 with order 0.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.renderer->sorting_order < b.renderer->sorting_order;
    });
    for (SpriteItem& item : items) list.commands.emplace_back(std::move(item.quad));
    // Appended after the sorted sprites, so a camera's particles cover its sprites whatever their
    // depth.
    add_particles(cam, effects, view, list);
}

// ---------------------------------------------------------------- UI

struct UnitQuad {
    Rect screen;
    std::array<float, 4> uv;  // u0, v0, u1, v1
    // A point of the unit square of the element onto the screen and into the texture.
    Vector2 at(Vector2 f) const { return {screen.x + f.x * screen.width, screen.y + f.y * screen.height}; }
    Vector2 uv_at(Vector2 f) const { return {uv[0] + f.x * (uv[2] - uv[0]), uv[1] + f.y * (uv[3] - uv[1])}; }
};

// Copies base for its source, texture, tint and clip, and replaces only the geometry. Position and
// texture coordinate come from the same fraction, so a partial fill crops the picture and does not
// squeeze it.
QuadCommand unit_quad(const UnitQuad& u, std::array<Vector2, 4> f, const QuadCommand& base) {
    QuadCommand q = base;
    for (std::size_t i = 0; i < 4; ++i) {
        q.corners[i] = u.at(f[i]);
        q.uvs[i] = u.uv_at(f[i]);
    }
    return q;
}

// Radial fill: clockwise from twelve o'clock, as a fan of triangles (each a quad whose
// last two corners meet) over the element's square.
void add_radial(const UnitQuad& u, float amount, const QuadCommand& base, DrawList& list) {
    const float end = amount * 2 * kPi;
    // Follows a direction from the centre to the edge of the unit square by scaling its larger
    // component to 0.5. Angle 0 gives the top middle (0.5, 1) and a quarter of pi the corner (1,
    // 1). The larger of sine and cosine is never below about 0.7, so the division cannot meet
    // zero.
    auto border = [](float a) {
        const float dx = std::sin(a), dy = std::cos(a);
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    // The square's corners inside the sweep become fan points; without them a wedge would cut
    // straight across a corner. Amount 0.5 ends at pi and yields 0, 0.25 pi, 0.75 pi and pi, hence
    // three wedges. The strict comparison avoids an empty wedge when the sweep ends exactly on a
    // corner.
    std::vector<float> angles{0};
    for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
        if (corner < end) angles.push_back(corner);
    angles.push_back(end);
    const Vector2 c{0.5f, 0.5f};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = border(angles[i]), b = border(angles[i + 1]);
        list.commands.emplace_back(unit_quad(u, {c, a, b, b}, base));
    }
}

void add_image(const Image& img, const RectTransform& rt, DrawList& list, const Rect& screen) {
    Rect r = rt.screen_rect();
    if (r.width <= 0 || r.height <= 0) return;
    QuadCommand base;
    base.source = &img;
    base.tint = {img.color.r, img.color.g, img.color.b, img.effective_alpha()};
    base.clip = screen;
    std::array<float, 4> uv{0, 0, 1, 1};
    if (img.sprite && img.sprite->texture()) {
        base.texture = img.sprite->texture();
        uv = sprite_uv(*img.sprite);
        const Rect sr = img.sprite->rect();
        if (img.preserve_aspect && sr.width > 0 && sr.height > 0) {
            // Fit the sprite inside, placed by the element's pivot.
            const float k = std::min(r.width / sr.width, r.height / sr.height);
            const float w = sr.width * k, h = sr.height * k;
            // A 50 by 50 sprite in a 200 by 100 element gets k 2 and becomes 100 by 100; a pivot x
            // of 0.5 puts half of the 100 spare pixels on its left.
            r = {r.x + (r.width - w) * rt.pivot.x, r.y + (r.height - h) * rt.pivot.y, w, h};
        }
    }
    const UnitQuad u{r, uv};
    const float amount = img.filled ? img.fill_amount() : 1.0f;
    if (amount <= 0) return;
    // A complete radial fill goes on to the single quad below, which covers the same area.
    if (img.filled && img.fill_method == ImageFill::Radial && amount < 1) {
        add_radial(u, amount, base, list);
        return;
    }
    // Horizontal fills grow from the left and vertical ones from the bottom: a vertical amount of
    // 0.25 shows the lowest quarter of the picture.
    float fx = 1, fy = 1;
    if (img.filled && img.fill_method == ImageFill::Horizontal) fx = amount;
    if (img.filled && img.fill_method == ImageFill::Vertical) fy = amount;
    list.commands.emplace_back(unit_quad(u, {Vector2{0, 0}, Vector2{fx, 0}, Vector2{fx, fy}, Vector2{0, fy}}, base));
}

void add_text(const Graphic& g, const RectTransform& rt, DrawList& list, const Rect& screen) {
    TextCommand t;
    const Rect local = rt.local_rect();
    if (const auto* label = dynamic_cast<const Label*>(&g)) {
        if (label->text.empty()) return;
        // The layout uses the local width, before any scaling; t.scale carries the result to
        // pixels.
        t.settings = text_settings(label->font_size, local.width, label->word_wrap, label->alignment);
        t.layout = label->layout(local.width);
        t.text = label->text;
        t.rich = false;
    } else if (const auto* rich = dynamic_cast<const RichText*>(&g)) {
        if (rich->text.empty()) return;
        t.layout = rich->layout();
        t.settings = text_settings(rich->font_size, local.width, rich->word_wrap, rich->alignment);
        t.text = rich->text;
        t.rich = true;
    } else {
        return;
    }
    const Canvas* canvas = rt.canvas();
    const float k = canvas ? canvas->scale_factor() : 1.0f;
    const Rect cr = rt.canvas_rect();
    t.source = &g;
    t.rect = rt.screen_rect();
    // Combines the canvas factor with the element's own scaling: a local width of 100 that covers
    // 200 on the canvas, at factor 1.5, gives 3. A zero local size falls back to the canvas factor
    // alone to avoid dividing by zero.
    t.scale = {local.width > 0 ? k * cr.width / local.width : k, local.height > 0 ? k * cr.height / local.height : k};
    t.color = {g.color.r, g.color.g, g.color.b, g.effective_alpha()};
    t.clip = screen;
    list.commands.emplace_back(std::move(t));
}

// Pre-order over the canvas's subtree; a nested canvas draws in its own turn.
// A rect mask narrows the clip of its element and everything below it.
void add_ui(const Canvas& canvas, const Transform& t, DrawList& list, const Rect& clip_in) {
    const SceneObject& o = t.object();
    // Returning here also skips the children, so an inactive object hides its whole subtree.
    if (!o.active_self() || o.destroy_pending()) return;
    Rect screen = clip_in;
    if (const auto* mask = o.get_component<RectMask>(); mask && mask->enabled())
        if (const auto* mrt = o.get_component<RectTransform>()) {
            const Rect m = mrt->screen_rect();
            const float x0 = std::max(screen.x, m.x), y0 = std::max(screen.y, m.y);
            const float x1 = std::min(screen.x_max(), m.x_max()), y1 = std::min(screen.y_max(), m.y_max());
            // Disjoint rectangles must give a zero size and not a negative one: a clip of 0 to 100
            // with a mask of 150 to 200 has x0 150 and x1 100, so the width is 0.
            screen = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    for (const auto& c : o.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        // The canvas comparison keeps elements of a nested canvas from being drawn twice, as the
        // walk still passes through them and that canvas has its own call from build_draw_list().
        if (!g || g->destroy_pending() || !g->is_active_and_enabled() || g->canvas_of() != &canvas) continue;
        const auto* rt = o.get_component<RectTransform>();
        if (!rt) continue;
        if (const auto* img = dynamic_cast<const Image*>(g))
            add_image(*img, *rt, list, screen);
        else
            add_text(*g, *rt, list, screen);
    }
    // Children come after their parent's graphics and so draw over them. Each level narrows its
    // own copy of the clip, leaving siblings unaffected.
    for (const Transform* ch : t.children()) add_ui(canvas, *ch, list, screen);
}

}  // namespace

DrawList build_draw_list(const Scene& scene) {
    DrawList list;
    const Vector2 size = UiScreen::size();
    list.screen_width = static_cast<int>(size.x);
    list.screen_height = static_cast<int>(size.y);
    const Rect screen{0, 0, size.x, size.y};

    std::vector<Camera*> cameras;
    for (Camera* c : scene.find_all_of_type<Camera>())
        if (c->is_active_and_enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    std::vector<SpriteRenderer*> renderers;
    // project_sprite() and sprite_uv() dereference the sprite and its texture unchecked, so they
    // rely on this filter.
    for (SpriteRenderer* r : scene.find_all_of_type<SpriteRenderer>())
        if (r->is_active_and_enabled() && r->sprite && r->sprite->texture()) renderers.push_back(r);
    std::vector<ParticleEffect*> effects;
    for (ParticleEffect* e : scene.find_all_of_type<ParticleEffect>())
        if (e->is_active_and_enabled() && e->is_playing()) effects.push_back(e);
    // Every camera gets the same renderers, so a sprite seen by two cameras has two quads, and
    // quad_of() finds the one from the camera drawn first.
    for (const Camera* cam : cameras) add_camera(*cam, renderers, effects, list);

    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.find_all_of_type<Canvas>())
        if (c->is_active_and_enabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sorting_order < b->sorting_order; });
    // Runs after all cameras, so the UI lies over every camera's picture; each canvas starts with
    // the whole screen as its clip.
    for (const Canvas* c : canvases) add_ui(*c, c->transform(), list, screen);
    return list;
}

void RenderSystem::on_phase(Phase phase) {
    if (phase != Phase::Render) return;
    // Stored before it is submitted, so the reference the backend receives is to a member that
    // keeps its contents until the next render phase.
    last_ = build_draw_list(engine_.scene());
    if (backend_) backend_->submit(last_);
}

}  // namespace engine
