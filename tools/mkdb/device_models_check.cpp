#include "device_models_check.h"

#include "designer/design_catalogue.h"

namespace trallis::mkdb {

std::vector<std::string> check_device_models(Database& db, const std::string& file) {
    std::vector<std::string> msgs;
    auto fail = [&](const std::string& what) { msgs.push_back(file + ":0: " + what); };
    for (const auto& group : designer::palette_groups()) {
        for (auto leaf : group.leaves) {
            const std::string model(leaf);
            if (!designer::is_device_model(model)) continue;
            auto tmpl = db.query_one(
                "SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY", model);
            auto row = db.query_one(
                "SELECT device_id FROM Device_Models WHERE device_model = ? COLLATE BINARY", model);
            if (!tmpl || !row)
                fail("model " + model + " lacks its devicetemplate or Device_Models row");
            else if (tmpl->integer(0) != row->integer(0))
                fail("model " + model + ": device_id differs from devicetemplate.Sno");
        }
    }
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
    return msgs;
}

}  // namespace trallis::mkdb
