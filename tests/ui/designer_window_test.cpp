#include <QtTest/QtTest>

#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "designer/scripted_prompts.h"
#include "shell/lab_load.h"
#include "support/test_program.h"
#include "ui/frmMain.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetdes.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using trallis::test::ScriptedPrompts;
using trallis::ui::frmMain;
using trallis::ui::frmnetdes;

namespace {

// Selects a palette leaf as a press on it does.
void select_leaf(frmnetdes& w, const QString& text) {
    const auto found = w.palette()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    w.palette()->setCurrentItem(found.first());
}

// A drop of the palette's item data at `at` on `target`, then the queued
// handling that follows the drag.
void drop_on(QWidget* target, QPoint at) {
    QMimeData data;
    data.setData("application/x-qabstractitemmodeldatalist", QByteArray("x"));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
}

}  // namespace

class DesignerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openedFromTheMainWindowAndDisabledWithTheSimulator() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        ScriptedPrompts prompts;
        frmMain main(p.sim(), dialogs);
        main.set_designer_prompts(&prompts);
        main.show();
        auto* entry = main.findChild<QAction*>("mnuopendes");
        main.mnuNetSim_Click();
        QVERIFY(!entry->isEnabled());
        main.simulator()->close();
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QVERIFY(main.designer() && main.designer()->isVisible());
        QVERIFY(!main.isVisible());
        frmnetdes& w = *main.designer();
        QCOMPARE(w.windowTitle(), QString("Network Designer"));
        QCOMPARE(w.palette()->topLevelItemCount(), 7);
        QCOMPARE(w.palette()->topLevelItem(3)->child(3)->text(0), QString("Gigabit Ethernet"));
        QCOMPARE(w.description_box()->toPlainText(),
                 QString("Please enter the description of the network here"));
        QVERIFY(p.sim().designer_open);
        QCOMPARE(trallis::load_lab(p.sim(), "any").message,
                 std::string("Close the Network Designer before loading a lab"));
        w.close();  // nothing designed: no question
        QVERIFY(prompts.questions.empty());
        QVERIFY(!p.sim().designer_open);
        entry->trigger();  // a second opening is a new window, open as well
        QVERIFY(p.sim().designer_open);
        main.designer()->close();
        QVERIFY(main.isVisible());
    }

    void dropsDialogsAndDescription() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts);
        w.show();
        select_leaf(w, "J2350");
        prompts.modules.push_back({"2-port T1 PIM"});
        prompts.addresses.push_back({{-1, "10.0.0.1", "255.255.255.0"}});
        drop_on(w.canvas(), QPoint(100, 100));
        QCOMPARE(prompts.proposals.size(), std::size_t(1));
        QCOMPARE(prompts.slot_notes.front(), std::string("J2350 has 3 PIM slots"));
        QCOMPARE(w.model().canvas().devices.size(), std::size_t(1));
        QCOMPARE(w.model().canvas().devices[0].host, std::string("R1"));
        // A group node is no item: its drop places nothing.
        w.palette()->setCurrentItem(w.palette()->topLevelItem(0));
        drop_on(w.canvas(), QPoint(300, 300));
        QCOMPARE(w.model().canvas().devices.size(), std::size_t(1));
        // Beyond the design area.
        drop_on(w.frame()->viewport(), QPoint(2, 2));
        QVERIFY(!prompts.messages.empty());
        QCOMPARE(prompts.messages.back(), std::string("you are trying to draw beyond design area"));
        // The first click empties the placeholder; typing reaches the model.
        QTest::mouseClick(w.description_box()->viewport(), Qt::LeftButton);
        QCOMPARE(w.description_box()->toPlainText(), QString());
        QTest::keyClicks(w.description_box(), "Lab one");
        QCOMPARE(w.model().description(), std::string("Lab one"));
    }

    void scrollBarsFollowTheFrame() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts);
        w.show();
        w.resize(500, 400);
        QCoreApplication::processEvents();
        QVERIFY(w.frame()->verticalScrollBar()->isVisible());
        QVERIFY(w.frame()->horizontalScrollBar()->isVisible());
        w.resize(1000, 800);
        QCoreApplication::processEvents();
        QVERIFY(!w.frame()->verticalScrollBar()->isVisible());
        QVERIFY(!w.frame()->horizontalScrollBar()->isVisible());
    }

    void threeExitAnswers() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts);
        w.show();
        select_leaf(w, "PC");
        drop_on(w.canvas(), QPoint(100, 100));
        prompts.answers = {trallis::designer::Answer::cancel};
        w.findChild<QPushButton*>("cmdexit")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(prompts.questions.back(), std::string("Do you want to save the network"));
        const QString file = QString::fromStdString((p.folder() / "user" / "pc").string());
        prompts.answers = {trallis::designer::Answer::yes};
        prompts.files = {file.toStdString()};
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(QFile::exists(file + ".dgm"));
        QCOMPARE(settings.section("frmnetdes").isEmpty(), false);

        frmnetdes again(p.sim(), prompts);
        again.show();
        select_leaf(again, "PC");
        drop_on(again.canvas(), QPoint(100, 100));
        prompts.answers = {trallis::designer::Answer::no};
        again.close();
        QVERIFY(!again.isVisible());
        QCOMPARE(p.db().query_one("SELECT COUNT(*) FROM hostnames")->integer(0), 0);
    }
};

QTEST_MAIN(DesignerWindowTest)
#include "designer_window_test.moc"
