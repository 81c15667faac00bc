#pragma once
#include "ui/qilanform.h"

#include <optional>

class QLineEdit;
class QilanGrid;
class QueryModel;

// "商品售价列表": the named prices of one goods; a picker for the opener's price box.
class TF_Spxxgl_Price : public QilanForm {
    Q_OBJECT
public:
    // What it is opened for: the opener's tag and the goods.
    struct Request {
        QString formFlag;
        QString goodsCode;
    };
    explicit TF_Spxxgl_Price(QWidget *parent = nullptr);
    // The price chosen, as text for the opener's price box; nothing when
    // none was.
    static std::optional<QString> open(QWidget *parent, const Request &request);
    void FormActivate() override;
    void FormClose() override;

    QString formFlag;
    QString goodsCode;

    QilanGrid *cxGridView;
    void pick();
    void modify();

private:
    QueryModel *m_prices;
    std::optional<QString> m_chosen;
};

// "修改售价": renames and re-prices one named price.
class TF_Spxxgl_Price_Modi : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price_Modi(QWidget *parent = nullptr);
    // Opened on the named price `id`; true when it was saved.
    static bool open(QWidget *parent, qint64 id, const QString &name, const QString &price);
    void setRow(qint64 id, const QString &name, const QString &price);

    QLineEdit *tname, *tprice;

protected:
    void confirm() override;

private:
    qint64 m_id = 0;
};
