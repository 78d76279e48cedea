#include "app/player.hpp"

#include "app/autoplay.hpp"
#include "app/generator_autoplay.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "content/generation_scene.hpp"
#include "content/scene.hpp"
#include "engine/app/application.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/scene_loader.hpp"
#include "engine/storage/preference_store.hpp"
#include "engine/backend/sdl/font_ttf.hpp"
#include "engine/backend/sdl/sdl_platform.hpp"
#include "engine/core/log.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_events.hpp"

namespace player {

namespace fs = std::filesystem;

namespace {

// Puts the shared UI font back to the built-in one when the player ends, before SDL_ttf goes.
struct FontInstall {
    explicit FontInstall(std::shared_ptr<engine::TtfFontMetrics> font) { engine::UiFonts::set_metrics(std::move(font)); }
    ~FontInstall() { engine::UiFonts::set_metrics(nullptr); }
    FontInstall(const FontInstall&) = delete;
    FontInstall& operator=(const FontInstall&) = delete;
};

std::shared_ptr<engine::TtfFontMetrics> open_font(const Options& o) {
    try {
        if (o.font) return std::make_shared<engine::TtfFontMetrics>(engine::FontFiles{*o.font, ""});
        return engine::TtfFontMetrics::open_default();
    } catch (const engine::FontError& e) {
        throw StartError(e.what());
    }
}

std::unique_ptr<ScriptedPlay> make_script(engine::SdlPlatform& platform, const Options& o) {
    if (!o.autoplay) return nullptr;
    if (o.generator) return std::make_unique<GeneratorAutoPlayer>(platform);
    return std::make_unique<AutoPlayer>(platform);
}

int frame_rate() {
    const int fps = engine::Application::target_frame_rate();
    return fps > 0 ? fps : kDefaultFrameRate;
}

// Headless: fixed 1/60 s steps, as fast as they come; the last frame is read back.
int run_headless(engine::Engine& eng, engine::SdlPlatform& platform, const Options& o) {
    const int frames = o.frames > 0 ? o.frames : 1;
    const float dt = 1.0f / static_cast<float>(kDefaultFrameRate);
    int done = 0;
    std::unique_ptr<ScriptedPlay> autoplay = make_script(platform, o);
    while (done < frames && !engine::Application::quit_requested()) {
        if (autoplay) autoplay->before_frame();
        // The panel is started by the game's first frame; F1 then opens it.
        if (o.debug_panel_open && done == 1) platform.push_key(engine::Key::F1);
        platform.pump_events();
        // Autoplay ends the run on the frame after the result screen has been shown a while.
        const bool last = done == frames - 1 || (autoplay && autoplay->finished());
        if (o.screenshot && last) platform.capture_next_frame();
        eng.step(dt);
        ++done;
        if (autoplay && autoplay->finished()) break;
    }

    eng.notify_quit();
    engine::PreferenceStore::instance().save();
    if (o.screenshot) {
        if (!platform.has_capture())
            throw StartError("the game quit after " + std::to_string(done) + " of " + std::to_string(frames) +
                             " frames, before the frame for " + *o.screenshot);
        std::string error;
        if (!platform.write_capture_png(*o.screenshot, error)) throw StartError(error);
    }
    if (autoplay && !autoplay->finished())
        throw StartError(std::string("autoplay did not reach ") + autoplay->goal() + " within " +
                         std::to_string(frames) + " frames");
    return 0;
}

// Windowed: one fixed step per frame at the target frame rate, sleeping what is left of
// each frame on the real clock. A machine that falls behind slows the game down rather
// than running a burst of frames to catch up.
int run_windowed(engine::Engine& eng, engine::SdlPlatform& platform, const Options& o) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    int done = 0;
    std::unique_ptr<ScriptedPlay> autoplay = make_script(platform, o);
    while (!platform.close_requested() && !engine::Application::quit_requested() && (o.frames == 0 || done < o.frames)) {
        if (autoplay) {
            if (autoplay->finished()) break;
            autoplay->before_frame();
        }
        if (o.debug_panel_open && done == 1) platform.push_key(engine::Key::F1);
        platform.pump_events();
        if (platform.close_requested()) break;
        const int fps = frame_rate();
        if (o.screenshot && done == o.frames - 1) platform.capture_next_frame();
        eng.step(1.0f / static_cast<float>(fps));
        ++done;
        const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next += period;
        const auto now = clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > 4 * period)
            next = now;
    }
    eng.notify_quit();
    engine::PreferenceStore::instance().save();
    engine::PreferenceStore::instance().save();
    if (o.screenshot && platform.has_capture()) {
        std::string error;
        if (!platform.write_capture_png(*o.screenshot, error)) throw StartError(error);
    }
    return 0;
}

}  // namespace

int run(const Options& o) {
    engine::Application::set_product_name(std::string(kProductName));
    engine::Application::set_offline(o.offline);
    if (o.headless)
        engine::Application::set_url_opener([](const std::string& url) {
            engine::Log::info("headless: not opening " + url);
            return false;
        });

    // Found out now, not after the frames have run.
    if (o.screenshot) {
        const fs::path folder = fs::path(*o.screenshot).parent_path();
        std::error_code ec;
        if (!folder.empty() && !fs::is_directory(folder, ec))
            throw StartError("cannot write the screenshot " + *o.screenshot + ": there is no folder " + folder.string());
    }

    // Made and proven writable before anything else, so a bad folder stops the player at once.
    try {
        engine::set_data_folder(o.data_dir ? fs::path(*o.data_dir)
                                           : engine::default_data_folder(engine::Application::product_name()));
    } catch (const engine::StorageError& e) {
        throw StartError(e.what());
    }

    const std::shared_ptr<engine::TtfFontMetrics> font = open_font(o);
    const FontInstall font_install(font);
    engine::Engine eng;
    engine::PlatformOptions po;
    po.title = engine::Application::product_name();
    po.headless = o.headless;
    std::unique_ptr<engine::SdlPlatform> platform;
    try {
        platform = std::make_unique<engine::SdlPlatform>(eng, po, font);
    } catch (const engine::PlatformError& e) {
        throw StartError(e.what());
    }
    // Made now so pointer presses reach the UI from the first frame, whoever asks for it later.
    eng.system<engine::UiEventSystem>();
    // Scene 0 is the stages, kGenerationSceneIndex the generation screen; a level load builds either afresh.
    eng.system<engine::SceneLoader>().register_scene(0, [&eng](engine::Scene&) { content::build_game_scene(eng); });
    const std::string image = o.image.value_or("");
    eng.system<engine::SceneLoader>().register_scene(
        content::kGenerationSceneIndex, [&eng, image](engine::Scene&) { content::build_generation_scene(eng, image); });
    if (o.generator)
        content::build_generation_scene(eng, image);
    else
        content::build_game_scene(eng);
    return o.headless ? run_headless(eng, *platform, o) : run_windowed(eng, *platform, o);
}

}  // namespace player
