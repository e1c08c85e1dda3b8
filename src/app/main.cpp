// Wardenhouse: argument parsing and wiring.

#include "autoload/AutoLoadCommands.h"
#include "check/CheckReport.h"
#include "check/SetupCheck.h"
#include "config/ButtonModel.h"
#include "config/Clock.h"
#include "config/DeployConfig.h"
#include "config/LogCategories.h"
#include "config/Services.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "platform/GuardLink.h"
#include "platform/x11/DisplayVisual.h"
#include "platform/x11/EarlyCover.h"
#include "platform/x11/X11Platform.h"
#include "platform/x11/XDisplayProbe.h"
#include "shell/ApplicationController.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

#include <cstdio>

namespace {

QString versionText() {
    return QStringLiteral("wardenhouse %1.%2 Revision %3")
        .arg(WH_VERSION_MAJOR)
        .arg(WH_VERSION_MINOR, 2, 10, QLatin1Char('0'))
        .arg(WH_VERSION_REVISION);
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Wardenhouse: a restricted-access shell for shared computers."));
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("The data folder (default: $WARDENHOUSE_HOME, else the "
                       "executable's folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("The deployment settings file (default: wardenhouse.conf "
                       "in the data folder)."),
        QStringLiteral("FILE"));
    const QCommandLineOption sandboxOption(
        QStringLiteral("sandbox"), QStringLiteral("Safe trial mode: drive A: is DATA/floppy/, shutdown and "
                                                  "restart are written to DATA/power.log."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("help"), QStringLiteral("h")},
                                        QStringLiteral("Prints this help and exits."));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Prints the version and exits."));
    const QCommandLineOption exportOption(
        QStringLiteral("export-autoload"),
        QStringLiteral("Writes the configuration as an auto-load file and exits (no display needed)."),
        QStringLiteral("FILE"));
    const QCommandLineOption includeOption(
        QStringLiteral("include"),
        QStringLiteral("What --export-autoload writes, comma-separated (default all): ") +
            wh::autoLoadIncludeNames().join(QLatin1Char(',')) + QLatin1Char('.'),
        QStringLiteral("LIST"));
    const QCommandLineOption installOption(
        QStringLiteral("install-autoload"),
        QStringLiteral("Installs an auto-load file without a question and exits (root or the data "
                       "folder's owner; no display needed)."),
        QStringLiteral("FILE"));
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QStringLiteral("Checks how this machine is set up, one line per check, and exits: 1 when a check "
                       "fails (no display needed; with one, the display checks too)."));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"), QStringLiteral("With --check: prints the results as one JSON object."));
    parser.addOptions({dataDirOption, configOption, sandboxOption, helpOption, versionOption, exportOption,
                       includeOption, installOption, checkOption, jsonOption});
    if (!parser.parse(args)) {
        std::fprintf(stderr, "wardenhouse: %s\nTry 'wardenhouse --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QString help = parser.helpText();
        std::printf("Usage: wardenhouse [--data-dir DIR] [--config FILE] [--sandbox] [--help] [--version]\n"
                    "       wardenhouse [--data-dir DIR] --export-autoload FILE [--include LIST]\n"
                    "       wardenhouse [--data-dir DIR] --install-autoload FILE\n"
                    "       wardenhouse [--data-dir DIR] [--config FILE] --check [--json]\n%s\n\n%s"
                    "\nwardenhouse.conf holds Key=Value lines, at the top or under a [Wardenhouse] line.\n"
                    "Keys of wardenhouse.conf (see the README):\n  %s\n",
                    qPrintable(parser.applicationDescription()),
                    qPrintable(help.mid(help.indexOf(QLatin1String("Options:")))),
                    qPrintable(wh::DeployConfig::keys().join(QLatin1Char(' '))));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s\n", qPrintable(versionText()));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "wardenhouse: unexpected argument '%s'\nTry 'wardenhouse --help'.\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }

    const QString dataFolder =
        wh::resolveAppPath(parser.value(dataDirOption), qEnvironmentVariable("WARDENHOUSE_HOME"),
                           QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    const QString confFile = parser.isSet(configOption) ? parser.value(configOption)
                                                        : dataFolder + QStringLiteral("wardenhouse.conf");

    // The set-up check reads and reports, without widgets; a display is asked when there is one.
    if (parser.isSet(checkOption) || parser.isSet(jsonOption)) {
        if (!parser.isSet(checkOption) || parser.isSet(sandboxOption) || parser.isSet(exportOption) ||
            parser.isSet(installOption) || parser.isSet(includeOption)) {
            std::fprintf(stderr, "wardenhouse: --check takes only --data-dir, --config and --json\n"
                                 "Try 'wardenhouse --help'.\n");
            return 2;
        }
        QCoreApplication app(argc, argv);
        // What the settings reader would warn about, the check reports itself.
        QLoggingCategory::setFilterRules(QStringLiteral("wh.config.warning=false"));
        wh::CheckEnvironment env;
        env.dataFolder = dataFolder;
        env.configFile = confFile;
        const std::unique_ptr<wh::XDisplayProbe> display = wh::XDisplayProbe::open(&env.displayMissing);
        env.display = display.get();
        const std::vector<wh::CheckResult> results = wh::runSetupCheck(env);
        const QByteArray out = parser.isSet(jsonOption) ? wh::checkReportJson(results, env)
                                                        : wh::checkReportText(results).toUtf8();
        std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
        return wh::checkExitCode(results);
    }

    // The auto-load commands run without a display, and end there.
    const bool exporting = parser.isSet(exportOption);
    const bool installing = parser.isSet(installOption);
    if (exporting || installing || parser.isSet(includeOption)) {
        if (exporting == installing || (installing && parser.isSet(includeOption))) {
            std::fprintf(stderr, "wardenhouse: give either --export-autoload FILE [--include LIST] or "
                                 "--install-autoload FILE\nTry 'wardenhouse --help'.\n");
            return 2;
        }
        std::optional<wh::AutoLoadSelection> selection = wh::AutoLoadSelection::all();
        if (parser.isSet(includeOption)) {
            QString error;
            selection = wh::parseAutoLoadInclude(parser.value(includeOption), &error);
            if (!selection) {
                std::fprintf(stderr, "wardenhouse: %s\nTry 'wardenhouse --help'.\n", qPrintable(error));
                return 2;
            }
        }
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Wardenhouse"));
        QCoreApplication::setOrganizationName(QStringLiteral("Wardenhouse"));
        return exporting ? wh::exportAutoLoadCommand(dataFolder, parser.value(exportOption), *selection)
                         : wh::installAutoLoadCommand(dataFolder, parser.value(installOption));
    }

    // Nothing reaches the desktop from here on: a plain cover holds the keyboard and the pointer while the
    // toolkit starts, until the lock screen takes over.
    std::unique_ptr<wh::EarlyCover> early = wh::EarlyCover::start();
    if (!early && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "wardenhouse: cannot open the X display '%s'\n",
                     qPrintable(qEnvironmentVariable("DISPLAY")));
        return 1;
    }

    // A screen the toolkit cannot draw on with its default visual (256 colours) gets one it can draw on.
    bool visualUsable = true;
    bool grayVisual = false;
    QByteArrayList visualArguments;
    if (early)
        visualArguments = wh::toolkitVisualArguments(visualUsable, grayVisual);
    if (!visualUsable) {
        std::fprintf(stderr,
                     "wardenhouse: the display '%s' offers no visual the toolkit can draw on "
                     "(a TrueColor visual of 15 bits or more, or an 8-bit GrayScale one)\n",
                     qPrintable(qEnvironmentVariable("DISPLAY")));
        return 3;
    }
    const std::unique_ptr<wh::GrayRamp> grayRamp = grayVisual ? wh::GrayRamp::install() : nullptr;
    std::vector<char*> toolkitArgv(argv, argv + argc);
    for (QByteArray& a : visualArguments)
        toolkitArgv.push_back(a.data());
    // The toolkit never grabs or lets go of the keyboard and pointer by itself (it would for pop-up menus,
    // and its letting go would end the lock's grab, made on the same connection): the lock makes every grab.
    QByteArray noGrab("-nograb");
    if (early)
        toolkitArgv.push_back(noGrab.data());
    int toolkitArgc = static_cast<int>(toolkitArgv.size());
    toolkitArgv.push_back(nullptr);

    // The font configuration is read by the toolkit alone, on this thread: read at the same time from a
    // thread of our own, the faces the dialogs got differed from one start to the next.
    QApplication app(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName(QStringLiteral("Wardenhouse"));
    QApplication::setOrganizationName(QStringLiteral("Wardenhouse"));
    QApplication::setStyle(QStringLiteral("Windows"));
    // Dialogs are laid out in twips for the 8-point system font; a wider default font would cut captions off.
    QApplication::setFont(wh::sansSerifFont(8));
    // Closing the admin screen leaves the program running with its tray icon.
    QApplication::setQuitOnLastWindowClosed(false);

    wh::Services services;
    services.dataFolder = dataFolder;
    if (!QDir().mkpath(services.dataFolder))
        qCWarning(wh::lcConfig) << "cannot create the data folder" << services.dataFolder
                                << "- nothing will be saved";
    const bool sandbox = parser.isSet(sandboxOption);
    services.conf = wh::DeployConfig::load(confFile, services.dataFolder, sandbox);

    wh::IniSettingsStore store(wh::IniSettingsStore::defaultFileName());
    wh::SystemClock clock;
    wh::X11Platform platform(services.conf, services.dataFolder);
    wh::ButtonModel buttons(services.dataFile(QStringLiteral("butticon.lst")));
    wh::Settings settings(store);
    services.store = &store;
    services.settings = &settings;
    services.clock = &clock;
    services.buttons = &buttons;
    wh::EventLog log(services.dataFolder, &settings, &clock);
    services.log = &log;
    platform.adoptEarlyCover(std::move(early));
    services.platform = &platform;

    wh::ApplicationController controller(services);

    controller.load();
    if (grayRamp) {
        // Every grey window shares the one colormap the toolkit made for the grey visual.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                grayRamp->fillColormapOf(w->winId());
                break;
            }
        }
    }
    // The guard hears from the event loop once a second; a stopped or hung shell falls silent.
    wh::guardlink::startHeartbeat(&app);
    const int status = app.exec();
    return status;
}
