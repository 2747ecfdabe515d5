/*
 * Checks ConsoleRows, which splits a text into rows wrapped at a width, against hand-traced cases
 * under metrics where every character is one unit wide. Table cases fix where rows break. A second
 * test maps offsets to rows, lines and x positions and back. A third runs random appends, cuts and
 * edits through one kept index, told of each change by appended or changed_from, and compares it
 * after every step with an index built afresh.
 */
#include <QtTest/QtTest>

#include <random>
#include <string>

#include "ui/console_rows.h"

using trallis::ui::ConsoleRows;

namespace {

// Every character one unit wide, tabs every four units.
ConsoleRows::Metrics units(double width) {
    ConsoleRows::Metrics m;
    // Every advance is set to one unit, so a width of 10 holds exactly ten characters and x
    // positions count characters.
    m.advance.fill(1);
    m.tab_stop = 4;
    m.width = width;
    return m;
}

QStringList rows_of(const ConsoleRows& rows, const std::string& text) {
    QStringList out;
    for (std::size_t r = 0; r < rows.row_count(); ++r) {
        const ConsoleRows::Row row = rows.row(r);
        // Rows hold byte offsets into the text, and each is cut out as [begin, end), so a CR stays
        // in its row while the LF after it belongs to no row.
        out << QString::fromStdString(text.substr(row.begin, row.end - row.begin));
    }
    return out;
}

}  // namespace

class ConsoleRowsTest : public QObject {
    Q_OBJECT
private slots:
    void wrapsEachLineAtTheWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << "" << 10.0 << QStringList{""};
        QTest::newRow("short") << "abc" << 10.0 << QStringList{"abc"};
        // A text that ends in a line end has one more, empty row after it.
        QTest::newRow("lines") << "abc\r\ndef\r\n" << 10.0 << QStringList{"abc\r", "def\r", ""};
        QTest::newRow("exactly full") << "abcdefghij" << 10.0 << QStringList{"abcdefghij"};
        QTest::newRow("after a blank")
            << "aaaa bbbb cccc" << 10.0 << QStringList{"aaaa bbbb ", "cccc"};
        QTest::newRow("word moves down") << "aaaa bbbbbb" << 10.0 << QStringList{"aaaa ", "bbbbbb"};
        QTest::newRow("after a hyphen") << "aaaa-bbbbbb" << 10.0 << QStringList{"aaaa-", "bbbbbb"};
        // There is no break after a hyphen that comes before a digit, so the whole ten-character
        // word moves down and fills the next row.
        QTest::newRow("not before a digit")
            << "aa ge-0/0/0/0" << 10.0 << QStringList{"aa ", "ge-0/0/0/0"};
        QTest::newRow("long word cut")
            << "abcdefghijklmnopqrstu" << 10.0 << QStringList{"abcdefghij", "klmnopqrst", "u"};
        QTest::newRow("blanks hang")
            << "aaaaaaaaaa     b" << 10.0 << QStringList{"aaaaaaaaaa     ", "b"};
        QTest::newRow("CR takes no room")
            << "abcdefghij\r\nk" << 10.0 << QStringList{"abcdefghij\r", "k"};
        // a reaches 1, the tab 4, b 5 and the second tab 8; that is past 6, yet the tab stays on
        // the row as blanks do, and c starts the next row.
        QTest::newRow("tab stops") << "a\tb\tc" << 6.0 << QStringList{"a\tb\t", "c"};
        QTest::newRow("no width, no wrap")
            << "abcdefghijklmno" << 0.0 << QStringList{"abcdefghijklmno"};
    }
    void wrapsEachLineAtTheWidth() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, rows);
        const std::string s = text.toStdString();
        ConsoleRows r(s);
        r.set_metrics(units(width));
        QCOMPARE(rows_of(r, s), rows);
    }

    void placesBetweenCharacters() {
        const std::string s = "aaaa bbbb cccc\r\nd\te";
        ConsoleRows r(s);
        r.set_metrics(units(10));
        // The rows are 'aaaa bbbb ' at offsets 0 to 10, 'cccc\r' at 10 to 15 and 'd\te' at 16 to
        // 19; the LF at 15 counts as row 1.
        QCOMPARE(r.row_count(), std::size_t(3));
        // The place where a row wraps begins the next row; the end of the
        // text is on the last row.
        QCOMPARE(r.row_of(9), std::size_t(0));
        QCOMPARE(r.row_of(10), std::size_t(1));
        QCOMPARE(r.row_of(15), std::size_t(1));
        QCOMPARE(r.row_of(s.size()), std::size_t(2));
        QCOMPARE(r.line_of(16), std::size_t(1));

        const ConsoleRows::Row first = r.row(0);
        QCOMPARE(r.x_of(first, 3), 3.0);
        // offset_at rounds an x to the nearest place, so 2.4 gives 2 and 2.6 gives 3, and it
        // clamps to the row's begin and end.
        QCOMPARE(r.offset_at(first, 2.4), std::size_t(2));
        QCOMPARE(r.offset_at(first, 2.6), std::size_t(3));
        QCOMPARE(r.offset_at(first, -5), std::size_t(0));
        QCOMPARE(r.offset_at(first, 100), first.end);
        // A CR takes no room; a tab reaches the next stop.
        QCOMPARE(r.x_of(r.row(1), 15), 4.0);
        QCOMPARE(r.x_of(r.row(2), 18), 4.0);
        // The tab spans x from 1 to 4, and 3.5 is nearer its end, so the place is 18, just before
        // e.
        QCOMPARE(r.offset_at(r.row(2), 3.5), std::size_t(18));
    }

    // Kept in step through appends and cuts, the rows are those of the
    // text indexed afresh.
    void changesMatchAFreshIndex() {
        const char* const pieces[] = {
            "\r\n", "user@R1> ", "show configuration", "averyveryverylongwordthatmustbecut", "\t",
            "   ",  "x"};
        std::mt19937 random(1);
        std::string text;
        ConsoleRows kept(text);
        kept.set_metrics(units(12));
        for (int step = 0; step < 600; ++step) {
            std::size_t from = text.size();
            if (random() % 3 == 0) {
                // An edit inside the last line, as a key or a paste at the
                // caret makes it: the rows of the line before it stay.
                const std::size_t line =
                    text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
                from = line + random() % (text.size() - line + 1);
                const std::string piece = random() % 2 ? "x" : "a b-c ";
                // At the end there is no character to erase, so the piece is inserted there.
                if (random() % 2 || from == text.size())
                    text.insert(from, piece);
                else
                    text.erase(from, 1);
                kept.changed_from(from);
                ConsoleRows fresh(text);
                fresh.set_metrics(units(12));
                QCOMPARE(rows_of(kept, text), rows_of(fresh, text));
                continue;
            }
            const bool cut = random() % 4 == 0 && !text.empty();
            if (cut) {
                from = random() % text.size();
                text.resize(from);
            }
            // n starts at 0, 1 or 2 and counts down to 0, so one to three pieces are added.
            for (int n = static_cast<int>(random() % 3); n >= 0; --n)
                text += pieces[random() % std::size(pieces)];
            // appended is used only when nothing before the old end changed. Otherwise
            // changed_from gets the cut place, or the old end, and both paths must match the fresh
            // index.
            if (!cut && random() % 2)
                kept.appended();
            else
                kept.changed_from(from);
            ConsoleRows fresh(text);
            fresh.set_metrics(units(12));
            QCOMPARE(kept.line_count(), fresh.line_count());
            QCOMPARE(rows_of(kept, text), rows_of(fresh, text));
        }
    }
};

QTEST_MAIN(ConsoleRowsTest)
#include "console_rows_test.moc"
