/*
 * Records each request in public fields that a test reads back, and stands in for started programs
 * with FakeProgram objects tracked in running through QPointer. A program ends through end(), or
 * through finishPrograms(), which a zero-delay timer runs unless holdPrograms is set, or which the
 * test calls itself.
 */
#include "platform/fake/FakePlatform.h"

#include <QTimer>

#include <utility>

namespace wh {

namespace {
// A program that ends when the fake says so, or when asked to.
class FakeProgram final : public RunningProgram {
  public:
    explicit FakeProgram(FakePlatform& platform) : m_platform(platform) {}
    void end() override {
        ++m_platform.endRequests;
        // Removed first, so a later finishPrograms() does not report it a second time.
        m_platform.running.removeAll(this);
        emit finished(true);
    }

  private:
    FakePlatform& m_platform;
};
} // namespace

void FakePlatform::lockShell(QWindow* w) {
    ++lockCount;
    locked = true;
    grabbed = true;
    cover = w;
}

void FakePlatform::unlockShell() {
    ++unlockCount;
    locked = false;
    grabbed = false;
}

std::unique_ptr<RunningProgram> FakePlatform::startProgram(const QString& commandLine,
                                                           const QString& workingFolder) {
    programs.append(commandLine);
    workingFolders.append(workingFolder);
    // The request is recorded even when starting fails.
    if (!programStarts)
        return nullptr;
    auto program = std::make_unique<FakeProgram>(*this);
    running.append(program.get());
    if (onRunProgram)
        onRunProgram(commandLine);
    // The timer belongs to the program, so if the program is deleted before the loop turns it
    // never fires; otherwise it ends every running program, not just this one.
    if (!holdPrograms) {
        // A program that ends as soon as the event loop turns.
        QTimer::singleShot(0, program.get(), [this] { finishPrograms(); });
    }
    return program;
}

void FakePlatform::finishPrograms() {
    // running is emptied before any signal, so a handler that starts a program adds it for a later
    // call; the QPointer skips programs already deleted.
    const QList<QPointer<RunningProgram>> ending = std::exchange(running, {});
    for (const QPointer<RunningProgram>& program : ending) {
        if (program)
            emit program->finished(true);
    }
}

void FakePlatform::createAssociation(const QString& extension, const QString& typeName,
                                     const QString& openCommand, const QString& description,
                                     const QString& iconFile, int iconIndex) {
    associations.append(
        QStringList{extension, typeName, openCommand, description, iconFile, QString::number(iconIndex)}.join(
            QLatin1Char('|')));
}

} // namespace wh
