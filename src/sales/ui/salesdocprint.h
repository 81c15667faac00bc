#pragma once
#include "core/money.h"
#include "platform/ui/report.h"

#include <QString>

// A sale, a return or a counter sale as the template report/<name>.html
// prints it: the document's lines with goods name, unit, spec, colour,
// discounted price "sj" and barcode, the company, the member and the header.
namespace SalesDocPrint {

// The member's figures as the print shows them.
struct Member {
    QString number, name, tele; // hy_bh, hy_name, hy_tele
    Money spend, stored, points; // hy_zje, hy_zhje, hy_jf
};
// The member as stored now; throws DbError.
Member memberNow(const QString &memberSn);

struct Values {
    QString templateName = QStringLiteral("spxs");
    QString lineTable = QStringLiteral("jxc_lsxssp");
    QString linePrefix = QStringLiteral("ls");
    QString number;
    Member member;
    QString warehouseName; // as shown
    QString date;          // "yyyy-MM-dd"
    QString remark;
    QString handlerName;   // as shown
    Money payable;
    Money paid;
};

// Throws DbError.
Report report(const Values &v);

}
