#pragma once
#include "documents/ui/documentquerypanel.h"
#include "sales/salesquery.h"

class QueryModel;

// The saved customer returns of a period in three views: documents (with
// the lines of the current one), goods summed (with the movement rows of the
// current goods) and every movement row. Amounts show turned positive. The
// key matches the number, the member's name or mnemonic ("明细表": the
// number or the name); members, warehouses and handlers are joined loosely,
// so a return whose member was deleted is still listed.
class XsthQueryPanel : public DocumentQueryPanel {
    Q_OBJECT
public:
    explicit XsthQueryPanel(QWidget *parent = nullptr);

    void runQuery() override;
    // The period and key of the search bar.
    Sales::SalesQuery::Filter filter() const;
    // One search with conditions beyond the bar's (the advanced search).
    void runFiltered(const Sales::SalesQuery::Filter &f);
    // The number and member behind the current row of the shown view ("" when empty).
    QString currentNumber() const;
    QString currentMemberSn() const;
    void printList();
    void exportList(bool lower);

protected:
    void refreshLines() override;
    void refreshGoodsMoves() override;

private:
    const QilanGrid *shownGrid() const;
    QueryModel *m_docs, *m_lines, *m_summary, *m_goodsMoves, *m_detail;
};
