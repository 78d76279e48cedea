#pragma once
// The desktop platform: an SDL window with a hardware renderer (software when there is
// none), or, headless, SDL's software renderer drawing into memory with no video driver
// at all. It draws the engine's draw list, feeds window events to the engine (pointer
// and fingers into the event-fed input, the window size into the screen, focus changes
// as pause and resume) and reads frames back for screenshots.
//
// The header keeps SDL out of its includers. The engine must outlive the platform.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/image/texture.hpp"
#include "engine/input/keyboard.hpp"

namespace engine {

class TtfFontMetrics;

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlatformOptions {
    std::string title = "Game";
    // Window size in points (portrait by default); headless, the picture size in pixels.
    int width = 450;
    int height = 800;
    bool headless = false;
    bool resizable = true;
};

class SdlPlatform {
public:
    // Starts SDL and opens the window (or the headless picture), sets the engine's screen
    // size, installs an event-fed input source and becomes the render system's backend.
    // Text is drawn with `font`; without one, text items are skipped.
    // Throws PlatformError with a message fit for the player (no display, no renderer).
    SdlPlatform(Engine& engine, PlatformOptions options, std::shared_ptr<const TtfFontMetrics> font);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Hands every queued window event to the engine; call once before each frame.
    void pump_events();
    // The window was closed (or the system asked the program to end).
    bool close_requested() const { return close_requested_; }
    bool paused() const { return paused_; }

    // The next drawn frame is read back before it is shown; take it after that frame.
    void capture_next_frame();
    bool has_capture() const;
    // The captured frame (row 0 at the bottom); empty when none was captured.
    Texture2D take_capture();
    // Captures happen inside the frame; this writes the last one. False with a message when
    // there is none or the file cannot be written.
    bool write_capture_png(const std::string& path, std::string& error);

    // "software", "opengl", ... as SDL names the renderer in use.
    const std::string& renderer_name() const { return renderer_name_; }
    bool headless() const { return options_.headless; }

    // Queues a mouse event as the window system would send it (engine pixels, origin at the
    // bottom left); the next pump_events hands it on like any other.
    enum class MouseAction { Move, Down, Up };
    void push_mouse(MouseAction action, Vector2 engine_point);
    // Queues a key press the same way.
    void push_key(Key key);

private:
    struct Impl;
    void set_pause(bool paused);
    void update_screen_size();

    Engine& engine_;
    PlatformOptions options_;
    std::unique_ptr<Impl> impl_;
    std::string renderer_name_;
    bool close_requested_ = false;
    bool paused_ = false;
};

}  // namespace engine
