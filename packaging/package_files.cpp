// Writes the files the Debian package installs for the auto-load file type, from the same source the program
// registers it with at every start: FOLDER/mime/packages/Wardenhouse.AutoLoad.xml and the type's icon,
// FOLDER/icons/hicolor/NxN/mimetypes/application-x-wardenhouse-autoload.png (N the picture's size).
// Run at build time without a display (QT_QPA_PLATFORM=offscreen).

#include "config/ItemFile.h"
#include "platform/FileTypeRegistration.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <cstdio>

using namespace wh;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: wh-package-files FOLDER\n");
        return 2;
    }
    const QString& folder = args.at(1);
    const QString className = AutoLoadFileType::className();

    const QString mimeFolder = folder + QStringLiteral("/mime/packages");
    const QString package = mimeFolder + QLatin1Char('/') + className + QStringLiteral(".xml");
    QString reason;
    if (!QDir().mkpath(mimeFolder) ||
        !writeFileAtomically(
            package,
            fileTypePackage(AutoLoadFileType::extension(), className, AutoLoadFileType::description()),
            &reason)) {
        std::fprintf(stderr, "wh-package-files: cannot write %s %s\n", qPrintable(package),
                     qPrintable(reason));
        return 1;
    }

    // The program's own icon, as the tray and the file type show it in a kiosk session, which sets no icon
    // theme: the toolkit's built-in picture, never one of the icon theme of the machine that builds the
    // package.
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    const QPixmap picture = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48);
    if (picture.isNull() || picture.width() != picture.height()) {
        std::fprintf(stderr, "wh-package-files: the program icon has no square picture\n");
        return 1;
    }
    const QString iconFolder = folder + QStringLiteral("/icons/hicolor/%1x%1/mimetypes").arg(picture.width());
    const QString icon = iconFolder + QLatin1Char('/') + fileTypeIconName(className) + QStringLiteral(".png");
    if (!QDir().mkpath(iconFolder) || !picture.save(icon, "PNG")) {
        std::fprintf(stderr, "wh-package-files: cannot write %s\n", qPrintable(icon));
        return 1;
    }
    return 0;
}
