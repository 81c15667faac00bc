#pragma once
#include "documents/postingoutcome.h"
#include "ui/listform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QueryModel;
class QTreeWidget;

// The role entry dialog: a name and the tree of the six menu groups whose
// ticks become the role's six rights strings. Add and modify share it.
class RoleEntryDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    RoleEntryDialog(const QString &caption, QWidget *parent);

    // The six rights strings as the tree stands, one character per item.
    QStringList rights() const;

protected:
    // Builds the tree; an item is ticked when its character is "1".
    void setChkTree(const QStringList &rights);
    virtual Documents::PostingOutcome save(const QString &name, const QStringList &rights) = 0;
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
    // The name of the role added, for the list to stand on; nothing when the
    // operator left without adding.
    static std::optional<QString> open(QWidget *parent);

    void FormActivate() override;

protected:
    Documents::PostingOutcome save(const QString &name, const QStringList &rights) override;

private:
    QString m_saved;
};

class TF_Role_Modi : public RoleEntryDialog {
    Q_OBJECT
public:
    explicit TF_Role_Modi(QWidget *parent = nullptr);
    // Changes the role `sn` (named `name`); true when it saved.
    static bool open(QWidget *parent, const QString &sn, const QString &name);

    void FormActivate() override;

protected:
    Documents::PostingOutcome save(const QString &name, const QStringList &rights) override;

private:
    QString m_sn;
    QString m_name;
};

// The role list "角色管理".
class TF_Role : public ListForm {
    Q_OBJECT
public:
    explicit TF_Role(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Role>(parent); }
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
