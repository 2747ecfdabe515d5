/*
 * Builds and runs modal dialogs for the designer's models. Each method lays out widgets from a
 * model's current state, connects the buttons to model calls and blocks in exec until the dialog
 * closes. The model decides what happens: a handler copies what the widgets hold into the model,
 * calls it, and closes the dialog or refreshes the widgets by its answer. Handlers capture locals
 * by reference, which holds because exec returns before those locals go out of scope. keep_in_view
 * is applied to each dialog before it opens.
 */
#include "ui/designer_dialogs.h"

#include <array>

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/address_dialog.h"
#include "designer/cable_dialogs.h"
#include "designer/slot_dialog.h"
#include "ui/dialogs.h"

namespace trallis::ui {

using namespace trallis::designer;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The button is parented to the dialog and added to the given layout.
QPushButton* button(const char* name, const QString& text, QDialog* dialog, QLayout* layout) {
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

// Enter presses `act` (not the first button made), and only it.
void enter_presses(QPushButton* act, QPushButton* other) {
    // Turning off autoDefault on the other button keeps it from becoming the default while it has
    // focus.
    other->setAutoDefault(false);
    act->setDefault(true);
}

// The selected line of a list, -1 when none is: a list has a current line as
// soon as it has the focus, which is no choice of the user's.
int selected_row(const QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

}  // namespace

void DesignerDialogs::choose_modules(SlotDialog& model) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(q(model.caption()));
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(q(model.heading()), &dialog);
    heading->setObjectName(model.form() == SlotDialog::Form::fpc_selection ? "lblpicslotsel"
                                                                            : "lblpimslotsel");
    layout->addWidget(heading);
    // The FPC dialog shows its two FPCs' combos in two frames side by side.
    const bool fpc = model.form() == SlotDialog::Form::fpc_selection;
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Outside the FPC form both entries are the outer grid, so all the combos stack in one column.
    std::array<QGridLayout*, 2> frames{grid, grid};
    if (fpc) {
        const std::array<std::pair<const char*, const char*>, 2> kFrames = {
            {{"frafpc0", "PIC Slot Selection for FPC0"}, {"frafpc1", "PIC Slot selection for FPC1"}}};
        for (std::size_t f = 0; f < kFrames.size(); ++f) {
            auto* box = new QGroupBox(kFrames[f].second, &dialog);
            box->setObjectName(kFrames[f].first);
            frames[f] = new QGridLayout(box);
            grid->addWidget(box, 0, int(f));
        }
    }
    std::vector<QComboBox*> combos;
    for (std::size_t i = 0; i < model.combos().size(); ++i) {
        const SlotCombo& c = model.combos()[i];
        auto* label = new QLabel(q(c.label), &dialog);
        auto* combo = new QComboBox(&dialog);
        combo->setEditable(true);  // a typed text is taken like any other
        for (const std::string& item : c.items) combo->addItem(q(item));
        combo->setEditText(q(c.text));
        label->setEnabled(c.enabled);
        combo->setEnabled(c.enabled);
        label->setVisible(c.visible);
        combo->setVisible(c.visible);
        // In the FPC form the combos go four to a frame, alternating: 0 to 3 in FPC0, 4 to 7 in
        // FPC1, 8 to 11 in FPC0 again; the row is the index mod 4.
        QGridLayout* frame = frames[fpc ? i / 4 % 2 : 0];
        const int row = fpc ? int(i % 4) : int(i);
        // Each label sits above its combo, in grid rows 2r and 2r+1.
        frame->addWidget(label, row * 2, 0);
        frame->addWidget(combo, row * 2 + 1, 0);
        combos.push_back(combo);
    }
    if (model.note_visible()) layout->addWidget(new QLabel(q(model.note()), &dialog));
    // The double ampersand shows a single & in the button's text, since a lone & marks a mnemonic.
    auto* ok = new QPushButton(model.form() == SlotDialog::Form::fpc_selection ? "Select && Close"
                                                                                : "OK",
                               &dialog);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // Every combo's text, typed or picked, is written back before the model judges it.
        for (std::size_t i = 0; i < combos.size(); ++i)
            model.combos()[i].text = combos[i]->currentText().toStdString();
        WindowPrompts over_dialog(prompts_, dialog);
        // accept receives prompts_ tied to this dialog; the dialog closes only on true, so a
        // rejected choice leaves it open.
        if (model.accept(over_dialog)) dialog.accept();
    });
    keep_in_view(dialog);
    dialog.exec();
}

void DesignerDialogs::pick_interface(InterfacePicker& picker) {
    // Custom hints with only a title keep the title bar but drop the close and other window
    // buttons, so the dialog's own buttons end it.
    QDialog dialog(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle("frminterfaces");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel("Select the interface for which connection has to be established", &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lstFreeInterfaces");
    for (const std::string& name : picker.interfaces()) list->addItem(q(name));
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    QPushButton* cancel = button("cmdclose", "Cancel", &dialog, row);
    QPushButton* select = button("cmdselect", "Select and Close", &dialog, row);
    enter_presses(select, cancel);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
        picker.cancel();
        dialog.reject();
    });
    QObject::connect(select, &QPushButton::clicked, &dialog, [&] {
        // selected_row gives -1 with nothing selected; the dialog closes only when picker.select
        // accepts the row.
        if (picker.select(selected_row(list))) dialog.accept();
    });
    keep_in_view(dialog);
    dialog.exec();
}

void DesignerDialogs::assign_addresses(AddressDialog& model) {
    QDialog dialog(parent_);
    dialog.setWindowTitle("IP Address assign");
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(new QLabel("Please Select the Interface to assign I.P. Address", &dialog), 0,
                      0, 1, 3);
    auto* name = new QLabel(q(model.interface_label()), &dialog);
    name->setObjectName("lblintname");
    layout->addWidget(name, 1, 0, 1, 3);
    auto* address = new QLineEdit(&dialog);
    address->setObjectName("txtipadd");
    auto* mask = new QLineEdit(&dialog);
    mask->setObjectName("txtmaskadd");
    // Only digits and dots reach the boxes.
    const QRegularExpression digits("[0-9.]*");
    // Each validator is parented to its line edit.
    address->setValidator(new QRegularExpressionValidator(digits, address));
    mask->setValidator(new QRegularExpressionValidator(digits, mask));
    layout->addWidget(new QLabel("Enter the IP Address :", &dialog), 2, 0);
    layout->addWidget(address, 2, 1, 1, 2);
    layout->addWidget(new QLabel("Enter the Mask Address :", &dialog), 3, 0);
    layout->addWidget(mask, 3, 1, 1, 2);
    // One list with three columns: name, address and mask scroll together.
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName("lstintname");
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"Interface Name", "I.P. Address", "Mask Address"});
    list->setMinimumWidth(420);
    for (const AddressDialog::Line& line : model.lines())
        new QTreeWidgetItem(list, {q(line.name), q(line.address), q(line.mask)});
    for (int c = 0; c < 3; ++c) list->resizeColumnToContents(c);
    layout->addWidget(list, 4, 0, 1, 3);
    // Picking a line tells the model and shows the interface label it now gives; a cleared
    // selection is ignored.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dialog, [&] {
        const auto items = list->selectedItems();
        if (items.isEmpty()) return;
        model.click_line(list->indexOfTopLevelItem(items.first()));
        name->setText(q(model.interface_label()));
    });
    auto* close = new QPushButton("Close", &dialog);
    close->setObjectName("cmdclose");
    auto* assign = new QPushButton("Assign", &dialog);
    assign->setObjectName("cmdipassign");
    enter_presses(assign, close);
    layout->addWidget(close, 5, 0);
    layout->addWidget(assign, 5, 2);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(assign, &QPushButton::clicked, &dialog, [&] {
        // assign works on copies of the texts and may rewrite them, and what it leaves is put back
        // in the boxes. Its result is discarded, because the columns are refreshed either way.
        std::string a = address->text().toStdString(), m = mask->text().toStdString();
        (void)model.assign(a, m);
        address->setText(q(a));
        mask->setText(q(m));
        const auto& lines = model.lines();
        // Only the address and mask columns are refreshed, for the rows that both the list and the
        // model have.
        for (int i = 0; i < list->topLevelItemCount() && i < int(lines.size()); ++i) {
            list->topLevelItem(i)->setText(1, q(lines[i].address));
            list->topLevelItem(i)->setText(2, q(lines[i].mask));
        }
        // The model chooses whether the address box takes the focus after an assignment.
        if (model.focus_address()) address->setFocus();
    });
    keep_in_view(dialog);
    dialog.exec();
}

void DesignerDialogs::show_properties(const DeviceProperties& properties) {
    QDialog dialog(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle("devicestats");
    auto* layout = new QGridLayout(&dialog);
    auto* heading = new QLabel(q(properties.heading), &dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading, 0, 0, 1, 4);
    const char* heads[] = {"Interface", "IP Address", "Mask Address", "Connected to"};
    // Four separate lists, one per column, each filled with that field of every line, so the lists
    // line up row for row.
    for (int c = 0; c < 4; ++c) {
        layout->addWidget(new QLabel(heads[c], &dialog), 1, c);
        auto* list = new QListWidget(&dialog);
        for (const DeviceProperties::Line& l : properties.lines) {
            // Picks the field for column c from each line, in the same order as the headings.
            const std::string* cell[] = {&l.interface, &l.address, &l.mask, &l.connection};
            list->addItem(q(*cell[c]));
        }
        layout->addWidget(list, 2, c);
    }
    auto* close = new QPushButton("Close", &dialog);
    layout->addWidget(close, 3, 3);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    keep_in_view(dialog);
    dialog.exec();
}

void DesignerDialogs::remove_connections(RemoveConnectionDialog& model) {
    QDialog dialog(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle("Remove Connection");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel("Select the interface for which connection has to be removed", &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lstRemInt");
    // Rebuilding the list from the model also drops any selection.
    auto refill = [&] {
        list->clear();
        for (const std::string& name : model.interfaces()) list->addItem(q(name));
    };
    refill();
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    QObject::connect(button("cmdremove", "Remove", &dialog, row), &QPushButton::clicked, &dialog,
                     [&] {
                         // Refilled only when the model reports a removal, so the list shows the
                         // interfaces still connected.
                         if (model.remove(selected_row(list))) refill();
                     });
    QObject::connect(button("cmdclose", "Close", &dialog, row), &QPushButton::clicked, &dialog,
                     &QDialog::accept);
    keep_in_view(dialog);
    dialog.exec();
}

}  // namespace trallis::ui
