#include "print/ImageOutput.h"

#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/MessagePump.h"
#include "platform/ShiftJis.h"
#include "print/ColourDepth.h"
#include "print/JobView.h"
#include "print/OutputImage.h"
#include "render/DrawPens.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// One page, the working copy's header, drawn into the image. The order of
// the steps keeps what the user sees: a size that cannot be made is refused
// before the save dialog; the file is opened as soon as it is chosen, so a
// target that cannot be written is told before any work; the image's memory
// is taken only then, so a cancelled dialog costs nothing; the element
// total is counted before the image is made in the paper's colour, so the
// dialog shows it from then on; an abort stops the drawing and the file is
// still written with what was drawn.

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

// The job's pulse: the events run (at most every 20 ms) and the abort flag
// read, which the abort button sets.
bool AbortAsked(const TInfoREG& info)
{
    ProcessPendingMessages();
    return info.AbortFlag != 0;
}

void ShowStage(const TImageOutputHost& host, TImageOutputStage::TKind kind, int part = 0, int parts = 0)
{
    host.show_stage({ kind, part, parts });
}

// The element total: what the drawing of each part of the image will
// draw, summed, set once every part is counted, so the dialog shows no total
// until the one that stays. Counting is the drawing's culling alone, a few
// per cent of what drawing the elements on the screen costs. False when an
// abort came first.
bool CountParts(TZhdData& document, const std::vector<std::optional<TRectI>>& parts)
{
    TInfoREG& info = document.GetInfoRegPtr();
    int total = 0;
    for (const std::optional<TRectI>& part : parts) {
        total += document.GetElemListPtr().CountToDraw(document, part);
        if (AbortAsked(info))
            return false;
    }
    info.ElementTotal = total;
    return true;
}

// The one page: counted, the image made in the paper's colour (which the
// drawing then leaves as it is), then drawn part by part, the drawings
// leaving the total as it was counted. False when an abort came before
// anything was drawn.
bool DrawPage(TZhdData& document, TOutputImage& image, const TImageOutputSettings& settings,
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
    ShowStage(host, TImageOutputStage::Counting);
    const std::vector<std::optional<TRectI>> parts = image.PartsDrawn();
    if (!CountParts(document, parts))
        return false;
    info.TotalCounted = 1;
    ShowStage(host, TImageOutputStage::MakingImage);
    if (!image.Clear(DrawingBackground(document), [&info] { return AbortAsked(info); }))
        return false;
    int part = 0;
    image.Draw(
        [&](TCanvas& canvas) {
            ShowStage(host, TImageOutputStage::Drawing, ++part, static_cast<int>(parts.size()));
            document.GetElemListPtr().Draw(canvas, document);
        },
        [&] { return info.AbortFlag != 0; });
    ++info.PagesDone;
    return true;
}

// The abort flag, when set, cleared as the job takes it.
bool TakeAbort(TInfoREG& info)
{
    if (info.AbortFlag == 0)
        return false;
    info.AbortFlag = 0;
    LogJobLine("Printing Abort!");
    return true;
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

// A size for the user: megabytes of 2^20 bytes to a tenth, below one
// kilobytes, rounded up (`up`) or down, so that a file told as more than
// its room reads so.
std::string SizeText(std::uint64_t bytes, bool up)
{
    constexpr std::uint64_t kilobyte = 1024;
    constexpr std::uint64_t megabyte = kilobyte * kilobyte;
    const auto in = [up](std::uint64_t count, std::uint64_t unit) { return up ? (count + unit - 1) / unit : count / unit; };
    if (bytes < megabyte)
        return StringPrintf("%llu KB", static_cast<unsigned long long>(in(bytes, kilobyte)));
    // No file comes near the 2^60 bytes whose tenths would overflow.
    const std::uint64_t tenths = in(std::min(bytes, std::uint64_t { 1 } << 60) * 10, megabyte);
    return StringPrintf("%llu.%llu MB", static_cast<unsigned long long>(tenths / 10),
                        static_cast<unsigned long long>(tenths % 10));
}

TImageOutputResult ResultOf(TImageSaveStatus status)
{
    switch (status) {
    case TImageSaveStatus::Saved:
        return TImageOutputResult::Written;
    case TImageSaveStatus::Stopped:
        return TImageOutputResult::Stopped;
    case TImageSaveStatus::CannotWrite:
    case TImageSaveStatus::NoWriter:
        break;
    }
    return TImageOutputResult::CannotWrite;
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
    TInfoREG& info = document.GetInfoRegPtr();
    // An abort left from before the job is forgotten now, before the first
    // run of the events: one asked from then on stops this job.
    info.AbortFlag = 0;
    const TImageOutputSettings settings = WithFileDepth(chosen);
    if (OutputImageTooLarge(settings, host.physical_memory))
        return finish(TImageOutputResult::TooLarge);
    timer.LogLap(u8"#output ：%.8f秒");

    // A stop before the file is chosen asks for none, or closes the save
    // dialog, which leaves the progress dialog its input: nothing is
    // written. One taken now asks for no file.
    const auto stopped_before_the_file = [&] {
        outcome.aborted = true;
        return finish(TImageOutputResult::Stopped);
    };
    host.job.process_messages();
    if (TakeAbort(info))
        return stopped_before_the_file();
    const std::optional<std::filesystem::path> file = host.choose_file(settings.Extension);
    if (!file)
        return TakeAbort(info) ? stopped_before_the_file() : finish(TImageOutputResult::Cancelled);
    outcome.file = *file;
    std::error_code no_throw;
    outcome.file_existed = std::filesystem::exists(*file, no_throw);
    host.show_file(*file);
    host.job.process_messages();
    auto output_file = std::make_unique<TOutputFile>(*file);
    if (!output_file->Opened()) {
        outcome.refusal = ReasonOfFailure(output_file->Refusal());
        LogJobLine(StringPrintf("<==== cannot replace the file: %s ====>", FileRefusalName(outcome.refusal)));
        return finish(TImageOutputResult::CannotWrite);
    }
    if (const std::optional<TRoomRefusal> refusal = RefusedForRoom(settings, output_file->Room())) {
        outcome.file_bytes = refusal->file_bytes;
        outcome.room_bytes = refusal->room_bytes;
        LogJobLine(StringPrintf("<==== %llu bytes over the %s of %llu ====>",
                                static_cast<unsigned long long>(refusal->file_bytes),
                                refusal->result == TImageOutputResult::OverFileSizeLimit ? "file-size limit"
                                                                                          : "free space",
                                static_cast<unsigned long long>(refusal->room_bytes)));
        return finish(refusal->result);
    }
    // A metafile's records go to the file as they are drawn: a write that
    // waits for the file's thread runs the events, and the drawing takes a
    // stop itself.
    output_file->SetPulse([&info] {
        AbortAsked(info);
        return false;
    });
    // The image keeps the file for as long as it lives.
    const TOutputFile& written = *output_file;
    const std::unique_ptr<TOutputImage> image = MakeOutputImage(settings, std::move(output_file));
    if (!image)
        return finish(TImageOutputResult::TooLarge);

    info.PagesDone = 0;
    document.LimitPlacedBlocks(output_placed_elements);
    const std::string caption = host.job.caption();
    const TJobOutputArea area { settings.WidthMm, settings.HeightMm, settings.PixelWidth, settings.PixelHeight };
    const int line_width_display = SetUpJobView(document, area, timer, output_lines);
    host.job.set_caption(JobCaption(host.job.window_title, u8" - ファイルに出力中... - ", host.job.drawing_path));
    const bool drawn = DrawPage(document, *image, settings, host);
    outcome.aborted = TakeAbort(info);
    host.job.set_caption(caption);
    EndJobView(document, line_width_display, timer, output_lines);
    // An image not saved writes nothing: a metafile's records go with it.
    if (!drawn)
        return finish(TImageOutputResult::Stopped);
    host.show_stage({ TImageOutputStage::Writing, 0, 0, outcome.aborted });
    const TImageSaveStatus status = image->Save([&info] { return AbortAsked(info); });
    // An abort asked while the file was renamed over the old one came too
    // late to keep it: the file is written whole, and the user is told so.
    outcome.drawing_stopped = outcome.aborted;
    if (status == TImageSaveStatus::Stopped || status == TImageSaveStatus::Saved)
        outcome.aborted = TakeAbort(info) || outcome.aborted;
    if (status == TImageSaveStatus::CannotWrite) {
        // An encoder that fails without a failure of the disk has told no
        // reason of its own.
        outcome.refusal = ReasonOfFailure(written.Refusal());
        LogJobLine(StringPrintf("<==== cannot write the file: %s ====>", FileRefusalName(outcome.refusal)));
    }
    return finish(ResultOf(status));
}

std::optional<TRoomRefusal> RefusedForRoom(const TImageOutputSettings& settings, const TFileRoom& room)
{
    const std::optional<std::uint64_t> bytes = OutputFileBytes(settings);
    if (!bytes)
        return std::nullopt;
    if (room.size_limit && *bytes > *room.size_limit)
        return TRoomRefusal { TImageOutputResult::OverFileSizeLimit, *bytes, *room.size_limit };
    // The old file's blocks are freed only once the new one has replaced
    // it: the new one needs its whole size beside it.
    if (room.free_bytes && *bytes > *room.free_bytes)
        return TRoomRefusal { TImageOutputResult::OverFreeSpace, *bytes, *room.free_bytes };
    return std::nullopt;
}

std::string ImageTooLargeMessage()
{
    return sj(u8"イメージサイズが大きすぎます．\nサイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．");
}

std::string ImageErrorCaption()
{
    return sj(u8"エラー");
}

std::string CannotWriteImageMessage(const std::string& file_name, TFileRefusal refusal)
{
    return file_name + Utf8ToSjis(RefusalSentence(CannotWriteText, refusal));
}

std::string RoomRefusalMessage(const std::string& file_name, const TImageOutputOutcome& outcome)
{
    const std::string file_size = SizeText(outcome.file_bytes, true);
    const std::string room = SizeText(outcome.room_bytes, false);
    if (outcome.result == TImageOutputResult::OverFileSizeLimit)
        return CannotWriteImageMessage(file_name)
            + SjPrintf(u8"\nファイルの大きさ %s が，\nこの環境のファイルサイズの上限 %s を超えています．\n"
                       u8"サイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．",
                       file_size.c_str(), room.c_str());
    return CannotWriteImageMessage(file_name)
        + SjPrintf(u8"\nファイルの大きさ %s に対して，\n保存先のディスクの空きが %s しかありません．\n"
                   u8"ディスクの空きを増やすか，\n保存先を変えるか，\nサイズを小さくして下さい．",
                   file_size.c_str(), room.c_str());
}
