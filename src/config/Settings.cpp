/*
 * Gives each setting a typed getter and setter over one shared SettingsStore. Getters fetch the
 * key's text afresh through text() and convert it with the store's conversion functions, so
 * nothing is cached between calls. Every write goes through save(), which emits changed or
 * saveFailed for that one key, so a setter that writes several keys emits one signal per key.
 * Multi-key setters keep writing after a failed key and return true only when every key reached
 * the store. Font styles and the running marker are written as "True"/"False", check-box choices
 * as "1"/"0".
 */
#include "config/Settings.h"

namespace wh {

namespace {
// Written for font styles and CurrentlyRunning; toFlag reads it back in any case, but
// currentlyRunning needs exactly this spelling.
QString flagText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
// Written for check-box settings; readers take it as a number, so "1" reads as true and as the
// leading number 1.
QString checkText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

Settings::Settings(SettingsStore& store, QObject* parent) : QObject(parent), m_store(store) {}

QString Settings::text(Key key) const {
    return m_store.read(key);
}

// The signal follows the store's answer, so a listener hears changed only for a value the store
// accepted.
bool Settings::save(Key key, const QString& value) {
    const bool ok = m_store.save(key, value);
    if (ok)
        emit changed(key);
    else
        emit saveFailed(key);
    return ok;
}

void Settings::writeDefaults() {
    writeDefaultSettings(m_store);
}

std::optional<qint16> Settings::adminShortcutIndex() const {
    return toInteger(text(Key::AdminButton));
}

bool Settings::setAdminShortcutIndex(int index) {
    return save(Key::AdminButton, QString::number(index));
}

TitleFontSettings Settings::titleFont() const {
    TitleFontSettings f;
    f.bold = toFlag(text(Key::TitleFontBold));
    f.italic = toFlag(text(Key::TitleFontItalic));
    f.name = text(Key::TitleFontName);
    // A size is taken only when it converts and is positive: "12.5" sets 12.5, while "0", "-3" or
    // "big" leave size empty so the font keeps its own.
    if (const auto size = toNumber(text(Key::TitleFontSize)); size && *size > 0)
        f.size = size;
    f.strikeThru = toFlag(text(Key::TitleFontStrikeThru));
    f.underline = toFlag(text(Key::TitleFontUnderline));
    return f;
}

bool Settings::setTitleFont(bool bold, bool italic, const QString& name, double points, bool strikeThru,
                            bool underline) {
    // The save call comes before "&& ok" on purpose: written the other way round, the first
    // failure would short-circuit and skip every remaining key.
    bool ok = save(Key::TitleFontBold, flagText(bold));
    ok = save(Key::TitleFontItalic, flagText(italic)) && ok;
    ok = save(Key::TitleFontName, name) && ok;
    // Fifteen significant digits keep a fractional size such as 10.25 as "10.25"; the default
    // precision of six would round longer fractions.
    ok = save(Key::TitleFontSize, QString::number(points, 'g', 15)) && ok;
    ok = save(Key::TitleFontStrikeThru, flagText(strikeThru)) && ok;
    return save(Key::TitleFontUnderline, flagText(underline)) && ok;
}

QString Settings::titleCaption() const {
    return text(Key::TitleCaption);
}

bool Settings::setTitleCaption(const QString& caption) {
    return save(Key::TitleCaption, caption);
}

std::optional<qint32> Settings::titleColor() const {
    return toLongInteger(text(Key::TitleColor));
}

bool Settings::setTitleColor(qint32 color) {
    return save(Key::TitleColor, QString::number(color));
}

ButtonFontSpec Settings::buttonFont() const {
    ButtonFontSpec font;
    // Each field starts at its ButtonFontSpec default and is replaced only when its text converts:
    // "abc" or "40000" (beyond 16 bits) for the size keeps 10.
    if (auto v = toInteger(text(Key::ButtonFontSize)))
        font.Size = *v;
    if (auto v = toFlag(text(Key::ButtonFontBold)))
        font.Bold = *v;
    if (auto v = toFlag(text(Key::ButtonFontItalic)))
        font.Italic = *v;
    // The name is taken as stored, so an empty text gives an empty name rather than the default.
    font.Name = text(Key::ButtonFontName);
    if (auto v = toFlag(text(Key::ButtonFontUnderline)))
        font.Underline = *v;
    if (auto v = toFlag(text(Key::ButtonFontStrikeThru)))
        font.StrikeThru = *v;
    return font;
}

bool Settings::setButtonFont(const ButtonFontSpec& font) {
    bool ok = save(Key::ButtonFontSize, QString::number(font.Size));
    ok = save(Key::ButtonFontBold, flagText(font.Bold)) && ok;
    ok = save(Key::ButtonFontItalic, flagText(font.Italic)) && ok;
    ok = save(Key::ButtonFontName, font.Name) && ok;
    ok = save(Key::ButtonFontUnderline, flagText(font.Underline)) && ok;
    return save(Key::ButtonFontStrikeThru, flagText(font.StrikeThru)) && ok;
}

std::optional<double> Settings::backgroundType() const {
    return toNumber(text(Key::BackgroundType));
}

// For example "1.5x" has the leading number 1.5, which rounds to 2; a text without a leading
// number gives 0.
qint64 Settings::backgroundChoice() const {
    return roundHalfEven(leadingNumber(text(Key::BackgroundType)));
}

QString Settings::backgroundTypeText() const {
    return text(Key::BackgroundType);
}

bool Settings::setBackgroundType(int type) {
    return save(Key::BackgroundType, QString::number(type));
}

QString Settings::picturePath() const {
    return text(Key::PicturePath);
}

bool Settings::setPicturePath(const QString& path) {
    return save(Key::PicturePath, path);
}

std::optional<double> Settings::stretchPicture() const {
    return toNumber(text(Key::StretchPicture));
}

bool Settings::setStretchPicture(bool on) {
    return save(Key::StretchPicture, checkText(on));
}

Gradient Settings::gradient() const {
    // A component that does not convert reads as 0; a convertible value is not limited to a colour
    // range here, so "300" stays 300.
    auto c = [this](Key k) { return toInteger(text(k)).value_or(qint16(0)); };
    // The Ini keys fill the start components and the End keys the end ones, in the order of
    // Gradient's fields.
    return {c(Key::GradientIniR), c(Key::GradientIniG), c(Key::GradientIniB),
            c(Key::GradientEndR), c(Key::GradientEndG), c(Key::GradientEndB)};
}

GradientTexts Settings::gradientTexts() const {
    return {text(Key::GradientIniR), text(Key::GradientIniG), text(Key::GradientIniB),
            text(Key::GradientEndR), text(Key::GradientEndG), text(Key::GradientEndB)};
}

bool Settings::setGradientTexts(const GradientTexts& t) {
    bool ok = save(Key::GradientIniR, t.startRed);
    ok = save(Key::GradientIniG, t.startGreen) && ok;
    ok = save(Key::GradientIniB, t.startBlue) && ok;
    ok = save(Key::GradientEndR, t.endRed) && ok;
    ok = save(Key::GradientEndG, t.endGreen) && ok;
    return save(Key::GradientEndB, t.endBlue) && ok;
}

bool Settings::recordLog() const {
    // No rounding here, unlike recordLogChoice: "1abc" and "1.0" log, but "1.4" does not even
    // though the dialog shows it as 1.
    return leadingNumber(text(Key::RecordLog)) == 1;
}

qint64 Settings::recordLogChoice() const {
    // Halves round to even, so "0.5" shows as 0 and "1.5" as 2.
    return roundHalfEven(leadingNumber(text(Key::RecordLog)));
}

bool Settings::setRecordLog(bool on) {
    return save(Key::RecordLog, checkText(on));
}

QString Settings::recordLogText() const {
    return text(Key::RecordLog);
}

bool Settings::setRecordLogText(const QString& stored) {
    return save(Key::RecordLog, stored);
}

QString Settings::screenSaverPath() const {
    return text(Key::ScreenSaverPath);
}

bool Settings::setScreenSaverPath(const QString& path) {
    return save(Key::ScreenSaverPath, path);
}

std::optional<double> Settings::screenSaverDelay() const {
    return toNumber(text(Key::ScreenSaverDelay));
}

QString Settings::screenSaverDelayText() const {
    return text(Key::ScreenSaverDelay);
}

bool Settings::setScreenSaverDelay(qint64 seconds) {
    return save(Key::ScreenSaverDelay, QString::number(seconds));
}

std::optional<bool> Settings::usersEnabled() const {
    return toFlag(text(Key::EnableUsers));
}

bool Settings::setUsersEnabled(bool on) {
    return save(Key::EnableUsers, checkText(on));
}

namespace {
// The order matches the slots of ExplorerPermissionValues and of the array given to
// setExplorerPermissions.
constexpr std::array<Key, 6> kExplorerKeys{Key::FECreateFolder, Key::FEDeleteFolder, Key::FECopyFile,
                                           Key::FEDeleteFile,   Key::FERenameFile,   Key::FEMoveFile};
} // namespace

ExplorerPermissionValues Settings::explorerPermissions() const {
    ExplorerPermissionValues out;
    // A slot stays empty when its text is not a 16-bit whole number; any other rounded value but 0
    // counts as permitted, so "2" is true and "0.4" false.
    for (size_t i = 0; i < kExplorerKeys.size(); ++i)
        if (const auto v = toInteger(text(kExplorerKeys[i])))
            out[i] = *v != 0;
    return out;
}

bool Settings::setExplorerPermissions(const std::array<bool, 6>& permitted) {
    bool ok = true;
    for (size_t i = 0; i < kExplorerKeys.size(); ++i)
        ok = save(kExplorerKeys[i], checkText(permitted[i])) && ok;
    return ok;
}

QString Settings::definablePassword() const {
    return text(Key::Password);
}

bool Settings::setDefinablePassword(const QString& scrambled) {
    return save(Key::Password, scrambled);
}

bool Settings::currentlyRunning() const {
    // An exact, case-sensitive compare, unlike toFlag: "true" or "1" read as not running.
    return text(Key::CurrentlyRunning) == QLatin1String("True");
}

bool Settings::setCurrentlyRunning(bool running) {
    return save(Key::CurrentlyRunning, flagText(running));
}

} // namespace wh
