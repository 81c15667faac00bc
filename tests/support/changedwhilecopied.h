#pragma once
// A backup changed by something else while a restore copies it: once the
// copy has moved past its first bytes, the file is cut to half its size or
// its second half is written over with random bytes, the way another
// program or a failing disk may change it. Once per object; the copy's
// hook goes with the object.
#include "system/backup.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class ChangedWhileCopied {
public:
    enum class How { CutToHalf, RandomBytes };
    ChangedWhileCopied(const QString &file, How how)
    {
        Backup::setCopyHook([this, file, how](const QString &copied, qint64) {
            if (m_changed || copied != file)
                return;
            m_changed = true;
            QFile f(file);
            const qint64 half = f.size() / 2;
            if (how == How::CutToHalf) {
                f.resize(half);
                return;
            }
            QByteArray noise(f.size() - half, Qt::Uninitialized);
            QRandomGenerator random(102);
            random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            if (f.open(QIODevice::ReadWrite) && f.seek(half))
                f.write(noise);
        });
    }
    ~ChangedWhileCopied() { Backup::setCopyHook({}); }
    ChangedWhileCopied(const ChangedWhileCopied &) = delete;
    ChangedWhileCopied &operator=(const ChangedWhileCopied &) = delete;
    bool changed() const { return m_changed; }

private:
    bool m_changed = false;
};

// The rows of a test of both changes: "cut" (true: cut to half) and the
// words the refusal must hold.
inline void changedWhileCopiedRows()
{
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("words");
    QTest::newRow("cut to half") << true << QStringLiteral("复制时文件变短了");
    QTest::newRow("random bytes over its second half") << false << QStringLiteral("文件已损坏");
}
