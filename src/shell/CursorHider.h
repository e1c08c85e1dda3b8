#pragma once
// CursorHider: hides the mouse pointer over the whole program while the lock screen is being built. Each
// hide is matched by one show; whatever is still hidden is shown again when the hider goes.

namespace wh {

class CursorHider {
  public:
    CursorHider() = default;
    ~CursorHider() { showAll(); }
    CursorHider(const CursorHider&) = delete;
    CursorHider& operator=(const CursorHider&) = delete;
    CursorHider(CursorHider&&) = delete;
    CursorHider& operator=(CursorHider&&) = delete;

    void hide();
    // Undoes one hide; nothing when nothing is hidden.
    void show();
    void showAll();

  private:
    int m_hidden = 0;
};

} // namespace wh
