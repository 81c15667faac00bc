/*
 * Declares the warehouse list window, one dialog that serves both adding and modifying, and a
 * search dialog. The two edit subclasses differ only in the flag they pass to the shared
 * constructor: false for adding, true for modifying. A warehouse code goes in through setCode and
 * comes out through savedCode, and the two are held in separate members.
 */
#pragma once
#include "masterdata/ckglregister.h"
#include "platform/ui/listform.h"

#include <functional>

// Only pointers and references to these are used here, so a source file that works with them must
// include their headers itself.
class QCheckBox;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "仓库管理": the warehouse list.
class TF_Ckgl : public ListForm {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget *parent = nullptr);
    void search2Value();
    // Lists the rows `open` reads (the search dialog's result).
    void showList(std::function<void(QueryModel &)> open);
    void reload(const QString &code = QString());
    void FormActivate() override;
    void FormClose() override;

private:
    void modify();
    void remove();
    QLineEdit *m_key;
    QueryModel *m_rows;
};

// "增加仓库" and "修改仓库".
class WarehouseEditDialog : public QilanForm {
    Q_OBJECT
public:
    WarehouseEditDialog(bool modify, QWidget *parent);
    void setCode(const QString &code) { m_code = code; }
    QString savedCode() const { return m_saved; }
    bool saveValue();
    void FormActivate() override;

private:
    bool m_modify;
    QString m_code, m_saved;
    QLineEdit *m_name, *m_keeper, *m_tele, *m_address, *m_note;
    QCheckBox *m_default, *m_pos;
};

class TF_Ckgl_Add : public WarehouseEditDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget *parent = nullptr) : WarehouseEditDialog(false, parent) {}
};

class TF_Ckgl_Modi : public WarehouseEditDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget *parent = nullptr) : WarehouseEditDialog(true, parent) {}
};

// "仓库查找": keeps its texts between showings.
class TF_Ckgl_Search : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget *parent = nullptr);
    void searchValue();

private:
    QLineEdit *m_name, *m_keeper, *m_tele, *m_address;
};
