// Every window of the program in the skin it is drawn in: no caption of a
// button, label, check box, list box, date, tab or group box may be cut off,
// no list may cut a footer figure or a cell of figures, codes or days, and no
// window may be larger than a 1024×768 screen. The list of what is cut names the
// window, the control and its text, so a new fault reads at once.
#include "app/forms.h"
#include "testmain.h"
#include "core/session.h"
#include "ui/captionfit.h"
#include "ui/formregistry.h"
#include "ui/skins.h"
#include "shell/ui/mainform.h"
#include "businessfixture.h"
#include "modal.h"
#include "gridfit.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStyleOptionSpinBox>
#include <QStyleOptionComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

const QSize SkinfitScreen(1024, 768);

QString plain(QString text)
{
    // "&" marks the shortcut and takes no room; "&&" shows one "&".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// Room the caption of a push button has inside the skin's border and
// padding, against what its text, icon and menu arrow take.
bool pushButtonCut(QPushButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (b->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    int need = widestLine(b->fontMetrics(), plain(b->text()));
    if (!b->icon().isNull())
        need += b->iconSize().width() + 4;
    if (b->menu())
        need += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
    return need > room.width() + 1;
}

bool labelCut(QLabel *l)
{
    if (l->text().isEmpty())
        return false;
    if (l->wordWrap())
        return l->heightForWidth(l->width()) > l->height() + 1;
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
        return l->sizeHint().width() > l->width() + 1;
    const QMargins m = l->contentsMargins();
    const int need = widestLine(l->fontMetrics(), l->text()) + m.left() + m.right() + 2 * l->margin()
                     + (l->indent() > 0 ? l->indent() : 0);
    return need > l->width() + 1;
}

bool groupTitleCut(QGroupBox *g)
{
    if (g->title().isEmpty())
        return false;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    return title.right() >= g->width();
}

// The chosen entry of a list box against the room beside its arrow.
bool comboCut(QComboBox *c)
{
    if (c->currentText().isEmpty())
        return false;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.currentText = c->currentText();
    opt.editable = false;
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return c->fontMetrics().horizontalAdvance(c->currentText()) > room.width() + 1;
}

QStringList tabFaults(QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const QString text = plain(bar->tabText(i));
        const bool elided = bar->fontMetrics().horizontalAdvance(text) + 4 > r.width();
        // A tab past the bar's end is only reached through the scroll arrows.
        if (elided || r.right() > bar->width())
            out << text;
    }
    return out;
}

QString whereOf(QWidget *w)
{
    QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

// What is cut among the widgets now shown in the window.
QStringList cutCaptions(QWidget *window, const QString &where)
{
    QStringList faults;
    auto note = [&](QWidget *w, const QString &text) {
        faults << QStringLiteral("%1/%2 \"%3\" %4×%5").arg(where, whereOf(w), text).arg(w->width()).arg(w->height());
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (!b->text().isEmpty() && pushButtonCut(b))
                note(b, b->text());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Check boxes, radio buttons and tool buttons: their own size
            // hint is text plus indicator, icon and padding, with no floor.
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
                note(b, b->text());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (labelCut(l))
                note(l, l->text());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (groupTitleCut(g))
                note(g, g->title());
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (!c->isEditable() && comboCut(c))
                note(c, c->currentText());
        } else if (auto *e = qobject_cast<QDateTimeEdit *>(w)) {
            QStyleOptionSpinBox opt;
            opt.initFrom(e);
            opt.subControls = QStyle::SC_SpinBoxEditField;
            const QRect room = e->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, e);
            if (e->fontMetrics().horizontalAdvance(e->text()) + 4 > room.width())
                note(e, e->text());
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (const QString &text : tabFaults(t))
                note(t, text);
        }
    }
    return faults;
}

// The window shown at its own size (no larger than the screen), with every
// page of its tab widgets visited in turn.
QStringList skinfitFaultsOf(QWidget *window, const QString &where)
{
    QStringList faults;
    window->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A window that takes the whole screen follows the screen it is on (the
    // test platform's is not 1024×768); what it cannot shrink below counts.
    const bool fillsScreen = window->isMaximized() || window->isFullScreen();
    const QSize own = fillsScreen ? window->minimumSize() : window->size().expandedTo(window->minimumSize());
    if (own.width() > SkinfitScreen.width() || own.height() > SkinfitScreen.height())
        faults << QStringLiteral("%1 %2×%3 is larger than the screen").arg(where).arg(own.width()).arg(own.height());
    window->resize(window->size().boundedTo(SkinfitScreen));
    QCoreApplication::processEvents();
    faults << cutCaptions(window, where);
    faults << gridFitFaults(window, where, 50, GridFit::Figures);
    // QILAN_SHOTS=<folder> keeps a picture of each window for a look by eye.
    const QString shots = qEnvironmentVariable("QILAN_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + QLatin1Char('/') + where + QStringLiteral(".png"));
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            faults << cutCaptions(tabs->widget(i), where);
            faults << gridFitFaults(tabs->widget(i), where, 50, GridFit::Figures);
            if (!shots.isEmpty())
                window->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(shots, where, tabs->objectName()).arg(i));
        }
        tabs->setCurrentIndex(was);
    }
    faults.removeDuplicates();
    return faults;
}

}

class TestSkinFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerAllForms();
        QVERIFY(Skins::apply(QStringLiteral("Blue")));
        QVERIFY(qApp->styleSheet().contains(QLatin1String("padding")));
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
    }
    void cleanupTestCase()
    {
        editSession().operatorName.clear();
        editSession().operatorRole.clear();
    }

    // The detector itself: a button, check box and list box narrower than
    // their texts in the skin are found; a button sized to its caption and
    // a roomy label are not.
    void detectorSeesACutButton()
    {
        QDialog d;
        auto *narrow = new QPushButton(QStringLiteral("今日统计(F3)"), &d);
        narrow->setObjectName("narrow");
        narrow->setGeometry(0, 0, 80, 28);
        auto *fits = new QPushButton(QStringLiteral("今日统计(F3)"), &d);
        fits->setObjectName("fits");
        fits->setGeometry(0, 40, fits->sizeHint().width() + 20, 28);
        auto *check = new QCheckBox(QStringLiteral("显示停用的商品"), &d);
        check->setObjectName("check");
        check->setGeometry(0, 80, 40, 24);
        auto *label = new QLabel(QStringLiteral("会员卡号："), &d);
        label->setObjectName("label");
        label->setGeometry(0, 110, 200, 24);
        auto *combo = new QComboBox(&d);
        combo->setObjectName("combo");
        combo->addItem(QStringLiteral("所有操作员"));
        combo->setGeometry(0, 140, 60, 27);
        auto *day = new QDateEdit(QDate(2026, 12, 1), &d);
        day->setObjectName("day");
        day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        day->setGeometry(100, 140, 70, 27);
        d.resize(300, 200);
        const QStringList faults = skinfitFaultsOf(&d, "probe");
        d.hide();
        QCOMPARE(faults.filter("probe/narrow").size(), 1);
        QCOMPARE(faults.filter("probe/check").size(), 1);
        QCOMPARE(faults.filter("probe/combo").size(), 1);
        QCOMPARE(faults.filter("probe/day").size(), 1);
        QVERIFY2(faults.filter("probe/fits").isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY2(faults.filter("probe/label").isEmpty(), qPrintable(faults.join('\n')));
    }

    // A button sized to its caption keeps it whole when the skin or the
    // font changes after it was built.
    void fittedButtonFollowsSkinAndFont()
    {
        QDialog d;
        auto *b = new QPushButton(QStringLiteral("..."), &d);
        b->setObjectName("fitted");
        CaptionFit::button(b);
        d.resize(400, 100);
        QVERIFY(skinfitFaultsOf(&d, "probe").isEmpty());
        const int before = b->width();
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 30px; }"));
        QVERIFY2(skinfitFaultsOf(&d, "probe").isEmpty(), qPrintable(skinfitFaultsOf(&d, "probe").join('\n')));
        QVERIFY(b->width() >= before + 40);
        QFont big = b->font();
        big.setPointSize(big.pointSize() * 2);
        b->setFont(big);
        QVERIFY2(skinfitFaultsOf(&d, "probe").isEmpty(), qPrintable(skinfitFaultsOf(&d, "probe").join('\n')));
        d.hide();
    }

    // On an empty account set, and on one with goods, members, partners,
    // documents and money, whose names and figures some windows show as
    // they open.
    void everyWindowShowsItsCaptionsWhole_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::newRow("empty") << false;
        QTest::newRow("seeded") << true;
    }
    void everyWindowShowsItsCaptionsWhole()
    {
        QFETCH(bool, seeded);
        TempAccountSet set;
        QVERIFY(set.ok());
        if (seeded)
            QCOMPARE(BusinessFixture::seedFinance(), QString());
        ModalCloser closer;
        QStringList faults;
        {
            TF_MainForm main;
            faults << skinfitFaultsOf(&main, QStringLiteral("TF_MainForm"));
            main.hide();
        }
        const QList<Forms::Listed> windows = Forms::catalogue();
        QVERIFY(windows.size() > 100);
        for (const Forms::Listed &w : windows) {
            std::unique_ptr<QDialog> d(w.build(nullptr));
            QVERIFY2(d, qPrintable(w.className));
            faults << skinfitFaultsOf(d.get(), w.className);
            d->hide();
        }
        QStringList left;
        for (const QString &f : std::as_const(faults)) {
            bool allowed = false;
            for (const char *a : Allowed)
                allowed = allowed || f.startsWith(QString::fromUtf8(a));
            if (!allowed)
                left << f;
            else
                qInfo().noquote() << "known:" << f;
        }
        // The whole list, as the failure message is cut short.
        for (const QString &f : std::as_const(left))
            qWarning().noquote() << "cut:" << f;
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 captions cut or windows too large, listed above").arg(left.size())));
    }

private:
    // Known and not yet mended, by window/control.
    static constexpr const char *Allowed[] = {"\x01"};
};

QILAN_TEST_MAIN(TestSkinFit)
#include "tst_skinfit.moc"
