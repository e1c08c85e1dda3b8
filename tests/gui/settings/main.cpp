// Runs every settings widget test class in one program.
#include <QApplication>
#include <QTest>

#include <memory>

QObject* MakeSettingsDialogTest();
QObject* MakeSettingsPagesTest();
QObject* MakePickersTest();
QObject* MakeBackgroundPainterTest();

// Runs each test object with the same arguments and adds up their failures; the exit code is 1 if
// any class failed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    int failures = 0;
    for (auto make :
         {MakeSettingsDialogTest, MakeSettingsPagesTest, MakePickersTest, MakeBackgroundPainterTest}) {
        // The unique_ptr deletes each test object before the next one is made.
        std::unique_ptr<QObject> test(make());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
