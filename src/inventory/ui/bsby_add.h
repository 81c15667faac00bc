#pragma once
#include "documents/ui/goodspicker.h"
#include "documents/ui/linedialog.h"

class QLineEdit;

// The lines of a loss or overflow: a goods priced at its reference purchase
// price, a quantity (not 0; a negative one corrects the other way) and a note.
namespace BsbyLines {

// The goods at its reference price with its stock in the warehouse.
LineRequest request(const QString &goodsSn, const QString &warehouseSn, const Money &quantity);

}

// "增加商品(商品报损)" / "增加商品(商品报溢)": the goods held in the document's
// warehouse; each is staged with its quantity and note, "确定(F5)" copies the
// operator's staged rows into the document.
class TF_Bsby_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget *parent = nullptr);

protected:
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
};

// A line dialog of a loss or overflow: quantity and line note, the price kept
// from the request without being shown.
class BsbyLineDialog : public LineDialog {
    Q_OBJECT
public:
    BsbyLineDialog(const QString &objectName, const QString &caption, QWidget *parent);
    void setNote(const QString &note);
    QString note() const;

    QLineEdit *tnote;
};

// "商品信息(商品报损)" / "商品信息(商品报溢)": a goods being added.
class TF_Bsby_Sele : public BsbyLineDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget *parent = nullptr);
};

// "商品信息": a staged goods or a line of the document.
class TF_Bsby_Modi : public BsbyLineDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Modi(QWidget *parent = nullptr);
};
