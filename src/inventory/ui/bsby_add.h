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
// Opened for one loss or overflow: open(parent, request, kind, caption).
class TF_Bsby_Add : public GoodsPickerEntry<TF_Bsby_Add> {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget *parent = nullptr);
    // The kind the rows go to, shown in `caption`.
    void prepare(Documents::Kind kind, const QString &caption) { setKind(kind, caption); }

protected:
    void pickGoods(const QString &goodsSn, const QilanGrid *grid) override;
    void editStaged(qint64 id, const QString &goodsSn, const Money &price, const Money &quantity) override;
};

// A line dialog of a loss or overflow: quantity and line note, the price kept
// from the request without being shown.
class BsbyLineDialog : public LineDialog {
    Q_OBJECT
public:
    // Writes the line with its note; "" when done, else the message.
    using NoteSaveFn = std::function<QString(const Money &price, const Money &quantity, const QString &note)>;

    BsbyLineDialog(const QString &objectName, const QString &caption, QWidget *parent);
    void setNote(const QString &note);
    QString note() const;

    QLineEdit *tnote;

protected:
    // The whole opening of the line dialog T on `*note` (under `caption`
    // when given); the note box as the dialog closed goes back into it. True
    // when the line was written.
    template <class T> static bool run(QWidget *parent, const QString &caption, const LineRequest &request,
                                       QString *note, NoteSaveFn save)
    {
        Windows::Opening<T> w(parent);
        T *dialog = w.window();
        if (!caption.isEmpty())
            dialog->setWindowTitle(caption);
        dialog->setNote(*note);
        dialog->open(request, [dialog, save = std::move(save)](const Money &price, const Money &quantity) {
            return save(price, quantity, dialog->note());
        });
        const bool saved = w.run();
        if (w.window())
            *note = w->tnote->text();
        return saved;
    }
};

// "商品信息(商品报损)" / "商品信息(商品报溢)": a goods being added.
class TF_Bsby_Sele : public BsbyLineDialog {
    Q_OBJECT
public:
    // The note box shows what it held when the dialog last closed.
    struct Kept {
        QString note;
    };

    explicit TF_Bsby_Sele(QWidget *parent = nullptr);
    // Enters one goods under `caption`; true when it was staged.
    using LineDialog::open;
    static bool open(QWidget *parent, const QString &caption, const LineRequest &request, NoteSaveFn save);
};

// "商品信息": a staged goods or a line of the document.
class TF_Bsby_Modi : public BsbyLineDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Modi(QWidget *parent = nullptr);
    // Changes the line shown with `note`; true when it was written.
    using LineDialog::open;
    static bool open(QWidget *parent, const LineRequest &request, const QString &note, NoteSaveFn save);
};
