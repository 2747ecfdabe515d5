/*
 * Drives the simulator window frmRoutSim with real key and mouse events and checks it against the
 * engine behind it. Each slot builds a Fixture whose log, settings, program, scripted dialogs and
 * resizer outlive the window built from them. Most slots then open the window and press Enter to
 * reach the first prompt. The console box's text, read by shown, is compared with the engine's
 * buffer, read by engine_text, so every edit, paste and command is seen in both. Buttons, tip
 * boxes, timers and stored placement are reached by object name or through the window's accessors.
 */
#include <QtTest/QtTest>

#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "shell/resizer.h"
#include "simulation/simulation.h"
#include "support/test_program.h"
#include "ui/console_widget.h"
#include "ui/frmRoutSim.h"
#include "ui/session_log.h"
#include "ui/tip_boxes.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using trallis::ui::frmRoutSim;

namespace {

// The order matches the tip boxes: the button at index i shows box i + 1, as
// tipBoxesFollowTheMouse checks.
const char* const kTipButtons[] = {"cmdopenexport", "cmdSaveConfig", "cmdLoadConfig",
                                   "cmdNwDgm",      "cmdViewLabs",   "cmdExit"};

// What the console box shows, line breaks as LF.
QString shown(frmRoutSim& w) { return w.console()->plain_text(); }

QString engine_text(trallis::Simulation& sim) {
    // The engine keeps its text as bytes with CRLF breaks. Reading it as Latin-1 and turning CRLF
    // into LF makes it comparable with shown.
    return QString::fromLatin1(sim.console.str()).replace("\r\n", "\n");
}

// The first line is indented by 10 spaces and the second by 34, with one LF between them.
const QString kWelcome =
    QString(10, ' ') +
    "The router simulator is a software-based tool provided for learning purpose.\n" +
    QString(34, ' ') + "Press \"Enter\" to start";

QList<int> visible_tips(frmRoutSim& w) {
    QList<int> out;
    for (int i = 0; i < trallis::ui::TipBoxes::kCount; ++i)
        if (w.tips()->box(i)->isVisible()) out << i + 1;
    return out;
}

// The warnings of the logging category "trallis.session" that `action`
// leaves; every other message goes where it went before.
QStringList session_warnings(const std::function<void()>& action) {
    // A Qt message handler is a plain function pointer, so the lambda cannot capture. The list and
    // the previous handler are reached through these statics instead, which makes nested calls
    // unsupported.
    static QStringList* caught = nullptr;
    static QtMessageHandler before = nullptr;
    QStringList warnings;
    caught = &warnings;
    before = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Only warnings of this category are caught. Everything else, including other
            // categories' warnings, goes to the handler installed before.
            if (type == QtWarningMsg && qstrcmp(context.category, "trallis.session") == 0)
                caught->append(text);
            else if (before)
                before(type, context, text);
        });
    action();
    // The previous handler is put back before the caught list is returned.
    qInstallMessageHandler(before);
    return warnings;
}

// Shows the window and presses Enter on its welcome text, which leaves the
// first prompt; false when the window does not come up.
bool open_at_prompt(frmRoutSim& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    // Enter on the welcome text prints the first prompt instead of running a command.
    QTest::keyClick(w.console(), Qt::Key_Return);
    return true;
}

// Members are built in declaration order and destroyed in reverse, so the resizer goes first and
// the log last.
struct Fixture {
    trallis::ui::SessionLog log;
    trallis::test::PrivateSettings settings;
    trallis::test::TestProgram program;
    ScriptedDialogs dialogs;
    trallis::shell::Resizer resizer{5000};
};

}  // namespace

class SimulatorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void fileButtonsSaveAndLoadThroughTheirDialogs() {
        Fixture f;
        trallis::Simulation& sim = f.program.sim();
        frmRoutSim w(sim, f.dialogs, f.resizer);
        QVERIFY(open_at_prompt(w));
        // The host name is set and committed so that the saved file carries it.
        QTest::keyClicks(w.console(), "configure");
        QTest::keyClick(w.console(), Qt::Key_Return);
        QTest::keyClicks(w.console(), "set system host-name Edge1");
        QTest::keyClick(w.console(), Qt::Key_Return);
        QTest::keyClicks(w.console(), "commit");
        QTest::keyClick(w.console(), Qt::Key_Return);

        // A cancelled dialog does nothing.
        const QString before = shown(w);
        // No file is queued in dialogs.files, so the scripted save dialog comes back empty and
        // nothing changes.
        QTest::mouseClick(w.button("cmdSaveConfig"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.back().kind, QString("save"));
        QCOMPARE(shown(w), before);

        const auto saved = f.program.folder() / "config" / "edge.jcf";
        // With a path queued, saving writes both the .jcf file and a .tbl file beside it.
        f.dialogs.files.push_back(QString::fromStdString(saved.string()));
        QTest::mouseClick(w.button("cmdSaveConfig"), Qt::LeftButton);
        QVERIFY(std::filesystem::exists(saved));
        QVERIFY(std::filesystem::exists(f.program.folder() / "config" / "edge.tbl"));

        // Reopening resets to the default lab; loading brings the saved text back
        // with its host names.
        w.close();
        // A new window on the same Simulation resets to the default lab, whose prompt is user@R1>.
        frmRoutSim w2(sim, f.dialogs, f.resizer);
        QVERIFY(open_at_prompt(w2));
        QVERIFY(shown(w2).endsWith("user@R1>"));
        f.dialogs.files.push_back(QString::fromStdString(saved.string()));
        QTest::mouseClick(w2.button("cmdLoadConfig"), Qt::LeftButton);
        // Loading prints the prompt with the loaded host name on a new line.
        QVERIFY2(shown(w2).endsWith("user@R1>\nuser@Edge1>"), qPrintable(shown(w2).right(80)));
        // Loading writes jconfig_tmp.jcf, while jconfig_def.jcf keeps the default lab.
        QVERIFY(trallis::read_text(f.program.folder() / "jconfig_tmp.jcf").find("hostname = Edge1") !=
                std::string::npos);
        QVERIFY(trallis::read_text(f.program.folder() / "jconfig_def.jcf").find("hostname = Edge1") ==
                std::string::npos);

        // A file that is not a network fails with its message, changes
        // nothing and leaves its reason in the program's log.
        const auto bogus = f.program.folder() / "config" / "bogus.jcf";
        // Both the .jcf and the .tbl beside it hold nonsense; the logged reason names the .tbl
        // file.
        QVERIFY(trallis::write_text(bogus, "not a configuration\r\n"));
        QVERIFY(trallis::write_text(f.program.folder() / "config" / "bogus.tbl", "<nonsense>\r\n"));
        const QString loaded = shown(w2);
        f.dialogs.files.push_back(QString::fromStdString(bogus.string()));
        // With the session log attached, the refusal goes out as a trallis.session warning, which
        // session_warnings catches.
        sim.log = &f.log;
        const QStringList logged = session_warnings(
            [&] { QTest::mouseClick(w2.button("cmdLoadConfig"), Qt::LeftButton); });
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0].startsWith("Load Config refused: ") && logged[0].contains("bogus.tbl"),
                 qPrintable(logged[0]));
        QCOMPARE(f.dialogs.shown.back().kind, QString("message"));
        QCOMPARE(f.dialogs.shown.back().text,
                 QString("Error while loading maximum five devices allowed"));
        // A refused load leaves the console text as it was and the progress bar hidden.
        QCOMPARE(shown(w2), loaded);
        QVERIFY(!w2.findChild<QWidget*>("ProgressBar1")->isVisible());
    }

    void openingResetsAndShowsTheWelcomeText() {
        Fixture f;
        trallis::Simulation& sim = f.program.sim();
        // Leftovers of an earlier simulation.
        sim.db.run("DELETE FROM dev_names");
        // Three kinds of state the opening must reset: the name table, the temp configuration and
        // the changed flag.
        QVERIFY(trallis::write_text(f.program.folder() / "jconfig_tmp.jcf", "Begin X\r\nEnd\r\n"));
        sim.config.config_changed = true;

        frmRoutSim w(sim, f.dialogs, f.resizer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(shown(w), kWelcome);
        QVERIFY(f.dialogs.shown.empty());
        // Opening refills dev_names to three rows, copies jconfig_def.jcf over jconfig_tmp.jcf and
        // clears config_changed, all without a box.
        QCOMPARE(sim.db.query_one("SELECT COUNT(*) FROM dev_names")->integer(0), 3);
        QCOMPARE(trallis::read_text(f.program.folder() / "jconfig_tmp.jcf"),
                 trallis::read_text(f.program.folder() / "jconfig_def.jcf"));
        QVERIFY(!sim.config.config_changed);

        // The first Enter prints the prompt; typing goes through the console model.
        QTest::keyClick(w.console(), Qt::Key_Return);
        QCOMPARE(shown(w), kWelcome + "\nuser@R1>");
        QTest::keyClicks(w.console(), "conf");
        // Keypad Enter runs the line as Return does.
        QTest::keyClick(w.console(), Qt::Key_Enter);
        QCOMPARE(shown(w), kWelcome +
                               "\nuser@R1>conf\nEntering into Configuration Mode\n[edit]\nuser@R1#");
        // "edit systex", one Backspace and "m" leave "edit system".
        QTest::keyClicks(w.console(), "edit systex");
        QTest::keyClick(w.console(), Qt::Key_Backspace);
        QTest::keyClicks(w.console(), "m");
        QTest::keyClick(w.console(), Qt::Key_Return);
        // Up recalls the last command into the line without running it.
        QTest::keyClick(w.console(), Qt::Key_Up);
        QCOMPARE(shown(w), engine_text(sim));
        QVERIFY(shown(w).endsWith("[edit system]\nuser@R1#edit system"));
        QVERIFY(w.console()->viewport()->rect().contains(w.console()->caret_rect()));
        // An earlier line recalled over this one, lines run after it, and
        // "quit", which leaves the prompt alone: the box follows every change.
        QTest::keyClick(w.console(), Qt::Key_Up);
        QVERIFY(shown(w).endsWith("[edit system]\nuser@R1#conf"));
        // The empty string runs the recalled conf line; then top, exit and quit run in turn. The
        // box must match the engine after each.
        for (const char* line : {"", "top", "exit", "quit"}) {
            QTest::keyClicks(w.console(), line);
            QTest::keyClick(w.console(), Qt::Key_Return);
            QCOMPARE(shown(w), engine_text(sim));
        }
        // After quit the whole text is the bare prompt.
        QCOMPARE(shown(w), QString("user@R1>"));

        // Closing ends the simulation; opening again starts afresh.
        w.close();
        // Closing clears the engine's prompt, and a window built afterwards shows the welcome text
        // again.
        QCOMPARE(QString::fromStdString(sim.prompt.cli_prompt), QString());
        frmRoutSim again(sim, f.dialogs, f.resizer);
        QCOMPARE(shown(again), kWelcome);
        QTest::keyClick(again.console(), Qt::Key_Return);
        QCOMPARE(shown(again), kWelcome + "\nuser@R1>");
    }

    void aSeventhDeviceStopsTheOpeningWithAMessage() {
        Fixture f;
        trallis::Simulation& sim = f.program.sim();
        // Rows with ids 4 to 7 and names R4 to R7 are copied into dev_names_def, so opening must
        // refuse the lab.
        for (int i = 4; i <= 7; ++i)
            sim.db.run("INSERT INTO dev_names_def SELECT " + std::to_string(i) +
                       ", 'R" + std::to_string(i) + "' FROM dev_names_def LIMIT 1");
        frmRoutSim w(sim, f.dialogs, f.resizer);
        // The refusal is a single box with the program's title, and the welcome text is not shown.
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        QCOMPARE(f.dialogs.shown[0].text,
                 QString("Error while loading maximum five devices allowed"));
        QCOMPARE(f.dialogs.shown[0].title, trallis::ui::application_title());
        QVERIFY(shown(w) != kWelcome);
    }

    void pingProgressByTheSecondTimer() {
        Fixture f;
        trallis::Simulation& sim = f.program.sim();
        frmRoutSim w(sim, f.dialogs, f.resizer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Load is disabled before the ping to check that the ping's end restores the earlier state
        // rather than enabling it.
        w.set_button_enabled("cmdLoadConfig", false);  // as the Router Simulator has it
        QTest::keyClick(w.console(), Qt::Key_Return);

        // A ping as the dispatch leaves it.
        trallis::disable_ping_buttons(sim);
        sim.progress.ping_running = true;
        sim.progress.timer_ticks = 1;
        sim.progress.dest_address = "10.0.0.2";
        // The observer call starts the window's ping timer, which ticks every 1000 ms.
        sim.observer->progress_timer(true);
        QVERIFY(w.progress_timer_control()->isActive());
        QCOMPARE(w.progress_timer_control()->interval(), 1000);
        for (const char* name : {"cmdSaveConfig", "cmdLoadConfig", "cmdNwDgm", "cmdViewLabs"})
            QVERIFY2(!w.button(name)->isEnabled(), name);

        // The slot is called directly instead of waiting a second. The first tick prints one reply
        // and leaves the timer running.
        w.tmrPingDisplay_Timer();
        QVERIFY(shown(w).endsWith(
            "user@R1>\n64 bytes from 10.0.0.2 :  icmp_seq=0 ttl=253 time=1.028 ms"));
        QVERIFY(w.progress_timer_control()->isActive());
        // The second tick prints the prompt, stops the timer and re-enables the buttons the ping
        // disabled.
        w.tmrPingDisplay_Timer();
        QVERIFY(shown(w).endsWith("ms\nuser@R1>"));
        QVERIFY(!w.progress_timer_control()->isActive());
        QVERIFY(w.button("cmdSaveConfig")->isEnabled());
        QVERIFY(w.button("cmdViewLabs")->isEnabled());
        QVERIFY(!w.button("cmdLoadConfig")->isEnabled());  // as it was before the ping
    }

    void buttonsAndCaptions() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        QStringList captions;
        // Captions are read in kTipButtons order; each & marks the Alt key letter.
        for (const char* name : kTipButtons) captions << w.button(name)->text();
        QCOMPARE(captions, (QStringList{"&Open Exported File", "&Save Config", "&Load Config",
                                        "N/W &Diagram", "Lab &Manual", "E&xit"}));
        QCOMPARE(w.button("cmdSupCmds")->text(), QString("Supported &Commands"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // cmdSupCmds has a caption but is not visible once the window is shown.
        QVERIFY(!w.button("cmdSupCmds")->isVisible());
        // A window built directly, not from the main window's menu, is titled Network Simulator.
        QCOMPARE(w.windowTitle(), QString("Network Simulator"));
        // The console takes the keys once the window is active.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.console()->hasFocus());
    }

    void tipBoxesFollowTheMouse() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Box 6, the exit button's, is visible straight after showing; box 1 holds the Open
        // Exported File text.
        QCOMPARE(visible_tips(w), QList<int>{6});
        QCOMPARE(w.tips()->box(0)->toPlainText(),
                 QString("Use this option to open a file that has been exported previously using "
                         "Network Designer"));

        // From one button straight to the next: one box at a time.
        for (int i = 0; i < 6; ++i) {
            QTest::mouseMove(w.button(kTipButtons[i]), QPoint(10, 10));
            // Each step waits at most 500 ms, and the list must hold only the new box, so the
            // previous one must hide.
            QTRY_COMPARE_WITH_TIMEOUT(visible_tips(w), QList<int>{i + 1}, 500);
        }
        // Elsewhere on the window, on the banner, on the console.
        QTest::mouseMove(&w, QPoint(w.width() / 2, w.height() - 3));
        // A point near the bottom edge of the window lies over no button.
        QTRY_COMPARE(visible_tips(w), QList<int>{});
        QTest::mouseMove(w.button("cmdNwDgm"), QPoint(5, 5));
        QTRY_COMPARE(visible_tips(w), QList<int>{4});
        QTest::mouseMove(w.findChild<QLabel*>("Picture1"), QPoint(5, 5));
        QTRY_COMPARE(visible_tips(w), QList<int>{});
        QTest::mouseMove(w.button("cmdNwDgm"), QPoint(8, 8));
        QTRY_COMPARE(visible_tips(w), QList<int>{4});
        // A click in the console hides the tip at once, with no wait.
        QTest::mouseClick(w.console()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(visible_tips(w), QList<int>{});

        // Typing hides a visible box.
        QTest::mouseMove(w.button("cmdExit"), QPoint(6, 6));
        QTRY_COMPARE(visible_tips(w), QList<int>{6});
        // A typed key hides the box at once.
        QTest::keyClick(w.console(), Qt::Key_A);
        QCOMPARE(visible_tips(w), QList<int>{});

        // A disabled button shows none; moving onto it is moving over the window.
        w.set_button_enabled("cmdSaveConfig", false);
        QTest::mouseMove(w.button("cmdExit"), QPoint(5, 5));
        QTRY_COMPARE(visible_tips(w), QList<int>{6});
        // The disabled Save button shows no box and the Exit box hides. qWait lets pending events
        // run before the single check.
        QTest::mouseMove(w.button("cmdSaveConfig"), QPoint(7, 7));
        QTest::qWait(20);
        QCOMPARE(visible_tips(w), QList<int>{});
    }

    void copyingFromTheConsoleAndChordsThatAreNoTyping() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        QVERIFY(open_at_prompt(w));
        QTest::keyClicks(w.console(), "show");
        const QString before = shown(w);

        // Alt and Ctrl chords type nothing, nor does a paste of nothing.
        QApplication::clipboard()->clear();
        // Alt+S and Alt+L match the & letters of Save Config and Load Config; the console text
        // must not change.
        QTest::keyClick(w.console(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(w.console(), Qt::Key_L, Qt::AltModifier);
        // Ctrl+V pastes nothing because the clipboard was cleared.
        QTest::keyClick(w.console(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown(w), before);
        QCOMPARE(shown(w), engine_text(f.program.sim()));

        // Ctrl+C copies the selection and leaves text and selection alone.
        QApplication::clipboard()->clear();
        // The caret's row is the last line, so the drag from x=1 to the right edge of the view
        // selects the whole typed line.
        const int last_row = w.console()->caret_rect().center().y();
        QWidget* view = w.console()->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, last_row));
        QTest::mouseMove(view, QPoint(view->width() - 1, last_row));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 1, last_row));
        QTest::keyClick(w.console(), Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C copies the selection, prompt included, and leaves the selection in place.
        QCOMPARE(QApplication::clipboard()->text(), QString("user@R1>show"));
        QVERIFY(w.console()->has_selection());
        QCOMPARE(shown(w), before);

        // The next key typed goes to the end of the line as ever.
        QTest::keyClicks(w.console(), " version");
        QVERIFY(shown(w).endsWith("user@R1>show version"));
        QCOMPARE(shown(w), engine_text(f.program.sim()));
    }

    void theConsoleEditsLikeATextBox() {
        // The middle of the character at `column` of the typed line, in the
        // box's view.
        const auto at_column = [](frmRoutSim& w, int column) {
            // The point is a fixed 4 pixels in, plus the width of the line's first column
            // characters, plus one pixel, at the caret's height. That puts it just inside the
            // character at that column.
            const QFontMetrics fm(w.console()->font());
            const QRect caret = w.console()->caret_rect();
            const QString line = shown(w).section(u'\n', -1);
            return QPoint(4 + fm.horizontalAdvance(line.left(column)) + 1, caret.center().y());
        };
        const auto paste = [](frmRoutSim& w, const QString& text) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(w.console(), Qt::Key_V, Qt::ControlModifier);
        };
        struct Case {
            const char* name;
            std::function<void(frmRoutSim&, trallis::Simulation&)> act;
            QString ends;  // how the console ends afterwards
        } cases[] = {
            {"paste of one line",
             [&](frmRoutSim& w, auto&) { paste(w, "show version"); }, "\nuser@R1>show version"},
            {"paste of three lines",
             [&](frmRoutSim& w, auto&) {
                 // Line breaks may be LF or CRLF. Each line runs as a command, and the trailing
                 // break runs commit.
                 paste(w, "configure\nset system host-name Edge1\r\ncommit\n");
             },
             "\ncommit complete\n[edit]\nuser@Edge1#"},
            {"Shift+Insert pastes at the caret",
             [&](frmRoutSim& w, auto&) {
                 QTest::keyClicks(w.console(), "shrsion");
                 // Five Left presses move the caret from after "shrsion" to after "sh".
                 for (int i = 0; i < 5; ++i) QTest::keyClick(w.console(), Qt::Key_Left);
                 QApplication::clipboard()->setText("ow\tve");
                 // The tab is pasted as a space: "sh" + "ow ve" + "rsion" gives "show version".
                 QTest::keyClick(w.console(), Qt::Key_Insert, Qt::ShiftModifier);
             },
             "\nuser@R1>show version"},
            {"paste during a ping",
             [&](frmRoutSim& w, trallis::Simulation& sim) {
                 trallis::disable_ping_buttons(sim);
                 sim.progress.ping_running = true;
                 sim.progress.timer_ticks = 1;
                 sim.progress.dest_address = "10.0.0.2";
                 // During a ping the pasted text shows as given, and the tick's reply follows it.
                 paste(w, "show\nversion");
                 w.tmrPingDisplay_Timer();
             },
             "user@R1>show\nversion\n64 bytes from 10.0.0.2 :  icmp_seq=0 ttl=253 time=1.028 ms"},
            {"Left, Home, End and Delete",
             [&](frmRoutSim& w, auto&) {
                 // Trace: "abc", two Left presses and X give "aXbc"; Home and Delete drop the "a";
                 // Y gives "YXbc"; End and Z give "YXbcZ".
                 QTest::keyClicks(w.console(), "abc");
                 QTest::keyClick(w.console(), Qt::Key_Left);
                 QTest::keyClick(w.console(), Qt::Key_Left);
                 QTest::keyClicks(w.console(), "X");
                 QTest::keyClick(w.console(), Qt::Key_Home);
                 QTest::keyClick(w.console(), Qt::Key_Delete);
                 QTest::keyClicks(w.console(), "Y");
                 QTest::keyClick(w.console(), Qt::Key_End);
                 QTest::keyClicks(w.console(), "Z");
             },
             "\nuser@R1>YXbcZ"},
            {"a click on the typed line, then a key",
             [&](frmRoutSim& w, auto&) {
                 QTest::keyClicks(w.console(), "show version");
                 // left(12) of the typed line is "user@R1>show", so the click falls one pixel into
                 // the following space and the caret lands between them.
                 QTest::mouseClick(w.console()->viewport(), Qt::LeftButton, {},
                                   at_column(w, 12));  // "user@R1>show" then the click
                 QTest::keyClicks(w.console(), "X");
             },
             "\nuser@R1>showX version"},
            {"a click on the prompt leaves the caret",
             [&](frmRoutSim& w, auto&) {
                 QTest::keyClicks(w.console(), "ab");
                 // Column 3 lies inside "user@R1>", so the click is ignored and X goes after "ab".
                 QTest::mouseClick(w.console()->viewport(), Qt::LeftButton, {}, at_column(w, 3));
                 QTest::keyClicks(w.console(), "X");
             },
             "\nuser@R1>abX"},
        };
        for (const Case& c : cases) {
            // Each case gets its own Fixture and window, so no text or state carries over from one
            // case to the next.
            Fixture f;
            trallis::Simulation& sim = f.program.sim();
            frmRoutSim w(sim, f.dialogs, f.resizer);
            QVERIFY(open_at_prompt(w));
            c.act(w, sim);
            QVERIFY2(shown(w).endsWith(c.ends), qPrintable(QString(c.name) + ": " + shown(w)));
            // Besides the ending, the whole box must equal the engine's text and the caret must be
            // in view.
            QCOMPARE(shown(w), engine_text(sim));
            QVERIFY2(w.console()->viewport()->rect().contains(w.console()->caret_rect()), c.name);
        }
    }

    // The middle button pastes what the desktop holds selected, here a
    // stand-in for the desktop's selection, so that it runs on every
    // platform.
    void aMiddleClickPastesTheDesktopsSelection() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        QVERIFY(open_at_prompt(w));
        QString selection = QStringLiteral("show version");
        // primary_selection is a callable member; replacing it decides what a middle click reads.
        w.console()->primary_selection = [&selection] { return selection; };
        QTest::mouseClick(w.console()->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
        QVERIFY2(shown(w).endsWith("\nuser@R1>show version"), qPrintable(shown(w)));
        // Nothing selected: nothing pasted.
        selection.clear();
        // With the selection empty, the text is unchanged.
        QTest::mouseClick(w.console()->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
        QVERIFY(shown(w).endsWith("\nuser@R1>show version"));
    }

    // A long line pasted without a break goes in whole; its line break runs
    // it once and leaves one prompt. Non-ASCII text goes in as the console
    // tool pastes it.
    void aLongPastedLineRunsOnce() {
        Fixture f;
        trallis::Simulation& sim = f.program.sim();
        frmRoutSim w(sim, f.dialogs, f.resizer);
        QVERIFY(open_at_prompt(w));
        // 100 * 1024 = 102400 characters of w, in one line after "show ".
        const QString word(100 * 1024, u'w');
        QApplication::clipboard()->setText(QStringLiteral("show ") + word);
        QTest::keyClick(w.console(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(shown(w).endsWith("\nuser@R1>show " + word));
        QVERIFY(w.console()->viewport()->rect().contains(w.console()->caret_rect()));
        const qsizetype before = shown(w).size();
        // Pasting a lone line break runs the long line once. History keeps it whole, and the new
        // text holds exactly one prompt.
        QApplication::clipboard()->setText(QStringLiteral("\n"));
        QTest::keyClick(w.console(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(sim.history.hist_cmds.back()), "show " + word);
        const QString answer = shown(w).mid(before);
        QCOMPARE(answer.count(QStringLiteral("user@R1>")), 1);
        QVERIFY2(answer.endsWith("\nuser@R1>"), qPrintable(answer));
        QCOMPARE(shown(w), engine_text(sim));

        // é has a Latin-1 code and reaches the engine as byte 0xE9. € has none, so the engine's
        // text ends with "caf\xE9 !".
        QApplication::clipboard()->setText(QStringLiteral("caf\u00e9 \u20ac!"));
        QTest::keyClick(w.console(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(sim.console.str().ends_with("user@R1>caf\xE9 !"));
    }

    void theEndOfTheTextStaysInViewAfterAResize() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Sixty Returns fill the box with more lines than it shows.
        for (int i = 0; i < 60; ++i) QTest::keyClick(w.console(), Qt::Key_Return);
        auto caret_in_view = [&w] {
            return w.console()->viewport()->rect().contains(w.console()->caret_rect());
        };
        QVERIFY(caret_in_view());
        // A smaller, a narrower and a larger size; each is awaited until the caret is back in
        // view.
        for (const QSize size : {QSize(w.width(), w.height() * 2 / 3), QSize(w.width() / 2, 300),
                                 QSize(w.width() * 2, w.height() * 2)}) {
            w.resize(size);
            QTRY_VERIFY(caret_in_view());
        }
        w.showMaximized();
        QTRY_VERIFY(caret_in_view());
    }

    void clockShowsTimeAndDate() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        const QString at_open = w.clock_label()->text();
        // The test clock starts at 10:00:00. The time is followed by five spaces and a date
        // containing "12".
        QVERIFY2(at_open.startsWith("10:00:00     "), qPrintable(at_open));
        QVERIFY(at_open.contains("12"));
        // 75 seconds after 10:00:00 is 10:01:15; the timer slot is called directly.
        f.program.clock().advance(75);
        w.tmrTimeDisplay_Timer();
        QVERIFY(w.clock_label()->text().startsWith("10:01:15     "));
        QCOMPARE(w.clock_label()->toolTip(), QString("Current System Time & Date."));
    }

    void labManualAlreadyOpen() {
        Fixture f;
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        // With the manual flagged as open, the button only shows a box.
        f.program.sim().window.labs_window_open = true;
        w.button("cmdViewLabs")->click();
        QCOMPARE(f.dialogs.shown.size(), size_t(1));
        QCOMPARE(f.dialogs.shown[0].text, QString("Already opened, it's in minimized mode"));
        QCOMPARE(f.dialogs.shown[0].title, trallis::ui::application_title());
    }

    void placementAndProportionalResizing() {
        Fixture f;
        {
            frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QRect console = w.console()->geometry();
            const int font = w.button("cmdExit")->font().pointSize();
            const int console_font = w.console()->font().pointSize();
            w.move(80, 60);
            // Width grows by 3/2 and height stays, so the console's width must scale by the same
            // 3/2 while its top stays put.
            w.resize(w.width() * 3 / 2, w.height());
            QTRY_COMPARE(w.console()->width(), console.width() * 3 / 2);
            QCOMPARE(w.console()->y(), console.y());
            QVERIFY(w.button("cmdExit")->font().pointSize() > font);
            // The console's text scales with the window as the captions do.
            QVERIFY(w.console()->font().pointSize() > console_font);
            w.resize(w.width() * 2 / 3, w.height());
            // Going back by 2/3 gives the first geometry exactly.
            QTRY_COMPARE(w.console()->geometry(), console);
            w.resize(666, 466);
            // The closed signal must be emitted exactly once when Exit is clicked.
            QSignalSpy closed(&w, &frmRoutSim::closed);
            w.button("cmdExit")->click();
            QCOMPARE(closed.count(), 1);
        }
        // The section is named "frmRoutsim" with a lower-case s. Values are pixels times 15:
        // 80*15=1200, 60*15=900, 666*15=9990, 466*15=6990.
        QCOMPARE(f.settings.section("frmRoutsim"),
                 (QStringList{"Height=6990", "Left=1200", "Max=0", "Top=900", "Width=9990"}));
        // Accepts both a store with no separate "frmRoutSim" section and one where both names read
        // the same values.
        QVERIFY(f.settings.section("frmRoutSim").isEmpty() ||
                f.settings.section("frmRoutSim") == f.settings.section("frmRoutsim"));

        frmRoutSim again(f.program.sim(), f.dialogs, f.resizer);
        // The constructor applies the stored place and size.
        QCOMPARE(again.pos(), QPoint(80, 60));
        QCOMPARE(again.size(), QSize(666, 466));
        // The console's designed width is 793 at a window width of 792. Scaled to 666 in integer
        // steps: 793*666*100 = 52813800, /792 = 66684, /100 = 666.
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // Scaled against the designed geometry, not the restored one.
        QCOMPARE(again.console()->width(), 793 * 666 * 100 / 792 / 100);
    }

    void aPlacePartlyOffTheScreenComesBackFrameIncluded() {
        Fixture f;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Off the left edge, and low enough that the client area would just
        // fit the screen but the frame around it would not.
        const int top = screen.bottom() + 1 - 400;
        // Top is stored as top*15, so the 400 px client area (6000/15) ends exactly at the
        // screen's bottom. Left -3000 is 200 px off the left edge.
        f.settings.write("frmRoutsim", "Left", "-3000");
        f.settings.write("frmRoutsim", "Top", QString::number(top * 15));
        f.settings.write("frmRoutsim", "Width", "9000");
        f.settings.write("frmRoutsim", "Height", "6000");
        f.settings.write("frmRoutsim", "Max", "0");
        frmRoutSim w(f.program.sim(), f.dialogs, f.resizer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The check needs a frame larger than the client area, or the containment below would not
        // test the frame.
        QVERIFY2(w.frameGeometry() != w.geometry(), "the platform gives windows a frame");
        // The frame, not only the client area, must lie inside the available screen. The check is
        // awaited because the move may come after showing.
        QTRY_VERIFY2(screen.contains(w.frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4")
                                    .arg(w.frameGeometry().x())
                                    .arg(w.frameGeometry().y())
                                    .arg(w.frameGeometry().width())
                                    .arg(w.frameGeometry().height())));
        // The restored size is kept: 9000 and 6000 divided by 15.
        QCOMPARE(w.size(), QSize(600, 400));
    }
};

QTEST_MAIN(SimulatorWindowTest)
#include "simulator_window_test.moc"
