#include "ui/PictureFile.h"

#include "config/LogCategories.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

namespace wh {

namespace {
// A metafile rendered by ImageMagick, read back as PNG. The "wmf:" prefix makes ImageMagick take the file as
// a metafile whatever its name or contents hold, so a path never selects another of its coders.
QImage readMetafile(const QString& path) {
    QString converter;
    for (const char* candidate : {"/usr/bin/convert", "/usr/bin/magick"}) {
        const QFileInfo fi{QString::fromLatin1(candidate)};
        if (fi.isFile() && fi.isExecutable()) {
            converter = fi.filePath();
            break;
        }
    }
    if (converter.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(converter,
                  {QStringLiteral("wmf:") + QFileInfo(path).absoluteFilePath(), QStringLiteral("png:-")});
    // A damaged file must not hold up the lock screen for long.
    if (!process.waitForFinished(10000)) {
        qCWarning(lcLaunch).noquote()
            << "could not convert the picture" << path << "with" << converter << "-"
            << (process.error() == QProcess::Timedout ? QStringLiteral("no answer in 10 s")
                                                      : process.errorString());
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcLaunch).noquote() << "could not convert the picture" << path << "with" << converter << "-"
                                      << (process.exitStatus() == QProcess::NormalExit
                                              ? QStringLiteral("exit code %1").arg(process.exitCode())
                                              : process.errorString());
        return {};
    }
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}
} // namespace

QImage readPictureFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull() && QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        image = readMetafile(path);
    return image;
}

} // namespace wh
