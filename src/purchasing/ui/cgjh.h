#pragma once
#include "documents/ui/documentform.h"

namespace CgjhPrint {
struct Values;
}

// "采购进货": one purchase receipt in entry. Its lines are draft rows of
// the receipt lines under the shown number; saving posts the receipt and starts the
// next one.
class TF_Cgjh : public DocumentForm {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);
    static void open(QWidget *parent);


protected:
    Report documentReport() const override;
    void documentStarted() override;
    bool settle(const Money &payable, const Money &paid) override;
    PostingOutcome post() override;
    void afterPosting(const QString &number) override;
    void openPicker() override;
    void openLineDialog(qint64 lineId) override;
    QString addBarcode(const QString &barcode) override;
    void partyDetail(int item) override;
    void addParty(int which) override;
    void modifyParty(const QString &sn) override;
    void keyPressEvent(QKeyEvent *event) override;
    void addNewGoods() override;
    void importLines(int) override;

private:
    CgjhPrint::Values printValues() const;

    QString m_settleMode;
};
