#pragma once
// A small file system of its own (a tmpfs mounted on a temporary folder) that can be filled to the last
// byte, so a save meets a full disk as it would on a kiosk. Mounting needs the rights of root; where it
// fails, mounted() is false and the test skips.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

namespace wh::test {

class FullDisk {
  public:
    FullDisk() {
        m_mounted = m_dir.isValid() &&
                    ::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk() {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Always ends with "/".
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return folder() + name; }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Takes up every byte left; returns whether the disk is then full.
    bool fill() const {
        QFile f(path(QStringLiteral("filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {
        }
        // The last partial block.
        while (f.write("x", 1) == 1) {
        }
        return true;
    }

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace wh::test
