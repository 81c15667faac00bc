#pragma once
#include "ui/report.h"

#include <QString>

// The purchase receipt as the template report/cgjh.html prints it.
namespace CgjhPrint {

struct Values {
    QString number;
    QString supplierSn;
    QString supplierName;  // as shown
    QString warehouseName; // as shown
    QString date;          // "yyyy-MM-dd"
    QString remark;
    QString handlerName;   // as shown
    QString payable;       // the payable label's text
    QString paid;          // the paid amount as a number
};

// The template, the receipt's lines (with the goods' name, unit,
// specification, colour and barcode) and every variable. Throws DbError.
Report receiptReport(const Values &v);

}
