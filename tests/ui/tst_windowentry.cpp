#include "modal.h"
#include "openwindow.h"
#include "testmain.h"
#include "ui/formregistry.h"
#include "ui/qilanform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

// Outside the anonymous namespace, as the test class's lambdas capture one
// (-Wsubobject-linkage).
// A window opened for a start value that answers the value typed; it counts
// how many of it exist.
class TF_EntryProbe : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    struct Request {
        QString start;
    };
    explicit TF_EntryProbe(QWidget *parent = nullptr) : QilanForm(parent)
    {
        auto *lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("tkey");
        kind = new QComboBox(this);
        kind->addItems({"甲", "乙"});
        tick = new QCheckBox("选中", this);
        lay->addWidget(edit);
        lay->addWidget(kind);
        lay->addWidget(tick);
        watchEdits(this);
        ++alive;
    }
    ~TF_EntryProbe() override { --alive; }

    static std::optional<QString> open(QWidget *parent, const Request &request)
    {
        Windows::Opening<TF_EntryProbe> w(parent);
        w->edit->setText(request.start);
        if (!w.run())
            return std::nullopt;
        return w->edit->text();
    }
    static void open(QWidget *parent) { open(parent, {}); }

    QLineEdit *edit;
    QComboBox *kind;
    QCheckBox *tick;
    static inline int alive = 0;
};

class TestWindowEntry : public QObject {
    Q_OBJECT
private slots:
    // Each opening builds the window afresh on its request, answers what was
    // typed (nothing when left), and leaves no window behind.
    void eachOpeningIsItsOwnWindow()
    {
        QPointer<TF_EntryProbe> first;
        std::optional<QString> answer;
        QVERIFY(whileOpen<TF_EntryProbe>([&] { answer = TF_EntryProbe::open(nullptr, {"甲"}); }, [&](TF_EntryProbe *w) {
            first = w;
            QCOMPARE(w->objectName(), QString("TF_EntryProbe"));
            QVERIFY(w->isVisible());
            QCOMPARE(w->edit->text(), QString("甲"));
            w->edit->setText("乙");
            w->accept();
        }));
        QCOMPARE(answer, std::optional<QString>("乙"));
        QVERIFY(!first);
        QCOMPARE(TF_EntryProbe::alive, 0);

        QVERIFY(whileOpen<TF_EntryProbe>([&] { answer = TF_EntryProbe::open(nullptr, {}); }, [&](TF_EntryProbe *w) {
            QCOMPARE(w->edit->text(), QString()); // nothing kept from the last opening
            w->edit->setText("丙");
        }));
        QCOMPARE(answer, std::nullopt); // left open by the body: closed, rejected
        QCOMPARE(TF_EntryProbe::alive, 0);
    }

    // The parent going away while the window runs takes the window with it;
    // the entry answers nothing and deletes nothing twice.
    void parentGoneWhileOpen()
    {
        auto *parent = new QWidget;
        std::optional<QString> answer = QString("x");
        QVERIFY(whileOpen<TF_EntryProbe>([&] { answer = TF_EntryProbe::open(parent, {"甲"}); },
                                         [&](TF_EntryProbe *) { parent->deleteLater(); }));
        QCOMPARE(answer, std::nullopt);
        QCOMPARE(TF_EntryProbe::alive, 0);
    }

    // A window opened from the running one is reached by its own class; the
    // hook is handed back when the entry opened no such window.
    void nestedAndMissedOpenings()
    {
        QStringList order;
        QVERIFY(whileOpen<TF_EntryProbe>([] { TF_EntryProbe::open(nullptr); }, [&](TF_EntryProbe *outer) {
            order << "outer";
            QVERIFY(whileOpen<TF_EntryProbe>([&] { TF_EntryProbe::open(outer); }, [&](TF_EntryProbe *inner) {
                QVERIFY(inner != outer);
                order << "inner";
            }));
        }));
        QCOMPARE(order, QStringList({"outer", "inner"}));
        QVERIFY(!whileOpen<TF_EntryProbe>([] {}, [](TF_EntryProbe *) {}));
        QVERIFY(!Windows::setOpenHook({}));
    }

    // The catalogue the walking tests read builds a fresh window on each
    // call, known by its class name, and keeps none.
    void catalogueBuildsEachWindowAfresh()
    {
        Forms::add<TF_EntryProbe>();
        const QList<Forms::Listed> windows = Forms::catalogue();
        const auto probe = std::find_if(windows.begin(), windows.end(),
                                        [](const Forms::Listed &w) { return w.className == "TF_EntryProbe"; });
        QVERIFY(probe != windows.end());
        std::unique_ptr<QDialog> first(probe->build(nullptr));
        std::unique_ptr<QDialog> second(probe->build(nullptr));
        QVERIFY(first && second && first != second);
        QCOMPARE(first->objectName(), QString("TF_EntryProbe"));
        QCOMPARE(TF_EntryProbe::alive, 2);
        first.reset();
        second.reset();
        QCOMPARE(TF_EntryProbe::alive, 0);
    }

    // Typing, choosing and ticking mark the window edited; the program's own
    // filling does not; the closing question saves, discards or stays.
    void unsavedChanges()
    {
        TF_EntryProbe w;
        w.edit->setText("程序填入");
        w.kind->setCurrentIndex(1);
        w.tick->setChecked(true);
        QVERIFY(!w.hasUnsavedChanges());
        w.show();
        QTest::keyClicks(w.edit, "a");
        QVERIFY(w.hasUnsavedChanges());

        TF_EntryProbe ticked;
        ticked.show();
        QTest::mouseClick(ticked.tick, Qt::LeftButton, {}, QPoint(4, ticked.tick->height() / 2));
        QVERIFY(ticked.hasUnsavedChanges());
        TF_EntryProbe chosen;
        emit chosen.kind->activated(1);
        QVERIFY(chosen.hasUnsavedChanges());

        struct Case {
            QMessageBox::StandardButton answer;
            bool saveSucceeds, allowed, saved, discarded;
        };
        for (const Case &c : {Case{QMessageBox::Yes, true, true, true, false}, Case{QMessageBox::Yes, false, false, true, false},
                              Case{QMessageBox::No, true, true, false, true}, Case{QMessageBox::Cancel, true, false, false, false}}) {
            bool saved = false, discarded = false;
            QString asked;
            answerNextBox(&asked, c.answer);
            const bool allowed = w.allowClose(&w, "当前单据还未保存，是否保存？", [&] {
                saved = true;
                return c.saveSucceeds;
            }, [&] { discarded = true; });
            QCOMPARE(asked, QString("当前单据还未保存，是否保存？"));
            QCOMPARE(allowed, c.allowed);
            QCOMPARE(saved, c.saved);
            QCOMPARE(discarded, c.discarded);
        }
        TF_EntryProbe untouched;
        QVERIFY(untouched.allowClose(&untouched, "不问", [] { return false; }, [] {}));
    }
};

QILAN_TEST_MAIN(TestWindowEntry)
#include "tst_windowentry.moc"
