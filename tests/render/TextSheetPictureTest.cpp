// A sheet of texts of every kind (Japanese and Latin in the three faces,
// turned, vertical, italic, bold, underlined, struck out, with size,
// overlay, colour and font codes, spread and compressed, too small to read,
// a dot, large and huge) drawn through the element list in the views and
// edge modes the viewer offers, each picture compared pixel for pixel with
// the one pinned in tests/data/text_sheet/.
//
// The pinned pictures are what the text drawing drew when they were made;
// a change that is meant to draw texts differently makes them again with
//   ZUVIEW_PIN_PICTURES=1 render_tests --gtest_filter='TextSheetPicture.*'
// and they are looked at before they are committed. A picture that differs
// is kept as a test artefact beside its differences (in red).

#include "document/ZhdData.h"
#include "elements/KMoji.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "render/InfoReg.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr int width = 560;
constexpr int height = 420;
constexpr TColor white = PackColor(255, 255, 255);
constexpr TColor red = PackColor(230, 0, 0);

enum class TFace { Mincho, Gothic, ProportionalGothic };

struct TSample {
    double x;
    double y;
    double width;
    double height;
    double spacing;
    double degrees;
    TFace face;
    const char8_t* characters;
    int pen;
    bool vertical = false;
    int style = 0; // the start point's tag: 1 italic, 2 bold
};

// Rows from the top: plain texts, styles, control codes, endings, then
// turned, vertical, small and large texts.
const TSample samples[] = {
    { -270, 180, 9, 10, 1, 0, TFace::Mincho, u8"図面の寸法Ａ12", 2 },
    { -60, 180, 8, 9, 0, 0, TFace::Gothic, u8"ＬＤＫ洋室 W1200", 3 },
    { 120, 185, 6, 7, 0.5, 0, TFace::ProportionalGothic, u8"ＧＬ＋５０ Pgothic", 4 },
    { -270, 130, 8, 9, 0, 0, TFace::Mincho, u8"^/斜体Italic^#普通", 2 },
    { -100, 130, 8, 9, 0, 0, TFace::Gothic, u8"^!太字Bold", 5 },
    { 40, 130, 8, 9, 0, 0, TFace::Mincho, u8"^_下線^#^-取消線", 3 },
    { 180, 130, 8, 9, 0, 0, TFace::Gothic, u8"斜太ABC", 4, false, 3 },
    { -270, 80, 8, 10, 0, 0, TFace::Mincho, u8"m^u2 x^d3 ^c中", 2 },
    { -130, 80, 8, 10, 0, 0, TFace::Gothic, u8"A^oB X^bY Z^w12", 3 },
    { 30, 80, 8, 10, 0, 0, TFace::Mincho, u8"色^$3緑^$5茶^$2", 2 },
    { 150, 80, 8, 10, 0, 0, TFace::Mincho, u8"^\\ゴシ^&明朝 空^5白", 4 },
    { -270, 30, 8, 9, 0, 0, TFace::Mincho, u8"寸法・・・", 2 },
    { -120, 30, 8, 9, 0, 0, TFace::Gothic, u8"圧縮文字列^2", 3 },
    { 20, 30, 8, 9, 0, 0, TFace::Mincho, u8"^*^u^^リテラル", 5 },
    { 150, 30, 8, 9, 0, 0, TFace::Gothic, u8"半角ｶﾀｶﾅ｡､", 4 },
    { -250, -40, 9, 10, 0, 30, TFace::Mincho, u8"三十度の文字", 2 },
    { -170, -200, 8, 9, 0, 90, TFace::Gothic, u8"W1200縦向", 3 },
    { -40, -60, 9, 10, 0, 200, TFace::Mincho, u8"北側外壁", 5 },
    { 0, -120, 7, 8, 1, 315.7, TFace::Gothic, u8"角度315.7", 4, false, 1 },
    { -15, -10, 10, 10, 0, 0, TFace::Mincho, u8"中心", 2 },
    { 120, 0, 9, 9, 0, -90, TFace::Mincho, u8"「階段」、収納。ー12AB(x)", 2, true },
    { 200, 0, 8, 8, 1, -60, TFace::Gothic, u8"縦書き、〔括弧〕→", 3, true },
    { 260, 0, 9, 9, 0, -90, TFace::Mincho, u8"^!縦太字^_下線", 5, true },
    { -270, -150, 3, 3, 0, 0, TFace::Gothic, u8"小さい", 2 },
    { -270, -170, 0.5, 12, 0, 0, TFace::Gothic, u8"細", 3 },
    { -200, -150, 6, 6, 0, 0, TFace::Mincho, u8"六ミリ", 4 },
    { -120, -150, 12, 13, 0, 0, TFace::Gothic, u8"十三", 5 },
    { 60, -200, 36, 40, 0, 0, TFace::Mincho, u8"大字", 2 },
};

std::string FaceName(TFace face)
{
    switch (face) {
    case TFace::Gothic: return sj(u8"ＭＳ ゴシック");
    case TFace::ProportionalGothic: return sj(u8"ＭＳ Ｐゴシック");
    default: return sj(u8"ＭＳ 明朝");
    }
}

boost::shared_ptr<TKMoji> TextOf(const TSample& sample)
{
    const TBPoint start(sample.x, sample.y, sample.style);
    const TAngle angle(sample.degrees * std::numbers::pi / 180);
    auto text = boost::make_shared<TKMoji>(start, start, TZhdaMoji(sample.width, sample.height, sample.spacing, 1), 1,
                                           angle, FaceName(sample.face), sj(sample.characters));
    if (sample.vertical) {
        TBitFlg flags = text->GetStatusFlg();
        flags.SetBit(TKMoji::VerticalFlag);
        text->SetStatusFlg(flags);
    }
    TBPoint end;
    start.PolarOffset(text->GetTextWidth(), angle, end);
    text->SetEnd(end);
    text->SetPenColor(static_cast<std::uint16_t>(sample.pen));
    return text;
}

// The sheet with `pixels_per_mm` output pixels to a millimetre, the
// drawing's origin in the middle of the picture.
void BuildSheet(TZhdData& document, double pixels_per_mm)
{
    TInfoREG& info = document.GetInfoRegPtr();
    ShowOneMillimetrePerPixel(info, width, height);
    info.SetView(TZhdZoom(info.GetMMPerPixelX() * pixels_per_mm));
    info.MouseWorld = TBPoint(1e6, 1e6); // the cross-hair off the picture
    auto& pens = document.GetPenMapPtr();
    pens["B"].SetColor(white);
    pens["2"].SetColor(PackColor(0, 0, 160));
    pens["3"].SetColor(PackColor(0, 130, 0));
    pens["4"].SetColor(PackColor(120, 0, 120));
    pens["5"].SetColor(PackColor(140, 70, 0));
    for (const TSample& sample : samples)
        document.GetElemListPtr().Append(TextOf(sample));
    document.RefreshLayerStates();
}

void EdgeInRed(TInfoREG& info)
{
    info.EdgeMoji = 1;
    info.EdgeMojiColorKind = 2;
    info.EdgeMojiColor = red;
}

// The outline edge 16 % of a character's height wide.
void WideOutlineEdge(TInfoREG& info)
{
    EdgeInRed(info);
    info.EdgeMojiFixRate = 1;
    info.EdgeMojiRateSize = 8;
}

struct TScene {
    const char* name;
    double pixels_per_mm;
    std::function<void(TInfoREG&)> options;
};

const TScene scenes[] = {
    { "plain", 1, [](TInfoREG&) {} },
    { "frames", 1, [](TInfoREG& info) { info.MojiWaku = 1; } },
    { "small", 0.4, [](TInfoREG&) {} },
    { "large", 2.5, [](TInfoREG&) {} },
    { "huge", 30, [](TInfoREG&) {} },
    { "edge_outline", 1, WideOutlineEdge },
    { "edge_outline_large", 2.5, WideOutlineEdge },
    { "edge_easy", 1, [](TInfoREG& info) { EdgeInRed(info), info.EdgeMojiEasy = 1; } },
    { "edge_small", 0.4, EdgeInRed },
    { "edge_alone", 1, [](TInfoREG& info) { EdgeInRed(info), info.EdgeMojiEasy = 1, info.EdgeMojiNonView = 1; } },
    { "edge_framed", 1, [](TInfoREG& info) { WideOutlineEdge(info), info.MojiWaku = 1; } },
    { "edge_box", 1,
      [](TInfoREG& info) {
          info.EdgeMoji = 2;
          info.EdgeMojiRange = 1;
          info.EdgeMojiColorKind2 = 1;
          info.EdgeMojiColor2 = PackColor(255, 240, 160);
      } },
    { "preview_edge", 1, [](TInfoREG& info) { WideOutlineEdge(info), info.PrintPreview = 1; } },
};

QImage DrawScene(const TScene& scene)
{
    TZhdData document;
    BuildSheet(document, scene.pixels_per_mm);
    scene.options(document.GetInfoRegPtr());
    TImageCanvas canvas(width, height);
    document.GetElemListPtr().Draw(canvas, document);
    return canvas.Image().convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ, red on the pinned picture faded.
QImage Differences(const QImage& pinned, const QImage& drawn, int& count)
{
    QImage marked = pinned.convertToFormat(QImage::Format_RGB32);
    count = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (pinned.pixel(x, y) == drawn.pixel(x, y)) {
                marked.setPixel(x, y, (marked.pixel(x, y) & 0xFEFEFE) / 2 + 0x808080);
                continue;
            }
            marked.setPixel(x, y, 0xFFFF0000);
            ++count;
        }
    }
    return marked;
}

} // namespace

TEST(TextSheetPicture, TextsOfEveryKindDrawAsPinned)
{
    const bool pin = std::getenv("ZUVIEW_PIN_PICTURES") != nullptr;
    for (const TScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const std::string file = std::string("text_sheet/") + scene.name + ".png";
        const QImage drawn = DrawScene(scene);
        if (pin) {
            std::filesystem::create_directories(TestDataPath("text_sheet"));
            EXPECT_TRUE(drawn.save(QString::fromStdString(TestDataPath(file).string())));
            continue;
        }
        const QImage pinned = QImage(QString::fromStdString(TestDataPath(file).string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(pinned.size(), drawn.size()) << "no pinned picture " << file;
        int differing = 0;
        const QImage marked = Differences(pinned, drawn, differing);
        EXPECT_EQ(differing, 0) << "pixels differ from " << file;
        if (differing != 0) {
            drawn.save(QString::fromStdString(TestArtefactPath(std::string("text_sheet_") + scene.name + ".png").string()));
            marked.save(
                QString::fromStdString(TestArtefactPath(std::string("text_sheet_") + scene.name + "_diff.png").string()));
        }
    }
}
