/*
 * Declares the settings window, which keeps lists of levels, card types, special goods and gifts
 * beside points and card options. The public handlers add, modify, delete, save or search, the
 * private builders lay out the pages, and the reload methods refresh the lists. Levels and card
 * types can be reloaded with a code, while special goods and gifts reload without one.
 */
#pragma once
#include "ui/qilanform.h"
#include "ui/windowentry.h"

// Forward declarations are enough because the header uses these types only through pointers and
// references; code that calls into them needs their own headers.
class ClassTree;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QilanGrid;
class QSqlRecord;
class QueryModel;

// "会员卡设置": member levels and card types, the points and card settings,
// special goods, gift goods and the gifts given.
class TF_Hyksz : public QilanForm {
    Q_OBJECT
public:
    explicit TF_Hyksz(QWidget *parent = nullptr);
    static void open(QWidget *parent) { Windows::run<TF_Hyksz>(parent); }
    void FormActivate() override;

    QTabWidget *cxPage, *cxPage2;
    QWidget *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab11, *cxTab12;
    // levels and card types
    QilanGrid *cxGridView, *cxGrid1View;
    QPushButton *btnAdd2, *btnModi2, *btnDele2, *btnExit2, *btnAdd1, *btnModi1, *btnDele1;
    // points and card settings
    QComboBox *comJfgz, *comICK;
    QLineEdit *tmfje, *tjsrjf, *tjsrjl, *tdbjf;
    QDateEdit *tdate1, *tdate2;
    QCheckBox *chkYelj, *chkHysk, *chkQchy, *chkXgxf, *chkIck;
    QPushButton *btnSave1, *btnSave2, *btnKxsz;
    // special goods
    QLineEdit *tname, *tKey;
    QFrame *RzPanel_Class;
    ClassTree *DBTreeView;
    QPushButton *btnOK, *btnQuit;
    QilanGrid *cxGridGoods1View, *cxGrid2View;
    QPushButton *btnAdd, *btnModi, *btnDele;
    // gifts
    QLineEdit *tKey3;
    QilanGrid *cxGrid3View, *cxGrid4View;
    QPushButton *btnZpAdd, *btnZpModi, *btnZpDele;
    // gift query
    QDateEdit *tdate11, *tdate12;
    QToolButton *btnMenu;
    QLineEdit *tKey4;
    QPushButton *btnSearch1;
    QilanGrid *cxGrid5View;

    void addLevel();
    void modifyLevel();
    void deleteLevel();
    void addCardType();
    void modifyCardType();
    void deleteCardType();
    void savePoints();
    void saveCardOptions();
    // The special goods and gift dialogs each have a static open taking a parent, a goods row and
    // a class flag, which is the signature markGoods expects. A change to that signature has to be
    // made in all four dialogs and in markGoods together.
    void addSpecial();
    void modifySpecial();
    void deleteSpecial();
    void addGift();
    void modifyGift();
    void deleteGift();
    void searchGifts();

protected:
    // Deliberately does nothing: the window has several separate saves, so a general confirm has
    // no single one to run.
    void confirm() override {}
    // Qt calls this only for objects on which the form was installed as event filter; returning
    // true keeps the event from the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLevelsPage();
    QWidget *buildPointsPage();
    void buildPointRulesTab();
    void buildCardOptionsTab();
    QGroupBox *buildSpecialGoods(QWidget *page);
    void buildClassPanel(QWidget *page);
    QWidget *buildGiftsPage();
    QWidget *buildQueryPage();
    void pageChanged(int index);
    void loadSettings();
    void reloadLevels(const QString &sn = QString());
    void reloadCardTypes(const QString &sn = QString());
    void reloadSpecial();
    void reloadGifts();
    void chooseClass();
    void filterSpecialCandidates();
    // Shows a goods dialog on the current row of the list; true when it saved.
    bool markGoods(bool (*open)(QWidget *, const QSqlRecord &, bool), QilanGrid *list);

    QueryModel *m_levels, *m_cards, *m_goods1, *m_special, *m_goodsC, *m_gifts, *m_given;
    QString m_classSn;
};
