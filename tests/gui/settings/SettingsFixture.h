/*
 * Opens a settings dialog over a temporary context whose store records each save, so a test can
 * drive the dialog's controls by object name and see exactly which settings were written. The
 * constructor points the context's store, settings and log at the fixture's own members, writes
 * the defaults and then empties the record. open() empties it again after the dialog loads, so
 * saves holds only what the test itself caused. Call open() before w(), okEnabled() or
 * applyEnabled(), since all three search the open dialog.
 */
#pragma once
// A settings dialog over a temporary data folder, a recording settings store, a fake platform and a fake
// clock.

#include "config/SettingsStore.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsPreview.h"
#include "ui/ColorFontDialogs.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include "../../support/TempContext.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace wh::test {

// Remembers every save, in order, as "Section/Key=value".
class RecordingStore final : public SettingsStore {
  public:
    using SettingsStore::read;
    using SettingsStore::save;
    QString read(const QString& section, const QString& key) const override {
        return inner.read(section, key);
    }
    // The save is recorded before it is forwarded, so it stays in saves even when the inner store
    // reports a failure.
    bool save(const QString& section, const QString& key, const QString& value) override {
        saves.append(section + QLatin1Char('/') + key + QLatin1Char('=') + value);
        return inner.save(section, key, value);
    }
    QString fileName() const override { return inner.fileName(); }
    QString value(Key key) const { return inner.read(key); }

    MemorySettingsStore inner;
    QStringList saves;
};

struct SettingsFixture {
    TempContext t;
    RecordingStore store;
    // Built over store, so store must stay declared above settings for it to exist first.
    Settings settings{store};
    EventLog log{t.path(QString()), &settings, &t.clock};
    QPointer<SettingsDialog> dlg;
    std::unique_ptr<QSignalSpy> returned;

    SettingsFixture() {
        t.ctx.store = &store;
        t.ctx.settings = &settings;
        t.ctx.log = &log;
        t.ctx.conf.SaverFolderS = t.path(QStringLiteral("system-savers"));
        writeDefaultSettings(store);
        store.saves.clear();
    }

    ~SettingsFixture() {
        // dlg is a QPointer, so a dialog that has already deleted itself reads as null here and is
        // not deleted a second time.
        if (dlg) {
            dlg->setAttribute(Qt::WA_DeleteOnClose, false);
            delete dlg.data();
        }
    }

    // Writes the inner store directly, so a value set up by a test never shows in saves.
    void set(Key key, const QString& value) { store.inner.save(key, value); }

    SettingsDialog* open() {
        dlg = new SettingsDialog(t.ctx);
        // The spy exists before load(), so a returnToAdmin emitted while loading is counted as
        // well.
        returned = std::make_unique<QSignalSpy>(dlg.data(), &SettingsDialog::returnToAdmin);
        dlg->load();
        store.saves.clear();
        return dlg;
    }

    // A control of the dialog itself (the preview holds a "Command1" of its own).
    template <class T> T* w(const char* name) const {
        for (T* c : dlg->findChildren<T*>(QLatin1String(name))) {
            if (c->window() == dlg.data())
                return c;
        }
        // qFatal ends the whole program, not just the current test.
        qFatal("no control %s", name);
        return nullptr;
    }

    bool okEnabled() const { return w<QWidget>("OKButton")->isEnabled(); }
    bool applyEnabled() const { return w<QWidget>("cmdApply")->isEnabled(); }
};

inline QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList l;
    for (const char* t : texts)
        l.append(QString::fromUtf8(t));
    return l;
}

// Called before each test, so recorded messages, queued answers and recorded file-dialog calls
// from an earlier test cannot leak into the next one.
inline void ResetSeams() {
    MessageBox::reset();
    MessageBox::setTestMode(true);
    resetColorFontSeam();
    setColorFontTestMode(true);
    openDialogCalls().clear();
}

} // namespace wh::test
