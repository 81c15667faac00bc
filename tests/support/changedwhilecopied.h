#pragma once
// A backup changed by something else while a restore copies it: once the
// copy has moved past its first bytes, the file is cut to half its size,
// its second half is written over with random bytes, or another moment of
// the same set is written over it, the way another program or a failing
// disk may change it. Once per object; the copy's hook goes with the object.
#include "system/backup.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class ChangedWhileCopied {
public:
    // OtherMoment: the bytes of `other` (the same set at another moment,
    // pages of the same layout) written over the whole file in place, the
    // way a sync tool or a newer backup of the same name arrives.
    enum class How { CutToHalf, RandomBytes, OtherMoment };
    ChangedWhileCopied(const QString &file, How how, const QString &other = {})
    {
        Backup::setCopyHook([this, file, how, other](const QString &copied, qint64) {
            if (m_changed || copied != file)
                return;
            m_changed = true;
            QFile f(file);
            const qint64 half = f.size() / 2;
            if (how == How::CutToHalf) {
                f.resize(half);
                return;
            }
            if (how == How::OtherMoment) {
                QFile in(other);
                if (in.open(QIODevice::ReadOnly) && f.open(QIODevice::ReadWrite)) {
                    const QByteArray bytes = in.readAll();
                    f.write(bytes);
                    f.resize(bytes.size());
                }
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

// The rows of a test of the three changes: "how" (a ChangedWhileCopied::How)
// and the words the refusal must hold. Each is told as a backup another
// program wrote while it was copied: its size, times or file are not those
// it had when the copy began.
inline void changedWhileCopiedRows()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("words");
    const QString words = QStringLiteral("在复制时被其他程序改动了");
    QTest::newRow("cut to half") << int(ChangedWhileCopied::How::CutToHalf) << words;
    QTest::newRow("random bytes over its second half") << int(ChangedWhileCopied::How::RandomBytes) << words;
    QTest::newRow("another moment written over it in place") << int(ChangedWhileCopied::How::OtherMoment) << words;
}
