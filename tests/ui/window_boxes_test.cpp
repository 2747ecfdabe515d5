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

#include "platform/text_file.h"
#include "support/test_program.h"
#include "ui/dialogs.h"
#include "ui/frmMain.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetdes.h"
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
             "first.jcf already exists."},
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
