#pragma once
// The tests of one folder of tests/ build into one program (tests_<folder>);
// each test class registers itself with QILAN_TEST_MAIN (a QApplication, as
// QTEST_MAIN gives a widget test) or QILAN_TEST_GUILESS_MAIN (a
// QCoreApplication) in place of QtTest's main macros. The program's main()
// (runner/main.cpp) runs the one test named first on its command line, in a
// process of its own, and passes the rest to QtTest:
//   build/tests/tests_core tst_codes -v2 parseCode
// A test is named by its file (tst_codes) or its class (TestCodes).

#include <QtTest>

namespace QilanTest {

using Run = int (*)(int argc, char **argv);

struct Registered
{
    QString file; // the source's name without its folder and suffix
    QString className;
    Run run;
};

bool add(const char *sourceFile, const char *className, Run run);
const QList<Registered> &registered();

} // namespace QilanTest

// What QtTest's main macro does for one test, as a function run by name.
#define QILAN_TEST_MAIN_WRAPPER(TestObject, ...) \
    static int qilanRun##TestObject(int argc, char *argv[]) \
    { \
        TESTLIB_SELFCOVERAGE_START(#TestObject) \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    [[maybe_unused]] static const bool qilanAdded##TestObject = \
        QilanTest::add(__FILE__, #TestObject, qilanRun##TestObject);

#define QILAN_TEST_MAIN(TestObject) QILAN_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define QILAN_TEST_GUILESS_MAIN(TestObject) \
    QILAN_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
