/*
 * Shows the savers found in the configured folders, keeps the configure and preview buttons
 * enabled only for entries that are saver programs, and holds the delay in minutes. Preview and
 * configure start the saver through a ProgramLauncher owned by the page. programStarting is
 * emitted before each start, and the launcher's finished signal is passed on as programFinished,
 * so the dialog stops taking input for as long as the program runs.
 */
#include "settings/ScreenSaverPage.h"

#include "config/ScreenSaverList.h"
#include "config/Services.h"
#include "lock/ProgramLauncher.h"
#include "ui/PlainText.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace wh {

ScreenSaverPage::ScreenSaverPage(QWidget* dialog, const Services& ctx, const bool& loadingFlag)
    : SettingsPage(dialog, 4, QStringLiteral("Screen Saver"), loadingFlag), m_services(ctx) {
    m_launcher = new ProgramLauncher(m_services.platform, this);
    connect(m_launcher, &ProgramLauncher::finished, this, &ScreenSaverPage::programFinished);

    m_saverList = named(new QListWidget(this), "lstSS");
    m_saverList->setToolTip(QStringLiteral("Pick a screen saver, or disable by choosing (None)"));
    m_saverList->setAccessibleName(QStringLiteral("Screen Saver"));
    // Placeholder entries; load clears them and fills the list from the folders.
    m_saverList->addItems({QStringLiteral("(None)"), QStringLiteral("Blank Screen")});
    m_saverList->setCurrentRow(-1);
    place(m_saverList, 120, 840, 4332, 2760);
    // Every row change, whether a click or setCurrentRow, goes through saverClicked.
    connect(m_saverList, &QListWidget::currentRowChanged, this, &ScreenSaverPage::saverClicked);

    m_configureButton = named(new QPushButton(QStringLiteral("Con&figure"), this), "cmdConfigureScreenSaver");
    m_configureButton->setToolTip(QStringLiteral("Configure the current screen saver"));
    place(m_configureButton, 120, 3720, 2100, 420);
    connect(m_configureButton, &QPushButton::clicked, this, &ScreenSaverPage::configureSaver);
    m_previewButton = named(new QPushButton(QStringLiteral("Pre&view"), this), "cmdPreviewScreenSaver");
    m_previewButton->setToolTip(QStringLiteral("Preview the current screen saver"));
    place(m_previewButton, 2352, 3720, 2100, 420);
    connect(m_previewButton, &QPushButton::clicked, this, &ScreenSaverPage::previewSaver);

    auto* label = plainLabel(QStringLiteral("&Delay (in minutes):"), this);
    place(label, 120, 4380, 2000, 300);
    m_delayBox = named(new QLineEdit(this), "txtScreenSaverDelay");
    m_delayBox->setToolTip(QStringLiteral("Change the screen saver delay"));
    place(m_delayBox, 2160, 4350, 1200, 330);
    label->setBuddy(m_delayBox);
    connect(m_delayBox, &QLineEdit::textChanged, this, &SettingsPage::edited);
}

void ScreenSaverPage::load(const Settings& s) {
    const SaverFolders folders = SaverFolders::from(m_services.conf, m_services.dataFolder);
    {
        // Without the blocker, clearing and refilling the list would fire saverClicked, and so
        // edited, for each row change along the way.
        const QSignalBlocker block(m_saverList);
        m_saverList->clear();
        m_saverList->addItems(screenSaverEntries(folders));
        m_saverList->setCurrentRow(-1);
    }
    // A provisional state; the setCurrentRow below runs saverClicked, which sets both buttons from
    // the selected entry.
    const bool any = m_saverList->count() > 0;
    m_configureButton->setEnabled(any);
    m_previewButton->setEnabled(any);

    const QString stored = s.screenSaverPath();
    int row = -1;
    for (int i = 0; i < m_saverList->count(); ++i) {
        // No break, so if the stored path appears twice, the last match wins.
        if (m_saverList->item(i)->text() == stored)
            row = i;
    }
    if (row < 0) {
        const auto none =
            m_saverList->findItems(QStringLiteral("(None)"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // If "(None)" is missing too, the row stays -1 and nothing is selected.
        if (!none.isEmpty())
            row = m_saverList->row(none.first());
    }
    // This also emits edited during loading, but the dialog disables OK again once loading ends.
    m_saverList->setCurrentRow(row); // runs the click rule

    const QString minutes = delayMinutesText(s.screenSaverDelayText());
    // An empty result leaves whatever the box already held.
    if (!minutes.isEmpty())
        m_delayBox->setText(minutes);
}

void ScreenSaverPage::commit(Settings& s) const {
    s.setScreenSaverPath(selectedSaver());
    // A delay that does not read as minutes is not written, so the stored delay stays as it was.
    if (const auto seconds = delaySeconds(m_delayBox->text()))
        s.setScreenSaverDelay(*seconds);
}

QString ScreenSaverPage::selectedSaver() const {
    const QListWidgetItem* item = m_saverList->currentItem();
    // With no current item the saver written is an empty string.
    return item ? item->text() : QString();
}

void ScreenSaverPage::saverClicked() {
    const bool program = isSaverProgramEntry(selectedSaver());
    m_configureButton->setEnabled(program);
    m_previewButton->setEnabled(program);
    emit edited();
}

void ScreenSaverPage::previewSaver() {
    const QString entry = selectedSaver();
    if (!isSaverProgramEntry(entry) || !m_services.platform)
        return;
    const SaverFolders folders = SaverFolders::from(m_services.conf, m_services.dataFolder);
    QString folder = saverFolderOf(entry, folders);
    // The last character of the folder is dropped before it is handed to the launcher as the
    // working folder.
    folder.chop(1);
    // The same command as configure, but with " /s" appended.
    runSaverProgram(screenSaverCommand(entry, folders) + QStringLiteral(" /s"), folder);
}

void ScreenSaverPage::configureSaver() {
    const QString entry = selectedSaver();
    if (!isSaverProgramEntry(entry))
        return;
    if (m_services.platform) {
        const SaverFolders folders = SaverFolders::from(m_services.conf, m_services.dataFolder);
        QString folder = saverFolderOf(entry, folders);
        folder.chop(1);
        runSaverProgram(screenSaverCommand(entry, folders), folder);
    }
    // edited is emitted even when no platform is present and nothing ran.
    emit edited();
}

void ScreenSaverPage::runSaverProgram(const QString& commandLine, const QString& folder) {
    // The signal goes first, so the dialog is disabled before the program can start.
    emit programStarting();
    m_launcher->start(commandLine, folder);
}

} // namespace wh
