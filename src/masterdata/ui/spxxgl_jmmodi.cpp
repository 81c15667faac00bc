/*
 * Lets the operator overwrite the mnemonic code of one goods. open() hands the record id, the name
 * and the present code to setGoods before the dialog runs, and btnSaveClick writes the typed text
 * through Goods::setMnemonic under that id. The dialog ends as accepted only after a successful
 * write, which is what open() reports to its caller.
 */
#include "masterdata/ui/spxxgl_jmmodi.h"

#include "ui/inputfilter.h"
#include "masterdata/goods.h"
#include "masterdata/ui/spxxgl_buttons.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblName"));
    tjm = new QLineEdit(this);
    tjm->setObjectName(QStringLiteral("tjm"));
    tjm->setMaxLength(32);
    TypingFilter::install(tjm);
    QPushButton *save = nullptr;
    QHBoxLayout *buttons = saveExitRow(this, &save, "btnSave");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("商品名称："), m_name);
    form->addRow(QStringLiteral("名称简码："), tjm);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &TF_Spxxgl_JmModi::btnSaveClick);
    // The shortcut belongs to the whole dialog window, so F5 saves whichever box or button has the
    // focus.
    new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { btnSaveClick(); });
}

bool TF_Spxxgl_JmModi::open(QWidget *parent, qint64 id, const QString &name, const QString &jm)
{
    Windows::Opening<TF_Spxxgl_JmModi> w(parent);
    w->setGoods(id, name, jm);
    return w.run();
}

void TF_Spxxgl_JmModi::setGoods(qint64 id, const QString &name, const QString &jm)
{
    m_id = id;
    m_name->setText(name);
    tjm->setText(jm);
}

void TF_Spxxgl_JmModi::btnSaveClick()
{
    const Documents::PostingOutcome o = Goods::setMnemonic(m_id, tjm->text());
    // A refused code leaves the dialog open with the typed text, so the operator can correct it
    // and save again.
    if (!o.ok) {
        Msg::info(this, o.error);
        return;
    }
    accept();
}
