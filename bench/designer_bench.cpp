// Times the designer on a design of 100 switches with 2,000 interfaces and 50
// cables and prints medians: opening the design file, the move of one cabled
// device, the export (text, tables and picture) and a repaint of the canvas.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "designer/designer.h"
#include "picture/design_picture.h"
#include "platform/text_file.h"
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
    return 0;
}
