#pragma once
#include "platform/ui/qilanform.h"
#include "purchasing/zdth.h"

#include <functional>

class PurchaseQueryPanel;
class QPushButton;
class Report;
class TF_Cgth;

// "采购单据查询": saved purchase receipts in three views, their preview and
// print, the list reports and exports, and the return of a whole receipt or
// of one receipt line.
class TF_Cgth_Zdth : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth(QWidget *parent = nullptr);

    // How the next opening starts: returns go into the open return form (it
    // opened this window) or into one this window opens; the supplier key
    // filters the receipts. Each opening without a request starts plain.
    struct Opening {
        bool intoOpenReturn = false;
        QString supplierKey;
    };
    void setOpening(const Opening &opening) { m_opening = opening; }
    void FormActivate() override;
    void FormClose() override;

    void viewReceipt(bool printNow); // "查看单据" / "打印单据内容"
    void wholeReturn();              // "整单退货"
    void lineReturn();               // "退货(&Z)"
    static Report receiptReport(const QString &number);

    PurchaseQueryPanel *query;
    QPushButton *btn_ChaKan, *btn_ChaZhao, *btn_Prin, *btn_Export, *btn_Zdth, *btn_Exit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The return form that takes the lines and the number they go under;
    // nullptr when there is none.
    TF_Cgth *returnForm(QString &number);
    // Copies under the return form's number and hands the return over.
    void startReturn(const std::function<PurchaseReturn::CopyResult(const QString &number)> &copy, bool whole);
    bool m_printNow = false;
    Opening m_opening;
};
