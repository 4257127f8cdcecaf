/*
 * Opens the game's window with SDL, turns its events into calls on Input and drives Application
 * frame by frame. `open` makes the window and its renderer or tells why it cannot; `run` then
 * calls `start`, repeats `step` until it answers Stop, and calls `finish`. A step drains the
 * waiting events, measures the time since the last step, advances the game and draws it into the
 * viewport. `layout` sets the viewport, the runtime's screen size and the point scale together,
 * and pointer positions are converted with those same values, so a press lands where the picture
 * shows it.
 */
#include "engine/app/SdlWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/Application.h"
#include "engine/app/StopSignal.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRenderer.h"

namespace engine {

namespace {

// Width over height: dividing a width by it gives the height, multiplying a height by it the
// width.
constexpr float kAspect = 9.0f / 16.0f;
// A frame longer than this (a dragged window, a breakpoint, a slow disk) is played as this
// long, so the game slows down for a moment instead of jumping or catching up in a burst.
constexpr double kMaxFrame = 0.1;
constexpr const char* kHeadlessHint = "run headless instead: ./play --headless --scene NAME --seconds 10";

// Vsynced frames measure a little over or under the refresh interval; snapping them to it keeps
// motion even. Anything far off (a missed frame) is kept as measured, within the clamp.
double steadyFrameTime(double raw, double interval) {
    // `k` below is the nearest whole number of refreshes. At 60 Hz a raw 0.0175 is 0.0008 off one
    // refresh and becomes 0.01667, while 0.025 is 0.0083 off two and stays. `k` must be at least
    // 1, or a raw 0.001 would snap to a frame of no time. An interval of 0 turns the snapping off.
    raw = std::clamp(raw, 0.0, kMaxFrame);
    if (interval > 0.0) {
        const double k = std::round(raw / interval);
        if (k >= 1.0 && std::abs(raw - k * interval) < 0.002) return std::min(k * interval, kMaxFrame);
    }
    return raw;
}

// Scancodes name a key's place on the keyboard, not its letter, so W, A, S and D keep their shape
// on other layouts. Keys without a match are dropped by `handleKey`.
std::optional<Key> keyOf(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_ESCAPE:
    // Android's back button, which thus acts as Escape.
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1: return Key::Num1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2: return Key::Num2;
    case SDL_SCANCODE_3:
    case SDL_SCANCODE_KP_3: return Key::Num3;
    case SDL_SCANCODE_P: return Key::P;
    default: return std::nullopt;
    }
}

std::optional<PadButton> padButtonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

std::optional<PadAxis> padAxisOf(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return std::nullopt;
    }
}

// The largest 9:16 rectangle centred in the drawable area.
SDL_Rect letterbox(int w, int h) {
    // Tries the full width first and falls back to the full height when that is too tall. For 1920
    // x 1080 the height would be 3413, so it takes 1080 high and 608 wide, at x 656.
    int vw = w, vh = static_cast<int>(std::lround(static_cast<float>(w) / kAspect));
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(std::lround(static_cast<float>(h) * kAspect));
    }
    // At least one pixel each way, because `toScreen` divides by this size.
    return {(w - vw) / 2, (h - vh) / 2, std::max(vw, 1), std::max(vh, 1)};
}

}  // namespace

struct SdlWindow::Impl {
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct PadDeleter {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };

    // The order matters: the frame renderer borrows the renderer, the renderer draws in the
    // window, and all of them must be gone before their subsystems quit. The flags match what
    // `open` started, so the pads' subsystem is only quit when it came up.
    ~Impl() {
        pads.clear();
        frame.reset();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (padsStarted ? SDL_INIT_GAMECONTROLLER : 0));
    }

    void layout(Runtime& rt);
    glm::vec2 toScreen(float px, float py) const;
    glm::vec2 mouseToScreen(int x, int y) const;
    void handle(const SDL_Event& e, Runtime& rt);
    void handleKey(const SDL_KeyboardEvent& k, Runtime& rt);
    void handleFinger(const SDL_TouchFingerEvent& f, Runtime& rt);
    void handlePadDevice(const SDL_ControllerDeviceEvent& d, Runtime& rt);
    void toggleFullscreen();
    void capture();

    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<FrameRenderer> frame;
    SDL_Rect viewport{0, 0, 1, 1};
    glm::vec2 screen{1.0f};
    glm::vec2 pointScale{1.0f};   // drawable pixels per window point (high-DPI)
    // Seconds between screen refreshes; 0 when the display does not tell.
    double refreshInterval = 0.0;
    bool vsync = false;
    bool running = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers;  // SDL's finger ids to small touch ids
    bool padsStarted = false;
    std::vector<std::unique_ptr<SDL_GameController, PadDeleter>> pads;  // every pad plugged in
    // In unscaled seconds; below zero no capture is pending.
    double captureTime = -1.0;
    std::string capturePath;
    double stopAfter = 0.0;  // game seconds; 0: until closed
    Uint64 last = 0;         // performance counter at the last frame
};

// Reads the frame just drawn, so it must run before the present, after which the back buffer's
// content is no longer certain. Only the viewport is read, which leaves the bars beside it out. A
// failure is logged and the game goes on.
void SdlWindow::Impl::capture() {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pic(
        SDL_CreateRGBSurfaceWithFormat(0, viewport.w, viewport.h, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    if (!pic || SDL_RenderReadPixels(renderer.get(), &viewport, SDL_PIXELFORMAT_RGB888, pic->pixels, pic->pitch) != 0 ||
        IMG_SavePNG(pic.get(), capturePath.c_str()) != 0)
        SDL_Log("cannot save the screenshot %s: %s", capturePath.c_str(), SDL_GetError());
}

// The renderer's size is in pixels and the window's in points: 1440 pixels across 720 points give
// a scale of 2. `start` calls this before the first frame and `handle` after each change of size.
void SdlWindow::Impl::layout(Runtime& rt) {
    int w = 1, h = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    SDL_GetWindowSize(window.get(), &ww, &wh);
    pointScale = {static_cast<float>(w) / static_cast<float>(std::max(ww, 1)), static_cast<float>(h) / static_cast<float>(std::max(wh, 1))};
    viewport = letterbox(w, h);
    screen = {static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    rt.screenSize = screen;
}

// From drawable pixels, counted from the top left, to the game's screen, counted from the bottom
// left. With the viewport at x 656, 608 x 1080, the pixel 960, 270 becomes 304, 810. A point on
// the bars comes out beyond the screen's edges and is not clamped.
glm::vec2 SdlWindow::Impl::toScreen(float px, float py) const {
    const float sx = (px - static_cast<float>(viewport.x)) * screen.x / static_cast<float>(viewport.w);
    const float sy = (py - static_cast<float>(viewport.y)) * screen.y / static_cast<float>(viewport.h);
    return {sx, screen.y - sy};
}

// SDL gives the mouse in window points, so it is scaled to pixels first.
glm::vec2 SdlWindow::Impl::mouseToScreen(int x, int y) const {
    return toScreen(static_cast<float>(x) * pointScale.x, static_cast<float>(y) * pointScale.y);
}

void SdlWindow::Impl::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    // Desktop fullscreen keeps the display's mode; the new size comes back as a window event,
    // which runs `layout`.
    SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::Impl::handleKey(const SDL_KeyboardEvent& k, Runtime& rt) {
    const bool down = k.type == SDL_KEYDOWN;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    // Repeats are left out, or holding F11 would switch back and forth.
    if (down && !k.repeat) {
        if (k.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
        if (alt && k.keysym.scancode == SDL_SCANCODE_RETURN) {
            toggleFullscreen();
            return;  // not a confirm press for the game
        }
    }
    // F11 gets here as well as toggling, and repeated presses are passed on too.
    if (auto key = keyOf(k.keysym.scancode)) rt.input().keyEvent(*key, down);
}

void SdlWindow::Impl::handleFinger(const SDL_TouchFingerEvent& f, Runtime& rt) {
    // A finger means a real touch screen; from now on the mouse is only a mouse.
    rt.input().mouseAsTouch = false;
    // Finger positions are fractions of the window from 0 to 1, so they are multiplied by the
    // pixel size and need no point scale.
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    const glm::vec2 p = toScreen(f.x * static_cast<float>(w), f.y * static_cast<float>(h));
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const auto& e) { return e.first == f.fingerId; });
    if (f.type == SDL_FINGERDOWN) {
        // A second press of a finger already down changes nothing; it keeps its id.
        if (it != fingers.end()) return;
        // Takes the smallest free id: with 0 and 2 in use the next finger gets 1, and a lifted
        // finger's id is used again.
        int id = 0;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& e) { return e.second == id; })) ++id;
        fingers.emplace_back(f.fingerId, id);
        rt.input().touchEvent(id, TouchPhase::Began, p);
        return;
    }
    // After a loss of focus the list is empty, so moves and lifts of fingers still on the glass
    // end here until they press anew.
    if (it == fingers.end()) return;
    if (f.type == SDL_FINGERMOTION) {
        rt.input().touchEvent(it->second, TouchPhase::Moved, p);
    } else {
        rt.input().touchEvent(it->second, TouchPhase::Ended, p);
        fingers.erase(it);
    }
}

// Pads come and go while the game runs; each is opened when it arrives, so that it reports.
void SdlWindow::Impl::handlePadDevice(const SDL_ControllerDeviceEvent& d, Runtime& rt) {
    if (d.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added pad `which` is a device index, good only for opening it; the instance id
        // taken from the opened pad is what identifies it from then on.
        if (SDL_GameController* c = SDL_GameControllerOpen(d.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            const bool known = std::any_of(pads.begin(), pads.end(), [&](const auto& p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == id;
            });
            if (known) SDL_GameControllerClose(c);  // opening again only took another reference
            else pads.emplace_back(c);
            rt.input().padConnectedEvent(true);
        }
        return;
    }
    // For a removed pad `which` is already the instance id, unlike above.
    std::erase_if(pads, [&](const auto& p) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == d.which; });
    // What the pulled pad held is let go; another pad still plugged in reports afresh.
    rt.input().padConnectedEvent(false);
    if (!pads.empty()) rt.input().padConnectedEvent(true);
}

void SdlWindow::Impl::handle(const SDL_Event& e, Runtime& rt) {
    Input& in = rt.input();
    switch (e.type) {
    // Only marks the end: `step` handles the rest of the queue and then stops without playing
    // another frame.
    case SDL_QUIT: running = false; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layout(rt);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A release made while another window has the focus may not arrive here, so everything
            // held is let go now rather than staying down.
            in.releaseAll();
            in.focusLostEvent();
            fingers.clear();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(e.key, rt); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleFinger(e.tfinger, rt); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
        // SDL counts left, middle, right as 1, 2, 3; Input gets 0 for left, 1 for right and 2 for
        // every other button.
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        in.mouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN, mouseToScreen(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.mouseMoved(mouseToScreen(e.motion.x, e.motion.y));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: handlePadDevice(e.cdevice, rt); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = padButtonOf(e.cbutton.button)) in.padButtonEvent(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // SDL's range is -32768 to 32767, so the lowest value would come out just under -1 and is
        // cut there. The sign is passed as SDL gives it: a stick pushed down is positive.
        if (auto a = padAxisOf(e.caxis.axis)) in.padAxisEvent(*a, std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
        break;
    default: break;
    }
}

// Returns null with the reason in `error`, or a window ready for `start`; on success `error` is
// not touched.
std::unique_ptr<SdlWindow> SdlWindow::open(const Options& o, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Asked before SDL is started, to give a plain reason. A driver named in SDL_VIDEODRIVER
    // passes, as it may need no display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        error = std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); ") + kHeadlessHint;
        return nullptr;
    }
#endif
    // Mouse and touch stay apart: Input turns the mouse into a touch itself when there is no
    // touch screen, and synthetic mice from fingers are dropped by their id.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for scaled textures. SDL reads the hint when a texture is created, so it is
    // set before any exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // SIGINT and SIGTERM are the game's own (StopSignal), as SIGHUP is.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); " + kHeadlessHint;
        return nullptr;
    }
    // Made only once video has started, because its destructor quits that subsystem. From here on
    // an early return undoes whatever has been opened so far.
    auto impl = std::make_unique<Impl>();
    // Without pads the game still plays by touch, mouse and keys; the pads that are plugged in
    // arrive as device events like those plugged in later.
    impl->padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->padsStarted) SDL_Log("no gamepads: %s", SDL_GetError());
    int w = o.width, h = o.height;
    SDL_Rect usable;
    // A tenth is left free, for instance for the title bar. With 1000 usable, 720 x 1280 becomes
    // 506 x 900; the width is worked out first, as it needs the old height.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 9 / 10) {
        // Fit a short screen, keeping the portrait shape.
        w = w * (usable.h * 9 / 10) / h;
        h = usable.h * 9 / 10;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl->window.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!impl->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); " + kHeadlessHint;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window.get(), 180, 320);
    // Tried in order until one works: hardware with vsync, any renderer with vsync, then software.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_SOFTWARE};
    for (Uint32 rf : attempts) {
        impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, rf));
        if (impl->renderer) break;
    }
    if (!impl->renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + "); " + kHeadlessHint;
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks what was really given, since the renderer may come without the vsync requested; `step`
    // and `run` pace themselves by the answer.
    if (SDL_GetRendererInfo(impl->renderer.get(), &info) == 0) impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    // The index is negative when SDL cannot tell the display, and the first one is used then. A
    // rate of 0 means unknown and leaves the interval at 0.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(impl->window.get())), &mode) == 0 && mode.refresh_rate > 0)
        impl->refreshInterval = 1.0 / mode.refresh_rate;
    impl->frame = std::make_unique<FrameRenderer>(impl->renderer.get());
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

// A time below zero becomes 0, the first frame drawn, because negative means no capture. A later
// call replaces one still pending.
void SdlWindow::captureAt(double gameTime, std::string path) {
    impl_->captureTime = std::max(0.0, gameTime);
    impl_->capturePath = std::move(path);
}

void SdlWindow::start(Application& app, double seconds) {
    Impl& w = *impl_;
    Runtime& rt = app.runtime();
    w.running = true;
    w.stopAfter = seconds;
    // Both the window's state and the runtime are held by reference, so this hook must not outlive
    // either; `finish` removes it.
    rt.quit = [&w, &rt] {
        w.running = false;
        rt.quitRequested = true;
    };
    rt.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    // Without a touch device the mouse plays the finger; `handleFinger` ends that if a finger
    // turns up after all.
    rt.input().mouseAsTouch = SDL_GetNumTouchDevices() == 0;
    w.layout(rt);
    // The clock starts here, so time spent before it, such as loading, is not part of the first
    // frame.
    w.last = SDL_GetPerformanceCounter();
}

// The answer tells the caller how to go on: Stop ends the loop, Paced means the present was left
// to vsync to time, and Unpaced leaves the waiting to the caller.
SdlWindow::Step SdlWindow::step(Application& app) {
    Impl& w = *impl_;
    Runtime& rt = app.runtime();
    // Catches a quit asked for during the last frame, or a stop signal, before any more input is
    // handled.
    if (!w.running || rt.quitRequested || StopSignal::received()) return Step::Stop;
    SDL_Event e;
    while (SDL_PollEvent(&e)) w.handle(e, rt);
    // Tested again, since closing the window is among the events just handled.
    if (!w.running) return Step::Stop;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double raw = static_cast<double>(now - w.last) / static_cast<double>(SDL_GetPerformanceFrequency());
    w.last = now;
    // Snapped to the refresh only under vsync; otherwise the measured time is used, within the
    // clamp.
    app.frame(static_cast<float>(steadyFrameTime(raw, w.vsync ? w.refreshInterval : 0.0)));
    // Counted on the real clock, as a headless run's frames are: a pause does not hold it.
    if (w.stopAfter > 0.0 && rt.time.unscaledTime >= w.stopAfter) return Step::Stop;

    // The game has already advanced; only the drawing is skipped. Without a present nothing waits
    // for the screen, hence Unpaced, and a pending capture stays pending until the window shows
    // again.
    const bool hidden = (SDL_GetWindowFlags(w.window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (hidden) return Step::Unpaced;
    w.frame->draw(rt, w.viewport);
    // Placed between draw and present because `capture` reads the back buffer. The time is then
    // reset, so one picture is taken; the slack absorbs rounding in the clock.
    if (w.captureTime >= 0.0 && rt.time.unscaledTime >= w.captureTime - 1e-9) {
        w.capture();
        w.captureTime = -1.0;
    }
    SDL_RenderPresent(w.renderer.get());
    return w.vsync ? Step::Paced : Step::Unpaced;
}

// The quit hook refers to this window's state, so it is removed before the window can go; after
// that the runtime has neither hook.
void SdlWindow::finish(Application& app) {
    Runtime& rt = app.runtime();
    rt.quit = nullptr;
    rt.openUrl = nullptr;
}

int SdlWindow::run(Application& app, double seconds) {
    start(app, seconds);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 begun = SDL_GetPerformanceCounter();
        const Step s = step(app);
        if (s == Step::Stop) break;
        if (s == Step::Unpaced) {
            // Without vsync (or with nothing to show) pace the loop to about 60 frames a second.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - begun) / ticksPerSecond;
            // A step that took 5 ms leaves 11.67 ms, cut to 11 whole milliseconds for SDL; a step
            // longer than a sixtieth of a second is not followed by a wait.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    finish(app);
    return 0;
}

}  // namespace engine
