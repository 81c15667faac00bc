#pragma once
#include <QString>

// The document a return in entry takes back whole, and the return number its
// lines stand under. Lines of a return left unsaved come back under the same
// number, and the tie with them; a return started under any other number is
// tied to nothing.
class WholeReturnTie {
public:
    void tie(const QString &source, const QString &number)
    {
        m_source = source;
        m_number = number;
    }
    void clear() { tie(QString(), QString()); }
    // A return starts (or comes back) under `number`.
    void started(const QString &number)
    {
        if (number != m_number)
            clear();
    }
    void renumbered(const QString &from, const QString &to)
    {
        if (m_number == from)
            m_number = to;
    }
    QString source() const { return m_source; }
    // The source when the tie stands for `number`; "" otherwise.
    QString sourceFor(const QString &number) const { return number == m_number ? m_source : QString(); }

private:
    QString m_source;
    QString m_number;
};
