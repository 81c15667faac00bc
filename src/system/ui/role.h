#pragma once
#include "platform/ui/listform.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QueryModel;
class QTreeWidget;

// The role entry dialog: a name and the tree of the six menu groups whose
// ticks become the role's six rights strings. Add and modify share it.
class RoleEntryDialog : public QilanForm {
    Q_OBJECT
public:
    RoleEntryDialog(const QString &caption, QWidget *parent);

    // The six rights strings as the tree stands, one character per item.
    QStringList rights() const;

protected:
    // Builds the tree; an item is ticked when its character is "1".
    void setChkTree(const QStringList &rights);
    virtual QString save(const QString &name, const QStringList &rights) = 0;
    void btnOKClick();
    void chkSeleClick(bool checked);

    QLineEdit *tname;
    QTreeWidget *chkTree;
    QCheckBox *chkSele;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

class TF_Role_Add : public RoleEntryDialog {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget *parent = nullptr);

    void FormActivate() override;
    // The name of the role added last, for the list to stand on.
    QString savedName() const { return m_saved; }

protected:
    QString save(const QString &name, const QStringList &rights) override;

private:
    QString m_saved;
};

class TF_Role_Modi : public RoleEntryDialog {
    Q_OBJECT
public:
    explicit TF_Role_Modi(QWidget *parent = nullptr);
    // The role to change, set by the list before showing.
    void setRole(const QString &sn, const QString &name);

    void FormActivate() override;

protected:
    QString save(const QString &name, const QStringList &rights) override;

private:
    QString m_sn;
    QString m_name;
};

// The role list "角色管理".
class TF_Role : public ListForm {
    Q_OBJECT
public:
    explicit TF_Role(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

private:
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();

    QPushButton *btn_Add;
    QPushButton *btn_Modi;
    QPushButton *btn_Dele;
    QPushButton *btn_Exit;
    QueryModel *m_list;
};
