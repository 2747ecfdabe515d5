/*
 * Builds the network diagram window and carries out the choice of the console's device. The
 * constructor lays out every control at fixed twip positions, fills the description and picture
 * from the loaded network, and fills the device box from the tables. A device can be picked from
 * the box with Select & Exit, by pressing a hot-spot widget placed over the picture (for a network
 * not drawn by hosts), or by pressing a device's position in the picture (for one that is). Each
 * of these paths ends in select_console_device, which closes the window only when the selection is
 * not refused. Every table query runs through guarded, which shows or logs a failure.
 */
#include "ui/frmNetdgm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "cli/session_actions.h"
#include "platform/text_file.h"
#include "shell/device_pick.h"
#include "shell/hotspots.h"
#include "simulation/error_boundary.h"
#include "simulation/simulation.h"
#include "ui/banners.h"
#include "ui/form_resizer.h"
#include "ui/text_bytes.h"
#include "ui/window_position.h"

namespace trallis::ui {

namespace {

// Settings section under which closeEvent saves the window's place and the constructor restores
// it.
constexpr const char* kDiagramSection = "frmNetdgm";

// Every label has the same 300-twip height; only its position and width vary.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
             int width) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(twips(left), twips(top), twips(width), twips(300));
    return l;
}

// Every button is 2415 by 375 twips, the same size as the device box, so the buttons line up under
// it at left 9120.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& tip, int left, int top) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(twips(left), twips(top), twips(2415), twips(375));
    return b;
}

}  // namespace

// QMouseEvent positions are relative to the receiving widget, so the point reported is in picture
// pixels even when the scroll area has scrolled the picture.
void DiagramPicture::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint());
    QLabel::mousePressEvent(event);
}

// Moves with no button held arrive only because the constructor turns on mouse tracking for the
// picture; imgNetDgm_MouseMove needs them to change the cursor.
void DiagramPicture::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

// WA_DeleteOnClose makes the window delete itself once closed, and WA_QuitOnClose is off so
// closing it never ends the application.
frmNetdgm::frmNetdgm(Simulation& sim, Prompts& prompts, shell::Resizer& resizer, QWidget* parent)
    : QWidget(parent, Qt::Window), sim_(sim), prompts_(prompts, *this), resizer_(resizer) {
    setObjectName("frmNetdgm");
    setWindowTitle("Network Diagram");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(twips(11880), twips(8340));

    add_banners(this, windowTitle());
    label(this, "lblNetDesc", "Network Description:", 120, 1440, 2400);
    txtNetDesc_ = new QPlainTextEdit(this);
    txtNetDesc_->setObjectName("txtNetDesc");
    txtNetDesc_->setReadOnly(true);
    txtNetDesc_->setGeometry(twips(2520), twips(1440), twips(9240), twips(720));

    // The picture sits in a scroll area so that a picture larger than the 9015 by 6015 twip frame
    // is scrolled rather than squeezed.
    framenetdgm_ = new QScrollArea(this);
    framenetdgm_->setObjectName("framenetdgm");
    framenetdgm_->setGeometry(0, twips(2280), twips(9015), twips(6015));
    framenetdgm_->setBackgroundRole(QPalette::Base);
    imgNetDgm_ = new DiagramPicture;
    imgNetDgm_->setObjectName("imgNetDgm");
    imgNetDgm_->setMouseTracking(true);
    framenetdgm_->setWidget(imgNetDgm_);

    label(this, "lblSelectDevice", "Select Device to Configure:", 9120, 2280, 2700);
    cboDeviceList_ = new QComboBox(this);
    cboDeviceList_->setObjectName("cboDeviceList");
    cboDeviceList_->setGeometry(twips(9120), twips(2640), twips(2415), twips(375));
    auto* select = button(this, "cmdSelectExit", "&Select && Exit",
                          "Select the Device And Exit Network Diagram.", 9120, 3120);
    label(this, "lblDeviceConf", "Device Configuration Details", 9120, 3600, 2700);
    lstdeviceconf_ = new QListWidget(this);
    lstdeviceconf_->setObjectName("lstdeviceconf");
    lstdeviceconf_->setGeometry(twips(9120), twips(3960), twips(2640), twips(3600));
    auto* close_button =
        button(this, "cmdClose", "&Close", "Exit Network Diagram.", 9120, 7800);

    connect(cboDeviceList_, &QComboBox::activated, this, [this] { cboDeviceList_Click(); });
    connect(select, &QPushButton::clicked, this, &frmNetdgm::cmdSelectExit_Click);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    connect(imgNetDgm_, &DiagramPicture::pressed, this, &frmNetdgm::imgNetDgm_MouseDown);
    connect(imgNetDgm_, &DiagramPicture::moved, this, &frmNetdgm::imgNetDgm_MouseMove);

    // Opening. The designed geometry is the rescaling reference, also for
    // a window that opens maximised.
    rescale_laid_out(resizer_, this, this);
    // The rescaling step is handed over so the controls can follow the size that the restored
    // place gives the window.
    restore_window_position(*this, kDiagramSection,
                            [this] { resize_form_controls(resizer_, this, this); });
    txtNetDesc_->setPlainText(from_bytes(sim_.network.net_description));
    QImageReader reader(QString::fromStdString(sim_.network.net_picture_path));
    // An export's picture is bitmap data under a .jpg name: go by the content.
    reader.setDecideFormatFromContent(true);
    // A picture that cannot be read gives a null image and an empty label; adjustSize sizes the
    // label to the pixmap, so positions on it match the picture's pixels.
    imgNetDgm_->setPixmap(QPixmap::fromImage(reader.read()));
    imgNetDgm_->adjustSize();
    // Hot-spot widgets exist only for a network not drawn by hosts; for a designer network,
    // presses and moves are resolved by position instead.
    if (!sim_.network.diagram_by_hosts) load_image_hotspots();
    guarded([&] {
        for (const std::string& name : network_device_names(sim_.db))
            cboDeviceList_->addItem(QString::fromStdString(name));
    });
    // Fills the configuration list for the device first in the box; with an empty box the query
    // runs with an empty name.
    cboDeviceList_Click();
}

template <typename Query>
void frmNetdgm::guarded(Query&& query, bool shown) {
    // The query runs under the caption "Network Diagram"; a critical box appears only when `shown`
    // is set and the result is refused.
    const ActionResult result = run_guarded(sim_, "Network Diagram", std::forward<Query>(query));
    if (shown && result.refused()) prompts_.message(result.message, "", Icon::critical);
}

void frmNetdgm::load_image_hotspots() {
    // The path is kept so Image1_Click can read the same file later; an empty path leaves no hot
    // spots, and later clicks do nothing.
    hotspot_file_ = sim_.network.net_table_path;
    if (hotspot_file_.empty()) return;
    for (const HotSpot& spot : read_hotspots(read_lines(hotspot_file_))) {
        // Each spot is a child of the picture, placed in picture coordinates, so it scrolls with
        // the picture; its presses reach eventFilter.
        auto* area = new QWidget(imgNetDgm_);
        area->setObjectName(QString("Image1_%1").arg(spot.number));
        area->setGeometry(twips(spot.left), twips(spot.top), twips(spot.width), twips(spot.height));
        area->setCursor(Qt::PointingHandCursor);
        area->setToolTip(QString::fromStdString(hotspot_device(read_lines(hotspot_file_), spot.number)));
        area->installEventFilter(this);
        area->show();
        Image1_.push_back(area);
    }
}

void frmNetdgm::cboDeviceList_Click() {
    // Clearing before the query means a failing query leaves the list empty rather than showing
    // the previous device's lines.
    lstdeviceconf_->clear();
    guarded([&] {
        for (const std::string& line :
             device_configuration_lines(sim_.db, cboDeviceList_->currentText().toStdString()))
            lstdeviceconf_->addItem(QString::fromStdString(line));
    });
}

void frmNetdgm::cmdSelectExit_Click() {
    const std::string name = cboDeviceList_->currentText().toStdString();
    // An empty box gives an empty name, and nothing is selected.
    if (!name.empty()) select_console_device(name);
}

void frmNetdgm::Image1_Click(int number) {
    if (hotspot_file_.empty()) return;
    // The file is read at each click, so the name comes from its contents at that moment.
    const std::string name = hotspot_device(read_lines(hotspot_file_), number);
    if (!name.empty()) select_console_device(name);
}

void frmNetdgm::imgNetDgm_MouseDown(QPoint at) {
    // Designer positions belong to a network from the designer only.
    if (!sim_.network.diagram_by_hosts) return;
    std::string name;
    guarded([&] { name = device_at_position(sim_.db, at.x(), at.y()); });
    if (!name.empty()) select_console_device(name);
}

void frmNetdgm::imgNetDgm_MouseMove(QPoint at) {
    if (!sim_.network.diagram_by_hosts) return;
    // At every move of the mouse: a failure goes to the log, not to a box.
    bool over = false;
    // Passing false keeps a failure out of a message box, which would otherwise open again at
    // every move; an error leaves `over` false and the arrow cursor.
    guarded([&] { over = !device_at_position(sim_.db, at.x(), at.y()).empty(); }, false);
    imgNetDgm_->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void frmNetdgm::select_console_device(const std::string& name) {
    // On a refused selection the window stays open so another device can be chosen.
    if (!session::select_device(sim_, prompts_, name).refused()) close();
}

bool frmNetdgm::eventFilter(QObject* watched, QEvent* event) {
    // Only presses are handled; returning true stops the press at the hot spot.
    if (event->type() == QEvent::MouseButtonPress) {
        for (std::size_t k = 0; k < Image1_.size(); ++k) {
            if (Image1_[k] != watched) continue;
            // The number passed is the spot's index in Image1_, which is the order the spots were
            // read in.
            Image1_Click(static_cast<int>(k));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmNetdgm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The controls follow the window; the picture keeps its own size (its
    // frame scrolls it when it no longer fits) and the hot spots on it keep
    // their places.
    resize_form_controls(resizer_, this, this);
    // adjustSize keeps the label at the pixmap's size, whatever size the scroll area takes.
    imgNetDgm_->adjustSize();
}

void frmNetdgm::closeEvent(QCloseEvent* event) {
    // The place is saved before the window closes; the closed signal lets the simulator window
    // give the console its focus back.
    save_window_position(*this, kDiagramSection);
    event->accept();
    emit closed();
}

}  // namespace trallis::ui
