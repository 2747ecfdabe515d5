// Pages shown in a browser window of their own: the help pages (contents,
// disclaimer) and the supported-commands page.
#pragma once

#include <QWidget>

class QTextBrowser;
class QLabel;

namespace trallis::ui {

// The help window: the HTML pages of the program folder's help/ folder.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);
    // Shows a page; false (nothing shown) when it cannot be read.
    bool show_page(const QString& file);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// The supported-commands page, with the program's logo above it.
class frmSupportedcommands : public QWidget {
    Q_OBJECT
public:
    frmSupportedcommands(const QString& page, const QString& logo, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return webSupportedCmds_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* webSupportedCmds_;
};

}  // namespace trallis::ui
