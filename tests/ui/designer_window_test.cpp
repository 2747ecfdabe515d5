/*
 * Qt Test suite for the network designer window and its picture renderer, driven through real
 * widgets, synthetic mouse and drag events, and the window's own slots. Helpers build a three-PC
 * design file, drop palette items on the canvas, and send mouse events. Modal dialogs are worked
 * by a zero-delay timer callback, because a modal dialog's exec blocks the test until it closes.
 * Prompt classes either record messages and give fixed answers, or open real message boxes so the
 * screen can be grabbed while one is shown. Each slot sets up its own PrivateSettings and
 * TestProgram before it creates any window.
 */
#include <QtTest/QtTest>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "picture/design_picture.h"
#include "platform/text_file.h"
#include "shell/lab_load.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "ui/designer_dialogs.h"
#include "ui/dialogs.h"
#include "ui/frmMain.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetdes.h"
#include "ui/text_bytes.h"
#include "ui_support.h"

using trallis::test::ScriptedDialogs;
using trallis::test::ScriptedPrompts;
using trallis::ui::frmMain;
using trallis::ui::frmnetdes;

namespace {

// Selects a palette leaf as a press on it does.
void select_leaf(frmnetdes& w, const QString& text) {
    // MatchRecursive also searches children of the group nodes, so a leaf is found at any depth. A
    // failing QVERIFY returns only from this helper, so the calling test goes on without a current
    // item.
    const auto found = w.palette()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    // Only the current item changes; no mouse press is sent to the palette.
    w.palette()->setCurrentItem(found.first());
}

// A drop of the palette's item data at `at` on `target`, then the queued
// handling that follows the drag.
void drop_on(QWidget* target, QPoint at) {
    // The format is the one Qt item views use for their drags; the payload is a single byte, not
    // encoded item data.
    QMimeData data;
    data.setData("application/x-qabstractitemmodeldatalist", QByteArray("x"));
    // The enter event goes first, in the order a real drag delivers them, and both go straight to
    // the target with no event loop in between.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Runs whatever the drop handling posted, so the model has changed by the time the caller
    // checks it.
    QCoreApplication::processEvents();
}

// The designer's real dialogs; only the message boxes and questions are
// answered from a script (Yes or OK) and recorded.
class RealDialogs final : public trallis::Prompts {
public:
    // Title and icon are ignored; only the text is kept, for checking the last message.
    void message(const std::string& text, const std::string&, trallis::Icon) override {
        messages.push_back(text);
    }
    trallis::Answer ask(const std::string& text, const std::string&, trallis::Icon,
                        trallis::Buttons b) override {
        // Each question is recorded, then answered in the affirmative for its button set: OK for
        // OK/Cancel and Yes otherwise, so every asked action goes ahead.
        questions.push_back(text);
        return b == trallis::Buttons::ok_cancel ? trallis::Answer::ok : trallis::Answer::yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string& proposal) override {
        // The proposal is accepted unchanged, which is how a device gets its proposed host name.
        return proposal;
    }
    // An empty path stands for no file chosen.
    std::string choose_file(const trallis::FileChoice&) override { return {}; }
    // The designer dialogs get this object as their prompts, so messages raised inside those
    // dialogs land in `messages` as well.
    trallis::ui::DesignerDialogs windows{*this};
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

// Real message boxes; host names as proposed.
class RealMessages final : public trallis::Prompts {
public:
    void message(const std::string& text, const std::string& title, trallis::Icon i) override {
        // Forwards to real message boxes, so a modal QMessageBox really opens and blocks until
        // accepted.
        boxes.message(text, title, i);
    }
    trallis::Answer ask(const std::string&, const std::string&, trallis::Icon,
                        trallis::Buttons) override {
        // Questions get Yes without any box being shown.
        return trallis::Answer::yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string& proposal) override {
        return proposal;
    }
    std::string choose_file(const trallis::FileChoice&) override { return {}; }
    trallis::ui::MessageBoxPrompts boxes;
};

// Works the next modal dialog once it is open.
void work_next_dialog(std::function<void(QDialog&)> hands, int tries = 200) {
    // A zero-delay single shot runs at the next pass of whatever event loop is active, which
    // includes the loop of a dialog that has just been opened with exec. With no modal dialog yet,
    // the callback queues itself again, up to `tries` times, for example 200 retries; after that
    // `hands` never runs. The lambda is mutable so `hands` can be moved into the retry.
    QTimer::singleShot(0, [hands = std::move(hands), tries]() mutable {
        // A modal widget that is not a QDialog casts to null and is treated as no dialog yet.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            hands(*dialog);
        else if (tries > 0)
            work_next_dialog(std::move(hands), tries - 1);
    });
}

// A list that got the focus has a current line, but the user chose none.
void focus_without_choice(QListWidget* list) {
    list->setFocus();
    // NoUpdate moves the current row to 0 without selecting it, so the list has a current line but
    // no selected item.
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// Finds a dialog child by object name; qFatal ends the whole test process when it is absent, so
// callers never get a null pointer.
template <typename W>
W* child(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(name);
    if (!w) qFatal("no %s in the dialog", name);
    return w;
}

// PC1 (100, 100) and PC2 (300, 100) joined by cable 1; PC3 (100, 300) free.
trallis::designer::DesignFile two_cabled_pcs_and_a_free_one() {
    using namespace trallis::designer;
    DesignInterface e;
    // `e` is the free interface of PC3; `a` and `b` start as copies of it below.
    e.name = "Ethernet0";
    e.category = "Ethernet";
    // The three interfaces share name and category and differ only in the fields set after this.
    DesignInterface a = e, b = e;
    // Both ends of cable 1 point at each other: `a` on PC1 names PC2 as the far host and `b` on
    // PC2 names PC1, each using interface Ethernet0.
    a.connected = b.connected = true;
    a.cable = b.cable = 1;
    a.far_interface = b.far_interface = "Ethernet0";
    a.far_host = "PC2";
    b.far_host = "PC1";
    a.label_x = b.label_x = 1;  // placed anew when drawn
    // Each interface gets its own serial number, 1 to 3.
    a.srno = 1;
    b.srno = 2;
    e.srno = 3;
    DesignFile d;
    // Device order matters to the tests: PC1 is index 0, which is why a later check reads
    // devices[0].x as 100.
    d.devices = {{"PC", "PC1", 100, 100, {a}}, {"PC", "PC2", 300, 100, {b}},
                 {"PC", "PC3", 100, 300, {e}}};
    d.counters = std::array<int, 3>{0, 0, 3};
    d.description = std::string(kDescriptionPlaceholder);
    d.cables = {{110, 310, 110, 110, 0}};
    return d;
}

// Writes the design of two_cabled_pcs_and_a_free_one() with `description` as
// `file`, opens it in the window and shows it.
bool open_described(frmnetdes& w, const std::filesystem::path& file,
                    const std::string& description) {
    // The built design is copied and only its description is replaced before writing.
    auto design = two_cabled_pcs_and_a_free_one();
    design.description = description;
    // Returns false at the first step that fails: writing the lines, then opening the file into
    // the model.
    if (!trallis::write_lines(file, trallis::designer::design_file_lines(design))) return false;
    if (!w.model().open_design_file(file)) return false;
    // The refresh makes the widgets show the freshly opened model, including the description box.
    w.refresh();
    return true;
}

// Saves the window's design as `file` by its Save button: the description
// line the file holds, none when it holds none.
std::optional<std::string> saved_description(frmnetdes& w, ScriptedPrompts& prompts,
                                             const std::filesystem::path& file) {
    // The file chooser the save opens will be answered with `file`.
    prompts.files = {file.string()};
    w.findChild<QPushButton*>("cmdsave")->click();
    const auto lines = trallis::read_lines(file);
    // The description is the line right after the "<description>" tag. For example, lines
    // {"<description>", "Lab"} give "Lab"; a missing tag, or a tag on the last line, gives
    // nullopt.
    const auto at = std::find(lines.begin(), lines.end(), "<description>");
    if (at == lines.end() || at + 1 == lines.end()) return std::nullopt;
    return at[1];
}

void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // A move event carries NoButton as its acting button, with `held` telling which buttons are
    // down; press and release act with the left button. The global position is derived from `at`,
    // so handlers that read either position agree.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// QtTest runs each private slot below as one test, in declaration order.
class DesignerWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Names and labels print within the boxes that the designer keeps clear
    // for them, whatever font stands in for the canvas font; wide letters
    // and long names included.
    void picturePrintsNamesAndLabelsWithinTheirBoxes() {
        using namespace trallis::designer;
        // Three devices of different palette kinds, one with a name of ten wide letters, plus four
        // interface labels.
        Canvas canvas;
        canvas.devices = {{40, 40, "EX3200-24T", "CoreSwitch", PaletteKind::sw},
                          {300, 60, "PC", "WWWWWWWWWW", PaletteKind::pc},
                          {60, 300, "J2350", "R1", PaletteKind::router}};
        canvas.labels = {{200, 200, "Ethernet0"},
                         {200, 240, "ge-0/0/0"},
                         {300, 300, "se-1/3/0"},
                         {100, 380, "WWWWMMMM"}};
        const QImage image = trallis::picture::design_image(canvas);
        std::vector<LabelBox> boxes;
        // Each device adds two boxes, its icon and its name, and each label adds one.
        for (const CanvasDevice& d : canvas.devices) {
            boxes.push_back(icon_box(d));
            boxes.push_back(name_box(d));
        }
        for (const CanvasLabel& l : canvas.labels) boxes.push_back(label_box(l));
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Only pixels that differ from the canvas background are checked.
                if (image.pixelColor(x, y) == trallis::picture::canvas_background()) continue;
                const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const LabelBox& b) {
                    // Boxes are half-open: a box at x 40 with width 10 covers columns 40 to 49.
                    return b.x <= x && x < b.x + b.w && b.y <= y && y < b.y + b.h;
                });
                // Counts each painted pixel that falls in no box; any count above zero fails the
                // test.
                outside += inside ? 0 : 1;
            }
        QCOMPARE(outside, 0);
    }

    void openedFromTheMainWindowAndDisabledWithTheSimulator() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedDialogs dialogs;
        ScriptedPrompts prompts;
        frmMain main(p.sim(), dialogs);
        main.set_designer_dialogs(&prompts);
        main.show();
        auto* entry = main.findChild<QAction*>("mnuopendes");
        // While the simulator is open, the designer's menu entry is disabled; closing the
        // simulator enables it again.
        main.mnuNetSim_Click();
        QVERIFY(!entry->isEnabled());
        main.simulator()->close();
        QVERIFY(entry->isEnabled());
        // Opening the designer hides the main window, as the next checks show.
        entry->trigger();
        QVERIFY(main.designer() && main.designer()->isVisible());
        QVERIFY(!main.isVisible());
        frmnetdes& w = *main.designer();
        QCOMPARE(w.windowTitle(), QString("Network Designer"));
        // Seven top-level palette groups; the fourth group's fourth leaf is Gigabit Ethernet.
        QCOMPARE(w.palette()->topLevelItemCount(), 7);
        QCOMPARE(w.palette()->topLevelItem(3)->child(3)->text(0), QString("Gigabit Ethernet"));
        // A name the scroll bar cuts short is read in full as the tip.
        QCOMPARE(w.palette()->topLevelItem(6)->toolTip(0), QString("EX8200-Series Switches"));
        QCOMPARE(w.description_box()->toPlainText(),
                 QString("Please enter the description of the network here"));
        QVERIFY(p.sim().window.designer_open);
        // Loading a lab is refused while the designer is open, and the refusal is the returned
        // message.
        QCOMPARE(trallis::load_lab(p.sim(), "any").message,
                 std::string("Close the Network Designer before loading a lab"));
        w.close();  // nothing designed: no question
        // No box of kind "question" was shown for a window with nothing placed.
        for (const auto& box : dialogs.shown) QVERIFY(box.kind != "question");
        QVERIFY(!p.sim().window.designer_open);
        entry->trigger();  // a second opening is a new window, open as well
        QVERIFY(p.sim().window.designer_open);
        main.designer()->close();
        // Closing the designer brings the main window back.
        QVERIFY(main.isVisible());
    }

    // While "you are trying to draw beyond design area" is open, the canvas
    // behind it stays drawn: what the window shows then holds the placed
    // device's icon.
    void theCanvasStaysDrawnWhileTheOutsideMessageIsOpen() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        // Real message boxes, so the outside message is a modal QMessageBox this test can find and
        // grab behind.
        RealMessages prompts;
        ScriptedPrompts dialogs;
        frmnetdes w(p.sim(), prompts, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        select_leaf(w, "PC");
        drop_on(w.canvas(), QPoint(100, 100));
        // The PC dropped at (100, 100) is the only device.
        QCOMPARE(w.model().canvas().devices.size(), std::size_t(1));
        // Mapped into window coordinates because grabWindow captures the whole window, not only
        // the canvas.
        const QPoint icon = w.canvas()->mapTo(&w, QPoint(100, 100));
        // Two different actions, each expected to raise the same outside message while the placed
        // PC stays put.
        const std::vector<std::pair<const char*, std::function<void()>>> outside = {
            {"a palette item dropped on the frame", [&] { w.framnetdes_DragDrop(); }},
            {"a device released beyond the canvas",
             [&] {
                 send_mouse(w.canvas(), QEvent::MouseButtonPress, QPoint(110, 110), Qt::LeftButton);
                 send_mouse(w.canvas(), QEvent::MouseMove, QPoint(140, 140), Qt::LeftButton);
                 send_mouse(w.canvas(), QEvent::MouseButtonRelease, QPoint(-60, 50), Qt::NoButton);
             }},
        };
        for (const auto& [name, act] : outside) {
            // Starts at -1, so if no box appears, drawn stays -1 and the drawn > 100 check fails
            // along with `shown`.
            int drawn = -1;
            bool shown = false;
            // Runs inside the message box's own event loop, once act() has opened it; it does not
            // retry, so a box opened later is not seen.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                shown = box->text() == "you are trying to draw beyond design area";
                // Painted anew while the box is open, as when the box is
                // moved over it: the design is still there to paint.
                w.canvas()->repaint();
                // Counts non-background pixels in the 30 by 30 square at the icon's corner: more
                // than 100 of the 900 must be painted.
                const QImage seen = w.screen()->grabWindow(w.winId()).toImage();
                drawn = 0;
                for (int x = 0; x < 30; ++x)
                    for (int y = 0; y < 30; ++y)
                        if (seen.pixelColor(icon + QPoint(x, y)) !=
                            trallis::picture::canvas_background())
                            ++drawn;
                // Accepting closes the box, which lets act() return.
                box->accept();
            });
            act();
            QVERIFY2(shown, name);
            QVERIFY2(drawn > 100, name);
            // Neither action moved the device: it is still at x 100.
            QCOMPARE(w.model().canvas().devices.at(0).x, 100);
        }
    }

    void dropsDialogsAndDescription() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        // One ScriptedPrompts object answers both the window's prompts and its dialogs.
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        select_leaf(w, "J2350");
        // Answers for the module and address dialogs are queued before the drop that asks for
        // them.
        prompts.modules.push_back({"2-port T1 PIM"});
        prompts.addresses.push_back({{-1, "10.0.0.1", "255.255.255.0"}});
        drop_on(w.canvas(), QPoint(100, 100));
        // Exactly one host name proposal was asked for.
        QCOMPARE(prompts.proposals.size(), std::size_t(1));
        QCOMPARE(prompts.slot_notes.front(), std::string("J2350 has 3 PIM slots"));
        QCOMPARE(w.model().canvas().devices.size(), std::size_t(1));
        // The first router placed is named R1.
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
        // The first click clears the placeholder text.
        QCOMPARE(w.description_box()->toPlainText(), QString());
        QTest::keyClicks(w.description_box(), "Lab one");
        QCOMPARE(w.model().description(), std::string("Lab one"));
        // Text past the bound a design file keeps is cut, in the box as well.
        const auto limit = static_cast<qsizetype>(trallis::designer::kDescriptionLimit);
        // Sets ten characters more than the limit; the model and the box both end with exactly
        // `limit`.
        w.description_box()->setPlainText(QString(limit + 10, 'x'));
        QCOMPARE(w.model().description().size(), trallis::designer::kDescriptionLimit);
        QCOMPARE(w.description_box()->toPlainText().size(), limit);
    }

    // The dialogs as a user works them: what a button or Enter does, and
    // that a failure inside a dialog's own event loop is a message after
    // which the dialog and the window go on.
    void dialogCases() {
        using trallis::designer::MouseButton;
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        // One design file, written once and reopened by every case below.
        const auto design = p.folder() / "user" / "three.dgm";
        QVERIFY(trallis::write_lines(design,
                                     trallis::designer::design_file_lines(
                                         two_cabled_pcs_and_a_free_one())));
        auto cable_rows = [&] {
            // Counts IP_Info rows marked connected; the two ends of cable 1 give 2.
            return p.db().query_one("SELECT COUNT(*) FROM IP_Info WHERE connected <> 0")->integer(0);
        };
        auto address_of = [&](const char* host) {
            return p.db().query_one("SELECT ipadd FROM IP_Info WHERE hostname = ?", host)->text(0);
        };
        auto fail_updates = [&] {
            // A temporary trigger aborts every update of IP_Info with a disk-full error, so the
            // next database write fails; it is dropped after each case.
            p.db().exec_script("CREATE TEMP TRIGGER full BEFORE UPDATE ON IP_Info "
                               "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        };
        auto configure = [](frmnetdes& w, int x, int y) {
            (void)w.model().press(MouseButton::right, x, y);
            w.mnucondev_Click();
        };
        auto remove_connection = [](frmnetdes& w) {
            (void)w.model().press(MouseButton::right, 110, 110);
            w.mnuremcon_Click();
        };
        // Types the address, tabs to the mask and types it, then either presses Enter in the mask
        // field or clicks Assign.
        auto type_address = [](QDialog& d, bool enter) {
            auto* address = child<QLineEdit>(d, "txtipadd");
            auto* mask = child<QLineEdit>(d, "txtmaskadd");
            address->setFocus();
            QTest::keyClicks(address, "10.0.0.1");
            QTest::keyClick(address, Qt::Key_Tab);
            QTest::keyClicks(mask, "255.255.255.0");
            if (enter)
                QTest::keyClick(mask, Qt::Key_Return);
            else
                child<QPushButton>(d, "cmdipassign")->click();
        };
        // One dialog case: `act` opens the dialog, `hands` works it from inside its loop,
        // `message` is the expected prefix of the last message, and `outcome` checks the model or
        // database afterwards.
        struct Case {
            const char* name;
            std::function<void(frmnetdes&)> act;     // opens the dialog, if any
            std::function<void(QDialog&)> hands;     // works it and closes it
            std::string message;                     // the last message; "" none
            std::function<bool(frmnetdes&)> outcome;
        };
        const std::vector<Case> cases = {
            {"picker: Select and Close with nothing selected",
             [](frmnetdes& w) { w.picNetwork_DragDrop(QPoint(110, 310)); },
             [](QDialog& d) {
                 focus_without_choice(child<QListWidget>(d, "lstFreeInterfaces"));
                 child<QPushButton>(d, "cmdselect")->click();
                 QVERIFY(d.isVisible());  // the picker stays open
                 child<QPushButton>(d, "cmdclose")->click();
             },
             "Please Select the interface",
             [](frmnetdes& w) { return !w.model().cable_drawing() && w.model().cable_count() == 1; }},
            {"picker: Enter after choosing a line selects it",
             [](frmnetdes& w) { w.picNetwork_DragDrop(QPoint(110, 310)); },
             [](QDialog& d) {
                 auto* list = child<QListWidget>(d, "lstFreeInterfaces");
                 // Default flags select row 0 as well, unlike focus_without_choice.
                 list->setCurrentRow(0);
                 QTest::keyClick(list, Qt::Key_Return);
             },
             "", [](frmnetdes& w) { return w.model().cable_drawing() && w.model().cable_count() == 2; }},
            {"remove connection: Remove and Yes with nothing selected", remove_connection,
             [](QDialog& d) {
                 focus_without_choice(child<QListWidget>(d, "lstRemInt"));
                 child<QPushButton>(d, "cmdremove")->click();
                 child<QPushButton>(d, "cmdclose")->click();
             },
             "Please select the interface to be removed",
             [&](frmnetdes& w) { return w.model().cable_count() == 1 && cable_rows() == 2; }},
            {"address: Enter after the mask assigns",
             [&](frmnetdes& w) { configure(w, 110, 310); },
             [&](QDialog& d) {
                 type_address(d, true);
                 QVERIFY(d.isVisible());  // open for the next interface
                 // The first row's second column shows the assigned address, and the dialog stays
                 // open.
                 QCOMPARE(child<QTreeWidget>(d, "lstintname")->topLevelItem(0)->text(1),
                          QString("10.0.0.1"));
                 child<QPushButton>(d, "cmdclose")->click();
             },
             "", [&](frmnetdes&) { return address_of("PC3") == "10.0.0.1"; }},
            {"a device released beyond the canvas stays",
             [](frmnetdes& w) {
                 // Press on PC1, drag with the button held, then release at a negative x, left of
                 // the canvas.
                 send_mouse(w.canvas(), QEvent::MouseButtonPress, QPoint(110, 110), Qt::LeftButton);
                 send_mouse(w.canvas(), QEvent::MouseMove, QPoint(140, 140), Qt::LeftButton);
                 send_mouse(w.canvas(), QEvent::MouseButtonRelease, QPoint(-60, 50), Qt::NoButton);
             },
             nullptr, "you are trying to draw beyond design area",
             [](frmnetdes& w) {
                 // PC1 returns to x 100, no device is left moving, and all three devices remain.
                 return w.model().canvas().devices[0].x == 100 && !w.model().moving_device() &&
                        w.model().canvas().devices.size() == 3;
             }},
            {"a database failure during Assign",
             [&](frmnetdes& w) {
                 // The trigger goes in before the dialog opens, so the Assign click's update
                 // fails.
                 fail_updates();
                 configure(w, 110, 310);
             },
             [&](QDialog& d) {
                 type_address(d, false);
                 QVERIFY(d.isVisible());
                 // Nothing typed is lost.
                 QCOMPARE(child<QLineEdit>(d, "txtipadd")->text(), QString("10.0.0.1"));
                 child<QPushButton>(d, "cmdclose")->click();
             },
             "The designer could not complete this action: ",
             [&](frmnetdes&) { return address_of("PC3") == "UA"; }},
            {"a database failure during Remove",
             [&](frmnetdes& w) {
                 fail_updates();
                 remove_connection(w);
             },
             [](QDialog& d) {
                 auto* list = child<QListWidget>(d, "lstRemInt");
                 list->setCurrentRow(0);
                 child<QPushButton>(d, "cmdremove")->click();
                 QVERIFY(d.isVisible());
                 // The chosen line is still listed because its removal failed.
                 QCOMPARE(list->count(), 1);
                 child<QPushButton>(d, "cmdclose")->click();
             },
             "The designer could not complete this action: ",
             [&](frmnetdes& w) { return w.model().cable_count() == 1 && cable_rows() == 2; }},
        };
        // Each case gets new dialogs and a new window but shares TestProgram's database; every
        // case reopens the same design file.
        for (const Case& c : cases) {
            RealDialogs dialogs;
            frmnetdes w(p.sim(), dialogs, dialogs.windows);
            w.show();
            QVERIFY2(w.model().open_design_file(design), c.name);
            select_leaf(w, "Ethernet");
            bool worked = false;
            if (c.hands)
                work_next_dialog([&](QDialog& d) {
                    c.hands(d);
                    // Reached only when the dialog's own loop went on
                    // through every click of the hands.
                    worked = true;
                    // Rejecting a dialog the hands left open lets act() return instead of blocking
                    // the test for good.
                    if (d.isVisible()) d.reject();  // a failed check above
                });
            c.act(w);
            // Dropped after act(), so later cases and their checks write to IP_Info normally.
            p.db().exec_script("DROP TRIGGER IF EXISTS full");
            // `worked` must be true exactly when the case has hands.
            QVERIFY2(worked == bool(c.hands), c.name);
            // An empty string stands for no message at all.
            const std::string last = dialogs.messages.empty() ? "" : dialogs.messages.back();
            if (c.message.empty())
                QVERIFY2(last.empty(), (std::string(c.name) + ": " + last).c_str());
            else
                QVERIFY2(last.rfind(c.message, 0) == 0, (std::string(c.name) + ": " + last).c_str());
            QVERIFY2(c.outcome(w), c.name);
            QVERIFY2(w.isVisible(), c.name);  // the window goes on
        }
    }

    void controlsInsideTheWindowAndDescriptionBytes() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        QCoreApplication::processEvents();
        // Checks the layout at the current width and again at the minimum width.
        for (int width : {w.width(), w.minimumWidth()}) {
            w.resize(width, w.height());
            QCoreApplication::processEvents();
            const QRect area = w.centralWidget()->rect();
            // The description box and every button lie inside the central widget's rectangle.
            QVERIFY(area.contains(w.description_box()->geometry()));
            for (QPushButton* b : w.centralWidget()->findChildren<QPushButton*>())
                QVERIFY2(area.contains(b->geometry()), qPrintable(b->objectName()));
        }
        // A description in single-byte text shows and stays byte for byte.
        QVERIFY(open_described(w, p.folder() / "user" / "latin.dgm", "Caf\xe9 \xbb lab"));
        // Each single byte of the description shows as the character of the same value.
        QCOMPARE(w.description_box()->toPlainText(), QString::fromUtf8("Caf\u00e9 \u00bb lab"));
        w.description_box()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.description_box(), " 2");
        // The typed text is appended, and the original single bytes are kept unchanged in the
        // model.
        QCOMPARE(w.model().description(), std::string("Caf\xe9 \xbb lab 2"));
    }

    // The description box shows at once what a save keeps: a character
    // outside the single-byte set, pasted or typed, shows as the "?" the
    // design file holds (one for a character beyond the basic plane too), a
    // NUL, which no design file holds, is left out, and typing goes on
    // where the caret stood. The saved design opens again as it was shown.
    void theDescriptionShowsWhatASaveKeeps() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        const struct {
            const char* name;
            QString pasted;
            // The expected text is the paste, then "?" for the typed euro sign, then the design's
            // "Lab"; for the NUL row, "a", NUL, "b " shows as "ab ?Lab".
            QString shown;  // after the paste and a euro sign typed after it
        } rows[] = {
            {"outside the single-byte set", QString::fromUtf8("Mark5\u20ac \u4e2d \u00fc end "),
             QString::fromUtf8("Mark5? ? \u00fc end ?Lab")},
            {"a NUL", QString("a") + QChar(0) + QString("b "), QString("ab ?Lab")},
            {"beyond the basic plane", QString::fromUtf8("x\U0001F600y\U00010348 "),
             QString("x?y? ?Lab")},
        };
        for (const auto& row : rows) {
            // Each row starts from a freshly written and opened design whose description is "Lab".
            QVERIFY(open_described(w, p.folder() / "user" / "lab.dgm", "Lab"));
            QTextEdit* box = w.description_box();
            // The caret goes to the start, so the paste lands before "Lab".
            box->moveCursor(QTextCursor::Start);
            QApplication::clipboard()->setText(row.pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            // A key event with key 0 and only text, so the euro sign arrives as typed text rather
            // than as a key code.
            QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\u20ac"));
            QCoreApplication::sendEvent(box, &euro);
            QCOMPARE(box->toPlainText(), row.shown);
            const auto kept = p.folder() / "user" / "kept.dgm";
            const auto saved = saved_description(w, prompts, kept);
            QVERIFY2(saved, row.name);
            // The saved line holds the bytes of the shown text, so what is seen is what is kept.
            QCOMPARE(*saved, trallis::ui::to_bytes(row.shown));
            QCOMPARE(w.model().description(), *saved);
            // Opened again, as shown.
            QVERIFY2(w.model().open_design_file(kept), row.name);
            w.refresh();
            QCOMPARE(box->toPlainText(), row.shown);
            // Removed so the next row's save writes a fresh file.
            std::filesystem::remove(kept);
        }
    }

    // A no-break space (A0) is one of the single-byte characters a design
    // keeps: one opened, one pasted and the text typed around them are
    // saved as the box shows them, not as plain spaces.
    void theDescriptionKeepsANoBreakSpace() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        QVERIFY(open_described(w, p.folder() / "user" / "nbsp.dgm", "Lab\xa0one"));
        QTextEdit* box = w.description_box();
        box->moveCursor(QTextCursor::End);
        // The refresh leaves the caret at the end, so "s" makes "one" into "ones".
        w.refresh();  // the box shows the design already: its caret stays
        QTest::keyClicks(box, "s");
        box->moveCursor(QTextCursor::Start);
        QApplication::clipboard()->setText(QString::fromUtf8("p\u00a0q "));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // toRawText keeps no-break spaces as they are; toPlainText would turn them into plain
        // spaces.
        const QString shown = box->document()->toRawText();
        QCOMPARE(shown, QString::fromUtf8("p\u00a0q Lab\u00a0ones"));
        const auto saved = saved_description(w, prompts, p.folder() / "user" / "nbsp_saved.dgm");
        QVERIFY(saved);
        QCOMPARE(*saved, trallis::ui::to_bytes(shown));
        // The saved bytes hold the single-byte no-break space in both places, not plain spaces.
        QCOMPARE(*saved, std::string("p\xa0q Lab\xa0ones"));
    }

    void scrollBarsFollowTheFrame() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        w.resize(500, 400);
        QCoreApplication::processEvents();
        // At 500 by 400 the frame is smaller than the design area, so both scroll bars show.
        QVERIFY(w.frame()->verticalScrollBar()->isVisible());
        QVERIFY(w.frame()->horizontalScrollBar()->isVisible());
        w.resize(1000, 800);
        QCoreApplication::processEvents();
        // At 1000 by 800 the whole area fits and both scroll bars hide.
        QVERIFY(!w.frame()->verticalScrollBar()->isVisible());
        QVERIFY(!w.frame()->horizontalScrollBar()->isVisible());
    }

    void threeExitAnswers() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        ScriptedPrompts prompts;
        frmnetdes w(p.sim(), prompts, prompts);
        w.show();
        select_leaf(w, "PC");
        drop_on(w.canvas(), QPoint(100, 100));
        // Cancel on the save question keeps the window open.
        prompts.answers = {trallis::Answer::cancel};
        w.findChild<QPushButton*>("cmdexit")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(prompts.questions.back(), std::string("Do you want to save the network"));
        const QString file = QString::fromStdString((p.folder() / "user" / "pc").string());
        prompts.answers = {trallis::Answer::yes};
        // Yes, then the chosen path, saves the design with ".dgm" appended to the name.
        prompts.files = {file.toStdString()};
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(QFile::exists(file + ".dgm"));
        // Closing also wrote the window's settings section.
        QCOMPARE(settings.section("frmnetdes").isEmpty(), false);

        frmnetdes again(p.sim(), prompts, prompts);
        again.show();
        select_leaf(again, "PC");
        drop_on(again.canvas(), QPoint(100, 100));
        // No closes without saving, and no host name rows remain in the database.
        prompts.answers = {trallis::Answer::no};
        again.close();
        QVERIFY(!again.isVisible());
        QCOMPARE(p.db().query_one("SELECT COUNT(*) FROM hostnames")->integer(0), 0);
    }
};

// QTEST_MAIN creates the application and runs every slot. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(DesignerWindowTest)
#include "designer_window_test.moc"
