#include <QtTest/QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImageReader>
#include <QListWidget>
#include <QMenu>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <set>

#include "cli/session_actions.h"
#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "ui/frmAbout.h"
#include "ui/frmLabs.h"
#include "ui/frmMain.h"
#include "simulation/error_boundary.h"
#include "ui/frmNetdgm.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetworkessential.h"
#include "ui/frmviewandloadlab.h"
#include "ui/help_pages.h"
#include "ui/pdf_page_layout.h"
#include "ui/pdf_pane.h"
#include "ui/pdf_text_selection.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using namespace trallis::ui;

namespace {

QTreeWidgetItem* node(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

std::string console_text(const trallis::Simulation& sim) { return sim.console.str(); }

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The main window on a private copy of the program folder, with scripted
// answers and settings of its own.
struct OpenProgram {
    trallis::test::PrivateSettings settings;
    trallis::test::TestProgram p;
    ScriptedDialogs dialogs;
    frmMain w{p.sim(), dialogs};

    // The lab manual, opened from its menu entry.
    frmLabs* lab_manual() {
        w.mnujunos_Click();
        return w.lab_manual();
    }
};

// Where a text first stands in a document: its page and its box there, in
// points, as the document's own text lookup finds it.
struct Placed {
    int page = -1;
    QRectF box;
};

// Where a part of a text stands, in the text's first place in a document.
Placed find_text(QPdfDocument& doc, const QString& text, const QString& part) {
    const qsizetype in = text.indexOf(part);
    for (int page = 0; page < doc.pageCount(); ++page) {
        const qsizetype at = doc.getAllText(page).text().indexOf(text);
        if (at >= 0 && in >= 0)
            return {page, doc.getSelectionAtIndex(page, static_cast<int>(at + in),
                                                  static_cast<int>(part.size()))
                              .boundingRectangle()};
    }
    return {};
}

Placed find_text(QPdfDocument& doc, const QString& text) { return find_text(doc, text, text); }

// Scrolls the viewer so that a place of a page is in the middle of the view.
void bring_into_view(PdfPane& pane, int page, QPointF point) {
    QScrollBar* bar = pane.verticalScrollBar();
    bar->setValue(bar->value() + pane.viewport_point(page, point).y() -
                  pane.viewport()->height() / 2);
}

// Sizes the pane's window as the drags over a manual have it and scrolls
// the pane so that a part of a text stands in the middle of the view; where
// that part stands.
Placed show_in_middle(PdfPane& pane, const QString& text, const QString& part) {
    pane.window()->resize(900, 640);
    QApplication::processEvents();
    const Placed placed = find_text(*pane.pdf(), text, part);
    if (placed.page >= 0) bring_into_view(pane, placed.page, placed.box.center());
    return placed;
}

void send_mouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// A drag with the left button, in a few steps.
void drag(QWidget* viewport, QPoint from, QPoint to) {
    send_mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send_mouse(viewport, QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    send_mouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Works the context menu once it is open: triggers its Copy.
void copy_from_next_menu(int tries = 200) {
    QTimer::singleShot(10, [tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0) copy_from_next_menu(tries - 1);
            return;
        }
        QAction* copy = menu->findChild<QAction*>("copy");
        if (copy && copy->isEnabled()) copy->trigger();
        menu->close();
    });
}

}  // namespace

class LabsWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every destination that an index file or a destination table names is
    // found in its shipped manual, each at a place of its own; the outline
    // shows the manual's headings, sections nested under their chapters.
    void everyDestinationResolvesAndTheOutlineReads() {
        trallis::test::TestProgram p;
        struct Manual {
            std::string pdf, index, source;
            std::string (*table)(std::string_view);
        };
        for (const Manual& m :
             {Manual{std::string(trallis::kLabManualFile), std::string(trallis::kLabManualIndex),
                     "lab_manual.txt", trallis::lab_section_destination},
              Manual{std::string(trallis::kNetworkingManualFile),
                     std::string(trallis::kNetworkingManualIndex), "networking_manual.txt",
                     trallis::manual_destination}}) {
            PdfPane pane;
            QVERIFY(pane.open(QString::fromStdString(p.sim().file(m.pdf).string())));
            const auto places = trallis::read_destination_table(
                trallis::read_lines(trallis::destination_table_file(p.sim().file(m.pdf))));
            const auto index = trallis::read_lines(p.sim().file(m.index));
            std::set<std::pair<int, long>> seen;
            int names = 0;
            for (const auto& section : trallis::read_lab_tree(index)) {
                std::vector<std::string> destinations{m.table(section.title)};
                for (const auto& topic : section.labs)
                    destinations.push_back(trallis::topic_destination(index, topic));
                for (const auto& d : destinations) {
                    const int page = pane.destination_page(QString::fromStdString(d));
                    QVERIFY2(page > 0, (m.pdf + ": " + section.title + " / " + d).c_str());
                    const auto place = trallis::find_destination(places, d);
                    seen.emplace(place->page, std::lround(place->top));
                    ++names;
                }
            }
            QCOMPARE(int(seen.size()), names);

            // The headings of the source, "# DEST | Title" and "## DEST | Title".
            std::vector<std::pair<int, QString>> headings;
            for (const std::string& line :
                 trallis::read_lines(std::filesystem::path(TRALLIS_DATA_DIR) / "labs" / m.source)) {
                const int level = line.rfind("## ", 0) == 0 ? 1 : line.rfind("# ", 0) == 0 ? 0 : -1;
                if (level < 0) continue;
                headings.emplace_back(
                    level, QString::fromStdString(line.substr(line.find('|') + 1)).trimmed());
            }
            QPdfDocument doc;
            QCOMPARE(doc.load(QString::fromStdString(p.sim().file(m.pdf).string())),
                     QPdfDocument::Error::None);
            QPdfBookmarkModel outline;
            outline.setDocument(&doc);
            std::vector<std::pair<int, QString>> entries;
            const auto title = [](const QModelIndex& i) {
                return i.data(static_cast<int>(QPdfBookmarkModel::Role::Title)).toString();
            };
            for (int row = 0; row < outline.rowCount(); ++row) {
                const QModelIndex chapter = outline.index(row, 0);
                entries.emplace_back(0, title(chapter));
                for (int sub = 0; sub < outline.rowCount(chapter); ++sub)
                    entries.emplace_back(1, title(outline.index(sub, 0, chapter)));
            }
            QVERIFY2(entries == headings, m.pdf.c_str());
        }
    }

    void labManualFromTheMenuAndFromTheSimulator() {
        OpenProgram app;
        frmLabs* labs = app.lab_manual();
        QVERIFY(labs && labs->isVisible());
        QVERIFY(app.p.sim().window.labs_window_open);
        QVERIFY(!app.w.findChild<QAction*>("mnujunos")->isEnabled());
        QCOMPARE(labs->tree()->topLevelItemCount(), 12);
        QCOMPARE(labs->viewer()->current_page(), 0);
        // A title wider than the tree can be read: the tree scrolls sideways
        // and the title is its node's tip.
        const QString stp = "Lab Exercises on Spanning tree protocol and VSTP";
        QCOMPARE(node(labs->tree(), stp)->toolTip(0), stp);
        QTRY_VERIFY(labs->tree()->horizontalScrollBar()->maximum() > 0);

        // A section node turns the manual to the section's page.
        QTreeWidgetItem* ospf = node(labs->tree(), "OSPF Labs");
        QVERIFY(ospf);
        labs->TreeView1_NodeClick(ospf);
        QCOMPARE(app.w.selected_lab(), QString("OSPF Labs"));
        QCOMPARE(labs->viewer()->current_page(), labs->viewer()->destination_page("OSPFMain"));

        // The simulator's Lab Manual button refuses a second window.
        app.w.mnuNetSim_Click();
        app.w.simulator()->cmdViewLabs_Click();
        QCOMPARE(app.dialogs.shown.back().text, QString("Already opened, it's in minimized mode"));

        labs->close();
        QTRY_VERIFY(!app.w.lab_manual());
        QVERIFY(!app.p.sim().window.labs_window_open);
        QVERIFY(app.w.findChild<QAction*>("mnujunos")->isEnabled());

        // From the simulator: the button is disabled while its window is open.
        app.w.simulator()->cmdViewLabs_Click();
        QVERIFY(app.w.lab_manual());
        QVERIFY(!app.w.simulator()->button("cmdViewLabs")->isEnabled());
        app.w.lab_manual()->close();
        QTRY_VERIFY(app.w.simulator()->button("cmdViewLabs")->isEnabled());
        app.w.simulator()->close();
    }

    void loadLabThroughItsViewAndLoadWindow() {
        OpenProgram app;
        frmLabs* labs = app.lab_manual();

        // A lab that is not in loadlabs.txt: the simulator opens all the same,
        // the window stays.
        app.w.selected_lab() = "No such lab";
        auto* missing = new frmviewandloadlab(app.w, app.p.sim(), app.dialogs);
        missing->show();
        missing->cmdloadlab_Click();
        QVERIFY(app.w.simulator() && app.w.simulator()->isVisible());
        QCOMPARE(app.dialogs.shown.back().text, QString("Not able to find the lab path"));
        QCOMPARE(app.dialogs.shown.back().title, QString("Load Lab"));
        QVERIFY(missing->isVisible());
        missing->cmdcancel_Click();

        const QString title = "Lab 14: Spanning tree on a ring";
        labs->TreeView1_NodeClick(node(labs->tree(), title));
        QTRY_VERIFY(!labs->isVisible());
        frmviewandloadlab* view = labs->view_and_load();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->title_box()->toPlainText(), "Lab Exercise- " + title);
        view->cmdloadlab_Click();
        QCOMPARE(app.dialogs.shown.back().text,
                 QString("Lab has been loaded successfully to the simulator"));
        QVERIFY(ends_with(console_text(app.p.sim()), "\r\nuser@SW1>"));
        QVERIFY(labs->isVisible());
        QCOMPARE(labs->viewer()->current_page(), labs->viewer()->destination_page("STP1"));
        QTRY_VERIFY(!labs->view_and_load());
        app.w.simulator()->close();
    }

    void closeBoxOfTheViewAndLoadWindowShowsTheManualAgain() {
        OpenProgram app;
        frmLabs* labs = app.lab_manual();
        labs->TreeView1_NodeClick(node(labs->tree(), "Lab 1: The command line"));
        QVERIFY(!labs->isVisible());
        labs->view_and_load()->close();
        QVERIFY(labs->isVisible());
    }

    // A lab load brings a minimised simulator up; closing the simulator
    // brings the main window back as it was before it hid, not minimised.
    void minimisedWindowsComeBack() {
        OpenProgram app;
        app.w.show();
        frmLabs* labs = app.lab_manual();
        app.w.showMinimized();
        labs->TreeView1_NodeClick(node(labs->tree(), "Lab 1: The command line"));
        labs->view_and_load()->cmdloadlab_Click();
        frmRoutSim* simulator = app.w.simulator();
        QVERIFY(simulator && simulator->isVisible());
        QVERIFY(!app.w.isVisible());
        simulator->showMinimized();
        labs->TreeView1_NodeClick(node(labs->tree(), "Lab 1: The command line"));
        labs->view_and_load()->cmdloadlab_Click();
        QVERIFY(!simulator->isMinimized());
        QVERIFY(simulator->isVisible());
        simulator->close();
        QVERIFY(app.w.isVisible());
        QVERIFY(!app.w.isMinimized());
    }

    // Escape is Cancel; the longest lab names stand whole in the title.
    void viewAndLoadWindowTakesEscapeAndShowsTheWholeName() {
        OpenProgram app;
        frmLabs* labs = app.lab_manual();
        for (const QString title : {"Lab 2: Addresses, commit and rollback",
                                    "Lab 4: A policy that exports routes to RIP"}) {
            labs->TreeView1_NodeClick(node(labs->tree(), title));
            frmviewandloadlab* view = labs->view_and_load();
            QVERIFY(view && view->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(view));
            QPlainTextEdit* box = view->title_box();
            QCOMPARE(box->toPlainText(), "Lab Exercise- " + title);
            QCOMPARE(box->verticalScrollBar()->maximum(), 0);
            QTest::keyClick(view, Qt::Key_Escape);
            QTRY_VERIFY(!labs->view_and_load());
            QVERIFY(labs->isVisible());
        }
    }

    void networkingEssentialsChapterAndTopic() {
        OpenProgram app;
        app.w.mnunetess_Click();
        frmnetworkessential* manual = app.w.networking_essentials();
        QVERIFY(manual && manual->isVisible());
        QVERIFY(!app.w.findChild<QAction*>("mnunetess")->isEnabled());
        manual->TreeView1_NodeClick(node(manual->tree(), "IPV4Addressing"));
        QCOMPARE(manual->viewer()->current_page(),
                 manual->viewer()->destination_page("ipv4addressing"));
        // A topic that stands under its chapter on the same page: the view
        // goes down to the topic's heading.
        manual->TreeView1_NodeClick(node(manual->tree(), "Subnetting"));
        const int chapter_top = manual->viewer()->verticalScrollBar()->value();
        manual->TreeView1_NodeClick(node(manual->tree(), "Dividing a network"));
        QCOMPARE(manual->viewer()->current_page(),
                 manual->viewer()->destination_page("subnetting"));
        QCOMPARE(manual->viewer()->destination_page("Dividing"),
                 manual->viewer()->destination_page("subnetting"));
        QVERIFY(manual->viewer()->verticalScrollBar()->value() > chapter_top + 100);
        manual->close();
        QVERIFY(app.w.findChild<QAction*>("mnunetess")->isEnabled());
    }

    // The viewer's own layout of the pages is the one the selection reads:
    // turning to a page puts its top edge at the top of the view, and the
    // column is as tall as the view scrolls.
    void viewerPageLayoutIsTheViewsOwn() {
        OpenProgram app;
        app.w.mnujunos_Click();
        PdfPane* pane = app.w.lab_manual()->viewer();
        for (const QSize size : {QSize(900, 600), QSize(613, 411)}) {
            app.w.lab_manual()->resize(size);
            QApplication::processEvents();
            const PdfPageLayout layout = pane->page_layout();
            QCOMPARE(layout.height,
                     pane->verticalScrollBar()->maximum() + pane->viewport()->height());
            for (const int page : {3, 1, 7}) {
                pane->pageNavigator()->jump(page, {}, 0);
                QCOMPARE(pane->verticalScrollBar()->value(), layout.pages[page].top());
            }
        }
    }

    // A drag over a command of a lab selects it, shown highlighted; Ctrl+C
    // and the context menu's Copy put it on the clipboard, and a double
    // click selects one word.
    void dragOverACommandOfAManualCopiesIt() {
        OpenProgram app;
        app.w.mnujunos_Click();
        app.w.mnunetess_Click();
        const struct {
            PdfPane* pane;
            QString line;     // the line of the manual
            QString command;  // the part of it dragged over
            QString word;     // the word double-clicked, the command's last
        } cases[] = {
            {app.w.lab_manual()->viewer(), "user@R1>show interfaces terse", "show interfaces terse",
             "terse"},
            {app.w.networking_essentials()->viewer(), "ping 192.168.1.1", "ping 192.168.1.1",
             "192.168.1.1"},
        };
        for (const auto& c : cases) {
            PdfPane& pane = *c.pane;
            const Placed command = show_in_middle(pane, c.line, c.command);
            const Placed line = find_text(*pane.pdf(), c.line);
            QVERIFY2(line.page >= 0, qPrintable(c.line));
            QCOMPARE(command.page, line.page);
            const QRectF box = command.box;
            // From just inside the first letter's left edge to the right
            // half of the last letter.
            const QPoint from =
                pane.viewport_point(command.page, {box.left() + 0.5, box.center().y()});
            const QPoint to =
                pane.viewport_point(command.page, {box.right() - 0.5, box.center().y()});
            QVERIFY(pane.viewport()->rect().contains(from) && pane.viewport()->rect().contains(to));

            // The page as drawn before anything is selected.
            QTRY_VERIFY(pane.viewport()->grab().toImage().pixelColor(from) != QColor(Qt::white) ||
                        pane.viewport()->grab().toImage().pixelColor(to) != QColor(Qt::white));
            const QPoint gap =
                pane.viewport_point(command.page, {box.left() - 20, box.center().y()});
            const QImage before = pane.viewport()->grab().toImage();

            drag(pane.viewport(), from, to);
            QCOMPARE(pane.selected_text(), c.command);
            QCOMPARE(pane.selection_page(), command.page);
            const QImage after = pane.viewport()->grab().toImage();
            // Highlighted: a blank inside the command is tinted, the margin
            // beside it is not.
            const QPoint inside =
                pane.viewport_point(command.page, {box.left() + box.width() / 2, box.top() + 1});
            QVERIFY(after.pixelColor(inside) != before.pixelColor(inside));
            QCOMPARE(after.pixelColor(gap), before.pixelColor(gap));

            QGuiApplication::clipboard()->clear();
            QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), c.command);

            QGuiApplication::clipboard()->clear();
            copy_from_next_menu();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, to, pane.viewport()->mapToGlobal(to));
            QApplication::sendEvent(pane.viewport(), &menu);
            QCOMPARE(QGuiApplication::clipboard()->text(), c.command);

            // A drag from right to left selects the same text.
            drag(pane.viewport(), to, from);
            QCOMPARE(pane.selected_text(), c.command);

            // A click clears the selection; Ctrl+C then leaves the clipboard.
            QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, gap);
            QCOMPARE(pane.selected_text(), QString());
            QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), c.command);

            QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, to - QPoint(2, 0));
            QCOMPARE(pane.selected_text(), c.word);

            // Pressed in the margin left of the line, a drag begins at the
            // line's start.
            const QPoint margin =
                pane.viewport_point(line.page, {line.box.left() - 30, line.box.center().y()});
            drag(pane.viewport(), margin, to);
            QCOMPARE(pane.selected_text(), c.line);
        }
    }

    // The end of a drag goes where a text view puts it: past the end of a
    // line is that line's end, between lines the line whose band it is in,
    // beside the text the nearest line by height; also when the button is
    // let go after a single fast move.
    void dragEndsSnapToTheLine() {
        OpenProgram app;
        app.w.mnujunos_Click();
        app.w.mnunetess_Click();
        const struct {
            PdfPane* pane;
            QString line;           // the line of the manual
            QString command;        // the part of it dragged over
            QString next_line_end;  // how the line under it ends
        } cases[] = {
            {app.w.lab_manual()->viewer(), "user@R1>show interfaces terse", "show interfaces terse",
             "Remote"},
            {app.w.networking_essentials()->viewer(), "ping 192.168.1.1", "ping 192.168.1.1",
             "tracert 192.168.3.1"},
            {app.w.lab_manual()->viewer(), "user@R2#set protocols ospf area 1 stub",
             "set protocols ospf area 1 stub", "area 0 stub"},
        };
        for (const auto& c : cases) {
            PdfPane& pane = *c.pane;
            const Placed command = show_in_middle(pane, c.line, c.command);
            QVERIFY2(command.page >= 0, qPrintable(c.line));
            const QRectF box = command.box;
            const double page_width = pane.pdf()->pagePointSize(command.page).width();
            // The gap between the command's line and the next, a quarter and
            // three quarters of the way down.
            const std::vector<QRectF> lines = text_lines(*pane.pdf(), command.page);
            const auto next = std::find_if(lines.begin(), lines.end(), [&](const QRectF& l) {
                return l.top() > box.center().y();
            });
            QVERIFY(next != lines.end());
            const double gap = next->top() - box.bottom();
            QVERIFY2(gap > 0, qPrintable(QString::number(gap)));
            const auto at = [&](double x, double y) {
                return pane.viewport_point(command.page, {x, y});
            };
            const QPoint from = at(box.left() + 0.5, box.center().y());
            const struct {
                const char* name;
                QPointF end;  // in points
                bool one_move;
                QString selected;  // empty: the command and the line under it
            } ends[] = {
                {"10 pt past the end", {box.right() + 10, box.center().y()}, false, c.command},
                {"30 pt past the end", {box.right() + 30, box.center().y()}, false, c.command},
                {"80 pt past the end", {box.right() + 80, box.center().y()}, false, c.command},
                {"20 pt past the end, one move",
                 {box.right() + 20, box.center().y()},
                 true,
                 c.command},
                {"between the lines, nearer it",
                 {box.right() + 20, box.bottom() + gap / 4},
                 false,
                 c.command},
                {"beside the column",
                 {page_width - 4, box.center().y() - box.height() * 0.3},
                 false,
                 c.command},
                {"between the lines, nearer the next",
                 {next->right() + 20, box.bottom() + gap * 3 / 4},
                 false,
                 {}},
                {"on the next line, past its end",
                 {next->right() + 20, next->center().y()},
                 false,
                 {}},
            };
            for (const auto& e : ends) {
                const QPoint to = at(e.end.x(), e.end.y());
                if (e.one_move) {
                    send_mouse(pane.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
                    send_mouse(pane.viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
                } else {
                    drag(pane.viewport(), from, to);
                }
                const QString selected = pane.selected_text();
                const QString name = c.command + ", " + e.name + ": " + selected;
                if (!e.selected.isEmpty()) {
                    QVERIFY2(selected == e.selected, qPrintable(name));
                } else {
                    QVERIFY2(selected.startsWith(c.command + "\n"), qPrintable(name));
                    QVERIFY2(selected.endsWith(c.next_line_end), qPrintable(name));
                    QCOMPARE(selected.count(u'\n'), 1);
                }
            }
        }
    }

    // Ctrl+plus, Ctrl+minus and Ctrl with the wheel enlarge and reduce the
    // pages, wherever the focus is in the window; Ctrl+0 fits them to the
    // width again. The line at the top of the view stays there, and a drag
    // still selects what is under the mouse.
    void zoomKeepsThePageAndTheLine() {
        OpenProgram app;
        app.w.mnujunos_Click();
        frmLabs* labs = app.w.lab_manual();
        PdfPane& pane = *labs->viewer();
        labs->resize(700, 500);
        labs->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(labs));
        const Placed command =
            find_text(*pane.pdf(), "user@R1>show interfaces terse", "show interfaces terse");
        QVERIFY(command.page >= 0);
        QScrollBar* bar = pane.verticalScrollBar();
        bar->setValue(bar->value() + pane.viewport_point(command.page, command.box.topLeft()).y() -
                      2);
        const auto top_place = [&pane] {
            return pane.page_point(QPoint(pane.viewport()->width() / 2, 0));
        };
        const auto [page, top] = top_place();
        QCOMPARE(page, command.page);
        const double fitted = pane.zoom();
        QVERIFY(pane.fits_width());

        const auto ctrl_wheel = [&pane](int delta) {
            const QPointF at(pane.viewport()->width() / 2.0, pane.viewport()->height() / 2.0);
            QWheelEvent wheel(at, pane.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pane.viewport(), &wheel);
        };
        QWidget* tree = labs->findChild<QTreeWidget*>("TreeView1");
        QVERIFY(tree);
        const struct {
            const char* name;
            std::function<void()> act;
            double zoom;  // times the fitted zoom; 0: fitted to the width
        } steps[] = {
            {"Ctrl+plus in the pane",
             [&] { QTest::keyClick(&pane, Qt::Key_Plus, Qt::ControlModifier); }, 1.25},
            {"Ctrl+plus in the tree",
             [&] { QTest::keyClick(tree, Qt::Key_Plus, Qt::ControlModifier); }, 1.25 * 1.25},
            {"Ctrl+wheel up", [&] { ctrl_wheel(120); }, 1.25 * 1.25 * 1.25},
            {"Ctrl+wheel down, twice",
             [&] {
                 ctrl_wheel(-120);
                 ctrl_wheel(-120);
             },
             1.25},
            {"Ctrl+minus", [&] { QTest::keyClick(&pane, Qt::Key_Minus, Qt::ControlModifier); }, 1},
            {"Ctrl+minus again",
             [&] { QTest::keyClick(&pane, Qt::Key_Minus, Qt::ControlModifier); }, 0.8},
            {"Ctrl+0", [&] { QTest::keyClick(tree, Qt::Key_0, Qt::ControlModifier); }, 0},
        };
        for (const auto& step : steps) {
            step.act();
            QApplication::processEvents();
            QCOMPARE(pane.fits_width(), step.zoom == 0);
            const double expected = step.zoom == 0 ? fitted : fitted * step.zoom;
            QVERIFY2(
                std::abs(pane.zoom() - expected) < 0.01 * expected,
                qPrintable(QString("%1: %2 for %3").arg(step.name).arg(pane.zoom()).arg(expected)));
            const auto [page_now, top_now] = top_place();
            QCOMPARE(page_now, page);
            QVERIFY2(
                std::abs(top_now.y() - top.y()) < 1.5,
                qPrintable(QString("%1: %2 for %3").arg(step.name).arg(top_now.y()).arg(top.y())));
            if (step.zoom == 1.25 * 1.25) {
                // Enlarged, a drag over the command selects it.
                const QRectF box = command.box;
                drag(pane.viewport(),
                     pane.viewport_point(command.page, {box.left() + 0.5, box.center().y()}),
                     pane.viewport_point(command.page, {box.right() + 10, box.center().y()}));
                QCOMPARE(pane.selected_text(), QString("show interfaces terse"));
            }
        }
    }

    void readerCheckRefusesWithoutAWorkingViewer() {
        OpenProgram app;
        std::filesystem::remove(app.p.sim().file("labs/reader-check.pdf"));
        app.dialogs.answers = {false};
        QVERIFY(!app.lab_manual());
        QCOMPARE(app.dialogs.shown.size(), std::size_t{2});
        QCOMPARE(app.dialogs.shown[0].text, QString("Acrobat Reader is not installed"));
        QCOMPARE(app.dialogs.shown[1].text, QString("Do you want to install?"));
        QVERIFY(app.w.findChild<QAction*>("mnujunos")->isEnabled());
    }

    void aboutBoxIsOneAndClosesOnEnterAndEsc() {
        OpenProgram app;
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            app.w.mnuabout_Click();
            QPointer<frmAbout> about = app.w.about_box();
            QVERIFY(about && about->isVisible());
            QCOMPARE(about->version_label()->text(), QString("Version 2.1.0"));
            // The rights notice shows whole above the separator.
            const auto* rights = about->findChild<QLabel*>("lblDescription");
            const int needed = rights->heightForWidth(rights->width());
            QVERIFY2(needed <= rights->height() &&
                         rights->y() + needed <= about->findChild<QWidget*>("Line1")->y(),
                     qPrintable(QString::number(needed)));
            app.w.mnuabout_Click();
            QCOMPARE(app.w.about_box(), about.data());
            QVERIFY(QTest::qWaitForWindowExposed(about));
            QTest::keyClick(about, static_cast<Qt::Key>(key));
            QTRY_VERIFY(!about);
        }
    }

    void helpPages() {
        OpenProgram app;
        app.w.mnudisc_Click();
        QVERIFY(app.w.help_window() && app.w.help_window()->isVisible());
        QVERIFY(app.w.help_window()->browser()->toPlainText().contains("Disclaimer"));
        app.w.mnucont_Click();
        QVERIFY(app.w.help_window()->browser()->toPlainText().contains("Labs and manuals"));
        app.w.help_window()->close();
    }

    void diagramHotSpotPicksTheConsoleDevice() {
        OpenProgram app;
        app.w.mnuNetSim_Click();
        frmRoutSim* simulator = app.w.simulator();
        simulator->cmdNwDgm_Click();
        QPointer<frmNetdgm> diagram = simulator->diagram();
        QVERIFY(diagram);
        QCOMPARE(diagram->device_box()->count(), 3);
        QCOMPARE(diagram->configuration_list()->item(0)->text(), QString("R1"));
        QCOMPARE(diagram->configuration_list()->item(1)->text(), QString("Interface: ge-0/0/0"));
        QCOMPARE(int(diagram->hot_spots().size()), 3);
        QVERIFY(!diagram->picture()->pixmap().isNull());
        // The two banners fill the band across the top.
        for (const char* name : {"Picture1", "Picture2"}) {
            const auto* banner = diagram->findChild<QLabel*>(name);
            QVERIFY2(banner && !banner->pixmap().isNull() && banner->y() == 0, name);
        }
        QTest::mouseClick(diagram->hot_spots()[1], Qt::LeftButton);
        QTRY_VERIFY(!diagram);
        QCOMPARE(app.p.sim().device.cur_devname, std::string("R2"));
        QVERIFY(ends_with(console_text(app.p.sim()), "\r\nuser@R2>"));
        simulator->close();
    }

    // Each lab network's picture (JPEG data under its .jpg name) shows in the
    // diagram, with every device's hot spot on the picture.
    void diagramShowsEveryLabNetwork() {
        OpenProgram app;
        app.w.mnuNetSim_Click();
        std::set<std::string> networks;
        const auto loadlabs = trallis::read_lines(app.p.sim().file("loadlabs.txt"));
        for (std::size_t n = 0; n + 1 < loadlabs.size(); n += 2) {
            const std::string title = loadlabs[n].substr(loadlabs[n].find('=') + 1);
            const std::string& jcf = loadlabs[n + 1];
            const auto jpg =
                app.p.sim().file("labs") /
                std::filesystem::path(jcf.substr(jcf.rfind('\\') + 1)).replace_extension(".jpg");
            if (!networks.insert(jpg.string()).second) continue;
            QCOMPARE(QImageReader(QString::fromStdString(jpg.string())).format(),
                     QByteArray("jpeg"));
            trallis::test::ScriptedPrompts prompts;
            QVERIFY(
                !trallis::session::load_lab(app.p.sim(), prompts,
                                            QString::fromStdString(title).trimmed().toStdString())
                     .refused());
            app.w.simulator()->cmdNwDgm_Click();
            QPointer<frmNetdgm> diagram = app.w.simulator()->diagram();
            QVERIFY(diagram);
            const QPixmap picture = diagram->picture()->pixmap();
            QVERIFY2(!picture.isNull(), jpg.string().c_str());
            QVERIFY(!diagram->hot_spots().empty());
            for (const QWidget* spot : diagram->hot_spots())
                QVERIFY2(picture.rect().contains(spot->geometry()), jpg.string().c_str());
            diagram->close();
            QTRY_VERIFY(!diagram);
        }
        QCOMPARE(int(networks.size()), 5);
        app.w.simulator()->close();
    }

    // A table that cannot be read while the diagram opens or a device is
    // chosen in it is a message of the one error boundary, not the end.
    void diagramQueriesAreGuarded() {
        OpenProgram app;
        app.w.mnuNetSim_Click();
        app.p.sim().db.run("DROP TABLE dev_names");
        app.w.simulator()->cmdNwDgm_Click();
        QPointer<frmNetdgm> diagram = app.w.simulator()->diagram();
        QVERIFY(diagram);
        QCOMPARE(diagram->device_box()->count(), 0);
        QVERIFY(!app.dialogs.shown.empty());
        QVERIFY2(app.dialogs.shown.back().text.startsWith(trallis::kDatabaseUnreadable),
                 app.dialogs.shown.back().text.toStdString().c_str());
        diagram->close();
        app.w.simulator()->close();
    }

    void diagramOfAnExportPicksByDesignerPosition() {
        OpenProgram app;
        app.w.mnuNetSim_Click();
        const auto six =
            std::filesystem::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/six.jcf";
        QVERIFY(!trallis::load_network(app.p.sim(), six, trallis::NetworkSource::designer_export)
                     .refused());
        app.w.simulator()->cmdNwDgm_Click();
        QPointer<frmNetdgm> diagram = app.w.simulator()->diagram();
        QVERIFY(diagram->hot_spots().empty());
        // SW6's icon stands at (600, 60) on the designer's canvas.
        diagram->imgNetDgm_MouseDown(QPoint(631, 60));
        QVERIFY(diagram);
        diagram->imgNetDgm_MouseDown(QPoint(630, 90));
        QTRY_VERIFY(!diagram);
        QCOMPARE(app.p.sim().device.cur_devname, std::string("SW6"));
        app.w.simulator()->close();
    }
};

QTEST_MAIN(LabsWindowsTest)
#include "labs_windows_test.moc"
