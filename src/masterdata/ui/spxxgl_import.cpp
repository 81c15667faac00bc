/*
 * Puts an introduction page and a class page in front of the pages ImportWizard brings, so that a
 * goods import starts with the choice of one class. The start button loads the class tree and
 * moves on; the chosen class goes into the wizard's session through chooseClass, which also
 * decides whether the next button can be used. The check boxes for automatic numbering and unique
 * names sit on the base's pages and reach the session in applyOptions.
 */
#include "masterdata/ui/spxxgl_import.h"

#include "masterdata/goodsclass.h"
#include "ui/classtree.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget *parent)
    : ImportWizard(Import::Target::Goods,
                   Texts{QStringLiteral("导入商品信息"), QStringLiteral("商品信息模板.xlsx"), QStringLiteral("商品"),
                         QStringLiteral("商品编号"), QStringLiteral("第二步：请选择要导入的字段")},
                   parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Import"));

    // Introduction.
    m_introPage = new QWidget(this);
    m_introPage->setObjectName(QStringLiteral("pageIntro"));
    auto *intro = new QGroupBox(QStringLiteral("商品信息导入功能使用或明"), m_introPage);
    auto *introLines = new QVBoxLayout(intro);
    // These are narrow literals decoded with fromUtf8, so the compiled strings have to be UTF-8 or
    // the lines come out garbled.
    for (const char *line : {"1. 打开软件提供的Excel模板，按标题填写商品资料后保存；工作表的名称须与文件名相同。",
                             "2. 选择导入商品的类别，每次只能导入一个类别的商品。",
                             "3. 打开填好的Excel文件，核对Excel文件的字段与数据库的字段的对应关系。",
                             "4. 勾选要导入的商品资料，单击“导入”，每一行的导入状态会显示在列表中。"})
        introLines->addWidget(new QLabel(QString::fromUtf8(line), intro));
    introLines->addWidget(templateLink(intro));
    introLines->addStretch();
    auto *btnStart = addButton(m_introPage, "btnStart", QStringLiteral("准备开始"));
    layPage(m_introPage, intro, {btnStart}, "btnCancel1");

    // Class.
    m_classPage = new QWidget(this);
    m_classPage->setObjectName(QStringLiteral("pageClass"));
    auto *classGroup = new QGroupBox(QStringLiteral("第一步：选择导入类别"), m_classPage);
    tvClass = new ClassTree(classGroup);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    lblClass = new QLabel(classGroup);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    auto *chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选类别："), classGroup));
    chosen->addWidget(lblClass, 1);
    auto *classLayout = new QVBoxLayout(classGroup);
    classLayout->addWidget(tvClass, 1);
    classLayout->addLayout(chosen);
    classLayout->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), classGroup));
    auto *btnPrev1 = addButton(m_classPage, "btnPrev1", QStringLiteral("上一步"));
    btnNext1 = addButton(m_classPage, "btnNext1", QStringLiteral("下一步"));
    layPage(m_classPage, classGroup, {btnPrev1, btnNext1}, "btnCancel2");

    // The new pages take places 0 and 1 and push the base's pages back by two. The page changes in
    // this class go by widget and not by index, so the shift does not touch them.
    m_pages->insertWidget(0, m_introPage);
    m_pages->insertWidget(1, m_classPage);

    // The field page's own parts.
    chkAuto = new QCheckBox(QStringLiteral("自动编号"), m_fieldPage);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setChecked(true);
    auto *btnPrev2 = addButton(m_fieldPage, "btnPrev2", QStringLiteral("上一步"));
    m_fieldButtons->insertWidget(1, chkAuto);
    // The position of btnNext2 is looked up after chkAuto went in, so the back button lands
    // directly before it.
    m_fieldButtons->insertWidget(m_fieldButtons->indexOf(btnNext2), btnPrev2);

    chkName = new QCheckBox(QStringLiteral("商品名称不允许重复"), m_dataPage);
    chkName->setObjectName(QStringLiteral("chkName"));
    m_dataOptions->addWidget(chkName);

    connect(btnStart, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnStartClick);
    connect(btnPrev1, &QPushButton::clicked, this, [this] { m_pages->setCurrentWidget(m_introPage); });
    connect(btnNext1, &QPushButton::clicked, this, &TF_Spxxgl_Import::enterFieldPage);
    connect(btnPrev2, &QPushButton::clicked, this, [this] { m_pages->setCurrentWidget(m_classPage); });
    connect(tvClass, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { chooseClass(item); });
}

void TF_Spxxgl_Import::btnStartClick()
{
    // The tree is refilled on each start, so it shows the classes as they are now, and the choice
    // goes back to the first leaf.
    QList<ClassNode> nodes;
    for (const GoodsClass::Node &n : GoodsClass::all())
        nodes.append(ClassNode{n.cid, n.pid, n.name, n.sn});
    tvClass->setNodes(nodes);
    tvClass->expandAll();
    // The iterator walks depth first: with a root holding A (A1, A2) and B it visits the root, A
    // and A1, and stops with A1 as the leaf.
    QTreeWidgetItem *leaf = nullptr;
    for (QTreeWidgetItemIterator it(tvClass); *it && !leaf; ++it)
        if ((*it)->childCount() == 0)
            leaf = *it;
    if (leaf)
        tvClass->setCurrentItem(leaf);
    // setCurrentItem emits no itemClicked, so the choice is made by hand here. In an empty tree
    // leaf is null, which clears the class and disables the next button.
    chooseClass(leaf);
    m_pages->setCurrentWidget(m_classPage);
}

void TF_Spxxgl_Import::chooseClass(QTreeWidgetItem *item)
{
    // Goods go only into a class without sub-classes; the root alone has no
    // code, so goods filed there would show under no class of the goods list.
    const bool usable = item && item->childCount() == 0 && item->parent();
    // A class with sub-classes matches neither branch: after A1, a click on its parent A leaves A1
    // in the session and in the label, but the next button is off until a leaf is clicked again.
    if (usable) {
        session().setGoodsClass({ClassTree::idOf(item), ClassTree::codeOf(item), item->text(0)});
        lblClass->setText(item->text(0));
    } else if (!item || item->childCount() == 0) {
        session().setGoodsClass({});
        lblClass->clear();
    }
    btnNext1->setEnabled(usable);
}

void TF_Spxxgl_Import::applyOptions()
{
    session().setAutoNumber(chkAuto->isChecked());
    session().setUniqueNames(chkName->isChecked());
}
