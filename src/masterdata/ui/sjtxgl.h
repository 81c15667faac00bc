#pragma once
#include "ui/qilanform.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QilanGrid;
class QueryModel;
class ReminderTiming;

// "添加商品提醒" and "修改商品提醒": one reminder with its goods chosen from
// the pop-up picker `RzPanel_Goods`.
class ReminderEditDialog : public QilanForm {
    Q_OBJECT
public:
    ReminderEditDialog(bool modify, QWidget *parent);

    // The row of the reminder list that "修改" works on.
    struct Row {
        qint64 id = 0;
        QString goodsSn, goodsName, note, when, target;
        int kind = 1;
    };
    void setRow(const Row &row) { m_row = row; }

    void FormActivate() override;
    void FormClose() override;
    // Checks and saves; false (the dialog stays open) when refused.
    bool saveValue();
    // The picker's "确定(F5)": takes its current goods.
    void takeGoods();

    QLineEdit *tname;
    QPlainTextEdit *tnote;
    QFrame *RzPanel_Goods;
    QilanGrid *goodsGrid;
    ReminderTiming *timing;
    QPushButton *btnOK;

private:
    void filterGoods(const QString &text);
    bool m_modify;
    Row m_row;
    // The goods the reminder is for: the row's, or the one taken from the list.
    QString m_goodsSn;
    QueryModel *m_goods;
};

class TF_Sjtxgl_Add : public ReminderEditDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget *parent = nullptr) : ReminderEditDialog(false, parent) {}
    static void open(QWidget *parent);
};

class TF_Sjtxgl_Modi : public ReminderEditDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(QWidget *parent = nullptr) : ReminderEditDialog(true, parent) {}
    // Opened on the reminder row shown in the list.
    static void open(QWidget *parent, const Row &row);
};
