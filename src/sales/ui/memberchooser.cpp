/*
 * Fits the shared document form and party chooser to members. documentSetup prepares the form,
 * setup lays out the chooser's list, and offer supplies its rows; the column names in setup must
 * match the fields that the query behind offer fetches.
 */
#include "sales/ui/memberchooser.h"
#include "sales/salelookups.h"

#include "documents/ui/partychooser.h"
#include "platform/clock.h"
#include "platform/displayformat.h"
#include "ui/grid.h"

namespace MemberChooser {

DocumentForm::Setup documentSetup(Documents::Kind kind, const QString &objectName, const QString &title,
                                  const QString &partyCaption, const QString &warehouseCaption,
                                  const QString &dateCaption)
{
    // Starts from the defaults for the document kind and then replaces what differs for a member's
    // document.
    auto s = DocumentForm::Setup::of(kind, objectName, title);
    s.partyCaption = partyCaption;
    s.warehouseCaption = warehouseCaption;
    s.dateCaption = dateCaption;
    s.leftovers = Documents::Leftovers::Keep;
    s.party = PartyChooser::Kind::Member;
    s.chooserName = QStringLiteral("RzPanelKh");
    s.numberName = QStringLiteral("gldjh");
    s.moneyIn();
    s.linesName = QStringLiteral("cxGridView");
    s.handlers = Documents::HandlerRole::Sales;
    s.handlerPickerItem = true;
    return s;
}

void setup(PartyChooser *chooser)
{
    chooser->cxGridGhs->setObjectName(QStringLiteral("cxGridHyView"));
    const QString &money = DisplayFormat::MoneyPattern;
    // The entries with an empty caption and width 0 are hidden: they carry fields of the member
    // without showing them.
    chooser->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号"), 90},
                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 110},
                         {QStringLiteral("hl_name"), QStringLiteral("会员等级"), 80},
                         {QStringLiteral("hh_name"), QStringLiteral("优惠方式"), 80},
                         {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 90, money},
                         {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), 90, money},
                         {QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), 70},
                         {QStringLiteral("hy_sn"), {}, 0, {}, true},
                         {QStringLiteral("hy_tele"), {}, 0, {}, true},
                         {QStringLiteral("hy_jf"), {}, 0, {}, true},
                         {QStringLiteral("hy_jm"), {}, 0, {}, true},
                         {QStringLiteral("hy_mobile"), {}, 0, {}, true},
                         {QStringLiteral("hy_address"), {}, 0, {}, true}},
                        QStringLiteral("hy_name"));
}

void offer(PartyChooser *chooser, bool wholesaleOnly)
{
    // wholesaleOnly is captured by value because the function outlives this call. The date is read
    // each time the source runs, so a window left open past midnight uses the new day. Marking the
    // chooser stale makes it drop rows from an earlier source.
    chooser->setSource([wholesaleOnly](QueryModel &into) { Sales::openMemberChoice(into, wholesaleOnly, Clock::today()); });
    chooser->markStale();
}

}
