#pragma once
#include "documents/ui/documentform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QString>

#include <functional>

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

// A return window (purchase return, customer return): its tie follows the
// draft's number, goes with a discarded draft and with the saved return; the
// party and the warehouse stay as they are while the return holds lines, the
// lines having been taken against them. A window ties when it takes a whole
// document over and reads the tie when it posts.
class ReturnForm : public DocumentForm {
    Q_OBJECT
public:
    using DocumentForm::DocumentForm;

protected:
    // An activation starts the return: one handed over (m_continuing) keeps
    // its lines and the refund it came with, any other starts afresh. The
    // activation that follows the window's own print dialog leaves the
    // return as it is and answers false.
    bool activateReturn()
    {
        if (m_printing) {
            m_printing = false;
            return false;
        }
        if (m_continuing)
            reloadLines(true);
        else
            startDocument();
        m_continuing = false;
        return true;
    }
    // Runs a print whose dialog, closing, activates the window again.
    void printInPlace(const std::function<void()> &print)
    {
        m_printing = true;
        const auto done = qScopeGuard([this] { m_printing = false; });
        print();
    }

    void documentStarted() override { m_whole.started(number()); }
    void numberChanged(const QString &from, const QString &to) override { m_whole.renumbered(from, to); }
    void discardDraft() override
    {
        DocumentForm::discardDraft();
        if (!draft().hasLines())
            m_whole.clear();
    }
    void afterPosting(const QString &number) override
    {
        m_whole.clear();
        DocumentForm::afterPosting(number);
    }
    void showLineButtons(bool haveLines) override
    {
        DocumentForm::showLineButtons(haveLines);
        btnSeleGhs->setVisible(!haveLines);
        tghs->setEnabled(!haveLines);
        comCk->setEnabled(!haveLines);
    }

    WholeReturnTie m_whole;
    bool m_continuing = false; // the opening goes on with a return handed over

private:
    bool m_printing = false;
};
