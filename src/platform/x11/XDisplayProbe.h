#pragma once
// The set-up check's questions to a running X server, through a short Xlib connection of its own.

#include "platform/DisplayProbe.h"

#include <memory>

namespace wh {

class XDisplayProbe : public DisplayProbe {
  public:
    // Connects to $DISPLAY; none, and `error` says why, when there is no display or it cannot be opened.
    static std::unique_ptr<XDisplayProbe> open(QString* error);
    ~XDisplayProbe() override;
    XDisplayProbe(const XDisplayProbe&) = delete;
    XDisplayProbe& operator=(const XDisplayProbe&) = delete;

    QString displayName() const override;
    std::optional<QString> compositor() const override;
    QString xkbOptions() const override;

  private:
    explicit XDisplayProbe(void* display) : m_display(display) {}
    void* m_display; // ::Display*, kept out of this header: Xlib's macros clash with Qt's names
};

} // namespace wh
