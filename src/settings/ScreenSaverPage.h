#pragma once
// The Screen Saver page: the saver chosen from the list of savers found, its delay, and its own preview and
// configuration programs.

#include "settings/SettingsPage.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace wh {

struct Services;
class ProgramLauncher;
class Settings;

class ScreenSaverPage final : public SettingsPage {
    Q_OBJECT

  public:
    ScreenSaverPage(QWidget* dialog, const Services& ctx, const bool& loadingFlag);

    // Lists the savers found, selects the stored one (else "(None)") and shows the delay in minutes.
    void load(const Settings& s);
    // The saver path, then the delay when it reads as a number of minutes.
    void commit(Settings& s) const;

  signals:
    // A saver program is about to start: nothing may close the dialog until programFinished.
    void programStarting();
    void programFinished();

  private:
    void saverClicked();
    void previewSaver();
    void configureSaver();
    QString selectedSaver() const;
    void runSaverProgram(const QString& commandLine, const QString& folder);

    const Services& m_services;
    ProgramLauncher* m_launcher = nullptr;
    QListWidget* m_saverList = nullptr;
    QPushButton* m_configureButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    QLineEdit* m_delayBox = nullptr;
};

} // namespace wh
