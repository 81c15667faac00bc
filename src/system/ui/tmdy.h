#pragma once
#include "ui/listform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QilanGrid;
class QueryModel;

// "条码打印": the goods whose barcode labels are to be printed, with the
// number of labels of each.
class TF_Tmdy : public ListForm {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Tmdy>(parent); }
    void FormActivate() override;
    void FormClose() override;

    QilanGrid *goodsDropDown() const { return m_goods; }
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopenList(const QString &locate = QString());
    void showDropDown();
    void takeDropDownGoods();

    QLineEdit *m_code;
    QSpinBox *m_copies;
    QilanGrid *m_list, *m_goods;
    QueryModel *m_labels;
    QueryModel *m_goodsRows;
};

// "条码数量": the number of labels of one listed goods.
class TF_Tmdy_Modi : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    explicit TF_Tmdy_Modi(QWidget *parent = nullptr);
    // Opened on a listed goods and its number of labels; true when it saved.
    static bool open(QWidget *parent, const QString &goodsSn, int copies);
    void FormActivate() override;
    QSpinBox *copiesBox() const { return m_copies; }
    bool saveValue();

private:
    QString goodsSn;
    int copies = 1;
    QLabel *m_gsn;
    QSpinBox *m_copies;
};
