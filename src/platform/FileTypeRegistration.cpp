#include "platform/FileTypeRegistration.h"

#include "config/ItemFile.h"
#include "config/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace wh {

namespace {

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The icon theme's folder for a picture of this kind; empty for a file that is not a picture.
QString iconFolder(const QString& suffix) {
    if (suffix == QLatin1String("svg"))
        return QStringLiteral("/icons/hicolor/scalable/mimetypes/");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("xpm"))
        return QStringLiteral("/icons/hicolor/48x48/mimetypes/");
    return {};
}

// The picture that stands for the icon file: the file itself when it is a picture, else a picture of the
// same name beside it ("Wardenhouse.exe" is shown by "Wardenhouse.png" or "wardenhouse.svg").
QString iconPictureOf(const QString& iconFile) {
    const QFileInfo info(iconFile);
    if (!iconFolder(info.suffix().toLower()).isEmpty())
        return info.isFile() ? iconFile : QString();
    const QString folder = info.path() + QLatin1Char('/');
    for (const QString& base : {info.completeBaseName(), info.completeBaseName().toLower()}) {
        for (const char* suffix : {".svg", ".png", ".xpm"}) {
            QString candidate = folder + base + QLatin1String(suffix);
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    return {};
}

void installIcon(const QString& iconFile, const QString& iconName) {
    const QString picture = iconPictureOf(iconFile);
    if (picture.isEmpty())
        return;
    const QString suffix = QFileInfo(picture).suffix().toLower();
    const QString folder = iconFolder(suffix);
    QFile in(picture);
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcAutoLoad).noquote()
            << "cannot read the file-type icon" << picture << "-" << in.errorString();
        return;
    }
    const QString target = dataHome() + folder;
    if (!QDir().mkpath(target)) {
        qCWarning(lcAutoLoad).noquote() << "cannot create the icon folder" << target;
        return;
    }
    const QString fileName = target + iconName + QLatin1Char('.') + suffix;
    if (QString reason; !writeFileAtomically(fileName, in.readAll(), &reason))
        qCWarning(lcAutoLoad).noquote() << "cannot write the file-type icon" << fileName << "-" << reason;
}

void updateMimeDatabase(const QString& mimeFolder) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (exe.isEmpty())
        return;
    // Started on its own and not awaited: the lock screen must not wait for the desktop's type cache.
    QProcess p;
    p.setProgram(exe);
    p.setArguments({mimeFolder});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!p.startDetached())
        qCWarning(lcAutoLoad).noquote() << "could not start" << exe << "-" << p.errorString();
}

} // namespace

QString fileTypeIconPicture(const QString& iconFile) {
    return iconPictureOf(iconFile);
}

QString fileTypeMimeType(const QString& className) {
    QString name = className.toLower();
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("application/x-") + name;
}

QString fileTypeIconName(const QString& className) {
    QString icon = fileTypeMimeType(className);
    icon.replace(QLatin1Char('/'), QLatin1Char('-'));
    return icon;
}

QString fileTypeFileName(const QString& className) {
    return dataHome() + QStringLiteral("/mime/packages/") + className + QStringLiteral(".xml");
}

void registerFileType(const QString& extension, const QString& className, const QString& openCommand,
                      const QString& description, const QString& iconFile, qint16 iconIndex) {
    // A picture file holds one icon, and text/plain already names the editor: neither the index nor the
    // open command has anywhere to go.
    Q_UNUSED(openCommand);
    Q_UNUSED(iconIndex);
    if (className.isEmpty() || className.contains(QLatin1Char('/')) || dataHome().isEmpty())
        return;
    const QString iconName = fileTypeIconName(className);

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), fileTypeMimeType(className));
    w.writeTextElement(QStringLiteral("comment"), description);
    w.writeEmptyElement(QStringLiteral("sub-class-of"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
    w.writeEmptyElement(QStringLiteral("glob"));
    w.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + extension);
    w.writeEmptyElement(QStringLiteral("icon"));
    w.writeAttribute(QStringLiteral("name"), iconName);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    const QString fileName = fileTypeFileName(className);
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        qCWarning(lcAutoLoad).noquote() << "cannot create the folder of" << fileName;
        return;
    }
    // The database needs updating only when the package changed or the database lacks the type; updating it
    // costs a process started beside the lock screen at every start.
    QByteArray before;
    if (QFile old(fileName); old.open(QIODevice::ReadOnly))
        before = old.readAll();
    const QString mimeFolder = dataHome() + QStringLiteral("/mime");
    const bool current =
        before == xml && QFileInfo::exists(mimeFolder + QLatin1Char('/') + fileTypeMimeType(className) +
                                           QStringLiteral(".xml"));
    if (QString reason; !writeFileAtomically(fileName, xml, &reason)) {
        qCWarning(lcAutoLoad).noquote()
            << "cannot register the file type: cannot write" << fileName << "-" << reason;
        return;
    }
    // Other programs of this user read the package and the icon.
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    installIcon(iconFile, iconName);
    if (!current)
        updateMimeDatabase(mimeFolder);
}

} // namespace wh
