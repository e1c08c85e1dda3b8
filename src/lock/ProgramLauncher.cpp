/*
 * Starts one program at a time on the platform and reports its end through finished(). For lent
 * input, start() creates the grab handover before asking the platform for the program, so the grab
 * is released before the program runs. When the program finishes, its object is scheduled for
 * deletion and the handover ends, taking the grab back. Only then is finished emitted.
 */
#include "lock/ProgramLauncher.h"

#include "config/LogCategories.h"
#include "lock/GrabHandover.h"
#include "platform/Platform.h"
#include "platform/RunningProgram.h"

namespace wh {

QString programFolder(const QString& path, const QString& appPath) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/opt/app/run" gives "/opt/app/", while "run" with no slash gives appPath.
    return slash >= 0 ? path.left(slash + 1) : appPath;
}

ProgramLauncher::ProgramLauncher(Platform* platform, QObject* parent)
    : QObject(parent), m_platform(platform) {}

ProgramLauncher::~ProgramLauncher() = default;

bool ProgramLauncher::start(const QString& commandLine, const QString& workingFolder, Input input) {
    if (m_program) {
        qCWarning(lcLaunch).noquote() << "not started while another program runs:" << commandLine;
        return false;
    }
    if (!m_platform) {
        qCWarning(lcLaunch).noquote() << "could not start" << commandLine << "- no platform to start it on";
        emit finished(false);
        return false;
    }
    if (input == Input::LentToProgram)
        m_handover = std::make_unique<GrabHandover>(*m_platform);
    m_program = m_platform->startProgram(commandLine, workingFolder);
    if (!m_program) {
        // A program that could not start gives the grab back at once.
        m_handover.reset();
        emit finished(false);
        return false;
    }
    qCDebug(lcLaunch).noquote() << "started" << commandLine << "in" << workingFolder;
    connect(m_program.get(), &RunningProgram::finished, this, &ProgramLauncher::onProgramFinished);
    return true;
}

void ProgramLauncher::stop() {
    if (m_program)
        m_program->end();
}

void ProgramLauncher::onProgramFinished(bool started) {
    // The program object is the sender: it goes once its signal has returned.
    m_program.release()->deleteLater();
    m_handover.reset();
    emit finished(started);
}

} // namespace wh
