/*
 * Gives tests one Services whose pointers all target members of this struct, so the context is
 * valid only while the TempContext lives; path(), read() and write() resolve names inside the
 * temporary data folder.
 */
#pragma once
// A context over a fresh temporary data folder, an in-memory settings store, a fake platform and a fake
// clock.

#include "config/ButtonModel.h"
#include "config/Services.h"
#include "log/EventLog.h"
#include "platform/fake/FakePlatform.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace wh::test {

// Members are built in declaration order, so dir, store and settings must stay above buttons and
// log, whose initializers use them.
struct TempContext {
    QTemporaryDir dir;
    MemorySettingsStore store;
    Settings settings{store};
    FakePlatform platform;
    FakeClock clock;
    ButtonModel buttons{dir.path() + QStringLiteral("/butticon.lst")};
    EventLog log{dir.path() + QLatin1Char('/'), &settings, &clock};
    Services ctx;

    TempContext() {
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.platform = &platform;
        ctx.clock = &clock;
        ctx.buttons = &buttons;
        ctx.log = &log;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.conf.DriveA = dir.path() + QStringLiteral("/floppy");
        ctx.conf.SaverFolderW = ctx.dataFolder + QStringLiteral("savers/");
    }

    QString path(const QString& name) const { return ctx.dataFolder + name; }

    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // A missing file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

} // namespace wh::test
