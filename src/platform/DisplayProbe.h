#pragma once
// What the set-up check asks the running X server: who composites the screen and which XKB options the
// server has. The real one talks to the X server (x11/XDisplayProbe); tests give their own answers.

#include <QString>

#include <optional>

namespace wh {

class DisplayProbe {
  public:
    virtual ~DisplayProbe() = default;
    // The display asked (":0").
    virtual QString displayName() const = 0;
    // The owner of the compositing manager selection of the default screen (_NET_WM_CM_S<screen>), as a
    // name and window ("picom, window 0x1200003"); none when no compositor runs.
    virtual std::optional<QString> compositor() const = 0;
    // The XKB options the server was set up with (the fifth field of _XKB_RULES_NAMES on the root window),
    // comma-separated; "" when none.
    virtual QString xkbOptions() const = 0;
};

} // namespace wh
