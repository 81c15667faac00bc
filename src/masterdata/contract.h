#pragma once
#include "documents/postingoutcome.h"

#include <QString>
#include <optional>

// Contract documents of a supplier (jxc_htgl). The file chosen by the
// operator is copied into ghsht/<supplier code>/ under the program's home;
// the row keeps the path of that copy.
namespace SupplierContracts {

struct Contract {
    QString date;       // yyyy-mm-dd
    QString name;       // stored trimmed, through the input text change
    QString sourcePath; // the file to copy; on modify, the stored path keeps the file
    QString userSn;     // handler
    QString supplierSn; // add only: a contract stays with its supplier
};

struct Row {
    QString htSn, date, name, path, userSn, userName, supplierSn;
};

// The folder of a supplier's contract files; "" for a code that would lead
// outside ghsht/ (separators, "..", drive letters).
QString folderFor(const QString &supplierSn);

// Refusals (in this order): "合同名称必须填写！", "合同位置不能为空！",
// "请选择经办人！", a bad supplier code or file name, a file that could not
// be copied. The copy is made first; the row is written in one transaction
// and, when that fails, the copy is removed again. An existing file of the
// same name is never replaced: the copy then gets "name(2).ext" and so on,
// so every contract keeps its own file. result.number = the new ht_sn.
Documents::PostingOutcome add(const Contract &contract);
// As add; when sourcePath is the stored path the file is left as it is.
// The file of the earlier version stays in the folder.
Documents::PostingOutcome modify(const QString &htSn, const Contract &contract);
// Deletes the row, then its file, unless another contract refers to the
// same file or the file lies outside the supplier's folder. A file that
// could not be removed is named in result.error (the row is gone).
Documents::PostingOutcome remove(const QString &htSn);
// The contract; nullopt when it does not exist. Throws DbError.
std::optional<Row> load(const QString &htSn);
}
