// Real boxes over real windows: each box opens over the window that asked,
// also right after a file dialog, when no window is active, and closing a
// box ends nothing.
#include <QtTest/QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include <QTreeWidget>

#include "designer/design_file.h"
#include "designer/designer.h"
#include "platform/text_file.h"
#include "support/test_program.h"
#include "ui/dialogs.h"
#include "ui/frmLabs.h"
#include "ui/frmMain.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetdes.h"
#include "ui/frmviewandloadlab.h"
#include "ui_support.h"

using trallis::ui::frmMain;
namespace fs = std::filesystem;

namespace {

// Works the next modal box or dialog once it is open.
void work_next(std::function<void(QWidget&)> hands, int tries = 500) {
    QTimer::singleShot(0, [hands = std::move(hands), tries]() mutable {
        if (QWidget* box = QApplication::activeModalWidget())
            hands(*box);
        else if (tries > 0)
            work_next(std::move(hands), tries - 1);
    });
}

// Chooses `path` in the open file dialog. No window is active once it
// closes, as under a window manager that has not given the focus back yet.
void choose(QWidget& w, const QString& path) {
    auto* name = w.findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    name->setText(path);
    static_cast<QDialog&>(w).accept();
    QApplication::setActiveWindow(nullptr);
}

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// What the next modal window was: a box's text, or "dialog" for any other,
// which is closed with Escape.
void note_next(QString& seen, QMessageBox::StandardButton press) {
    work_next([&seen, press](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box) {
            seen = "dialog";
            static_cast<QDialog&>(w).reject();
            return;
        }
        seen = box->text();
        if (QAbstractButton* button = box->button(press))
            button->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
}

// A file dialog in which `path` is chosen, then the box that follows.
void choose_then_note(const fs::path& path, QString& seen, QMessageBox::StandardButton press) {
    work_next([path, &seen, press](QWidget& w) {
        if (!qobject_cast<QFileDialog*>(&w)) {
            seen = "not a file dialog";
            QTest::keyClick(&w, Qt::Key_Escape);
            return;
        }
        choose(w, q(path));
        note_next(seen, press);
    });
}

// One PC in the designer, saved as `file`.
void write_one_pc_design(const fs::path& file) {
    using namespace trallis::designer;
    DesignInterface e;
    e.name = "Ethernet0";
    e.category = "Ethernet";
    e.srno = 1;
    DesignFile d;
    d.devices = {{"PC", "PC1", 100, 100, {e}}};
    d.counters = std::array<int, 3>{0, 0, 1};
    d.description = std::string(kDescriptionPlaceholder);
    QVERIFY(trallis::write_lines(file, design_file_lines(d)));
}

// The bytes of a file, "" when there is none.
QByteArray bytes_of(const fs::path& file) {
    QFile f(q(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QTreeWidgetItem* lab_node(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

class WindowBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void aBoxAfterAFileDialogOpensOverItsWindowAndEndsNothing() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        const std::string lone = trallis::read_text(sim.file("jconfig_def.jcf"));
        QVERIFY(trallis::write_text(sim.file("config/lone.jcf"), lone));
        QVERIFY(trallis::write_text(sim.file("user/lone.jcf"), lone));
        QVERIFY(trallis::write_text(sim.file("config/first.jcf"), lone));
        QVERIFY(trallis::write_text(sim.file("user/bad.dgm"), "not a design\r\n"));

        const struct {
            const char* what;
            bool designer;
            const char* control;  // a simulator button or a designer menu entry
            fs::path chosen;
            QMessageBox::StandardButton press;
            QString text;  // how the box begins
        } cases[] = {
            {"replace, Yes", false, "cmdSaveConfig", sim.file("config/first.jcf"), QMessageBox::Yes,
             "first.jcf already exists."},
            {"replace, No", false, "cmdSaveConfig", sim.file("config/first.jcf"), QMessageBox::No,
             "first.jcf and first.tbl already exist."},
            {"load refused", false, "cmdLoadConfig", sim.file("config/lone.jcf"), QMessageBox::Ok,
             "Error while loading"},
            {"export refused", false, "cmdopenexport", sim.file("user/lone.jcf"), QMessageBox::Ok,
             "Error while loading"},
            {"save refused", false, "cmdSaveConfig", sim.file("jconfig_def.jcf"), QMessageBox::Ok,
             "Unable to save configuration"},
            {"design refused", true, "mnuoconfig", sim.file("user/bad.dgm"), QMessageBox::Ok,
             "The design file bad.dgm"},
        };
        for (const auto& c : cases) {
            trallis::ui::MessageBoxPrompts boxes;
            frmMain main(sim, boxes);
            main.show();
            QWidget* window = nullptr;
            if (c.designer) {
                main.mnuopendes_Click();
                window = main.designer();
            } else {
                main.mnuNetSim_Click();
                window = main.simulator();
            }
            QVERIFY(window && window->isVisible() && !main.isVisible());

            // The exit question would come if the run were ending: No keeps it.
            bool exit_asked = false;
            QTimer exit_guard;
            connect(&exit_guard, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || box->text() != "Do you want to exit?") return;
                exit_asked = true;
                box->button(QMessageBox::No)->click();
            });
            exit_guard.start(5);

            QPointer<QWidget> box_parent;
            QString box_text;
            bool ended_by_test = false;
            QTimer::singleShot(0, [&] {
                work_next([&](QWidget& dialog) {
                    choose(dialog, q(c.chosen));
                    work_next([&](QWidget& w) {
                        auto& box = static_cast<QMessageBox&>(w);
                        box_parent = box.parentWidget();
                        box_text = box.text();
                        // A box without the button (a question where a
                        // message belongs) is closed with Escape.
                        if (QAbstractButton* button = box.button(c.press))
                            button->click();
                        else
                            QTest::keyClick(&box, Qt::Key_Escape);
                    });
                });
                if (c.designer)
                    window->findChild<QAction*>(c.control)->trigger();
                else
                    window->findChild<QPushButton*>(c.control)->click();
                // Whatever closing the box set going has happened by now.
                QTimer::singleShot(50, [&] {
                    ended_by_test = true;
                    QCoreApplication::exit(0);
                });
            });
            // Within the application's own loop, where closing a last window
            // would end the run.
            QCoreApplication::exec();

            QVERIFY2(box_text.startsWith(c.text), qPrintable(c.what + (": " + box_text)));
            QVERIFY2(box_parent == window, c.what);
            QVERIFY2(ended_by_test, c.what);
            QVERIFY2(!exit_asked, c.what);
            QVERIFY2(window->isVisible(), c.what);
            QVERIFY2(!main.isVisible(), c.what);
            window->close();
        }
    }

    // The designer's Save and Export onto a file the program ships or keeps
    // in its folder: refused with Save Config's words before any replace
    // question, and the file stays as it was.
    void theDesignerNeverWritesOverTheProgramsOwnFiles() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        write_one_pc_design(sim.file("user/one.dgm"));
        trallis::ui::MessageBoxPrompts boxes;
        frmMain main(sim, boxes);
        main.show();
        main.mnuopendes_Click();
        trallis::ui::frmnetdes* designer = main.designer();
        QVERIFY(designer);
        QVERIFY(designer->model().open_design_file(sim.file("user/one.dgm")));

        const struct {
            const char* entry;
            const char* chosen;   // in the program folder
            const char* refused;  // the file the refusal names
            const char* folder = nullptr;  // of a new name in labs/ or help/
        } cases[] = {
            {"mnusconfig", "jconfig_def.jcf", "jconfig_def.jcf"},
            {"mnusconfig", "jconfig_pmt.jcf", "jconfig_pmt.jcf"},
            {"mnusconfig", "junos_cmds.db", "junos_cmds.db"},
            {"mnusconfig", "trallis.lock", "trallis.lock"},
            {"mnusconfig", "datasource.ini", "datasource.ini"},
            {"mnusconfig", "harnwick-fig.tbl", "harnwick-fig.tbl"},
            {"mnusconfig", "loadlabs.txt", "loadlabs.txt"},
            {"mnusconfig", "labs/router_chain.jcf", "labs/router_chain.jcf"},
            {"mnusconfig", "help/index.htm", "help/index.htm"},
            {"mnuexport", "jconfig_def.jcf", "jconfig_def.jcf"},
            {"mnuexport", "harnwick-fig", "harnwick-fig.tbl"},
            {"mnuexport", "labs/router_chain.jcf", "labs/router_chain.jcf"},
            {"mnuexport", "help/index.htm", "help/index.htm.jcf", "help"},
            // Nothing new goes into labs/ or help/: a new name there is
            // refused, and so is the same name again.
            {"mnusconfig", "labs/mine", "labs/mine.dgm", "labs"},
            {"mnusconfig", "labs/mine", "labs/mine.dgm", "labs"},
            {"mnuexport", "help/mine.jcf", "help/mine.jcf", "help"},
            {"mnuexport", "help/mine.jcf", "help/mine.jcf", "help"},
        };
        for (const auto& c : cases) {
            const fs::path refused = sim.file(c.refused);
            const QByteArray before = bytes_of(refused);
            const QByteArray picture = bytes_of(sim.file("harnwick-fig.jpg"));
            QString seen;
            choose_then_note(sim.file(c.chosen), seen, QMessageBox::Ok);
            designer->findChild<QAction*>(c.entry)->trigger();
            const QString what = QString(c.entry) + " " + c.chosen + ": " + seen;
            const std::string why =
                c.folder ? std::string(" is in ") + c.folder +
                               "/, which holds only the program's own files"
                         : std::string(" is one of the program's own files");
            QVERIFY2(seen == q("Unable to save configuration: " + refused.string() + why),
                     qPrintable(what));
            QVERIFY2(bytes_of(refused) == before, qPrintable(what));
            QVERIFY2(c.folder == nullptr || !fs::exists(refused), qPrintable(what));
            QVERIFY2(bytes_of(sim.file("harnwick-fig.jpg")) == picture, qPrintable(what));
        }
        QVERIFY(!fs::exists(sim.file("harnwick-fig.jcf")));
        QVERIFY(!fs::exists(sim.file("harnwick-fig.dgm")));
        // The design is still the designer's to save elsewhere.
        QVERIFY(designer->isVisible());
        QVERIFY(designer->model().network_saved());
        designer->close();
    }

    // Save Config where only the table dump of the name is there: the
    // question names it, and No leaves it.
    void saveConfigAsksAboutATableDumpThatIsThereAlone() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        QVERIFY(trallis::write_text(sim.file("config/onlytbl.tbl"), "mine\n"));
        trallis::ui::MessageBoxPrompts boxes;
        frmMain main(sim, boxes);
        main.show();
        main.mnuNetSim_Click();
        QString seen;
        choose_then_note(sim.file("config/onlytbl"), seen, QMessageBox::No);
        main.simulator()->findChild<QPushButton*>("cmdSaveConfig")->click();
        QCOMPARE(seen, QString("onlytbl.tbl already exists.\r\nDo you want to replace it?"));
        QCOMPARE(trallis::read_text(sim.file("config/onlytbl.tbl")), std::string("mine\n"));
        QVERIFY(!fs::exists(sim.file("config/onlytbl.jcf")));
        main.simulator()->close();
    }

    // Save Config of a dotted name, or of one ending in ".JCF": both files
    // are named after the whole name, so the pair of the name before the dot
    // is no file of this save and no question names it; over a pair of its
    // own, the question names both of its files. To a name that is a link,
    // the save writes the pair of the file it leads to, and the question
    // names those files.
    void saveConfigOfADottedNameAsksOnlyAboutItsOwnFiles() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        const char* const kept[] = {"config/lab3.jcf", "config/lab3.tbl", "config/y.tbl",
                                    "config/q.jcf", "config/q.tbl"};
        for (const char* name : kept) QVERIFY(trallis::write_text(sim.file(name), "mine\n"));
        trallis::ui::MessageBoxPrompts boxes;
        frmMain main(sim, boxes);
        main.show();
        main.mnuNetSim_Click();
        for (const char* typed : {"config/lab3.v2", "config/y.tbl", "config/q.JCF"}) {
            work_next([path = q(sim.file(typed))](QWidget& w) { choose(w, path); });
            main.simulator()->findChild<QPushButton*>("cmdSaveConfig")->click();
            QVERIFY2(fs::exists(sim.file(std::string(typed) + ".jcf")), typed);
            QVERIFY2(fs::exists(sim.file(std::string(typed) + ".tbl")), typed);
        }
        for (const char* name : kept)
            QCOMPARE(trallis::read_text(sim.file(name)), std::string("mine\n"));
        QString seen;
        choose_then_note(sim.file("config/lab3.v2"), seen, QMessageBox::No);
        main.simulator()->findChild<QPushButton*>("cmdSaveConfig")->click();
        QCOMPARE(seen, QString("lab3.v2.jcf and lab3.v2.tbl already exist.\r\n"
                               "Do you want to replace them?"));
        fs::create_symlink("lab3.jcf", sim.file("config/ln.jcf"));
        choose_then_note(sim.file("config/ln"), seen, QMessageBox::No);
        main.simulator()->findChild<QPushButton*>("cmdSaveConfig")->click();
        QCOMPARE(seen, QString("lab3.jcf and lab3.tbl already exist.\r\n"
                               "Do you want to replace them?"));
        QVERIFY(!fs::exists(sim.file("config/ln.tbl")));
        // A link to a name that does not end in exactly .jcf, made or not:
        // refused before any question, naming the link and where it leads.
        QVERIFY(trallis::write_text(sim.file("config/lab3.bak"), "mine\n"));
        for (const char* to : {"lab3", "lab3.JCF", "lab3.bak"}) {
            fs::remove(sim.file("config/nx.jcf"));
            fs::create_symlink(to, sim.file("config/nx.jcf"));
            choose_then_note(sim.file("config/nx"), seen, QMessageBox::Ok);
            main.simulator()->findChild<QPushButton*>("cmdSaveConfig")->click();
            QVERIFY2(seen.startsWith("Unable to save configuration\r\n"), qPrintable(seen));
            QVERIFY2(seen.contains(q(sim.file("config/nx.jcf")) + " is a link to " +
                                   q(sim.file(std::string("config/") + to))),
                     qPrintable(seen));
        }
        QVERIFY(!fs::exists(sim.file("config/lab3")));
        QVERIFY(!fs::exists(sim.file("config/nx.tbl")));
        for (const char* name : {"config/lab3.jcf", "config/lab3.tbl", "config/lab3.bak"})
            QCOMPARE(trallis::read_text(sim.file(name)), std::string("mine\n"));
        main.simulator()->close();
    }

    // Load Lab while the designer holds a design: refused before the
    // simulator opens, and the design can still be saved.
    void loadLabBesideTheDesignerLeavesTheDesignWhole() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        write_one_pc_design(sim.file("user/one.dgm"));
        trallis::ui::MessageBoxPrompts boxes;
        frmMain main(sim, boxes);
        main.show();
        main.mnujunos_Click();
        trallis::ui::frmLabs* labs = main.lab_manual();
        QVERIFY(labs);
        main.mnuopendes_Click();
        trallis::ui::frmnetdes* designer = main.designer();
        QVERIFY(designer->model().open_design_file(sim.file("user/one.dgm")));
        // Unsaved work: the description.
        designer->model().set_description("draft");

        labs->TreeView1_NodeClick(lab_node(labs->tree(), "Lab 1: The command line"));
        trallis::ui::frmviewandloadlab* view = labs->view_and_load();
        QVERIFY(view);
        QString seen;
        note_next(seen, QMessageBox::Ok);
        view->cmdloadlab_Click();
        QCOMPARE(seen, QString("Close the Network Designer before loading a lab"));
        QVERIFY(!main.simulator() || !main.simulator()->isVisible());
        QVERIFY(!main.isVisible());
        QVERIFY(designer->isVisible());
        QCOMPARE(p.db().query_one("SELECT COUNT(*) FROM hostnames")->integer(0), 1);

        work_next([&](QWidget& w) { choose(w, q(sim.file("user/kept.dgm"))); });
        designer->findChild<QAction*>("mnusconfig")->trigger();
        QVERIFY(designer->model().network_saved());
        const std::string kept = trallis::read_text(sim.file("user/kept.dgm"));
        QVERIFY(kept.find("PC1") != std::string::npos);
        QVERIFY(kept.find("draft") != std::string::npos);
        designer->close();
    }

    // Open over a design with unsaved work asks Exit's question: Cancel keeps
    // the design, No opens the other one in its place, Yes saves first.
    void openOverAnUnsavedDesignAsks() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        write_one_pc_design(sim.file("user/one.dgm"));
        trallis::ui::MessageBoxPrompts boxes;
        frmMain main(sim, boxes);
        main.show();
        main.mnuopendes_Click();
        trallis::ui::frmnetdes* designer = main.designer();
        QVERIFY(designer->model().open_design_file(sim.file("user/one.dgm")));
        QAction* open = designer->findChild<QAction*>("mnuoconfig");

        designer->model().set_description("draft");
        QString seen;
        note_next(seen, QMessageBox::Cancel);
        open->trigger();
        QCOMPARE(seen, QString("Do you want to save the network"));
        QCOMPARE(designer->model().description(), std::string("draft"));

        seen.clear();
        work_next([&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            seen = box ? box->text() : QString("dialog");
            if (!box) return static_cast<QDialog&>(w).reject();
            box->button(QMessageBox::No)->click();
            work_next([&](QWidget& d) { choose(d, q(sim.file("user/one.dgm"))); });
        });
        open->trigger();
        QCOMPARE(seen, QString("Do you want to save the network"));
        QVERIFY(designer->model().description() != "draft");
        QVERIFY(designer->model().network_saved());

        designer->model().set_description("draft");
        QString saved;
        seen.clear();
        work_next([&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            seen = box ? box->text() : QString("dialog");
            if (!box) return static_cast<QDialog&>(w).reject();
            box->button(QMessageBox::Yes)->click();
            work_next([&](QWidget& d) {
                choose(d, q(sim.file("user/draft.dgm")));
                // The open dialog that follows is cancelled: the design stays.
                note_next(saved, QMessageBox::Ok);
            });
        });
        open->trigger();
        QCOMPARE(seen, QString("Do you want to save the network"));
        QCOMPARE(saved, QString("dialog"));
        QVERIFY(trallis::read_text(sim.file("user/draft.dgm")).find("draft") != std::string::npos);
        QCOMPARE(designer->model().description(), std::string("draft"));
        QVERIFY(designer->model().network_saved());
        designer->close();
    }

    // The main window's close while the designer holds unsaved work asks the
    // designer's question after the exit question; No to exit asks nothing
    // more and keeps the design.
    void exitAsksAboutTheDesignersUnsavedWork() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::Simulation& sim = p.sim();
        write_one_pc_design(sim.file("user/one.dgm"));
        trallis::test::ScriptedDialogs dialogs;
        frmMain main(sim, dialogs);
        main.show();
        main.mnuopendes_Click();
        trallis::ui::frmnetdes* designer = main.designer();
        QVERIFY(designer->model().open_design_file(sim.file("user/one.dgm")));
        designer->model().set_description("draft");
        const auto questions = [&] {
            QStringList asked;
            for (const auto& shown : dialogs.shown)
                if (shown.kind == "question") asked << shown.text;
            dialogs.shown.clear();
            return asked;
        };
        dialogs.answers = {false};
        main.close();
        QCOMPARE(questions(), QStringList{"Do you want to exit?"});
        QVERIFY(designer->isVisible());
        // Yes to exit, No to the save: the design goes with the run.
        dialogs.answers = {true, false};
        main.close();
        QCOMPARE(questions(),
                 (QStringList{"Do you want to exit?", "Do you want to save the network"}));
        QVERIFY(!designer->isVisible());
    }

    // Only Exit ends the run: a window of its own closing, the last one with
    // the simulator's, does not take the simulator with it.
    void closingAStrayWindowEndsNothing() {
        trallis::test::PrivateSettings settings;
        trallis::test::TestProgram p;
        trallis::test::ScriptedDialogs dialogs;
        frmMain main(p.sim(), dialogs);
        main.show();
        main.mnuNetSim_Click();
        bool ended_by_test = false;
        QTimer::singleShot(0, [&] {
            auto* stray = new QWidget;
            stray->setAttribute(Qt::WA_DeleteOnClose);
            stray->show();
            stray->close();
            QTimer::singleShot(50, [&] {
                ended_by_test = true;
                QCoreApplication::exit(0);
            });
        });
        QCoreApplication::exec();
        QVERIFY(ended_by_test);
        QVERIFY(dialogs.shown.empty());
        QVERIFY(main.simulator()->isVisible());
        QVERIFY(!main.isVisible());
    }
};

QTEST_MAIN(WindowBoxesTest)
#include "window_boxes_test.moc"
