/*
 * Sets up the line dialog of a purchase and the small window that searches its history by receipt
 * number. The search window does no matching itself: takeHistoryRow of the line dialog looks for
 * the number and takes the row over. A hit closes the window as accepted, a miss leaves it open
 * for another try.
 */
#include "purchasing/ui/cgjh_sele.h"

#include "ui/inputfilter.h"
#include "documents/ui/goodsgrids.h"
#include "ui/messages.h"
#include "ui/windowentry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget *parent)
    : LineDialogEntry({QStringLiteral("TF_Cgjh_Sele"), QStringLiteral("商品信息(采购进货)"), QStringLiteral("参考进价："), true},
                      parent)
{
}

bool TF_Cgjh_Sele_Search::open(LineDialog *dialog)
{
    // The dialog is passed twice: as the parent window and as the constructor's `dialog`, whose
    // history is searched.
    Windows::Opening<TF_Cgjh_Sele_Search> w(dialog, dialog);
    return w.run();
}

TF_Cgjh_Sele_Search::TF_Cgjh_Sele_Search(QWidget *parent, LineDialog *dialog)
    : QilanForm(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("TF_Cgjh_Sele_Search"));
    setWindowTitle(QStringLiteral("选择单据"));
    tdjh = new QLineEdit(this);
    tdjh->setObjectName(QStringLiteral("tdjh"));
    tdjh->setMinimumWidth(200);
    TypingFilter::install(tdjh);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("单据号："), this));
    row->addWidget(tdjh, 1);
    auto *buttons = new QHBoxLayout;
    connect(GoodsGrids::addOkCancel(this, buttons, QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
            &TF_Cgjh_Sele_Search::find);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

void TF_Cgjh_Sele_Search::FormActivate()
{
    tdjh->setFocus();
}

void TF_Cgjh_Sele_Search::find()
{
    // The constructor allows a null dialog; the search then ends in the same message as a number
    // that is not found.
    if (!m_dialog || !m_dialog->takeHistoryRow(tdjh->text().trimmed())) {
        Msg::info(this, QStringLiteral("列表中没有该数据,请重新输入！"));
        return;
    }
    accept();
}
