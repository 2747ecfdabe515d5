#include "ui/frmnetdes.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>

#include "platform/text_util.h"
#include "simulation/error_boundary.h"
#include "simulation/simulation.h"
#include "ui/form_resizer.h"
#include "ui/text_bytes.h"
#include "ui/window_position.h"

namespace trallis::ui {

using namespace trallis::designer;
using namespace trallis::picture;

namespace {

constexpr const char* kDesignerSection = "frmnetdes";

// A drop of a palette item: the palette's own item data (the canvas and the
// frame take nothing else).
bool from_palette(const QDropEvent* event, const frmnetdes&) {
    return event->mimeData() &&
           event->mimeData()->hasFormat("application/x-qabstractitemmodeldatalist");
}

}  // namespace

// ---- canvas ------------------------------------------------------------------

DesignCanvas::DesignCanvas(frmnetdes& window) : QWidget(nullptr), window_(window) {
    setObjectName("picNetwork");
    setFixedSize(kCanvasWidth, kCanvasHeight);
    setAcceptDrops(true);
    setMouseTracking(true);
    QFont f("Arial");
    f.setPixelSize(13);
    setFont(f);
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), canvas_background());
    paint_design(p, window_.model().canvas());
    // The edge of the design area: drops beyond it are refused. (The
    // exported picture has no such edge.)
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
    window_.picNetwork_MouseDown(e->button(), e->position().toPoint(),
                                 e->globalPosition().toPoint());
}
void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
    window_.picNetwork_MouseMove(e->buttons() & Qt::LeftButton, e->position().toPoint());
}
void DesignCanvas::mouseReleaseEvent(QMouseEvent* e) {
    window_.picNetwork_MouseUp(e->position().toPoint());
}
void DesignCanvas::mouseDoubleClickEvent(QMouseEvent*) { window_.picNetwork_DblClick(); }

void DesignCanvas::dragEnterEvent(QDragEnterEvent* e) {
    if (from_palette(e, window_)) e->acceptProposedAction();
}
void DesignCanvas::dragMoveEvent(QDragMoveEvent* e) {
    if (from_palette(e, window_)) e->acceptProposedAction();
}
void DesignCanvas::dropEvent(QDropEvent* e) {
    if (!from_palette(e, window_)) return;
    e->acceptProposedAction();
    const QPoint at = e->position().toPoint();
    // The dialogs a drop opens are modal: they open once the drag has ended.
    QTimer::singleShot(0, &window_, [w = &window_, at] { w->picNetwork_DragDrop(at); });
}

// ---- frame -------------------------------------------------------------------

DesignFrame::DesignFrame(frmnetdes& window) : QScrollArea(&window), window_(window) {
    setObjectName("framnetdes");
    setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
}
void DesignFrame::dragEnterEvent(QDragEnterEvent* e) {
    if (from_palette(e, window_)) e->acceptProposedAction();
}
void DesignFrame::dragMoveEvent(QDragMoveEvent* e) {
    if (from_palette(e, window_)) e->acceptProposedAction();
}
void DesignFrame::dropEvent(QDropEvent* e) {
    if (!from_palette(e, window_)) return;
    e->acceptProposedAction();
    QTimer::singleShot(0, &window_, [w = &window_] { w->framnetdes_DragDrop(); });
}

// ---- window ------------------------------------------------------------------

frmnetdes::frmnetdes(Simulation& sim, Prompts& prompts, DialogHost& dialogs, QWidget* parent)
    : QMainWindow(parent), sim_(sim), prompts_(prompts, *this) {
    setObjectName("frmnetdes");
    setWindowTitle("Network Designer");
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f("Arial");
    f.setPointSizeF(9.75);
    setFont(f);
    auto* surface = new QWidget(this);
    setCentralWidget(surface);

    auto* label1 = new QLabel(QString("Devices And Connectors") + QString(40, ' ') +
                                  "Network Design Area",
                              surface);
    label1->setObjectName("Label1");
    label1->setGeometry(0, twips(840), twips(11775), twips(300));

    build_palette();
    auto* label2 = new QLabel("Network Description", surface);
    label2->setObjectName("Label2");
    label2->setGeometry(0, twips(4200), twips(3090), twips(400));
    txtnetdes_ = new QTextEdit(surface);
    txtnetdes_->setObjectName("txtnetdes");
    txtnetdes_->setGeometry(0, twips(4680), twips(3135), twips(3375));
    txtnetdes_->setAcceptRichText(false);
    // A line without blanks breaks anywhere, not in one endless layout line.
    txtnetdes_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtnetdes_->viewport()->installEventFilter(this);
    // The box holds what the design keeps: text beyond its bound does not
    // stay, and a character outside the single-byte set shows as the "?"
    // it is kept as.
    show_kept_text(*txtnetdes_, [this](const std::string& typed) {
        if (showing_description_) return typed;
        model_->set_description(replace_all(typed, "\n", "\r\n"));
        return replace_all(model_->description(), "\r\n", "\n");
    });

    framnetdes_ = new DesignFrame(*this);
    framnetdes_->setParent(surface);
    picNetwork_ = new DesignCanvas(*this);
    framnetdes_->setWidget(picNetwork_);
    build_buttons();
    build_menus();

    setMinimumHeight(twips(4680) + twips(1200));
    resize(twips(11775), twips(8070));
    // The opening: the model empties the design tables and starts afresh.
    model_ = std::make_unique<Designer>(sim_, prompts_, dialogs);
    sim_.window.designer_open = true;
    model_->set_picture_renderer(&renderer_);
    restore_window_position(*this, kDesignerSection, [] {});
    framnetdes_->horizontalScrollBar()->setValue(0);
    framnetdes_->verticalScrollBar()->setValue(0);
    refresh();
}

frmnetdes::~frmnetdes() { sim_.window.designer_open = false; }

void frmnetdes::build_palette() {
    treDevices_ = new QTreeWidget(centralWidget());
    treDevices_->setObjectName("treDevices");
    treDevices_->setHeaderHidden(true);
    treDevices_->setGeometry(0, twips(1200), twips(3090), twips(2895));
    treDevices_->setDragEnabled(true);
    treDevices_->setDragDropMode(QAbstractItemView::DragOnly);
    // The palette's kinds, which include the connector (not the console's kinds).
    using designer::PaletteKind;
    // A palette the database cannot give is a message; the window opens
    // with an empty palette.
    std::vector<PaletteGroup> groups;
    const ActionResult read =
        run_guarded(sim_, "Network Designer", [&] { groups = palette_groups(sim_.db); });
    if (read.refused()) prompts_.message(read.message, "", Icon::critical);
    for (const PaletteGroup& g : groups) {
        // A group and its leaves show the picture of their kind.
        const QIcon image(g.kind == PaletteKind::connector ? connector_icon(16)
                                                          : device_icon(g.kind, 16));
        auto* group = new QTreeWidgetItem(treDevices_, {QString::fromStdString(g.text)});
        group->setIcon(0, image);
        // The palette is narrow: a name cut short by the scroll bar is read
        // in full as its tip.
        group->setToolTip(0, group->text(0));
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // groups never drag
        for (const std::string& leaf : g.leaves) {
            auto* item = new QTreeWidgetItem(group, {QString::fromStdString(leaf)});
            item->setIcon(0, image);
            item->setToolTip(0, item->text(0));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    treDevices_->setCurrentItem(nullptr);
}

void frmnetdes::build_buttons() {
    struct Entry {
        const char* name;
        const char* text;
        const char* tip;
        void (frmnetdes::*click)();
    };
    const Entry entries[] = {
        {"cmdopen", "&Open Configuration File", "Open an existing network in design view",
         &frmnetdes::cmdopen_Click},
        {"cmdsave", "&Save Configuration", "Save the current network design.",
         &frmnetdes::cmdsave_Click},
        {"cmdexport", "&Export Configuration",
         "Export the current network design for use with JUNOS simulator.",
         &frmnetdes::cmdexport_Click},
        {"cmdcancel", "&Cancel && Exit", "Dont Save and exit.", &frmnetdes::cmdcancel_Click},
        {"cmdexit", "E&xit", "Exit the network Designer window", &frmnetdes::cmdexit_Click},
    };
    for (const Entry& e : entries) {
        auto* b = new QPushButton(e.text, centralWidget());
        b->setObjectName(e.name);
        b->setToolTip(e.tip);
        connect(b, &QPushButton::clicked, this, e.click);
        buttons_.push_back(b);
    }
}

// The five buttons share the width: each gets the width its text needs and
// an equal part of what is left, up to its design width.
void frmnetdes::place_buttons(int width) {
    const int gap = twips(120);
    int spare = width - gap;
    for (const QPushButton* b : buttons_) spare -= b->minimumSizeHint().width() + gap;
    const int part = std::max(0, spare) / static_cast<int>(buttons_.size());
    int x = gap;
    for (QPushButton* b : buttons_) {
        const int need = b->minimumSizeHint().width();
        const int w = std::min(std::max(need, twips(2175)), need + part);
        b->setGeometry(x, twips(240), w, twips(450));
        x += w + gap;
    }
}

// The narrowest window whose buttons all show: Exit is the last of them.
int frmnetdes::minimum_width() const {
    const int gap = twips(120);
    int width = gap;
    for (const QPushButton* b : buttons_) width += b->minimumSizeHint().width() + gap;
    return width;
}

void frmnetdes::build_menus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnufile");
    auto add = [&](const char* name, const char* text, void (frmnetdes::*slot)()) {
        QAction* a = file->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    add("mnuoconfig", "Open Config File", &frmnetdes::cmdopen_Click);
    add("mnusconfig", "Save configuration", &frmnetdes::cmdsave_Click);
    add("mnuexport", "Export configuration", &frmnetdes::cmdexport_Click);
    file->addSeparator();
    add("mnuexit", "Exit", &frmnetdes::cmdexit_Click);
}

std::string frmnetdes::selected_palette_text() const {
    QTreeWidgetItem* item = treDevices_->currentItem();
    return item ? item->text(0).toStdString() : std::string();
}

void frmnetdes::refresh() {
    switch (model_->pointer()) {
        case Pointer::normal: picNetwork_->unsetCursor(); break;
        case Pointer::cross: picNetwork_->setCursor(Qt::CrossCursor); break;
        case Pointer::device:
            picNetwork_->setCursor(QCursor(device_icon(model_->drag_kind())));
            break;
    }
    show_description();
    picNetwork_->update();
}

void frmnetdes::show_description() {
    const QString text = from_bytes(model_->description()).replace("\r\n", "\n");
    if (shown_text(*txtnetdes_) == text) return;
    showing_description_ = true;
    txtnetdes_->setPlainText(text);
    showing_description_ = false;
}

void frmnetdes::picNetwork_DragDrop(QPoint at) {
    model_->drop(selected_palette_text(), at.x(), at.y());
    refresh();
}

void frmnetdes::framnetdes_DragDrop() {
    model_->drop_outside();
    refresh();
}

void frmnetdes::picNetwork_MouseDown(Qt::MouseButton button, QPoint at, QPoint global) {
    const MouseButton b = button == Qt::LeftButton    ? MouseButton::left
                          : button == Qt::RightButton ? MouseButton::right
                                                      : MouseButton::other;
    const bool open_menu = model_->press(b, at.x(), at.y());
    refresh();
    if (!open_menu) return;
    QMenu menu(this);
    menu.setObjectName("mnupopup");
    QAction* configure = menu.addAction("Configure Device");
    QAction* properties = menu.addAction("Device Properties");
    QAction* remove_connection = menu.addAction("Remove Connection");
    QAction* remove_device = menu.addAction("Remove Device");
    QAction* chosen = menu.exec(global);
    if (chosen == configure) mnucondev_Click();
    if (chosen == properties) mnudevprop_Click();
    if (chosen == remove_connection) mnuremcon_Click();
    if (chosen == remove_device) mnuremdev_Click();
}

void frmnetdes::mnucondev_Click() {
    model_->configure_device();
    refresh();
}
void frmnetdes::mnudevprop_Click() {
    model_->device_properties_menu();
    refresh();
}
void frmnetdes::mnuremcon_Click() {
    model_->remove_connection();
    refresh();
}
void frmnetdes::mnuremdev_Click() {
    model_->remove_device();
    refresh();
}

void frmnetdes::picNetwork_MouseMove(bool left_held, QPoint at) {
    (void)model_->mouse_move(left_held, at.x(), at.y());
    refresh();
}

void frmnetdes::picNetwork_MouseUp(QPoint at) {
    // The end of a device's drag is its drop; the canvas has the mouse while
    // the button is held, so the release may lie beyond the part of it shown.
    if (model_->moving_device()) {
        if (shows_canvas_point(at))
            model_->drop(selected_palette_text(), at.x(), at.y());
        else
            model_->drop_outside();
    }
    model_->release();
    refresh();
}

bool frmnetdes::shows_canvas_point(QPoint at) const {
    const QWidget* viewport = framnetdes_->viewport();
    const QRect shown(picNetwork_->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    return shown.intersected(picNetwork_->rect()).contains(at);
}

void frmnetdes::picNetwork_DblClick() {
    model_->double_click();
    refresh();
}

void frmnetdes::cmdopen_Click() {
    model_->open_design();
    refresh();
}
void frmnetdes::cmdsave_Click() {
    model_->save_design();
    refresh();
}
void frmnetdes::cmdexport_Click() {
    model_->export_network();
    refresh();
}
void frmnetdes::cmdcancel_Click() {
    cancel_exit_ = true;
    close();
}
void frmnetdes::cmdexit_Click() { close(); }

void frmnetdes::closeEvent(QCloseEvent* event) {
    save_window_position(*this, kDesignerSection);
    const bool cancel = cancel_exit_;
    cancel_exit_ = false;
    if (!model_->close(cancel)) {
        event->ignore();
        refresh();
        return;
    }
    event->accept();
    sim_.window.designer_open = false;
    emit closed();
}

void frmnetdes::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The frame follows the window; the canvas keeps its size and the frame
    // scrolls it when it no longer fits.
    const QSize area = centralWidget()->size();
    framnetdes_->setGeometry(twips(3120), twips(1200), std::max(0, area.width() - twips(3120)),
                             std::max(0, area.height() - twips(1200)));
    // The description box reaches down to the window's bottom edge, not
    // beyond it.
    const int top = twips(4680);
    txtnetdes_->setGeometry(0, top, twips(3135), std::max(twips(600), area.height() - top - 2));
    place_buttons(area.width());
    // The buttons know their widths once the style has polished them.
    setMinimumWidth(minimum_width());
}

bool frmnetdes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtnetdes_->viewport() && event->type() == QEvent::MouseButtonPress &&
        !model_->description_edited()) {
        model_->click_description();
        show_description();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace trallis::ui
