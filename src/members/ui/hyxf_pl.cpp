/*
 * Shows the members as a list with a tick in front of each row and posts one top-up to the ticked
 * ones. The ticks are kept behind Members::Lists, not in the window: a row's box writes its own by
 * hy_sn, 全选 writes them together, and save() asks for them through tickedMembers(). FormActivate()
 * therefore clears them before it loads the list. A refused batch leaves the window open with what
 * was typed; a posted one closes it.
 */
#include "members/ui/hyxf_pl.h"

#include "core/querymodel.h"
#include "ui/moneybox.h"
#include "ui/named.h"
#include "documents/ui/goodsgrids.h"
#include "documents/ui/programcontext.h"
#include "masterdata/ui/partnerui.h"
#include "members/memberlists.h"
#include "members/ui/memberui.h"
#include "platform/displayformat.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>


using namespace PartnerUi;

TF_Hyxf_pl::TF_Hyxf_pl(QWidget *parent) : QilanForm(parent)
{
    setObjectName(QStringLiteral("TF_Hyxf_pl"));
    setWindowTitle(QStringLiteral("批量续费"));
    resize(900, 600);
    cxGrid1View = named(new QilanGrid(this), "cxGrid1View");
    const QString m = DisplayFormat::MoneyPattern;
    cxGrid1View->setColumns({{"hy_chk", QStringLiteral("选择"), 40, {}, false, true, true},
                             {"hy_bh", QStringLiteral("会员卡号"), 120},
                             {"hy_name", QStringLiteral("会员姓名"), 140},
                             {"hh_name", QStringLiteral("优惠方式"), 100},
                             {"hl_name", QStringLiteral("会员等级"), 100},
                             {"hy_jf", QStringLiteral("会员积分"), 80},
                             {"hy_zje", QStringLiteral("累计消费"), 100, m},
                             {"hy_zhje", QStringLiteral("卡内余额"), 100, m},
                             {"id", {}, 0, {}, true},
                             {"hy_sn", {}, 0, {}, true}});
    GoodsGrids::stretch(cxGrid1View, QStringLiteral("hy_name"));
    cxGrid1View->setFooter({{"hy_bh", GridFooter::Count, QStringLiteral("记录数：")}});
    // The grid hands over a source row, hence sourceValue(): a row number of the view may stand
    // for another member. The hy_sn column has no caption or width and is there for this lookup.
    cxGrid1View->setTickWriter([this](int sourceRow, const QString &, bool on) {
        Members::Lists::setTicked(cxGrid1View->model()->sourceValue(sourceRow, QStringLiteral("hy_sn")).toString(), on);
        return true;
    });
    chkAll = named(new QCheckBox(QStringLiteral("全选"), this), "chkAll");
    // Connected to clicked, which setChecked() does not emit, so FormActivate() can untick the box
    // without ticking members or loading the list a second time.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        Members::Lists::tickAll(on);
        reload();
    });
    tje = amountEdit(this, QStringLiteral("tje"));
    tje->setRange(-9999.99, 9999.99);
    tsjje = amountEdit(this, QStringLiteral("tsjje"));
    tsjje->setRange(-9999.99, 9999.99);
    tnote = edit(this, QStringLiteral("tnote"), 64, false);
    // The copy runs one way. Typing 100 in tje puts 100 in tsjje, which may then be raised to 120;
    // a later change of tje overwrites the 120.
    connect(tje, &QDoubleSpinBox::valueChanged, tsjje, &QDoubleSpinBox::setValue);
    auto *btnOK = button(this, QStringLiteral("btnOK"), QStringLiteral("确定"));
    auto *btnExit = button(this, QStringLiteral("btnExit"), QStringLiteral("退出"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Hyxf_pl::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    auto *entry = new QHBoxLayout;
    entry->addWidget(chkAll);
    entry->addStretch();
    for (auto [caption, w] : {std::pair<QString, QWidget *>{QStringLiteral("续费金额："), tje},
                              {QStringLiteral("实际金额："), tsjje}, {QStringLiteral("备注："), tnote}}) {
        entry->addWidget(new QLabel(caption, this));
        entry->addWidget(w);
    }
    entry->addWidget(btnOK);
    entry->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1View, 1);
    layout->addLayout(entry);
}

void TF_Hyxf_pl::reload()
{
    Members::Lists::openPickList(*m_members);
    cxGrid1View->setSourceModel(m_members);
}

void TF_Hyxf_pl::FormActivate()
{
    Members::Lists::tickAll(false);
    reload();
    tje->setValue(0);
    // Set by itself because tje emits valueChanged only on a real change: with tje already at 0,
    // an old amount in tsjje would stay.
    tsjje->setValue(0);
    tnote->clear();
    chkAll->setChecked(false);
}

int TF_Hyxf_pl::save()
{
    const Money paid = amountOf(tje);
    const Money credited = amountOf(tsjje);
    const auto b = Members::StoredValue::batchTopUp(Members::Lists::tickedMembers(), paid, credited, tnote->text(),
                                                    programPostingContext(), MemberUi::programTopUpPoints());
    if (!b.ok) {
        Msg::info(this, b.error);
        return -1;
    }
    Msg::info(this, QStringLiteral("共有%1个会员卡续费成功！").arg(b.count));
    accept();
    return b.count;
}
