// The pictures of the benchmark drawings, for showing that a change to the
// drawing code draws the same pictures, pixel for pixel, only faster:
//
//   draw_pictures FOLDER           draws every scene into FOLDER: its
//                                  picture (scene.png) and a digest of the
//                                  canvas commands it took (scene.commands)
//   draw_pictures --compare A B    compares two such folders exactly and
//                                  names every scene that differs
//
// A picture is made with the code before the change, another with the code
// after it, and the two folders compared. The scenes are the text drawings
// of the text benchmark (fitted and close, plain and edged), the realistic
// mix of the render benchmark and its line drawing, and the chains of nested
// definitions and the selected nest of the nested block benchmark, on the
// bench screen. The command digests show that printers and metafiles, which
// play the same commands, are given the same drawing too; the selected nest
// is also drawn as an output job draws it, with the print pens and no
// selection overlay. On screen the overlay draws the selection over what
// the passes drew, and a drawing may leave out what it draws over: there
// the pictures must be the same, and the commands may be fewer.

#include "bench/support/BenchScreen.h"
#include "bench/support/ChainDrawing.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/TextDrawing.h"
#include "document/ZhdData.h"
#include "platform/ImageCanvas.h"
#include "platform/RecordingCanvas.h"
#include "render/InfoReg.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TScene {
    std::string name;
    std::function<std::unique_ptr<TZhdData>()> drawing;
    double zoom;
    std::function<void(TInfoREG&)> options;
    // Whether the commands must be the same as well as the picture.
    bool same_commands = true;
    // How the scene is drawn: as a redraw, or the selection alone over
    // the view as the command modes, the search bar and the layer bars draw
    // it.
    std::function<int(TZhdData&, TCanvas&)> draw = DrawDocument;
};

void NoOptions(TInfoREG&) {}

int DrawSelectionAlone(TZhdData& document, TCanvas& canvas)
{
    document.RefreshLayerStates();
    return document.GetElemListPtr().DrawSelected(canvas, document);
}

std::vector<TScene> Scenes()
{
    std::vector<TScene> scenes;
    for (const int count : { 10000, 100000 }) {
        const std::string texts = "texts_" + std::to_string(count);
        const auto drawing = [count] { return GenerateTextDrawing(count); };
        scenes.push_back({ texts + "_fitted", drawing, 1, NoOptions });
        scenes.push_back({ texts + "_close", drawing, 10, NoOptions });
        scenes.push_back({ texts + "_fitted_edged", drawing, 1, [](TInfoREG& info) { info.EdgeMoji = 1; } });
        scenes.push_back({ texts + "_close_edged", drawing, 10, [](TInfoREG& info) { info.EdgeMoji = 1; } });
    }
    const auto red_edges = [](TInfoREG& info) {
        info.EdgeMoji = 1;
        info.EdgeMojiColorKind = 2;
        info.EdgeMojiColor = PackColor(255, 0, 0);
    };
    const auto texts = [] { return GenerateTextDrawing(10000); };
    scenes.push_back({ "texts_10000_fitted_red_edges", texts, 1, red_edges });
    scenes.push_back({ "texts_10000_close_red_edges", texts, 10, red_edges });
    scenes.push_back({ "texts_10000_close_easy_red_edges", texts, 10, [red_edges](TInfoREG& info) {
                          red_edges(info);
                          info.EdgeMojiEasy = 1;
                      } });
    scenes.push_back({ "texts_10000_fitted_framed", texts, 1, [](TInfoREG& info) { info.MojiWaku = 1; } });
    scenes.push_back({ "texts_10000_close_boxed", texts, 10, [](TInfoREG& info) { info.EdgeMoji = 2; } });
    const auto mix = [] { return GenerateRenderMixDrawing(100000); };
    scenes.push_back({ "mix_100000_fitted", mix, 1, NoOptions });
    scenes.push_back({ "mix_100000_close", mix, 10, NoOptions });
    scenes.push_back({ "mix_100000_closer", mix, 50, NoOptions });
    scenes.push_back({ "lines_100000_fitted", [] { return GenerateRenderDrawing(100000); }, 1, NoOptions });
    const auto chain = [](TChainPlacement placement) {
        return [placement] { return GeneratePlanWithChain(1000, placement); };
    };
    scenes.push_back({ "chain_1000_top_close", chain(TChainPlacement::Top), 8, NoOptions });
    scenes.push_back({ "chain_1000_every_level_fitted", chain(TChainPlacement::EveryLevel), 1, NoOptions });
    scenes.push_back({ "chain_1000_every_level_close", chain(TChainPlacement::EveryLevel), 8,
                       [](TInfoREG& info) { info.LineWidthDisplay = 1; } });
    const auto nest = [] { return GeneratePlanWithSelectedNest(12); };
    const auto widths = [](TInfoREG& info) { info.LineWidthDisplay = 1; };
    scenes.push_back({ "nest_12_selected_fitted", nest, 1, NoOptions, false });
    scenes.push_back({ "nest_12_selected_close", nest, 8, widths, false });
    scenes.push_back({ "nest_12_selected_close_printed", nest, 8, [widths](TInfoREG& info) {
                          widths(info);
                          info.OutputJob = 1;
                      } });
    scenes.push_back({ "nest_12_selection_alone_close", nest, 8, widths, false, DrawSelectionAlone });
    return scenes;
}

// FNV-1a over the commands as they print, one a line.
std::string CommandDigest(const std::vector<TCanvasCommand>& commands)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const TCanvasCommand& command : commands) {
        std::ostringstream line;
        line << command << '\n';
        for (const char byte : line.str()) {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 0x100000001B3ull;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%zu commands, digest %016llx\n", commands.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

void DrawScene(const TScene& scene, const std::filesystem::path& folder)
{
    std::unique_ptr<TZhdData> document = scene.drawing();
    FitSheet(*document, scene.zoom);
    scene.options(document->GetInfoRegPtr());
    TImageCanvas canvas(BenchScreenWidth, BenchScreenHeight);
    // A redraw may use what an earlier one kept (a close view's index): the
    // picture kept is the second, the digest the third.
    scene.draw(*document, canvas);
    scene.draw(*document, canvas);
    canvas.Image().save(QString::fromStdString((folder / (scene.name + ".png")).string()));
    TRecordingCanvas recording(BenchScreenWidth, BenchScreenHeight);
    scene.draw(*document, recording);
    std::ofstream(folder / (scene.name + ".commands")) << CommandDigest(recording.Commands());
    std::printf("%s\n", scene.name.c_str());
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether the scene's pictures and command digests in both folders agree
// (the digests only where they must).
bool SameScene(const TScene& scene, const std::filesystem::path& before, const std::filesystem::path& after)
{
    const std::string& name = scene.name;
    const QImage a = QImage(QString::fromStdString((before / (name + ".png")).string())).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromStdString((after / (name + ".png")).string())).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || a.size() != b.size()) {
        std::printf("%s: missing or of another size\n", name.c_str());
        return false;
    }
    long long differing = 0;
    // Where they differ: at the picture's border or inside it.
    QRect spread;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                spread |= QRect(x, y, 1, 1);
            }
        }
    }
    const bool same_commands = FileText(before / (name + ".commands")) == FileText(after / (name + ".commands"));
    std::printf("%s: %lld pixels differ", name.c_str(), differing);
    if (differing != 0) {
        std::printf(" within x %d..%d, y %d..%d of %dx%d", spread.left(), spread.right(), spread.top(),
                    spread.bottom(), a.width(), a.height());
    }
    std::printf(", commands %s%s\n", same_commands ? "the same" : "differ",
                scene.same_commands ? "" : " (may differ)");
    return differing == 0 && (same_commands || !scene.same_commands);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--compare") {
        bool same = true;
        for (const TScene& scene : Scenes())
            same = SameScene(scene, args[1], args[2]) && same;
        std::printf(same ? "all scenes the same\n" : "SCENES DIFFER\n");
        return same ? 0 : 1;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: draw_pictures FOLDER | draw_pictures --compare BEFORE AFTER\n");
        return 2;
    }
    std::filesystem::create_directories(args[0]);
    for (const TScene& scene : Scenes())
        DrawScene(scene, args[0]);
    return 0;
}
