// The About box: the product title, the version and our rights notice. OK is
// both the default and the cancel button, so Enter and Esc close it.
#pragma once

#include <QDialog>

class QLabel;

namespace trallis::ui {

// The program's version as the About box shows it.
inline constexpr const char* kProgramVersion = "Version 2.1.0";

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* version_label() const { return lblVersion_; }

private:
    QLabel* lblVersion_ = nullptr;
};

}  // namespace trallis::ui
