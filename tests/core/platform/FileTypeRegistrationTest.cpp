// The ".whd" file type: a shared-mime-info package in the user's data folder, rewritten at every start.

#include "platform/FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace wh;

namespace {

// Points HOME and XDG_DATA_HOME at a temporary folder for one test.
struct TempHome {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldData = qgetenv("XDG_DATA_HOME");
    TempHome() {
        qputenv("HOME", dir.path().toLocal8Bit());
        // XDG_DATA_HOME points at a "data" subfolder that is not created here, so the registration
        // has to create it. The failure test also relies on this, because it puts a plain file at
        // that path instead.
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    }
    ~TempHome() {
        qputenv("HOME", oldHome);
        // An empty saved value is treated as unset, so a variable that was set but empty comes
        // back unset.
        if (oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    }
    // This is the same path given to XDG_DATA_HOME, so tests look for the registration's output
    // under it.
    QString data() const { return dir.path() + QStringLiteral("/data"); }
};

// A missing or unreadable file reads as empty, so the comparisons fail with a message instead of
// stopping the test.
QByteArray ReadAll(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test registers the same extension, identifier and description and varies only the icon
// argument. That argument is either the picture itself or a program path whose folder holds the
// picture, as the later tests use it.
void Register(const QString& iconFile) {
    registerFileType(QStringLiteral(".whd"), QStringLiteral("Wardenhouse.AutoLoad"),
                     QStringLiteral("C:\\Windows\\notepad.exe %1"),
                     QStringLiteral("Wardenhouse Auto-Load Data File"), iconFile, 0);
}

} // namespace

// The picture is written before registering because its bytes are expected to be copied unchanged
// into the user's icon theme.
TEST(AutoLoadAssociation, WritesThePackageAndRewritesItAtEveryStart) {
    TempHome home;
    const QString icon = home.dir.path() + QStringLiteral("/wardenhouse.png");
    QFile png(icon);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG fake picture");
    png.close();

    Register(icon);
    const QString package = home.data() + QStringLiteral("/mime/packages/Wardenhouse.AutoLoad.xml");
    // fileTypeFileName must name the file actually written: mime/packages under the user's data
    // folder, named after the identifier.
    EXPECT_EQ(fileTypeFileName(QStringLiteral("Wardenhouse.AutoLoad")), package);
    // The first result is kept so the rewrite below can be compared byte for byte.
    const QByteArray first = ReadAll(package);
    EXPECT_TRUE(first.contains("<mime-type type=\"application/x-wardenhouse-autoload\">"))
        << first.constData();
    EXPECT_TRUE(first.contains("<comment>Wardenhouse Auto-Load Data File</comment>"));
    EXPECT_TRUE(first.contains("<glob pattern=\"*.whd\"/>"));
    EXPECT_TRUE(first.contains("<sub-class-of type=\"text/plain\"/>"));
    EXPECT_TRUE(first.contains("<icon name=\"application-x-wardenhouse-autoload\"/>"));
    EXPECT_TRUE(first.contains("xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\""));
    // This PNG's bytes give no readable size, so it lands in the 48x48 folder, as the "size the
    // file does not tell" case below also expects.
    EXPECT_EQ(
        ReadAll(home.data() +
                QStringLiteral("/icons/hicolor/48x48/mimetypes/application-x-wardenhouse-autoload.png")),
        QByteArray("\x89PNG fake picture"));

    // A second start leaves the same file; one spoilt by hand in between is put right.
    QFile spoil(package);
    // Opening for writing truncates, so the package holds only "<broken". The next registration
    // must overwrite it rather than skip an existing file.
    ASSERT_TRUE(spoil.open(QIODevice::WriteOnly));
    spoil.write("<broken");
    spoil.close();
    Register(icon);
    EXPECT_EQ(ReadAll(package), first);

    // With update-mime-database installed, the user's database knows the type afterwards.
    // The update runs on its own, so it is awaited here.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        // The per-type file and the globs2 line are produced from the package by
        // update-mime-database, so finding them shows the update ran on the user's database.
        const QString typeFile = home.data() + QStringLiteral("/mime/application/x-wardenhouse-autoload.xml");
        // The loop polls every 20 ms for at most 20 seconds and stops as soon as both appear. The
        // expectations after it then report a timeout as a failure.
        QDeadlineTimer deadline(20000);
        while (!(QFile::exists(typeFile) && ReadAll(home.data() + QStringLiteral("/mime/globs2"))
                                                .contains("application/x-wardenhouse-autoload:*.whd")) &&
               !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_TRUE(QFile::exists(typeFile));
        EXPECT_TRUE(ReadAll(home.data() + QStringLiteral("/mime/globs2"))
                        .contains("application/x-wardenhouse-autoload:*.whd"));
    }
}

// Wardenhouse.exe is never created; only its folder matters, and the svg found there goes to the
// scalable folder.
TEST(AutoLoadAssociation, ThePictureBesideTheProgramIsItsIcon) {
    TempHome home;
    QFile svg(home.dir.path() + QStringLiteral("/wardenhouse.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg/>");
    svg.close();
    Register(home.dir.path() + QStringLiteral("/Wardenhouse.exe"));
    EXPECT_EQ(
        ReadAll(home.data() +
                QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-wardenhouse-autoload.svg")),
        QByteArray("<svg/>"));
}

namespace {

// A PNG as far as its size goes: the signature and the header chunk's width and height.
QByteArray PngOfSize(int side) {
    // The length is given because the literal contains zero bytes that would otherwise end it.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four big-endian bytes whose top two bytes are zero. For example,
    // side 256 appends 00 00 01 00, so sides must stay below 65536.
    for (int i = 0; i < 2; ++i)
        png.append('\0')
            .append('\0')
            .append(static_cast<char>(side >> 8))
            .append(static_cast<char>(side & 0xff));
    // The length is given here too because of the embedded zero bytes.
    return png + QByteArray("\x08\x06\0\0\0", 5);
}

// Only the first quoted line's width and height are meant to matter; side 24 gives "24 24 1 1".
QByteArray XpmOfSize(int side) {
    return "/* XPM */\nstatic char *icon[] = {\n\"" + QByteArray::number(side) + ' ' +
           QByteArray::number(side) + " 1 1\",\n\". c None\",\n};\n";
}

// The files the user's icon theme holds, relative to it.
QStringList ThemeFiles(const QString& data) {
    // Every size folder's mimetypes files are listed, so an icon left over in another size folder
    // shows up as an extra entry.
    QStringList files;
    const QDir theme(data + QStringLiteral("/icons/hicolor"));
    for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& f :
             QDir(theme.filePath(size + QStringLiteral("/mimetypes"))).entryList(QDir::Files))
            files.append(size + QStringLiteral("/mimetypes/") + f);
    return files;
}

} // namespace

// The data folder's picture changes between starts: the type keeps one icon, the current one, in the
// folder of its size.
TEST(AutoLoadAssociation, OneIconTheCurrentOneInTheFolderOfItsSize) {
    // Each entry is one start: the picture placed beside the program before registering.
    struct Picture {
        const char* name; // beside Wardenhouse.exe; nullptr: none
        QByteArray bytes;
    };
    const struct {
        const char* what;
        std::vector<Picture> starts;
        const char* expected; // nullptr: no icon at all
    } cases[] = {
        {"a drawing, then a picture",
         {{"wardenhouse.svg", "<svg/>"}, {"Wardenhouse.png", PngOfSize(48)}},
         "48x48/mimetypes/application-x-wardenhouse-autoload.png"},
        {"a picture, then a drawing",
         {{"Wardenhouse.png", PngOfSize(48)}, {"wardenhouse.svg", "<svg/>"}},
         "scalable/mimetypes/application-x-wardenhouse-autoload.svg"},
        {"a small picture",
         {{"Wardenhouse.png", PngOfSize(16)}},
         "16x16/mimetypes/application-x-wardenhouse-autoload.png"},
        {"a large picture, then a small one",
         {{"Wardenhouse.png", PngOfSize(256)}, {"Wardenhouse.png", PngOfSize(16)}},
         "16x16/mimetypes/application-x-wardenhouse-autoload.png"},
        {"a size between the theme's",
         {{"Wardenhouse.png", PngOfSize(30)}},
         "32x32/mimetypes/application-x-wardenhouse-autoload.png"},
        {"an XPM",
         {{"Wardenhouse.xpm", XpmOfSize(24)}},
         "24x24/mimetypes/application-x-wardenhouse-autoload.xpm"},
        {"a size the file does not tell",
         {{"Wardenhouse.png", "\x89PNG cut"}},
         "48x48/mimetypes/application-x-wardenhouse-autoload.png"},
        {"the picture taken away", {{"Wardenhouse.png", PngOfSize(48)}, {nullptr, {}}}, nullptr},
    };
    // Each case gets its own home, so no icon from an earlier case can linger in the theme.
    for (const auto& c : cases) {
        TempHome home;
        const QString folder = home.dir.path() + QStringLiteral("/app/");
        ASSERT_TRUE(QDir().mkpath(folder));
        QByteArray last;
        for (const Picture& p : c.starts) {
            // The folder is emptied before every start so that only the current picture sits
            // beside the program, as when a user swaps it.
            for (const QString& old : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + old);
            if (p.name) {
                QFile f(folder + QString::fromLatin1(p.name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(p.bytes);
            }
            // The bytes of the last start are expected, so the installed icon must be a copy of
            // the current picture, not of the first one.
            last = p.bytes;
            Register(folder + QStringLiteral("Wardenhouse.exe"));
        }
        // Exactly one file is expected, so the icon of an earlier start, for instance in 256x256
        // before a 16-pixel one, must have been removed. A 30-pixel picture is expected in 32x32.
        const QStringList files = ThemeFiles(home.data());
        if (!c.expected) {
            EXPECT_TRUE(files.isEmpty()) << c.what << ": " << files.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        EXPECT_EQ(files, QStringList{QString::fromLatin1(c.expected)}) << c.what;
        EXPECT_EQ(ReadAll(home.data() + QStringLiteral("/icons/hicolor/") + QString::fromLatin1(c.expected)),
                  last)
            << c.what;
    }
}

TEST(AutoLoadAssociation, FailuresAreSilent) {
    TempHome home;
    // The data folder is a file: nothing can be created under it, and nothing is reported.
    QFile blocker(home.data());
    // A plain file at the data path makes creating any folder under it fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The icon does not exist either. The call returns nothing to check, so the test asserts only
    // that no package appears.
    Register(QStringLiteral("/nonexistent/wardenhouse.png"));
    EXPECT_FALSE(QFile::exists(fileTypeFileName(QStringLiteral("Wardenhouse.AutoLoad"))));
}
