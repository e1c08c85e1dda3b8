#pragma once
// Settings: the typed face of the settings store. Each getter reads its key afresh and converts it the way
// the program has always read it; where a text that cannot be converted makes the reader skip what it
// would have done, the getter gives no value. Setters store the text the program has always written and
// say whether it reached the store.

#include "config/SettingsStore.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace wh {

// The lock screen's button font.
struct ButtonFontSpec {
    qint16 Size = 10;
    bool Bold = false;
    bool Italic = false;
    QString Name = QStringLiteral("MS Sans Serif");
    bool Underline = false;
    bool StrikeThru = false;
    bool operator==(const ButtonFontSpec&) const = default;
};

// The title font as read: a style or size that cannot be converted is left as the font had it, and so is
// a size of 0 or less.
struct TitleFontSettings {
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString name;
    std::optional<double> size;
    std::optional<bool> strikeThru;
    std::optional<bool> underline;
};

// The six colour components as stored texts (the settings dialog shows them as they stand).
struct GradientTexts {
    QString startRed, startGreen, startBlue, endRed, endGreen, endBlue;
    bool operator==(const GradientTexts&) const = default;
};

// The six colour components as whole numbers; a text that is not one reads as 0.
struct Gradient {
    qint16 startRed = 0, startGreen = 0, startBlue = 0, endRed = 0, endGreen = 0, endBlue = 0;
    bool operator==(const Gradient&) const = default;
};

// The Floppy Explorer permissions in the order create folder, delete folder, copy file, delete file,
// rename file, move file.
using ExplorerPermissionValues = std::array<std::optional<bool>, 6>; // no value: not a whole number

class Settings final : public QObject {
    Q_OBJECT
  public:
    explicit Settings(SettingsStore& store, QObject* parent = nullptr);

    SettingsStore& store() const { return m_store; }

    // Fills in the default of every key whose stored text is empty.
    void writeDefaults();

    // "AdminButton" as a whole number: the row of the admin shortcut list.
    std::optional<qint16> adminShortcutIndex() const;
    bool setAdminShortcutIndex(int index);

    TitleFontSettings titleFont() const;
    bool setTitleFont(bool bold, bool italic, const QString& name, double points, bool strikeThru,
                      bool underline);
    QString titleCaption() const;
    bool setTitleCaption(const QString& caption);
    std::optional<qint32> titleColor() const;
    bool setTitleColor(qint32 color);

    // Read from the defaults up: a size or style that cannot be converted keeps the default.
    ButtonFontSpec buttonFont() const;
    bool setButtonFont(const ButtonFontSpec& font);

    // "BackgroundType" as a number (0 picture, 1 gradient, 2 solid colour).
    std::optional<double> backgroundType() const;
    // Its leading number, rounded: the choice the settings dialog shows.
    qint64 backgroundChoice() const;
    QString backgroundTypeText() const;
    bool setBackgroundType(int type);

    QString picturePath() const;
    bool setPicturePath(const QString& path);
    std::optional<double> stretchPicture() const;
    bool setStretchPicture(bool on);

    Gradient gradient() const;
    GradientTexts gradientTexts() const;
    bool setGradientTexts(const GradientTexts& texts);

    // The logging test: "RecordLog" read as a leading number equals 1.
    bool recordLog() const;
    // Its leading number, rounded: what the settings dialog's check box shows when it is 0 or 1.
    qint64 recordLogChoice() const;
    bool setRecordLog(bool on);
    // "RecordLog" as the text it held ("2", "1abc"): written back unchanged when the choice was not touched.
    QString recordLogText() const;
    bool setRecordLogText(const QString& stored);

    QString screenSaverPath() const;
    bool setScreenSaverPath(const QString& path);
    // In seconds.
    std::optional<double> screenSaverDelay() const;
    QString screenSaverDelayText() const;
    bool setScreenSaverDelay(qint64 seconds);

    std::optional<bool> usersEnabled() const;
    bool setUsersEnabled(bool on);

    ExplorerPermissionValues explorerPermissions() const;
    bool setExplorerPermissions(const std::array<bool, 6>& permitted);

    // The definable admin password as stored (scrambled).
    QString definablePassword() const;
    bool setDefinablePassword(const QString& scrambled);

    // "CurrentlyRunning" is "True": a run that ended without an admin log-in or a confirmed shutdown.
    bool currentlyRunning() const;
    bool setCurrentlyRunning(bool running);

  signals:
    // A value reached the store.
    void changed(wh::Key key);
    // A value could not be written; the store keeps what it held.
    void saveFailed(wh::Key key);

  private:
    QString text(Key key) const;
    bool save(Key key, const QString& value);

    SettingsStore& m_store;
};

} // namespace wh
