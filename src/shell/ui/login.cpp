#include "shell/ui/login.h"

#include "core/dberror.h"
#include "core/longjob.h"
#include "core/session.h"
#include "core/rights.h"
#include "shell/ui/brand.h"
#include "ui/messages.h"
#include "ui/reported.h"
#include "system/operators.h"

#include <QComboBox>
#include <QLoggingCategory>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcAccountSet)

TF_Login::TF_Login(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TF_Login"));
    setWindowTitle(QStringLiteral("麒澜汽车销售管理系统 ---- 操作员登录"));
    setModal(true);
    setFixedWidth(460);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(Brand::banner(this, QStringLiteral("Image1"), QStringLiteral("操作员登录"), 110));

    RzPanel_Zt1 = new QWidget(this);
    RzPanel_Zt1->setObjectName(QStringLiteral("RzPanel_Zt1"));
    auto *form = new QFormLayout(RzPanel_Zt1);
    form->setContentsMargins(40, 16, 40, 8);
    form->setVerticalSpacing(12);
    comAdmin = new QComboBox(RzPanel_Zt1);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    comAdmin->setEditable(false);
    tpwd = Brand::passwordBox(RzPanel_Zt1);
    form->addRow(QStringLiteral("用户名称："), comAdmin);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    layout->addWidget(RzPanel_Zt1);

    // The account-set variant of the panel is never shown: the log-in always
    // opens the default account set.
    RzPanel_Zt2 = new QWidget(this);
    RzPanel_Zt2->setObjectName(QStringLiteral("RzPanel_Zt2"));
    auto *form2 = new QFormLayout(RzPanel_Zt2);
    form2->addRow(QStringLiteral("用户名称："), new QLineEdit(RzPanel_Zt2));
    form2->addRow(QStringLiteral("用户密码："), new QLineEdit(RzPanel_Zt2));
    form2->addRow(QStringLiteral("帐套名称："), new QLineEdit(RzPanel_Zt2));
    RzPanel_Zt2->hide();
    layout->addWidget(RzPanel_Zt2);

    // The account set's preparation at start-up, when one is under way.
    auto *prepare = new QVBoxLayout;
    prepare->setContentsMargins(40, 0, 40, 0);
    prepare->setSpacing(4);
    lPrepare = new QLabel(this);
    lPrepare->setObjectName(QStringLiteral("lPrepare"));
    pbPrepare = new QProgressBar(this);
    pbPrepare->setObjectName(QStringLiteral("pbPrepare"));
    pbPrepare->setRange(0, 1000);
    pbPrepare->setTextVisible(false);
    pbPrepare->setFixedHeight(10);
    prepare->addWidget(lPrepare);
    prepare->addWidget(pbPrepare);
    lPrepare->hide();
    pbPrepare->hide();
    layout->addLayout(prepare);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addSpacing(28);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_Login::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Login::btnCancelClick);
}

void TF_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Login::FormActivate()
{
    RzPanel_Zt1->show();
    comAdmin->clear();
    runReported(this, [&] {
        for (const Operators::Named &o : Operators::names())
            comAdmin->addItem(o.name);
    });
    if (comAdmin->count() > 0)
        comAdmin->setCurrentIndex(0);
    tpwd->clear();
    tpwd->setFocus();
    m_checked.reset();
    m_keepRunning = false;
    m_endsProgram = false;
    m_loggedIn.clear();
}

TF_Login::Outcome TF_Login::open(QWidget *parent, Occasion occasion, LongJob *preparing)
{
    Windows::Opening<TF_Login> w(parent);
    w->m_handOver = occasion == Occasion::HandOver;
    w->watch(preparing);
    const bool accepted = w.run();
    if (!w.window())
        return {QString(), occasion == Occasion::StartUp};
    return {accepted ? w->m_loggedIn : QString(), w->m_endsProgram};
}

void TF_Login::btnOKClick()
{
    if (m_waitingForSet)
        return;
    if (m_preparing && m_preparing->isRunning()) {
        // The log-in writes its row in the operation log, and the set's
        // preparation may hold the file for writing for seconds: it is made
        // once that has ended. Cancel still ends the program meanwhile.
        m_waitingForSet = true;
        setTypingEnabled(false);
        showPreparation();
        // Only read: the log-in's rows are written once the set is ready.
        // A password that matched nobody is refused then, with its row; a
        // check that could not read the operators (the preparation changing
        // the file's tables) is made again then, and says why if it fails.
        Checked checked{comAdmin->currentText(), tpwd->text(), {}};
        try {
            checked.who = Credentials::identify(checked.name, checked.typed);
        } catch (const DbError &e) {
            qCInfo(lcAccountSet, "the password was not checked while the set was prepared (%s): it is checked once the "
                                 "set is ready", qPrintable(e.message()));
        }
        if (checked.who.found)
            m_checked = checked;
        return;
    }
    const QString name = comAdmin->currentText();
    bool ok = false;
    const std::optional<Checked> checked = std::exchange(m_checked, std::nullopt);
    if (!runReported(this, [&] {
            if (checked && checked->name == name && checked->typed == tpwd->text()) {
                Credentials::enter(checked->who);
                ok = true;
            } else {
                ok = Credentials::logIn(name, tpwd->text());
            }
        }))
        return;
    if (!ok) {
        Brand::refusePassword(this, tpwd, QStringLiteral("用户密码不正确，请重新输入！"));
        return;
    }
    m_keepRunning = true;
    m_loggedIn = session().operatorName;
    accept();
}

void TF_Login::setTypingEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(comAdmin), static_cast<QWidget *>(tpwd), static_cast<QWidget *>(btnOK)})
        w->setEnabled(on);
}

void TF_Login::watch(LongJob *preparing)
{
    if (!preparing)
        return;
    m_preparing = preparing;
    connect(preparing, &LongJob::progressed, pbPrepare, &QProgressBar::setValue);
    connect(preparing, &LongJob::stageChanged, this, &TF_Login::showPreparation);
    connect(preparing, &LongJob::finished, this, &TF_Login::preparationEnded);
    // Connected first, so that an end just now is not missed.
    if (!preparing->isRunning()) {
        preparationEnded();
        return;
    }
    showPreparation();
    pbPrepare->setValue(qMax(0, preparing->permille()));
    for (QWidget *w : {static_cast<QWidget *>(lPrepare), static_cast<QWidget *>(pbPrepare)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true); // the window keeps its size when they go
        w->setSizePolicy(keep);
        w->show();
    }
}

void TF_Login::showPreparation()
{
    if (!m_preparing)
        return;
    // The step under way, and once the operator has asked to go in, that he
    // goes in when it is done.
    QString stage = m_preparing->stageText();
    if (stage.isEmpty())
        stage = QStringLiteral("正在更新帐套数据库……");
    if (m_waitingForSet) {
        while (stage.endsWith(QLatin1Char('.')) || stage.endsWith(QChar(0x2026)))
            stage.chop(1);
        stage += QStringLiteral("，完成后进入系统……");
    }
    lPrepare->setText(stage);
}

void TF_Login::preparationEnded()
{
    if (!m_preparing)
        return;
    // A step that could not be done: the operator is told what and what the
    // next opening does (the log has its cause).
    const LongJob::Outcome outcome = m_preparing->outcome();
    if (!outcome.cancelled && !outcome.message.isEmpty())
        Msg::warn(this, outcome.message);
    disconnect(m_preparing, nullptr, this, nullptr);
    disconnect(m_preparing, nullptr, pbPrepare, nullptr);
    // Once the set is ready the window reads as a plain log-in again: no
    // empty band is left above its buttons.
    for (QWidget *w : {static_cast<QWidget *>(lPrepare), static_cast<QWidget *>(pbPrepare)}) {
        QSizePolicy plain = w->sizePolicy();
        plain.setRetainSizeWhenHidden(false);
        w->setSizePolicy(plain);
        w->hide();
    }
    layout()->activate();
    resize(width(), layout()->totalSizeHint().height());
    m_preparing = nullptr;
    if (!m_waitingForSet)
        return;
    m_waitingForSet = false;
    setTypingEnabled(true);
    btnOKClick();
}

void TF_Login::btnCancelClick()
{
    // The cancel of a shift hand-over's log-in keeps the program running.
    if (m_handOver)
        m_keepRunning = true;
    reject();
}

void TF_Login::keyPressEvent(QKeyEvent *event)
{
    if (Brand::confirms(event))
        btnOKClick();
    else if (event->key() == Qt::Key_Escape)
        btnCancelClick();
    else
        QDialog::keyPressEvent(event);
}

void TF_Login::done(int result)
{
    m_endsProgram = !m_keepRunning;
    QDialog::done(result);
}
