#pragma once

// OutputContinuation: the image output job. It writes what the print frame
// shows of the working copy to one image file (BMP, JPEG, EMF or WMF), at
// the output size and resolution of the output settings, with the print
// rules (print pens, print background, pen scaling).
//
// The job progress dialog calls it after it has copied the displayed
// document into the working copy. The job refuses a size that cannot be
// made before it asks for anything, asks for the file, draws the frame as
// the print job draws a page (JobView.h: the same view, the same turn) and
// writes the file. The working copy's view state is put back at the end;
// its elements stay turned.
//
// The outcome is data: the main window tells the user.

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
    // The save dialog was cancelled: nothing drawn or written.
    Cancelled,
    // The size cannot be made: nothing allocated, drawn or written.
    TooLarge,
    // The file could not be written: none is left at the path.
    CannotWrite,
};

// Every callback is called: a host leaves none empty.
struct TImageOutputHost {
    // Caption, window title and drawing path, the message pump and the focus,
    // as for printing; the displayed document is not touched.
    TPrintJobHost job;
    // The save dialog for the extension ("bmp" ...): the chosen file, with
    // the extension of the type; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(const std::string& extension)> choose_file;
    // Shows the chosen file in the progress dialog.
    std::function<void(const std::filesystem::path& file)> show_file;
    // The memory an image may take half of.
    std::uint64_t physical_memory = 0;
};

struct TImageOutputOutcome {
    TImageOutputResult result = TImageOutputResult::Cancelled;
    // The file chosen; empty when none was.
    std::filesystem::path file;
    // The abort flag stopped the drawing.
    bool aborted = false;
};

TImageOutputOutcome OutputContinuation(TZhdData& document, const TImageOutputSettings& settings,
                                       const TImageOutputHost& host);

// The refusal's text and caption (Shift-JIS).
std::string ImageTooLargeMessage();
std::string ImageErrorCaption();
// "%s に書き込めません" with the file's name (Shift-JIS).
std::string CannotWriteImageMessage(const std::string& file_name);
