// Typed input events delivered to display objects.
#pragma once

#include <cstdint>

namespace engine {

class DisplayObject;

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    double x = 0, y = 0;              // content units
    double x_start = 0, y_start = 0;  // where this touch began
    int id = 0;
    double time = 0;  // engine clock, ms
    DisplayObject* target =
        nullptr;  // the object the event is delivered to (valid during dispatch)
};

struct TapEvent {
    double x = 0, y = 0;
    int num_taps = 1;
    double time = 0;
    DisplayObject* target = nullptr;
};

struct KeyEvent {
    const char* name = "";  // "back", "escape", ...
    bool down = true;
};

enum class SystemEventType { suspend, resume, exit };

struct SystemEvent {
    SystemEventType type = SystemEventType::suspend;
};

}  // namespace engine
