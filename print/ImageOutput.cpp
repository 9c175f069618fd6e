#include "print/ImageOutput.h"

#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/MessagePump.h"
#include "platform/ShiftJis.h"
#include "print/ColourDepth.h"
#include "print/JobView.h"
#include "print/OutputImage.h"

#include <memory>
#include <optional>
#include <vector>

// One page, the working copy's header, drawn into the image. The order of
// the steps keeps what the user sees: a size that cannot be made is refused
// before the save dialog; the image's memory is taken only once a file was
// chosen, so a cancelled dialog costs nothing; an abort stops the drawing
// and the file is still written with what was drawn.

namespace {

// The placed block contents the job keeps (a few megabytes): a raster is
// drawn band by band, and each band places the references it meets again,
// so what a large cache would keep for the next band costs more memory than
// placing anew costs time.
constexpr std::size_t output_placed_elements = 1 << 15;

constexpr TJobViewLines output_lines { "<==== OUTPUT! ====>", u8"#output0：%.8f秒", u8"#outputangle ：%.8f秒",
                                       u8"#output1：%.8f秒", u8"#output2：%.8f秒", "</==== OUTPUT! ====>" };

bool IsRaster(const TImageOutputSettings& settings)
{
    return settings.Extension == "bmp" || settings.Extension == "jpg";
}

// The bitmap's depth with its log line; a depth no file has is 1 bit.
TImageOutputSettings WithFileDepth(TImageOutputSettings settings)
{
    if (!IsRaster(settings))
        return settings;
    if (IsFileBitCount(settings.BitCount)) {
        LogJobLine(StringPrintf("<==== pf%dbit ====>", settings.BitCount));
    } else {
        LogJobLine("<==== pfNobit ====>");
        settings.BitCount = 1;
    }
    return settings;
}

void LogColourEntries(const char* name, const std::vector<TColor>& palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TColor colour = palette[i];
        LogJobLine(StringPrintf("%s%zu %02x %02x %02x", name, i, colour & 0xFF, (colour >> 8) & 0xFF,
                                (colour >> 16) & 0xFF));
    }
}

// The colour table of a 1-bit image is black and white, index 0 black.
void LogMonochromeTable()
{
    const std::vector<TColor> table = DepthPalette(1);
    LogJobLine("<==== pf1bit ====>");
    LogJobLine(StringPrintf("entry= %u", static_cast<unsigned>(table.size())));
    LogColourEntries("get", table);
    LogColourEntries("set", table);
}

// The elements that the drawing of each part of the image will draw, added
// to the element total. Counting is the drawing's culling alone, a few per
// cent of what drawing the elements on the screen costs.
std::vector<int> CountPerPart(TZhdData& document, const std::vector<std::optional<TRectI>>& parts)
{
    std::vector<int> counts;
    for (const std::optional<TRectI>& part : parts) {
        counts.push_back(document.GetElemListPtr().CountToDraw(document, part));
        document.GetInfoRegPtr().ElementTotal += counts.back();
        ProcessPendingMessages();
    }
    return counts;
}

// The one page. The element total counts each element once for every part
// of the image it is drawn in (a banded image draws the elements that meet
// each band), the parts all counted before the first is drawn: the counts
// go up from 0 to the total through the bands, never back. The drawing of
// a part adds its own elements to the total as it begins, so they are taken
// out just before.
void DrawFrame(TZhdData& document, TOutputImage& image, const TImageOutputSettings& settings,
               const TImageOutputHost& host)
{
    TInfoREG& info = document.GetInfoRegPtr();
    const TZhdHead head = document.GetHead();
    info.ElementsDrawn = 0;
    info.ElementTotal = 0;
    info.PageTotal = 1;
    host.job.process_messages();
    document.SetHead(head);
    document.RefreshLayerStates();
    if (IsRaster(settings) && settings.BitCount == 1)
        LogMonochromeTable();
    const std::vector<int> counts = CountPerPart(document, image.PartsDrawn());
    std::size_t part = 0;
    image.Draw(
        [&](TCanvas& canvas) {
            if (part < counts.size())
                info.ElementTotal -= counts[part++];
            document.GetElemListPtr().Draw(canvas, document);
        },
        [&] { return info.AbortFlag != 0; });
    ++info.PagesDone;
}

// The view state as it was before the job, with the job's counters: the
// progress dialog shows what was drawn once the job has returned.
void PutViewBack(TZhdData& document, TInfoREG saved_view)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    saved_view.ElementsDrawn = info.ElementsDrawn;
    saved_view.ElementTotal = info.ElementTotal;
    saved_view.PagesDone = info.PagesDone;
    saved_view.PageTotal = info.PageTotal;
    document.SetInfoReg(saved_view);
}

TImageOutputResult ResultOf(TImageSaveStatus status)
{
    return status == TImageSaveStatus::Saved ? TImageOutputResult::Written : TImageOutputResult::CannotWrite;
}

} // namespace

TImageOutputOutcome OutputContinuation(TZhdData& document, const TImageOutputSettings& chosen,
                                       const TImageOutputHost& host)
{
    TImageOutputOutcome outcome;
    const TInfoREG saved_view = document.GetInfoRegPtr();
    const auto finish = [&](TImageOutputResult result) {
        PutViewBack(document, saved_view);
        document.LimitPlacedBlocks(placed_block_elements_limit);
        host.job.restore_focus();
        outcome.result = result;
        return outcome;
    };
    TJobTimer timer;
    const TImageOutputSettings settings = WithFileDepth(chosen);
    if (OutputImageTooLarge(settings, host.physical_memory))
        return finish(TImageOutputResult::TooLarge);
    timer.LogLap(u8"#output ：%.8f秒");

    const std::optional<std::filesystem::path> file = host.choose_file(settings.Extension);
    if (!file)
        return finish(TImageOutputResult::Cancelled);
    outcome.file = *file;
    host.show_file(*file);
    host.job.process_messages();
    const std::unique_ptr<TOutputImage> image = MakeOutputImage(settings, *file);
    if (!image)
        return finish(TImageOutputResult::TooLarge);

    TInfoREG& info = document.GetInfoRegPtr();
    info.AbortFlag = 0;
    info.PagesDone = 0;
    document.LimitPlacedBlocks(output_placed_elements);
    const std::string caption = host.job.caption();
    const TJobOutputArea area { settings.WidthMm, settings.HeightMm, settings.PixelWidth, settings.PixelHeight };
    const int line_width_display = SetUpJobView(document, area, timer, output_lines);
    host.job.set_caption(JobCaption(host.job.window_title, u8" - ファイルに出力中... - ", host.job.drawing_path));
    DrawFrame(document, *image, settings, host);
    if (info.AbortFlag != 0) {
        info.AbortFlag = 0;
        outcome.aborted = true;
        LogJobLine("Printing Abort!");
    }
    host.job.set_caption(caption);
    EndJobView(document, line_width_display, timer, output_lines);
    return finish(ResultOf(image->Save()));
}

std::string ImageTooLargeMessage()
{
    return sj(u8"イメージサイズが大きすぎます．\nサイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．");
}

std::string ImageErrorCaption()
{
    return sj(u8"エラー");
}

std::string CannotWriteImageMessage(const std::string& file_name)
{
    return file_name + sj(CannotWriteText);
}
