/*
 * Covers adding, changing, copying and deleting customers and suppliers, with the opening balance
 * as the central theme. add() stores the partner and, for an amount other than zero, one opening
 * voucher in jxc_khfk or jxc_ghsfk. From then on the partner is locked, so modify() keeps its name
 * and balance and changes the rest. Supplier balances are stored with the opposite sign to the
 * amount typed in, customer balances with the same sign, which is why many checks read the tables
 * directly as well as through load(). init() fixes clock and operator, since both end up in the
 * voucher.
 */
#include "masterdata/partnerregister.h"
#include "testmain.h"

#include "core/session.h"
#include "faultinject.h"
#include "partner_fixture.h"
#include "platform/clock.h"


class TestPartnerRegister : public MasterDataTest {
    Q_OBJECT

    int count(const QString &sql, const Params &p = {}) { return scalar(sql, p).toInt(); }

    // Builds the smallest usable partner. An opening of 0 is the default, so tests that do not
    // deal with balances create no voucher and leave the partner unlocked.
    static PartnerInput input(const QString &name, const QString &opening = QStringLiteral("0"))
    {
        PartnerInput in;
        in.name = name;
        in.contact = QStringLiteral("张三");
        in.opening = Money::fromString(opening);
        return in;
    }

private slots:
    void init()
    {
        QVERIFY(openSet());
        // Voucher numbers contain the date, as in GF120914010001 for 14 September 2012, so exact
        // numbers can be asserted only with a fixed day.
        Clock::freezeAt(QDateTime(QDate(2012, 9, 14), QTime(10, 0)));
        // The operator name is saved in the voucher and checked there as a_name.
        editSession().operatorName = QStringLiteral("admin");
    }
    void cleanup()
    {
        m_set.reset();
        // Removes the fixed time again, so that it does not outlast the test.
        Clock::setSource({});
    }

    void supplierOpeningPayableIsStoredNegatedWithOneVoucher()
    {
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("华东配件"), QStringLiteral("200")));
        QVERIFY2(r.ok, qPrintable(r.error));
        // A new account set already holds supplier 100001, so the first one added gets the next
        // code.
        QCOMPARE(r.number, QStringLiteral("100002"));
        // A payable of 200 is kept twice: as -200 in ghs_lwje, the running balance, and as 200 in
        // ghs_lwje2, the figure shown to the user.
        QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {r.number}), QStringLiteral("-200"));
        QCOMPARE(scalar("select ghs_lwje2 from jxc_ghsxx where ghs_sn=?", {r.number}), QStringLiteral("200"));
        QCOMPARE(count("select count(*) from jxc_ghsfk where ghs_sn=?", {r.number}), 1);
        // No condition on the supplier is needed, because the account set is new and the count
        // above has shown the one voucher.
        QSqlQuery q = m_set->dm().openSelect("select gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,a_name,u_sn from jxc_ghsfk");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("GF120914010001"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("2012-09-14"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("期初应付"));
        // The voucher carries the same negative sign as the supplier's balance, and the paid
        // amount gf_je stays 0: an opening entry moves no money.
        QCOMPARE(q.value(3).toDouble(), -200.0);
        QCOMPARE(q.value(4).toDouble(), 0.0);
        QCOMPARE(q.value(5).toString(), QStringLiteral("admin"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("100001"));
    }

    void customerOpeningReceivableSigns_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("voucher");
        // A customer's balance keeps the sign typed in and the voucher takes the opposite one, so
        // 150 owed gives a balance of 150 and a voucher of -150.
        QTest::newRow("customer owes") << "150" << "150" << "-150";
        QTest::newRow("business owes") << "-50.5" << "-50.5" << "50.5";
    }
    void customerOpeningReceivableSigns()
    {
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QFETCH(QString, voucher);
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral("长城汽配"), amount));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(scalar("select kh_lwje from jxc_khxx where kh_sn=?", {r.number}), balance);
        // Text and paid amount are part of the condition, so the count is 1 only if the single row
        // is an opening voucher without a payment.
        QCOMPARE(scalar("select count(*) from jxc_khfk where kh_sn=? and kf_fkfs='期初应收' and kf_je=0", {r.number}), QStringLiteral("1"));
        QCOMPARE(scalar("select kf_fkje from jxc_khfk where kh_sn=?", {r.number}), voucher);
        QCOMPARE(scalar("select kf_sn from jxc_khfk where kh_sn=?", {r.number}), QStringLiteral("KF120914010001"));
    }

    void zeroOpeningWritesNoVoucherAndStaysOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("customer") << int(PartnerKind::Customer);
        QTest::newRow("supplier") << int(PartnerKind::Supplier);
    }
    void zeroOpeningWritesNoVoucherAndStaysOpen()
    {
        QFETCH(int, kind);
        const auto k = PartnerKind(kind);
        const Documents::PostingOutcome r = PartnerRegister::add(k, input(QStringLiteral("零期初")));
        QVERIFY(r.ok);
        // Adding up both voucher tables lets one statement serve customers and suppliers, and
        // would also catch a voucher written to the wrong table.
        QCOMPARE(count("select (select count(*) from jxc_khfk)+(select count(*) from jxc_ghsfk)"), 0);
        QVERIFY(!PartnerRegister::load(k, r.number).locked);
        // Entering the amount later writes the voucher and locks the partner.
        PartnerInput later = input(QStringLiteral("零期初"), QStringLiteral("80"));
        QVERIFY(PartnerRegister::modify(k, r.number, later).ok);
        QCOMPARE(count("select (select count(*) from jxc_khfk)+(select count(*) from jxc_ghsfk)"), 1);
        const PartnerRecord rec = PartnerRegister::load(k, r.number);
        QVERIFY(rec.locked);
        // load() returns the amount as it was typed for both kinds, so the supplier's stored sign
        // does not reach the caller.
        QCOMPARE(rec.values.opening, Money::fromInt(80));
    }

    void lockedPartnerKeepsNameAndBalance()
    {
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral("老客户"), QStringLiteral("150")));
        QVERIFY(r.ok);
        // Name and amount differ from the stored ones. modify() does not refuse the call: it
        // reports success, drops these two values and saves the rest.
        PartnerInput change = input(QStringLiteral("新名字"), QStringLiteral("999"));
        change.telephone = QStringLiteral("0571-1234");
        change.zoneName = QStringLiteral("省会地区");
        QVERIFY(PartnerRegister::modify(PartnerKind::Customer, r.number, change).ok);
        const PartnerRecord rec = PartnerRegister::load(PartnerKind::Customer, r.number);
        QCOMPARE(rec.values.name, QStringLiteral("老客户"));
        QCOMPARE(rec.values.opening, Money::fromInt(150));
        QCOMPARE(rec.values.zoneName, QStringLiteral("省会地区"));
        // Still one voucher: the ignored 999 must neither add a second nor rewrite the first.
        QCOMPARE(count("select count(*) from jxc_khfk"), 1);

        // A supplier locked only by a purchase keeps both balance columns.
        const Documents::PostingOutcome s = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("供A")));
        // This supplier has no opening voucher, so the receipt alone has to cause the lock. The
        // balance is then set by hand to a value no opening amount would explain.
        exec("insert into jxc_jhd (j_sn,ghs_sn) values ('CJ1',?)", {s.number});
        exec("update jxc_ghsxx set ghs_lwje=-300 where ghs_sn=?", {s.number});
        QVERIFY(PartnerRegister::modify(PartnerKind::Supplier, s.number, input(QStringLiteral("供B"), QStringLiteral("5"))).ok);
        QCOMPARE(scalar("select ghs_name from jxc_ghsxx where ghs_sn=?", {s.number}), QStringLiteral("供A"));
        // Had the 5 been accepted, the balance would now be -5 and the debt of 300 from business
        // would be lost.
        QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {s.number}), QStringLiteral("-300"));
        QCOMPARE(count("select count(*) from jxc_ghsfk"), 0);
    }

    void duplicateNamesAreRefused()
    {
        // The comma is part of the name and must not split it into two.
        QVERIFY(PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral("甲,乙"))).ok);
        // Blanks at both ends are cut before comparing, so this counts as the same name.
        const Documents::PostingOutcome again = PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral(" 甲,乙 ")));
        QVERIFY(!again.ok);
        QCOMPARE(again.error, QStringLiteral("客户已经存在！"));
        const Documents::PostingOutcome supplier = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("普通供货商")));
        QCOMPARE(supplier.error, QStringLiteral("供货商已经存在！"));
        QCOMPARE(PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("  "))).error, QStringLiteral("供货商名称必须填写！"));
        // The built-in customer and the one added above; the refused attempt left no row.
        QCOMPARE(count("select count(*) from jxc_khxx"), 2);
    }

    void longOpeningNoteIsRefusedBeforeAnythingIsWritten()
    {
        // The opening voucher takes over the note and has room for 200 characters, so 255 are
        // refused when an amount is given.
        PartnerInput in = input(QStringLiteral("备注长"), QStringLiteral("10"));
        in.note = QString(255, QChar(0x5907));
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Customer, in);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("200")));
        // Looking for the partner proves that the length is checked in time, with no customer left
        // without a voucher.
        QCOMPARE(count("select count(*) from jxc_khxx where kh_name=?", {in.name}), 0);
        // Without an opening amount the long note is kept whole.
        in.opening = Money();
        QVERIFY(PartnerRegister::add(PartnerKind::Customer, in).ok);
        QCOMPARE(scalar("select length(kh_note) from jxc_khxx where kh_name=?", {in.name}), QStringLiteral("255"));
    }

    void aFailingVoucherLeavesNoPartnerBehind()
    {
        // Without its table the voucher can't be written, while the customer row itself could be.
        // Both belong together, so the customer must not remain.
        exec("drop table jxc_khfk");
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral("半截"), QStringLiteral("10")));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(count("select count(*) from jxc_khxx where kh_name='半截'"), 0);
    }

    // The opening voucher is saved in one posting with its supplier: a
    // failing voucher row, new or the one a removed supplier left behind
    // rewritten, leaves neither the supplier nor a changed voucher.
    void aFailingSupplierOpeningLeavesNothing_data()
    {
        QTest::addColumn<bool>("leftBehind");
        QTest::newRow("new voucher") << false;
        QTest::newRow("rewritten voucher") << true;
    }
    void aFailingSupplierOpeningLeavesNothing()
    {
        QFETCH(bool, leftBehind);
        // Deleting a supplier leaves its opening voucher in jxc_ghsfk. The next supplier gets the
        // freed code and so meets that old row, which makes add() update it where it would
        // normally insert.
        if (leftBehind)
            QVERIFY(PartnerRegister::remove(PartnerKind::Supplier,
                                            PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("旧供"), QStringLiteral("30"))).number)
                        .ok);
        // Number, amount and date of all vouchers in one text: empty in the first case, the row
        // left behind in the second. The comparison at the end needs no distinction between them.
        const QString vouchers = scalar("select group_concat(gf_sn||':'||gf_fkje||':'||gf_fkrq) from jxc_ghsfk");
        {
            // The statement made to fail must be the one add() will use, update for a leftover row
            // and insert otherwise. The inner block ends the failure before the tables are read.
            FailingStatement boom(m_set->dm(), QStringLiteral("jxc_ghsfk"), leftBehind ? QStringLiteral("update") : QStringLiteral("insert"));
            const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("新供"), QStringLiteral("70")));
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QStringLiteral("boom")), qPrintable(r.error));
        }
        QCOMPARE(count("select count(*) from jxc_ghsxx where ghs_name='新供'"), 0);
        // Had only the supplier been undone, the leftover voucher would now show -70 in place of
        // -30.
        QCOMPARE(scalar("select group_concat(gf_sn||':'||gf_fkje||':'||gf_fkrq) from jxc_ghsfk"), vouchers);
    }

    void supplierNoteIsCutButVoucherKeepsItWhole()
    {
        PartnerInput in = input(QStringLiteral("长备注供"), QStringLiteral("1"));
        // 100 characters lie between the two limits: over the 64 kept with the supplier, under the
        // 200 the voucher accepts. The supplier's copy is shortened without an error.
        in.note = QString(100, QLatin1Char('n'));
        const Documents::PostingOutcome r = PartnerRegister::add(PartnerKind::Supplier, in);
        QVERIFY(r.ok);
        QCOMPARE(scalar("select length(ghs_note) from jxc_ghsxx where ghs_sn=?", {r.number}), QStringLiteral("64"));
        QCOMPARE(scalar("select length(gf_note) from jxc_ghsfk where ghs_sn=?", {r.number}), QStringLiteral("100"));
    }

    void reusedSupplierCodeRewritesTheLeftBehindOpeningRow()
    {
        const Documents::PostingOutcome first = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("旧供"), QStringLiteral("30")));
        QVERIFY(PartnerRegister::remove(PartnerKind::Supplier, first.number).ok);
        const Documents::PostingOutcome second = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("新供"), QStringLiteral("70")));
        // The deleted supplier held the highest code, so the next one receives it again.
        QCOMPARE(second.number, first.number);
        // One row and not two: otherwise the new supplier would carry its predecessor's 30 besides
        // its own 70.
        QCOMPARE(count("select count(*) from jxc_ghsfk where ghs_sn=?", {second.number}), 1);
        QCOMPARE(scalar("select gf_fkje from jxc_ghsfk where ghs_sn=?", {second.number}), QStringLiteral("-70"));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("business"); // statement recording business for code ?, or ""
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<QString>("refusal");
        const int c = int(PartnerKind::Customer), s = int(PartnerKind::Supplier);
        QTest::newRow("customer with a sale") << c << "insert into jxc_lsxsd (kh_sn) values (?)" << false << "该客户已发生过业务，不能删除！";
        QTest::newRow("customer with a counter sale") << c << "insert into jxc_posxsd (kh_sn) values (?)" << false << "该客户已发生过业务，不能删除！";
        // Only sales and counter sales block a customer, and only receipts block a supplier.
        // Returns and vouchers alone do not, and an empty refusal means that the deletion goes
        // through.
        QTest::newRow("customer with only a return") << c << "insert into jxc_xsthd (kh_sn) values (?)" << false << "";
        QTest::newRow("customer with only a voucher") << c << "insert into jxc_khfk (kh_sn) values (?)" << false << "";
        QTest::newRow("built-in customer") << c << "" << true << "该客户为系统内置客户，不能删除！";
        QTest::newRow("supplier with a receipt") << s << "insert into jxc_jhd (ghs_sn) values (?)" << false << "该供货商已发生过业务，不能删除！";
        QTest::newRow("supplier with only a return") << s << "insert into jxc_thd (ghs_sn) values (?)" << false << "";
        QTest::newRow("supplier with only a payment") << s << "insert into jxc_ghsfk (ghs_sn) values (?)" << false << "";
        QTest::newRow("built-in supplier") << s << "" << true << "该供货商为系统内置供货商，不能删除！";
    }
    void deleteRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, business);
        QFETCH(bool, builtin);
        QFETCH(QString, refusal);
        const auto k = PartnerKind(kind);
        // 100001 is the built-in partner of either kind; the other rows delete one they have just
        // added.
        QString code = QStringLiteral("100001");
        if (!builtin)
            code = PartnerRegister::add(k, input(QStringLiteral("待删"))).number;
        if (!business.isEmpty())
            exec(business, {code});
        const Documents::PostingOutcome r = PartnerRegister::remove(k, code);
        // The expected message decides all three checks: with an empty one the call succeeds and
        // the partner is gone, otherwise it fails and the partner is still found.
        QCOMPARE(r.error, refusal);
        QCOMPARE(r.ok, refusal.isEmpty());
        QCOMPARE(PartnerRegister::load(k, code).found, !r.ok);
    }

    // A member's sale, counter sale and payment under the customer's code
    // are the member's business: the customer stays free to change and to go.
    void memberBusinessUnderTheCodeIsNotTheCustomers()
    {
        const QString code = PartnerRegister::add(PartnerKind::Customer, input(QStringLiteral("同号客户"))).number;
        // The same code goes into kh_sn and hy_sn. A filled hy_sn marks the row as a member's, so
        // a search by kh_sn alone would charge it to the customer.
        for (const char *table : {"jxc_lsxsd", "jxc_posxsd", "jxc_khfk"})
            exec(QStringLiteral("insert into %1 (kh_sn,hy_sn) values (?,?)").arg(QLatin1String(table)), {code, code});
        QVERIFY(!PartnerRegister::hasBusiness(PartnerKind::Customer, code));
        QVERIFY(!PartnerRegister::load(PartnerKind::Customer, code).locked);
        QCOMPARE(PartnerRegister::deleteRefusal(PartnerKind::Customer, code), QString());
        // The same kind of row without a member code does count, which shows that the table is
        // looked at and only member rows are left out.
        exec(QStringLiteral("insert into jxc_lsxsd (kh_sn) values (?)"), {code});
        QVERIFY(PartnerRegister::hasBusiness(PartnerKind::Customer, code));
        QCOMPARE(PartnerRegister::deleteRefusal(PartnerKind::Customer, code), QString("该客户已发生过业务，不能删除！"));
    }

    void defaultFlagStaysOnOneRow()
    {
        PartnerInput in = input(QStringLiteral("默认甲"));
        in.isDefault = true;
        const QString a = PartnerRegister::add(PartnerKind::Customer, in).number;
        in.name = QStringLiteral("默认乙");
        const QString b = PartnerRegister::add(PartnerKind::Customer, in).number;
        // Joining the codes of all flagged rows checks two things at once: a second default would
        // appear as a longer text, a wrong one as another code.
        QCOMPARE(scalar("select group_concat(kh_sn) from jxc_khxx where kh_default<>0"), b);
        PartnerInput back = input(QStringLiteral("默认甲"));
        back.isDefault = true;
        QVERIFY(PartnerRegister::modify(PartnerKind::Customer, a, back).ok);
        QCOMPARE(scalar("select group_concat(kh_sn) from jxc_khxx where kh_default<>0"), a);
        // Saving with the box clear touches no other row.
        QVERIFY(PartnerRegister::modify(PartnerKind::Customer, b, input(QStringLiteral("默认乙"))).ok);
        QCOMPARE(scalar("select group_concat(kh_sn) from jxc_khxx where kh_default<>0"), a);
    }

    void copySupplierToCustomerOnce()
    {
        PartnerInput in = input(QStringLiteral("两用商行"), QStringLiteral("500"));
        // Amount and default flag are set on purpose, because the copy must leave both out while
        // it takes name, contact, type and region.
        in.typeName = QStringLiteral("A级供货商");
        in.zoneName = QStringLiteral("地市区域");
        in.isDefault = true;
        const QString supplier = PartnerRegister::add(PartnerKind::Supplier, in).number;
        const Documents::PostingOutcome copied = PartnerRegister::copyFrom(PartnerKind::Customer, supplier);
        QVERIFY2(copied.ok, qPrintable(copied.error));
        const PartnerRecord rec = PartnerRegister::load(PartnerKind::Customer, copied.number);
        QCOMPARE(rec.values.name, in.name);
        QCOMPARE(rec.values.contact, in.contact);
        QCOMPARE(rec.values.typeName, QStringLiteral("A级供货商"));
        QCOMPARE(rec.values.zoneName, QStringLiteral("地市区域"));
        QVERIFY(rec.values.opening.isZero());
        QVERIFY(!rec.values.isDefault);
        QVERIFY(!rec.locked);
        QCOMPARE(count("select count(*) from jxc_khfk"), 0);
        // The copy only reads its source: the supplier still has its own balance.
        QCOMPARE(scalar("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {supplier}), QStringLiteral("-500"));

        // The first copy now holds the name, so the usual check for duplicate names stops a second
        // one.
        const Documents::PostingOutcome again = PartnerRegister::copyFrom(PartnerKind::Customer, supplier);
        QVERIFY(!again.ok);
        QCOMPARE(again.error, QStringLiteral("客户已经存在！"));
        QCOMPARE(count("select count(*) from jxc_khxx where kh_name=?", {in.name}), 1);

        // The other direction, from the built-in customer. Its code 100001 is taken among
        // suppliers, so the copy is looked up by the number returned.
        const Documents::PostingOutcome back = PartnerRegister::copyFrom(PartnerKind::Supplier, QStringLiteral("100001"));
        QVERIFY(back.ok);
        QCOMPARE(scalar("select ghs_name from jxc_ghsxx where ghs_sn=?", {back.number}), QStringLiteral("普通客户"));
        QCOMPARE(scalar("select ghs_lwje2 from jxc_ghsxx where ghs_sn=?", {back.number}), QStringLiteral("0"));
    }

    void typesInUseCannotBeDeleted()
    {
        // An empty code asks for a new type; the number returned is the code it was given.
        const Documents::PostingOutcome t = PartnerRegister::saveType(PartnerKind::Supplier, QString(), QStringLiteral("D级供货商"), true);
        QVERIFY(t.ok);
        QCOMPARE(t.number, QStringLiteral("100004"));
        // Saving a type as default clears the flag on the others, as it does for partners.
        QCOMPARE(scalar("select group_concat(gt_sn) from jxc_ghstype where gt_default<>0"), t.number);
        PartnerInput in = input(QStringLiteral("用类型的"));
        // Partners refer to their type by name, so a matching name is enough for the type to count
        // as in use.
        in.typeName = QStringLiteral("D级供货商");
        QVERIFY(PartnerRegister::add(PartnerKind::Supplier, in).ok);
        QCOMPARE(PartnerRegister::removeType(PartnerKind::Supplier, t.number).error, QStringLiteral("该类型供货商在使用，不能删除！"));
        QVERIFY(PartnerRegister::removeType(PartnerKind::Customer, QStringLiteral("100003")).ok);
        QCOMPARE(PartnerRegister::saveType(PartnerKind::Customer, QString(), QStringLiteral(" "), false).error, QStringLiteral("客户类型名称必须填写！"));
    }

    void pickersOfferOnlyPartnersInUse()
    {
        const QString kept = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("在用"))).number;
        const QString forbidden = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("停用"))).number;
        QVERIFY(PartnerRegister::setForbidden(PartnerKind::Supplier, forbidden, true).ok);
        QueryModel all, inUse;
        PartnerRegister::openList(all, PartnerKind::Supplier);
        PartnerRegister::openInUse(inUse, PartnerKind::Supplier);
        // The full list still has the forbidden supplier, because it must be possible to find and
        // release it there. Only the list for choosing leaves it out.
        QCOMPARE(columnOf(all, "ghs_sn"), QStringLiteral("100001,%1,%2").arg(kept, forbidden));
        QCOMPARE(columnOf(inUse, "ghs_sn"), QStringLiteral("100001,%1").arg(kept));
        // The same model is opened again for the other kind and must then hold customer columns
        // and rows only.
        PartnerRegister::openInUse(inUse, PartnerKind::Customer);
        QCOMPARE(columnOf(inUse, "kh_sn"), QStringLiteral("100001"));
    }

    void supplierShownAmountFollowsBalance()
    {
        const QString code = PartnerRegister::add(PartnerKind::Supplier, input(QStringLiteral("同步"), QStringLiteral("10"))).number;
        // Changes the balance directly, as business after the opening would, so that the 10 typed
        // in is out of date.
        exec("update jxc_ghsxx set ghs_lwje=-75 where ghs_sn=?", {code});
        // The amount is derived from the balance with its sign turned, -75 giving 75, and
        // ghs_lwje2 has to agree with it.
        QCOMPARE(PartnerRegister::load(PartnerKind::Supplier, code).values.opening, Money::fromInt(75));
        QCOMPARE(scalar("select ghs_lwje2 from jxc_ghsxx where ghs_sn=?", {code}), QStringLiteral("75"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestPartnerRegister)
#include "tst_partnerregister.moc"
#include "core/datamodule.h"
