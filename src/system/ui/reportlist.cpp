/*
 * Offers a grid of buttons, each opening one report template in the desktop's program for it. A
 * single table drives everything: the constructor makes a button from each entry, and a click
 * carries the button's name back to the table to find the file.
 */
#include "system/ui/reportlist.h"
#include "ui/named.h"

#include "platform/apppaths.h"
#include "ui/desktop.h"
#include "ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The button text serves twice, as the widget's object name and as the lookup key, so it must be
// unique in the table; the file name need not be.
struct Template {
    const char *button;
    const char *caption;
    const char *name;
};

// Loss and overflow reports share one template.
constexpr Template kTemplates[] = {
    {"btnCgjh", "采购进货单", "cgjh"},   {"btnCgth", "采购退货单", "cgth"},
    {"btnGhsfk", "供货商付款单", "ghsfukuan"}, {"btnSpxs", "销售单", "spxs"},
    {"btnXsth", "销售退货单", "xsth"},   {"btnKhfk", "客户付款单", "khsk"},
    {"btnKcdb", "库存调拨单", "kcdbd"},  {"btnKhjh", "客户借货单", "khjh"},
    {"btnCfd", "商品拆分单", "cfd"},     {"btnKbd", "商品捆绑单", "kbd"},
    {"btnBsd", "商品报损单", "bsby"},    {"btnByd", "商品报溢单", "bsby"},
};
}

TF_Bbsj::TF_Bbsj(QWidget *parent)
    : QilanForm(parent)
{
    setWindowTitle(QStringLiteral("报表设计"));
    auto *grid = new QGridLayout;
    int n = 0;
    for (const Template &t : kTemplates) {
        auto *b = named(new QPushButton(QString::fromUtf8(t.caption), this), t.button);
        b->setMinimumSize(120, 40);
        const QString button = QLatin1String(t.button);
        connect(b, &QPushButton::clicked, this, [this, button] { openTemplate(button); });
        // Four buttons to a row: entry 5, counted from 0, lands in row 1, column 1.
        grid->addWidget(b, n / 4, n % 4);
        ++n;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
}

QString TF_Bbsj::templatePath(const QString &button)
{
    for (const Template &t : kTemplates)
        if (button == QLatin1String(t.button))
            // The designer edits the home's copy, which then is the operator's own.
            return AppPaths::fileOnDisk(QStringLiteral("report/") + QLatin1String(t.name) + QStringLiteral(".html"));
    return QString();
}

void TF_Bbsj::openTemplate(const QString &button)
{
    const QString path = templatePath(button);
    // An empty path means a name that is not in the table.
    if (path.isEmpty())
        return;
    // Checked before opening, so that a missing template gets a message of its own; a directory of
    // that name is refused as well.
    if (!QFileInfo(path).isFile()) {
        Msg::info(this, QStringLiteral("报表模板文件“%1”不存在！").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!Desktop::openFile(path))
        Msg::info(this, QStringLiteral("无法打开报表模板文件“%1”，请检查系统中是否有打开网页文件的程序！")
                            .arg(QDir::toNativeSeparators(path)));
}
