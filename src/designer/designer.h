// The network designer: one object made anew at each opening of the window,
// whose calls mirror the window's events (a palette item dropped at x,y;
// presses, moves and releases on the canvas; the pop-up menu entries; open,
// save, export and close). The design lives in one place: its devices and
// interfaces in the tables hostnames, IP_Info and switch_macaddr, and beside
// them what no table holds (the cables' lines, the name counters, the
// description). The canvas is drawn from them after every change, and the
// design file and the export read them too.
// Every question, message and file choice goes through Prompts, every
// dialog through DialogHost.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "designer/design_canvas.h"
#include "designer/design_export.h"
#include "designer/design_file.h"
#include "designer/design_tables.h"
#include "designer/label_layout.h"
#include "designer/dialog_host.h"
#include "platform/outcome.h"
#include "simulation/prompts.h"
#include "simulation/save_path.h"
#include "store/set_files.h"

namespace trallis {
struct Simulation;
}

namespace trallis::designer {

class PictureRenderer;

// The placeholder of the description box.
inline constexpr std::string_view kDescriptionPlaceholder =
    "Please enter the description of the network here";

enum class MouseButton { left, right, other };
enum class Pointer { normal, cross, device };

class Designer {
public:
    // The opening: empties the design tables and resets every state.
    Designer(Simulation& sim, Prompts& prompts, DialogHost& dialogs);
    // False when the opening could not empty the design tables (its message
    // shown): they may still hold rows of an earlier design.
    [[nodiscard]] bool opened() const { return opened_; }

    // ---- canvas events ---------------------------------------------------
    // A palette item dropped at (x, y); `palette_text` is the palette's
    // selected node text (empty when none).
    void drop(const std::string& palette_text, double x, double y);
    // A drop on the frame outside the canvas.
    void drop_outside();
    // A press; true when the device pop-up menu is to open.
    bool press(MouseButton button, double x, double y);
    // A move; true when it starts the drag of a device.
    bool mouse_move(bool left_held, double x, double y);
    void release();
    void double_click();

    // ---- pop-up menu -----------------------------------------------------
    void configure_device();
    void device_properties_menu();
    void remove_connection();
    void remove_device();

    // ---- description box -------------------------------------------------
    void click_description();
    // Kept as a design file keeps it: a NUL left out, longer text cut to
    // the bound.
    void set_description(std::string text) { description_ = kept_description(std::move(text)); }
    const std::string& description() const { return description_; }
    bool description_edited() const { return description_edited_; }

    // ---- buttons and menus -----------------------------------------------
    void open_design();
    void save_design();
    // The export (the button and the File menu's entry alike).
    void export_network();
    void set_picture_renderer(PictureRenderer* renderer) { renderer_ = renderer; }
    // Closing: true when the window may close. `cancel_exit` for Cancel & Exit.
    [[nodiscard]] bool close(bool cancel_exit);

    // ---- state the window renders and tests read ---------------------------
    const Canvas& canvas() const { return canvas_; }
    Pointer pointer() const { return pointer_; }
    int cable_count() const { return static_cast<int>(canvas_.lines.size()); }
    bool cable_drawing() const { return cable_drawing_; }
    bool moving_device() const { return moving_device_; }
    bool network_designed() const { return network_designed_; }
    std::array<int, 3> counters() const { return {router_count_, switch_count_, pc_count_}; }
    // The model of the device being dragged (its picture is the pointer).
    const std::string& drag_model() const { return drag_model_; }
    // Its kind, whose picture the pointer shows.
    PaletteKind drag_kind() const { return drag_kind_; }
    const std::string& design_path() const { return design_path_; }
    // Whether the design equals what was last saved or opened.
    bool network_saved();

    // The headless path: opens a design file and exports it, as the window's
    // Open and Export do but with the paths given (the export's files
    // decided and checked once, as Export does, and no question asked).
    // False (and the message shown) on failure.
    bool open_design_file(const std::filesystem::path& file);
    bool export_to(const std::filesystem::path& jcf);

    // The design as a design file holds it.
    DesignFile current_design();

private:
    static constexpr std::string_view kDesignFilter = "netmap(*.dgm)|*.dgm";

    bool guarded(const std::function<void()>& action, bool redraw = true);
    // The device under (x, y), but the one named `skip_host`.
    std::optional<PlacedDevice> device_at(double x, double y,
                                          const std::string& skip_host = {}) const;
    // The boundary as the dialogs take it.
    ActionBoundary boundary();
    void reset_state();
    void give_up_cable();
    void new_device(const std::string& model, double x, double y);
    // Names, records and draws a new device; `counter` holds the proposal's
    // number.
    void place_device(const std::string& model, PaletteKind kind, int& counter, double x, double y);
    std::string accepted_host_name(const std::string& answer);
    void start_cable(const std::string& connector, double x, double y);
    void pick_far_end(double x, double y);
    bool improper_selection();
    void finish_cable(const std::string& far_if);
    std::vector<std::string> free_interfaces(const std::string& host);
    void move_device(double x, double y);
    void move_device_ends(double x, double y);
    void remove_cable(const std::string& host, const std::string& iface);
    void free_interface(const std::string& host, const std::string& iface);
    void renumber_cables_above(int cable);
    void drop_cable(int cable);
    void do_remove_device();
    // Draws the canvas anew from the design: the tables, the cables and the
    // cable being drawn.
    void repaint();
    void show_cables();
    void place_labels();
    // True when a device at `at` would stand too near a placed one (but the
    // one named `skip_host`).
    bool crowded(const Place& at, const std::string& skip_host = {}) const;
    void pgmexit();
    std::string user_folder() const;
    // The dialog of Save and of the exit question's save.
    FileChoice design_save_choice() const;
    // Writes the design into `file`, the file that the path chosen leads to
    // (decided and checked once, design_save_check), and takes `chosen` as
    // the design's path.
    bool write_design(const std::string& chosen, const std::filesystem::path& file);
    // The file a design saved to `chosen` is written into (the file a link
    // there leads to), decided and checked once for the question and the
    // save: the file, or the message that refuses the save before any
    // question (one of the program's own files, a name that cannot be
    // decided, a file that cannot be looked at).
    std::variant<std::filesystem::path, std::string> design_save_check(
        const std::string& chosen) const;
    // Chooses where to save the design and saves it there; false when it was
    // cancelled or failed (its message shown).
    bool save_design_as();
    // Asks whether to save a design with unsaved work, as Exit and Open do:
    // none unsaved (nothing asked), saved (Yes), to be discarded (No), or
    // kept (Cancel, or a save that was cancelled or failed).
    enum class Unsaved { none, saved, discarded, kept };
    Unsaved settle_unsaved_design();
    void take_snapshot();
    bool has_devices();
    // True (and the message shown) when there is no device to export.
    bool nothing_to_export();
    // The export's files for `jcf`, decided and checked once (check_export,
    // against the open design file): the cleared export, or the message that
    // refuses it before any question or file step.
    std::variant<ClearedExport, std::string> export_check(const std::filesystem::path& jcf);
    // Writes the export that export_check cleared; false (and the message
    // shown) when it failed.
    bool write_export(const ClearedExport& cleared);
    // Stores a design's rows, all or nothing; the reason when a row is refused.
    std::string store_design(const DesignFile& design);
    // Takes the stored design's window state.
    void apply_design(const DesignFile& design, const std::string& path);

    Simulation& sim_;
    Prompts& prompts_;
    DialogHost& dialogs_;
    PictureRenderer* renderer_ = nullptr;
    bool opened_ = false;
    // The cables' lines (cable k is cables_[k - 1]; the tables hold its
    // ends) and the line of a cable being drawn.
    std::vector<CableLine> cables_;
    std::optional<CableLine> drawing_;
    Canvas canvas_;
    // The labels' layout of the last drawing, which the next one follows.
    LabelLayout label_layout_;
    Pointer pointer_ = Pointer::normal;

    int router_count_ = 0, switch_count_ = 0, pc_count_ = 0;
    bool network_designed_ = false;
    bool description_edited_ = false;
    std::string description_{kDescriptionPlaceholder};
    std::optional<std::vector<std::string>> snapshot_;
    std::string design_path_;

    std::string sel_model_, sel_hostname_, drag_model_;
    PaletteKind drag_kind_ = PaletteKind::none;
    int press_x_ = 0, press_y_ = 0;
    bool move_armed_ = false;
    bool moving_device_ = false;

    // Cabling.
    std::string cable_category_, cable_from_host_, cable_to_host_, cable_from_if_;
    bool cable_drawing_ = false;
};

}  // namespace trallis::designer
