#include <QtTest/QtTest>

#include "support/test_program.h"
#include "ui/frmMain.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsName() {
        trallis::test::TestProgram p;
        trallis::ui::frmMain w(p.sim());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w) || w.isVisible());
        QCOMPARE(w.objectName(), QString("frmMain"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
