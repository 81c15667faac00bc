#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

class DirectionTotals;
class QilanGrid;
class QLabel;
class QLineEdit;
class QueryModel;

// "单据查询": every saved document of the nine kinds in one list, a keyword
// over number, original number and remark, the goods lines of the chosen
// document, and its print. Reads only.
class TF_Djcx : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Djcx>(parent); }

    void FormActivate() override;
    void FormClose() override;

    void setInitValue();
    void setDjDetail();
    void btnSearch3Click();
    void btnChakan2Click();

    QilanGrid *list() const { return m_list; }
    QilanGrid *lines() const { return m_lines; }
    DirectionTotals *totals() const { return m_totals; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_key;
    QilanGrid *m_list;
    QilanGrid *m_lines;
    QueryModel *m_documents;
    QueryModel *m_documentLines;
    QLabel *m_caption;
    DirectionTotals *m_totals;
};
