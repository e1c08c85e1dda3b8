#include "shell/StartupPictureSaver.h"

#include "config/LogCategories.h"
#include "config/Services.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "shell/LockScreen.h"
#include "shell/LoginPanel.h"
#include "startup/StartupPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace wh::startuppicture {

namespace {

std::vector<startup::Dependency> dependencies(const Services& services) {
    using Kind = startup::Dependency::Kind;
    std::vector<startup::Dependency> files;
    const auto add = [&files](Kind kind, const QString& path) {
        files.push_back({kind, QFileInfo(path).absoluteFilePath().toStdString()});
    };
    if (services.store && !services.store->fileName().isEmpty())
        add(Kind::Settings, services.store->fileName());
    add(Kind::File, services.dataFile(QStringLiteral("butticon.lst")));
    add(Kind::File, services.dataFile(QStringLiteral("users.lst")));
    if (services.settings) {
        if (const QString picture = services.settings->picturePath(); !picture.isEmpty())
            add(Kind::File, picture);
    }
    return files;
}

bool panelShown(const LockScreen& screen) {
    return screen.logInPanel() && screen.logInPanel()->isVisible();
}

// Something typed at the log-in panel, which must never be kept.
bool panelTyped(const LockScreen& screen) {
    const LoginPanel* panel = screen.logInPanel();
    return panel && (!panel->userNameBox()->text().isEmpty() || !panel->passwordBox()->text().isEmpty());
}

} // namespace

void saveLater(LockScreen& screen) {
    // A log-in since the load (the panel gone, the buttons up) makes a screen the next start does not show.
    QTimer::singleShot(
        kDelayMs, &screen, [target = QPointer<LockScreen>(&screen), shown = panelShown(screen)] {
            if (!target || target->isUnloading() || !target->isVisible() || panelShown(*target) != shown)
                return;
            const std::string file = startup::pictureFile();
            if (!file.empty())
                save(*target, QString::fromStdString(file));
        });
}

bool save(LockScreen& screen, const QString& file) {
    if (panelTyped(screen))
        return false;
    const qreal ratio = screen.devicePixelRatioF();
    const QSize size = screen.size() * ratio;
    const std::string header =
        startup::pictureHeader(size.width(), size.height(), dependencies(screen.services()));
    if (header.empty())
        return false;

    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    // The clock would be wrong on the next start: it is left out.
    QLabel* clock = screen.clockLabel();
    const bool clockShown = clock && !clock->isHidden();
    if (clockShown)
        clock->hide();
    screen.render(&image);
    if (clockShown)
        clock->show();

    QByteArray contents = QByteArray::fromStdString(header);
    const qsizetype row = static_cast<qsizetype>(size.width()) * 4;
    contents.reserve(contents.size() + row * size.height());
    for (int y = 0; y < size.height(); ++y)
        contents.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);

    // The picture there is kept only when it is this one to the byte: a program run as the same account may
    // have put other pixels under a header that still matches, and the next start would show them.
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == contents.size() &&
        existing.readAll() == contents)
        return false;
    existing.close();
    std::string reason;
    if (!startup::writePicture(file.toStdString(), contents.constData(), static_cast<size_t>(contents.size()),
                               &reason)) {
        qCWarning(lcShell).noquote() << "cannot write the start-up picture" << file << "-"
                                     << QString::fromStdString(reason);
        return false;
    }
    return true;
}

} // namespace wh::startuppicture
