// Cost of drawing a stage frame with the SDL backend, next to a bare SDL loop that draws the
// same textures (each as one SDL_RenderCopy at its whole-pixel bounds, the text pictures
// made beforehand) on the same renderer.
//
// Every iteration draws the stage once each way; "draw_ratio" is the backend's time for the
// frame's draw list over the bare loop's, "frame_ratio" the whole engine frame's (scene steps,
// draw list and drawing) over the bare loop's. BM_StageFrame/0 draws headless into memory
// with the software renderer; BM_StageFrame/1 draws into a window (run it under Xvfb; it is
// skipped without a display).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/backend/sdl/sdl_draw.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/screens/StageSelectButton.hpp"
#include "tests/content/game_scene.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Clamping comes before the scaling because a float outside 0..1 would not fit a Uint8. Halves
// round up: 0.5 gives 127.5, stored as 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// An SDL texture of a picture, top row first.
SDL_Texture* upload(SDL_Renderer* r, const engine::Texture2D& t) {
    const int w = t.width(), h = t.height();
    // The caller owns the result and must destroy it before the renderer; null means SDL could not
    // create it.
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // as the backend's
    std::vector<engine::Color32> rows(t.pixels().size());
    // The picture keeps its bottom row first while SDL wants the top row first, so source row y
    // lands in row h - 1 - y: with h = 3, row 0 becomes row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(t.pixels().begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    SDL_UpdateTexture(tex, nullptr, rows.data(), w * 4);
    return tex;
}

// The draw list as plain copies: textures uploaded once, whole-pixel rectangles.
class BareLoop {
public:
    // Turns the commands into items in list order, which draw() must keep because later items
    // cover earlier ones. Uploads, text layout and rounding all happen here, so the timed draw()
    // is left with SDL calls alone.
    BareLoop(SDL_Renderer* r, const engine::DrawList& list, const engine::TtfFontMetrics& font) : renderer_(r) {
        const float h = static_cast<float>(list.screen_height);
        for (const engine::DrawCommand& c : list.commands) {
            Item item;
            engine::Rect box;
            if (const auto* clear = std::get_if<engine::ClearCommand>(&c)) {
                box = clear->rect;
                item.color = {channel(clear->color.r), channel(clear->color.g), channel(clear->color.b), 255};
            } else if (const auto* q = std::get_if<engine::QuadCommand>(&c)) {
                // An invisible quad makes no item, so size() can be lower than the number of
                // commands in the list.
                if (q->tint.a <= 0) continue;
                // The upright bounds of the four corners: a rotated quad is drawn as its enclosing
                // rectangle, which keeps it a single plain copy.
                float x0 = q->corners[0].x, x1 = x0, y0 = q->corners[0].y, y1 = y0;
                for (const engine::Vector2 p : q->corners) {
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
                box = {x0, y0, x1 - x0, y1 - y0};
                item.color = {channel(q->tint.r), channel(q->tint.g), channel(q->tint.b), channel(q->tint.a)};
                if (q->texture) item.texture = texture_of(q->texture);
            } else if (const auto* t = std::get_if<engine::TextCommand>(&c)) {
                if (t->color.a <= 0) continue;
                // Laid out at the size it shows, as the backend does, and copied unscaled.
                engine::ParsedText parsed;
                // Only rich text is parsed for markup. Plain text becomes one run whose weight
                // comes from the first glyph already laid out, or regular when there are no
                // glyphs.
                if (t->rich) {
                    parsed = engine::parse_rich_text(t->text);
                } else {
                    engine::TextStyle style;
                    style.bold = !t->layout.glyphs().empty() && t->layout.glyphs().front().style.bold;
                    parsed.runs.push_back({engine::utf8_decode(t->text), style});
                }
                // Size, wrapping width and line gap scale together so that lines break in the same
                // places: at scale 1.5, a font size of 20 with a width of 200 becomes 30 with 300.
                engine::TextLayoutSettings scaled = t->settings;
                scaled.font_size *= t->scale.x;
                scaled.max_width *= t->scale.x;
                scaled.line_gap *= t->scale.x;
                const engine::Texture2D picture =
                    font.render(engine::layout_text(parsed, font, scaled), {t->color.r, t->color.g, t->color.b, 1});
                if (picture.width() <= 0) continue;
                owned_.push_back(upload(r, picture));
                item.texture = owned_.back();
                // The picture hangs from the top edge of the text's rectangle at its own size:
                // with y = 100, height 50 and a picture 30 high, the box starts at 120.
                box = {t->rect.x, t->rect.y_max() - static_cast<float>(picture.height()),
                       static_cast<float>(picture.width()), static_cast<float>(picture.height())};
                // The text colour is already in the picture's pixels, so a white tint leaves it
                // unchanged.
                item.color = {255, 255, 255, 255};
            }
            // Edges are rounded, not widths, so boxes that share an edge still meet: 0..10.4 and
            // 10.4..20.8 become 0..10 and 10..21.
            const int x0 = static_cast<int>(std::lround(box.x)), x1 = static_cast<int>(std::lround(box.x_max()));
            // The list's y grows upwards and SDL's downwards. With h = 800, a box from 100 to 150
            // covers rows 650 to 700.
            const int y0 = static_cast<int>(std::lround(h - box.y_max())), y1 = static_cast<int>(std::lround(h - box.y));
            item.rect = {x0, y0, x1 - x0, y1 - y0};
            items_.push_back(item);
        }
    }
    ~BareLoop() {
        for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    // Replays the prepared items in order, as one whole frame from clear to present.
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Item& i : items_) {
            if (i.texture) {
                // The tint is state of the texture, and several items may share one texture, so it
                // is set again before each copy.
                SDL_SetTextureColorMod(i.texture, i.color.r, i.color.g, i.color.b);
                SDL_SetTextureAlphaMod(i.texture, i.color.a);
                SDL_RenderCopy(renderer_, i.texture, nullptr, &i.rect);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, i.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, i.color.r, i.color.g, i.color.b, i.color.a);
                SDL_RenderFillRect(renderer_, &i.rect);
            }
        }
        // SDL may queue draw calls until the present, so it belongs inside the measured time.
        SDL_RenderPresent(renderer_);
    }
    std::size_t size() const { return items_.size(); }

private:
    struct Item {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{};
        SDL_Color color{};
    };
    SDL_Texture* texture_of(const std::shared_ptr<engine::Texture2D>& t) {
        // The null entry is a placeholder: one lookup both finds an earlier upload and reserves
        // the slot for a new one.
        auto [it, added] = uploaded_.emplace(t.get(), nullptr);
        if (added) {
            it->second = upload(renderer_, *t);
            owned_.push_back(it->second);
        }
        return it->second;
    }

    SDL_Renderer* renderer_;
    std::vector<Item> items_;
    // The keys serve only as identities during construction. The SDL textures here are also in
    // owned_, which alone destroys them.
    std::unordered_map<const engine::Texture2D*, SDL_Texture*> uploaded_;
    std::vector<SDL_Texture*> owned_;
};

constexpr int kWidth = 450, kHeight = 800;
constexpr int kStage = 40;  // the last stage, with the most pieces

// Where the frames go: a picture in memory, or a window.
struct Output {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video = false;

    // Failure leaves renderer null instead of throwing; the caller checks it and reports SDL's
    // error.
    explicit Output(bool windowed) {
        if (!windowed) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        video = true;
        window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        if (!window) return;
        // As the player does: hardware when there is one, software otherwise.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Renderers go before the surface or window they draw to, and the video subsystem is left only
    // if this object started it.
    ~Output() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
};

void BM_StageFrame(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    if (windowed && !SDL_getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb for the window");
        return;
    }
    Output out(windowed);
    if (!out.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(out.renderer, &info) == 0 && info.name) state.SetLabel(info.name);
    std::shared_ptr<engine::TtfFontMetrics> font = engine::TtfFontMetrics::open_default();
    // Set before the scene exists, so its text is measured with the same font that the drawer and
    // the bare loop use.
    engine::UiFonts::set_metrics(font);
    {
        std::optional<game_scene_test::GameScene> g;
        g.emplace(kStage - 1, engine::Vector2{kWidth, kHeight});
        g->h.run_until([&] { return g->Is(GameStatus::Title); }, 600);
        g->h.frames(30);
        g->Tap(g->Find<StageSelectButton>());
        g->h.run_until([&] { return g->Is(GameStatus::InGame); }, 240);
        g->h.frames(120);  // the stage has settled

        engine::SdlDrawer drawer(out.renderer, font);
        auto& render = g->h.engine().system<engine::RenderSystem>();
        // Attached only once the stage has settled, so the frames leading up to it do not draw
        // through SDL.
        render.set_backend(&drawer);
        g->h.frames(2);  // uploads done
        // A copy, so both drawing paths repeat the same commands while g->h.frame() keeps
        // advancing the scene.
        const engine::DrawList list = render.last();
        BareLoop bare(out.renderer, list, *font);
        bare.draw();

        double t_frame = 0, t_draw = 0, t_bare = 0;
        // The three timings alternate within each iteration, so changes in machine load affect
        // them alike. The engine frame also draws through the attached drawer, hence its ratio
        // includes drawing.
        for (auto _ : state) {
            auto t0 = Clock::now();
            g->h.frame();
            t_frame += seconds_since(t0);

            t0 = Clock::now();
            drawer.submit(list);
            t_draw += seconds_since(t0);

            t0 = Clock::now();
            bare.draw();
            t_bare += seconds_since(t0);
        }
        // The drawer is a local of this block, so the render system must let go of it first.
        render.set_backend(nullptr);
        const double n = static_cast<double>(state.iterations());
        state.counters["commands"] = static_cast<double>(bare.size());
        state.counters["frame_ms"] = 1e3 * t_frame / n;
        state.counters["draw_ms"] = 1e3 * t_draw / n;
        state.counters["bare_ms"] = 1e3 * t_bare / n;
        // Ratios of totals over the same iterations: 3 ms against 2 ms gives 1.5, and 1 means
        // equal to the bare loop.
        state.counters["frame_ratio"] = t_frame / t_bare;
        state.counters["draw_ratio"] = t_draw / t_bare;
        g.reset();
    }
    engine::UiFonts::set_metrics(nullptr);
}

}  // namespace

BENCHMARK(BM_StageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
