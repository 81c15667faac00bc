#pragma once
// Answering the modal windows and message boxes a test action brings up.
// A modal window runs its own event loop, so the answers are queued before
// the action and a watch looks for each window in turn while it runs.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "waitforwork.h"

// Answers the modal windows a test action brings up, in order. Each step
// names the window it waits for (its objectName, "box" for a message box,
// "" for whatever modal window comes next) and runs once that window is the
// active modal one, however long it takes to come. The watch goes on while a
// step itself waits in a modal window, and after this object is gone, until
// every step has run or the test that started it (its function and data row)
// has ended: a watch left over never answers a later test's window. What the
// steps met is kept: window names, and the texts of the message boxes.
// A modal window no step waits for is closed, so that the test goes on: a
// message box is noted among what was met (the test's own assertions then
// fail), any other window fails the test with its title and the line that
// started the watch. Let be are the windows that were open when the watch
// started (the test's own, which the action runs in), those a step has
// answered (they may stay while the work they started runs) and a
// progress window, which closes itself when its work ends.
// A step the test queued and never met fails the test when it ends, naming
// the window awaited and the line that queued it: each step, once started,
// tells QtTest of the line it will write when it is met (QTest::ignoreMessage),
// and QtTest fails a test that ends with such a line unwritten ("Did not
// receive message: modal step met: ..."), whatever else the test asserted.
class ModalSteps {
    struct Step {
        QString window;
        std::function<void(QWidget *)> run;
        QByteArray metLine; // told to QtTest once started; written when met
    };
    struct State {
        QList<Step> steps;
        QStringList seen;
        QByteArray test; // the test it was started in (testNow())
        QilanTest::Site where; // the line that started it
        QList<QPointer<QWidget>> present; // the modal windows open then, and those met since
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();

public:
    QStringList &seen = m_state->seen;

    ModalSteps() = default;
    ModalSteps(const ModalSteps &) = delete;
    ModalSteps &operator=(const ModalSteps &) = delete;

    ModalSteps &then(const QString &window, std::function<void(QWidget *)> run)
    {
        m_state->steps.append({window, std::move(run), {}});
        if (!m_state->test.isNull())
            expect(*m_state, m_state->steps.last());
        return *this;
    }
    // A message box answered with the button (closed when it has none such),
    // its text also kept in *text when given.
    ModalSteps &answer(QMessageBox::StandardButton button = QMessageBox::Ok, QString *text = nullptr)
    {
        return then(QStringLiteral("box"), [button, text](QWidget *w) {
            if (text)
                *text = qobject_cast<QMessageBox *>(w)->text();
            press(w, button);
        });
    }
    // Answers a message box with the button, or closes it when it has none such.
    static void press(QWidget *w, QMessageBox::StandardButton button)
    {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->close();
    }
    void start(const QilanTest::Site &where = {})
    {
        m_state->test = testNow();
        m_state->where = where;
        for (Step &step : m_state->steps)
            expect(*m_state, step);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                m_state->present << w;
        schedule(m_state);
    }

private:
    // The test function and data row running now; empty between tests.
    static QByteArray testNow()
    {
        const char *function = QTest::currentTestFunction();
        if (!function)
            return {};
        const char *row = QTest::currentDataTag();
        return QByteArray(function) + '/' + QByteArray(row ? row : "");
    }
    // Tells QtTest the line the step writes when met, once.
    static void expect(const State &s, Step &step)
    {
        if (!step.metLine.isEmpty())
            return;
        const QString awaited = step.window.isEmpty()            ? QStringLiteral("the next modal window")
                                : step.window == QLatin1String("box") ? QStringLiteral("a message box")
                                                                      : QStringLiteral("the window \"%1\"").arg(step.window);
        const QString file = QString::fromUtf8(s.where.file ? s.where.file : "?");
        step.metLine = QStringLiteral("modal step met: %1, awaited since %2:%3")
                           .arg(awaited, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1))
                           .arg(s.where.line)
                           .toUtf8();
        QTest::ignoreMessage(QtInfoMsg, step.metLine.constData());
    }
    static void schedule(const std::shared_ptr<State> &s)
    {
        QTimer::singleShot(20, [s] { poll(s); });
    }
    static void poll(const std::shared_ptr<State> &s)
    {
        if (s->steps.isEmpty() || testNow() != s->test)
            return;
        schedule(s);
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        const QString wanted = s->steps.first().window;
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && !wanted.isEmpty() && wanted != QLatin1String("box")) {
            // Not waited for: note it (so the test fails) and close it (so it does not hang).
            s->seen << box->text();
            box->reject();
            return;
        }
        if (!box && !wanted.isEmpty() && wanted != w->objectName()) {
            if (s->present.contains(w) || qobject_cast<QProgressDialog *>(w) || w->inherits("TF_LongJobDialog"))
                return;
            failUnexpected(*s, w, wanted);
            return;
        }
        s->seen << (box ? box->text() : w->objectName());
        if (!box)
            s->present << w; // it may stay while its own work runs
        const Step step = s->steps.takeFirst();
        qInfo("%s", step.metLine.constData());
        try {
            step.run(w);
        } catch (const QilanTest::WaitGaveUp &) {
            // Recorded by the wait. Not thrown through the event loop that
            // runs this watch (Qt cannot unwind through it): the window
            // closes and the watch ends, so the test goes on to its end.
            s->steps.clear();
            if (QPointer<QWidget> still(w); still && still->isVisible()) {
                if (auto *d = qobject_cast<QDialog *>(still.data()))
                    d->reject();
                else
                    still->close();
            }
        }
    }
    static void failUnexpected(State &s, QWidget *w, const QString &wanted)
    {
        const QString title = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
        s.seen << title;
        const QByteArray message = QStringLiteral("the modal window \"%1\" (%2) came, not awaited, while the "
                                                  "steps waited for %3; it was closed")
                                       .arg(title, QString::fromLatin1(w->metaObject()->className()),
                                            wanted == QLatin1String("box") ? QStringLiteral("a message box")
                                                                           : QStringLiteral("\"%1\"").arg(wanted))
                                       .toUtf8();
        QTest::qFail(message.constData(), s.where.file, s.where.line);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
};

// Runs fn on the modal window that the next action opens, once it shows.
inline void onNextModal(std::function<void(QWidget *)> fn, const QilanTest::Site &where = {})
{
    ModalSteps().then(QString(), std::move(fn)).start(where);
}

// Answers the next message box with that button and keeps its text.
inline void answerNextBox(QString *text, QMessageBox::StandardButton answer = QMessageBox::Ok,
                          const QilanTest::Site &where = {})
{
    ModalSteps().answer(answer, text).start(where);
}

// Answers the message boxes that come one after another, in turn, keeping
// their texts.
inline void answerBoxes(QStringList *texts, const QList<QMessageBox::StandardButton> &answers,
                        const QilanTest::Site &where = {})
{
    ModalSteps steps;
    for (QMessageBox::StandardButton a : answers)
        steps.then(QStringLiteral("box"), [texts, a](QWidget *w) {
            texts->append(qobject_cast<QMessageBox *>(w)->text());
            ModalSteps::press(w, a);
        });
    steps.start(where);
}

// The text of the message box that action brings up, answered with OK.
inline QString boxTextDuring(const std::function<void()> &action,
                             const QilanTest::Site &where = {})
{
    // Shared with the watch: a box that comes only after the action returned
    // must not write into this frame.
    auto text = std::make_shared<QString>();
    ModalSteps().then(QStringLiteral("box"), [text](QWidget *w) {
        *text = qobject_cast<QMessageBox *>(w)->text();
        ModalSteps::press(w, QMessageBox::Ok);
    }).start(where);
    action();
    return *text;
}

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// While it lives, closes every modal window at once: a message box is
// answered "否" (else "取消", else closed), any other dialog rejected. For
// tests that look at windows as they open, not at what they ask.
class ModalCloser : public QObject {
public:
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                QAbstractButton *b = box->button(QMessageBox::No);
                if (!b)
                    b = box->button(QMessageBox::Cancel);
                if (b)
                    b->click();
                else
                    box->done(0);
            } else if (auto *d = qobject_cast<QDialog *>(w)) {
                d->reject();
            }
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};
