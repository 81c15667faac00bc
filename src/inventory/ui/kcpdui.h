#pragma once
#include "core/money.h"

#include "ui/reportlayouts.h"

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class QilanGrid;

// What the stock count windows share: the quantity panel, the operator
// choice and the printed count sheet.
namespace CountUi {

// The panel "RzPanel_Input": a few read-only fields of the line and the
// counted quantity `tpdsl` (whole numbers, at most 7 digits), hidden until
// a line is shown in it.
class CountPanel : public QGroupBox {
    Q_OBJECT
public:
    CountPanel(QWidget *parent, const QStringList &captions, const char *okName, const char *exitName);
    void showLine(const QStringList &values, const QString &counted);
    // The typed quantity; false with a message when there is none.
    bool quantity(Money *out);

    QLineEdit *tpdsl;
    QPushButton *ok;
    QPushButton *exit;

private:
    QList<QLabel *> m_values;
};

// "所有操作员" first, then the operators by id.
void fillOperators(QComboBox *combo);
// The chosen operator; "" for "所有操作员".
QString operatorKey(const QComboBox *combo);
// The chosen warehouse of a "所有仓库" list; "" for all.
QString warehouseKey(const QComboBox *combo);

struct SheetHeader {
    QString number, date, operatorName, warehouse, note;
};
// The rows a grid shows, of the given fields under the given captions, as a
// built-in list print.
GridPrint gridPrint(const QilanGrid *grid, const QString &title, const QString &period,
                    const QList<QPair<QString, QString>> &columns, const QList<int> &sumColumns);
// Preview of "库存盘点单" with the open (or corrected) lines of the sheet.
void previewSheet(QWidget *parent, const SheetHeader &sheet, bool corrected);

}
