#include "members/memberimport.h"

#include "core/codes.h"
#include "core/datamodule.h"
#include "core/onetransaction.h"
#include "core/password.h"
#include "core/textutil.h"
#include "core/worker.h"
#include "documents/lineimport.h"
#include "masterdata/importrows.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <vector>

namespace Members {

namespace {

using Import::Rows::Cells;
using Import::mappedFields;

// A number cell: 0 when empty or not a number.
double number(const Cells &cells, const QString &field)
{
    bool ok = false;
    const double v = cells.text(field).toDouble(&ok);
    return ok ? v : 0;
}

QString cardAfter(const QString &card)
{
    return QStringLiteral("HY") + QString::number(card.mid(2).toLongLong() + 1);
}

// The last of the default-value notes that apply to the row.
QString warning(const Cells &cells)
{
    QString w;
    if (cells.text(QStringLiteral("hy_sr")).isEmpty())
        w = QStringLiteral("生日为空，将使用默认日期!");
    if (cells.text(QStringLiteral("hy_jrrq")).isEmpty())
        w = QStringLiteral("加入日期为空，将使用默认日期!");
    if (cells.text(QStringLiteral("hy_sex")).isEmpty())
        w = QStringLiteral("性别为空，将使用默认性别!");
    return w;
}

bool taken(const QString &column, const QString &value)
{
    // The column is one of two constants of this file.
    return !dm().queryScalar(QStringLiteral("select hy_sn from jxc_hyxx where %1=? limit 1").arg(column), {value}).isEmpty();
}

// The card password of a row as the member window stores a typed one
// (so the card checks that change what is typed the same way accept it);
// a null text when the row has no password column, "" for an empty one.
QVariant typedPin(const Cells &cells)
{
    const QVariant password = cells.rawOrNull(QStringLiteral("hy_mm"));
    if (password.isNull())
        return password;
    const QString typed = password.toString();
    return typed.trimmed().isEmpty() ? QVariant(QString()) : QVariant(storedText(typed));
}

// The PIN hashes of the rows, worked out before the run's statements on
// every core: a hash takes a moment of processor time and touches no data.
// A PIN that could not be hashed comes back "" (the row then stops the run).
QStringList hashPins(const QStringList &pins, LongJob::Context *job)
{
    QStringList hashes(pins.size());
    std::atomic<int> next{0}, done{0};
    const auto work = [&] {
        for (int i = next++; i < pins.size(); i = next++) {
            if (job && job->cancelled())
                return;
            if (!pins.at(i).isEmpty())
                hashes[i] = Password::hashPin(pins.at(i));
            ++done;
        }
    };
    const int threads = qBound(1, QThread::idealThreadCount(), 16);
    Crew helpers;
    for (int t = 1; t < threads; ++t)
        if (!helpers.add(work))
            break; // no thread to be had: fewer share it
    work();
    helpers.join();
    Import::Rows::onRow(job, done, int(pins.size()));
    return hashes;
}

// Imports one row; "" with the warning in *note, or the refusal. `pin` is
// the row's hashed password (null: no password column).
QString importRow(const Cells &cells, const MemberImport::Options &o, const QDate &today, SerialSequence &codes,
                  QString &nextCard, const QVariant &pin, QString *note)
{
    const QString name = cells.stored(QStringLiteral("hy_name"));
    if (name.isEmpty())
        return QStringLiteral("导入失败,会员名称不能为空!");
    *note = warning(cells);
    const QString typedCard = cells.stored(QStringLiteral("hy_bh"));
    if (!o.autoNumber) {
        if (typedCard.isEmpty())
            return QStringLiteral("导入失败,会员卡号不能为空!");
        if (taken(QStringLiteral("hy_bh"), typedCard))
            return QStringLiteral("导入失败,会员卡号不能重复!");
    }
    if (o.uniqueNames && taken(QStringLiteral("hy_name"), name))
        return QStringLiteral("导入失败,会员名称已经存在!");
    QString card = typedCard;
    if (o.autoNumber) {
        // The next free "HY" number, counted on from the run's first one:
        // only this run adds cards while it lasts.
        card = nextCard;
        nextCard = cardAfter(nextCard);
    }
    const QString day = QStringLiteral("yyyy-MM-dd");
    const QString birthday = cells.text(QStringLiteral("hy_sr"));
    const QString joined = cells.text(QStringLiteral("hy_jrrq"));
    const QString sex = cells.text(QStringLiteral("hy_sex"));
    const QVariant &password = pin;
    dm().execSql(QStringLiteral(
                     "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_mm,hy_jf,hy_zhje,hy_status,hy_sj,hy_qx,"
                     "hy_dqrq,hy_sr,hy_jrrq,hy_fsn,hy_sex,hy_tele,hy_mobile,hy_email,hy_zjlx,hy_zjhm,hy_dwzy,hy_address,"
                     "hy_qtxx,hy_note,hy_ye,hy_zje,hy_cs,hy_cg,hy_syje,hy_xjsyje,hy_chk) "
                     "values (?,?,?,?,?,?,?,?,?,1,1,0,'2100-12-31',?,?,'',?,?,?,?,?,?,?,?,'','',0,?,0,0,0,0,0)"),
                 {codes.next(), card, name, pinyinInitials(name), o.levelSn, o.cardTypeSn, password,
                  number(cells, QStringLiteral("hy_jf")), number(cells, QStringLiteral("hy_zhje")),
                  birthday.isEmpty() ? today.addMonths(-360).toString(day) : birthday,
                  joined.isEmpty() ? today.toString(day) : joined,
                  sex.isEmpty() || sex == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女"),
                  cells.storedOrNull(QStringLiteral("hy_tele")), cells.storedOrNull(QStringLiteral("hy_mobile")),
                  cells.storedOrNull(QStringLiteral("hy_email")), cells.storedOrNull(QStringLiteral("hy_zjlx")),
                  cells.storedOrNull(QStringLiteral("hy_zjhm")), cells.storedOrNull(QStringLiteral("hy_dwzy")),
                  cells.storedOrNull(QStringLiteral("hy_address")), number(cells, QStringLiteral("hy_zje"))});
    return QString();
}

}

QString MemberImport::checkStage(bool autoNumber) const
{
    if (!autoNumber && !mappedFields().contains(QStringLiteral("hy_bh")))
        return QStringLiteral("请选择会员卡号字段或勾选自动编号！");
    return QString();
}

Documents::PostingOutcome MemberImport::stage(bool autoNumber, bool tickAll, LongJob::Context *job)
{
    QList<StagedRow> staged;
    const WorkbookTable &sheet = m_session.sheet();
    const QString failure = inOneTransaction([&] {
        dm().execSql(QStringLiteral("delete from jxc_importdata"));
        const QStringList fields = mappedFields();
        // The cards listed are a preview; the import numbers the rows it takes.
        QString next = autoNumber ? nextMemberCardNo() : QString();
        // Without a name column no row can be imported; with one, a row that
        // holds anything is listed, so a row without a name is counted and
        // fails as such instead of vanishing from the summary.
        const bool named = fields.contains(QStringLiteral("hy_name"));
        for (int row = 0; named && row < sheet.rows.size(); ++row) {
            Import::Rows::onRow(job, row, int(sheet.rows.size()));
            const Cells cells(sheet, fields, row);
            const QString name = cells.raw(QStringLiteral("hy_name"));
            const QString card = autoNumber ? next : cells.raw(QStringLiteral("hy_bh"));
            if (autoNumber)
                next = cardAfter(next);
            if (Documents::LineImport::blank(sheet.rows.at(row)))
                continue;
            dm().execSql(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image) values (?,?,?)"),
                         {QLatin1Char('[') + card + QLatin1Char(']') + name, tickAll ? 1 : 0, int(Import::Staged)});
            staged.append({dm().lastInsertId(), row});
        }
    });
    m_staged = failure.isEmpty() ? staged : QList<StagedRow>();
    return Documents::PostingOutcome::fromMessage(failure);
}

Import::Session::Outcome MemberImport::importRows(const Options &options, const QDate &today, LongJob::Context *job)
{
    Import::Session::Outcome out;
    if (m_staged.isEmpty()) {
        out.error = Import::emptyDataMessage();
        return out;
    }
    Import::Summary summary;
    out.ok = runInOneTransaction([&] {
        const QStringList fields = mappedFields();
        SerialSequence codes(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
        QString nextCard = options.autoNumber ? nextMemberCardNo() : QString();
        // The rows this run takes, then their PINs hashed all at once.
        QList<int> rows;
        QStringList pins;
        QList<QVariant> typed;
        for (const StagedRow &staged : m_staged) {
            QSqlQuery q = dm().openSelect(QStringLiteral("select id_sele,id_image,coalesce(id_status,'') from jxc_importdata where id=?"),
                                          {staged.id});
            if (!q.next())
                continue;
            const bool ticked = q.value(0).toInt() != 0;
            // A row with a result that is no refusal was imported by an earlier run.
            const bool done = !q.value(2).toString().isEmpty() && q.value(1).toInt() != Import::Refused;
            q.finish();
            if (done)
                continue;
            ++summary.total;
            if (!ticked) {
                ++summary.cancelled;
                continue;
            }
            rows << int(&staged - m_staged.constData());
            typed << typedPin(Cells(m_session.sheet(), fields, staged.sheetRow));
            pins << typed.last().toString();
        }
        if (job)
            job->stage(QStringLiteral("正在加密会员密码，请稍候……"));
        const QStringList hashes = hashPins(pins, job);
        if (job)
            job->stage(QStringLiteral("正在导入会员资料，请稍候……"));
        for (int i = 0; i < rows.size(); ++i) {
            Import::Rows::onRow(job, i, int(rows.size()));
            const StagedRow &staged = m_staged.at(rows.at(i));
            QVariant pin = typed.at(i);
            if (!pins.at(i).isEmpty()) {
                if (hashes.at(i).isEmpty())
                    throw DbError(QStringLiteral("密码加密失败，请重试！"));
                pin = hashes.at(i);
            }
            QString note;
            const QString refusal = importRow(Cells(m_session.sheet(), fields, staged.sheetRow), options, today, codes,
                                              nextCard, pin, &note);
            if (refusal.isEmpty())
                ++summary.imported;
            const int icon = !refusal.isEmpty() ? Import::Refused : note.isEmpty() ? Import::Imported : Import::Staged;
            dm().execSql(QStringLiteral("update jxc_importdata set id_image=?,id_status=? where id=?"),
                         {icon, !refusal.isEmpty() ? refusal : note.isEmpty() ? QStringLiteral("导入成功") : note, staged.id});
        }
    }, &out.error);
    if (out.ok)
        out.summary = summary;
    else if (job && job->cancelled())
        out.error = Import::Rows::cancelledMessage();
    else
        out.error = QStringLiteral("导入时出错，本次导入的数据已全部撤销！\r\n\r\n") + out.error;
    return out;
}

}
