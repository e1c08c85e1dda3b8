// The settings dialog: loading, tabs, change tracking, commit, Cancel and the close box, colour boxes, fonts,
// the preview window.
#include "SettingsFixture.h"

#include "log/EventLog.h"
#include "settings/ColorBox.h"
#include "settings/SettingsPage.h"
#include "ui/CaptionFit.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

using namespace wh;
using wh::test::SettingsFixture;

namespace {
// The grab stays in the widget's own image format; callers read single pixels with pixelColor,
// which works in any format.
QImage Shot(QWidget* w) {
    return w->grab().toImage();
}
} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Every page shows its captions, frames and boxes whole in the fonts this computer has.
    void everyPageShowsItsCaptionsWhole() {
        // The six tab buttons are clicked in turn. clippedControls lists the controls on the shown
        // page whose contents do not fit, and a failure names the page and each of them.
        SettingsFixture f;
        SettingsDialog* d = f.open();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        for (int tab = 1; tab <= 6; ++tab) {
            QTest::mouseClick(f.w<QToolButton>(qPrintable(QStringLiteral("optTabs_%1").arg(tab))),
                              Qt::LeftButton);
            const QStringList clipped = clippedControls(d);
            if (!clipped.isEmpty())
                QFAIL(qPrintable(QStringLiteral("page %1:\n  ").arg(tab) +
                                 clipped.join(QStringLiteral("\n  "))));
        }
    }

    // QTest calls init before every test function wherever it is declared, so the test above also
    // starts after ResetSeams.
    void init() { wh::test::ResetSeams(); }

    void loadingFillsControlsFromDefaultsAndLeavesOkApplyDisabled() {
        SettingsFixture f;
        f.open();
        QCOMPARE(f.dlg->windowTitle(), QStringLiteral("Wardenhouse Settings"));
        // Loading has ended by the time open returns.
        QVERIFY(!f.dlg->CurrentlyLoading);
        // Filling the controls from the store must not count as a change, so OK and Apply stay
        // disabled.
        QVERIFY(!f.okEnabled());
        QVERIFY(!f.applyEnabled());
        QVERIFY(f.dlg->isVisible());
        QVERIFY(f.dlg->preview()->isVisible());

        // With the defaults, row 0 of the admin shortcut list is selected, logging is on and the
        // gradient option is chosen, which disables the picture frame.
        QCOMPARE(f.w<QListWidget>("lstAdminButton")->currentRow(), 0);
        QVERIFY(f.w<QCheckBox>("chkLog")->isChecked());
        QVERIFY(f.w<QRadioButton>("Option1_1")->isChecked());
        QVERIFY(!f.w<QGroupBox>("fraPictureOptions")->isEnabled());
        QVERIFY(f.w<QGroupBox>("fraColors")->isEnabled());
        QCOMPARE(f.w<QLineEdit>("txtStartB")->text(), QStringLiteral("255"));
        QCOMPARE(f.w<ColorBox>("pctStartColor")->backColor(), 0xFF0000); // blue, 0x00BBGGRR
        QCOMPARE(f.w<ColorBox>("pctEndColor")->backColor(), 0);
        QCOMPARE(f.w<QPushButton>("Command2")->text(),
                 QStringLiteral("Main Title Font\nPreview\n\nClick to change"));
        // The title button shows the title font at 24 points, bold.
        QCOMPARE(f.w<QPushButton>("Command2")->font().pointSizeF(), 24.0);
        QVERIFY(f.w<QPushButton>("Command2")->font().bold());
        QCOMPARE(f.w<QPushButton>("Command1")->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.w<QLineEdit>("txtMainTitle")->text(), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
        QCOMPARE(f.w<ColorBox>("pctTitleColor")->backColor(), 16777215);
        QCOMPARE(f.w<QListWidget>("lstSS")->currentItem()->text(), QStringLiteral("(None)"));
        QVERIFY(!f.w<QPushButton>("cmdPreviewScreenSaver")->isEnabled());
        QCOMPARE(f.w<QLineEdit>("txtScreenSaverDelay")->text(), QStringLiteral("5"));
        // The eight floppy explorer boxes, chkFE_0 to chkFE_7, start checked and enabled.
        for (int i = 0; i < 8; ++i) {
            auto* c = f.w<QCheckBox>(qPrintable(QStringLiteral("chkFE_%1").arg(i)));
            QVERIFY(c->isChecked());
            QVERIFY(c->isEnabled());
        }
        // Only the General page shows at first; the preview stands to the right of the dialog.
        QVERIFY(f.w<QWidget>("pctTabs_1")->isVisible());
        for (int i = 2; i <= 6; ++i)
            QVERIFY(!f.w<QWidget>(qPrintable(QStringLiteral("pctTabs_%1").arg(i)))->isVisible());
        // QRect::right() is left + width - 1, so a preview frame that starts one pixel past it
        // touches the dialog's edge.
        QCOMPARE(f.dlg->preview()->frameGeometry().left(), f.dlg->frameGeometry().right() + 1);
        QCOMPARE(f.dlg->preview()->frameGeometry().top(), f.dlg->frameGeometry().top());
        // Loading reads the store and writes nothing back.
        QVERIFY(f.store.saves.isEmpty());
    }

    void loadingEdgeCases() {
        {
            SettingsFixture f;
            // An admin shortcut index of 47 selects the item shown as "Alt+Space".
            f.set(Key::AdminButton, QStringLiteral("47"));
            // The delay is stored in seconds and shown in minutes: 90 / 60 = 1.5.
            f.set(Key::ScreenSaverDelay, QStringLiteral("90"));
            // A stored fractional title size reaches the title button as 13.8, not rounded.
            f.set(Key::TitleFontSize, QStringLiteral("13.8"));
            // "True" reads as checked, just as "1" does.
            f.set(Key::EnableUsers, QStringLiteral("True"));
            // Type 0, the picture, enables the picture options and disables the colour frame.
            f.set(Key::BackgroundType, QStringLiteral("0"));
            f.open();
            QCOMPARE(f.w<QListWidget>("lstAdminButton")->currentItem()->text(), QStringLiteral("Alt+Space"));
            QCOMPARE(f.w<QLineEdit>("txtScreenSaverDelay")->text(), QStringLiteral("1.5"));
            QCOMPARE(f.w<QPushButton>("Command2")->font().pointSizeF(), 13.8);
            QVERIFY(f.w<QCheckBox>("chkEnableUsers")->isChecked());
            QVERIFY(f.w<QRadioButton>("Option1_0")->isChecked());
            QVERIFY(f.w<QGroupBox>("fraPictureOptions")->isEnabled());
            QVERIFY(!f.w<QGroupBox>("fraColors")->isEnabled());
            QVERIFY(!f.okEnabled());
        }
        {
            // An index outside the list selects nothing; a colour box that does not convert stays as it was.
            SettingsFixture f;
            // 99 is past the end of the list, so no item is selected.
            f.set(Key::AdminButton, QStringLiteral("99"));
            // A start red that is not a number is shown as it stands, and the colour box stays
            // black instead of taking a partial value.
            f.set(Key::GradientIniR, QStringLiteral("x"));
            f.open();
            QVERIFY(f.w<QListWidget>("lstAdminButton")->selectedItems().isEmpty());
            QCOMPARE(f.w<QLineEdit>("txtStartR")->text(), QStringLiteral("x"));
            QCOMPARE(f.w<ColorBox>("pctStartColor")->backColor(), 0);
            // The list taking the focus selects nothing and changes nothing.
            f.w<QListWidget>("lstAdminButton")->setFocus();
            // processEvents lets the focus change arrive before the check.
            QApplication::processEvents();
            QVERIFY(f.w<QListWidget>("lstAdminButton")->selectedItems().isEmpty());
            QVERIFY(!f.okEnabled());
            // One typed character enables OK; committing with no selection stores -1.
            QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("!"));
            f.w<QPushButton>("OKButton")->click();
            QCOMPARE(f.store.value(Key::AdminButton), QStringLiteral("-1"));
        }
    }

    void lowColourDisplayDisablesGradient() {
        SettingsFixture f;
        // An 8-bit display depth rules the gradient out.
        f.t.platform.depth = 8;
        f.open();
        QVERIFY(!f.w<QRadioButton>("Option1_1")->isEnabled());
        // The stored gradient is shown as a solid colour, and that forced choice is not counted as
        // a change.
        QVERIFY(f.w<QRadioButton>("Option1_2")->isChecked());
        QVERIFY(!f.w<QLineEdit>("txtEndR")->isEnabled());
        QVERIFY(!f.okEnabled());
        // Nothing changes in the store until OK after some other change.
        f.w<QPushButton>("CancelButton")->click();
        // The stored type stays "1" after Cancel.
        QCOMPARE(f.store.value(Key::BackgroundType), QStringLiteral("1"));
    }

    void captionsAreShownWhole() {
        // Every caption of the dialog fits its control at the dialog's font: none is cut off.
        SettingsFixture f;
        f.open();
        QStringList cut;
        auto strip = [](QString t) { return t.remove(QLatin1Char('&')); };
        for (QWidget* c : f.dlg->findChildren<QWidget*>()) {
            // Only controls in the dialog's own window are measured; the preview is another
            // window.
            if (c->window() != f.dlg.data())
                continue;
            int needed = 0;
            QString text;
            // Group boxes are measured by their minimum size hint. Check boxes, radio buttons and
            // one-line labels are measured by their size hint; word-wrapped or empty labels are
            // skipped.
            if (auto* g = qobject_cast<QGroupBox*>(c)) {
                text = g->title();
                needed = g->minimumSizeHint().width();
            } else if (auto* b = qobject_cast<QCheckBox*>(c)) {
                text = b->text();
                needed = b->sizeHint().width();
            } else if (auto* r = qobject_cast<QRadioButton*>(c)) {
                text = r->text();
                needed = r->sizeHint().width();
            } else if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap() && !l->text().isEmpty()) {
                text = l->text();
                needed = l->sizeHint().width();
            } else if (auto* p = qobject_cast<QPushButton*>(c); p && !p->text().contains(QLatin1Char('\n'))) {
                text = p->text();
                needed = p->fontMetrics().horizontalAdvance(strip(text)) + 6;
            } else if (auto* t = qobject_cast<QToolButton*>(c)) {
                text = t->text();
                needed = t->fontMetrics().horizontalAdvance(strip(text)) + 4;
            }
            // Each failure is written as caption (needed > width), so the message shows how far it
            // overruns.
            if (needed > c->width())
                cut.append(QStringLiteral("%1 (%2 > %3)").arg(text).arg(needed).arg(c->width()));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void headingsWholeInTheSameSerifFace() {
        // The first installed face of the heading's list, whole; a second dialog shows the very same.
        QString face;
        // Takes the first family of the heading font's list that is installed. If none is, face
        // stays empty and the family check below is skipped.
        for (const QString& family : settingsHeadingFont().families()) {
            if (QFontDatabase::hasFamily(family)) {
                face = family;
                break;
            }
        }
        QStringList first;
        // Two dialogs are opened one after the other, and the six headings' families and sizes
        // must match, so the face shown does not depend on an earlier dialog.
        for (int run = 0; run < 2; ++run) {
            SettingsFixture f;
            f.open();
            QStringList shown;
            for (int i = 1; i <= 6; ++i) {
                auto* heading = f.w<QLabel>(qPrintable(QStringLiteral("lblHeading_%1").arg(i)));
                const QFontInfo info(heading->font());
                // Each heading's text must fit within its label's contents rect at the font it
                // shows.
                QVERIFY2(heading->fontMetrics().horizontalAdvance(heading->text()) <=
                             heading->contentsRect().width(),
                         qPrintable(heading->text()));
                QVERIFY(info.bold());
                if (!face.isEmpty()) // a face installed by several foundries comes with the foundry's name
                    QCOMPARE(familyWithoutFoundry(info.family()), face);
                shown.append(info.family() + QLatin1Char(' ') + QString::number(info.pointSizeF()));
            }
            if (run == 0)
                first = shown;
            else
                QCOMPARE(shown, first);
        }
    }

    void tabButtonsShowTheirPage() {
        SettingsFixture f;
        f.open();
        // Clicking tab 5 shows page 5 alone.
        QTest::mouseClick(f.w<QToolButton>("optTabs_5"), Qt::LeftButton);
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(f.w<QWidget>(qPrintable(QStringLiteral("pctTabs_%1").arg(i)))->isVisible(), i == 5);
        // The button that is down stays down; the option buttons on the pages are not part of the tabs.
        QTest::mouseClick(f.w<QToolButton>("optTabs_5"), Qt::LeftButton);
        // A second click on the button that is down leaves it down and its page shown.
        QVERIFY(f.w<QToolButton>("optTabs_5")->isChecked());
        QVERIFY(f.w<QWidget>("pctTabs_5")->isVisible());
        // The background option on the page is untouched, so the tab buttons and the page options
        // are separate groups.
        QVERIFY(f.w<QRadioButton>("Option1_1")->isChecked());
        QCOMPARE(f.w<QToolButton>("optTabs_5")->toolTip(), QStringLiteral("Show users settings"));
        QVERIFY(!f.w<QToolButton>("optTabs_5")->icon().isNull());
        QVERIFY(!f.okEnabled());
    }

    // Rows give each event and whether it enables OK and Apply. Any change enables OK; Apply comes
    // only with the background, picture, colour box, title text, font and title colour rows. A
    // cancelled browse, font or colour dialog, typing in the picture path or user name box, and
    // moving the users scroll bar enable neither.
    void changeTracking_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("apply");
        const std::pair<const char*, std::pair<bool, bool>> rows[] = {
            {"admin shortcut entry", {true, false}},
            {"record log", {true, false}},
            {"background option", {true, true}},
            {"stretch", {true, true}},
            {"browse chosen", {true, true}},
            {"browse cancelled", {false, false}},
            {"colour box", {true, true}},
            {"title text", {true, true}},
            {"button font chosen", {true, true}},
            {"title font cancelled", {false, false}},
            {"fore colour chosen", {true, true}},
            {"fore colour cancelled", {false, false}},
            {"screen saver entry", {true, false}},
            {"configure", {true, false}},
            {"delay", {true, false}},
            {"enable users", {true, false}},
            {"add user", {true, false}},
            {"floppy explorer box", {true, false}},
            {"picture path typed", {false, false}},
            {"user name typed", {false, false}},
            {"user scroll bar", {false, false}},
        };
        // Each row is named after its event, and the test looks the event up by that name.
        for (const auto& [name, expect] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << expect.first << expect.second;
    }

    void changeTracking() {
        QFETCH(QString, event);
        QFETCH(bool, ok);
        QFETCH(bool, apply);
        SettingsFixture f;
        // A users file with a count and quoted lines, so the users page has entries for its
        // controls.
        f.t.write(QStringLiteral("users.lst"), "2\r\n\"ann\"\r\n\"a\"\r\n\"bob\"\r\n\"b\"\r\n");
        // An executable .scr file in the saver folder gives the screen saver list an entry, and
        // the stored path names it.
        QDir().mkpath(f.t.ctx.conf.SaverFolderW);
        QFile saver(f.t.ctx.conf.SaverFolderW + QStringLiteral("Flying.scr"));
        QVERIFY(saver.open(QIODevice::WriteOnly));
        saver.setPermissions(saver.permissions() | QFile::ExeOwner);
        saver.close();
        f.set(Key::ScreenSaverPath, QStringLiteral("Flying[w]"));
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.open();
        // Loading these values must still leave OK and Apply disabled, so each row measures its
        // event alone.
        QVERIFY(!f.okEnabled() && !f.applyEnabled());

        const QHash<QString, std::function<void()>> events{
            {QStringLiteral("admin shortcut entry"),
             [&] {
                 auto* list = f.w<QListWidget>("lstAdminButton");
                 // The click goes to the list's viewport at the centre of item 3, as a user's
                 // would.
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualItemRect(list->item(3)).center());
             }},
            {QStringLiteral("record log"), [&] { f.w<QCheckBox>("chkLog")->click(); }},
            {QStringLiteral("background option"), [&] { f.w<QRadioButton>("Option1_2")->click(); }},
            {QStringLiteral("stretch"), [&] { f.w<QCheckBox>("chkStretchPicture")->toggle(); }},
            {QStringLiteral("browse chosen"),
             [&] {
                 // The picture frame is enabled by hand because the default gradient leaves it
                 // disabled, and its browse button would not respond.
                 f.w<QGroupBox>("fraPictureOptions")->setEnabled(true);
                 // The next file dialog answers this path; an empty string, as in the row below,
                 // answers a cancel.
                 setNextOpenFileName(QStringLiteral("/pictures/sky.bmp"));
                 f.w<QPushButton>("BrowsePicturePath")->click();
             }},
            {QStringLiteral("browse cancelled"),
             [&] {
                 f.w<QGroupBox>("fraPictureOptions")->setEnabled(true);
                 setNextOpenFileName(QString());
                 f.w<QPushButton>("BrowsePicturePath")->click();
             }},
            {QStringLiteral("colour box"), [&] { QTest::keyClick(f.w<QLineEdit>("txtStartR"), Qt::Key_7); }},
            {QStringLiteral("title text"),
             [&] { QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("x")); }},
            {QStringLiteral("button font chosen"),
             [&] {
                 setNextFont(FontChoice{QStringLiteral("Arial"), 12, true, false, false, false});
                 f.w<QPushButton>("Command1")->click();
             }},
            {QStringLiteral("title font cancelled"),
             [&] {
                 // A FontChoice named "Error" is the cancel marker, the answer showFont gives when
                 // its dialog is rejected.
                 setNextFont(FontChoice{QStringLiteral("Error")});
                 f.w<QPushButton>("Command2")->click();
             }},
            {QStringLiteral("fore colour chosen"),
             [&] {
                 // 0 is pure black, a real choice; the -1 below is the cancel.
                 setNextColor(0);
                 f.w<QPushButton>("cmdChangeForeColor")->click();
             }},
            {QStringLiteral("fore colour cancelled"),
             [&] {
                 setNextColor(-1);
                 f.w<QPushButton>("cmdChangeForeColor")->click();
             }},
            {QStringLiteral("screen saver entry"), [&] { f.w<QListWidget>("lstSS")->setCurrentRow(0); }},
            {QStringLiteral("configure"), [&] { f.w<QPushButton>("cmdConfigureScreenSaver")->click(); }},
            {QStringLiteral("delay"),
             [&] { QTest::keyClicks(f.w<QLineEdit>("txtScreenSaverDelay"), QStringLiteral("0")); }},
            {QStringLiteral("enable users"), [&] { f.w<QCheckBox>("chkEnableUsers")->click(); }},
            {QStringLiteral("add user"),
             [&] {
                 // Two answers are queued, used in order by the prompts that Add user shows.
                 MessageBox::setNextInput(QStringLiteral("carl"));
                 MessageBox::setNextInput(QStringLiteral("c"));
                 f.w<QPushButton>("cmdAddUser")->click();
             }},
            {QStringLiteral("floppy explorer box"), [&] { f.w<QCheckBox>("chkFE_7")->click(); }},
            {QStringLiteral("picture path typed"),
             [&] { QTest::keyClicks(f.w<QLineEdit>("txtPicturePath"), QStringLiteral("abc")); }},
            {QStringLiteral("user name typed"),
             [&] { QTest::keyClicks(f.w<QLineEdit>("txtUserName"), QStringLiteral("z")); }},
            {QStringLiteral("user scroll bar"), [&] { f.w<QScrollBar>("hscUsers")->setValue(2); }},
        };
        // A misspelt row name fails here instead of calling an empty function.
        QVERIFY(events.contains(event));
        events.value(event)();
        // QTRY waits for the dialog to be enabled again, since Configure may disable it while a
        // saver program runs.
        QTRY_VERIFY(f.dlg->isEnabled()); // a saver program the event started has ended
        QCOMPARE(f.okEnabled(), ok);
        QCOMPARE(f.applyEnabled(), apply);
    }

    void okWritesEveryKeyInOrderAndReturnsToAdmin() {
        SettingsFixture f;
        f.open();
        // Counts idleCountReset emissions; OK must send exactly one.
        QSignalSpy idleReset(f.dlg.data(), &SettingsDialog::idleCountReset);
        QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("!"));
        f.w<QPushButton>("OKButton")->click();

        QStringList keys;
        // Keeps only the key of each "key=value" save, so the order can be compared alone.
        for (const QString& s : f.store.saves)
            keys.append(s.section(QLatin1Char('='), 0, 0));
        const QStringList expected =
            wh::test::Texts({"Settings/AdminButton",          "TitleSettings/FontBold",
                             "TitleSettings/FontItalic",      "TitleSettings/FontName",
                             "TitleSettings/FontSize",        "TitleSettings/FontStrikeThru",
                             "TitleSettings/FontUnderline",   "Settings/ButtonFontSize",
                             "Settings/ButtonFontBold",       "Settings/ButtonFontItalic",
                             "Settings/ButtonFontName",       "Settings/ButtonFontUnderline",
                             "Settings/ButtonFontStrikeThru", "Settings/GradientIniR",
                             "Settings/GradientIniG",         "Settings/GradientIniB",
                             "Settings/GradientEndR",         "Settings/GradientEndG",
                             "Settings/GradientEndB",         "Settings/RecordLog",
                             "Settings/BackgroundType",       "TitleSettings/Caption",
                             "Settings/PicturePath",          "TitleSettings/Color",
                             "Settings/StretchPicture",       "Settings/ScreenSaverPath",
                             "Settings/ScreenSaverDelay",     "Settings/EnableUsers",
                             "Settings/FECreateFolder",       "Settings/FEDeleteFolder",
                             "Settings/FECopyFile",           "Settings/FEDeleteFile",
                             "Settings/FERenameFile",         "Settings/FEMoveFile"});
        QCOMPARE(keys, expected);
        // Forms: flags as words for fonts, check boxes as digits, the defaults round-trip unchanged.
        QCOMPARE(f.store.saves.value(1), QStringLiteral("TitleSettings/FontBold=True"));
        // Font sizes are stored as whole numbers: 24 for the title, 10 for the buttons.
        QCOMPARE(f.store.saves.value(4), QStringLiteral("TitleSettings/FontSize=24"));
        QCOMPARE(f.store.saves.value(7), QStringLiteral("Settings/ButtonFontSize=10"));
        // Check boxes are stored as digits, unlike font flags, which are stored as True or False.
        QCOMPARE(f.store.saves.value(19), QStringLiteral("Settings/RecordLog=1"));
        QCOMPARE(f.store.saves.value(21),
                 QStringLiteral("TitleSettings/Caption=Wardenhouse 2001 By Rowan Tillery!"));
        QCOMPARE(f.store.saves.value(23), QStringLiteral("TitleSettings/Color=16777215"));
        // No screen saver is stored as "(None)", and the default delay of 5 minutes as 300
        // seconds.
        QCOMPARE(f.store.saves.value(25), QStringLiteral("Settings/ScreenSaverPath=(None)"));
        QCOMPARE(f.store.saves.value(26), QStringLiteral("Settings/ScreenSaverDelay=300"));
        QCOMPARE(f.store.saves.value(27), QStringLiteral("Settings/EnableUsers=0"));
        QCOMPARE(f.store.saves.value(28), QStringLiteral("Settings/FECreateFolder=1"));

        QCOMPARE(idleReset.count(), 1);
        // returned counts the dialog's hand-backs to the admin screen, which OK makes once.
        QCOMPARE(f.returned->count(), 1);
        // "Settings Changed" was recorded, and the log kept.
        const auto log = readLog(f.t.path(QStringLiteral("usage.log")));
        QVERIFY(log && !log->empty());
        QCOMPARE(log->back().code, QStringLiteral("12"));
        // The dialog goes away after OK. dlg is a guarded pointer that turns null once the dialog
        // is destroyed, which QTRY waits for.
        QTRY_VERIFY(f.dlg.isNull());
    }

    // A store that cannot be written: the dialog stays open with its edits and says so, OK stays enabled to
    // try again, and nothing claims the change was made.
    void okOnAStoreThatCannotBeWrittenKeepsTheDialog() {
        SettingsFixture f;
        f.open();
        QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("!"));
        // Every write to the store fails from here on.
        f.store.inner.setWritesFail(true);
        f.w<QPushButton>("OKButton")->click();

        // The error is shown in a message box, recorded as "Error", a '|', then the text.
        QCOMPARE(MessageBox::shown(), QStringList{QStringLiteral(
                                          "Error|The settings could not be saved: Wardenhouse.ini cannot be "
                                          "written.\nIt keeps what it held before.")});
        // There is no return to the admin screen while the save fails.
        QCOMPARE(f.returned->count(), 0);
        QVERIFY(!f.dlg.isNull() && f.dlg->isVisible());
        QVERIFY(f.okEnabled());
        QCOMPARE(f.w<QLineEdit>("txtMainTitle")->text(),
                 QStringLiteral("Wardenhouse 2001 By Rowan Tillery!"));
        // The store still holds the caption from before the failed OK.
        QCOMPARE(f.store.value(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));

        // Once the store takes writes again, OK saves and closes.
        f.store.inner.setWritesFail(false);
        // The retry writes the caption and returns to the admin screen once.
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery!"));
        QCOMPARE(f.returned->count(), 1);
    }

    // Rows give the delay typed in minutes and what the store must then hold in seconds, starting
    // from 123. Minutes are rounded to whole ones, halves to even, then multiplied by 60: 10 gives
    // 600, while 1.5 and 2.5 both give 2 and so 120.
    void okCommitsValues_data() {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("stored");
        QTest::newRow("10 minutes") << QStringLiteral("10") << QStringLiteral("600");
        // 546 x 60 = 32760 still fits a signed 16-bit value.
        QTest::newRow("546 minutes, the largest") << QStringLiteral("546") << QStringLiteral("32760");
        // 600 x 60 = 36000 is past 32767, so the stored 123 is kept, just as for an empty box or
        // one that is not a number.
        QTest::newRow("600 minutes overflow: kept") << QStringLiteral("600") << QStringLiteral("123");
        QTest::newRow("empty: kept") << QStringLiteral("") << QStringLiteral("123");
        QTest::newRow("not a number: kept") << QStringLiteral("soon") << QStringLiteral("123");
        QTest::newRow("1.5 rounds to 2") << QStringLiteral("1.5") << QStringLiteral("120");
        QTest::newRow("2.5 rounds to 2") << QStringLiteral("2.5") << QStringLiteral("120");
    }

    void okCommitsValues() {
        QFETCH(QString, delay);
        QFETCH(QString, stored);
        SettingsFixture f;
        f.set(Key::ScreenSaverDelay, QStringLiteral("123"));
        f.open();
        auto* box = f.w<QLineEdit>("txtScreenSaverDelay");
        // setText puts each row's text in at once, unchanged by per-key filtering.
        box->setText(delay);
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::ScreenSaverDelay), stored);
    }

    void okStoresFontsColoursAndUpdatesButtonFont() {
        SettingsFixture f;
        f.set(Key::TitleFontSize, QStringLiteral("13.8"));
        f.open();
        // White as title colour.
        setNextColor(0xFFFFFF);
        // The call records the colour the dialog was asked to start at: the stored title colour,
        // white.
        f.w<QPushButton>("cmdChangeForeColor")->click();
        QCOMPARE(colorFontCalls().last(), QStringLiteral("color|16777215"));
        // A sample button font with a fraction is stored rounded to whole points (halves to even).
        QFont bf = f.w<QPushButton>("Command1")->font();
        // 12.5 points rounds half to even, so 12 is stored.
        bf.setPointSizeF(12.5);
        bf.setItalic(true);
        bf.setFamily(QStringLiteral("Courier"));
        f.w<QPushButton>("Command1")->setFont(bf);
        f.w<QPushButton>("OKButton")->click();

        QCOMPARE(f.store.value(Key::TitleColor), QStringLiteral("16777215"));
        // The title size was not changed, so its 13.8 is written back as it was.
        QCOMPARE(f.store.value(Key::TitleFontSize), QStringLiteral("13.8"));
        QCOMPARE(f.store.value(Key::ButtonFontSize), QStringLiteral("12"));
        QCOMPARE(f.store.value(Key::ButtonFontItalic), QStringLiteral("True"));
        QCOMPARE(f.store.value(Key::ButtonFontName), QStringLiteral("Courier"));
        // After OK the settings object holds the new button font, not just the store.
        QCOMPARE(f.settings.buttonFont().Size, qint16(12));
        QVERIFY(f.settings.buttonFont().Italic);
        QCOMPARE(f.settings.buttonFont().Name, QStringLiteral("Courier"));
    }

    void foundryIsNeverStored() {
        // Font lists name a face installed by several foundries with the foundry added; the name stored is
        // the face's own.
        SettingsFixture f;
        f.open();
        // One face comes from the font dialog, the other is set directly on the title button; both
        // are stored without the bracketed foundry.
        setNextFont(FontChoice{QStringLiteral("C059 [UKWN]"), 12, false, false, false, false});
        f.w<QPushButton>("Command1")->click();
        QFont tf = f.w<QPushButton>("Command2")->font();
        tf.setFamily(QStringLiteral("Nimbus Roman [urw]"));
        f.w<QPushButton>("Command2")->setFont(tf);
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::ButtonFontName), QStringLiteral("C059"));
        QCOMPARE(f.store.value(Key::TitleFontName), QStringLiteral("Nimbus Roman"));
    }

    void fontAndColourDialogsGetTheButtonsValues() {
        SettingsFixture f;
        f.open();
        // The dialog gets whole points; a chosen font comes back whole, a cancelled one changes nothing.
        QFont tf = f.w<QPushButton>("Command2")->font();
        // A fractional size set straight on the title button.
        tf.setPointSizeF(13.8);
        f.w<QPushButton>("Command2")->setFont(tf);
        setNextFont(FontChoice{QStringLiteral("Error")});
        f.w<QPushButton>("Command2")->click();
        // The dialog was asked for 14 points, 13.8 rounded, with bold set.
        QCOMPARE(colorFontCalls().last(), QStringLiteral("font|MS Sans Serif|14|1|0|0|0"));
        // The cancel left the button's 13.8 untouched.
        QCOMPARE(f.w<QPushButton>("Command2")->font().pointSizeF(), 13.8);
        setNextFont(
            FontChoice{QStringLiteral("Serif"), 13, true, true, /*strikethru*/ true, /*underline*/ false});
        f.w<QPushButton>("Command2")->click();
        const QFont now = f.w<QPushButton>("Command2")->font();
        QCOMPARE(now.family(), QStringLiteral("Serif"));
        // A chosen font arrives in whole points.
        QCOMPARE(now.pointSizeF(), 13.0);
        QVERIFY(now.bold() && now.italic() && now.underline() == false && now.strikeOut());
        setNextColor(-1);
        f.w<QPushButton>("cmdChangeForeColor")->click();
        // A cancelled colour dialog leaves the title colour white.
        QCOMPARE(f.w<ColorBox>("pctTitleColor")->backColor(), 16777215);
        // Pure black is a colour, not a cancel.
        setNextColor(0);
        f.w<QPushButton>("cmdChangeForeColor")->click();
        QCOMPARE(f.w<ColorBox>("pctTitleColor")->backColor(), 0);
    }

    void clearingRecordLogDeletesTheLogAfterRecordingTheChange() {
        SettingsFixture f;
        // Recording an event first creates the log file, so its deletion can be seen.
        eventLog(f.t.ctx).record(EventCode::Accessed);
        QVERIFY(QFile::exists(f.t.path(QStringLiteral("usage.log"))));
        f.open();
        // Clears the box that was checked by default.
        f.w<QCheckBox>("chkLog")->click();
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::RecordLog), QStringLiteral("0"));
        // The log is gone after OK, even though the change was recorded into it first.
        QVERIFY(!QFile::exists(f.t.path(QStringLiteral("usage.log"))));
        // With logging off, the next commit records nothing and creates no log.
        SettingsFixture g;
        // Logging starts off here. Turning it on at this commit writes no entry, so no log file
        // appears.
        g.set(Key::RecordLog, QStringLiteral("0"));
        g.open();
        QVERIFY(!g.w<QCheckBox>("chkLog")->isChecked());
        g.w<QCheckBox>("chkLog")->click();
        g.w<QPushButton>("OKButton")->click();
        QCOMPARE(g.store.value(Key::RecordLog), QStringLiteral("1"));
        QVERIFY(!QFile::exists(g.t.path(QStringLiteral("usage.log"))));
    }

    // Rows give the stored RecordLog text, the clicks the box gets, whether it starts checked and
    // what OK writes. "1yes" checks the box because it reads as 1; "2" and "1.5" do not. A box
    // left as loaded writes the stored text back unchanged, a changed one writes "1" or "0", and
    // two clicks bring the stored text back.
    void recordLogShowsLoggingAndKeepsWhatItDidNotChange_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("written");
        // Logging is on only for a value that reads as exactly 1.
        QTest::newRow("2: clear, kept") << "2" << 0 << false << "2";
        QTest::newRow("1.5: clear, kept") << "1.5" << 0 << false << "1.5";
        QTest::newRow("1 and letters: checked, kept") << "1yes" << 0 << true << "1yes";
        QTest::newRow("0: clear, kept") << "0" << 0 << false << "0";
        QTest::newRow("1: checked, kept") << "1" << 0 << true << "1";
        QTest::newRow("2 turned on") << "2" << 1 << false << "1";
        QTest::newRow("1yes turned off") << "1yes" << 1 << true << "0";
        QTest::newRow("2 clicked back") << "2" << 2 << false << "2";
    }

    void recordLogShowsLoggingAndKeepsWhatItDidNotChange() {
        QFETCH(QString, stored);
        QFETCH(int, clicks);
        QFETCH(bool, checked);
        QFETCH(QString, written);
        SettingsFixture f;
        f.set(Key::RecordLog, stored);
        f.open();
        auto* box = f.w<QCheckBox>("chkLog");
        QCOMPARE(box->isChecked(), checked);
        for (int i = 0; i < clicks; ++i)
            box->click();
        // This is a change elsewhere, so OK commits even when the box is not touched.
        QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("!")); // a change elsewhere
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::RecordLog), written);
        // saves holds the exact line, so the unchanged text was written out, not just left in
        // place.
        QVERIFY(f.store.saves.contains(QStringLiteral("Settings/RecordLog=") + written));
    }

    void enterAfterApplyAccepts() {
        // Apply gives up the focus when it disables itself; OK takes it, so Enter keeps the edits.
        SettingsFixture f;
        f.open();
        // The dialog must be the active window for focus to move between its buttons.
        QApplication::setActiveWindow(f.dlg.data());
        QVERIFY(QTest::qWaitForWindowActive(f.dlg.data()));
        QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("!"));
        // A mouse click gives Apply the focus, and disabling itself must pass that focus to OK.
        QTest::mouseClick(f.w<QPushButton>("cmdApply"), Qt::LeftButton);
        QVERIFY(!f.applyEnabled());
        QCOMPARE(f.dlg->focusWidget(), f.w<QPushButton>("OKButton"));
        // Return on OK commits the edit.
        QTest::keyClick(f.dlg->focusWidget(), Qt::Key_Return);
        QCOMPARE(f.store.value(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery!"));
        QCOMPARE(f.returned->count(), 1);
        // Apply by its shortcut (a click that takes no focus) leaves the focus where the typing goes on.
        SettingsFixture g;
        g.open();
        QApplication::setActiveWindow(g.dlg.data());
        QVERIFY(QTest::qWaitForWindowActive(g.dlg.data()));
        auto* title = g.w<QLineEdit>("txtMainTitle");
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("!"));
        // click() is a programmatic press that moves no focus, so the title box keeps it.
        g.w<QPushButton>("cmdApply")->click();
        QVERIFY(!g.applyEnabled());
        QCOMPARE(g.dlg->focusWidget(), title);
    }

    void cancelEscapeAndCloseBoxWriteNothing_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancelEscapeAndCloseBoxWriteNothing() {
        QFETCH(int, way);
        SettingsFixture f;
        f.open();
        // Several kinds of change at once: text, background option and logging.
        QTest::keyClicks(f.w<QLineEdit>("txtMainTitle"), QStringLiteral("changed"));
        f.w<QRadioButton>("Option1_2")->click();
        f.w<QCheckBox>("chkLog")->click();
        QVERIFY(f.okEnabled());
        if (way == 0)
            f.w<QPushButton>("CancelButton")->click();
        else if (way == 1)
            QTest::keyClick(f.dlg.data(), Qt::Key_Escape);
        else
            f.dlg->close();
        // Nothing is written, whichever way the dialog is left.
        QVERIFY(f.store.saves.isEmpty());
        // Leaving still returns to the admin screen once.
        QCOMPARE(f.returned->count(), 1);
        QVERIFY(!f.dlg->preview()->isVisible());
        QTRY_VERIFY(f.dlg.isNull());
        // No log file is created when nothing is committed.
        QVERIFY(!QFile::exists(f.t.path(QStringLiteral("usage.log"))));
    }

    void colourBoxesTakeDigitsAndClamp() {
        SettingsFixture f;
        // Type 1 keeps every colour box enabled.
        f.set(Key::BackgroundType, QStringLiteral("1"));
        f.open();
        auto* red = f.w<QLineEdit>("txtStartR");
        red->clear();
        // Digits typed one at a time build up 30; a third digit makes 300, which is clamped to
        // 255.
        QTest::keyClicks(red, QStringLiteral("3"));
        QTest::keyClicks(red, QStringLiteral("0"));
        QCOMPARE(red->text(), QStringLiteral("30"));
        QTest::keyClicks(red, QStringLiteral("0"));
        QCOMPARE(red->text(), QStringLiteral("255"));
        // Start red 255 with the default blue 255 gives 0xFF00FF in 0x00BBGGRR.
        QCOMPARE(f.w<ColorBox>("pctStartColor")->backColor(), 0xFF00FF);

        auto* green = f.w<QLineEdit>("txtEndG");
        green->clear();
        // Only digits are kept from the typed text, so "a1-b.2 " becomes "12".
        QTest::keyClicks(green, QStringLiteral("a1-b.2 "));
        QCOMPARE(green->text(), QStringLiteral("12"));
        QTest::keyClick(green, Qt::Key_Backspace);
        QCOMPARE(green->text(), QStringLiteral("1"));
        green->selectAll();
        green->insert(QStringLiteral("-5")); // pasted
        // A pasted negative value ends up as 0.
        QCOMPARE(green->text(), QStringLiteral("0"));
        green->clear(); // an empty box keeps the colour
        QCOMPARE(f.w<ColorBox>("pctEndColor")->backColor(), 0);

        // Solid disables the end boxes but keeps their values, and OK stores them.
        f.w<QLineEdit>("txtEndB")->setText(QStringLiteral("77"));
        // Solid disables the end boxes and leaves the colour frame enabled.
        f.w<QRadioButton>("Option1_2")->click();
        QVERIFY(!f.w<QLineEdit>("txtEndB")->isEnabled());
        QVERIFY(f.w<QGroupBox>("fraColors")->isEnabled());
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::GradientEndB), QStringLiteral("77"));
        // The emptied green box is stored as an empty string, not as 0.
        QCOMPARE(f.store.value(Key::GradientEndG), QString()); // stored as the box holds it
        QCOMPARE(f.store.value(Key::GradientIniR), QStringLiteral("255"));
        QCOMPARE(f.store.value(Key::BackgroundType), QStringLiteral("2"));
    }

    void browseSplitsThePathAndOffersTheImageFilters() {
        SettingsFixture f;
        // The stored path is split into its folder, with the trailing slash, and its file name for
        // the open dialog.
        f.set(Key::PicturePath, QStringLiteral("/srv/pictures/sky.bmp"));
        f.set(Key::BackgroundType, QStringLiteral("0"));
        f.open();
        setNextOpenFileName(QStringLiteral("/srv/other/sea.jpg"));
        f.w<QPushButton>("BrowsePicturePath")->click();
        QCOMPARE(openDialogCalls().size(), 1);
        // The recorded call holds the title, folder, file name and filters, separated by '|'.
        const QStringList call = openDialogCalls().first().split(QLatin1Char('|'));
        QCOMPARE(call.value(0), QStringLiteral("Open Picture File..."));
        QCOMPARE(call.value(1), QStringLiteral("/srv/pictures/"));
        QCOMPARE(call.value(2), QStringLiteral("sky.bmp"));
        // The filter string holds seven ';'-separated entries, the first covering every image
        // kind.
        QCOMPARE(call.value(3).split(QLatin1Char(';')).size(), 7);
        QVERIFY(call.value(3).startsWith(
            QStringLiteral("All Image Files (*.bmp, *.gif, *.jpg, *.jpeg, *.wmf, *.ico)")));
        QCOMPARE(f.w<QLineEdit>("txtPicturePath")->text(), QStringLiteral("/srv/other/sea.jpg"));
        // Cancelled: the path stays.
        setNextOpenFileName(QString());
        // A cancelled browse leaves the path box as it was.
        f.w<QPushButton>("BrowsePicturePath")->click();
        QCOMPARE(f.w<QLineEdit>("txtPicturePath")->text(), QStringLiteral("/srv/other/sea.jpg"));
    }

    void applyPaintsThePreview() {
        SettingsFixture f;
        f.open();
        SettingsPreview* p = f.dlg->preview();
        // Gradient on opening: blue at the top, black at the bottom.
        QImage img = Shot(p);
        // Opening paints the default gradient, blue at the top and black at the bottom. The bottom
        // check allows for a little blue left by the last step.
        QCOMPARE(img.pixelColor(img.width() / 2, 0), QColor(0, 0, 255));
        QVERIFY(img.pixelColor(img.width() / 2, img.height() - 1).blue() < 5);

        // Solid paints the start colour even when the end boxes hold other values.
        f.w<QLineEdit>("txtStartR")->setText(QStringLiteral("10"));
        // Start 10,200,30 with a different end red; solid must paint only the start.
        f.w<QLineEdit>("txtStartG")->setText(QStringLiteral("200"));
        f.w<QLineEdit>("txtStartB")->setText(QStringLiteral("30"));
        f.w<QLineEdit>("txtEndR")->setText(QStringLiteral("250"));
        f.w<QRadioButton>("Option1_2")->click();
        QFont bf = f.w<QPushButton>("Command1")->font();
        bf.setBold(true);
        f.w<QPushButton>("Command1")->setFont(bf);
        QVERIFY(f.applyEnabled());
        p->close(); // Apply brings a closed preview back
        f.w<QPushButton>("cmdApply")->click();
        QVERIFY(!f.applyEnabled());
        QVERIFY(f.okEnabled());
        QVERIFY(p->isVisible());
        // The sample button takes the button font set above.
        QVERIFY(p->sampleButton()->font().bold());
        img = Shot(p);
        // A pixel near the top and one near the bottom both hold the start colour.
        QCOMPARE(img.pixelColor(2, 2), QColor(10, 200, 30));
        QCOMPARE(img.pixelColor(2, img.height() - 2), QColor(10, 200, 30));

        // A resize repaints from the options: solid sets the back colour.
        p->resize(p->width() + 40, p->height() + 30);
        // The resize repaints from the chosen options, and for solid that sets the back colour.
        QCOMPARE(p->backColor(), QColor(10, 200, 30));
        img = Shot(p);
        QCOMPARE(img.pixelColor(img.width() - 2, img.height() - 2), QColor(10, 200, 30));
        // Apply paints the preview but saves nothing.
        QVERIFY(f.store.saves.isEmpty());
    }

    void applyShowsAPictureStretchedOrCentred() {
        SettingsFixture f;
        const QString file = f.t.path(QStringLiteral("tiny.bmp"));
        // A 20 x 10 picture in one colour, loaded at opening because the stored type is 0.
        QImage pic(20, 10, QImage::Format_RGB32);
        pic.fill(QColor(255, 0, 0));
        QVERIFY(pic.save(file, "BMP"));
        f.set(Key::BackgroundType, QStringLiteral("0"));
        f.set(Key::PicturePath, file);
        f.open();
        SettingsPreview* p = f.dlg->preview();
        QVERIFY(p->hasPicture());
        QVERIFY(p->backgroundPicture()->isVisible());
        // Not stretched: own size, centred.
        QCOMPARE(p->backgroundPicture()->size(), QSize(20, 10));
        // Centred by integer division of the space left over.
        QCOMPARE(p->backgroundPicture()->pos(), QPoint((p->width() - 20) / 2, (p->height() - 10) / 2));
        f.w<QCheckBox>("chkStretchPicture")->click();
        // Apply with stretch on makes the picture fill the preview's rect.
        f.w<QPushButton>("cmdApply")->click();
        QCOMPARE(p->backgroundPicture()->geometry(), p->rect());
        // A file that cannot be loaded keeps the previous picture.
        f.w<QLineEdit>("txtPicturePath")->setText(f.t.path(QStringLiteral("missing.bmp")));
        // The preview keeps its picture when the new file cannot be read.
        f.w<QPushButton>("cmdApply")->click();
        QVERIFY(p->hasPicture());
        // Gradient hides the picture.
        f.w<QRadioButton>("Option1_1")->click();
        // The gradient hides the picture label.
        f.w<QPushButton>("cmdApply")->click();
        QVERIFY(!p->backgroundPicture()->isVisible());
    }

    void previewSampleButtonDragsAndStaysInside() {
        SettingsFixture f;
        f.open();
        SettingsPreview* p = f.dlg->preview();
        QPushButton* b = p->sampleButton();
        const QPoint start = b->pos();
        // Sends a mouse move at a point in the button's own coordinates, with the given buttons
        // held.
        auto drag = [&](QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), b->mapToGlobal(QPointF(at)), Qt::NoButton,
                             buttons, Qt::NoModifier);
            QApplication::sendEvent(b, &move);
        };
        drag(QPoint(5, 7), Qt::LeftButton);
        // A left-button move at (5, 7) shifts the button by (5, 7).
        QCOMPARE(b->pos(), start + QPoint(5, 7));
        drag(QPoint(0, 0), Qt::LeftButton); // no movement
        QCOMPARE(b->pos(), start + QPoint(5, 7));
        drag(QPoint(9, 9), Qt::RightButton); // only with the left button alone
        QCOMPARE(b->pos(), start + QPoint(5, 7));
        drag(QPoint(5000, 5000), Qt::LeftButton);
        // A move far outside is clamped so the button stays wholly inside, at the preview's
        // bottom-right corner.
        QCOMPARE(b->pos(), QPoint(p->width() - b->width(), p->height() - b->height()));
        drag(QPoint(-9000, -9000), Qt::LeftButton);
        // A far negative move clamps the button to the top-left corner.
        QCOMPARE(b->pos(), QPoint(0, 0));
    }
};

QObject* MakeSettingsDialogTest() {
    return new SettingsDialogTest;
}

#include "SettingsDialogTest.moc"
