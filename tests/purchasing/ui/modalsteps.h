#pragma once
// Answers the modal windows a test action brings up, in order. Each step
// names the window it waits for (its objectName, or "box" for a message
// box) and runs once that window is the active modal one; the watch goes on
// while a step itself waits in a modal window. What the steps met is kept:
// window names, and the texts of the message boxes.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

struct ModalSteps {
    struct Step {
        QString window;
        std::function<void(QWidget *)> run;
    };
    QList<Step> steps;
    QStringList seen;

    ModalSteps &then(const QString &window, std::function<void(QWidget *)> run)
    {
        steps.append({window, std::move(run)});
        return *this;
    }
    // A message box answered with the button.
    ModalSteps &answer(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        return then(QStringLiteral("box"), [button](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(button)->click(); });
    }
    void start() { QTimer::singleShot(20, &m_alive, [this] { poll(); }); }

private:
    // The watch's timers go with it: a watch left on a test's stack must not
    // fire into the next test.
    QObject m_alive;

    void poll()
    {
        if (steps.isEmpty())
            return;
        QTimer::singleShot(20, &m_alive, [this] { poll(); });
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && steps.first().window != QLatin1String("box")) {
            // Not waited for: note it (so the test fails) and close it (so it does not hang).
            seen << box->text();
            box->reject();
            return;
        }
        if (!box && steps.first().window != w->objectName())
            return;
        seen << (box ? box->text() : w->objectName());
        steps.takeFirst().run(w);
    }
};
