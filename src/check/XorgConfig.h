#pragma once
// The X server's configuration files as the set-up check reads them: the "Option" lines of xorg.conf and of
// the xorg.conf.d folders, and the XKB options of /etc/default/keyboard.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wh {

struct XorgOption {
    QString file;
    QString section; // "ServerFlags", "InputClass"…
    QString name;    // as written
    QString value;   // "" when the line gives none
};

// The files the server reads below root ("/" on the machine): /usr/share/X11/xorg.conf.d/*.conf, then
// /etc/X11/xorg.conf.d/*.conf, each folder in name order, then /etc/X11/xorg.conf; those that exist.
QStringList xorgConfigFiles(const QString& root);

// Every Option line of the files, in their order. Comments (from "#") are skipped.
std::vector<XorgOption> xorgOptions(const QStringList& files);

// True when two option names are the same to the server (case, blanks and "_" ignored).
bool sameXorgOptionName(const QString& a, const QString& b);

// The server's reading of a boolean option: none when the value is not a boolean; an option without a
// value is true.
std::optional<bool> xorgBoolean(const QString& value);

// The XKBOPTIONS value of an /etc/default/keyboard file; "" when it has none.
QString keyboardDefaultsOptions(const QString& fileName);

} // namespace wh
