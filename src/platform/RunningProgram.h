#pragma once
// A program the platform has started: it reports once, with finished(), when it has ended. Deleting it
// does not end the program; end() does.

#include <QObject>

namespace wh {

class RunningProgram : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Asks the program to end (SIGTERM to its process group, SIGKILL when it stays); finished() follows.
    virtual void end() = 0;

  signals:
    // The program has ended. started is false when it turned out not to start at all (a screen saver
    // whose window could not be set up, an executable the system refused).
    void finished(bool started);
};

} // namespace wh
