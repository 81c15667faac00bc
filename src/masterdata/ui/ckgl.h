#pragma once
#include "masterdata/ckglregister.h"
#include "ui/listform.h"
#include "ui/windowentry.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QueryModel;

// "仓库管理": the warehouse list.
class TF_Ckgl : public ListForm {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Ckgl>(parent); }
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
    // The code of the warehouse added; nothing when none was.
    static std::optional<QString> open(QWidget *parent);
};

class TF_Ckgl_Modi : public WarehouseEditDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget *parent = nullptr) : WarehouseEditDialog(true, parent) {}
    // Opened on the warehouse `code`; true when it was saved.
    static bool open(QWidget *parent, const QString &code);
};

// "仓库查找": keeps its texts between showings.
class TF_Ckgl_Search : public QilanForm {
    Q_OBJECT
public:
    // The texts of the four boxes; the dialog keeps them from one opening
    // to the next.
    struct Criteria {
        QString name, keeper, telephone, address;
    };
    explicit TF_Ckgl_Search(QWidget *parent = nullptr);
    // The criteria after "查询(F5)"; nothing after "退出(Esc)".
    static std::optional<Criteria> open(QWidget *parent);
    void searchValue();
    Criteria criteria() const;
    void setCriteria(const Criteria &c);

private:
    QLineEdit *m_name, *m_keeper, *m_tele, *m_address;
};
