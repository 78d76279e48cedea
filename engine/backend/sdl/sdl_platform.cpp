/*
 * Runs the engine on SDL, either in a window or, headless, into a picture in memory. The
 * constructor starts SDL, makes a renderer, then hands the engine a drawer as render backend and
 * an event source for input; the destructor withdraws the drawer before the SDL objects go.
 * pump_events drains SDL's queue and turns window points and finger positions into the engine's
 * output pixels, with y pointing up. push_mouse and push_key queue synthetic events that travel
 * the same path, so they take effect at the next pump. Captures are passed on to the drawer.
 */
#include "engine/backend/sdl/sdl_platform.hpp"

#include "engine/app/application.hpp"

#include <SDL.h>

#include <string_view>

#include "engine/app/screen.hpp"
#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/backend/sdl/sdl_draw.hpp"
#include "engine/core/log.hpp"
#include "engine/image/png.hpp"
#include "engine/input/event_input.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// Each field is filled as soon as its object exists and stays null or zero until then. When the
// platform's constructor throws halfway, the impl_ member is still destroyed, so exactly what was
// made so far is released.
struct SdlPlatform::Impl {
    Uint32 subsystems = 0;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    EventInputSource* events = nullptr;  // owned by the engine's input

    // Dependents go first: the drawer destroys textures that belong to the renderer, and the
    // renderer draws into the surface or window. Swapping these steps would leave one of them
    // using a freed object.
    ~Impl() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (subsystems) SDL_QuitSubSystem(subsystems);
        // The last user of SDL also lets go of what SDL_Init took behind our back (D-Bus).
        if (subsystems && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};

namespace {

// SDL can start successfully on a driver that shows nothing, so success of the init call does not
// prove there is a display. A null name matches none of these and counts as visible.
bool is_invisible_driver(const char* name) {
    const std::string_view n = name ? name : "";
    return n == "dummy" || n == "offscreen" || n == "evdev";
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Other
// buttons give -1, which pump_events drops.
int mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// A key without a case becomes SDL_SCANCODE_UNKNOWN; pushed through push_key, it reaches
// pump_events and is ignored there.
SDL_Scancode scancode(Key key) {
    switch (key) {
        case Key::F1: return SDL_SCANCODE_F1;
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

SdlPlatform::SdlPlatform(Engine& engine, PlatformOptions options, std::shared_ptr<const TtfFontMetrics> font)
    : engine_(engine), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    // Checked before SDL is touched, so nothing needs undoing when this throws.
    if (options_.width <= 0 || options_.height <= 0)
        throw PlatformError("window size must be positive, got " + std::to_string(options_.width) + " x " +
                            std::to_string(options_.height));
    if (options_.headless) {
        // Drawing into memory needs no video driver, so a machine without any display
        // (or without SDL's dummy driver) still renders the same pictures.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            throw PlatformError(std::string("cannot start SDL: ") + SDL_GetError());
        // Recorded only after the init succeeded, so ~Impl never quits a subsystem that did not
        // start.
        impl_->subsystems = SDL_INIT_EVENTS;
        impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!impl_->surface) throw PlatformError(std::string("cannot make the headless picture: ") + SDL_GetError());
        impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
        if (!impl_->renderer) throw PlatformError(std::string("cannot make a software renderer: ") + SDL_GetError());
    } else {
        // This hint stops mouse events from also arriving as touches. The opposite case, touches
        // arriving as mouse events, is filtered in pump_events by SDL_TOUCH_MOUSEID.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mice are mice; fingers come as fingers
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw PlatformError(std::string("no display found; use --headless to run without one (") + SDL_GetError() +
                                ")");
        impl_->subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (is_invisible_driver(SDL_GetCurrentVideoDriver()))
            throw PlatformError(std::string("no display found (the video driver is \"") + SDL_GetCurrentVideoDriver() +
                                "\"); use --headless to run without one");
        // With high density allowed, the output can have more pixels than the window has points,
        // so sizes for drawing come from the renderer and mouse positions have to be scaled.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options_.width, options_.height, flags);
        if (!impl_->window)
            throw PlatformError(std::string("no display found; use --headless to run without one (cannot open a window: ") +
                                SDL_GetError() + ")");
        SDL_SetWindowMinimumSize(impl_->window, 120, 200);
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
        if (!impl_->renderer) {
            Log::warning(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
            impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!impl_->renderer) throw PlatformError(std::string("cannot make a renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name) renderer_name_ = info.name;

    impl_->drawer = std::make_unique<SdlDrawer>(impl_->renderer, std::move(font));
    // Input owns the source and only a plain pointer is kept here, which is why pump_events
    // compares it with the current source before using it.
    impl_->events = &engine_.system<Input>().use_source<EventInputSource>();
    engine_.system<RenderSystem>().set_backend(impl_->drawer.get());
    update_screen_size();
    if (impl_->window) {
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &ddpi, nullptr, nullptr) == 0)
            screen().set_dpi(ddpi);
    }
}

// Runs before impl_ is destroyed, so the render system lets go of the drawer while it is still
// alive. A backend somebody else has set in the meantime is left in place.
SdlPlatform::~SdlPlatform() {
    if (Engine::has_current()) {
        auto& rs = engine_.system<RenderSystem>();
        if (rs.backend() == impl_->drawer.get()) rs.set_backend(nullptr);
        // The input keeps its source; it just stops receiving events.
    }
}

// Reports output pixels, not window points. The requested size is the starting value, kept if SDL
// fills in nothing.
void SdlPlatform::update_screen_size() {
    int w = options_.width, h = options_.height;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    engine_.system<Screen>().set_size(w, h);
}

// Repeated focus events of the same kind notify the engine only once.
void SdlPlatform::set_pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.notify_pause(paused);
}

// Goes from engine pixels (y up) to window points (y down), the reverse of window_point in
// pump_events. With an 800 x 1200 output on a 400 x 600 window, (100, 200) becomes x = 50 and y =
// (1200 - 200) * 0.5 = 500. Fractions are cut off, so 101 also gives 50. Headless, both factors
// are 1.
void SdlPlatform::push_mouse(MouseAction action, Vector2 engine_point) {
    int out_w = 1, out_h = 1;
    SDL_GetRendererOutputSize(impl_->renderer, &out_w, &out_h);
    int win_w = out_w, win_h = out_h;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &win_w, &win_h);
    const float kx = out_w > 0 ? static_cast<float>(win_w) / static_cast<float>(out_w) : 1.0f;
    const float ky = out_h > 0 ? static_cast<float>(win_h) / static_cast<float>(out_h) : 1.0f;
    const int x = static_cast<int>(engine_point.x * kx);
    const int y = static_cast<int>((static_cast<float>(out_h) - engine_point.y) * ky);
    SDL_Event e{};
    const Uint32 window_id = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
    if (action == MouseAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id;
        // Must differ from SDL_TOUCH_MOUSEID, or pump_events would discard the event.
        e.motion.which = 0;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == MouseAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == MouseAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

// Sends a press without a release. The zeroed event has repeat at 0, so pump_events takes it for a
// first press.
void SdlPlatform::push_key(Key key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode(key);
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(e.key.keysym.scancode);
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

void SdlPlatform::pump_events() {
    // Confine the cursor to the window while the game asks for it (and it has focus).
    if (impl_->window) {
        // A pause also frees the cursor, so it is not held after the focus is lost.
        const SDL_bool grab = Application::cursor_confined() && !paused_ ? SDL_TRUE : SDL_FALSE;
        if (SDL_GetWindowGrab(impl_->window) != grab) SDL_SetWindowGrab(impl_->window, grab);
    }
    // Events go to the source only while it is still the input's (a test or tool may swap it).
    EventInputSource* events =
        engine_.system<Input>().source() == impl_->events ? impl_->events : nullptr;
    int out_w = 1, out_h = 1;
    SDL_GetRendererOutputSize(impl_->renderer, &out_w, &out_h);
    int win_w = out_w, win_h = out_h;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &win_w, &win_h);
    // Window points to output pixels (they differ on high-density displays).
    const float kx = win_w > 0 ? static_cast<float>(out_w) / static_cast<float>(win_w) : 1.0f;
    const float ky = win_h > 0 ? static_cast<float>(out_h) / static_cast<float>(win_h) : 1.0f;
    // On that same 400 x 600 window with an 800 x 1200 output, a click at (50, 500) is scaled to
    // (100, 1000) before from_window gets it together with the output height.
    auto window_point = [&](int x, int y) {
        return EventInputSource::from_window({static_cast<float>(x) * kx, static_cast<float>(y) * ky},
                                             static_cast<float>(out_h));
    };
    // SDL gives finger positions as fractions of the window, y down, so the window size is not
    // needed: (0.25, 0.25) on 800 x 1200 becomes (200, 900).
    auto finger_point = [&](float x, float y) {
        return Vector2{x * static_cast<float>(out_w), (1.0f - y) * static_cast<float>(out_h)};
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // SDL counts milliseconds; the source is given seconds, so 1500 becomes 1.5.
        const double t = static_cast<double>(e.common.timestamp) / 1000.0;
        switch (e.type) {
            case SDL_QUIT: close_requested_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Without this test a finger would count twice, once as itself and once as the
                // mouse SDL makes of it. When the source has been swapped, pointer events are
                // dropped, while keys, resizes and closing still work.
                if (!events || e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = mouse_button(e.button.button);
                if (b < 0) break;
                const Vector2 p = window_point(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    events->mouse_down(b, p, t);
                else
                    events->mouse_up(b, p, t);
                break;
            }
            case SDL_MOUSEMOTION:
                if (events && e.motion.which != SDL_TOUCH_MOUSEID) events->mouse_motion(window_point(e.motion.x, e.motion.y), t);
                break;
            case SDL_KEYDOWN:
                // Held keys repeat; only the first press counts.
                if (!e.key.repeat && e.key.keysym.scancode == scancode(Key::F1)) engine_.system<Keyboard>().press(Key::F1);
                break;
            case SDL_FINGERDOWN:
                if (events) events->finger_down(e.tfinger.fingerId, finger_point(e.tfinger.x, e.tfinger.y), t);
                break;
            case SDL_FINGERMOTION:
                if (events) events->finger_motion(e.tfinger.fingerId, finger_point(e.tfinger.x, e.tfinger.y), t);
                break;
            case SDL_FINGERUP:
                if (events) events->finger_up(e.tfinger.fingerId, finger_point(e.tfinger.x, e.tfinger.y), t);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: update_screen_size(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The releases will go to another window; let go of everything now.
                        if (events) events->release_all(t);
                        // Comes after release_all, so the releases are already with the source
                        // when the engine hears of the pause.
                        set_pause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: set_pause(false); break;
                    case SDL_WINDOWEVENT_CLOSE: close_requested_ = true; break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Only sets a flag: the picture is read back during the drawer's next submit, so has_capture
// cannot turn true before another frame is drawn.
void SdlPlatform::capture_next_frame() { impl_->drawer->capture_next_frame(); }
bool SdlPlatform::has_capture() const { return impl_->drawer->has_capture(); }
Texture2D SdlPlatform::take_capture() { return impl_->drawer->take_capture(); }

bool SdlPlatform::write_capture_png(const std::string& path, std::string& error) {
    if (!impl_->drawer->has_capture()) {
        error = "no frame was captured to write to " + path;
        return false;
    }
    // Taking the frame empties the drawer's capture even if the write then fails; trying again
    // needs a new capture.
    const Texture2D frame = impl_->drawer->take_capture();
    const PngWriteResult written = save_png(frame, path);
    error = written.error;
    return written.ok();
}

}  // namespace engine
