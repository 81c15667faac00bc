#pragma once
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// "单据备注": the document remark picker. It lives with the system windows,
// which the document windows that open it (the purchase return, the counter
// sale and its return) cannot link, so the system windows install it when
// they register theirs, and the document windows call it here.
namespace RemarkPicker {
struct Request {
    // The opening document: "th", "qtxs" or "qtxs_th".
    QString tag;
};
using Entry = std::function<std::optional<QString>(QWidget *parent, const Request &)>;
void install(Entry entry);
// The remark chosen ("" when the list offered none), nothing when the
// operator left without choosing. Without an installed picker the operator
// is told "该功能尚未提供：单据备注" and nothing comes back.
std::optional<QString> pick(QWidget *parent, const Request &request);
}
