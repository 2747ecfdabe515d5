/*
 * Exercises the main window frmMain through Qt Test. Each slot first builds its own
 * PrivateSettings, TestProgram and ScriptedDialogs, so stored placement and scripted answers start
 * empty for that test. The window is driven through child widgets and actions found by object
 * name. The checks cover menu texts, status bar tips, the "frmMain" settings section and the
 * simulator window the menus open. Answers are queued in dialogs.answers before the action that
 * asks, and dialogs.shown records each box for later checks.
 */
#include <QtTest/QtTest>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "cli/simulator_session.h"
#include "support/test_program.h"
#include "ui/frmMain.h"
#include "ui/console_widget.h"
#include "ui/frmRoutSim.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using trallis::ui::frmMain;

namespace {

// Both lookups return null when no child carries the name, so a misspelt name crashes the
// dereferencing test rather than failing a comparison.
QAction* entry(frmMain& w, const char* name) { return w.findChild<QAction*>(name); }
QMenu* menu(frmMain& w, const char* name) { return w.findChild<QMenu*>(name); }
// Text of the status bar label that carries the tip of the highlighted menu entry.
QString panel1(frmMain& w) { return w.findChild<QLabel*>("Panel1")->text(); }
// The left banner picture of a simulator window.
QImage banner(trallis::ui::frmRoutSim& sim) {
    // Converted to an image so that two banners can be compared pixel by pixel with operator!= and
    // QCOMPARE.
    return sim.findChild<QLabel*>("Picture1")->pixmap().toImage();
}

// The buttons that the Router Simulator opens disabled and the Network Simulator opens enabled;
// cmdExit is usable in both.
const char* const kFiveButtons[] = {"cmdLoadConfig", "cmdNwDgm", "cmdSaveConfig", "cmdViewLabs",
                                    "cmdopenexport"};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsName() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        w.show();
        // The isVisible alternative lets the check pass on platforms that never report the window
        // as exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w) || w.isVisible());
        QCOMPARE(w.objectName(), QString("frmMain"));
    }

    void menusInOrderWithTheHiddenExampleLabs() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        QStringList titles;
        // Top-level titles come from the menu bar's own actions, in the order they were added.
        for (QAction* a : w.menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, (QStringList{"&Simulator", "&Network designer", "&Manuals", "&Help"}));
        QStringList sim;
        // Hidden actions are skipped and separators are written as "-", so the list matches what a
        // user sees. mnuExLabs is checked separately below because it exists but is hidden.
        for (QAction* a : menu(w, "mnuRSim")->actions())
            if (a->isVisible()) sim << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(sim, (QStringList{"&Network Simulator", "&Router Simulator", "-", "E&xit"}));
        QVERIFY(!entry(w, "mnuExLabs")->isVisible());
        QCOMPARE(entry(w, "mnuopendes")->text(), QString("Open Network Designer"));
        QCOMPARE(entry(w, "mnunetess")->text(), QString("Networking Essentials"));
        QCOMPARE(entry(w, "mnujunos")->text(), QString("Lab Exercises"));
        QCOMPARE(entry(w, "mnucont")->text(), QString("&Contents"));
        QCOMPARE(entry(w, "mnudisc")->text(), QString("&Disclaimer"));
        QCOMPARE(entry(w, "mnuabout")->text(), QString("&About"));
    }

    void menuTipsFollowTheHighlight() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The status bar starts hidden and is only shown while a menu is open.
        QVERIFY(!w.statusBar()->isVisible());

        // Opening "&Help" shows the status bar with an empty tip; the arrow
        // keys move the highlight and the tip follows it.
        QMenu* help = menu(w, "mnuhelp");
        // Setting the active action opens the menu without a click; QTRY_VERIFY waits for the
        // popup to appear.
        w.menuBar()->setActiveAction(help->menuAction());
        QTRY_VERIFY(help->isVisible());
        QVERIFY(w.statusBar()->isVisible());
        QCOMPARE(panel1(w), QString());
        // Each Down moves the highlight one entry, so three presses walk Contents, Disclaimer and
        // About in order.
        QTest::keyClick(help, Qt::Key_Down);
        QTRY_COMPARE(panel1(w), QString("Contents"));
        QTest::keyClick(help, Qt::Key_Down);
        QCOMPARE(panel1(w), QString("Disclaimer"));
        QTest::keyClick(help, Qt::Key_Down);
        QCOMPARE(panel1(w), QString("Displays the about window"));

        // Resting the mouse on an entry.
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
        QCOMPARE(panel1(w), QString());
        QMenu* sim = menu(w, "mnuRSim");
        w.menuBar()->setActiveAction(sim->menuAction());
        QTRY_VERIFY(sim->isVisible());
        // The pointer goes to the centre of the entry's rectangle inside the popup, which gives a
        // hover without a click.
        QTest::mouseMove(sim, sim->actionGeometry(entry(w, "mnuRoutSim")).center());
        QTRY_COMPARE(panel1(w),
                     QString("Opens Router Simulator window, where in you can practice commands "
                             "using a single router interface. Useful for beginners."));
        // Onto the separator: no entry is highlighted, the menu stays open.
        QTest::mouseMove(sim, sim->actionGeometry(entry(w, "mnuEx")).center());
        QTRY_COMPARE(panel1(w), QString());
        QVERIFY(sim->isVisible());
        QTest::mouseMove(sim, sim->actionGeometry(entry(w, "mnuExit")).center());
        QTRY_COMPARE(panel1(w), QString("Exits the application"));
        // Hiding the menu directly, not with Escape, still clears the tip at once.
        sim->hide();
        QCOMPARE(panel1(w), QString());

        // A mouse move over the window hides the status bar again.
        QTest::mouseMove(w.centralWidget(), QPoint(30, 30));
        // Two different positions make sure at least one event is a real change of position over
        // the central widget.
        QTest::mouseMove(w.centralWidget(), QPoint(40, 40));
        QTRY_VERIFY(!w.statusBar()->isVisible());
    }

    void exitAsksAndNoKeepsTheWindowButSavesItsPlace() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // One false answer is queued for the exit question. The window must stay open, yet its
        // place is already written, with Max=0 for a normal window.
        dialogs.answers = {false};
        entry(w, "mnuExit")->trigger();
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].kind, QString("question"));
        QCOMPARE(dialogs.shown[0].text, QString("Do you want to exit?"));
        QCOMPARE(dialogs.shown[0].title, QString("Exit"));
        QVERIFY(w.isVisible());
        QVERIFY(settings.section("frmMain").contains("Max=0"));

        // With true queued, close() asks the same question again, which is why two boxes are
        // recorded in all.
        dialogs.answers = {true};
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QCOMPARE(dialogs.shown.size(), size_t(2));
    }

    void placementNormalMaximisedAndMinimised() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        {
            // First start: the designed place and size; closing saves all five.
            frmMain w(p.sim(), dialogs);
            QCOMPARE(w.size(), QSize(792, 522));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.move(80, 60);
            w.resize(666, 466);
            dialogs.answers = {true};
            QVERIFY(w.close());
            // Stored values are pixels times 15: Left 80*15=1200, Top 60*15=900, Width
            // 666*15=9990, Height 466*15=6990. The keys come back sorted.
            QCOMPARE(settings.section("frmMain"),
                     (QStringList{"Height=6990", "Left=1200", "Max=0", "Top=900", "Width=9990"}));
        }
        {
            frmMain w(p.sim(), dialogs);
            QCOMPARE(w.pos(), QPoint(80, 60));
            QCOMPARE(w.size(), QSize(666, 466));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // main_window_state reports "2" for a maximised window, the value that is written as
            // Max.
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            QCOMPARE(w.main_window_state(), QString("2"));
            dialogs.answers = {true};
            QVERIFY(w.close());
            // Only "Max" changes; the sizes of the last normal close stay.
            QCOMPARE(settings.section("frmMain"),
                     (QStringList{"Height=6990", "Left=1200", "Max=2", "Top=900", "Width=9990"}));
        }
        {
            frmMain w(p.sim(), dialogs);
            // A stored Max of 2 makes the constructor set the maximised state before the window is
            // shown.
            QVERIFY(w.windowState() & Qt::WindowMaximized);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.isMaximized());
            // Closing while minimised keeps Max=2 and the normal sizes, as the comparison below
            // shows.
            w.showMinimized();
            QVERIFY(w.isMinimized());
            dialogs.answers = {true};
            QVERIFY(w.close());
            QCOMPARE(settings.section("frmMain"),
                     (QStringList{"Height=6990", "Left=1200", "Max=2", "Top=900", "Width=9990"}));
        }
        // "Max" = "1" is never written; such a section leaves the designed place.
        settings.write("frmMain", "Max", "1");
        // The other four keys still hold 1200, 900, 9990 and 6990, yet they are not applied.
        frmMain w(p.sim(), dialogs);
        QCOMPARE(w.size(), QSize(792, 522));
        QVERIFY(!(w.windowState() & Qt::WindowMaximized));
    }

    void theTopSeparatorIsThreeWideOnEveryStart() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        // First start, then a stored normal place of another size, then maximised.
        const std::vector<std::pair<QString, QString>> starts = {
            {}, {"Width", "15000"}, {"Max", "2"}};
        // An empty key leaves the settings as the previous start wrote them; none exist on the
        // first start. Otherwise all four place keys are written, then one key is overridden.
        for (const auto& [key, value] : starts) {
            if (!key.isEmpty()) {
                // Keys starting with W or H get 9000 (600 px); Left and Top get 600 (40 px).
                for (const char* k : {"Left", "Top", "Width", "Height"})
                    settings.write("frmMain", k, k[0] == 'W' || k[0] == 'H' ? "9000" : "600");
                settings.write("frmMain", "Max", "0");
                settings.write("frmMain", key, value);
            }
            frmMain w(p.sim(), dialogs);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QWidget* line = w.findChild<QWidget*>("Line1");
            // The separator's height is awaited because layout settles after showing. It must sit
            // at the top and span the central widget within 8 px.
            QTRY_COMPARE(line->height(), 3);
            QCOMPARE(line->y(), 0);
            QVERIFY2(qAbs(line->width() - w.centralWidget()->width()) <= 8,
                     qPrintable(QString("%1 / %2").arg(line->width()).arg(w.centralWidget()->width())));
            dialogs.answers = {true};
            w.close();
        }
    }

    void placementOffTheScreenIsBroughtBack() {
        trallis::test::PrivateSettings settings;
        // This Left value does not fit a 32-bit int, and Top is far above the screen. Width 9000
        // and Height 6000 must still give 600 by 400 pixels.
        settings.write("frmMain", "Left", "99999999999");
        settings.write("frmMain", "Top", "-40000");
        settings.write("frmMain", "Width", "9000");
        settings.write("frmMain", "Height", "6000");
        settings.write("frmMain", "Max", "0");
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        const QRect screen = w.screen()->availableGeometry();
        QCOMPARE(w.size(), QSize(600, 400));
        // The whole rectangle, not only its corner, must lie inside the available area.
        QVERIFY(screen.contains(QRect(w.pos(), w.size())));
    }

    void simulatorVariants() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        frmMain w(p.sim(), dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Opening a simulator hides the main window; w.simulator() returns the window now open.
        entry(w, "mnuRoutSim")->trigger();
        auto* sim = w.simulator();
        QVERIFY(sim);
        QVERIFY(sim->isVisible());
        QVERIFY(!w.isVisible());
        QCOMPARE(sim->windowTitle(), QString("Router Simulator"));
        // The new window takes the keys, with no window manager to give them.
        QTRY_VERIFY(sim->console()->hasFocus());
        const QImage router_banner = banner(*sim);
        // QVERIFY2 passes the button name as the failure message, so a failure names its button.
        for (const char* name : kFiveButtons) QVERIFY2(!sim->button(name)->isEnabled(), name);
        QVERIFY(sim->button("cmdExit")->isEnabled());

        // The exit button hides the simulator and shows the main window again.
        sim->button("cmdExit")->click();
        QVERIFY(!sim->isVisible());
        QVERIFY(w.isVisible());

        entry(w, "mnuNetSim")->trigger();
        sim = w.simulator();
        QVERIFY(sim->isVisible());
        QVERIFY(!w.isVisible());
        QCOMPARE(sim->windowTitle(), QString("Network Simulator"));
        // The banner names the variant that is open.
        QVERIFY(banner(*sim) != router_banner);
        // Setting the title to "Router Simulator" makes the banner equal the Router one, so the
        // picture follows the window title. The title is restored before the checks go on.
        sim->setWindowTitle("Router Simulator");
        QCOMPARE(banner(*sim), router_banner);
        sim->setWindowTitle("Network Simulator");
        for (const char* name : kFiveButtons) QVERIFY2(sim->button(name)->isEnabled(), name);
        sim->close();
        QVERIFY(w.isVisible());

        // A Router Simulator closed while a ping runs: the next window is new,
        // every button enabled.
        entry(w, "mnuRoutSim")->trigger();
        // The state a running ping leaves: ping buttons disabled, ping_running set and one tick
        // counted.
        trallis::disable_ping_buttons(p.sim());
        p.sim().progress.ping_running = true;
        p.sim().progress.timer_ticks = 1;
        w.simulator()->close();
        // This opening must clear ping_running and enable every button, even though the ping never
        // ended.
        entry(w, "mnuNetSim")->trigger();
        sim = w.simulator();
        for (const char* name : kFiveButtons) QVERIFY2(sim->button(name)->isEnabled(), name);
        QVERIFY(!p.sim().progress.ping_running);
        sim->close();
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
