#pragma once
#include "documents/postingoutcome.h"

#include <QString>
#include <optional>

// The contact log of a supplier (jxc_ghslx): who spoke with the supplier,
// when, and what about.
namespace SupplierContacts {

struct Contact {
    QString date;       // yyyy-mm-dd
    QString note;       // stored trimmed, through the input text change
    QString userSn;     // employee who made the contact
    QString supplierSn; // ignored by modify: a log entry stays with its supplier
};

struct Row {
    qint64 id = 0;
    QString date, note, userSn, userName, supplierSn;
};

// Refusals: "联系内容必须填写！" for an empty note, "请选择联系人！" without an
// employee, "请选择供货商！" without a supplier (add only).
Documents::PostingOutcome add(const Contact &contact);
Documents::PostingOutcome modify(qint64 id, const Contact &contact);
Documents::PostingOutcome remove(qint64 id);
// The entry; nullopt when it does not exist. Throws DbError.
std::optional<Row> load(qint64 id);

// The rows the supplier workbench lists, oldest first, with u_name.
QString listSql();
}
