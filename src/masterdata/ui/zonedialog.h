#pragma once
#include "ui/listform.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QilanGrid;
class QueryModel;

// "基本资料设置": the regions customers and suppliers are filed under.
class TF_Zone : public ListForm {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget *parent = nullptr);
    // The region current when "退出" was pressed; nothing after Esc.
    static std::optional<QString> open(QWidget *parent);
    void FormActivate() override;
    void FormClose() override;

    // "退出" accepts with the region current in the grid in the property
    // "chosenName", for the opener to select after refilling its list; Esc
    // rejects and leaves the opener's list alone.

    void setBtnStatus(bool browsing);
    void setModiValue();

    QilanGrid *cxGridView;
    QLineEdit *tname;
    QCheckBox *chkDefault;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnExit, *btnOK, *btnCancel;
    QWidget *editPanel;

private:
    void addClick();
    void okClick();
    void deleteClick();
    void exitClick();

    QString m_mode;
    QueryModel *m_rows;
};
