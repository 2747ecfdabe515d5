// Times the designer and prints medians. On a design of 100 switches with
// 2,000 interfaces and 50 cables: opening the design file, the move of one
// cabled device, the export (text, tables and picture) and a repaint of the
// canvas. On grids of J2350 routers cabled to each neighbour, as crowded as
// a file may hold them (30 px) and as the window places them (40 px): the
// opening, the move of one cabled router with its repaint, and the export
// against the export of the same routers without cables.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "designer/designer.h"
#include "picture/design_picture.h"
#include "platform/text_file.h"
#include "support/router_grid.h"
#include "support/test_program.h"

namespace {

using namespace trallis::designer;

// Answers nothing: the timed paths ask nothing. (The export of more than
// six devices tells so each time; that message is not printed.)
class SilentPrompts final : public trallis::Prompts {
public:
    void message(const std::string&, const std::string&, trallis::Icon) override {}
    trallis::Answer ask(const std::string&, const std::string&, trallis::Icon,
                        trallis::Buttons) override {
        return trallis::Answer::no;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::string choose_file(const trallis::FileChoice&) override { return {}; }
};

// 100 EX2200 switches of 20 ports on a 10 x 10 grid; switch i is cabled to
// switch i + 1 for every even i, port ge-0/0/0 to ge-0/0/0.
DesignFile big_design() {
    DesignFile d;
    d.counters = std::array<int, 3>{0, 100, 0};
    d.description = "Bench network";
    int srno = 0;
    for (int i = 0; i < 100; ++i) {
        DesignDevice dev{"EX2200-24T-4G", "SW" + std::to_string(i + 1), 10 + (i % 10) * 52,
                         10 + (i / 10) * 41, {}};
        for (int p = 0; p < 20; ++p) {
            DesignInterface f;
            f.name = (p < 4 ? "ge-0/1/" + std::to_string(p) : "ge-0/0/" + std::to_string(p - 4));
            f.address = f.mask = "NA";
            f.category = "Ethernet";
            f.srno = ++srno;
            if (p == 4) {
                const bool even = i % 2 == 0;
                f.connected = true;
                f.far_host = "SW" + std::to_string(even ? i + 2 : i);
                f.far_interface = "ge-0/0/0";
                f.cable = i / 2 + 1;
                f.label_x = 1;  // placed when drawn
            }
            dev.interfaces.push_back(f);
        }
        d.devices.push_back(dev);
    }
    for (int c = 0; c < 50; ++c) {
        const DesignDevice& a = d.devices[2 * c];
        const DesignDevice& b = d.devices[2 * c + 1];
        d.cables.push_back({a.x + 10, b.x + 10, a.y + 10, b.y + 10, 0});
    }
    return d;
}

double median_ms(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                         .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    trallis::test::TestProgram program;
    SilentPrompts prompts;
    DialogHost no_dialogs;
    trallis::picture::BmpPictureRenderer renderer;
    Designer designer(program.sim(), prompts, no_dialogs);
    designer.set_picture_renderer(&renderer);
    const auto file = program.folder() / "user" / "bench.dgm";
    if (!trallis::write_lines(file, design_file_lines(big_design()))) {
        std::fprintf(stderr, "designer_bench: cannot write %s\n", file.c_str());
        return 1;
    }

    if (!designer.open_design_file(file)) {
        std::fprintf(stderr, "designer_bench: the bench design is refused\n");
        return 1;
    }
    const double open = median_ms(11, [&] { (void)designer.open_design_file(file); });
    std::printf("open a design of 100 devices, 2000 interfaces: %.2f ms median (bound 200)\n", open);

    // A cabled switch moved to and fro between two free places.
    int step = 0;
    const double move = median_ms(21, [&] {
        (void)designer.press(MouseButton::left, 15, 15);  // SW1
        (void)designer.mouse_move(true, 16, 16);
        designer.drop("Ethernet", step++ % 2 ? 10 : 12, 10);
    });
    std::printf("move one cabled device: %.2f ms median\n", move);

    const auto out = program.folder() / "user" / "bench.jcf";
    const double exported = median_ms(11, [&] { (void)designer.export_to(out); });
    std::printf("export text, tables and picture: %.2f ms median (bound 500)\n", exported);

    QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    const double repaint = median_ms(51, [&] {
        QPainter p(&image);
        p.fillRect(image.rect(), trallis::picture::canvas_background());
        trallis::picture::paint_design(p, designer.canvas());
    });
    std::printf("repaint the canvas: %.2f ms median (bound 16)\n", repaint);

    // The grids of routers.
    const auto write_design = [&](const char* name, const DesignFile& design) {
        const auto path = program.folder() / "user" / name;
        if (!trallis::write_lines(path, design_file_lines(design))) {
            std::fprintf(stderr, "designer_bench: cannot write %s\n", path.c_str());
            std::exit(1);
        }
        return path;
    };
    const auto open_or_stop = [&](const std::filesystem::path& path) {
        if (!designer.open_design_file(path)) {
            std::fprintf(stderr, "designer_bench: %s is refused\n", path.c_str());
            std::exit(1);
        }
    };
    const int runs = 5;
    // 252 routers 30 px apart, the most the design area holds.
    const DesignFile grid = trallis::test::router_grid(18, 14, 30, true);
    const auto grid_file = write_design("grid.dgm", grid);
    const auto bare_file = write_design("bare.dgm", trallis::test::router_grid(18, 14, 30, false));
    open_or_stop(grid_file);
    const double grid_open = median_ms(runs, [&] { open_or_stop(grid_file); });
    std::printf("open 252 routers 30 px apart with %zu cables: %.2f ms median (bound 300)\n",
                grid.cables.size(), grid_open);
    const auto grid_out = program.folder() / "user" / "grid.jcf";
    const double grid_export = median_ms(runs, [&] { (void)designer.export_to(grid_out); });
    open_or_stop(bare_file);
    const double bare_export = median_ms(runs, [&] { (void)designer.export_to(grid_out); });
    std::printf("export them: %.2f ms median; without cables %.2f ms (bound 3 times: %.2f)\n",
                grid_export, bare_export, 3 * bare_export);

    // A router of the same grid with room to move: the eight places round
    // the one to its right are empty, so it moves within that hole, its
    // cable to its left neighbour following.
    const auto holed = trallis::test::router_grid(18, 14, 30, true, [](int c, int r) {
        return c >= 8 && c <= 10 && r >= 5 && r <= 7 && !(c == 8 && r == 6);
    });
    open_or_stop(write_design("holed.dgm", holed));
    const auto move_and_repaint = [&](int from_x, int from_y, int to_x, int to_y) {
        (void)designer.press(MouseButton::left, from_x + 15, from_y + 15);
        (void)designer.mouse_move(true, from_x + 16, from_y + 16);
        designer.drop("Ethernet", to_x, to_y);
        QPainter p(&image);
        p.fillRect(image.rect(), trallis::picture::canvas_background());
        trallis::picture::paint_design(p, designer.canvas());
    };
    // Moves a router from (ax, ay) to (bx, by) and back, over and over.
    const auto to_and_fro = [&](int ax, int ay, int bx, int by) {
        step = 0;
        return median_ms(runs * 2 + 1, [&] {
            if (step++ % 2)
                move_and_repaint(bx, by, ax, ay);
            else
                move_and_repaint(ax, ay, bx, by);
        });
    };
    move_and_repaint(240, 180, 264, 174);
    const double grid_move = to_and_fro(264, 174, 276, 186);
    std::printf("move a cabled router of %zu at 30 px and repaint: %.2f ms median (bound 100)\n",
                holed.devices.size(), grid_move);

    // 117 routers at the window's own spacing; the corner router moves to
    // and fro below the grid.
    const DesignFile spaced = trallis::test::router_grid(13, 9, 40, true);
    const auto spaced_file = write_design("spaced.dgm", spaced);
    open_or_stop(spaced_file);
    const double spaced_open = median_ms(runs, [&] { open_or_stop(spaced_file); });
    std::printf("open 117 routers 40 px apart with %zu cables: %.2f ms median\n",
                spaced.cables.size(), spaced_open);
    const double spaced_move = to_and_fro(0, 320, 0, 379);
    std::printf("move a cabled router of them and repaint: %.2f ms median\n", spaced_move);
    return 0;
}
