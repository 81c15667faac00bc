/*
 * A list of customers or suppliers that floats inside a window and lets the operator pick one
 * party. The owner fills the list with reload(), narrows it with filter() as text is typed and
 * places it with popUp(); a pick leaves through the chosen signal, and a ticked check box through
 * allAsked. One flag fixed at construction decides the column prefix, the query and the edit
 * dialog, so the other steps run alike for both kinds. The list model comes from outside, so a
 * reload through one panel shows in any other panel on the same model.
 */
#include "accounts/ui/supplierpickpanel.h"

#include "accounts/partyledger.h"
#include "core/querymodel.h"
#include "masterdata/ui/khgl.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "ui/reported.h"
#include "purchasing/ui/purchasequerypanel.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The panel is a plain child of the window, not a window of its own, which lets popUp() place it
// in the window's coordinates. Without withChecks the two check box pointers stay null, so a
// caller has to know which kind it built before touching them.
SupplierPickPanel::SupplierPickPanel(QWidget *window, QueryModel *list, const QString &name, const QString &gridName,
                                     const QString &okName, const QString &exitName, const QString &modiName,
                                     bool withChecks, bool customers)
    : QFrame(window)
    , m_list(list)
    , m_customers(customers)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_grid = new QilanGrid(this);
    m_grid->setObjectName(gridName);
    // The keys here must agree with the names field() builds, because confirm() and modify() read
    // the current row by them.
    if (customers) {
        m_grid->setColumns({{"kh_sn", "编号", 70}, {"kh_name", "客户名称", 180}, {"kh_lxr", "联系人", 80},
                            {"kh_tele", "联系电话", 110}, {"kh_address", "联系地址", 160}});
        m_grid->setFooter({{"kh_sn", GridFooter::Text, "记录数："}, {"kh_name", GridFooter::Count}});
    } else {
        m_grid->setColumns({{"ghs_sn", "编号", 70}, {"ghs_name", "供货商名称", 180}, {"ghs_lxr", "联系人", 80},
                            {"ghs_tele", "联系电话", 110}, {"ghs_address", "联系地址", 160}});
        m_grid->setFooter({{"ghs_sn", GridFooter::Text, "记录数："}, {"ghs_name", GridFooter::Count}});
    }
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSourceModel(list);
    auto button = [this](const QString &objectName, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(objectName);
        // Inside a dialog a push button is auto-default, and Enter pressed in the search box could
        // then click it.
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button(okName, QStringLiteral("确定(F5)"));
    btnExit = button(exitName, QStringLiteral("退出(Esc)"));
    btnModi = button(modiName, QStringLiteral("修改(F9)"));
    auto *row = new QHBoxLayout;
    if (withChecks) {
        chkAll = new QCheckBox(customers ? QStringLiteral("查询全部客户") : QStringLiteral("查询全部供货商"), this);
        chkAll->setObjectName(customers ? QStringLiteral("chkKhAll") : QStringLiteral("chkGhsAll"));
        chkCurrent = new QCheckBox(customers ? QStringLiteral("查询当前列表中的客户") : QStringLiteral("查询当前列表中的供货商"),
                                   this);
        chkCurrent->setObjectName(customers ? QStringLiteral("chkKhCurr") : QStringLiteral("chkGhsCurr"));
        row->addWidget(chkAll);
        row->addWidget(chkCurrent);
        // Listens to clicked rather than toggled, so a tick set or cleared from code asks for
        // nothing. Unticking is silent too, and the panel stays open: hiding it is left to the
        // receiver of allAsked.
        connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                emit allAsked(m_customers ? QStringLiteral("全部客户") : QStringLiteral("全部供货商"));
        });
        connect(chkCurrent, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                emit allAsked(m_customers ? QStringLiteral("当前客户") : QStringLiteral("当前列表供货商"));
        });
    }
    row->addStretch(1);
    for (QPushButton *b : {btnModi, btnOK, btnExit})
        row->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(m_grid, 1);
    v->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &SupplierPickPanel::confirm);
    connect(m_grid, &QilanGrid::rowDoubleClicked, this, &SupplierPickPanel::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnModi, &QPushButton::clicked, this, &SupplierPickPanel::modify);
    resize(640, 300);
    hide();
}

void SupplierPickPanel::reload()
{
    if (m_customers)
        PartyLedger::openCustomers(*m_list);
    else
        PartyLedger::openSuppliers(*m_list);
}

// Gives the column name for the panel's kind: "sn" becomes "kh_sn" for customers and "ghs_sn" for
// suppliers.
QString SupplierPickPanel::field(const char *suffix) const
{
    return (m_customers ? QStringLiteral("kh_") : QStringLiteral("ghs_")) + QString::fromLatin1(suffix);
}

// Keeps the panel inside the window with a margin of 4. In a window 1000 wide the panel is 720
// wide and its left edge is held between 4 and 276, so a box at 500 gets it at 276; a window 500
// wide gives 492 at 4. The height shrinks below 320 when the box sits low. The anchor must lie
// somewhere inside the window, as mapTo() demands.
void SupplierPickPanel::popUp(QWidget *anchor)
{
    QWidget *window = parentWidget();
    QPoint at = anchor->mapTo(window, QPoint(0, anchor->height()));
    const int width = qMin(720, window->width() - 8);
    at.setX(qBound(4, at.x(), window->width() - width - 4));
    setGeometry(at.x(), at.y(), width, qMin(320, window->height() - at.y() - 4));
    show();
    raise();
}

void SupplierPickPanel::filter(const QString &text)
{
    m_grid->setKeyword(text, {field("name"), field("jm")});
}

// Both values are copied before the signal goes out, so a receiver that re-reads the list cannot
// change what it was given. With no rows nothing is sent and the panel stays up.
void SupplierPickPanel::confirm()
{
    if (m_grid->rowCount() == 0)
        return;
    const QString sn = m_grid->value(field("sn")).toString();
    const QString name = m_grid->value(field("name")).toString();
    hide();
    emit chosen(sn, name);
}

// The list is read again whatever came of the editing, since the editor's outcome is not looked at
// here. reload() can throw, hence runReported around it.
void SupplierPickPanel::modify()
{
    if (m_grid->rowCount() == 0)
        return;
    const QString sn = m_grid->value(field("sn")).toString();
    if (m_customers) {
        TF_Khgl_Modi::open(window(), sn);
        runReported(window(), [this] { reload(); });
        return;
    }
    PurchaseQueryUi::modifySupplier(window(), sn);
    runReported(window(), [this] { reload(); });
}
