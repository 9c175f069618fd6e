// The image output job on a plan (tests/print/PlanDrawing.h), followed at
// every run of the events: each stage (counting, making the image white,
// drawing each part, writing) runs them in its turn and takes an abort;
// the counts end where they say, for every file type and depth.

#include "bench/support/Random.h"
#include "tests/print/PlanDrawing.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/PumpEveryCall.h"
#include "tests/support/TempDir.h"

#include "document/ZhdData.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/MessagePump.h"
#include "print/ImageOutput.h"
#include "print/OutputImage.h"
#include "print/PrintJob.h"
#include "render/DrawIndex.h"
#include "render/InfoReg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TKind = TImageOutputStage::TKind;

// What the dialog would show at one run of the events.
struct TSeen {
    TKind stage;
    int part;
    int done;
    int total;
    int pages_done;
    int pages;
    bool operator==(const TSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TSeen& seen)
{
    return out << "stage " << seen.stage << " part " << seen.part << ": " << seen.done << " / " << seen.total
               << ", page " << seen.pages_done << " / " << seen.pages;
}

struct TOutputCase {
    const char* name;
    std::string extension;
    int bits;
    int dpi;
    // Drawn in bands: the stages of the drawing, one a band.
    int parts;
};

// The plan's frame at 50.8 dpi (410 x 1024 pixels); the banded ones at
// 254 dpi, 2048 x 5120 pixels: three bands of 2048 rows.
const TOutputCase output_cases[] = {
    { "24-bit BMP", "bmp", 24, 508, 1 },   { "JPEG", "jpg", 24, 508, 1 },     { "EMF", "emf", 24, 508, 1 },
    { "WMF", "wmf", 24, 508, 1 },          { "1-bit BMP", "bmp", 1, 2540, 3 }, { "4-bit BMP", "bmp", 4, 2540, 3 },
    { "8-bit BMP", "bmp", 8, 2540, 3 },    { "16-bit BMP", "bmp", 16, 2540, 3 },
};

TImageOutputSettings SettingsOf(const TOutputCase& c)
{
    TImageOutputSettings settings;
    settings.Extension = c.extension;
    settings.BitCount = c.bits;
    settings.Dpi = c.dpi / 10;
    settings.WidthMm = PlanFrameWidthMm;
    settings.HeightMm = PlanFrameHeightMm;
    settings.PixelWidth = static_cast<int>(PlanFrameWidthMm * c.dpi / 254 + 0.5);
    settings.PixelHeight = static_cast<int>(PlanFrameHeightMm * c.dpi / 254 + 0.5);
    return settings;
}

bool IsRaster(const TOutputCase& c)
{
    return c.extension == "bmp" || c.extension == "jpg";
}

class ImageOutputStages : public ::testing::Test {
protected:
    ImageOutputStages()
    {
        UseTestScreen();
        counts = MakePlanDrawing(document, temp.Path());
        EXPECT_TRUE(counts.image_written);
        // White solids are drawn again over transparent images, as the view
        // options set the draw order with transparency: solids by kind.
        Info().Transparent = 1;
        Info().DrawOrder = 2;
        Info().ColorPrint = 1;
        host.job = WindowlessJobHost();
        host.job.window_title = "Zuview";
        host.choose_file = [this](const std::string& extension) -> std::optional<std::filesystem::path> {
            return temp.File("out." + extension);
        };
        host.show_file = [](const std::filesystem::path&) {};
        host.show_stage = [this](const TImageOutputStage& shown) { stage = shown; };
        host.physical_memory = PhysicalMemoryBytes();
    }

    TInfoREG& Info() { return document.GetInfoRegPtr(); }

    // The job with `at_events` run at every run of the events, after what
    // the dialog would show is noted.
    TImageOutputOutcome Output(const TOutputCase& c, const std::function<void()>& at_events = {})
    {
        seen.clear();
        stage = {};
        const TPumpEveryCall every_call;
        const TScopedMessagePump pump([&] {
            const TInfoREG& info = Info();
            seen.push_back({ stage.kind, stage.part, info.ElementsDrawn, info.ElementTotal, info.PagesDone,
                             info.PageTotal });
            if (at_events)
                at_events();
        });
        return OutputContinuation(document, SettingsOf(c), host);
    }

    // The stages in the order their events ran, each once.
    std::vector<std::pair<TKind, int>> StagesSeen() const
    {
        std::vector<std::pair<TKind, int>> stages;
        for (const TSeen& s : seen) {
            if (stages.empty() || stages.back() != std::pair { s.stage, s.part })
                stages.emplace_back(s.stage, s.part);
        }
        return stages;
    }

    // How many times the events ran in the stage.
    int RunsIn(TKind kind) const
    {
        const auto in_stage = [&](const TSeen& s) { return s.stage == kind; };
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), in_stage));
    }

    // What the dialog showed, a run of the events that showed the same as
    // the one before left out: while the disk takes the file's last flush,
    // the events run as often as it takes.
    std::vector<TSeen> Shown() const
    {
        std::vector<TSeen> shown;
        for (const TSeen& s : seen) {
            if (shown.empty() || shown.back() != s)
                shown.push_back(s);
        }
        return shown;
    }

    TempDir temp;
    TZhdData document;
    TPlanCounts counts;
    TImageOutputHost host;
    TImageOutputStage stage;
    std::vector<TSeen> seen;
};

} // namespace

// The events run while the elements are counted, while the image is made
// in the paper's colour (a metafile has nothing to make), while each part
// is drawn and while the file is written, in that order; the image is made
// and a BMP written a row at a time, the events run after every row.
TEST_F(ImageOutputStages, EachStageRunsTheEventsInItsTurn)
{
    for (const TOutputCase& c : output_cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Output(c).result, TImageOutputResult::Written);
        std::vector<std::pair<TKind, int>> expected { { TImageOutputStage::Counting, 0 } };
        if (IsRaster(c))
            expected.emplace_back(TImageOutputStage::MakingImage, 0);
        for (int part = 1; part <= c.parts; ++part)
            expected.emplace_back(TImageOutputStage::Drawing, part);
        expected.emplace_back(TImageOutputStage::Writing, 0);
        EXPECT_EQ(StagesSeen(), expected);
        const int rows = SettingsOf(c).PixelHeight;
        if (IsRaster(c)) {
            EXPECT_GE(RunsIn(TImageOutputStage::MakingImage), rows);
        }
        if (c.extension == "bmp") {
            EXPECT_GE(RunsIn(TImageOutputStage::Writing), rows);
        }
    }
}

// The element total is the plan's elements, each once for every part that
// draws it, known before the first is drawn and the same to the end: a
// block reference is one element however many it places, an image one
// with its text, a white solid drawn again once. The elements drawn come
// up to it, never back, and the page to 1 of 1; the same drawing gives the
// same numbers at every run of the events, run after run.
TEST_F(ImageOutputStages, TheCountsOfAPlanEndWhereTheySay)
{
    for (const TOutputCase& c : output_cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Output(c).result, TImageOutputResult::Written);
        const std::vector<TSeen> first_run = Shown();
        const TInfoREG& info = Info();
        EXPECT_EQ(info.ElementsDrawn, info.ElementTotal);
        EXPECT_EQ(info.PagesDone, 1);
        EXPECT_EQ(info.PageTotal, 1);
        if (c.parts == 1) {
            EXPECT_EQ(info.ElementTotal, counts.in_frame);
        } else {
            // Every element in one band at least, the lines across the
            // frame in all three.
            EXPECT_GE(info.ElementTotal, counts.in_frame + 2 * counts.crossing);
            EXPECT_LT(info.ElementTotal, 2 * counts.in_frame);
        }
        int done = 0;
        for (const TSeen& s : seen) {
            SCOPED_TRACE(::testing::PrintToString(s));
            if (s.stage == TImageOutputStage::Counting) {
                EXPECT_EQ(s.total, 0);
                continue;
            }
            EXPECT_EQ(s.total, info.ElementTotal);
            EXPECT_GE(s.done, done);
            EXPECT_LE(s.done, s.total);
            EXPECT_EQ(s.pages, 1);
            EXPECT_EQ(s.pages_done, s.stage == TImageOutputStage::Writing ? 1 : 0);
            done = s.done;
        }
        ASSERT_EQ(Output(c).result, TImageOutputResult::Written);
        EXPECT_EQ(Shown(), first_run) << "a second run";
    }
}

// An abort while the elements are counted or the image is made white
// writes nothing and leaves the file that was there as it was; one while
// the image is drawn stops the drawing and the file is written with what
// was drawn; one while the file is written stops the writing, and the old
// file stays. No temporary file is left behind.
TEST_F(ImageOutputStages, AnAbortInEachStageKeepsOrWritesTheFileAsItSays)
{
    const struct {
        TKind stage;
        TImageOutputResult result;
    } stages[] = {
        { TImageOutputStage::Counting, TImageOutputResult::Stopped },
        { TImageOutputStage::MakingImage, TImageOutputResult::Stopped },
        { TImageOutputStage::Drawing, TImageOutputResult::Written },
        { TImageOutputStage::Writing, TImageOutputResult::Stopped },
    };
    for (const TOutputCase& c : output_cases) {
        for (const auto& s : stages) {
            if (s.stage == TImageOutputStage::MakingImage && !IsRaster(c))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", stage " + std::to_string(s.stage));
            const std::filesystem::path file = temp.File("out." + c.extension);
            ASSERT_EQ(WriteWholeFile(file, std::string_view("old")), TSaveStatus::Saved);
            const std::vector<std::string> files_before = temp.FileNames();
            const TImageOutputOutcome outcome = Output(c, [&] {
                if (stage.kind == s.stage)
                    Info().AbortFlag = 1;
            });
            EXPECT_EQ(outcome.result, s.result);
            EXPECT_TRUE(outcome.aborted);
            EXPECT_EQ(outcome.drawing_stopped, s.stage == TImageOutputStage::Drawing);
            EXPECT_EQ(Info().AbortFlag, 0);
            TReplacingFile::WaitForDropsBehind();
            EXPECT_EQ(temp.FileNames(), files_before);
            const std::string bytes = ReadFileBytes(file);
            if (s.result == TImageOutputResult::Written) {
                EXPECT_NE(bytes, "old");
                EXPECT_LT(Info().ElementsDrawn, Info().ElementTotal) << "the drawing stopped";
            } else {
                EXPECT_EQ(bytes, "old");
            }
            EXPECT_EQ(Info().PagesDone, s.stage >= TImageOutputStage::Drawing ? 1 : 0);
        }
    }
}

namespace {

// The three bands of the banded frame (2048 x 5120 pixels at ten a
// millimetre, bands of 2048 rows) in drawing millimetres, top first.
struct TBandSpan {
    double bottom;
    double top;
};
constexpr TBandSpan bands[] = { { 51.2, 256 }, { -153.6, 51.2 }, { -256, -153.6 } };
// Elements keep this far from a band's border, and from the frame's sides:
// farther than any of them reaches beyond its own extent.
constexpr double clear_of_borders = 12;

// A generated plan and what the oracle counts of it: the elements each
// image draws, once for every band a banded image draws them in.
struct TGeneratedPlan {
    int whole = 0;
    int banded = 0;
};

// `count` elements of every kind at random, each inside one band clear of
// its borders or far outside the frame, on a shown, display-only or hidden
// layer; some lines run down across several bands. Block references place
// contents up to three definitions deep, scaled down to stay small. Then
// `far_away` lines far outside the frame, which none of the images draws.
TGeneratedPlan GeneratePlan(TZhdData& document, const std::filesystem::path& folder, std::uint64_t seed, int count,
                            int far_away = 0)
{
    using namespace plan_drawing;
    MakePlanDrawing(document, folder, 0);
    document.GetElemListPtr().Clear();
    TRandom random(seed);
    TGeneratedPlan plan;
    const int layers[] = { shown_layer, display_only_layer, hidden_layer };
    for (int i = 0; i < count; ++i) {
        const int layer = layers[random.Below(3)];
        const bool outside = random.Below(8) == 0;
        const int band = random.Below(3);
        const double x = outside ? 1000 : random.Between(-80, 60);
        const double y = random.Between(bands[band].bottom + clear_of_borders, bands[band].top - clear_of_borders);
        TZhdElemPtr elem;
        int bands_met = 1;
        switch (random.Below(8)) {
        case 0:
            elem = Line(P(x, y), P(x + random.Between(1, 10), y + random.Between(-2, 2)));
            break;
        case 1:
            elem = boost::make_shared<TKCircle>(P(x, y), random.Between(0.5, 3), TAngle(), TAngle(random.Between(1, 6)),
                                                TAngle(), 1.0, 0);
            break;
        case 2: {
            auto point = boost::make_shared<TKPoint>();
            point->SetPos(P(x, y));
            elem = point;
            break;
        }
        case 3:
            elem = Text(P(x, y), random.Below(2) == 0 ? u8"部屋" : u8"ＷＣ", 2);
            break;
        case 4:
            elem = Solid(P(x, y), random.Between(0.5, 3));
            break;
        case 5:
            elem = Dimension(P(x, y), random.Between(3, 12));
            break;
        case 6:
            elem = Reference(1 + random.Below(3), P(x, y), 0.2, random.Between(0, 360));
            break;
        default: {
            // Down from this band into a lower one.
            const int last = band + random.Below(3 - band);
            const double bottom
                = random.Between(bands[last].bottom + clear_of_borders, bands[last].top - clear_of_borders);
            elem = Line(P(x, y), P(x, std::min(bottom, y)));
            bands_met = last - band + 1;
            break;
        }
        }
        document.GetElemListPtr().Append(OnLayer(elem, layer, 1 + random.Below(3)));
        const bool drawn = !outside && (layer != hidden_layer || elem->GetTypeCode() == TZhdElem::BlockCode);
        if (drawn) {
            ++plan.whole;
            plan.banded += bands_met;
        }
    }
    for (int i = 0; i < far_away; ++i)
        document.GetElemListPtr().Append(OnLayer(Line(P(2000, i), P(2010, i)), shown_layer, 1));
    document.RefreshLayerStates();
    return plan;
}

} // namespace

// The oracle counts what each image draws of generated plans from where
// their elements were put; the job's total is that count, and the elements
// drawn come up to it, for an image drawn at once and one drawn in three
// bands. In a long list, whose few elements in view the document's index
// gives (render/DrawIndex.h), the count's first walk has the index built
// and the drawing takes the elements from it.
TEST_F(ImageOutputStages, TheTotalIsWhatTheOracleCountsOfGeneratedPlans)
{
    const TOutputCase& whole = output_cases[0];
    const TOutputCase& banded = output_cases[4];
    ASSERT_EQ(banded.parts, 3);
    const struct {
        int far_away;
        std::uint64_t seeds;
    } lists[] = { { 0, 24 }, { static_cast<int>(TDrawIndex::indexed_list_size), 8 } };
    for (const auto& [far_away, seeds] : lists) {
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << far_away << " far away");
            TZhdData generated;
            const TGeneratedPlan plan = GeneratePlan(generated, temp.Path(), seed, 150, far_away);
            for (const auto& [c, expected] :
                 { std::pair { &whole, plan.whole }, std::pair { &banded, plan.banded } }) {
                SCOPED_TRACE(c->name);
                ASSERT_EQ(OutputContinuation(generated, SettingsOf(*c), host).result, TImageOutputResult::Written);
                const TInfoREG& info = generated.GetInfoRegPtr();
                EXPECT_EQ(info.ElementTotal, expected);
                EXPECT_EQ(info.ElementsDrawn, info.ElementTotal);
            }
            EXPECT_EQ(generated.GetDrawIndex().MemoryBytes() > 0, far_away > 0) << "the index in use";
        }
    }
}
