/*
 * Runs the two auto-load commands from the command line without a display, and turns an --include
 * list into a selection. Both commands first check, through DataFolderAccess, that the caller is
 * root or the data folder's owner. When root, the process switches to the owner's ids, groups and
 * home, so the store, lists and log it writes are the owner's. A CommandServices bundle then
 * supplies the store, settings, clock and event log. Export builds the file from the current
 * settings, logs it, returns to the caller's own identity and writes it. Install reads the file as
 * the caller, records the current values, installs it and reports what changed.
 */
#include "autoload/AutoLoadCommands.h"

#include "config/Clock.h"
#include "config/ItemFile.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace wh {

namespace {

// flag is the index of this part in AutoLoadSelection::include; it is not the position in the list
// below.
struct IncludeName {
    const char* name;
    int flag;
};

// In the order of the dialog's check boxes.
constexpr std::array<IncludeName, 10> kIncludeNames{{
    {"shortcut", 0},
    {"background", 1},
    {"buttonfont", 2},
    {"buttons", 3},
    {"explorer", 9},
    {"password", 4},
    {"recordlog", 5},
    {"saver", 6},
    {"title", 7},
    {"users", 8},
}};

// Every message carries the program's name, on stderr for failures and on stdout for the
// summaries.
void say(std::FILE* to, const QString& line) {
    std::fprintf(to, "wardenhouse: %s\n", qPrintable(line));
}

// Who may change the data folder: root, or its owner. Root takes the owner's identity for the work (its
// effective ids and groups, and its home for the settings store), so that every file written is the
// owner's, as if the kiosk account had written it; `actAsRoot` goes back for writing a file of root's.
class DataFolderAccess {
  public:
    // False, with the reason said on stderr, when the caller may not act on the folder.
    bool acquire(const QString& dataFolder, const char* what) {
        // A missing path, or a path that is not a directory, is a failure rather than a refusal.
        struct stat st {};
        if (::stat(QFile::encodeName(dataFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            say(stderr, QStringLiteral("the data folder %1 does not exist").arg(dataFolder));
            m_exit = CommandFailed;
            return false;
        }
        // The owner itself needs no switch, so m_switched stays false and actAsRoot later does
        // nothing.
        const uid_t me = ::geteuid();
        if (me == st.st_uid)
            return true;
        // Any other user apart from root is refused outright.
        if (me != 0) {
            say(stderr,
                QStringLiteral("only root or the owner of %1 may %2").arg(dataFolder, QLatin1String(what)));
            m_exit = CommandRefused;
            return false;
        }
        const passwd* owner = ::getpwuid(st.st_uid);
        if (owner == nullptr) {
            say(stderr,
                QStringLiteral("the owner (uid %1) of %2 has no account").arg(st.st_uid).arg(dataFolder));
            m_exit = CommandRefused;
            return false;
        }
        // getgroups(0, nullptr) gives the count; a negative result is clamped to zero. If the
        // second call fails, the list is emptied, and actAsRoot then restores an empty
        // supplementary list.
        m_rootGroups.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (::getgroups(static_cast<int>(m_rootGroups.size()), m_rootGroups.data()) < 0)
            m_rootGroups.clear();
        m_rootGid = ::getegid();
        // Groups are changed before the user id, because once uid 0 is given up the process may no
        // longer change its groups.
        if (::initgroups(owner->pw_name, owner->pw_gid) != 0 || ::setegid(owner->pw_gid) != 0 ||
            ::seteuid(owner->pw_uid) != 0) {
            say(stderr, QStringLiteral("cannot act as %1, the owner of %2: %3")
                            .arg(QString::fromLocal8Bit(owner->pw_name), dataFolder,
                                 QString::fromLocal8Bit(std::strerror(errno))));
            m_exit = CommandFailed;
            return false;
        }
        // Set before HOME is changed, so that actAsRoot knows ids must be restored.
        m_switched = true;
        // The owner's settings store: ~owner/.config/Wardenhouse/Wardenhouse.ini.
        ::setenv("HOME", owner->pw_dir, 1);
        ::unsetenv("XDG_CONFIG_HOME");
        return true;
    }

    // The user id is restored first, because setting the group and supplementary groups needs root
    // rights again. m_switched is cleared before the calls, so a second call does nothing even
    // when the first one failed.
    bool actAsRoot() {
        if (!m_switched)
            return true;
        m_switched = false;
        return ::seteuid(0) == 0 && ::setegid(m_rootGid) == 0 &&
               ::setgroups(m_rootGroups.size(), m_rootGroups.data()) == 0;
    }

    int exitCode() const { return m_exit; }

  private:
    bool m_switched = false;
    gid_t m_rootGid = 0;
    std::vector<gid_t> m_rootGroups;
    // Stays CommandDone unless acquire fails, and then holds the code that the command returns.
    int m_exit = CommandDone;
};

// The services the two commands need: the data folder, the settings store, the clock and the event log.
struct CommandServices {
    // The log's initializer takes the addresses of settings and clock, which are valid only
    // because both are declared, and so built, before log.
    explicit CommandServices(const QString& dataFolder)
        : store(IniSettingsStore::defaultFileName()), settings(store), log(dataFolder, &settings, &clock) {
        ctx.dataFolder = dataFolder;
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.clock = &clock;
        ctx.log = &log;
    }
    IniSettingsStore store;
    Settings settings;
    SystemClock clock;
    EventLog log;
    Services ctx;
};

// Returns nullopt when the file cannot be opened, so a missing file differs from an empty one when
// contents are compared.
std::optional<QByteArray> fileBytes(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// For example, ("users.lst", true, false, 3, "users") gives "users.lst unchanged (3 users)", and
// carried false gives "users.lst kept".
QString listSummary(const char* file, bool carried, bool changed, qsizetype count, const char* what) {
    if (!carried)
        return QStringLiteral("%1 kept").arg(QLatin1String(file));
    return QStringLiteral("%1 %2 (%3 %4)")
        .arg(QLatin1String(file), QLatin1String(changed ? "replaced" : "unchanged"))
        .arg(count)
        .arg(QLatin1String(what));
}

// before must run parallel to pairs, with the same order and size, as valuesOf makes it for the
// same pairs. A key counts once if its value now differs.
qsizetype changedCount(const SettingsStore& store, const QString& section,
                       const std::vector<AutoLoadPair>& pairs, const std::vector<QString>& before) {
    qsizetype n = 0;
    for (size_t i = 0; i < pairs.size(); ++i)
        n += store.read(section, pairs[i].key) != before[i] ? 1 : 0;
    return n;
}

std::vector<QString> valuesOf(const SettingsStore& store, const QString& section,
                              const std::vector<AutoLoadPair>& pairs) {
    std::vector<QString> out;
    out.reserve(pairs.size());
    for (const AutoLoadPair& kv : pairs)
        out.push_back(store.read(section, kv.key));
    return out;
}

} // namespace

QStringList autoLoadIncludeNames() {
    QStringList out;
    for (const IncludeName& n : kIncludeNames)
        out << QLatin1String(n.name);
    return out;
}

// For "buttons, Title", the parts are trimmed and lower-cased, giving flags 3 and 7. Repeats are
// harmless. "all" selects every part, and later names only add to it.
std::optional<AutoLoadSelection> parseAutoLoadInclude(const QString& list, QString* error) {
    AutoLoadSelection sel;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name == QLatin1String("all")) {
            sel = AutoLoadSelection::all();
            continue;
        }
        const auto it = std::find_if(kIncludeNames.begin(), kIncludeNames.end(),
                                     [&name](const IncludeName& n) { return name == QLatin1String(n.name); });
        // The error names the part as given (trimmed but not lower-cased) and lists every known
        // name.
        if (it == kIncludeNames.end()) {
            if (error)
                *error = QStringLiteral("unknown part '%1' for --include (known: all, %2)")
                             .arg(part.trimmed(), autoLoadIncludeNames().join(QLatin1String(", ")));
            return std::nullopt;
        }
        sel.include[static_cast<size_t>(it->flag)] = true;
    }
    // An empty list, or one of only commas, reaches this check with nothing added.
    if (!sel.any()) {
        if (error)
            *error = QStringLiteral("--include names nothing to include");
        return std::nullopt;
    }
    return sel;
}

int exportAutoLoadCommand(const QString& dataFolder, const QString& fileName,
                          const AutoLoadSelection& selection) {
    DataFolderAccess access;
    if (!access.acquire(dataFolder, "export its configuration"))
        return access.exitCode();
    QByteArray bytes;
    {
        // The braces end the services while still acting as the owner, so anything they write as
        // they are destroyed is written as the owner.
        CommandServices services(dataFolder);
        bytes = makeAutoLoadFile(services.ctx, selection, services.clock.now());
        // As the disk dialog does when it has written the disk.
        services.log.record(EventCode::AutoLoadCreated);
    }
    // The file is written as whoever ran the command, where that one may write.
    if (!access.actAsRoot()) {
        say(stderr, QStringLiteral("cannot take back root's identity to write %1").arg(fileName));
        return CommandFailed;
    }
    if (QString reason; !writeFileAtomically(fileName, bytes, &reason)) {
        say(stderr, QStringLiteral("cannot write %1: %2").arg(fileName, reason));
        return CommandFailed;
    }
    // The counts come from parsing the bytes just written. A file that carries no button or user
    // list shows "no".
    const AutoLoadContents written = parseAutoLoadFile(bytes).contents;
    say(stdout, QStringLiteral("wrote %1 from %2: %3 settings, %4 title settings, %5 buttons, %6 users")
                    .arg(fileName, dataFolder)
                    .arg(written.settings.size())
                    .arg(written.titleSettings.size())
                    .arg(written.buttons ? QString::number(written.buttons->size()) : QStringLiteral("no"))
                    .arg(written.users ? QString::number(written.users->size()) : QStringLiteral("no")));
    return CommandDone;
}

int installAutoLoadCommand(const QString& dataFolder, const QString& fileName) {
    // Read with the caller's own rights, before acting as the data folder's owner.
    const std::optional<QByteArray> bytes = fileBytes(fileName);
    if (!bytes) {
        say(stderr, QStringLiteral("cannot read %1").arg(fileName));
        return CommandFailed;
    }
    DataFolderAccess access;
    if (!access.acquire(dataFolder, "install an auto-load file"))
        return access.exitCode();

    CommandServices services(dataFolder);
    const QString buttonFile = services.ctx.dataFile(QStringLiteral("butticon.lst"));
    const QString userFile = services.ctx.dataFile(QStringLiteral("users.lst"));
    // Snapshots of the list files, compared after the install. An absent file is nullopt, so
    // creating it counts as a change.
    const auto buttonsBefore = fileBytes(buttonFile);
    const auto usersBefore = fileBytes(userFile);
    // The values before, for saying what changed; a damaged file is refused before anything is read.
    const AutoLoadParse preview = parseAutoLoadFile(*bytes);
    // Only the keys the file names are read, so the report counts changes among those keys alone.
    const auto settingsBefore =
        valuesOf(services.store, QStringLiteral("Settings"), preview.contents.settings);
    const auto titleBefore =
        valuesOf(services.store, QStringLiteral("TitleSettings"), preview.contents.titleSettings);

    // Logged as logging was before the file's own "RecordLog" takes effect, and once more by the installed
    // one when logging was off before, as at start-up.
    const bool wasLogging = services.ctx.settings->recordLog();
    const AutoLoadInstallOutcome outcome = checkAndInstallAutoLoad(
        services.ctx, *bytes, {}, [&services] { services.log.record(EventCode::AutoLoadInstalled); });
    // Refused is reported with the checksum case or the parse detail only.
    if (outcome.result == AutoLoadInstallResult::Refused) {
        // The kind of damage only: the file's lines may hold user passwords.
        say(stderr, QStringLiteral("%1 not installed: %2")
                        .arg(fileName, outcome.parse.problem == AutoLoadProblem::Checksum
                                           ? QStringLiteral("auto-load file checksum corrupted")
                                           : QStringLiteral("damaged, ") + outcome.parse.detail));
        return CommandFailed;
    }
    // NotWritten means the store or a list failed to save; the command fails without further
    // changes.
    if (outcome.result == AutoLoadInstallResult::NotWritten) {
        say(stderr, QStringLiteral("%1 not installed: the settings store, the button list or the user "
                                   "list could not be written; nothing was changed")
                        .arg(fileName));
        return CommandFailed;
    }
    if (!wasLogging)
        services.log.record(EventCode::AutoLoadInstalled);

    const AutoLoadContents& c = outcome.parse.contents;
    // Values are read again from the store after the install and compared with the snapshots. List
    // files are compared byte for byte with their earlier contents.
    say(stdout,
        QStringLiteral("installed %1 into %2: %3 of %4 settings and %5 of %6 title settings changed, %7, %8")
            .arg(fileName, dataFolder)
            .arg(changedCount(services.store, QStringLiteral("Settings"), c.settings, settingsBefore))
            .arg(c.settings.size())
            .arg(changedCount(services.store, QStringLiteral("TitleSettings"), c.titleSettings, titleBefore))
            .arg(c.titleSettings.size())
            .arg(listSummary("butticon.lst", c.buttons.has_value(), fileBytes(buttonFile) != buttonsBefore,
                             c.buttons ? static_cast<qsizetype>(c.buttons->size()) : 0, "buttons"),
                 listSummary("users.lst", c.users.has_value(), fileBytes(userFile) != usersBefore,
                             c.users ? static_cast<qsizetype>(c.users->size()) : 0, "users")));
    return CommandDone;
}

} // namespace wh
