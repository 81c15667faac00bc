#include "ledger/memberbook_bringup.h"

#include "core/accountset.h"
#include "core/datamodule.h"
#include "core/fastquery.h"
#include "core/keptsummaries.h"
#include "core/membersettlement.h"
#include "core/schema.h"
#include "ledger/memberbook_debt.h"
#include "ledger/memberdocuments.h"
#include "ledger/opensales.h"
#include "ledger/voucherbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace Ledger {

namespace {

const QString SettlementRows = QStringLiteral("jxc_hyjs");
const int BringUpNoteLength = 200; // ls_note

// A payment's money on a sale, in the order of the documents.
struct NotePart {
    QString day, voucher;
    Money amount;
};

// Each sale's note names exactly the payments whose money its rows hold, in
// the order of the documents, after what the note said besides them.
void rewriteNotes(TF_DataModule &dm, const QHash<QString, QList<NotePart>> &parts)
{
    QSet<QString> vouchers;
    {
        const QueryResult q = FastQuery::read(dm.db(), QStringLiteral("select kf_sn from jxc_khfk where coalesce(hy_sn,'')<>''"));
        for (int r = 0; r < q.rowCount(); ++r)
            vouchers.insert(q.value(r, 0).toString());
    }
    QHash<QString, QString> notes;
    {
        // Only a member who has paid has sales whose notes name a payment.
        const QueryResult q = FastQuery::read(
            dm.db(), QStringLiteral("select gl_djh,coalesce(ls_note,'') from jxc_lsxsd where hy_sn in (select hy_sn from "
                                    "jxc_khfk where coalesce(hy_sn,'')<>'') and ls_zt='pf' and ls_note like '%收款%'"));
        for (int r = 0; r < q.rowCount(); ++r)
            notes.insert(q.value(r, 0).toString(), q.value(r, 1).toString());
    }
    QJsonArray others;
    for (auto it = parts.constBegin(); it != parts.constEnd(); ++it)
        if (!notes.contains(it.key()))
            others.append(it.key());
    if (!others.isEmpty()) {
        const QueryResult q = FastQuery::read(
            dm.db(),
            QStringLiteral("select s.gl_djh,coalesce(s.ls_note,'') from json_each(?) d join jxc_lsxsd s on s.gl_djh=d.value"),
            {QString::fromUtf8(QJsonDocument(others).toJson(QJsonDocument::Compact))});
        for (int r = 0; r < q.rowCount(); ++r)
            notes.insert(q.value(r, 0).toString(), q.value(r, 1).toString());
    }
    // A payment's part as any build wrote it, with or without the parting before it.
    static const QRegularExpression part(QStringLiteral("(；)?\\d{4}-\\d{2}-\\d{2}:(KF[0-9A-Za-z]+)收款-?[0-9.]+元"));
    FastQuery::KeptStatement write;
    for (auto it = notes.constBegin(); it != notes.constEnd(); ++it) {
        QString note = it.value();
        for (qsizetype from = 0;;) {
            const QRegularExpressionMatch m = part.match(note, from);
            if (!m.hasMatch())
                break;
            if (!vouchers.contains(m.captured(2))) {
                from = m.capturedEnd();
                continue;
            }
            note.remove(m.capturedStart(), m.capturedLength());
            from = m.capturedStart();
        }
        if (note.startsWith(QStringLiteral("；")))
            note.remove(0, 1);
        for (const NotePart &p : parts.value(it.key()))
            note = appendNote(note,
                              p.day + QLatin1Char(':') + p.voucher + QStringLiteral("收款") + p.amount.toString()
                                  + QStringLiteral("元"),
                              BringUpNoteLength);
        if (note != it.value())
            write.exec(dm.db(), QStringLiteral("update jxc_lsxsd set ls_note=? where gl_djh=?"), {note, it.key()});
    }
}

}

namespace {

// The step's bit in the set's record (core/accountset.h).
constexpr int SettlementsStepBit = 2;

// A set whose rows an earlier bring-up made.
bool rowsOfEarlierBringUp(TF_DataModule &dm)
{
    return !dm.queryScalar(QStringLiteral("select 1 from jxc_hyjs where js_gd<>0 limit 1")).isEmpty();
}

// A set of an earlier build that holds the rows as this build makes them:
// the table, no row an earlier bring-up made, and the points records'
// columns the rule reads, which came with the rows.
bool settlementsHeld(TF_DataModule &dm)
{
    return dm.tableExists(SettlementRows) && !rowsOfEarlierBringUp(dm)
           && dm.queryScalar(QStringLiteral("select count(*) from pragma_table_info('jxc_djjf') where name in "
                                            "('jf_je','jf_kje','jf_kfx','jf_pje','jf_pfx','jf_bs')"))
                  == QLatin1String("6");
}

}

bool memberSettlementsDue(TF_DataModule &dm)
{
    return AccountSet::waitsFor(dm, SettlementsStepBit);
}

void refuseWhileSettlementsPending()
{
    if (memberSettlementsDue(dm()))
        throw Refusal(SettlementsPendingMessage);
}

namespace {

// Every member's rows made afresh and written, with what follows them: the
// vouchers' allocation and write-off rows and money on the card, the sales'
// figures and notes, the balance where a write-off is placed afresh.
class MembersAfresh {
public:
    explicit MembersAfresh(TF_DataModule &dm)
        : m_dm(dm), m_db(dm.db()), m_vouchers(dm),
          // Written straight through SQLite: a set of a shop's years holds
          // hundreds of thousands of these rows. The members in order, so the
          // rows come in the order of their index by member and place.
          m_rows(m_db,
                 QStringLiteral("insert into jxc_hyjs (hy_sn,js_djh,gl_djh,js_lx,js_je,js_rq,js_xh,js_dy,js_gd) values "),
                 QStringLiteral("(?,?,?,?,?,?,?,?,0)"), 8)
    {
    }
    // The member of documents [first, last) of `all`'s order.
    void member(const Settlement::Ordered &all, size_t first, size_t last, Money balance);
    void finish()
    {
        m_rows.finish();
        m_vouchers.finish();
        rewriteNotes(m_dm, m_notes);
    }

private:
    void writeRows(const QString &member, const Settlement::Afresh &a);
    void followFigures(const Settlement::Ordered &all, size_t first, size_t last, const Settlement::Afresh &a);

    TF_DataModule &m_dm;
    QSqlDatabase m_db;
    MemberVouchersAfresh m_vouchers;
    FastQuery::RowsWriter m_rows;
    QHash<QString, QList<NotePart>> m_notes;
    FastQuery::KeptStatement m_figures, m_payables;
};

void MembersAfresh::member(const Settlement::Ordered &all, size_t first, size_t last, Money balance)
{
    const QString &member = all.read[all.order[first]].member;
    QList<Settlement::Event> events;
    events.reserve(qsizetype(last - first));
    QHash<QString, Money> cash;
    for (size_t i = first; i < last; ++i) {
        const Settlement::Read &d = all.read[all.order[i]];
        events << d.e;
        // A sale keeps the way it earned: the bring-up moves no points.
        events.back().twoWays = false;
        if (d.e.sale)
            cash.insert(d.e.document, d.now.cash);
    }
    const Settlement::Afresh a = Settlement::runAfresh(events, balance, cash);
    writeRows(member, a);
    followFigures(all, first, last, a);
}

void MembersAfresh::writeRows(const QString &member, const Settlement::Afresh &a)
{
    for (int i = 0; i < a.events.size(); ++i) {
        const Settlement::Event &e = a.events.at(i);
        if (e.writeOff > Money()) {
            // Its voucher and the day's profit follow what its rows take off.
            QList<AllocationRow> onSales;
            Money placed;
            for (const Settlement::Row &r : a.rows.at(i))
                if (r.kind == Settlement::WriteOffRow) {
                    placed += r.amount;
                    if (!r.sale.isEmpty() && !r.amount.isZero())
                        onSales << AllocationRow{r.document, r.sale, r.amount};
                }
            std::sort(onSales.begin(), onSales.end(),
                      [](const AllocationRow &x, const AllocationRow &y) { return x.documentNo < y.documentNo; });
            moveWriteOffProfit(m_dm, e, placed - m_vouchers.rewriteWriteOffs(e.document, onSales, placed));
        }
        for (const Settlement::Row &r : a.rows.at(i)) {
            // A sale's take and a write-off's row with no sale stand also at 0.
            if (r.amount.isZero() && r.kind != Settlement::SaleTakes
                && !(r.kind == Settlement::WriteOffRow && r.sale.isEmpty()))
                continue;
            m_rows.add({member, r.document, r.sale, r.kind, r.amount.toVariant(), e.day, e.seq, e.forSale});
            if (r.kind != Settlement::MoneyRow)
                continue;
            if (r.sale.isEmpty()) {
                m_vouchers.putOnCard(r.document, r.amount);
            } else {
                m_vouchers.allocate(r.document, r.sale, r.amount);
                m_notes[r.sale] << NotePart{e.day, r.document, r.amount};
            }
        }
    }
}

// The sales' figures the rows give; a write-off placed afresh moves its
// sales' payables and the balance by what it now takes off.
void MembersAfresh::followFigures(const Settlement::Ordered &all, size_t first, size_t last,
                                  const Settlement::Afresh &a)
{
    Money writeOffMoved;
    for (size_t i = first; i < last; ++i) {
        const Settlement::Read &d = all.read[all.order[i]];
        if (d.e.writeOff > Money())
            writeOffMoved -= d.e.writtenOffNow;
        const auto s = d.e.sale ? a.sales.constFind(d.e.document) : a.sales.constEnd();
        if (s == a.sales.constEnd())
            continue;
        const Money received = s->cash + s->settled;
        if (received != d.now.received || s->card != d.now.stored)
            m_figures.exec(m_db, QStringLiteral("update jxc_lsxsd set ls_sfje=?,pos_czk=? where gl_djh=?"),
                           {received.toVariant(), s->card.toVariant(), s.key()});
        const Money writtenOffChange = s->writtenOff - d.now.writtenOff;
        if (!writtenOffChange.isZero())
            moveWriteOffOnSale(m_dm, m_payables, s.key(), writtenOffChange);
    }
    for (const QList<Settlement::Row> &made : a.rows)
        for (const Settlement::Row &r : made)
            if (r.kind == Settlement::WriteOffRow)
                writeOffMoved += r.amount;
    if (!writeOffMoved.isZero())
        m_dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=round(coalesce(hy_zhje,0)+?,4) where hy_sn=?"),
                     {writeOffMoved.toVariant(), all.read[all.order[first]].member});
}

}

void settleMembersAfresh(TF_DataModule &dm, const KeptSummary::Expect &expect)
{
    // Some 40 steps of SQLite's machine for each document read and its rows
    // written, the rows counted from the ends of the tables' ids.
    if (expect) {
        qint64 rows = 0;
        for (const char *table : {"jxc_lsxsd", "jxc_xsthd", "jxc_khfk", "jxc_hyxf", "jxc_xjyh"})
            rows += KeptSummary::rowSpan(dm, QLatin1String(table));
        expect(40 * rows);
    }
    // Its indexes are made after its rows: written into an indexed table, a
    // debtor shop's rows took three times as long.
    const Schema::Table *table = Schema::table(SettlementRows);
    for (const Schema::Index &ix : table->indexes)
        dm.execSql(QStringLiteral("drop index if exists ") + ix.name);
    // The open sales are kept once, after every row is written.
    OpenSales::pause(dm);

    // The order is taken afresh: an earlier build's rows kept the sales' places only.
    const Settlement::Ordered all = Settlement::readDocuments(dm, QString(), false);
    QHash<QString, Money> balances;
    {
        const QueryResult q = FastQuery::read(dm.db(), QStringLiteral("select hy_sn,coalesce(hy_zhje,0) from jxc_hyxx"));
        balances.reserve(q.rowCount());
        for (int r = 0; r < q.rowCount(); ++r)
            balances.insert(q.value(r, 0).toString(), Money::fromVariant(q.value(r, 1)));
    }
    dm.execSql(QStringLiteral("delete from jxc_hyjs"));
    MembersAfresh afresh(dm);
    for (size_t k = 0; k + 1 < all.start.size(); ++k)
        afresh.member(all, all.start[k], all.start[k + 1], balances.value(all.read[all.order[all.start[k]]].member));
    afresh.finish();
    for (const QString &sql : Schema::createIndexSql(*table))
        dm.execSql(sql);
    OpenSales::rebuild(dm);
}

void addMemberBringUp()
{
    AccountSet::AddedStep step;
    step.named = QStringLiteral("整理会员结算数据");
    step.bit = SettlementsStepBit;
    step.meanwhile = QStringLiteral("会员的销售、退货、付款、充值和会员单据的删除不能保存");
    step.doneByShape = settlementsHeld;
    // A set made before the rows were kept gets them with their table; so
    // does one whose rows or points records an earlier build kept without a
    // column this build keeps: its rows came from an earlier rule.
    step.withTables = [](TF_DataModule &dm, const QStringList &made, const KeptSummary::Expect &expect) {
        for (const QString &name : made)
            if (name == SettlementRows || name.startsWith(SettlementRows + QLatin1Char('.'))
                || name.startsWith(QStringLiteral("jxc_djjf."))) {
                settleMembersAfresh(dm, expect);
                return true;
            }
        return false;
    };
    // One whose rows an earlier bring-up made, in a step of its own.
    step.due = [](TF_DataModule &dm) { return dm.tableExists(SettlementRows) && rowsOfEarlierBringUp(dm); };
    step.run = settleMembersAfresh;
    AccountSet::addBringUpStep(step);
    // The members' open sales, kept by triggers from the sale headers and
    // these rows, made ready after them at every opening.
    KeptSummaries::add({QStringLiteral("准备会员未结销售单"),
                        {QLatin1String(OpenSales::Table), QLatin1String(OpenSales::TotalsTable)},
                        OpenSales::ensure,
                        OpenSales::rebuild,
                        [] { return QList<KeptSummary::Comparison>{OpenSales::comparison()}; }});
}

}
