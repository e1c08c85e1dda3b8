#pragma once
// Registers the auto-load file type with the desktop (freedesktop shared-mime-info), so a file manager
// shows its description and icon and opens "*.whd" files in a text editor.

#include <QByteArray>
#include <QString>

namespace wh {

// Writes $XDG_DATA_HOME/mime/packages/<className>.xml (type "application/x-" + the class name in lower
// case with "." turned into "-", e.g. application/x-wardenhouse-autoload), with the description as its
// comment, the glob "*" + extension, sub-class of text/plain (a text editor opens it) and an icon; then runs
// update-mime-database on that folder when it is installed. The icon file, when it is a picture
// (.png, .svg, .xpm), or else a picture of the same name beside it ("Wardenhouse.exe" → "Wardenhouse.png"),
// is copied into the user's icon theme under the type's icon name, in the folder of the picture's size
// ("scalable" for an SVG), and any copy an earlier picture left in another folder is removed; the open
// command is what text/plain already gives, so it is not written anywhere. Rewritten at every call; every
// failure is silent.
void registerFileType(const QString& extension, const QString& className, const QString& openCommand,
                      const QString& description, const QString& iconFile, qint16 iconIndex);

// The picture that stands for an icon file: the file itself when it is a picture, else a picture of the same
// name beside it; empty when there is none.
QString fileTypeIconPicture(const QString& iconFile);

// The shared-mime-info package registerFileType writes: one type, its comment, its glob, sub-class of
// text/plain and its icon. The Debian package installs the same bytes under /usr/share/mime/packages.
QByteArray fileTypePackage(const QString& extension, const QString& className, const QString& description);

// The auto-load file type: what the program registers for its user at every start and the Debian package
// installs for every user.
struct AutoLoadFileType {
    static QString extension() { return QStringLiteral(".whd"); }
    static QString className() { return QStringLiteral("Wardenhouse.AutoLoad"); }
    static QString description() { return QStringLiteral("Wardenhouse Auto-Load Data File"); }
};

// The file CreateAssociation writes for a class name, and the MIME type and icon name it uses.
QString fileTypeFileName(const QString& className);
QString fileTypeMimeType(const QString& className);
QString fileTypeIconName(const QString& className);

} // namespace wh
