/*
 * Tests goods from code and barcode through saving, stock, pasting, deleting, lists, price tags,
 * named prices and pictures. Each test starts from a new account set with a two-level class tree
 * and a clock frozen in March 2024, so generated codes and month rows are predictable. Most tests
 * build a valid record, save it with Goods::addGoods and read the tables directly. Because the
 * first goods of the test class gets code 30000001, many later statements use that code as a
 * literal.
 */
#include "core/querymodel.h"
#include "testmain.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "masterdata/goodsprice.h"
#include "members/memberquery.h"
#include "platform/apppaths.h"
#include "platform/clock.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestGoods : public QObject {
    Q_OBJECT
    std::unique_ptr<TempAccountSet> m_set;
    // Node number of the class 刹车, set anew by init; goods made by record() belong to it.
    int m_cls = 0;

    // Returns a record that addGoods accepts. The code is the next free one at the time of the
    // call, so a record has to be saved before the next is built, or both carry the same code.
    Goods::Record record(const QString &name, const QString &opening = "0", const QString &price = "10")
    {
        GoodsClass::Node n;
        GoodsClass::find(m_cls, &n);
        Goods::Record r;
        r.classCid = n.cid;
        r.classSn = n.sn;
        r.className = n.name;
        r.code = Goods::nextCode(n.cid);
        r.name = name;
        r.unit = "件";
        r.purchasePrice = Money::fromString(price);
        r.salePrice = Money::fromString(u"15.5");
        r.openingStock = Money::fromString(opening);
        r.warehouseSn = "100001";
        return r;
    }

private slots:
    void init()
    {
        m_set = std::make_unique<TempAccountSet>();
        QVERIFY(m_set->ok());
        // The month summary is keyed by year and month, so a fixed date makes 2024-03 the expected
        // key.
        Clock::freezeAt(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        const int top = GoodsClass::create(1, "配件").cid;
        m_cls = GoodsClass::create(top, "刹车").cid; // node 3
    }
    void cleanup()
    {
        m_set.reset();
        // The source is process-wide, so it is cleared here to keep the frozen time from
        // outlasting the test.
        Clock::setSource({});
    }

    void automaticCodesFollowTheClassNode()
    {
        // The code is the node number followed by a seven-digit counter: node 3 and 1 give
        // 30000001.
        QCOMPARE(Goods::nextCode(m_cls), QString("30000001"));
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        QCOMPARE(Goods::nextCode(m_cls), QString("30000002"));
        QCOMPARE(Goods::nextCode(1), QString()); // the root gives no code
        // The goods row also stores the code of its class, which is not the node number used in
        // the goods code.
        QCOMPARE(scalar("select gc_sn from jxc_goods where g_sn='30000001'"), QString("1000100"));
        QCOMPARE(scalar("select g_sj from jxc_goods where g_sn='30000001'"), QString("15.5"));
        // Saving also writes the goods to jxc_goodstmp, the statement the failure test later
        // breaks.
        QCOMPARE(scalar("select g_name from jxc_goodstmp"), QString("刹车片"));
    }

    void barcodeMethods_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("barcode");
        // The blanks around the code show that it is trimmed before use.
        QTest::newRow("method 0: the code") << "0" << " 30000001 " << "30000001";
        // Node "3" in front of "30000001" gives "330000001".
        QTest::newRow("method 1: node then code") << "1" << "30000001" << "330000001";
        QTest::newRow("other method keeps it") << "2" << "30000001" << "old";
        // A blank code leaves the old barcode even under method 0, which would otherwise empty it.
        QTest::newRow("empty code keeps it") << "0" << "  " << "old";
    }
    void barcodeMethods()
    {
        QFETCH(QString, method);
        QFETCH(QString, code);
        QFETCH(QString, barcode);
        QCOMPARE(Goods::barcodeFor(method, "3", code, "old"), barcode);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each row names the field to spoil; the test below turns that name into a changed record.
        QTest::newRow("class") << "class" << "类别名称必须填写！";
        QTest::newRow("code") << "code" << "商品编号必须填写！";
        QTest::newRow("name") << "name" << "商品名称必须填写！";
        QTest::newRow("unit") << "unit" << "商品单位必须填写！";
        QTest::newRow("commission") << "commission" << "提成数据不能为负数！";
        QTest::newRow("same name") << "dupname" << "商品名称已经存在，请重新输入！";
        QTest::newRow("same code") << "dupcode" << "商品编号已经存在，请重新输入！";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        // This goods takes 30000001, so the record built next has 30000002 and clashes only where
        // a row makes it clash.
        QVERIFY(Goods::addGoods(record("机油")).ok);
        Goods::Record r = record("刹车片");
        // Several cases spoil a later check's field too, so the message proves the order: with
        // class and code both blank, the class is reported.
        if (field == "class") { r.className = " "; r.code.clear(); }
        if (field == "code") { r.code = " "; r.name.clear(); }
        if (field == "name") { r.name = " "; r.unit.clear(); }
        if (field == "unit") r.unit.clear();
        // The duplicate name shows that commission is checked before uniqueness.
        if (field == "commission") { r.commissionKind = 1; r.commission = Money::fromInt(-1); r.name = "机油"; }
        // Name and code both clash here and the name wins. The blanks show that it is trimmed
        // before the comparison.
        if (field == "dupname") { r.name = " 机油 "; r.code = "30000001"; }
        if (field == "dupcode") r.code = "30000001";
        const Documents::PostingOutcome o = Goods::addGoods(r);
        QVERIFY(!o.ok);
        QCOMPARE(o.error, message);
        // Code 00000000 is left out of the count, so 1 means 机油 alone and the refused goods added
        // nothing.
        QCOMPARE(scalar("select count(*) from jxc_goods where g_sn<>'00000000'"), QString("1"));
    }

    void sameNameAcceptedOnModify()
    {
        QVERIFY(Goods::addGoods(record("机油")).ok);
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        Goods::Record r;
        QVERIFY(Goods::loadByCode("30000002", &r));
        // Add refuses a name already in use, but modify takes it, so two goods may end up with one
        // name.
        r.name = "机油";
        r.code = "99999999"; // the code box only feeds the barcode; the code stays
        QVERIFY(Goods::modifyGoods(r).ok);
        QCOMPARE(scalar("select count(*) from jxc_goods where g_name='机油'"), QString("2"));
        QCOMPARE(scalar("select count(*) from jxc_goods where g_sn='30000002'"), QString("1"));
    }

    // Opening stock in a month whose summary rows do not exist yet: the rows
    // are made from the stock before it, so the quantity is counted once.
    void openingStockCountedOnceInTheMonth_data()
    {
        QTest::addColumn<bool>("monthRowsExist");
        QTest::newRow("month rows missing") << false;
        QTest::newRow("month rows present") << true;
    }
    void openingStockCountedOnceInTheMonth()
    {
        QFETCH(bool, monthRowsExist);
        // Stock held before the new goods: 4 pieces at 2.5, worth 10.
        dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (4,2.5,0,'X','100001')");
        // The summary row repeats the 4 pieces and the value of 10, so both data rows must end
        // with the same totals.
        if (monthRowsExist)
            dm().execSql("insert into jxc_kcjs (js_rq,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb,ck_sn) "
                         "values ('2024-03',4,10,0,0,0,0,0,0,'100001')");
        // Three pieces at 12.5 add 37.5 to the value of the stock.
        QVERIFY(Goods::addGoods(record("刹车片", "3", "12.5")).ok);
        QCOMPARE(scalar("select kc_sl||'/'||kc_cbj from jxc_kcsp where g_sn='30000001' and ck_sn='100001'"), QString("3.0/12.5"));
        QCOMPARE(scalar("select g_kc from jxc_goods where g_sn='30000001'"), QString("3"));
        QCOMPARE(scalar("select count(*) from jxc_kcjs where js_rq='2024-03'"), QString("1"));
        // 4 + 3 = 7. If the missing row were made after the new stock was written and the opening
        // quantity then added, it would come to 10.
        QCOMPARE(scalar("select js_sl from jxc_kcjs where js_rq='2024-03'"), QString("7"));
        // 10 + 37.5 = 47.5; the incoming columns below hold the new part only, 3 and 37.5.
        QCOMPARE(scalar("select js_zje from jxc_kcjs where js_rq='2024-03'"), QString("47.5"));
        QCOMPARE(scalar("select js_cgsl from jxc_kcjs where js_rq='2024-03'"), QString("3"));
        QCOMPARE(scalar("select js_cgje from jxc_kcjs where js_rq='2024-03'"), QString("37.5"));
    }

    void noOpeningStockWritesNoStockRow()
    {
        // Asking is needed only when there is opening stock at a price of zero; with no stock a
        // zero price passes without a question.
        QVERIFY(!Goods::needsZeroPriceConfirmation(record("a", "0", "0")));
        QVERIFY(Goods::needsZeroPriceConfirmation(record("a", "2", "0")));
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        QCOMPARE(scalar("select count(*) from jxc_kcsp"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_kcjs"), QString("0"));
    }

    void failedSaveLeavesNothing()
    {
        dm().execSql("drop table jxc_goodstmp"); // the last statement of the save fails
        // Opening stock of 3 makes the save write stock and month rows as well, so the checks
        // below cover the rollback of those too.
        const Documents::PostingOutcome o = Goods::addGoods(record("刹车片", "3"));
        QVERIFY(!o.ok);
        QVERIFY(!o.error.isEmpty());
        QCOMPARE(scalar("select count(*) from jxc_goods where g_sn='30000001'"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_kcsp"), QString("0"));
        QCOMPARE(scalar("select count(*) from jxc_kcjs"), QString("0"));
    }

    void deleteRefusedAfterBusiness_data()
    {
        QTest::addColumn<QString>("business");
        QTest::newRow("none") << "";
        // The mere presence of a stock row blocks the delete, even with nothing in stock.
        QTest::newRow("stock row of quantity 0") << "insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,0,0,'30000001','100001')";
        QTest::newRow("purchase line") << "insert into jxc_jhsp (g_sn) values ('30000001')";
        QTest::newRow("sales line") << "insert into jxc_lsxssp (g_sn) values ('30000001')";
    }
    void deleteRefusedAfterBusiness()
    {
        QFETCH(QString, business);
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        if (!business.isEmpty())
            dm().execSql(business);
        const Documents::PostingOutcome o = Goods::remove("30000001");
        // A goods without business is deleted, and any of the other rows must leave it in place.
        QCOMPARE(o.ok, business.isEmpty());
        if (!o.ok)
            QCOMPARE(o.error, QString("该商品已发生过业务，不能删除！"));
        QCOMPARE(scalar("select count(*) from jxc_goods where g_sn='30000001'"), business.isEmpty() ? QString("0") : QString("1"));
    }

    void pasteStartsFromTheCopy()
    {
        QVERIFY(Goods::addGoods(record("刹车片", "5")).ok);
        const qint64 id = scalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
        dm().execSql("update jxc_goods set g_sj=null where id=?", {id}); // as an import may leave it
        Goods::Record r;
        QVERIFY(Goods::copyForPaste(id, &r));
        // The copy gets the next free code of the class, not the code of its original.
        QCOMPARE(r.code, QString("30000002"));
        QCOMPARE(r.openingStock, Money::fromInt(5));
        // A null sale price is read as zero.
        QVERIFY(r.salePrice.isZero());
        QCOMPARE(r.className, QString("刹车"));
        // The name is copied unchanged, so saving without a new one runs into the rule for
        // duplicate names.
        QCOMPARE(Goods::addGoods(r).error, QString("商品名称已经存在，请重新输入！"));
        r.name = "刹车片二";
        r.warehouseSn = "100001"; // chosen in the dialog
        QVERIFY(Goods::addGoods(r).ok);
        // The copied opening stock is posted again for the new goods: 5 + 5 = 10.
        QCOMPARE(scalar("select sum(kc_sl) from jxc_kcsp"), QString("10"));
    }

    void mnemonicAndDisable()
    {
        QVERIFY(Goods::addGoods(record("Brake pad")).ok);
        const qint64 id = scalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
        QVERIFY(Goods::setMnemonic(id, " sc'p ").ok);
        // The mnemonic is trimmed, put in upper case, and its apostrophe becomes U+2018.
        QCOMPARE(scalar("select g_jm from jxc_goods where id=?", {id}), QString("SC\u2018P"));
        Goods::Record r;
        QVERIFY(Goods::load(id, &r));
        QVERIFY(Goods::modifyGoods(r).ok); // a modify puts the initials back
        // The initials are worked out from the name again, which overwrites a mnemonic set by
        // hand: "Brake pad" gives BRAKEPAD.
        QCOMPARE(scalar("select g_jm from jxc_goods where id=?", {id}), QString("BRAKEPAD"));
        QVERIFY(Goods::setDisabled(id, true).ok);
        // The flag is stored as the text True, so SQL that compares it with a number has to allow
        // for that.
        QCOMPARE(scalar("select g_jy from jxc_goods where id=?", {id}), QString("True"));
    }

    void codeLockedByPurchaseLine()
    {
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        QVERIFY(!Goods::codeLocked("30000001"));
        // One purchase line is enough to lock the code.
        dm().execSql("insert into jxc_jhsp (g_sn) values ('30000001')");
        QVERIFY(Goods::codeLocked("30000001"));
    }

    // The goods lists read their whole on a worker as the goods alone, their
    // classes joined in memory: the rows, columns and values of the
    // statement that joins them, a goods of a class that is gone left out,
    // a class code in the other letter case matched (the codes compare
    // case-blind), and a class renamed seen at the next read.
    void listsReadWholeAsTheirStatement_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("goods in use") << 0;
        QTest::newRow("every goods") << 1;
        QTest::newRow("price adjustment") << 2;
    }
    void listsReadWholeAsTheirStatement()
    {
        QFETCH(int, list);
        // Opens the list chosen by the data row. Both reads below go through it, so they differ
        // only in whether a transaction is open.
        const auto open = [list](QueryModel &m) {
            if (list == 2)
                Members::MemberLists::openGoodsWithClass(m);
            else
                Goods::openList(m, list == 1);
        };
        // A second class whose code is set to letters below, since only letters can show matching
        // across upper and lower case.
        const int letters = GoodsClass::create(1, "字母类").cid;
        {
            Transaction t;
            dm().execSql("update jxc_goodsclass set gc_sn='AB01' where gc_cid=?", {letters});
            const QString cls = scalar("select gc_sn from jxc_goodsclass where gc_cid=?", {m_cls});
            // Every third goods goes to the lettered class, 86 in all, with AB01 for even and ab01
            // for odd numbers. Every seventh is disabled, 37 in all, so the list of goods in use
            // has 223 of these before two more lose their class.
            for (int i = 1; i <= 260; ++i)
                dm().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sj,gc_cid,gc_sn,dw_name,g_jy) "
                             "values (?,?,?,?,?,?,'件',?)",
                             {QString::number(50000000 + i), QStringLiteral("商品%1").arg(i), QStringLiteral("SP%1").arg(i),
                              i * 1.25, i % 3 ? m_cls : letters,
                              i % 3 ? cls : (i % 2 ? QStringLiteral("ab01") : QStringLiteral("AB01")), i % 7 == 0 ? 1 : 0});
            // No class has code XX99, so these two must be missing from both reads.
            dm().execSql("update jxc_goods set gc_sn='XX99' where g_sn in ('50000010','50000011')");
            t.commit();
        }
        // The second round renames the class first; a class name remembered from the first read
        // would then show up.
        for (const QString &name : {QStringLiteral("字母类"), QStringLiteral("字母类改")}) {
            if (name != QStringLiteral("字母类"))
                QVERIFY(GoodsClass::rename(letters, name).ok);
            QueryModel whole;
            open(whole);
            QVERIFY(!whole.isComplete()); // the rest comes from the worker
            // Rows and errors of the rest are final only after this wait, so nothing is compared
            // before it.
            whole.waitComplete();
            QCOMPARE(whole.restError(), QString());
            QueryModel joined;
            {
                Transaction t; // read at once, by the statement
                open(joined);
                QVERIFY(joined.isComplete());
            }
            // Guards against comparing two short or empty lists. Goods in use leave 223 - 2 = 221
            // rows.
            QVERIFY(joined.rowCount() > 200);
            QCOMPARE(whole.rowCount(), joined.rowCount());
            QCOMPARE(whole.result().fields, joined.result().fields);
            for (int r = 0; r < joined.rowCount(); ++r)
                for (int c = 0; c < joined.columnCount(); ++c) {
                    // Type and null state are compared as well, because QVariant can call values
                    // of different numeric types equal.
                    const QVariant g = whole.result().value(r, c), w = joined.result().value(r, c);
                    QVERIFY2(g.typeId() == w.typeId() && g.isNull() == w.isNull() && g == w,
                             qPrintable(QStringLiteral("row %1 column %2: %3 / %4").arg(r).arg(c).arg(g.toString(),
                                                                                                     w.toString())));
                }
            int named = 0, gone = 0;
            for (int r = 0; r < whole.rowCount(); ++r) {
                named += whole.value(r, "gc_name").toString() == name;
                gone += whole.value(r, "gc_sn").toString() == QStringLiteral("XX99");
            }
            // In the list of goods in use, 12 of the 86 lettered goods are disabled, which leaves
            // 74 with the current class name.
            QVERIFY(named > 50);
            QCOMPARE(gone, 0);
        }
    }

    void priceTagsOfOneGoodsOrOfAll()
    {
        QVERIFY(Goods::addGoods(record("刹车片")).ok);
        QVERIFY(Goods::addGoods(record("刹车盘")).ok);
        m_set->dm().execSql("update jxc_goods set g_sj=null where g_name='刹车盘'"); // as an import leaves it
        QueryModel tags;
        // Id 0 asks for the tags of all goods; another id limits them to that goods.
        Goods::openPriceTags(tags, "麒澜车行", 0);
        QCOMPARE(tags.rowCount(), 2);
        QCOMPARE(tags.value(0, "g_sj").toString(), QString("15.5"));
        // A missing price must print as 0, not as an empty field.
        QCOMPARE(tags.value(1, "g_sj").toString(), QString("0"));
        QCOMPARE(tags.value(1, "company").toString(), QString("麒澜车行"));
        QCOMPARE(tags.value(1, "gc_name").toString(), QString("刹车"));
        // The same model is opened again, and the single row shows that the earlier result is
        // replaced.
        Goods::openPriceTags(tags, "麒澜车行", scalar("select id from jxc_goods where g_name='刹车盘'").toLongLong());
        QCOMPARE(tags.rowCount(), 1);
        QCOMPARE(tags.value(0, "g_name").toString(), QString("刹车盘"));
    }

    void namedPricesMadeOnce()
    {
        QCOMPARE(GoodsPrice::ensureNamedPrices("30000001").error, QString());
        // The second call must find the five names and add none.
        QCOMPARE(GoodsPrice::ensureNamedPrices("30000001").error, QString());
        // group_concat follows the order of its input, so the inner select sorts by id to make the
        // text predictable.
        QCOMPARE(scalar("select group_concat(gp_name||'='||gp_price,',') from (select * from jxc_goodsprice order by id)"),
                 QString("售价1=0.0,售价2=0.0,售价3=0.0,售价4=0.0,售价5=0.0"));
        const qint64 id = scalar("select id from jxc_goodsprice where gp_name='售价2'").toLongLong();
        QCOMPARE(GoodsPrice::update(id, " 批发价 ", Money::fromString(u"88.8")).error, QString());
        QCOMPARE(scalar("select gp_price from jxc_goodsprice where gp_name='批发价'"), QString("88.8"));
        QCOMPARE(GoodsPrice::ensureNamedPrices("30000002").error, QString());
        // Five prices for each of the two goods; renaming one did not bring a sixth.
        QCOMPARE(scalar("select count(*) from jxc_goodsprice"), QString("10"));
    }

    void pictureCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("safe");
        // The code becomes a file name, so characters that could change the folder, drive or
        // extension are refused, while letters of any script, digits, dash and underscore pass.
        QTest::newRow("digits") << "30000001" << true;
        QTest::newRow("letters and dash") << "AB-12_x" << true;
        QTest::newRow("chinese") << "刹车01" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "c:x" << false;
        QTest::newRow("dot") << "a.b" << false;
    }
    void pictureCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, safe);
        QCOMPARE(GoodsPicture::isSafeCode(code), safe);
        // path() gives an empty string for a refused code, so the two results have to agree.
        QCOMPARE(GoodsPicture::path(code).isEmpty(), !safe);
    }

    void pictureFolderMadeWhenMissing()
    {
        // Makes sure that the folder found later was made by copyJpeg.
        QVERIFY(!QDir(AppPaths::pictureDir()).exists());
        const QString src = QDir(m_set->home()).filePath("src.jpg");
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes start with FF D8, the marker that opens a JPEG file; the rest is filler.
        f.write("\xFF\xD8jpegdata");
        f.close();
        QVERIFY(GoodsPicture::copyJpeg(src, "30000001").ok);
        QVERIFY(GoodsPicture::exists("30000001"));
        QVERIFY(QFile::exists(AppPaths::pictureDir() + "/30000001.jpg"));
        // The source is a file that was just copied, so only the code "../evil" can be the reason
        // for the refusal.
        const Documents::PostingOutcome evil = GoodsPicture::copyJpeg(src, "../evil");
        QVERIFY(!evil.ok);
        QVERIFY(!evil.error.isEmpty());
        QVERIFY(GoodsPicture::remove("30000001").ok);
        QVERIFY(!GoodsPicture::exists("30000001"));
        QVERIFY(GoodsPicture::remove("30000001").ok); // nothing to delete is fine
    }

    // A converted picture's bytes replace the picture; none, or a source
    // that is not there, is refused and the picture kept.
    void pictureReplacedOnlyByWhatWasWritten()
    {
        // Reads the picture from disk at each call. A file that cannot be opened gives empty
        // bytes, which never equal the expected content.
        const auto stored = [] {
            QFile f(GoodsPicture::path("30000002"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The literal is split because "f" is a hex digit: written in one piece, the escape \xD8
        // would swallow it.
        QVERIFY(GoodsPicture::writeJpeg("\xFF\xD8" "first", "30000002").ok);
        QCOMPARE(stored(), QByteArray("\xFF\xD8" "first"));
        const Documents::PostingOutcome none = GoodsPicture::writeJpeg(QByteArray(), "30000002");
        QVERIFY(!none.ok);
        QCOMPARE(none.error, QStringLiteral("照片保存失败！"));
        // The old picture must survive the refusal byte for byte, so the empty data may not have
        // truncated it.
        QCOMPARE(stored(), QByteArray("\xFF\xD8" "first"));
        // No .part file may stay beside the picture after a refused write.
        QVERIFY(!QFile::exists(GoodsPicture::path("30000002") + ".part"));
        // A goods without a picture: a missing source is not the picture itself.
        const QString gone = QDir(m_set->home()).filePath("gone.jpg");
        // The first code has a picture and the second has none, so a missing source is tried both
        // with something to keep and with nothing.
        for (const char *code : {"30000002", "30000003"}) {
            const Documents::PostingOutcome missing = GoodsPicture::copyJpeg(gone, code);
            QVERIFY2(!missing.ok, code);
            QCOMPARE(missing.error, QStringLiteral("照片保存失败！"));
        }
        QCOMPARE(stored(), QByteArray("\xFF\xD8" "first"));
        // The failed copy must not leave a file behind, or the goods would seem to have a picture.
        QVERIFY(!GoodsPicture::exists("30000003"));
    }
};

QILAN_TEST_GUILESS_MAIN(TestGoods)
#include "tst_goods.moc"
#include "core/datamodule.h"
