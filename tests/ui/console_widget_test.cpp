/*
 * Runs ConsoleWidget on screen under QtTest, over a ConsoleText that each test fills. Box pairs
 * the two: it appends to the text and then tells the widget through text_appended, while tests
 * that cut or replace the text call text_replaced themselves with the first offset that changed.
 * Typed keys come back through on_key into the same append, so a key always lands at the end of
 * the text. The checks read the shown text, the scroll bar, the caret's rectangle, the selection,
 * the clipboard and the context menu.
 */
#include <QtTest/QtTest>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <string>

#include "simulation/console_text.h"
#include "ui/console_widget.h"

using trallis::ConsoleText;
using trallis::ui::ConsoleWidget;

namespace {

// plain_text shows lines without their CR, so expected texts drop every CR.
QString without_cr(const std::string& s) { return QString::fromLatin1(s).remove(u'\r'); }

// A console box over a text of its own; typed characters land at the end of
// the text, as the console model puts them.
struct Box {
    ConsoleText text;
    // Declared after text, so text is built first, since members are built in declaration order,
    // before the widget is given it.
    ConsoleWidget box{text};

    explicit Box(QSize size = QSize(420, 240)) {
        box.on_key = [this](QKeyEvent* e) { append(e->text().toLatin1().toStdString()); };
        box.resize(size);
        box.show();
    }
    void append(std::string_view more) {
        text.append(more);
        box.text_appended();
    }
    QScrollBar* bar() const { return box.verticalScrollBar(); }
    QWidget* view() const { return box.viewport(); }
    int row_height() const { return box.caret_rect().height(); }
    bool caret_in_view() const { return view()->rect().contains(box.caret_rect()); }
    // The middle of row `row` in view, `chars` characters from its start.
    QPoint at(int row, int chars) const {
        const QFontMetrics fm(box.font());
        // 4 is the margin assumed on both axes. Adding one pixel past the width of `chars`
        // x-characters makes a click resolve to the place after `chars` characters, and half a row
        // height puts it in the middle of the row.
        return QPoint(4 + fm.horizontalAdvance(QString(chars, u'x')) + 1,
                      4 + row * row_height() + row_height() / 2);
    }
};

}  // namespace

class ConsoleWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheTextAsItChanges() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        b.append("hello\r\nworld\t!");
        QCOMPARE(b.box.plain_text(), QString("hello\nworld\t!"));
        // The three erases drop '!', the tab and 'd'; text_replaced then gets the new size, the
        // first offset that changed.
        b.text.erase_last();
        b.text.erase_last();
        b.text.erase_last();
        b.box.text_replaced(b.text.size());
        QCOMPARE(b.box.plain_text(), QString("hello\nworl"));
        b.text.truncate(5);  // after "hello"
        b.text.append("\r\nagain\r\n");
        // Everything from offset 5 on changed, so the widget is told to look from 5.
        b.box.text_replaced(5);
        QCOMPARE(b.box.plain_text(), QString("hello\nagain\n"));
        b.text.replace("new");
        b.box.text_replaced(0);
        QCOMPARE(b.box.plain_text(), QString("new"));
        QVERIFY(b.caret_in_view());
    }

    void aLargeOutputKeepsItsEndInView() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        std::string output = "user@R1> show configuration";
        for (int i = 0; i < 31000; ++i) output += "\r\n    line " + std::to_string(i);
        b.append(output);
        QCOMPARE(b.box.plain_text(), without_cr(b.text.str()));
        QCOMPARE(b.bar()->value(), b.bar()->maximum());
        // The scroll bar counts rows: the 31001 rows are the prompt line and the 31000 numbered
        // lines, none of them wrapped at this width.
        QCOMPARE(b.bar()->maximum() + b.bar()->pageStep(), 31001);
        QVERIFY(b.caret_in_view());

        // Page Up reads back; a plain click leaves the view there; the next
        // key brings the end back into view.
        QTest::keyClick(&b.box, Qt::Key_PageUp);
        // Page Up moves back exactly one page step.
        QCOMPARE(b.bar()->value(), b.bar()->maximum() - b.bar()->pageStep());
        QVERIFY(!b.caret_in_view());
        QTest::mouseClick(b.view(), Qt::LeftButton, {}, b.at(1, 3));
        QCOMPARE(b.bar()->value(), b.bar()->maximum() - b.bar()->pageStep());
        QTest::keyClick(&b.box, Qt::Key_A);
        QVERIFY(b.box.plain_text().endsWith("line 30999a"));
        QCOMPARE(b.bar()->value(), b.bar()->maximum());
        QVERIFY(b.caret_in_view());
    }

    void longLinesWrapAgainWhenTheBoxResizes() {
        Box b(QSize(300, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        std::string line;
        for (int i = 0; i < 40; ++i) line += "word" + std::to_string(i) + " ";
        b.append(line + "end");
        // Gives the caret's row index, counted from below the 4-pixel top margin.
        const auto caret_row = [&b] { return (b.box.caret_rect().top() - 4) / b.row_height(); };
        const int narrow = caret_row();
        // At 300 pixels the forty words take at least four rows.
        QVERIFY2(narrow >= 3, qPrintable(QString::number(narrow)));
        b.box.resize(600, 400);
        // QTRY_VERIFY processes events while it polls, so the rewrap after the resize has time to
        // land.
        QTRY_VERIFY(caret_row() < narrow);
        QVERIFY(caret_row() >= 1);
        QCOMPARE(b.box.plain_text(), without_cr(b.text.str()));
    }

    void selectingAndCopyingWithTheMouse() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        b.append("user@R1> show version\r\nJunos: 12.3\r\nuser@R1> ");
        QApplication::clipboard()->clear();

        // A double click selects the word; a third click the line.
        QTest::mouseDClick(b.view(), Qt::LeftButton, {}, b.at(0, 10));
        QCOMPARE(b.box.selected_text(), QString("show"));
        // This click comes right after the double click, so it counts as the third and selects the
        // whole line with its line end.
        QTest::mouseClick(b.view(), Qt::LeftButton, {}, b.at(0, 10));
        QCOMPARE(b.box.selected_text(), QString("user@R1> show version\n"));

        // A drag selects from where it began to where it is.
        QTest::mousePress(b.view(), Qt::LeftButton, {}, b.at(0, 9));
        QTest::mouseMove(b.view(), b.at(1, 5));
        QTest::mouseRelease(b.view(), Qt::LeftButton, {}, b.at(1, 5));
        // The drag runs from place 9 on row 0 to place 5 on row 1, and the selected text shows the
        // line end as a single LF.
        QCOMPARE(b.box.selected_text(), QString("show version\nJunos"));
        QTest::keyClick(&b.box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("show version\nJunos"));
        // Copying leaves the selection in place.
        QVERIFY(b.box.has_selection());

        // A plain click or a typed key ends the selection.
        QTest::mouseClick(b.view(), Qt::LeftButton, {}, b.at(1, 2));
        QVERIFY(!b.box.has_selection());
        b.box.select_all();
        b.box.copy();
        QCOMPARE(QApplication::clipboard()->text(), b.box.plain_text());
        QTest::keyClick(&b.box, Qt::Key_X);
        QVERIFY(!b.box.has_selection());
        QVERIFY(b.box.plain_text().endsWith("user@R1> x"));
    }

    void ctrlASelectsAllAndASelectionStaysWhileTextComes() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        b.append("user@R1> ping 10.0.0.2\r\nPING 10.0.0.2:  56 data bytes");
        QTest::keyClick(&b.box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(b.box.selected_text(), b.box.plain_text());
        // A reply arrives: what was selected stays selected, and copies.
        const QString selected = b.box.selected_text();
        b.append("\r\n64 bytes from 10.0.0.2");
        QVERIFY(b.box.has_selection());
        QCOMPARE(b.box.selected_text(), selected);
        QTest::keyClick(&b.box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), selected);

        // So does a selection made with the mouse, in a view scrolled back.
        std::string lines;
        for (int i = 0; i < 200; ++i) lines += "\r\nline " + std::to_string(i);
        b.append(lines);
        QVERIFY(b.box.has_selection());
        QCOMPARE(b.box.selected_text(), selected);
        QTest::keyClick(&b.box, Qt::Key_PageUp);
        const int top = b.bar()->value();
        // In the scrolled view, row 0 is a numbered line, so the word double-clicked near its
        // start is 'line'.
        QTest::mouseDClick(b.view(), Qt::LeftButton, {}, b.at(0, 1));
        const QString word = b.box.selected_text();
        QVERIFY(word.startsWith("line"));
        b.append("\r\n64 bytes from 10.0.0.2");
        QCOMPARE(b.box.selected_text(), word);
        QCOMPARE(b.bar()->value(), top);
        // The next key ends the selection and brings the caret back.
        QTest::keyClick(&b.box, Qt::Key_X);
        QVERIFY(!b.box.has_selection());
        QVERIFY(b.caret_in_view());
    }

    // A view at the end follows the text; one scrolled back stays where the
    // reader put it when a reply arrives, with or without a selection; the
    // next key brings the caret back.
    void aViewScrolledBackStaysWhileTextComes() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        std::string lines = "user@R1> ping 10.0.12.1";
        for (int i = 0; i < 100; ++i) lines += "\r\nline " + std::to_string(i);
        b.append(lines + "\r\nPING 10.0.12.1:  56 data bytes");
        QCOMPARE(b.bar()->value(), b.bar()->maximum());
        b.append("\r\n64 bytes from 10.0.12.1");
        QCOMPARE(b.bar()->value(), b.bar()->maximum());
        QVERIFY(b.caret_in_view());

        for (const bool selecting : {false, true}) {
            // An angle delta of 120 upward is one wheel notch toward the start, so the view leaves
            // the end.
            QWheelEvent wheel(QPointF(20, 20), b.view()->mapToGlobal(QPointF(20, 20)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(b.view(), &wheel);
            const int top = b.bar()->value();
            QVERIFY(top < b.bar()->maximum());
            // On the second pass, a double click on row 0 keeps a selection while the prompt
            // arrives.
            if (selecting) QTest::mouseDClick(b.view(), Qt::LeftButton, {}, b.at(0, 1));
            QCOMPARE(b.box.has_selection(), selecting);
            b.append("\r\nuser@R1> ");
            QCOMPARE(b.bar()->value(), top);
            // The view stayed at top, so the caret at the new end stays out of view until a key is
            // typed.
            QVERIFY(!b.caret_in_view());
            QTest::keyClick(&b.box, Qt::Key_X);
            QVERIFY(b.caret_in_view());
        }
    }

    // The context menu copies, pastes as Ctrl+V does (greyed while the
    // clipboard holds no text) and selects all.
    void theContextMenuCopiesPastesAndSelectsAll() {
        Box b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        QString pasted;
        b.box.on_paste = [&](const QString& text) { pasted += text; };
        b.append("user@R1> show version\r\nuser@R1> ");
        const auto work_menu = [&b](const char* action_name, bool* enabled) {
            // Showing the menu runs its own event loop, so a zero timer set before the event is
            // sent fires inside that loop. It finds the open popup, reads the action named
            // action_name, closes the menu and only then triggers the action if it is enabled.
            QTimer::singleShot(0, [=] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QAction* action = menu ? menu->findChild<QAction*>(action_name) : nullptr;
                *enabled = action && action->isEnabled();
                if (menu) menu->close();
                if (*enabled) action->trigger();
            });
            const QPoint at = b.at(0, 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, b.view()->mapToGlobal(at));
            QApplication::sendEvent(b.view(), &event);
        };
        bool enabled = false;
        QApplication::clipboard()->clear();
        // With nothing on the clipboard, paste is greyed; with no selection, copy is greyed too.
        work_menu("paste", &enabled);
        QVERIFY(!enabled);
        work_menu("copy", &enabled);
        QVERIFY(!enabled);

        QApplication::clipboard()->setText("show\nversion");
        work_menu("paste", &enabled);
        QVERIFY(enabled);
        // The clipboard text reaches on_paste unchanged, LF included.
        QCOMPARE(pasted, QString("show\nversion"));

        work_menu("select_all", &enabled);
        QVERIFY(enabled);
        QCOMPARE(b.box.selected_text(), b.box.plain_text());
        // The clipboard is cleared first, so the text compared next can only come from the menu's
        // copy.
        QApplication::clipboard()->clear();
        work_menu("copy", &enabled);
        QVERIFY(enabled);
        QCOMPARE(QApplication::clipboard()->text(), b.box.plain_text());
    }

    void aViewScrolledBackKeepsItsFirstLineAcrossAResize() {
        Box b(QSize(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&b.box));
        std::string lines = "first";
        for (int i = 0; i < 300; ++i) lines += "\r\nline " + std::to_string(i);
        b.append(lines);
        QTest::keyClick(&b.box, Qt::Key_PageUp);
        QTest::keyClick(&b.box, Qt::Key_PageUp);
        const int top = b.bar()->value();
        QVERIFY(top < b.bar()->maximum());
        // Each size is waited for with QTRY_COMPARE, and the scroll value, counted in rows, stays
        // on the same first line through all three sizes.
        for (const QSize size : {QSize(300, 200), QSize(500, 400), QSize(400, 300)}) {
            b.box.resize(size);
            QTRY_COMPARE(b.box.size(), size);
            QCOMPARE(b.bar()->value(), top);
        }
        // A view at the end follows the end.
        b.bar()->setValue(b.bar()->maximum());
        for (const QSize size : {QSize(300, 150), QSize(500, 400)}) {
            b.box.resize(size);
            QTRY_VERIFY(b.caret_in_view());
        }
    }
};

QTEST_MAIN(ConsoleWidgetTest)
#include "console_widget_test.moc"
