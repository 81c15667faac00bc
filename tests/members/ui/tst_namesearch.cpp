/*
 * Checks that a name with awkward characters, typed into the search box of a list, brings up
 * exactly the one record saved under it. Before the test runs, each name is saved as a goods item,
 * a customer, a supplier and a member. The test then opens the four lists together and passes
 * every name through one helper that types, searches and reads back a column. The index in the
 * list of names links it all: it gives the goods code and the member card that the result is
 * compared with.
 */
#include "../memberfixture.h"
#include "core/session.h"
#include "openwindow.h"
#include "testmain.h"
#include "widgethelpers.h"
#include "core/textutil.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "masterdata/partnerregister.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/spxxgl.h"
#include "members/memberservice.h"
#include "members/ui/hygl.h"
#include "typing.h"

#include <QLineEdit>

using namespace memberfixture;

// Names holding the characters the safe-text change touches or keeps, each
// saved through its register as a typed name is, then typed into the search
// box of its list as it reads: the list must show that one row.
namespace {

const QStringList Names{"O'Neil配件", "五折%件", "他说\"好\"", "星*号件", "0710-5550000", "东风(襄阳)", "1+1配件", "甲/乙件"};

// The index is appended as one digit, so 0 gives 99000000 and 7 gives 99000007; an index of 10 or
// more would make the code nine digits long.
QString goodsCode(int i) { return QStringLiteral("9900000%1").arg(i); }

}

class TestNameSearch : public MemberFixture {
    Q_OBJECT

    // Types the name into the box and runs the search; the grid's rows as
    // the values of `field`.
    static QStringList found(QLineEdit *box, const std::function<void()> &search, QilanGrid *grid, const QString &field,
                             const QString &name)
    {
        box->clear();
        typeText(box, name);
        // The box may refuse or change characters. Returning what it took as the only row makes
        // the caller's comparison fail with that text, instead of with an unexplained row
        // mismatch.
        if (box->text() != name)
            return {QStringLiteral("box took only: ") + box->text()};
        // The goods list is passed an empty function, so its rows have to follow the typing alone;
        // the other lists need their search() called.
        if (search)
            search();
        QStringList values;
        for (int r = 0; r < grid->rowCount(); ++r)
            values << grid->value(r, field).toString();
        return values;
    }

private slots:
    void init()
    {
        openMembers();
        editSession().operatorName = QStringLiteral("admin");
        editSession().operatorRole = QStringLiteral("100001");
        GoodsClass::Node cls;
        QVERIFY(GoodsClass::find(GoodsClass::create(1, QStringLiteral("查找")).cid, &cls));
        for (int i = 0; i < Names.size(); ++i) {
            Goods::Record g;
            g.code = goodsCode(i);
            g.name = Names.at(i);
            g.classCid = cls.cid;
            g.classSn = cls.sn;
            g.className = cls.name;
            g.unit = QStringLiteral("个");
            QVERIFY2(Goods::addGoods(g, false).ok, qPrintable(Names.at(i)));
            PartnerInput p;
            p.name = Names.at(i);
            QVERIFY(PartnerRegister::add(PartnerKind::Customer, p).ok);
            QVERIFY(PartnerRegister::add(PartnerKind::Supplier, p).ok);
            Members::MemberData m;
            m.card = QStringLiteral("N%1").arg(i);
            m.name = Names.at(i);
            m.levelSn = m.cardTypeSn = QStringLiteral("100002");
            m.sex = QStringLiteral("男");
            m.birthday = QStringLiteral("1990-05-01");
            m.joined = QStringLiteral("2024-03-15");
            const auto added = Members::MemberService::add(m, Members::MemberPayment::exact(Money()), Money(), context());
            QVERIFY2(added.ok, qPrintable(added.error));
        }
    }
    void cleanup() { closeMembers(); }

    void storedNamesAreFoundAsTyped()
    {
        // The other lists are built for this test and shown beside the member list.
        Windows::Opening<TF_Spxxgl> goods(nullptr);
        goods->show();
        Windows::Opening<TF_Khgl> customers(nullptr);
        customers->show();
        Windows::Opening<TF_Ghsgl> suppliers(nullptr);
        suppliers->show();
        QVERIFY(whileOpen<TF_Hygl>([&](TF_Hygl *members) {
            for (int i = 0; i < Names.size(); ++i) {
                const QString &name = Names.at(i);
                // The partner lists show the name itself, so they are compared with its stored
                // form, which may differ from the typed one. Goods and members are compared by
                // code and card and need no such step.
                const QString stored = storedText(name);
                QCOMPARE(found(goods->tkey, {}, goods->cxGridView, "g_sn", name), QStringList{goodsCode(i)});
                QCOMPARE(found(customers->list()->keyBox(), [&] { customers->list()->search(); }, customers->grid(), "kh_name", name),
                         QStringList{stored});
                QCOMPARE(found(suppliers->list()->keyBox(), [&] { suppliers->list()->search(); }, suppliers->grid(), "ghs_name", name),
                         QStringList{stored});
                QCOMPARE(found(members->list()->keyBox(), [&] { members->list()->search(); }, members->grid(), "hy_bh", name),
                         QStringList{QStringLiteral("N%1").arg(i)});
            }
        }));
    }
};

QILAN_TEST_MAIN(TestNameSearch)
#include "tst_namesearch.moc"
