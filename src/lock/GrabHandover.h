#pragma once
// The lock's keyboard and pointer, lent to a program for as long as this object lives: they are let go
// when it is made and taken back when it goes (only while locked; otherwise nothing happens). A system
// screen saver draws in a window of the lock's own: for it the platform keeps the grab and moves it there.

namespace wh {

class Platform;

class GrabHandover {
  public:
    explicit GrabHandover(Platform& platform);
    ~GrabHandover();
    GrabHandover(const GrabHandover&) = delete;
    GrabHandover& operator=(const GrabHandover&) = delete;
    GrabHandover(GrabHandover&&) = delete;
    GrabHandover& operator=(GrabHandover&&) = delete;

  private:
    Platform& m_platform;
};

} // namespace wh
