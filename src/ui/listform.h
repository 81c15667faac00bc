#pragma once
// The list windows: a keyword row, the grid with its footer, a row of
// buttons whose entries the grid's right-click menu repeats, and the list
// re-read after a save standing on the saved row.
//
//   class TF_X : public ListForm {
//       TF_X(QWidget *parent) : ListForm(parent) {
//           QLineEdit *key = list()->addKeywordRow("请输入…进行查询：", [this] { search(); });
//           grid()->setColumns({...});
//           list()->addButton("btnAdd", "增加", [this] { add(); }, "增加(&T)");
//           list()->addButton("btnPrint", "打印", [this] { list()->printList(...); }, "打印(&Z)");
//       }
//       void FormActivate() override {
//           list()->show([this] { Goods::openList(*m_rows); return m_rows; }); // the service opens the window's model
//       }
//       void add() { if (dlg->exec() == QDialog::Accepted) list()->reload("x_sn", dlg->savedCode()); }
//   };
//
// Windows with several lists (pages of a tab) build one ListPanel per page.
#include "ui/qilanform.h"
#include "ui/reportlayouts.h"

#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QilanGrid;

class ListPanel : public QWidget {
    Q_OBJECT
public:
    enum ButtonPlace { ButtonsBelow, ButtonsAbove };
    // Opens the list and returns the model the grid shows; a service error
    // it throws is shown to the operator.
    using Opener = std::function<QAbstractItemModel *()>;

    explicit ListPanel(QWidget *parent, const QString &gridName = QStringLiteral("cxGrid1"),
                       ButtonPlace place = ButtonsBelow);

    QilanGrid *grid() const { return m_grid; }
    // The keyword box ("tkey"), nullptr until addKeywordRow().
    QLineEdit *keyBox() const { return m_key; }

    // Caption, the box and a search button above the grid; F2 in the window
    // and the button run `search`. The row can take more widgets in front.
    QLineEdit *addKeywordRow(const QString &caption, std::function<void()> search,
                             const QString &searchCaption = QStringLiteral("查询(F2)"),
                             const QString &boxName = QStringLiteral("tkey"),
                             const QString &buttonName = QStringLiteral("btnSearch"));
    QHBoxLayout *keywordRow() const { return m_keyRow; }
    bool hasSearch() const { return bool(m_search); }
    void search();

    // Rows above the keyword row (entry fields of small lists) and below the grid.
    QVBoxLayout *header() const { return m_header; }
    QVBoxLayout *belowGrid() const { return m_below; }

    // A button of the list's row; a menu caption repeats it in the grid menu.
    QPushButton *addButton(const QString &name, const QString &caption, std::function<void()> onClick,
                           const QString &menuCaption = QString());
    void addMenuSeparator();
    // A widget of another kind (a menu button) in the button row.
    void addToButtonRow(QWidget *widget);
    // Pushes the buttons added after it to the far side of the row.
    void addButtonStretch();

    // Opens the list through `open` and shows it; the opener is kept, so
    // reload() reads the same list again. False when it failed (shown); the
    // grid then keeps the list it had.
    bool show(Opener open);
    // Reads the list again and stands on the row whose field equals the
    // value (the row just saved); without a field the current row is kept
    // as near as the new rows allow.
    bool reload(const QString &field = QString(), const QVariant &value = QVariant());

    bool isEmpty() const;
    QVariant value(const QString &field) const;

    // The rows as filtered on screen under the given captions, numbered when
    // asked: title, heading line (empty: none), read in the print's progress
    // window (PrintPreparation::readRows); nothing when the print is not to
    // be made.
    std::optional<GridPrint> asPrint(PrintPreparation &reading, const QString &title, const QString &heading,
                                     const QStringList &captions, const QStringList &fields, bool numbered = false) const;
    // Previews asPrint() with the heading `dateCaption` + today.
    void printList(const QString &title, const QString &dateCaption, const QStringList &captions,
                   const QStringList &fields) const;
    // Save dialog and the grid as shown to .xlsx.
    void exportList();

private:
    QilanGrid *m_grid;
    QLineEdit *m_key = nullptr;
    QHBoxLayout *m_keyRow = nullptr;
    QVBoxLayout *m_layout;
    QVBoxLayout *m_header;
    QVBoxLayout *m_below;
    QHBoxLayout *m_buttons;
    ButtonPlace m_place;
    std::function<void()> m_search;
    Opener m_open;
};

// A window made of one list panel. F2 runs the panel's search when it has a
// keyword row; otherwise F2 keeps its program-wide meaning.
class ListForm : public QilanForm {
    Q_OBJECT
public:
    explicit ListForm(QWidget *parent = nullptr, const QString &gridName = QStringLiteral("cxGrid1"),
                      ListPanel::ButtonPlace place = ListPanel::ButtonsBelow);

    ListPanel *list() const { return m_list; }
    QilanGrid *grid() const;
    // Moves the list into `page` (a group box, a tab page) and shows `outer`
    // (the page itself, or the tab widget holding it) in its place.
    void placeListIn(QWidget *page, QWidget *outer);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ListPanel *m_list;
};
