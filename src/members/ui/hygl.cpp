#include "members/ui/hygl.h"

#include "core/globals.h"
#include "platform/ui/combofill.h"
#include "platform/ui/named.h"
#include "documents/ui/programcontext.h"
#include "members/memberquery.h"
#include "members/memberservice.h"
#include "members/ui/hygl_sf.h"
#include "members/ui/hygl_zz.h"
#include "members/ui/hyxf.h"
#include "members/ui/hyxf_jc.h"
#include "platform/displayformat.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>


using namespace Members;

namespace {
const QStringList CustomFields = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};
}

TF_Hygl::TF_Hygl(QWidget *parent) : ListForm(parent, QStringLiteral("cxGrid1View"))
{
    setObjectName(QStringLiteral("TF_Hygl"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1000, 680);
    QLineEdit *key = list()->addKeywordRow(QStringLiteral("会员卡号/姓名/简码："), [this] { search(); },
                                           QStringLiteral("查询(F2)"), QStringLiteral("tKey"), QStringLiteral("btnSearch2"));
    key->setPlaceholderText(QStringLiteral("输入会员卡号、姓名或简码"));
    comHyfl = named(new QComboBox(this), "comHyfl");
    comStatus = named(new QComboBox(this), "comStatus");
    comStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    list()->keywordRow()->insertWidget(0, comStatus);
    list()->keywordRow()->insertWidget(0, comHyfl);
    list()->keywordRow()->insertWidget(0, new QLabel(QStringLiteral("会员等级："), this));

    const QString m = DisplayFormat::MoneyPattern;
    QList<GridColumn> columns = {{"hy_bh", QStringLiteral("会员编号"), 100},
                                 {"hy_name", QStringLiteral("会员姓名"), 100},
                                 {"status", QStringLiteral("会员状态"), 70},
                                 {"hy_sex", QStringLiteral("性别"), 40},
                                 {"hy_jrrq", QStringLiteral("加入日期"), 90},
                                 {"hh_name", QStringLiteral("优惠方式"), 80},
                                 {"hl_name", QStringLiteral("会员级别"), 80},
                                 {"hy_jf", QStringLiteral("会员积分"), 70},
                                 {"hy_zje", QStringLiteral("累计消费"), 90, m},
                                 {"hy_zhje", QStringLiteral("卡内金额"), 90, m},
                                 {"jfsj", QStringLiteral("按积分升级"), 70},
                                 {"hy_cs", QStringLiteral("剩余次数"), 60},
                                 {"qx", QStringLiteral("使用期限"), 60},
                                 {"hy_dqrq", QStringLiteral("失效日期"), 90},
                                 {"hy_sr", QStringLiteral("会员生日"), 90},
                                 {"hy_tele", QStringLiteral("固定电话"), 100},
                                 {"hy_mobile", QStringLiteral("移动电话"), 100}};
    for (const QString &f : CustomFields)
        columns << GridColumn{f, f, 90};
    columns << GridColumn{"hy_note", QStringLiteral("备注"), 120} << GridColumn{"hy_sn", {}, 0, {}, true}
            << GridColumn{"hy_status", {}, 0, {}, true} << GridColumn{"id", {}, 0, {}, true};
    grid()->setColumns(columns);
    grid()->setFooter({{"hy_bh", GridFooter::Count, QStringLiteral("记录数：")},
                       {"hy_zje", GridFooter::Sum, QStringLiteral("合计：")},
                       {"hy_zhje", GridFooter::Sum}});

    list()->addButton(QStringLiteral("btn_Add2"), QStringLiteral("批量发卡"), [this] { batchIssue(); }, QStringLiteral("批量发卡"));
    list()->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除会员"), [this] { remove(); }, QStringLiteral("删除会员信息(&Z)"));
    list()->addButton(QStringLiteral("btnCzxf"), QStringLiteral("储值续费"), [this] {
        if (ordinaryMember(QStringLiteral("默认会员不能续费！")) && TF_Hyxf::open(this, currentMember()))
            list()->reload(QStringLiteral("hy_sn"), currentMember());
    }, QStringLiteral("储值续费(&X)"));
    list()->addButton(QStringLiteral("btnJcxf"), QStringLiteral("计次续费"), [this] {
        if (ordinaryMember(QStringLiteral("默认会员不能续费！"))) {
            const QString sn = currentMember();
            TF_Hyxf_Jc::open(this, sn);
            list()->reload(QStringLiteral("hy_sn"), sn);
        }
    }, QStringLiteral("计次续费(&Y)"));
    list()->addButton(QStringLiteral("btnPlxf"), QStringLiteral("批量续费"), [this] {
        if (Forms::showModal(QStringLiteral("TF_Hyxf_pl"), this) == QDialog::Accepted)
            list()->reload();
    }, QStringLiteral("批量续费(&Z)"));
    list()->addButton(QStringLiteral("btnZz"), QStringLiteral("会员转账"), [this] {
        if (list()->isEmpty())
            return;
        const QString sn = currentMember();
        if (TF_Hygl_Zz2::open(this, sn))
            list()->reload(QStringLiteral("hy_sn"), sn);
    }, QStringLiteral("会员转账(&U)"));
    list()->addButton(QStringLiteral("btnStatus"), QStringLiteral("启用/停用"), [this] { toggleStatus(); },
                      QStringLiteral("设置会员状态(&V)"));
    list()->addButton(QStringLiteral("btnClear"), QStringLiteral("清除积分"), [this] { clearCurrentPoints(); },
                      QStringLiteral("清除当前会员积分(&Y)"));
    list()->addButton(QStringLiteral("btnClearAll"), QStringLiteral("清除所有积分"), [this] { clearListedPoints(); },
                      QStringLiteral("清除所有会员积分(&Z)"));
    list()->addButton(QStringLiteral("btnExport"), QStringLiteral("导出"), [this] { list()->exportList(); },
                      QStringLiteral("导出会员信息(&Z)"));
    list()->addButtonStretch();
    list()->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
}

void TF_Hygl::FormActivate()
{
    ComboSource levels{QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"), QString()};
    levels.extraItem = QStringLiteral("所有等级");
    QString error;
    if (!fillCombo(comHyfl, levels, &error))
        Msg::warn(this, error);
    comHyfl->setCurrentIndex(0);
    comStatus->setCurrentIndex(0);
    applyCaptions();
    search();
}

void TF_Hygl::applyCaptions()
{
    const QStringList captions = MemberService::customCaptions();
    QList<GridColumn> columns = grid()->model()->columns();
    for (GridColumn &c : columns) {
        const int i = int(CustomFields.indexOf(c.field));
        if (i >= 0 && i < captions.size())
            c.caption = captions.at(i);
    }
    grid()->setColumns(columns);
}

void TF_Hygl::search()
{
    m_params.clear();
    m_sql = MemberQuery::listSql(list()->keyBox()->text(), comHyfl->currentData().toString(),
                                 MemberQuery::Status(comStatus->currentIndex()), nullptr, m_params);
    list()->show([this] { return dm().openQuery(QStringLiteral("Q_Hyxx"), m_sql, m_params); });
}

QString TF_Hygl::currentMember() const
{
    return list()->value(QStringLiteral("hy_sn")).toString();
}

bool TF_Hygl::ordinaryMember(const QString &refusal)
{
    if (list()->isEmpty())
        return false;
    if (currentMember() == QLatin1String("100001")) {
        Msg::info(this, refusal);
        return false;
    }
    return true;
}

void TF_Hygl::afterPosting(const QString &error)
{
    if (!error.isEmpty())
        Msg::info(this, error);
    list()->reload();
}

void TF_Hygl::toggleStatus()
{
    if (list()->isEmpty())
        return;
    afterPosting(MemberService::toggleStatus(currentMember(), programPostingContext()).error);
}

void TF_Hygl::clearCurrentPoints()
{
    if (list()->isEmpty() || !Msg::ask(this, QStringLiteral("您确定要清除该会员的积分吗？")))
        return;
    afterPosting(MemberService::clearPoints({currentMember()}, programPostingContext()).error);
}

void TF_Hygl::clearListedPoints()
{
    const QStringList listed = MemberQuery::listedMembers(m_sql, m_params);
    if (listed.isEmpty()
        || !Msg::ask(this, QStringLiteral("您确定要清除当前%1会员的积分吗？").arg(listed.size())))
        return;
    afterPosting(MemberService::clearPoints(listed, programPostingContext()).error);
}

void TF_Hygl::remove()
{
    if (list()->isEmpty())
        return;
    if (!Msg::ask(this, QStringLiteral("您确定要删除该会员信息吗！")))
        return;
    afterPosting(MemberService::remove(currentMember(), Money::fromString(gPointsReferralBonus), programPostingContext()).error);
}

// A short road to a run of cards until the full add window lands: prefix,
// base, count, suffix and the per-card stored value, one payment for all.
void TF_Hygl::batchIssue()
{
    bool ok = false;
    const QString spec = QInputDialog::getText(this, QStringLiteral("批量发卡"),
                                               QStringLiteral("卡号前缀,卡号基数,会员卡数量,卡号后缀,储值金额："),
                                               QLineEdit::Normal, QStringLiteral("HY00,2,10,Vip,50"), &ok);
    if (!ok)
        return;
    const QStringList p = spec.split(QLatin1Char(','));
    BatchIssue b;
    b.prefix = p.value(0);
    b.base = p.value(1);
    b.count = p.value(2);
    b.suffix = p.value(3);
    b.stored = Money::fromString(p.value(4).trimmed());
    b.points = QStringLiteral("0");
    b.levelSn = comHyfl->count() > 1 ? comHyfl->itemData(1).toString() : QStringLiteral("100001");
    b.cardTypeSn = dm().queryScalar(QStringLiteral("select hh_sn from jxc_hyyh order by id limit 1"));
    b.followsPoints = false;
    b.joined = programPostingContext().today.toString(DisplayFormat::DayFormat);
    QString refusal = MemberService::checkBatch(b);
    BatchPlan plan;
    if (refusal.isEmpty())
        plan = MemberService::planBatch(b, &refusal);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    const Money due = b.stored * Money::fromInt(plan.fresh.size());
    MemberPayment payment;
    if (due > Money()) {
        const auto taken = TF_Hygl_Sf::take(this, due);
        if (!taken)
            return;
        payment = *taken;
    }
    const BatchResult r = MemberService::issueBatch(b, payment, programPostingContext());
    Msg::info(this, r.outcome.ok ? r.message : r.outcome.error);
    list()->reload();
}
