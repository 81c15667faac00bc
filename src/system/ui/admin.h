/*
 * Declares the operator list window and the entry dialogs for adding and changing an operator.
 * Both dialogs take their input fields from one abstract base and differ in how they post: the
 * pure virtual save() receives the collected Entry and answers with an outcome. Each dialog is
 * started through a static open(), which answers with the new name or nothing after adding, and
 * with a plain bool after changing.
 */
#pragma once
#include "documents/postingoutcome.h"
#include "system/operators.h"

#include "ui/listform.h"
#include "ui/unsavedchanges.h"
#include "ui/windowentry.h"

#include <optional>

class QComboBox;
class QueryModel;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// The operator entry dialog; add and modify share its layout.
class AdminEntryDialog : public QilanForm, public UnsavedChanges {
    Q_OBJECT
public:
    AdminEntryDialog(const QString &caption, QWidget *parent);

protected:
    void fillRoles();
    Operators::Entry entry() const;
    // Pure virtual, so the base cannot be shown by itself. A refusal travels back in the returned
    // outcome.
    virtual Documents::PostingOutcome save(const Operators::Entry &entry) = 0;
    void saveValue();

    QLineEdit *tname;
    QComboBox *comRole;
    QLineEdit *tpwd;
    QLineEdit *tpwd1;
    QDoubleSpinBox *tzreoje;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

class TF_Admin_Add : public AdminEntryDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget *parent = nullptr);
    // The name of the operator added, for the list to stand on; nothing when
    // the operator left without adding.
    static std::optional<QString> open(QWidget *parent);

    void FormActivate() override;

protected:
    Documents::PostingOutcome save(const Operators::Entry &entry) override;

private:
    QString m_saved;
};

class TF_Admin_Modi : public AdminEntryDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget *parent = nullptr);
    // The list's row to change.
    struct Row {
        // Starts at 0, so that a Row filled only in part still has a defined id.
        qint64 id = 0;
        QString name, roleName, waiver;
    };
    // True when it saved.
    static bool open(QWidget *parent, const Row &row);
    void setRow(const Row &row);

    void FormActivate() override;

protected:
    Documents::PostingOutcome save(const Operators::Entry &entry) override;

private:
    qint64 m_id = 0;
};

// The operator list "操作员设置".
class TF_Admin : public ListForm {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Admin>(parent); }

    // False on a fresh window, because m_copied is initialised that way and not left to the
    // constructor.
    bool copied() const { return m_copied; }
    void FormActivate() override;
    void FormClose() override;

private:
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void copyClick();
    void pasteClick();
    void searchKeys();
    QString current(const QString &field) const;

    QLineEdit *tkey;
    QPushButton *btn_Add;
    QPushButton *btn_Modi;
    QPushButton *btn_Dele;
    QPushButton *btn_Exit;
    Operators::Copy m_buffer;
    bool m_copied = false;
    QueryModel *m_list;
};
