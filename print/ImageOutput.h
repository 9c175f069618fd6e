#pragma once

// OutputContinuation: the image output job. It writes what the print frame
// shows of the working copy to one image file (BMP, JPEG, EMF or WMF), at
// the output size and resolution of the output settings, with the print
// rules (print pens, print background, pen scaling).
//
// The job progress dialog calls it after it has copied the displayed
// document into the working copy. The job refuses a size that cannot be
// made before it asks for anything, asks for the file and opens it, refuses
// a file whose size it knows (a BMP) that the process may not write or the
// disk cannot hold, counts what each part of the image will draw, makes the
// image in the paper's colour, draws the frame as the print job draws a
// page (JobView.h: the same view, the same turn) and writes the file. The
// working copy's view state is put back at the end; its elements stay
// turned.
//
// Every stage runs the events as it goes (ProcessPendingMessages, which
// the progress dialog hooks) and looks at the abort flag: an abort before
// the save dialog asks for no file, one that closes it (the host's save
// dialog leaves the progress dialog its input) or comes while the image is
// made or counted writes nothing, one while it is drawn stops the drawing
// and the file is written with what was drawn, and one while the file is
// written stops the writing, leaving no file. A file at the path is
// replaced only by a whole new one.
//
// The element total counts each element of the list once for every part
// of the image that draws it, all counted before the first is drawn; the
// elements drawn come up to it, and the page to 1 of 1. A block
// reference is one element, whatever it places.
//
// The outcome is data: the main window tells the user.

#include "platform/ReplacingFile.h"
#include "print/ImageOutputSettings.h"
#include "print/PrintJob.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class TZhdData;

enum class TImageOutputResult {
    // The file was written; also after an abort, with what was drawn.
    Written,
    // The save dialog was cancelled: nothing drawn or written, and nothing
    // to tell.
    Cancelled,
    // The size cannot be made: nothing allocated, drawn or written.
    TooLarge,
    // The file could not be written: none is left at the path.
    CannotWrite,
    // The file's size, known before the work (a BMP), is more than the
    // process may write to a file (its file-size limit), or than the file
    // system of its folder has free: nothing counted, drawn or written.
    OverFileSizeLimit,
    OverFreeSpace,
    // The abort came before the file was chosen (it closed the save
    // dialog), before anything was drawn, or while the file was written:
    // nothing was written, and a file at the path is as it was.
    Stopped,
};

// What the job is doing, for the progress dialog to show. A banded image
// is drawn in parts, numbered from 1.
struct TImageOutputStage {
    enum TKind {
        // The elements each part will draw are counted.
        Counting,
        // The image is made white.
        MakingImage,
        // Part `part` of `parts` is drawn.
        Drawing,
        // The file is encoded and written.
        Writing,
    };
    TKind kind = Counting;
    int part = 0;
    int parts = 0;
    // Writing: an abort stopped the drawing, and the file is written with
    // what was drawn; a further abort stops the writing.
    bool drawing_stopped = false;
};

// Every callback is called: a host leaves none empty.
struct TImageOutputHost {
    // Caption, window title and drawing path, the message pump and the focus,
    // as for printing; the displayed document is not touched.
    TPrintJobHost job;
    // The save dialog for the extension ("bmp" ...): the chosen file, with
    // the extension of the type; nothing when cancelled, or closed by an
    // abort (the job then finds the abort flag set).
    std::function<std::optional<std::filesystem::path>(const std::string& extension)> choose_file;
    // Shows the chosen file in the progress dialog.
    std::function<void(const std::filesystem::path& file)> show_file;
    // Shows what the job is doing, as it begins each stage.
    std::function<void(const TImageOutputStage& stage)> show_stage;
    // The memory an image may take half of.
    std::uint64_t physical_memory = 0;
};

struct TImageOutputOutcome {
    TImageOutputResult result = TImageOutputResult::Cancelled;
    // The file chosen; empty when none was.
    std::filesystem::path file;
    // The abort flag was taken: it stopped the job, or came while the file
    // was renamed into place, too late to stop anything.
    bool aborted = false;
    // The abort stopped the drawing: a file Written holds what was drawn
    // before it. A file Written after an abort that did not is whole.
    bool drawing_stopped = false;
    // A file was at the chosen path when the job began: a stop leaves it
    // as it was.
    bool file_existed = false;
    // CannotWrite: why the file could not be opened (a name that is no
    // regular file is refused so, before anything is counted), written or
    // put in place; None when no reason is known.
    TFileRefusal refusal = TFileRefusal::None;
    // OverFileSizeLimit and OverFreeSpace: the file's size, and the limit
    // or the free space it is more than.
    std::uint64_t file_bytes = 0;
    std::uint64_t room_bytes = 0;
};

// The refusal of a file whose size is known before the work, one the room
// cannot take: OverFileSizeLimit before OverFreeSpace, with the figures of
// the outcome. Nothing when it fits, or its size is not known before the
// work (a JPEG, a metafile), which then fails as it is written if the
// disk fills.
struct TRoomRefusal {
    TImageOutputResult result = TImageOutputResult::OverFileSizeLimit;
    std::uint64_t file_bytes = 0;
    std::uint64_t room_bytes = 0;
};
std::optional<TRoomRefusal> RefusedForRoom(const TImageOutputSettings& settings, const TFileRoom& room);

TImageOutputOutcome OutputContinuation(TZhdData& document, const TImageOutputSettings& settings,
                                       const TImageOutputHost& host);

// The refusal's text and caption (Shift-JIS).
std::string ImageTooLargeMessage();
std::string ImageErrorCaption();
// "%s に書き込めません．" with the file's name (Shift-JIS), and the reason,
// when one is known, on a line of its own.
std::string CannotWriteImageMessage(const std::string& file_name,
                                    TFileRefusal refusal = TFileRefusal::None);
// The refusal of an outcome OverFileSizeLimit or OverFreeSpace, with the
// file's name (Shift-JIS): the sizes in megabytes (below one, kilobytes),
// the file's rounded up and the room's down.
std::string RoomRefusalMessage(const std::string& file_name, const TImageOutputOutcome& outcome);
