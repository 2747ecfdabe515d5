#include "device_models_check.h"

#include <functional>
#include <set>
#include <string>

#include "designer/design_catalogue.h"
#include "designer/device_interfaces.h"
#include "designer/slot_dialog.h"

namespace trallis::mkdb {

namespace {

using Fail = std::function<void(const std::string&)>;

// The model tables agree: every devicetemplate model once, with its
// Device_Models row (device_id = Sno) and its model_limits row of a known
// kind, and no row of those two for a model devicetemplate lacks. Names are
// compared exactly, as the designer compares them.
void check_model_rows(Database& db, const Fail& fail) {
    for (const DbRow& r :
         db.query("SELECT device FROM devicetemplate GROUP BY device COLLATE BINARY "
                  "HAVING COUNT(*) > 1"))
        fail("model " + r.text(0) + " stands twice in devicetemplate");
    for (const DbRow& r :
         db.query("SELECT t.device, t.Sno, (SELECT d.device_id FROM Device_Models d "
                  "WHERE d.device_model = t.device COLLATE BINARY ORDER BY d.rowid LIMIT 1) "
                  "FROM devicetemplate t ORDER BY t.rowid")) {
        if (r.is_null(2))
            fail("model " + r.text(0) + " lacks its Device_Models row");
        else if (r.integer(1) != r.integer(2))
            fail("model " + r.text(0) + ": device_id differs from devicetemplate.Sno");
    }
    for (const DbRow& r : db.query(
             "SELECT t.device FROM devicetemplate t WHERE NOT EXISTS (SELECT 1 FROM model_limits m "
             "WHERE m.model = t.device COLLATE BINARY) ORDER BY t.rowid"))
        fail("model " + r.text(0) + " lacks its model_limits row");
    for (const DbRow& r : db.query(
             "SELECT d.device_model FROM Device_Models d WHERE NOT EXISTS (SELECT 1 FROM "
             "devicetemplate t WHERE t.device = d.device_model COLLATE BINARY) ORDER BY d.rowid"))
        fail("the Device_Models row of " + r.text(0) + " names no devicetemplate model");
    for (const DbRow& r : db.query(
             "SELECT m.model FROM model_limits m WHERE NOT EXISTS (SELECT 1 FROM devicetemplate t "
             "WHERE t.device = m.model COLLATE BINARY) ORDER BY m.rowid"))
        fail("the model_limits row of " + r.text(0) + " names no devicetemplate model");
    for (const DbRow& r :
         db.query("SELECT model, kind FROM model_limits WHERE kind NOT IN (1, 2, 3)"))
        fail("model " + r.text(0) + " has the unknown kind " + r.text(1));
    for (const DbRow& r : db.query("SELECT device FROM devicetemplate ORDER BY rowid"))
        if (designer::connector_of(r.text(0)))
            fail("model " + r.text(0) + " has the name of a connector");
}

// The models of a series stand together in device_id order: the palette
// shows each series as one group.
void check_series(Database& db, const Fail& fail) {
    std::set<std::string> closed;
    std::string current;
    for (const DbRow& r :
         db.query("SELECT device_name, device_model FROM Device_Models ORDER BY device_id")) {
        const std::string series = r.text(0);
        if (series == current) continue;
        closed.insert(current);
        if (closed.count(series))
            fail("model " + r.text(1) + " stands apart from the other models of the series " +
                 series);
        current = series;
    }
}

// Every slot row has one Media_Info row, names a model, and the slot counts
// fit the dialogs.
void check_slot_rows(Database& db, const Fail& fail) {
    for (const DbRow& r : db.query(
             "SELECT p.pim_id, COUNT(m.pimslot_id) FROM PIM_SlotInfo p LEFT JOIN Media_Info m "
             "ON m.pimslot_id = p.pim_id GROUP BY p.pim_id HAVING COUNT(m.pimslot_id) <> 1"))
        fail("PIM_SlotInfo row " + r.text(0) + " has " + r.text(1) + " Media_Info rows, not one");
    for (const DbRow& r : db.query("SELECT pimslot_id FROM Media_Info WHERE pimslot_id NOT IN "
                                   "(SELECT pim_id FROM PIM_SlotInfo)"))
        fail("Media_Info row for the missing slot row " + r.text(0));
    for (const DbRow& r :
         db.query("SELECT devmodel_id, MAX(noof_pimslots) FROM PIM_SlotInfo GROUP BY devmodel_id "
                  "HAVING MAX(noof_pimslots) > 6 OR MIN(noof_pimslots) < 0"))
        fail("model " + r.text(0) + " has " + r.text(1) + " slots; at most six");
    for (const DbRow& r : db.query("SELECT pim_id FROM PIM_SlotInfo WHERE devmodel_id NOT IN "
                                   "(SELECT device_id FROM Device_Models)"))
        fail("PIM_SlotInfo row " + r.text(0) + " names no model");
}

// Each module that a model's slot dialog offers gives the ports that its
// Media_Info row names, as many and of that medium: the dialog and the
// design files go by the module's code, the row must say the same.
void check_module_rows(Database& db, const Fail& fail) {
    using designer::ports_of_kind;
    for (const DbRow& r : db.query("SELECT device_model FROM Device_Models ORDER BY device_id")) {
        const std::string model = r.text(0);
        if (designer::kind_of_model(db, model) != designer::PaletteKind::router) continue;
        const std::vector<designer::SlotMediaRow> rows = designer::slot_media_rows(db, model);
        std::set<std::string> checked;
        for (const designer::ModuleSlot& slot : designer::SlotDialog(db, model, "").module_slots())
            for (const designer::SlotModule& m : slot.modules) {
                if (!checked.insert(m.description).second) continue;
                for (const designer::SlotMediaRow& row : rows)
                    if (row.slot_description == m.description &&
                        ports_of_kind(row.ports, row.media_type) != ports_of_kind(m.ports, m.type))
                        fail("model " + model + ": the module " + m.description + " gives " +
                             ports_of_kind(m.ports, m.type) + ", its Media_Info row " +
                             ports_of_kind(row.ports, row.media_type));
            }
    }
}

}  // namespace

std::vector<std::string> check_device_models(Database& db, const std::string& file) {
    std::vector<std::string> msgs;
    const Fail fail = [&](const std::string& what) { msgs.push_back(file + ":0: " + what); };
    check_model_rows(db, fail);
    check_series(db, fail);
    check_slot_rows(db, fail);
    check_module_rows(db, fail);
    return msgs;
}

}  // namespace trallis::mkdb
