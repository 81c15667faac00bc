#pragma once
#include "ui/listform.h"

#include <optional>

class QLineEdit;
class QueryModel;

// "付款方式": payment methods; doubles as the picker of the voucher dialogs.
// A double click chooses the row (chosenName()) and closes the window; the
// opener refills its list and selects that name.
class TF_Fkfs : public ListForm {
    Q_OBJECT
public:
    explicit TF_Fkfs(QWidget *parent = nullptr);
    // The method chosen by a double click; nothing when none was.
    static std::optional<QString> open(QWidget *parent);
    QString chosenName() const { return m_chosen; }
    void reload(const QString &sn = QString());
    void FormActivate() override;
    void FormClose() override;

private:
    QString m_chosen;
    QueryModel *m_rows;
};

// "增加付款方式"; the name box keeps its text for the next use.
class TF_Fkfs_Add : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Fkfs_Add(QWidget *parent = nullptr);
    // The code of the method added; nothing when none was. The name box
    // shows what it held when last closed.
    static std::optional<QString> open(QWidget *parent);
    QString savedSn() const { return m_saved; }
    bool saveValue();

private:
    QLineEdit *m_name;
    QString m_saved;
};

// "类型": expense types (direction 0) or income types (direction 1), as the
// opener sets before showing it. lastName() is the type added last (the
// opener selects it), empty after a delete.
class TF_Fylx : public ListForm {
    Q_OBJECT
public:
    explicit TF_Fylx(QWidget *parent = nullptr);
    // The list of the expense (0) or income (1) types; the type added last
    // while it was open, nothing when none was (or it was deleted again).
    static std::optional<QString> open(QWidget *parent, int direction);
    void setDirection(int direction) { m_direction = direction; }
    QString lastName() const { return m_last; }
    void FormActivate() override;
    void FormClose() override;

signals:
    // The list of types changed; openers refill their list.
    void typesChanged();

private:
    void addType();
    void removeType();
    int m_direction = 0;
    QString m_last;
    QLineEdit *m_name, *m_note;
    QueryModel *m_rows;
};
