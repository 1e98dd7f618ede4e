#pragma once
// The display of the current runtime: its size in pixels (the backend sets it; headless runs
// default to 1280×720), how soon it may dim, and the cursor.
#include "engine/core/RuntimeService.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Screen : public RuntimeService {
public:
    static constexpr int neverSleep = -1;     // sleep timeout: keep the screen on
    static constexpr int systemSetting = -2;  // sleep timeout: the device's own setting

    explicit Screen(Runtime& runtime);

    static int width();   // px
    static int height();  // px
    // The backend, or a test. A size below 1 pixel is an error and changes nothing.
    static bool setSize(int width, int height);

    // Seconds without input before the screen may dim, or one of the constants above.
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);

    static CursorLockMode cursorLockState();
    static void setCursorLockState(CursorLockMode mode);
    static bool cursorVisible();
    static void setCursorVisible(bool visible);

private:
    static Screen& state();

    int width_ = 1280;  // px
    int height_ = 720;  // px
    int sleepTimeout_ = systemSetting;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

}  // namespace engine
