#pragma once
#include "ui/qilanform.h"
#include "purchasing/zdth.h"

#include <QPointer>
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

    // What the window is opened for: a return form that opens it (returns
    // chosen here go into that form) or none (each return chosen here opens
    // a return form of its own); the supplier key filters the receipts.
    struct Request {
        QPointer<TF_Cgth> into;
        QString supplierKey;
    };
    static void open(QWidget *parent);
    static void open(QWidget *parent, const Request &request);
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
    // Copies under the return form's number and hands the return over.
    void startReturn(const std::function<PurchaseReturn::CopyResult(const QString &number)> &copy, bool whole);
    bool m_printNow = false;
    Request m_request;
};
