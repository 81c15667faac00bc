#pragma once
#include "masterdata/userregister.h"
#include "ui/listform.h"

#include <functional>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QComboBox;
class QLineEdit;
class QilanGrid;
class QueryModel;

// "员工信息": the employee list.
class TF_User : public ListForm {
    Q_OBJECT
public:
    explicit TF_User(QWidget *parent = nullptr);
    static void open(QWidget *parent);
    void searchKeys();
    // Search dialog criteria, OR-joined: a row matching any one is shown.
    void filterData(const QString &name, const QString &duty, const QString &telephone, const QString &address);
    void reload(qint64 id = 0);
    void FormActivate() override;
    void FormClose() override;

private:
    void modify();
    void remove();
    QLineEdit *m_key;
    QueryModel *m_rows;
    bool m_searched = false; // the list holds the search dialog's result
};

// "增加员工" and "修改员工".
class EmployeeEditDialog : public QilanForm {
    Q_OBJECT
public:
    EmployeeEditDialog(bool modify, QWidget *parent);
    // The row to modify.
    void setId(qint64 id) { m_id = id; }
    qint64 savedId() const { return m_saved; }
    bool saveValue();
    void FormActivate() override;

private:
    bool m_modify;
    qint64 m_id = 0, m_saved = 0;
    QLineEdit *m_name, *m_duty, *m_tele, *m_address, *m_note;
    QDoubleSpinBox *m_rate;
    QCheckBox *m_cg, *m_xs, *m_kc;
};

class TF_User_Add : public EmployeeEditDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget *parent = nullptr) : EmployeeEditDialog(false, parent) {}
    // The id of the employee added; nothing when none was.
    static std::optional<qint64> open(QWidget *parent);
};

class TF_User_Modi : public EmployeeEditDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget *parent = nullptr) : EmployeeEditDialog(true, parent) {}
    // Opened on the employee `id`; true when it was saved.
    static bool open(QWidget *parent, qint64 id);
};

// "员工查询": the criteria typed, for the list to show the rows matching any.
class TF_User_Search : public QilanForm {
    Q_OBJECT
public:
    struct Criteria {
        QString name, duty, telephone, address;
    };
    explicit TF_User_Search(QWidget *parent = nullptr);
    // The criteria after "确定(F5)"; nothing after "取消(Esc)".
    static std::optional<Criteria> open(QWidget *parent);
    void searchData();
    void FormActivate() override;
    Criteria criteria() const;

private:
    QLineEdit *m_name, *m_duty, *m_tele, *m_address;
};

// What the employee picker is opened for: the role tag of the opening
// document ("xs", "xsth", "kcdb", "bsby").
struct EmployeePick {
    QString role;
};
struct PickedEmployee {
    QString code;
    QString name;
};
// Shows "选择经办人" for the request; the chosen employee, or nothing when the
// operator left without choosing (TF_User2::open).
std::optional<PickedEmployee> pickEmployee(QWidget *parent, const EmployeePick &request);

// "选择经办人": the employee picker of the document forms. The opener gets
// the employee chosen and refills its handler list with the employees its
// document kind allows; an employee without that flag then stands in no
// item.
class TF_User2 : public QilanForm {
    Q_OBJECT
public:
    explicit TF_User2(QWidget *parent = nullptr);
    static std::optional<PickedEmployee> open(QWidget *parent, const EmployeePick &request);
    QString chosenName() const { return m_chosen; }
    QString chosenCode() const { return m_chosenCode; }
    // The role of this opening.
    QString role() const { return m_role; }
    void setRole(const QString &role) { m_role = role; }
    // The road of a document's "新增经办人.....": opens the picker for the
    // caller's role and, when an employee was chosen, refills the caller's
    // handler list and selects that employee (no item when the list does
    // not offer it).
    static void pickInto(QWidget *caller, const QString &role, QComboBox *comUser, const std::function<void()> &refill);
    QilanGrid *grid() const;
    void FormActivate() override;
    void FormClose() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose();
    void addEmployee();
    void modifyEmployee();
    void reload(qint64 id = 0);
    ListPanel *m_list;
    QueryModel *m_rows;
    QLineEdit *m_key;
    QString m_chosen, m_chosenCode, m_role;
};
