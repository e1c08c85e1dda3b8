#include "autoload/AutoLoadFile.h"

#include "autoload/AutoLoadFormat.h"
#include "config/ButtonModel.h"
#include "config/Clock.h"
#include "config/ItemFile.h"
#include "config/LogCategories.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

// True when the file ends with a line end, or its last line is a whole item: a quoted text with its closing
// quote, a number with its trailing blank, or the marker of a list the writer could not read.
bool lastLineIsWhole(const QByteArray& bytes) {
    if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        return true;
    const qsizetype start = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1;
    const QByteArray last = bytes.mid(start);
    return (last.size() >= 2 && last.startsWith('"') && last.endsWith('"')) ||
           (last.endsWith(' ') && !last.trimmed().isEmpty()) || last == "***None***";
}

// No auto-load file comes anywhere near this; anything larger is not one, and is never read whole.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The largest count the layout can carry: button and user counts are 16-bit.
constexpr int kMaxCount = 32767;

QString str(const char* s) {
    return QLatin1String(s);
}

void Report(const AutoLoadStatus& status, const char* text) {
    if (status)
        status(str(text));
}

// A value of an unquoted key is written as it stands unless reading it back would change it (a comma ends
// an unquoted item, leading and trailing blanks are dropped, a leading quote starts a quoted item): such a
// value is quoted instead, so it reads back whole.
bool needsQuotes(const QString& value) {
    return value.contains(QLatin1Char(',')) || value.startsWith(QLatin1Char(' ')) ||
           value.endsWith(QLatin1Char(' ')) || value.startsWith(QLatin1Char('"'));
}

void writeValue(ItemWriter& w, const QString& value, bool quoted) {
    if (quoted || needsQuotes(value))
        w.quoted(value);
    else
        w.bare(value);
}

QString Name(Key key) {
    return QLatin1String(info(key).name);
}

QByteArray buildFile(const Services& ctx, const AutoLoadSelection& sel, const QDateTime& now,
                     const AutoLoadStatus& status) {
    ItemWriter w;
    Report(status, "Writing version, date and checksum...");
    w.bare(formatAutoLoadVersion(WH_VERSION_MAJOR, WH_VERSION_MINOR, WH_VERSION_REVISION));
    w.bare(makeDateCheckLine(autoLoadDayNumber(now)));

    w.quoted(str(AutoLoadHeaderSettings));
    Report(status, "Writing registry settings...");
    std::vector<AutoLoadKey> keys;
    for (int flag : {0, 1, 2, 4, 5, 6, 8, 9}) {
        if (sel.include[flag]) {
            const auto group = autoLoadSettingsKeys(flag);
            keys.insert(keys.end(), group.begin(), group.end());
        }
    }
    w.number(static_cast<qint64>(keys.size()));
    for (const AutoLoadKey& k : keys) {
        w.bare(Name(k.key));
        writeValue(w, ctx.store ? ctx.store->read(k.key) : QString(), k.quoted);
    }

    w.quoted(str(AutoLoadHeaderTitle));
    Report(status, "Writing title registry settings...");
    if (sel.include[7]) {
        w.number(static_cast<qint64>(autoLoadTitleKeys().size()));
        for (const AutoLoadKey& k : autoLoadTitleKeys()) {
            w.bare(Name(k.key));
            writeValue(w, ctx.store ? ctx.store->read(k.key) : QString(), k.quoted);
        }
    } else {
        w.number(0);
    }

    w.quoted(str(AutoLoadHeaderButtons));
    Report(status, "Writing button list...");
    // A list that cannot be read is carried as "***None***", not as an empty count: the computer that
    // installs the disk keeps its own list instead of losing it.
    const auto buttons = sel.include[3] ? readButtonEntries(ctx.dataFile(QStringLiteral("butticon.lst")))
                                        : std::vector<ButtonRecord>{};
    if (buttons.empty()) {
        w.bare(str(AutoLoadNone));
    } else {
        w.number(static_cast<qint64>(buttons.size()));
        for (const ButtonRecord& b : buttons)
            w.quoted(b.Caption).number(b.Left).number(b.Top).number(b.Width).number(b.Height).quoted(b.Path);
    }

    w.quoted(str(AutoLoadHeaderUsers));
    Report(status, "Writing user list...");
    const auto users = sel.include[8] ? readUserEntries(ctx.dataFile(QStringLiteral("users.lst")))
                                      : std::vector<UserRecord>{};
    if (users.empty()) {
        w.bare(str(AutoLoadNone));
    } else {
        w.number(static_cast<qint64>(users.size()));
        for (const UserRecord& u : users)
            w.quoted(u.UserName).quoted(u.UserPassword);
    }
    return w.data();
}

bool driveWritable(const Services& ctx) {
    const QFileInfo drive(ctx.conf.DriveA);
    return drive.exists() && drive.isDir() && drive.isReadable() && drive.isExecutable() &&
           drive.isWritable();
}

// The previous contents of a file, to put back; no value when it did not exist.
std::optional<QByteArray> Snapshot(const QString& fileName) {
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void putBack(const QString& fileName, const std::optional<QByteArray>& before) {
    QString reason;
    if (before) {
        if (!writeFileAtomically(fileName, *before, &reason))
            qCWarning(lcAutoLoad).noquote() << "cannot put back" << fileName << "-" << reason;
    } else if (QFile f(fileName); !f.remove()) {
        qCWarning(lcAutoLoad).noquote()
            << "cannot remove the installed" << fileName << "-" << f.errorString();
    }
}

// Writes one file of the installation; a failure leaves the old file and one warning line (the file's
// contents, users' passwords among them, are never part of it).
bool installFile(const QString& fileName, const QByteArray& contents) {
    QString reason;
    if (writeFileAtomically(fileName, contents, &reason))
        return true;
    qCWarning(lcAutoLoad).noquote() << "auto-load file not installed: cannot write" << fileName << "-"
                                    << reason;
    return false;
}

// A count item: empty reads as 0; otherwise a whole number from 0 to kMaxCount.
std::optional<int> parseCount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const auto v = toNumber(t);
    if (!v || *v < 0 || *v > kMaxCount || std::floor(*v) != *v)
        return std::nullopt;
    return static_cast<int>(*v);
}

bool isHeader(const QString& t) {
    return t == str(AutoLoadHeaderSettings) || t == str(AutoLoadHeaderTitle) ||
           t == str(AutoLoadHeaderButtons) || t == str(AutoLoadHeaderUsers) || t == str(AutoLoadNone);
}

// Reads the file front to back and stops at the first thing out of place.
class Parser {
  public:
    explicit Parser(const QByteArray& bytes) : m_bytes(bytes), m_r(bytes) {}

    AutoLoadParse run() {
        AutoLoadParse p;
        if (m_bytes.size() > kMaxFileSize)
            return fail(p, AutoLoadProblem::TooLarge,
                        str("the file is far larger than an auto-load file can be."));

        // A first line of exactly 11 characters is the version line; otherwise the file has none and its
        // first line is the date-and-checksum line.
        const auto first = m_r.readText();
        if (first && first->size() == 11) {
            p.contents.versionLine = *first;
            p.contents.dateCheckLine = m_r.readText().value_or(QString());
        } else {
            m_r = ItemReader(m_bytes);
            p.contents.dateCheckLine = m_r.readText().value_or(QString());
        }
        if (!checkDateCheckLine(p.contents.dateCheckLine))
            return fail(p, AutoLoadProblem::Checksum, {});

        // The last line may lack its line end, but not its end: a quoted item without its closing quote, or
        // a number without the blank the writer puts after it, was cut short.
        if (!lastLineIsWhole(m_bytes))
            return fail(p, AutoLoadProblem::EndsEarly, str("the file ends in the middle of a line."));

        if (!header(p, AutoLoadHeaderSettings) || !pairs(p, p.contents.settings, AutoLoadHeaderSettings))
            return p;
        if (!header(p, AutoLoadHeaderTitle) || !pairs(p, p.contents.titleSettings, AutoLoadHeaderTitle))
            return p;
        if (!header(p, AutoLoadHeaderButtons) || !buttons(p))
            return p;
        if (!header(p, AutoLoadHeaderUsers) || !users(p))
            return p;

        // Nothing may follow the user list but empty lines.
        const QByteArray rest = m_bytes.mid(m_r.position());
        for (char c : rest) {
            if (c != '\r' && c != '\n' && c != ' ')
                return fail(p, AutoLoadProblem::Misplaced,
                            str("more entries follow the user list than its count says."));
        }
        return p;
    }

  private:
    static AutoLoadParse& fail(AutoLoadParse& p, AutoLoadProblem problem, const QString& detail) {
        p.problem = problem;
        p.detail = detail;
        return p;
    }

    // The next item; fails the parse with "ends early" past the end of the file.
    std::optional<QString> item(AutoLoadParse& p, const char* section) {
        auto t = m_r.readText();
        if (!t)
            fail(p, AutoLoadProblem::EndsEarly,
                 QStringLiteral("the file ends before its %1 section is complete.").arg(str(section)));
        return t;
    }

    bool header(AutoLoadParse& p, const char* name) {
        const auto t = item(p, name);
        if (!t)
            return false;
        if (*t != str(name)) {
            fail(
                p, AutoLoadProblem::Misplaced,
                QStringLiteral("the %1 section is not where it belongs (a count does not match its entries).")
                    .arg(str(name)));
            return false;
        }
        return true;
    }

    std::optional<int> count(AutoLoadParse& p, const char* section, const QString& text) {
        const auto n = parseCount(text);
        if (!n)
            fail(p, isHeader(text) ? AutoLoadProblem::Misplaced : AutoLoadProblem::BadNumber,
                 QStringLiteral("the count of the %1 section is not a number of entries.").arg(str(section)));
        return n;
    }

    bool pairs(AutoLoadParse& p, std::vector<AutoLoadPair>& out, const char* section) {
        const auto t = item(p, section);
        if (!t)
            return false;
        const auto n = count(p, section, *t);
        if (!n)
            return false;
        for (int i = 0; i < *n; ++i) {
            const auto key = item(p, section);
            if (!key)
                return false;
            const auto value = item(p, section);
            if (!value)
                return false;
            // A header read as a key name means the count claims more pairs than the section holds.
            if (key->isEmpty() || isHeader(*key)) {
                fail(p, AutoLoadProblem::Misplaced,
                     QStringLiteral("the %1 section holds fewer pairs than its count says.")
                         .arg(str(section)));
                return false;
            }
            out.push_back(AutoLoadPair{*key, *value});
        }
        return true;
    }

    // "***None***", or an empty marker (a list the writer could not read), carries no list.
    bool marker(AutoLoadParse& p, const char* section, std::optional<int>& n) {
        const auto t = item(p, section);
        if (!t)
            return false;
        if (*t == str(AutoLoadNone) || t->trimmed().isEmpty()) {
            n.reset();
            return true;
        }
        n = count(p, section, *t);
        return n.has_value();
    }

    bool buttons(AutoLoadParse& p) {
        std::optional<int> n;
        if (!marker(p, AutoLoadHeaderButtons, n))
            return false;
        if (!n)
            return true;
        std::vector<ButtonRecord> list;
        for (int i = 0; i < *n; ++i) {
            ButtonRecord b;
            const auto caption = item(p, AutoLoadHeaderButtons);
            if (!caption)
                return false;
            b.Caption = *caption;
            for (qint16* field : {&b.Left, &b.Top, &b.Width, &b.Height}) {
                const auto t = item(p, AutoLoadHeaderButtons);
                if (!t)
                    return false;
                const auto v = t->trimmed().isEmpty() ? std::optional<qint16>(0) : toInteger(*t);
                if (!v) {
                    fail(p, isHeader(*t) ? AutoLoadProblem::Misplaced : AutoLoadProblem::BadNumber,
                         QStringLiteral("button %1 has a position or size that is not a number.").arg(i + 1));
                    return false;
                }
                *field = *v;
            }
            const auto path = item(p, AutoLoadHeaderButtons);
            if (!path)
                return false;
            b.Path = *path;
            list.push_back(b);
        }
        p.contents.buttons = std::move(list);
        return true;
    }

    bool users(AutoLoadParse& p) {
        std::optional<int> n;
        if (!marker(p, AutoLoadHeaderUsers, n))
            return false;
        if (!n)
            return true;
        std::vector<UserRecord> list;
        for (int i = 0; i < *n; ++i) {
            const auto name = item(p, AutoLoadHeaderUsers);
            if (!name)
                return false;
            const auto password = item(p, AutoLoadHeaderUsers);
            if (!password)
                return false;
            list.push_back(UserRecord{*name, *password});
        }
        p.contents.users = std::move(list);
        return true;
    }

    const QByteArray& m_bytes;
    ItemReader m_r;
};

} // namespace

AutoLoadSelection AutoLoadSelection::all() {
    AutoLoadSelection s;
    s.include.fill(true);
    return s;
}

bool AutoLoadSelection::any() const {
    for (bool b : include)
        if (b)
            return true;
    return false;
}

std::vector<AutoLoadKey> autoLoadSettingsKeys(int flag) {
    switch (flag) {
    case 0:
        return {{Key::AdminButton, false}};
    case 1:
        return {{Key::BackgroundType, false}, {Key::GradientEndB, false}, {Key::GradientEndG, false},
                {Key::GradientEndR, false},   {Key::GradientIniB, false}, {Key::GradientIniG, false},
                {Key::GradientIniR, false},   {Key::PicturePath, true},   {Key::StretchPicture, false}};
    case 2:
        return {{Key::ButtonFontBold, false},       {Key::ButtonFontItalic, false},
                {Key::ButtonFontName, true},        {Key::ButtonFontSize, false},
                {Key::ButtonFontStrikeThru, false}, {Key::ButtonFontUnderline, false}};
    case 4:
        return {{Key::Password, true}};
    case 5:
        return {{Key::RecordLog, false}};
    case 6:
        return {{Key::ScreenSaverDelay, false}, {Key::ScreenSaverPath, true}};
    case 8:
        return {{Key::EnableUsers, false}};
    case 9:
        return {{Key::FECreateFolder, false}, {Key::FEDeleteFolder, false}, {Key::FECopyFile, false},
                {Key::FEDeleteFile, false},   {Key::FERenameFile, false},   {Key::FEMoveFile, false}};
    default:
        return {};
    }
}

const std::vector<AutoLoadKey>& autoLoadTitleKeys() {
    static const std::vector<AutoLoadKey> keys{
        {Key::TitleCaption, true},         {Key::TitleColor, false},        {Key::TitleFontBold, false},
        {Key::TitleFontItalic, false},     {Key::TitleFontName, true},      {Key::TitleFontSize, false},
        {Key::TitleFontStrikeThru, false}, {Key::TitleFontUnderline, false}};
    return keys;
}

QString autoLoadFilePath(const Services& ctx) {
    QString drive = ctx.conf.DriveA;
    if (!drive.endsWith(QLatin1Char('/')))
        drive += QLatin1Char('/');
    return drive + QLatin1String(AutoLoadFileName);
}

QByteArray makeAutoLoadFile(const Services& ctx, const AutoLoadSelection& selection, const QDateTime& now) {
    return buildFile(ctx, selection, now, {});
}

bool writeAutoLoadFile(const Services& ctx, const AutoLoadSelection& selection, const AutoLoadStatus& status,
                       bool* driveReady) {
    if (driveReady)
        *driveReady = false;
    Report(status, "Checking drive...");
    if (!driveWritable(ctx)) {
        qCWarning(lcAutoLoad).noquote() << "cannot write the auto-load file: the drive" << ctx.conf.DriveA
                                        << "is not a folder that can be written";
        return false;
    }
    if (driveReady)
        *driveReady = true;
    const QString fileName = autoLoadFilePath(ctx);
    // A link of that name is replaced by the file itself: writing through it could reach outside the drive.
    if (QFile link(fileName); QFileInfo(fileName).isSymLink() && !link.remove()) {
        qCWarning(lcAutoLoad).noquote() << "cannot replace the link" << fileName << "-" << link.errorString();
        return false;
    }
    const QDateTime now = ctx.clock ? ctx.clock->now() : QDateTime::currentDateTime();
    const QByteArray contents = buildFile(ctx, selection, now, status);
    // The file is written beside the old one and renamed over it: a full disk leaves the old file whole
    // and is reported, rather than leaving half a file behind a "Done!".
    if (QString reason; !writeFileAtomically(fileName, contents, &reason)) {
        qCWarning(lcAutoLoad).noquote() << "cannot write the auto-load file" << fileName << "-" << reason;
        return false;
    }
    Report(status, "Done!");
    return true;
}

std::optional<QByteArray> readAutoLoadBytes(const Services& ctx) {
    const QString fileName = autoLoadFilePath(ctx);
    const QFileInfo info(fileName);
    if (!info.exists())
        return std::nullopt;
    QString target = fileName;
    if (info.isSymLink()) {
        const QString root = QFileInfo(ctx.conf.DriveA).canonicalFilePath();
        target = info.canonicalFilePath();
        if (root.isEmpty() || target.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
            return std::nullopt;
    }
    // Only a plain file: a pipe or device would block the lock screen's load.
    if (!QFileInfo(target).isFile())
        return std::nullopt;
    QFile f(target);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.read(kMaxFileSize + 1);
}

QString autoLoadQuestion(const QByteArray& contents) {
    ItemReader r(contents);
    const QString first = r.readText().value_or(QString());
    QString version = QStringLiteral("less than 2.00.0028");
    if (first.size() == 11) {
        auto number = [](const QString& t) {
            bool ok = false;
            const int v = t.toInt(&ok);
            return ok ? v : static_cast<int>(leadingNumber(t));
        };
        version = QString::number(number(first.mid(1, 2))) + QLatin1Char('.') +
                  QString::number(number(first.mid(4, 2))) + QLatin1Char('.') + first.right(4);
    }
    return QStringLiteral("Auto-load file of a version ") + version + QStringLiteral(" detected!\n") +
           QStringLiteral("Do you want to install it?");
}

AutoLoadParse parseAutoLoadFile(const QByteArray& contents) {
    return Parser(contents).run();
}

namespace {
QString keyName(Key key) {
    return QString::fromLatin1(info(key).name);
}

QStringList listedKeys(bool title) {
    QStringList names;
    if (title) {
        for (const AutoLoadKey& k : autoLoadTitleKeys())
            names << keyName(k.key);
    } else {
        for (int flag = 0; flag < static_cast<int>(AutoLoadSelection().include.size()); ++flag)
            for (const AutoLoadKey& k : autoLoadSettingsKeys(flag))
                names << keyName(k.key);
    }
    return names;
}

const AutoLoadPair* findPair(const std::vector<AutoLoadPair>& pairs, Key key) {
    const QString name = keyName(key);
    const AutoLoadPair* found = nullptr;
    // The last one wins, as it does when the pairs are saved in order.
    for (const AutoLoadPair& kv : pairs)
        if (kv.key == name)
            found = &kv;
    return found;
}

// A folder as the file system has it (links followed), ending with "/"; empty when it does not exist.
QString realFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QString() : real + QLatin1Char('/');
}

bool pictureAllowed(const Services& ctx, const QString& path) {
    if (path.isEmpty())
        return true;
    if (!QDir::isAbsolutePath(path))
        return false;
    // A picture that exists is judged by where its links lead; one that does not yet by its clean path.
    const QFileInfo file(path);
    const QString real = file.exists() ? file.canonicalFilePath() : QDir::cleanPath(path);
    for (const QString& folder : {realFolder(ctx.dataFolder), realFolder(ctx.conf.DriveA)})
        if (!folder.isEmpty() && real.startsWith(folder))
            return true;
    return false;
}
} // namespace

void checkAutoLoadContents(const Services& ctx, AutoLoadParse& parse) {
    if (parse.problem != AutoLoadProblem::None)
        return;
    AutoLoadContents& c = parse.contents;
    QStringList unknown;
    const QStringList settingsKeys = listedKeys(false);
    const QStringList titleKeys = listedKeys(true);
    for (const AutoLoadPair& kv : c.settings)
        if (!settingsKeys.contains(kv.key) && !unknown.contains(kv.key))
            unknown << kv.key;
    for (const AutoLoadPair& kv : c.titleSettings)
        if (!titleKeys.contains(kv.key) && !unknown.contains(kv.key))
            unknown << kv.key;
    if (!unknown.isEmpty()) {
        parse.problem = AutoLoadProblem::UnknownKey;
        parse.detail = QStringLiteral("it holds settings that an auto-load file does not carry: ") +
                       unknown.join(QStringLiteral(", ")) + QLatin1Char('.');
        return;
    }
    if (const AutoLoadPair* picture = findPair(c.settings, Key::PicturePath);
        picture && !pictureAllowed(ctx, picture->value)) {
        parse.problem = AutoLoadProblem::PictureOutside;
        parse.detail = QStringLiteral("its background picture is outside the data folder and drive A: ") +
                       picture->value;
        return;
    }
    if (c.users) {
        for (std::size_t i = 0; i < c.users->size(); ++i) {
            if ((*c.users)[i].UserName.trimmed().isEmpty()) {
                parse.problem = AutoLoadProblem::EmptyUserName;
                parse.detail = QStringLiteral("user %1 has no name.").arg(i + 1);
                return;
            }
        }
    }
}

QString autoLoadReview(const Services& ctx, const AutoLoadContents& c) {
    QStringList lines;
    lines << QStringLiteral("Installing this file changes:");
    if (c.buttons) {
        lines << QStringLiteral("Buttons (%1), replacing this computer's:").arg(c.buttons->size());
        for (const ButtonRecord& b : *c.buttons)
            lines << QStringLiteral("  ") + b.Caption + QStringLiteral("  runs  ") + b.Path;
    } else {
        lines << QStringLiteral("Buttons: unchanged");
    }
    if (c.users) {
        lines << QStringLiteral("Users (%1), replacing this computer's:").arg(c.users->size());
        for (const UserRecord& u : *c.users)
            lines << QStringLiteral("  ") + u.UserName;
    } else {
        lines << QStringLiteral("Users: unchanged");
    }
    const AutoLoadPair* password = findPair(c.settings, Key::Password);
    lines << (password && password->value != ctx.store->read(Key::Password)
                  ? QStringLiteral("Administrator's password: CHANGED")
                  : QStringLiteral("Administrator's password: unchanged"));
    if (const AutoLoadPair* log = findPair(c.settings, Key::RecordLog); log && leadingNumber(log->value) != 1)
        lines << QStringLiteral("Event logging: SWITCHED OFF");
    if (const AutoLoadPair* picture = findPair(c.settings, Key::PicturePath))
        lines << QStringLiteral("Background picture: ") +
                     (picture->value.isEmpty() ? QStringLiteral("(none)") : picture->value);
    return lines.join(QLatin1Char('\n'));
}

QString autoLoadProblemMessage(const AutoLoadParse& parse) {
    if (parse.problem == AutoLoadProblem::Checksum)
        return QStringLiteral("Auto-load file checksum corrupted!");
    return QStringLiteral("Auto-load file damaged: ") + parse.detail +
           QStringLiteral("\nNothing was installed.");
}

bool installAutoLoadContents(const Services& ctx, const AutoLoadContents& contents,
                             const AutoLoadStatus& progress, const std::function<void()>& beforeRecordLog) {
    struct Saved {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Saved> saved;
    // A settings store that cannot be written (its warning names the file) installs nothing.
    auto install = [&](const QString& section, const std::vector<AutoLoadPair>& pairs) {
        for (const AutoLoadPair& kv : pairs) {
            const QString before = ctx.store->read(section, kv.key);
            if (!ctx.store->save(section, kv.key, kv.value))
                return false;
            saved.push_back(Saved{section, kv.key, before});
        }
        return true;
    };

    // "RecordLog" waits until the rest is in, so that the installation itself is logged as logging was.
    const QString recordLogName = keyName(Key::RecordLog);
    std::vector<AutoLoadPair> settings;
    std::vector<AutoLoadPair> recordLog;
    for (const AutoLoadPair& kv : contents.settings)
        (kv.key == recordLogName ? recordLog : settings).push_back(kv);

    Report(progress, "Reading registry settings...");
    bool ok = install(QStringLiteral("Settings"), settings);
    Report(progress, "Reading title registry settings...");
    ok = ok && install(QStringLiteral("TitleSettings"), contents.titleSettings);

    const QString buttonFile = ctx.dataFile(QStringLiteral("butticon.lst"));
    const QString userFile = ctx.dataFile(QStringLiteral("users.lst"));
    const auto buttonsBefore = Snapshot(buttonFile);
    const auto usersBefore = Snapshot(userFile);
    bool buttonsWritten = false;
    bool usersWritten = false;
    Report(progress, "Reading button list...");
    if (ok && contents.buttons) {
        ok = installFile(buttonFile, buttonListFileBytes(*contents.buttons));
        buttonsWritten = ok;
    }
    Report(progress, "Reading user list...");
    if (ok && contents.users) {
        ok = installFile(userFile, userListFileBytes(*contents.users));
        usersWritten = ok;
    }
    if (ok && beforeRecordLog)
        beforeRecordLog();
    ok = ok && install(QStringLiteral("Settings"), recordLog);

    if (!ok) {
        // Half an installation is worse than none: put everything back as it was.
        if (buttonsWritten)
            putBack(buttonFile, buttonsBefore);
        if (usersWritten)
            putBack(userFile, usersBefore);
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            ctx.store->save(it->section, it->key, it->value);
    }
    return ok;
}

AutoLoadInstallOutcome checkAndInstallAutoLoad(const Services& ctx, const QByteArray& bytes,
                                               const AutoLoadStatus& progress,
                                               const std::function<void()>& beforeRecordLog) {
    AutoLoadInstallOutcome out;
    out.parse = parseAutoLoadFile(bytes);
    checkAutoLoadContents(ctx, out.parse);
    if (out.parse.problem != AutoLoadProblem::None)
        return out;
    out.result = installAutoLoadContents(ctx, out.parse.contents, progress, beforeRecordLog)
                     ? AutoLoadInstallResult::Installed
                     : AutoLoadInstallResult::NotWritten;
    return out;
}

} // namespace wh
