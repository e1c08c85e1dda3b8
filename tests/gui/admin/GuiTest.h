#pragma once
// Several Qt Test classes in one executable: each registers itself, main runs them all.

#include "ui/MessageBox.h"

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace wh::test {

inline std::vector<std::function<QObject*()>>& TestRegistry() {
    static std::vector<std::function<QObject*()>> r;
    return r;
}

struct RegisterTest {
    explicit RegisterTest(std::function<QObject*()> make) { TestRegistry().push_back(std::move(make)); }
};

inline int RunRegisteredTests(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    MessageBox::setTestMode(true);
    // WH_TEST_CLASS=Name runs one class only.
    const QByteArray only = qgetenv("WH_TEST_CLASS");
    int status = 0;
    for (const auto& make : TestRegistry()) {
        QObject* t = make();
        if (!only.isEmpty() && only != t->metaObject()->className()) {
            delete t;
            continue;
        }
        status |= QTest::qExec(t, argc, argv);
        delete t;
    }
    return status;
}

// Runs fn on the next modal dialog once it is up (fn gets the active modal widget).
inline void whenModal(std::function<void(QWidget*)> fn, int attempts = 200) {
    QTimer::singleShot(10, [fn = std::move(fn), attempts]() mutable {
        if (QWidget* w = QApplication::activeModalWidget()) {
            fn(w);
        } else if (attempts > 0) {
            whenModal(std::move(fn), attempts - 1);
        }
    });
}

} // namespace wh::test

#define WH_REGISTER_TEST(Class) static const wh::test::RegisterTest reg_##Class([] { return new Class; });
