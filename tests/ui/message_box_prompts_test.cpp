// The real boxes behind the engine's prompts: what each shows and what each
// button answers.
#include <QtTest/QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "simulation/save_path.h"
#include "ui/dialogs.h"

using trallis::Answer;
using trallis::Buttons;
using trallis::Icon;

namespace {

// Works the next modal box once it is open.
void work_next_box(std::function<void(QWidget&)> hands, int tries = 200) {
    // The zero timer runs once the caller is inside the box's own event loop. If no modal widget
    // is open yet, the check is posted again, up to tries times; after that hands is never called.
    QTimer::singleShot(0, [hands = std::move(hands), tries]() mutable {
        // activeModalWidget returns the topmost modal window, so this works for any kind of box or
        // dialog.
        if (QWidget* box = QApplication::activeModalWidget())
            hands(*box);
        else if (tries > 0)
            work_next_box(std::move(hands), tries - 1);
    });
}

}  // namespace

class MessageBoxPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void messageShowsTheProgramsTitleWhenItHasNone() {
        trallis::ui::MessageBoxPrompts prompts;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        work_next_box([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            title = box.windowTitle();
            icon = box.icon();
            box.button(QMessageBox::Ok)->click();
        });
        // An empty title is passed, so the box must take the program's title.
        prompts.message("Lab has been loaded", "", Icon::information);
        QCOMPARE(title, QString("trallis"));
        QCOMPARE(icon, QMessageBox::Information);
    }

    // While a window is kept on top (a manual's Always On Top), every box and
    // dialog is kept on top too, so that none opens behind it; without one,
    // none is.
    void boxesStayAboveAWindowKeptOnTop() {
        QWidget window;
        window.show();
        // Each pass builds a fresh manual window but shows it only when on_top is true. The same
        // four prompts are thus checked without and with a window kept on top.
        for (const bool on_top : {false, true}) {
            QWidget manual(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
            if (on_top) manual.show();
            trallis::ui::MessageBoxPrompts prompts(&window);
            std::vector<bool> kept;
            const auto note = [&](QWidget& w) {
                kept.push_back(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                // reject closes each box with no answer, which is enough since only its flags are
                // recorded.
                static_cast<QDialog&>(w).reject();
            };
            // A handler is queued before each of the four prompts, because each call blocks until
            // its box closes.
            work_next_box(note);
            prompts.message("Unable to save configuration", "", Icon::critical);
            work_next_box(note);
            (void)prompts.ask("Replace?", "", Icon::warning, Buttons::yes_no);
            work_next_box(note);
            (void)prompts.input("Name", "", "R1");
            work_next_box(note);
            (void)prompts.choose_file({"Save Config As", "jconfig(*.jcf)", ".", true, "jcf"});
            // Four entries, one per prompt, all equal to on_top.
            QCOMPARE(kept, std::vector<bool>(4, on_top));
        }
    }

    // A window's box opens over it, or over the modal dialog open over it,
    // whichever window is active.
    void aBoxOpensOverTheWindowThatAsks() {
        QWidget window;
        window.show();
        QWidget other;
        other.show();
        // Another window is made active, so the parent cannot come from the active window alone.
        other.activateWindow();
        QApplication::setActiveWindow(&other);
        auto* button = new QPushButton(&window);
        // The prompts are tied to a button inside window; the box is expected over that button's
        // top-level window.
        trallis::ui::MessageBoxPrompts prompts(button);
        const auto parent_of_next_box = [&] {
            QWidget* parent = nullptr;
            work_next_box([&](QWidget& box) {
                parent = box.parentWidget();
                static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
            });
            prompts.message("Please fill in the IP address field", "", Icon::none);
            return parent;
        };
        QCOMPARE(parent_of_next_box(), &window);

        QDialog dialog(&window);
        QWidget* from_dialog = nullptr;
        // The question is asked from inside the dialog's exec loop, while the modal dialog is open
        // over window. The box must be parented to it, and the dialog is accepted afterwards.
        QTimer::singleShot(0, [&] {
            from_dialog = parent_of_next_box();
            dialog.accept();
        });
        dialog.exec();
        QCOMPARE(from_dialog, &dialog);
    }

    void eachButtonGivesItsAnswer() {
        const struct {
            Buttons buttons;
            QMessageBox::StandardButton pressed;  // NoButton: Escape
            Answer answer;
        } cases[] = {
            {Buttons::yes_no_cancel, QMessageBox::Yes, Answer::yes},
            {Buttons::yes_no_cancel, QMessageBox::No, Answer::no},
            {Buttons::yes_no_cancel, QMessageBox::NoButton, Answer::cancel},
            {Buttons::ok_cancel, QMessageBox::Ok, Answer::ok},
            {Buttons::ok_cancel, QMessageBox::Cancel, Answer::cancel},
            {Buttons::yes_no, QMessageBox::No, Answer::no},
        };
        trallis::ui::MessageBoxPrompts prompts;
        for (const auto& c : cases) {
            work_next_box([&](QWidget& w) {
                auto& box = static_cast<QMessageBox&>(w);
                // NoButton stands for Escape, which yes_no_cancel answers as cancel.
                if (c.pressed == QMessageBox::NoButton)
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    box.button(c.pressed)->click();
            });
            QCOMPARE(prompts.ask("Save?", "Exit", Icon::question, c.buttons), c.answer);
        }
    }

    void inputGivesTheTextOrNoneWhenCancelled() {
        trallis::ui::MessageBoxPrompts prompts;
        for (const bool accept : {true, false}) {
            QString proposed;
            // proposed records the text the dialog opens with, before it is replaced with "Core".
            work_next_box([accept, &proposed](QWidget& w) {
                auto& dialog = static_cast<QInputDialog&>(w);
                proposed = dialog.textValue();
                dialog.setTextValue("Core");
                // Rejecting gives an empty optional even though the text was changed.
                accept ? dialog.accept() : dialog.reject();
            });
            const auto answer = prompts.input("Enter the HostName:", "HostName", "R1");
            QCOMPARE(proposed, QString("R1"));
            QCOMPARE(answer.has_value(), accept);
            if (accept) QCOMPARE(*answer, std::string("Core"));
        }
    }

    // The save dialog adds the default extension to a name typed without
    // one and asks nothing itself: the replace question is the program's,
    // about the file of the whole name.
    void saveDialogAddsTheDefaultExtension() {
        QTemporaryDir dir;
        const trallis::FileChoice choice{"Save Config As", "jconfig(*.jcf)",
                                         dir.path().toStdString(), true, "jcf"};
        trallis::ui::MessageBoxPrompts prompts;
        const struct {
            QString typed;
            QString chosen;
        } cases[] = {{"mylab", "mylab.jcf"}, {"mylab.jcf", "mylab.jcf"}, {"lab.part", "lab.part"}};
        // The extension is added only when the typed name has none: "mylab" becomes "mylab.jcf",
        // while "lab.part" keeps its own.
        for (const auto& c : cases) {
            work_next_box([&](QWidget& w) { type_and_accept(w, c.typed); });
            QCOMPARE(QString::fromStdString(prompts.choose_file(choice)), dir.filePath(c.chosen));
        }

        // An empty mylab.jcf is created so that both spellings of the name hit an existing file.
        QFile existing(dir.filePath("mylab.jcf"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        for (const QString typed : {"mylab", "mylab.jcf"}) {
            QString question;
            bool dialog_asks = true;
            work_next_box([&](QWidget& w) {
                // The dialog must carry DontConfirmOverwrite, so any replace question comes from
                // replace_agreed and not from the file dialog.
                dialog_asks =
                    !static_cast<QFileDialog&>(w).testOption(QFileDialog::DontConfirmOverwrite);
                // The question's handler is queued while the file dialog is still open. It keeps
                // retrying until replace_agreed's box appears, then answers Yes.
                work_next_box([&](QWidget& box) {
                    question = static_cast<QMessageBox&>(box).text();
                    static_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
                });
                type_and_accept(w, typed);
            });
            const std::string path = trallis::chosen_save_path(prompts, choice);
            QCOMPARE(QString::fromStdString(path), dir.filePath("mylab.jcf"));
            const trallis::Outcome<bool> replace =
                trallis::replace_agreed(prompts, choice.title, {path});
            QVERIFY(replace && *replace);
            QVERIFY(!dialog_asks);
            // The question names the file with the added extension, even when "mylab" was typed.
            QVERIFY2(question.startsWith("mylab.jcf already exists."), qPrintable(question));
        }
    }

private:
    static void type_and_accept(QWidget& dialog, const QString& name) {
        // fileNameEdit is the line edit of Qt's own widget file dialog; with a native dialog no
        // such child is found.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        // QVERIFY returns only from this helper, so the failure is recorded and the caller goes
        // on.
        QVERIFY(edit);
        edit->setText(name);
        static_cast<QDialog&>(dialog).accept();
    }
};

QTEST_MAIN(MessageBoxPromptsTest)
#include "message_box_prompts_test.moc"
