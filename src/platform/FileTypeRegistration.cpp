#include "platform/FileTypeRegistration.h"

#include "config/ItemFile.h"
#include "config/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace wh {

namespace {

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool isPictureSuffix(const QString& suffix) {
    return suffix == QLatin1String("svg") || suffix == QLatin1String("png") || suffix == QLatin1String("xpm");
}

// The width and height a PNG or XPM picture declares (a PNG in its header chunk, an XPM in its values
// line); nothing when the file does not say.
std::optional<QSize> pictureSize(const QByteArray& bytes, const QString& suffix) {
    if (suffix == QLatin1String("png")) {
        if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
            return std::nullopt;
        const auto word = [&bytes](int at) {
            quint32 v = 0;
            for (int i = 0; i < 4; ++i)
                v = (v << 8) | static_cast<quint8>(bytes[at + i]);
            return v;
        };
        const quint32 w = word(16);
        const quint32 h = word(20);
        if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16)
            return std::nullopt;
        return QSize(static_cast<int>(w), static_cast<int>(h));
    }
    if (suffix == QLatin1String("xpm")) {
        // The first string after the opening brace: "width height colours characters-per-pixel ...".
        static const QRegularExpression values(QStringLiteral("\\{[^\"]*\"\\s*(\\d+)\\s+(\\d+)\\s"));
        const QRegularExpressionMatch m = values.match(QString::fromLatin1(bytes.left(4096)));
        if (!m.hasMatch())
            return std::nullopt;
        const int w = m.captured(1).toInt();
        const int h = m.captured(2).toInt();
        if (w <= 0 || h <= 0)
            return std::nullopt;
        return QSize(w, h);
    }
    return std::nullopt;
}

// The icon theme's folder for a picture: "scalable" for a drawing, else the folder of the theme's size
// nearest to the picture's larger side (a size between the theme's folders is scaled by whoever shows it);
// a picture whose size cannot be read goes with the 48-pixel icons.
QString iconFolder(const QString& suffix, const QByteArray& bytes) {
    if (suffix == QLatin1String("svg"))
        return QStringLiteral("scalable");
    static constexpr int kThemeSizes[] = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
    int side = 48;
    if (const std::optional<QSize> size = pictureSize(bytes, suffix)) {
        const int larger = std::max(size->width(), size->height());
        side = kThemeSizes[0];
        for (const int s : kThemeSizes)
            if (std::abs(s - larger) < std::abs(side - larger))
                side = s;
    }
    return QStringLiteral("%1x%1").arg(side);
}

// Every place in the user's icon theme where an icon of this name may lie.
QStringList themeIconFiles(const QString& iconName) {
    QStringList files;
    const QDir theme(dataHome() + QStringLiteral("/icons/hicolor"));
    for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const char* suffix : {".svg", ".png", ".xpm"})
            files.append(
                theme.filePath(size + QStringLiteral("/mimetypes/") + iconName + QLatin1String(suffix)));
    return files;
}

// The picture that stands for the icon file: the file itself when it is a picture, else a picture of the
// same name beside it ("Wardenhouse.exe" is shown by "Wardenhouse.png" or "wardenhouse.svg").
QString iconPictureOf(const QString& iconFile) {
    const QFileInfo info(iconFile);
    if (isPictureSuffix(info.suffix().toLower()))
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

// Puts the picture into the user's icon theme as the type's one icon: a copy left from an earlier picture
// (another kind, another size) would stand beside it, so every other copy goes once this one is in place.
// Without a picture the type has no icon of its own, and none is left behind.
void installIcon(const QString& iconFile, const QString& iconName) {
    const QString picture = iconPictureOf(iconFile);
    QString installed;
    if (!picture.isEmpty()) {
        QFile in(picture);
        if (!in.open(QIODevice::ReadOnly)) {
            qCWarning(lcAutoLoad).noquote()
                << "cannot read the file-type icon" << picture << "-" << in.errorString();
            return;
        }
        const QByteArray bytes = in.readAll();
        const QString suffix = QFileInfo(picture).suffix().toLower();
        const QString target = dataHome() + QStringLiteral("/icons/hicolor/") + iconFolder(suffix, bytes) +
                               QStringLiteral("/mimetypes/");
        if (!QDir().mkpath(target)) {
            qCWarning(lcAutoLoad).noquote() << "cannot create the icon folder" << target;
            return;
        }
        installed = target + iconName + QLatin1Char('.') + suffix;
        if (QString reason; !writeFileAtomically(installed, bytes, &reason)) {
            qCWarning(lcAutoLoad).noquote()
                << "cannot write the file-type icon" << installed << "-" << reason;
            return;
        }
    }
    for (const QString& old : themeIconFiles(iconName))
        if (old != installed && QFileInfo::exists(old) && !QFile::remove(old))
            qCWarning(lcAutoLoad).noquote() << "cannot remove the earlier file-type icon" << old;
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

QByteArray fileTypePackage(const QString& extension, const QString& className, const QString& description) {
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
    w.writeAttribute(QStringLiteral("name"), fileTypeIconName(className));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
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

    const QByteArray xml = fileTypePackage(extension, className, description);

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
