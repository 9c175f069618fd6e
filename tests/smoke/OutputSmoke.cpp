// The image-output smoke test of the real executable on a real X server
// (CTest runs it under Xvfb), with real X input faked by the server's
// XTest extension.
//
// The drawing is a 100 mm square about the origin with a diagonal and a
// text inside, printed in black on white, its pen widths in hundredths of a
// millimetre; the print frame stands on the origin at its default scale,
// 100 %. The settings leave the file toolbar and the sub-command toolbar
// floating beside the main window.
//
// - The file toolbar's "出力" is clicked: its caption is found in the bar's
//   picture, the fifth of the captions "開く", "更新", "ZHF", "印刷", "出力",
//   "終了" ("連印" is hidden).
// - The dialog "ファイルに出力" shows; its controls are where its fixed
//   layout puts them. The size "150 , 120" is typed (Enter only moves the
//   focus on), 96 dpi, "Bitmap(*.bmp)" and "TrueColor(24bit)" are chosen
//   from the lists, and "決定" accepts: image-output mode, the frame on the
//   drawing ("OutputPush()" in the program's log).
// - The job button "出力実行(L)", the first caption of the print toolbar
//   on the sub-command toolbar, runs the output ("OutputImage()" in the
//   log): the save dialog shows, the path of a file in the test's folder is
//   typed and Enter accepts; the progress dialog goes once the file is
//   written.
// - The file is a 24-bit BMP of 567 x 454 pixels (150 x 120 mm at 96 dpi),
//   white where nothing is drawn, with the square's sides and its diagonal
//   in black where the frame puts them (within two pixels), and ink in the
//   text's box.
//
// A run started from another folder on the drawing's name relative to it
// ("data/square.zhd") takes the save dialog's own proposal with Enter: the
// file "$$$square.bmp" is written in the drawing's folder.
//
// A second run outputs a drawing whose image takes long to draw: the same
// square filled by many solids, at 600 dpi.
//
// - While the image is drawn, the progress dialog's element bar fills in
//   part, then further (the page bar, empty while its page is drawn, tells
//   the bar's own pixels), and the main window takes neither the window
//   manager's close nor a click on the job button.
// - Esc in the progress dialog stops the drawing: the message that the
//   file may hold what was drawn shows, Enter closes it, and the file is
//   there. The job ran once, and the main window is still there, as it
//   was before the job.
//
// Two runs output a plan (every kind of element, blocks placing blocks, an
// image placed by a text) on the whole A1 sheet at 600 dpi, a gigabyte of
// pixels to make white and most of one to write:
//
// - The progress dialog is filmed while it shows: its state label shows the
//   job's stages as they come, and its counts move from the first stage
//   after the start (nothing drawn of page 0 of 1) to the last (all of them,
//   page 1 of 1). The film's pictures are kept, a state and the counts it
//   ended on each.
// - Esc as soon as the dialog names the file (the job prepares, counts or
//   makes the image white): the job's drawing never began ("printer!" is
//   not in the log), the message that the output stopped shows, and no
//   file is written.
// - Over a file that is there, Esc once the drawing has ended and the file
//   is being written: the message that the output stopped shows, and the
//   file stays as it was, with no temporary file left beside it.
//
// Where a step must reach the program while it is in a stage (the close,
// the click and Esc while it draws, Esc before it draws), the program is
// held there (SIGSTOP) once the dialog shows the stage, the input is given
// and the program let go: it takes the input at its next run of the
// events, whatever its speed, and no step waits for a slow stage.
//
// A run outputs the plan with sizes typed as a new user might:
//
// - "0.01 , 0.01" at 50 dpi: "決定" tells that the image would have no dot,
//   and the dialog stays once the message is closed.
// - "841 594", a blank inside a number, which "決定" refuses as no number
//   (neither 841594 nor 841 x 594): the message tells so, and the box has
//   the keys back with the text as typed.
// - "841x594", refused in the same way, which the user mends: the "x594"
//   taken off and ",594" typed after the 841 kept, it is "841 , 594": the
//   file is 1656 x 1169 pixels (841 / 25.4 * 50 = 1655.5), and the size
//   history in the settings file holds that size and nothing of the
//   refused ones.
//
// A run types sizes as an input method gives them: "８４１ａ", refused and
// kept as typed in the same way, and shown so, in full-width characters
// as wide as the box's face is high, as the message quotes it; mended to
// "８４１，５９４", which the dialog takes as "841 , 594": the file is
// 1656 x 1169 pixels, and the size history holds "841 , 594" alone.
//
// A run, started from a folder of its own, under a window manager once the
// output mode is set, types angles into the print toolbar's angle box on
// the floating sub-command toolbar, its history in the settings file as a
// user may have edited it ("９０-0-0", "abc", "0-5-0.00"):
//
// - "0-30" and Enter turns the frame by +0°30′ (a "-" after a digit
//   separates), "0" and Enter by 0° (not the entry "0-5-0.00" that begins
//   with it), each shown and kept as the angle's own text;
// - "12a" and Enter is refused with a message, once, the box has the keys
//   back with the text kept as typed, and mended to "12-30" it is 12°30′;
// - "9 0-3 0", blanks inside its numbers, is refused in the same way, and
//   mended to " ９０ － ３０ ", blanks around its numbers and mark, it is
//   90°30′;
// - picked from the list, "abc" is refused with a message, once (no second
//   message shows by the time the program takes the next click), and
//   "９０-0-0" is 90°;
// - the free scale's dialog, opened from the scale box's "任意倍率", with
//   "abc" typed over its percentage, is cancelled by "取消" and by Esc
//   without a word; "決定" on "abc" tells once that it is no number and
//   keeps the dialog, and "50" then is taken: the scale box shows 50 %;
// - the output dialog, opened again by "ファイル設定", with "abc" or "300"
//   typed into its size box, is cancelled by "取消" without a word;
// - the history the program writes as it ends is the angles taken, newest
//   first, and the entries refused or not picked as they were; the size
//   history holds the size the run chose alone.
//
// A plan of some 6,400 elements (1,600 block references of its three
// nested definitions among them, Shift-JIS texts, solids, many crossing the
// borders of the bands) on the whole A1 sheet at 600 dpi in one bit, drawn
// in 68 bands:
//
// - The progress dialog shows the counts the job has with each stage it
//   tells: the page count changes with the state label alone (nothing of
//   page 1 while the bands are drawn, all of it from the moment the file is
//   begun), and from then on the element count is all of them.
//
// Under a window manager, a drawing of a million short lines, whose copy
// for the job lasts long enough to hold the program in:
//
// - The job button, and the program held as soon as the progress dialog
//   shows painted, before its save dialog: the dialog never showed the
//   form's name as its title, and shows its state and the drawing's file.
//   Esc, given while the program is held, stops the output: no save
//   dialog shows, the message that the output stopped does, and no file is
//   written. The same with the window manager's close of the dialog.
// - Esc in the save dialog is told as the same stop.
//
// Under a window manager, the program started from a folder of its own,
// over a file that is there, a plan of some 20,000 elements and the
// million lines:
//
// - Esc typed to the progress dialog, and the window manager's close of
//   it, given while the program is held as the job builds its save dialog
//   (the log says the job asks for its file) and as the save dialog shows
//   on the screen, before the program has taken it in: the output stops,
//   the message that it stopped shows with no save dialog up, and the file
//   stays as it was, with no temporary file beside it.
// - For the plan, the save dialog's Cancel (Tab to its second button,
//   Space) and its close end the output without a word: the job button
//   opens the save dialog again with no message between. Esc in it stops
//   the output, told.
//
// Each run is a test of its own.
//
// Under a window manager, with the group window floating too, a user
// clicks every kind of window of the program while the output's save
// dialog shows over the progress dialog (moved aside first, as a user may
// drag it, so that the progress dialog shows): the group window, the
// progress dialog, the main window's drawing, its menu and its title bar,
// the print toolbar, the file toolbar and the progress dialog's title bar.
// After each click, once the window manager has taken it, the save dialog
// has the keys back and nothing covers it, and a part of the name is typed
// (a space among them, which would press "印刷中止" in the progress
// dialog), the first replacing the name proposed: Enter writes the file
// under the name typed, and nothing under the name proposed. Then, the
// save dialog shown and moved aside again, a click on the progress
// dialog's abort button stops the output, told, the file as it was. A run
// over a file that is there clicks them all so while the question whether
// to replace it shows, which "y" answers, and then while the message that
// a FIFO cannot be written shows, which Enter closes.
//
// Three runs under a file-size limit (the shell's "ulimit -f", 256 KB)
// output the square with a colour picture of noise inside at 300 dpi, a
// file larger than the limit, over a file that is there: a BMP, a JPEG and
// an EMF. The program is started with the signal of that limit (SIGXFSZ)
// as the system gives it, which ends a process: the program must take it
// itself. The overwrite question is answered yes; the message that the file
// cannot be written ("エラー") shows, the file that was there is as it was,
// no temporary file is left beside it, and the program ends cleanly when
// its window is closed. The BMP's size is known before the work: it is
// refused before anything is counted (the job's view is never set up, "<====
// OUTPUT! ====>" is not in the log), the log naming the limit.
//
// Two runs output the same into a folder on a file system of 256 KB of its
// own (a tmpfs the program mounts in a mount namespace of its own, through
// "unshare"; where that cannot be had, the runs are skipped), over a file
// that is there: a BMP, refused before anything is counted for the free
// space, and a JPEG, which fills the file system as it is written. Each
// ends as the runs under the limit do; the test sees the folder as the
// program does (/proc/<pid>/root).
//
// A run outputs the square to names that are no regular file, made in the
// test's folder: a FIFO, a socket and a device node (where one can be
// made), a link to each, a link to itself and a chain of 41 links (one
// more than the system follows). Each is refused at once: no question
// whether to replace it, the message that the file cannot be written
// ("エラー"), the log naming the refusal, nothing counted (the job's view
// never set up), and the name as it was. A run as "nobody" (the test run
// as root) outputs so to files the user may not replace: a file in a
// folder the user may not write, and root's file, writable by all, in a
// folder all may write whose sticky bit lets only the owners of its files
// replace them, as a shared temporary folder does. A run outputs the plan
// over a file that is there and makes that file a FIFO while the new one is
// written (the program held meanwhile): the new file is dropped, the
// message that the file cannot be written shows, the log saying that the
// name became a FIFO, and the FIFO is left as it is.
//
// Runs output the plan on the A1 sheet at 600 dpi over a file that is
// there and end the program by SIGTERM, SIGINT, SIGHUP or SIGKILL while
// the new file is being written (the program has it open, with bytes in
// it; the program is held while the folder is listed and the signal
// given): the program ends by the signal, the old file is as it was and
// the folder as before the job. The new file has no name meanwhile; three
// more runs end the program so as on a file system that makes no file
// without a name (a seccomp filter refuses O_TMPFILE; where none can be
// set, they are skipped), where the new file's temporary name shows
// beside the old one until the signal.
//
// Every wait is bounded; the pictures and the written image are kept in the
// test artefacts, and on a failure the program's debug log too.

#include "core/BPoint.h"
#include "document/ZhdData.h"
#include "document/ZhdPen.h"
#include "elements/KMoji.h"
#include "elements/KSolid.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "platform/FileSystem.h"
#include "tests/print/PlanDrawing.h"
#include "tests/smoke/ProgramLog.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <boost/make_shared.hpp>

#include <X11/keysym.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace smoke;

constexpr auto job_wait = 60s;

// The drawing: a square of `side` millimetres about the origin, a diagonal
// from its lower-left to its upper-right corner, and a text in its upper
// left quarter, away from both.
constexpr double side = 100;
constexpr double half = side / 2;
const TBPoint text_start(-40, 10);
constexpr char8_t text[] = u8"出力試験";
constexpr double text_height = 8;
constexpr int text_characters = 4;

// What the dialog is given: the size as typed, and what it makes.
constexpr char32_t typed_size[] = U"150 , 120";
constexpr double output_width = 150;
constexpr double output_height = 120;
constexpr int dpi = 96;
// The dpi list's items from its first: "50", "72", "96".
constexpr int dpi_steps_down = 2;
// The long run's: ... "400", "600".
constexpr int long_output_dpi_steps_down = 11;
// Solids over the whole square, each some 5.6 million pixels at 600 dpi.
constexpr int long_output_solids = 400;
constexpr int expected_width = 567;  // 150 / 25.4 * 96 = 566.9
constexpr int expected_height = 454; // 120 / 25.4 * 96 = 453.5
static_assert(expected_width == static_cast<int>(output_width / 25.4 * dpi + 0.5));
static_assert(expected_height == static_cast<int>(dpi * (output_height / 25.4) + 0.5));

// How far from its computed place a line may be drawn, in pixels.
constexpr int tolerance = 2;

constexpr char8_t output_dialog_caption[] = u8"ファイルに出力";
constexpr char output_dialog_name[] = "the output dialog";
constexpr char print_bar_name[] = "the print toolbar";
constexpr char8_t progress_caption[] = u8"Zuviewα版  - ファイル出力 -";
// The colour depth list's first item, "モノクロ(1bit)", and its last,
// "TrueColor(24bit)".
constexpr unsigned long one_bit = XK_Home;
constexpr unsigned long true_colour = XK_End;
// What a run outputs: its file, the size it types (none: the size the box
// holds), the resolution it chooses (steps down the dpi list), how the
// names of its pictures begin, the depth (24 bits unless it says) and the
// type it chooses (steps down the type list: 0 a BMP, 1 a JPEG, 2 an EMF).
struct TOutputRun {
    const char* file_name;
    const char32_t* size;
    int dpi_steps;
    const char* artefacts;
    unsigned long depth = true_colour;
    int type_steps = 0;
    // Records the settings file holds besides the floating toolbars'.
    const char* settings = "";
};
constexpr TOutputRun square_run { "smoke-output.bmp", typed_size, dpi_steps_down, "zuview_output_" };
constexpr TOutputRun relative_name_run { "smoke-relative-name.bmp", typed_size, dpi_steps_down,
                                         "zuview_relative_name_output_" };
constexpr TOutputRun long_run { "smoke-long-output.bmp", typed_size, long_output_dpi_steps_down,
                                "zuview_long_output_" };
constexpr TOutputRun long_folder_run { "smoke-long-folder.bmp", typed_size, dpi_steps_down,
                                       "zuview_long_folder_output_" };
// A drawing of a million lines, whose copy for the job takes long enough
// to be held in, at 50 dpi.
constexpr TOutputRun lines_run { "smoke-lines.bmp", typed_size, 0, "zuview_lines_output_" };
constexpr int million_lines = 1000000;
// The plan on the whole A1 sheet at 600 dpi: 19866 x 14031 pixels, a
// gigabyte of pixels to make white and most of one to write.
constexpr char32_t a1_size[] = U"841 , 594";
constexpr TOutputRun plan_run { "smoke-plan.bmp", a1_size, long_output_dpi_steps_down, "zuview_plan_output_" };
constexpr TOutputRun stopped_plan_run { "smoke-stopped-plan.bmp", a1_size, long_output_dpi_steps_down,
                                        "zuview_stopped_plan_output_" };
constexpr TOutputRun stopped_writing_run { "smoke-stopped-writing.bmp", a1_size, long_output_dpi_steps_down,
                                           "zuview_stopped_writing_output_" };
constexpr TOutputRun stopped_over_file_run { "smoke-stopped-over-file.bmp", a1_size, long_output_dpi_steps_down,
                                             "zuview_stopped_over_file_output_" };
// The plan at 50 dpi on a size too small for a dot, then on A1 typed with
// characters left over, which is refused and mended: its last characters
// taken off and the rest of the size typed. The run keeps the size the box
// then holds.
constexpr char32_t no_dot_size[] = U"0.01 , 0.01";
struct TMendedSize {
    const char32_t* typed;
    int taken_off;
    const char32_t* then_typed;
    // How wide the text kept shows, selected, at the least (pixels).
    int least_width = 0;
};
constexpr TMendedSize left_over_size { U"841x594", 4, U",594" };
// A blank inside a number: no 841594, and no 841 x 594 either; kept as it
// is for the next size to be typed over it.
constexpr TMendedSize blank_inside_size { U"841 594", 0, U"" };
constexpr TOutputRun mended_size_run { "smoke-mended-size.bmp", U"", 0, "zuview_mended_size_output_" };
// The size box's face has fixed widths, 12 pixels high: a full-width
// character is as wide as that, an ASCII one half as wide.
constexpr int size_box_face_pixels = 12;
// The same in full-width digits, comma and letter, which the box shows as
// typed: wider than three full-width characters and a half, where the
// ASCII forms would take two.
constexpr TMendedSize full_width_left_over_size { U"８４１ａ", 1, U"，５９４", 7 * size_box_face_pixels / 2 };
constexpr TOutputRun full_width_run { "smoke-full-width.bmp", U"", 0, "zuview_full_width_output_" };
constexpr char a1_taken[] = "841 , 594";
constexpr QSize a1_pixels(1656, 1169);
static_assert(a1_pixels.width() == static_cast<int>(841 / 25.4 * 50 + 0.5));
static_assert(a1_pixels.height() == static_cast<int>(594 / 25.4 * 50 + 0.5));
// The angle history as a user may have edited it, and the angles the run
// types into the angle box.
constexpr char angle_history[] = "[PrintAngle]\nHistoryCount=3\nHistory0=９０-0-0\nHistory1=abc\nHistory2=0-5-0.00\n";
constexpr TOutputRun angles_run { "smoke-angles.bmp", typed_size, dpi_steps_down, "zuview_typed_angles_", true_colour, 0,
                                  angle_history };
// The history once the run has ended, newest first.
constexpr const char* angle_history_written[]
    = { "90-0-0.00", "90-30-0.00", "12-30-0.00", "0-0-0.00", "0-30-0.00", "abc", "0-5-0.00" };
// A row of a box's list is at least this high.
constexpr int least_list_row = 10;
// The scale box's items: the seven presets and the free scale.
constexpr int scale_items = 8;
constexpr int free_scale_item = 7;
// The item " 50%(A2→A4,A1→A3)", which the box shows for a scale of 50 %.
constexpr int fifty_percent_item = 4;
// The free scale's dialog and its controls in its fixed layout.
constexpr char8_t free_scale_caption[] = u8"印刷倍率設定";
constexpr QRect free_scale_editor(8, 25, 265, 21);
constexpr QPoint free_scale_accept(225, 62);
constexpr QPoint free_scale_cancel(306, 62);
// The same sheet in one bit: bands of 208 rows of its 19866 x 14031 pixels.
constexpr TOutputRun banded_plan_run { "smoke-banded-plan.bmp", a1_size, long_output_dpi_steps_down,
                                       "zuview_banded_plan_output_", one_bit };
// The rows of the plan for it and for the plan's stages, some 16 elements
// each.
constexpr int large_plan_rows = 400;
// The plan of some 20,000 elements, and the runs that stop its output and
// that of the million lines as the save dialog comes, at 50 dpi, over a
// file that is there.
constexpr int twenty_thousand_rows = 1250;
constexpr TOutputRun save_dialog_stop_run { "smoke-save-dialog-stop.bmp", typed_size, 0,
                                            "zuview_save_dialog_stop_" };
constexpr TOutputRun lines_save_dialog_stop_run { "smoke-lines-save-dialog-stop.bmp", typed_size, 0,
                                                  "zuview_lines_save_dialog_stop_" };
// What the job logs as it goes to ask for its file: the save dialog is
// built next.
constexpr char8_t asking_for_the_file[] = u8"#output ：";
// 300 dpi: "50", "72", "96", "150", "200", "240", "266", "300".
constexpr int limited_dpi_steps_down = 7;
constexpr TOutputRun limited_bmp_run { "smoke-limited.bmp", typed_size, limited_dpi_steps_down,
                                       "zuview_limited_bmp_", true_colour, 0 };
constexpr TOutputRun limited_jpeg_run { "smoke-limited.jpg", typed_size, limited_dpi_steps_down,
                                        "zuview_limited_jpg_", true_colour, 1 };
constexpr TOutputRun limited_emf_run { "smoke-limited.emf", typed_size, limited_dpi_steps_down,
                                       "zuview_limited_emf_", true_colour, 2 };
// The limit, in the shell's blocks of 512 bytes: 256 KB, far above what
// the program writes of its log and settings in a run, far below each file.
constexpr int file_size_limit_blocks = 512;
// The runs on a small file system: the file system, in the folder "room"
// of the test's folder.
constexpr char room_folder[] = "room";
constexpr char room_size[] = "256k";
constexpr TOutputRun room_bmp_run { "room/smoke-room.bmp", typed_size, limited_dpi_steps_down, "zuview_room_bmp_",
                                    true_colour, 0 };
constexpr TOutputRun room_jpeg_run { "room/smoke-room.jpg", typed_size, limited_dpi_steps_down, "zuview_room_jpg_",
                                     true_colour, 1 };
// What the log says of a BMP refused before its work, and the first line
// of the job's work, which it never logs then.
constexpr char over_the_limit[] = "bytes over the file-size limit";
constexpr char over_the_free_space[] = "bytes over the free space";
// What it says of a JPEG or a metafile that fails as it is written.
constexpr char written_over_the_limit[] = "<==== cannot write the file: over the file-size limit ====>";
constexpr char written_without_room[] = "<==== cannot write the file: no room ====>";
constexpr char written_into_a_fifo[] = "<==== cannot write the file: fifo ====>";
constexpr char job_view_begun[] = "<==== OUTPUT! ====>";
// The picture of noise: its pixels, and its place in the square (its
// lower-left corner and size, millimetres), about a pixel of the file at
// 300 dpi for each of its own.
constexpr int noise_width = 1600;
constexpr int noise_height = 1250;
constexpr char8_t noise_text[] = u8"^@BMnoise.bmp,140,110";
const TBPoint noise_corner(-70, -55);
// The caption of the program's message boxes.
constexpr char message_caption[] = "Zuview";
// The caption of the message that a file cannot be written.
constexpr char8_t error_caption[] = u8"エラー";

// The floating group window's caption, and the settings that float it
// above the main window.
constexpr char8_t group_caption[] = u8"グループ";
constexpr char floating_group_settings[] = "[ToolWindowGroup]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\n"
                                           "DockRow=0\nDockPos=0\nFloatLeft=100\nFloatTop=100\n";
// The runs whose save dialog and messages are shown over the job while
// the user clicks every kind of window of the program: the group window
// floats too. The name is typed in parts, one after each click.
constexpr TOutputRun keys_run { "my keys.bmp", typed_size, dpi_steps_down, "zuview_keys_", true_colour, 0,
                                floating_group_settings };
const std::vector<std::u32string> name_typed_in_parts { U"my", U" ", U"k", U"e", U"y", U"s", U".bm", U"p" };
constexpr TOutputRun message_keys_run { "smoke-message-keys.bmp", typed_size, dpi_steps_down, "zuview_message_keys_",
                                        true_colour, 0, floating_group_settings };

// The names that are no regular file, in the test's folder.
constexpr TOutputRun refused_run { "smoke-refused.bmp", typed_size, dpi_steps_down, "zuview_refused_" };
// The plan on the A1 sheet at 600 dpi, ended by a signal while its file is
// written; each run names its own artefacts.
constexpr TOutputRun ended_run { "smoke-ended.bmp", a1_size, long_output_dpi_steps_down, "zuview_ended_" };

// The dialog's fixed client size and the places of its controls in it.
constexpr QSize output_dialog_size(412, 193);
constexpr QPoint size_box(150, 18);
// Where the size box's edit shows its text, left of the box's arrow.
constexpr QRect size_box_edit(100, 8, 110, 20);
constexpr QPoint dpi_list(132, 44);
constexpr QPoint type_list(210, 70);
constexpr QPoint depth_list(165, 122);
constexpr QPoint accept_button(285, 174);
constexpr QPoint cancel_button(366, 174);

// The sub-command toolbar, which holds the print toolbar in the frame
// modes, floats too.
constexpr char8_t sub_command_caption[] = u8"サブコマンド";
constexpr char floating_sub_command_settings[] = "[ToolbarSubCommand]\nRev=3\nVisible=1\nDockedTo=+\n"
                                                 "LastDock=DockTop\nDockRow=1\nDockPos=0\n"
                                                 "FloatLeft=900\nFloatTop=400\n";

// The progress dialog's bars, in its fixed layout: the elements drawn and
// the pages; and its labels: what the job is doing, and the counts.
constexpr QRect element_bar(21, 116, 250, 16);
constexpr QRect page_bar(21, 156, 250, 16);
constexpr QRect state_label(8, 8, 276, 16);
constexpr QRect elements_label(141, 100, 130, 14);
// The drawing's file name.
constexpr QRect file_label(21, 30, 250, 14);
constexpr QRect page_label(141, 140, 130, 14);
// The abort button "印刷中止".
constexpr QRect abort_button(106, 190, 80, 25);
// How often the film of the progress dialog takes a picture.
constexpr auto film_step = 5ms;
// How long the program runs between two pictures of a film that holds it
// while it takes them: the plan's stages that count last far longer.
constexpr auto program_runs_between_pictures = 20ms;
// The clock's bound on a film that holds the program, far longer than the
// job takes beside a busy loop on each core, and well within CTest's bound
// on the whole test (300 s, both times the time factor): the film of a
// program that hangs fails, saying what it waited for, before CTest kills
// the test without a word.
constexpr auto held_film_clock = 150s;

// One stretch of the job: what the state label showed, and the different
// pictures of the counts meanwhile, in the order they came.
struct TStage {
    QImage state;
    std::vector<QImage> elements;
    std::vector<QImage> pages;
    // The pictures taken while the stage showed, and at which of them the
    // counts changed (the first, 0, gives each its first picture).
    int shots = 0;
    std::vector<int> element_changes;
    std::vector<int> page_changes;

    // Whether a count changed within the stage. The X server may show a
    // picture the program is still sending, its labels in part new: one such
    // picture at either end of a stage is a picture in between, not a count
    // of the stage. At its start it is the stage's first picture, the new
    // state over the old counts, which the second replaces; at its end the
    // last, the old state over the new counts.
    static bool ChangedWithin(const std::vector<int>& changes, int shots)
    {
        return std::any_of(changes.begin(), changes.end(), [&](int shot) { return shot > 1 && shot < shots - 1; });
    }
    bool ElementsChangedWithin() const { return ChangedWithin(element_changes, shots); }
    bool PagesChangedWithin() const { return ChangedWithin(page_changes, shots); }
};

// Appends the picture unless it is the last one there; whether it did.
bool NoteChange(std::vector<QImage>& pictures, const QImage& picture)
{
    if (!pictures.empty() && pictures.back() == picture)
        return false;
    pictures.push_back(picture);
    return true;
}

// The colour most of the picture shows, a painted dialog's face, and how
// many pixels show it.
struct TMostCommon {
    QRgb colour = 0;
    int pixels = 0;
};
TMostCommon MostCommonColour(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& one, const auto& other) { return one.second < other.second; });
    return most == counts.end() ? TMostCommon {} : TMostCommon { most->first, most->second };
}

// Whether the part of the picture is a label painted with its text: ink
// on the dialog's face, which is most of it.
bool ShowsLabel(const QImage& picture, const QRect& part, QRgb face)
{
    if (!picture.rect().contains(part))
        return false;
    const TFaceAndInk counts = CountFaceAndInk(picture, part, face);
    return counts.ink > 0 && 2 * counts.face > part.width() * part.height();
}

// Whether the progress dialog's picture shows it painted: its own face, a
// light colour, over most of it, and on that face the labels of what it
// does and of the drawing's file with their text. A window not painted yet
// shows what lay beneath it: the bare screen's black, or another window.
bool ShowsPaintedProgress(const QImage& progress)
{
    const TMostCommon face = MostCommonColour(progress);
    return qGray(face.colour) >= 192 && 2 * face.pixels > progress.width() * progress.height()
        && ShowsLabel(progress, state_label, face.colour) && ShowsLabel(progress, file_label, face.colour);
}

// How many pixels of the middle row of the bar are blue.
int BluePixels(const QImage& progress, const QRect& bar)
{
    const int y = bar.center().y();
    int blue = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        if (progress.valid(x, y)) {
            const QRgb pixel = progress.pixel(x, y);
            blue += qBlue(pixel) > qRed(pixel) + 50 ? 1 : 0;
        }
    }
    return blue;
}

// How far the element bar is filled while a page is drawn: beyond the page
// bar, which is empty then.
int ElementBarFill(const QImage& progress)
{
    return BluePixels(progress, element_bar) - BluePixels(progress, page_bar);
}

// Farther apart than two presses of a double click may be (Qt's default
// is 5 pixels); still on a caption of a toolbar button.
constexpr int double_click_reach = 8;

// The main window's menu "ファイル(F)", at the left of its first row.
constexpr QPoint main_menu(30, 10);
// How far apart the points are that a search for an uncovered place, and
// the check that nothing covers a window, look at.
constexpr int uncovered_step = 10;
constexpr int in_front_step = 20;

// The file toolbar's captions from the left, and the one clicked.
constexpr std::size_t file_bar_captions = 6;
constexpr std::size_t output_caption_index = 4;
// Columns of ink closer than this belong to one caption.
constexpr int caption_gap = 8;

// The image output's save dialog: the job's name is its title.
bool IsSaveDialog(const std::string& title)
{
    return title == Utf8(u8"ファイル出力");
}

// The save dialog's Cancel button in its picture: the middle of its icon,
// Qt's red cross of some 8 to 24 pixels, the only red in the dialog's
// lower right quarter, where its buttons stand; nothing when the picture
// shows none (the dialog has not painted itself yet).
std::optional<QPoint> CancelButtonIn(const QImage& save_dialog)
{
    QRect cross;
    for (int y = save_dialog.height() / 2; y < save_dialog.height(); ++y) {
        for (int x = save_dialog.width() / 2; x < save_dialog.width(); ++x) {
            const QRgb pixel = save_dialog.pixel(x, y);
            // Drawn smooth: its edges are darker reds.
            if (qRed(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qBlue(pixel) + 60)
                cross |= QRect(x, y, 1, 1);
        }
    }
    const auto icon_sized = [](int pixels) { return pixels >= 8 && pixels <= 24; };
    if (!icon_sized(cross.width()) || !icon_sized(cross.height()))
        return std::nullopt;
    return cross.center();
}

// The names of the files in the file's folder, sorted.
std::vector<std::string> FilesBeside(const std::filesystem::path& file)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The square drawing below, with `solids` solids over the whole square, in
// `drawing`.
void MakeSquareDrawing(TZhdData& drawing, int solids)
{
    drawing.GetHeadPtr().SetPaperSize(drawing_paper_size);
    // Pen widths in hundredths of a millimetre: the print pens' 0.18 mm
    // makes lines a pixel wide at 96 dpi (without it they are pixels).
    drawing.GetHeadPtr().SetMaxLineDrawWidth(-100);
    // Printed black on white: a pen's own default colour is grey.
    TVect<TZhdPrtPen> pens = drawing.GetHeadPtr().GetPrtPens();
    for (const auto& [number, colour] : { std::pair { 0, 0xFFFFFF }, std::pair { 1, 0x000000 } }) {
        TZhdPrtPen pen = pens.Get(number);
        pen.SetColor(colour);
        pens.Set(number, pen);
    }
    drawing.GetHeadPtr().SetPrtPens(pens);
    const TBPoint corners[] = { TBPoint(-half, -half), TBPoint(half, -half), TBPoint(half, half),
                                TBPoint(-half, half) };
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], 1);
    AppendLine(drawing, corners[0], corners[2], 1);
    AppendText(drawing, text_start, text, text_height).SetPenColor(1);
    for (int i = 0; i < solids; ++i) {
        auto solid = boost::make_shared<TKSolid>();
        solid->SetSolid(corners[0], corners[1], corners[2], corners[3], 0);
        solid->SetPenColor(1);
        drawing.GetElemListPtr().Append(solid);
    }
}

// The square drawing saved.
std::filesystem::path WriteSquareDrawing(const TempDir& folder, int solids = 0)
{
    TZhdData drawing;
    MakeSquareDrawing(drawing, solids);
    return SaveDrawing(drawing, folder);
}

// The image's pixel of a drawing point: the frame's centre, the origin, is
// the image's centre, and the drawing's y axis points up.
QPoint PixelOf(const QImage& image, double x, double y)
{
    return QPoint(static_cast<int>(std::floor((x + output_width / 2) * image.width() / output_width)),
                  static_cast<int>(std::floor((output_height / 2 - y) * image.height() / output_height)));
}

// Counts the ink pixels within `reach` pixels of the point, in a square.
int InkAround(const QImage& image, QPoint at, int reach)
{
    int ink = 0;
    for (int y = at.y() - reach; y <= at.y() + reach; ++y) {
        for (int x = at.x() - reach; x <= at.x() + reach; ++x)
            ink += image.valid(x, y) && IsInk(image, x, y);
    }
    return ink;
}

// The columns of the captions on a floating bar: runs of columns with ink
// in the lower half of its picture, under its title; runs closer than
// caption_gap are one caption. The middle of each, at the ink's mid-height.
std::vector<QPoint> CaptionCentres(const QImage& bar)
{
    const int top = bar.height() / 2;
    int ink_top = bar.height();
    int ink_bottom = -1;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < bar.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bar.height(); ++y) {
            if (IsInk(bar, x, y)) {
                ink = true;
                ink_top = std::min(ink_top, y);
                ink_bottom = std::max(ink_bottom, y);
            }
        }
        if (!ink)
            continue;
        if (!runs.empty() && x - runs.back().second <= caption_gap)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    std::vector<QPoint> centres;
    for (const auto& [left, right] : runs)
        centres.emplace_back((left + right) / 2, (ink_top + ink_bottom) / 2);
    return centres;
}

// The dark pixels of a part of a picture, cut to their box: a text as a
// control draws it.
struct TInk {
    QSize size;
    // Row by row.
    std::vector<bool> dark;
    int count = 0;
};

TInk InkIn(const QImage& picture, const QRect& part)
{
    QRect box;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (picture.valid(x, y) && IsInk(picture, x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    TInk ink { box.size(), {}, 0 };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            ink.dark.push_back(IsInk(picture, x, y));
            ink.count += ink.dark.back();
        }
    }
    return ink;
}

// The text of item `index` of a list of `count` in the list's picture: the
// ink of its row, the rows taken as ClickItemOfTheList takes them, less a
// few pixels at their ends (the list's frame, the rows beside).
TInk ItemText(const QImage& list, int index, int count)
{
    constexpr int row_margin = 2;
    const int top = list.height() * index / count;
    const int bottom = list.height() * (index + 1) / count - 1;
    return InkIn(list, QRect(QPoint(row_margin, top + row_margin),
                             QPoint(list.width() - 1 - row_margin, bottom - row_margin)));
}

// Whether the picture shows the text written somewhere: its ink, where it
// fits best, differs in an eighth of its dark pixels at most. The same text
// drawn by another control in the same face may stand a fraction of a
// pixel apart, which changes a few pixels at its glyphs' edges (some 3 %);
// another item of the same list differs in several times as many (25 % and
// more).
bool ShowsText(const QImage& picture, const TInk& written)
{
    if (written.count == 0 || written.size.width() > picture.width() || written.size.height() > picture.height())
        return false;
    std::vector<bool> dark;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            dark.push_back(IsInk(picture, x, y));
    }
    const int most = written.count / 8;
    for (int top = 0; top + written.size.height() <= picture.height(); ++top) {
        for (int left = 0; left + written.size.width() <= picture.width(); ++left) {
            int differ = 0;
            for (int y = 0; y < written.size.height() && differ <= most; ++y) {
                for (int x = 0; x < written.size.width(); ++x) {
                    differ += dark[static_cast<std::size_t>((top + y) * picture.width() + left + x)]
                        != written.dark[static_cast<std::size_t>(y * written.size.width() + x)];
                }
            }
            if (differ <= most)
                return true;
        }
    }
    return false;
}

// The angle box's edit is wider than this.
constexpr int least_angle_box_width = 40;
// The angle box's frame and margin left of the white run found as its
// edit, and its arrow and frame right of it.
constexpr int angle_box_frame = 4;
constexpr int angle_box_arrow = 30;

bool IsWhite(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffff) == 0xffffff;
}

// The widest run of white on a row of the picture, as high as the white
// column at its left end; an empty box when there is no white. A run from
// edge to edge is the light edge of the window's frame.
QRect WidestWhiteBox(const QImage& picture)
{
    int best_row = -1;
    std::pair<int, int> best { 0, -1 };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width();) {
            int end = x;
            while (end < picture.width() && IsWhite(picture, end, y))
                ++end;
            const bool on_an_edge = x == 0 || end == picture.width();
            if (!on_an_edge && end - x > best.second - best.first + 1) {
                best = { x, end - 1 };
                best_row = y;
            }
            x = end + 1;
        }
    }
    if (best_row < 0)
        return {};
    int top = best_row;
    int bottom = best_row;
    while (top > 0 && IsWhite(picture, best.first, top - 1))
        --top;
    while (bottom + 1 < picture.height() && IsWhite(picture, best.first, bottom + 1))
        ++bottom;
    return QRect(QPoint(best.first, top), QPoint(best.second, bottom));
}

// One run of zuview on the drawing.
class TOutput {
public:
    TOutput(TXConnection& x, TChild& zuview, const TempDir& folder, TXConnection::TWindow window,
            const TOutputRun& run = square_run)
        : x_(x)
        , zuview_(zuview)
        , log_(ChildDebugLog(folder))
        , window_(window)
        , output_file_(folder.File(run.file_name))
        , run_(run)
    {
    }

    // The floating toolbar shows once the main window is active.
    int Start()
    {
        x_.Activate(window_);
        if (const int failed = KeepPicture(x_, window_, Artefact("start")))
            return failed;
        const std::optional<TXConnection::TFound> main = x_.FindWindow(Utf8(caption_prefix));
        if (!main)
            return Fail("the main window's caption changed before the test began");
        caption_ = main->title;
        const std::optional<TXConnection::TFound> bar
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(file_toolbar_caption)), "the floating file toolbar");
        if (!bar)
            return 1;
        file_bar_ = bar->window;
        return 0;
    }

    int ButtonOpensTheDialog()
    {
        const std::vector<QPoint> captions
            = WaitForCaptions(file_bar_, file_bar_captions, Artefact("file_bar"));
        if (captions.size() != file_bar_captions)
            return Fail("the file toolbar shows " + std::to_string(captions.size()) + " captions, not "
                        + std::to_string(file_bar_captions));
        if (const int failed = ClickAt(x_, zuview_, file_bar_, captions[output_caption_index], "the file toolbar"))
            return failed;
        const std::optional<TXConnection::TFound> dialog
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(output_dialog_caption)), "the output dialog");
        if (!dialog)
            return 1;
        dialog_ = dialog->window;
        if (const int failed = KeepPicture(x_, dialog_, Artefact("dialog")))
            return failed;
        const QSize size = x_.Grab(dialog_).size();
        if (size != output_dialog_size)
            return Fail("the output dialog is " + std::to_string(size.width()) + " x "
                        + std::to_string(size.height()) + ", not the size whose controls the test clicks");
        return 0;
    }

    // Enter moves the focus on, which normalises the size; the lists
    // open on a click and take the keys.
    int DialogChoosesTheImage()
    {
        if (const int failed = ClickForKeys(x_, zuview_, dialog_, size_box, output_dialog_name))
            return failed;
        x_.TypeKeyWith(XK_Control_L, XK_a);
        if (!x_.TypeText(run_.size))
            return Fail("the keymap has no spare key to type the size on");
        x_.TypeKey(XK_Return);
        // The size as the dialog took it, before a list's popup covers it
        // (the server gives back what lay under a popup as it was before).
        if (const int failed = KeepPicture(x_, dialog_, Artefact("dialog_size_left")))
            return failed;
        std::vector<unsigned long> dpi_keys { XK_Home };
        dpi_keys.insert(dpi_keys.end(), run_.dpi_steps, XK_Down);
        std::vector<unsigned long> type_keys { XK_Home };
        type_keys.insert(type_keys.end(), run_.type_steps, XK_Down);
        // Only a BMP has a choice of depths.
        const bool bitmap = run_.type_steps == 0;
        if (const int failed = RunInTurn({
                [&] { return ChooseFromList(dpi_list, dpi_keys, "the resolution list"); },
                [&] { return ChooseFromList(type_list, type_keys, "the file type list"); },
                [&] { return bitmap ? ChooseFromList(depth_list, { run_.depth }, "the colour depth list") : 0; },
            }))
            return failed;
        return KeepPicture(x_, dialog_, Artefact("dialog_chosen"));
    }

    // The frame stands on the drawing, and the print toolbar shows.
    int AcceptEntersOutputMode()
    {
        log_.NewLines();
        if (const int failed = ClickAt(x_, zuview_, dialog_, accept_button, output_dialog_name))
            return failed;
        ParkPointer(x_);
        const auto output_mode_redraw = [](const std::string& line) { return IsRedraw(line, "OutputPush()"); };
        if (const int failed = WaitForLogLine(log_, zuview_, output_mode_redraw, "the redraw OutputPush()", job_wait))
            return failed;
        if (const int failed
            = WaitWhileShown(x_, zuview_, TitleIs(Utf8(output_dialog_caption)), "the output dialog", job_wait))
            return failed;
        if (const int failed = KeepPicture(x_, window_, Artefact("frame")))
            return failed;
        const std::optional<TXConnection::TFound> bar
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(sub_command_caption)), "the floating sub-command toolbar");
        if (!bar)
            return 1;
        print_bar_ = bar->window;
        return 0;
    }

    // The print toolbar's first caption is the job button's, "出力実行(L)"
    // in this mode; the save dialog asks for the file, and the job draws
    // the image once it is given.
    int JobButtonStartsTheJob()
    {
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        std::printf("save dialog: %s\n", save->title.c_str());
        const auto output_job = [](const std::string& line) { return line == "OutputImage()"; };
        if (const int failed = WaitForLogLine(log_, zuview_, output_job, "the start of the output job", job_wait))
            return failed;
        if (const int failed = KeepPicture(x_, save->window, Artefact("save_dialog")))
            return failed;
        x_.Activate(save->window);
        x_.TypeKeyWith(XK_Control_L, XK_a);
        if (!x_.TypeText(QString::fromStdString(output_file_.string()).toStdU32String()))
            return Fail("the keymap has no spare key to type the file name on");
        SaveArtefact(x_.Grab(save->window), Artefact("save_dialog_typed"));
        // A file that is there is offered as the name's completion: Esc
        // closes the list (and only the list). The dialog lists no FIFO, no
        // socket, no device and no link that leads to none of its files.
        std::error_code no_file;
        const std::filesystem::file_type there = std::filesystem::status(Seen(output_file_), no_file).type();
        if (there == std::filesystem::file_type::regular || there == std::filesystem::file_type::directory) {
            if (const int failed = WaitForPopups(true, "the completion of the file that is there"))
                return failed;
            x_.TypeKey(XK_Escape);
        }
        return EnterTakesTheName("the file name's completions to go");
    }

    // Enter in the save dialog once no completion of the name shows
    // (`what` waits for that; Enter would take one), until the dialog has
    // gone.
    int EnterTakesTheName(const std::string& what)
    {
        if (const int failed = WaitForPopups(false, what))
            return failed;
        x_.TypeKey(XK_Return);
        return WaitWhileShown(x_, zuview_, IsSaveDialog, "the save dialog", job_wait);
    }

    // The job button, and the save dialog once it shows; nothing, the
    // failure told, when it does not.
    std::optional<TXConnection::TFound>
    JobButtonOpensTheSaveDialog(const std::function<bool(const std::string&)>& is_save_dialog = IsSaveDialog)
    {
        if (ClickTheJobButton() != 0)
            return std::nullopt;
        return WaitForWindow(x_, zuview_, is_save_dialog, "the save dialog");
    }

    // A window manager started after the windows showed frames them and
    // may move them: until it has framed the print toolbar and the bar
    // stays where it is, then the job button is found anew.
    int SettleUnderTheWindowManager()
    {
        QPoint last(-1, -1);
        const auto settled = [&] {
            const QPoint origin = x_.WindowOrigin(print_bar_);
            const bool still = origin == last;
            last = origin;
            return x_.FrameOf(print_bar_) != print_bar_ && still;
        };
        job_button_ = QPoint();
        return WaitUntil(zuview_, settled, "the window manager to frame the print toolbar");
    }

    // The job button, found as the print toolbar's first caption and
    // clicked, the program's log read on from there.
    int ClickTheJobButton()
    {
        if (job_button_.isNull()) {
            const std::vector<QPoint> captions = WaitForCaptions(print_bar_, 1, Artefact("print_bar"));
            if (captions.empty())
                return Fail("the print toolbar shows no caption");
            job_button_ = captions.front();
        }
        log_.NewLines();
        // Clicks on the same pixel close together are a double click,
        // which the program swallows: each click is a few pixels from the
        // one before, farther than a double click's reach. A window manager
        // that takes the press to raise the window before it hands it on
        // keeps a release that comes meanwhile: the button is let go once
        // the program has the press.
        const QPoint beside(++job_clicks_ % 2 == 0 ? -double_click_reach : double_click_reach, 0);
        if (const int failed = PointAt(x_, zuview_, print_bar_, job_button_ + beside, print_bar_name))
            return failed;
        x_.PressButton(1);
        const auto pressed = [](const std::string& line) { return line.starts_with("LBUTTONDOWN:"); };
        const int failed = WaitForLogLine(log_, zuview_, pressed, "the press on the job button", window_wait);
        x_.ReleaseButton(1);
        ParkPointer(x_);
        return failed;
    }

    // The job button, and the program held as soon as the progress dialog
    // shows painted, while it copies the drawing, before its save dialog:
    // the dialog has its title from its first picture (the name the form
    // has before a job never shows) and shows what it does and the
    // drawing's file. Esc, or the window manager's close of the dialog,
    // given while the program is held, stops it there at its next run of
    // the events: no save dialog shows, the message that the output stopped
    // does, and nothing is written.
    enum class TStop { Escape, Close };
    int StopWhilePreparing(TStop stop)
    {
        const std::string how = stop == TStop::Escape ? "escape" : "closed";
        if (const int failed = ClickTheJobButton())
            return failed;
        std::optional<TXConnection::TFound> progress;
        bool form_name_shown = false;
        const auto painted = [&] {
            form_name_shown = form_name_shown || x_.FindWindow(TitleIs("fmPrintAbort"));
            progress = x_.FindWindow(TitleIs(Utf8(progress_caption)));
            if (form_name_shown || !progress)
                return form_name_shown;
            return ShowsPaintedProgress(x_.Grab(progress->window));
        };
        if (const int failed
            = WaitUntil(zuview_, painted, "the progress dialog painted, its state and its drawing's file on its face",
                        job_wait, film_step))
            return failed;
        if (form_name_shown)
            return Fail("the progress dialog showed with the form's name as its title");
        if (!zuview_.Pause())
            return Fail("the program ended before it could be held");
        progress_ = progress->window;
        const QImage held = x_.Grab(progress_);
        SaveArtefact(held, Artefact("preparing_" + how));
        if (x_.FindWindow(IsSaveDialog))
            return Fail("the save dialog came before the program was held while it prepared");
        if (!ShowsPaintedProgress(held))
            return Fail("the progress dialog held is not painted: its face with its state and its drawing's file");
        if (const int failed = StopAndLetGo(stop))
            return failed;
        bool save_dialog_shown = false;
        const auto is_message = TitleIs(message_caption);
        const auto told = [&] {
            save_dialog_shown = save_dialog_shown || x_.FindWindow(IsSaveDialog);
            return x_.FindWindow(is_message).has_value();
        };
        if (const int failed = WaitUntil(zuview_, told, "the message that the output stopped", job_wait, film_step))
            return failed;
        if (save_dialog_shown)
            return Fail("the save dialog showed after the stop");
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines, "stopped_" + how))
            return failed;
        return NothingWritten();
    }

    // The program held, the stop given to the progress dialog: Esc typed to
    // it (the keys given it by the X server itself) or its close asked of
    // the window manager; then the program let go.
    int StopAndLetGo(TStop stop)
    {
        if (stop == TStop::Escape) {
            if (const int failed = GiveKeysToProgress())
                return failed;
            x_.TypeKey(XK_Escape);
        } else {
            x_.RequestClose(progress_);
        }
        zuview_.Resume();
        return 0;
    }

    // Esc in the save dialog stops the output as it does in the progress
    // dialog: the message that it stopped shows, and nothing is written.
    int EscapeInTheSaveDialogIsAStop()
    {
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        x_.Activate(save->window);
        x_.TypeKey(XK_Escape);
        if (const int failed = MessageShownIsAnswered("the message that the output stopped", "stopped_save_dialog"))
            return failed;
        return NothingWritten();
    }

    // Where a stop is given as the save dialog comes: while the job builds
    // it (held as soon as the log says that the job asks for its file), or
    // as the window manager puts it on the screen (held as soon as it shows
    // there, before the program has taken it in).
    enum class TAtSaveDialog { Building, Shown };

    // Over the file that is there: the job button, the program held at the
    // moment, Esc typed to the progress dialog or its close asked of the
    // window manager meanwhile, and the program let go. The output stops:
    // the message that nothing was written shows with no save dialog up,
    // and the file stays as it was, with no temporary file beside it.
    int StopAsTheSaveDialogComes(TAtSaveDialog moment, TStop stop)
    {
        const std::string how = std::string(moment == TAtSaveDialog::Building ? "building_" : "shown_")
            + (stop == TStop::Escape ? "escape" : "closed");
        if (const int failed = ClickTheJobButton())
            return failed;
        if (const int failed = FindTheProgressDialog())
            return failed;
        const std::string asking = Utf8(asking_for_the_file);
        const auto asks = [&] {
            const std::vector<std::string> lines = log_.NewLines();
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.find(asking) != std::string::npos; });
        };
        const auto shows = [&] { return x_.FindWindow(IsSaveDialog).has_value(); };
        const int reached = moment == TAtSaveDialog::Building
            ? WaitUntil(zuview_, asks, "the job to ask for its file", job_wait, film_step)
            : WaitUntil(zuview_, shows, "the save dialog", job_wait, film_step);
        if (reached)
            return reached;
        if (!zuview_.Pause())
            return Fail("the program ended before it could be held");
        std::printf("held as the save dialog comes (%s): the save dialog %s\n", how.c_str(),
                    x_.FindWindow(IsSaveDialog) ? "shows" : "does not show");
        if (const int failed = StopAndLetGo(stop))
            return failed;
        const auto is_message = TitleIs(message_caption);
        if (!WaitForWindow(x_, zuview_, is_message, "the message that the output stopped"))
            return x_.FindWindow(IsSaveDialog) ? Fail("the save dialog stayed up after the stop") : 1;
        if (x_.FindWindow(IsSaveDialog))
            return Fail("the save dialog is up beside the message that the output stopped");
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines, "stopped_" + how))
            return failed;
        return NothingWritten();
    }

    // Over the file that is there: the save dialog, which takes the keys as
    // it shows, ends the output without a word on its Cancel button. The progress dialog goes, and the job button
    // opens the save dialog again with no message shown between (a message
    // comes before the window takes a click again); its close ends the
    // output so too. Nothing is written: the folder holds the files it
    // held, the one that was there as it was.
    int CancelInTheSaveDialogIsQuiet()
    {
        const std::vector<std::string> files = FilesBeside(output_file_);
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        // It takes the keys as it shows, as a dialog that blocked the
        // progress dialog did.
        if (const int failed = WaitForKeys(x_, zuview_, save->window, "the save dialog"))
            return failed;
        // Mapped, it may not have painted itself yet.
        const std::optional<QPoint> cancel = ReadPicture(x_, zuview_, save->window, CancelButtonIn,
                                                         "the save dialog's Cancel button",
                                                         Artefact("save_dialog_to_cancel"), film_step);
        if (!cancel)
            return 1;
        if (const int failed = ClickAt(x_, zuview_, save->window, *cancel, "the save dialog"))
            return failed;
        const auto is_message = TitleIs(message_caption);
        bool told = false;
        const auto gone = [&] {
            told = told || x_.FindWindow(is_message).has_value();
            return !x_.FindWindow(TitleIs(Utf8(progress_caption))) && !x_.FindWindow(IsSaveDialog);
        };
        if (const int failed = WaitUntil(zuview_, gone, "the output to end", job_wait, film_step))
            return failed;
        const std::optional<TXConnection::TFound> again = JobButtonOpensTheSaveDialog();
        if (told || x_.FindWindow(is_message))
            return Fail("a message was shown after the save dialog's Cancel");
        if (!again)
            return 1;
        if (const int failed = KeepPicture(x_, again->window, Artefact("save_dialog_again")))
            return failed;
        x_.RequestClose(again->window);
        if (const int failed = WaitWhileShown(x_, zuview_, IsSaveDialog, "the save dialog", job_wait))
            return failed;
        if (const int failed
            = WaitWhileShown(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog", job_wait))
            return failed;
        if (x_.FindWindow(is_message))
            return Fail("a message was shown after the save dialog's close");
        if (FilesBeside(output_file_) != files)
            return Fail("a cancelled output wrote a file");
        return TheOldFileStaysAlone();
    }

    // --- The keys of what shows over the running job ---

    // Where a user may click while the job runs: a window and a point of
    // its own. Found as the click comes: a window may have moved.
    struct TClickPlace {
        TXConnection::TWindow window = 0;
        QPoint point;
    };
    struct TClickTarget {
        std::string what;
        std::function<std::optional<TClickPlace>()> place;
    };

    // Every kind of window of the program, and the title bars, in the
    // order they are clicked: the floating group window (a tool window,
    // after a click on which the activation bounces between the program's
    // windows before it settles), the progress dialog (its state, away from its button), the
    // main window's drawing, its menu and its title bar, the print
    // toolbar's job button, a button of the floating file toolbar ("開く"
    // unless a window covers it) and the progress dialog's title bar. The
    // progress dialog is kept as `progress_`.
    std::vector<TClickTarget> ClickTargets()
    {
        const auto in_window = [](TXConnection::TWindow window, QPoint point) {
            return std::optional<TClickPlace>(TClickPlace { window, point });
        };
        return {
            { "the group window",
              [this] {
                  const std::optional<TXConnection::TFound> group = x_.FindWindow(TitleIs(Utf8(group_caption)));
                  if (!group)
                      return std::optional<TClickPlace>();
                  return UncoveredPlace(group->window, QRect(QPoint(0, 0), x_.ScreenRect(group->window).size()));
              } },
            { "the progress dialog",
              [this, in_window] {
                  return FindTheProgressDialog() ? std::nullopt : in_window(progress_, state_label.center());
              } },
            { "the main window's drawing",
              [this] {
                  const QRect shown(QPoint(0, 0), x_.ScreenRect(window_).size());
                  return UncoveredPlace(window_, shown.adjusted(0, shown.height() / 2, 0, -shown.height() / 4));
              } },
            { "the main window's menu", [this, in_window] { return in_window(window_, main_menu); } },
            { "the main window's title bar", [this] { return TitleBarPlace(window_); } },
            { "the print toolbar's job button", [this, in_window] { return in_window(print_bar_, job_button_); } },
            { "the file toolbar",
              [this, in_window] {
                  std::vector<QPoint> captions
                      = WaitForCaptions(file_bar_, file_bar_captions, Artefact("keys_file_bar"));
                  // Any but "終了", on which a click that came through would end the program.
                  if (captions.size() == file_bar_captions)
                      captions.pop_back();
                  const QPoint origin = x_.WindowOrigin(file_bar_);
                  for (const QPoint caption : captions) {
                      if (Uncovered(file_bar_, origin + caption))
                          return in_window(file_bar_, caption);
                  }
                  return std::optional<TClickPlace>();
              } },
            { "the progress dialog's title bar",
              [this] { return FindTheProgressDialog() ? std::nullopt : TitleBarPlace(progress_); } },
        };
    }

    // A place in `part` of the window that nothing covers; nothing when
    // there is none.
    std::optional<TClickPlace> UncoveredPlace(TXConnection::TWindow window, const QRect& part)
    {
        const QPoint origin = x_.WindowOrigin(window);
        for (int y = part.top(); y <= part.bottom(); y += uncovered_step) {
            for (int x = part.left(); x <= part.right(); x += uncovered_step) {
                if (Uncovered(window, origin + QPoint(x, y)))
                    return TClickPlace { window, QPoint(x, y) };
            }
        }
        return std::nullopt;
    }

    // Whether the window is under the point of the screen, nothing over it.
    bool Uncovered(TXConnection::TWindow window, QPoint screen_point)
    {
        const std::vector<TXConnection::TWindow> under = x_.WindowsAt(screen_point);
        return std::find(under.begin(), under.end(), window) != under.end();
    }

    // A place on the title bar of the window manager's frame of the
    // window, between its buttons: the frame above the window, away from
    // its ends.
    std::optional<TClickPlace> TitleBarPlace(TXConnection::TWindow window)
    {
        const TXConnection::TWindow frame = x_.FrameOf(window);
        const QPoint inside = x_.WindowOrigin(window) - x_.WindowOrigin(frame);
        if (frame == window || inside.y() < 4)
            return std::nullopt;
        const int width = x_.ScreenRect(window).width();
        return UncoveredPlace(frame, QRect(inside.x() + width / 4, inside.y() / 2, width / 2, 1));
    }

    // The window's frame moved to the screen's lower left corner, out of the
    // way of the windows the user clicks (the save dialog hides the
    // progress dialog), as a user may drag it; until it is there.
    int MoveToTheLowerLeftCorner(TXConnection::TWindow window, const std::string& what)
    {
        const TXConnection::TWindow frame = x_.FrameOf(window);
        const QPoint corner(0, x_.ScreenSize().height() - x_.ScreenRect(frame).height());
        x_.MoveFrame(window, corner);
        return WaitUntil(zuview_, [&] { return x_.WindowOrigin(frame) == corner; }, what + " to move aside");
    }

    // A click on the target, and once the window manager has taken it, the
    // keys back in the window `over` the job (`what`), nothing covering it.
    int AClickLeavesTheKeys(TXConnection::TWindow over, const std::string& what, const TClickTarget& target)
    {
        const std::optional<TClickPlace> place = target.place();
        if (!place)
            return Fail(target.what + " shows no place to click");
        if (const int failed = ClickAt(x_, zuview_, place->window, place->point, target.what))
            return failed;
        const std::string after = " after a click on " + target.what;
        if (const int failed = WaitForWindowManager(x_, zuview_, "the window manager to take the click on "
                                                                     + target.what))
            return failed;
        if (const int failed = WaitForKeys(x_, zuview_, over, what + after))
            return failed;
        const auto in_front = [&] {
            const QRect shown = x_.ScreenRect(over).intersected(QRect(QPoint(0, 0), x_.ScreenSize()));
            for (int y = shown.top(); y <= shown.bottom(); y += in_front_step) {
                for (int x = shown.left(); x <= shown.right(); x += in_front_step) {
                    if (!Uncovered(over, QPoint(x, y)))
                        return false;
                }
            }
            return true;
        };
        return WaitUntil(zuview_, in_front, what + " to be in front" + after);
    }

    // The save dialog, its name proposed, keeps the keys whatever window of
    // the program is clicked: after each click a part of the name is typed,
    // a space among them, which the progress dialog would take as a press
    // of "印刷中止", and Enter at the end. The file written is the name
    // typed (the output's file), nothing under the name proposed.
    int TheSaveDialogKeepsTheKeysWhateverIsClicked(const std::vector<std::u32string>& parts,
                                                   const std::filesystem::path& proposed)
    {
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        if (const int failed = WaitForKeys(x_, zuview_, save->window, "the save dialog"))
            return failed;
        if (const int failed = MoveToTheLowerLeftCorner(save->window, "the save dialog"))
            return failed;
        const std::vector<TClickTarget> targets = ClickTargets();
        if (parts.size() != targets.size())
            return Fail("the name is not typed in a part for each click");
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (const int failed = AClickLeavesTheKeys(save->window, "the save dialog", targets[i]))
                return failed;
            if (!x_.TypeText(parts[i]))
                return Fail("the keymap has no spare key to type the file name on");
        }
        SaveArtefact(x_.Grab(save->window), Artefact("keys_typed"));
        if (const int failed = EnterTakesTheName("no completion over the name typed"))
            return failed;
        if (const int failed = TheOutputEndsHavingWritten(output_file_))
            return failed;
        if (std::filesystem::exists(proposed))
            return Fail("the output wrote the name proposed, " + proposed.string());
        return 0;
    }

    // The save dialog moved aside, a click on the progress dialog's abort
    // button, which activates that dialog with its press, is a click (the
    // activation goes back to the save dialog only once the button is let
    // go of): the
    // output stops, the save dialog goes, the message that the output
    // stopped shows, and the file that was there stays as it was.
    int AClickOnTheAbortButtonOverTheSaveDialogStopsTheOutput()
    {
        const std::string before = ReadFileBytes(output_file_);
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        if (const int failed = RunInTurn({
                [&] { return WaitForKeys(x_, zuview_, save->window, "the save dialog"); },
                [&] { return MoveToTheLowerLeftCorner(save->window, "the save dialog"); },
                [&] { return FindTheProgressDialog(); },
                [&] { return ClickAsAHandDoes(progress_, abort_button, "the abort button"); },
            }))
            return failed;
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines, "keys_stopped"))
            return failed;
        if (x_.FindWindow(IsSaveDialog))
            return Fail("the save dialog stayed up after the stop");
        if (ReadFileBytes(output_file_) != before)
            return Fail("the stopped output changed " + output_file_.string());
        return WaitWhileShown(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog", job_wait);
    }

    // A click on the button as a hand gives it, the button held down until
    // the program shows it pressed (its picture no longer the one it
    // settled on under the pointer), however long the program takes.
    int ClickAsAHandDoes(TXConnection::TWindow window, const QRect& button, const std::string& what)
    {
        if (const int failed = PointAt(x_, zuview_, window, button.center(), what))
            return failed;
        QImage settled;
        const auto still = [&] {
            const QImage now = x_.Grab(window).copy(button);
            return std::exchange(settled, now) == now;
        };
        if (const int failed = WaitUntil(zuview_, still, what + " to settle under the pointer"))
            return failed;
        x_.PressButton(1);
        const int failed = WaitUntil(
            zuview_, [&] { return x_.Grab(window).copy(button) != settled; }, what + " to show pressed");
        x_.ReleaseButton(1);
        return failed;
    }

    // The message whose title matches keeps the keys whatever window of
    // the program is clicked; then `answer` is typed, and the message goes.
    int TheMessageKeepsTheKeysWhateverIsClicked(const std::string& title, const std::string& what,
                                                unsigned long answer)
    {
        const auto matches = TitleIs(title);
        const std::optional<TXConnection::TFound> message = WaitForWindow(x_, zuview_, matches, what);
        if (!message)
            return 1;
        for (const TClickTarget& target : ClickTargets()) {
            if (const int failed = AClickLeavesTheKeys(message->window, what, target))
                return failed;
        }
        x_.TypeKey(answer);
        return WaitWhileShown(x_, zuview_, matches, what, job_wait);
    }

    // Over the file that is there: the question whether to replace it keeps
    // the keys whatever is clicked, and "y" answers it: the file is
    // replaced. Then, output to a FIFO, the message that the file cannot
    // be written keeps them so, and Enter closes it.
    int TheMessagesOverTheJobKeepTheKeysWhateverIsClicked(const std::filesystem::path& fifo)
    {
        if (const int failed = JobButtonStartsTheJob())
            return failed;
        if (const int failed = TheMessageKeepsTheKeysWhateverIsClicked(
                message_caption, "the question whether to replace the file", XK_y))
            return failed;
        if (const int failed = TheOutputEndsHavingWritten(output_file_))
            return failed;
        if (ReadFileBytes(output_file_).compare(0, 2, "BM") != 0)
            return Fail("the file that was there was not replaced");
        OutputTo(fifo);
        if (const int failed = JobButtonStartsTheJob())
            return failed;
        if (const int failed = TheMessageKeepsTheKeysWhateverIsClicked(
                Utf8(error_caption), "the message that the file cannot be written", XK_Return))
            return failed;
        return WaitWhileShown(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog", job_wait);
    }

    // Nothing written: no file at the output's path, or the file that was
    // there as it was, with no temporary file beside it; and the progress
    // dialog gone.
    int NothingWritten()
    {
        if (had_old_file_) {
            if (const int failed = TheOldFileStaysAlone())
                return failed;
        } else if (std::filesystem::exists(output_file_)) {
            return Fail("the stopped output wrote " + output_file_.string());
        }
        return WaitWhileShown(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog", job_wait);
    }

    int JobButtonWritesTheFile()
    {
        if (const int failed = JobButtonStartsTheJob())
            return failed;
        return TheOutputEndsHavingWritten(output_file_);
    }

    // The job button, and Enter in the save dialog on the name it proposes:
    // the output writes the file `proposed`.
    int JobButtonWritesTheProposedFile(const std::filesystem::path& proposed)
    {
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog();
        if (!save)
            return 1;
        if (const int failed = KeepPicture(x_, save->window, Artefact("save_dialog_proposed")))
            return failed;
        x_.Activate(save->window);
        if (const int failed = WaitForKeys(x_, zuview_, save->window, "the save dialog"))
            return failed;
        if (const int failed = EnterTakesTheName("no completion over the name proposed"))
            return failed;
        if (const int failed = TheOutputEndsHavingWritten(proposed))
            return failed;
        if (ReadFileBytes(proposed).compare(0, 2, "BM") != 0)
            return Fail(proposed.string() + " is no BMP file");
        return 0;
    }

    // The save dialog, captioned as `is_save_dialog` says, kept in the
    // artefacts with the window manager's frame, and closed: the output
    // ends without a word and writes nothing.
    int TheSaveDialogIsCaptionedAndClosed(const std::function<bool(const std::string&)>& is_save_dialog)
    {
        const std::optional<TXConnection::TFound> save = JobButtonOpensTheSaveDialog(is_save_dialog);
        if (!save)
            return 1;
        std::printf("save dialog: %s\n", save->title.c_str());
        if (const int failed = KeepPicture(x_, x_.FrameOf(save->window), Artefact("save_dialog_framed")))
            return failed;
        x_.RequestClose(save->window);
        if (const int failed = WaitWhileShown(x_, zuview_, is_save_dialog, "the save dialog", job_wait))
            return failed;
        if (const int failed = NothingWritten())
            return failed;
        if (x_.FindWindow(TitleIs(message_caption)))
            return Fail("a message was shown after the save dialog's close");
        return 0;
    }

    // The output's end in the log, the progress dialog gone, the file there
    // and the main window's caption back.
    int TheOutputEndsHavingWritten(const std::filesystem::path& file)
    {
        const auto output_end = [](const std::string& line) { return line == "</==== OUTPUT! ====>"; };
        if (const int failed = WaitForLogLine(log_, zuview_, output_end, "the end of the output", job_wait))
            return failed;
        if (const int failed
            = WaitWhileShown(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog", job_wait))
            return failed;
        if (!std::filesystem::exists(file))
            return Fail("the output wrote no " + file.string());
        // The job's caption ("... - ファイルに出力中... - ...") goes again.
        if (!WaitForWindow(x_, zuview_, TitleIs(caption_), "the main window's caption from before the job"))
            return 1;
        return KeepPicture(x_, window_, Artefact("written"));
    }

    int FileIsA24BitBitmap()
    {
        const std::optional<TBitmapHeader> header = ReadBitmapHeader();
        if (!header)
            return Fail("the output is no BMP file");
        if (header->bits != 24)
            return Fail("the bitmap does not have 24 bits per pixel");
        return 0;
    }

    // The bitmap is `width` x `height` pixels, `size` mm at 50 dpi.
    int FileHasThePixelsOf(const std::string& size, std::uint32_t width, std::uint32_t height)
    {
        const std::optional<TBitmapHeader> header = ReadBitmapHeader();
        if (!header)
            return Fail("the output is no BMP file");
        if (header->width != width || header->height != height)
            return Fail("the bitmap is not " + size + " mm at 50 dpi, " + std::to_string(width) + " x "
                        + std::to_string(height) + " pixels");
        return 0;
    }

    int FileIsA1()
    {
        return FileHasThePixelsOf(a1_taken, a1_pixels.width(), a1_pixels.height());
    }

    // "決定" with a size that gives no dot at 50 dpi: the message tells so,
    // and the dialog stays once it is closed.
    int RefusesASizeWithoutADot()
    {
        if (const int failed = ChooseFromList(dpi_list, { XK_Home }, "the resolution list"))
            return failed;
        return RefusesTheSize(no_dot_size, "the message that the size gives no dot", "no_dot");
    }

    // "決定" with a size that has characters left over: the message that it
    // is no number, the dialog stays once it is closed, and the box has the
    // keys back, its text as typed selected; mended, the size is what the
    // box then holds.
    int RefusesASizeWithCharactersLeftOverAndKeepsIt(const TMendedSize& size, const std::string& refusal)
    {
        if (const int failed = RefusesTheSize(size.typed, "the message that the size is no number", refusal))
            return failed;
        if (const int failed = WaitUntil(
                zuview_, [&] { return ShowsSelection(x_.Grab(dialog_), size_box_edit); },
                "the size box to have the keys back, its text selected"))
            return failed;
        if (const int failed = WaitForKeys(x_, zuview_, dialog_, output_dialog_name))
            return failed;
        if (const int failed = KeepPicture(x_, dialog_, Artefact("dialog_kept_" + refusal)))
            return failed;
        if (size.least_width > 0) {
            int width = 0;
            const auto as_typed = [&](const QImage& dialog) {
                width = SelectionWidth(dialog, size_box_edit);
                return width >= size.least_width;
            };
            const int shown = WaitForPicture(x_, zuview_, dialog_, as_typed,
                                             "the size box to show the text kept as typed, "
                                                 + std::to_string(size.least_width) + " pixels wide at the least");
            std::printf("the text kept shows %d pixels wide\n", width);
            if (shown)
                return shown;
        }
        x_.TypeKey(XK_End);
        for (int i = 0; i < size.taken_off; ++i)
            x_.TypeKey(XK_BackSpace);
        if (!x_.TypeText(size.then_typed))
            return Fail("the keymap has no spare key to type the size on");
        return 0;
    }

    // The size typed and "決定" clicked: the message `what` shows, its
    // picture kept as "<refusal>_message", and the dialog stays once it is
    // answered, its picture kept as "dialog_refused_<refusal>".
    int RefusesTheSize(const char32_t* typed, const std::string& what, const std::string& refusal)
    {
        if (const int failed = ClickForKeys(x_, zuview_, dialog_, size_box, output_dialog_name))
            return failed;
        x_.TypeKeyWith(XK_Control_L, XK_a);
        if (!x_.TypeText(typed))
            return Fail("the keymap has no spare key to type the size on");
        if (const int failed = ClickAt(x_, zuview_, dialog_, accept_button, output_dialog_name))
            return failed;
        if (const int failed = MessageShownIsAnswered(what, refusal + "_message"))
            return failed;
        if (!x_.FindWindow(TitleIs(Utf8(output_dialog_caption))))
            return Fail("the output dialog closed on the size refused");
        return KeepPicture(x_, dialog_, Artefact("dialog_refused_" + refusal));
    }

    // --- The print toolbar's angle box ---

    // The box's edit: the widest run of white on a row of the print
    // toolbar's picture (the toolbar's other controls hold no white so
    // wide), as high as the white column at its left end; once the toolbar
    // shows it (framed anew by a window manager, the toolbar shows nothing
    // until it has painted itself again).
    int FindTheAngleBox()
    {
        const auto angle_box = [](const QImage& bar) {
            const QRect box = WidestWhiteBox(bar);
            return box.width() >= least_angle_box_width ? std::optional<QRect>(box) : std::nullopt;
        };
        const std::optional<QRect> box = ReadPicture(x_, zuview_, print_bar_, angle_box,
                                                     "the print toolbar to show the angle box", Artefact("angle_bar"));
        if (!box)
            return 1;
        angle_box_ = *box;
        std::printf("angle box: %dx%d at (%d, %d) in the print toolbar\n", angle_box_.width(), angle_box_.height(),
                    angle_box_.x(), angle_box_.y());
        return 0;
    }

    // A click into the angle box at `at`, once the bar has the keys and
    // the program has taken the click (ClickTakenForKeys). Every other
    // click is a few pixels left of `at`: two close together on one pixel
    // are a double click, which the program swallows.
    int ClickInTheAngleBox(QPoint at)
    {
        const QPoint beside(++angle_clicks_ % 2 == 0 ? -double_click_reach : 0, 0);
        return ClickTakenForKeys(x_, zuview_, log_, print_bar_, at + beside, "the angle box");
    }

    // A click into the box, Ctrl+A, which selects its text once the box has
    // the keys, the text typed over it and Enter, which takes the keys on
    // to the sub-command bar: the box is left. The box's picture is kept as
    // "<artefact>".
    int TypeAngle(const std::u32string& typed, const std::string& artefact)
    {
        log_.NewLines();
        if (const int failed = ClickInTheAngleBox(angle_box_.center()))
            return failed;
        x_.TypeKeyWith(XK_Control_L, XK_a);
        if (const int failed = WaitUntil(
                zuview_, [&] { return ShowsSelection(x_.Grab(print_bar_), angle_box_); },
                "the angle box to have the keys, its text selected"))
            return failed;
        if (!x_.TypeText(typed))
            return Fail("the keymap has no spare key to type the angle on");
        SaveArtefact(x_.Grab(print_bar_), Artefact(artefact));
        x_.TypeKey(XK_Return);
        return 0;
    }

    // The frame redrawn for the angle taken, from the box or its list.
    int AngleTaken(const std::string& what)
    {
        const auto angle_redraw = [](const std::string& line) {
            return IsRedraw(line, "hcbPrintAngleExit()") || IsRedraw(line, "hcbPrintAngleClick()");
        };
        if (const int failed = WaitForLogLine(log_, zuview_, angle_redraw, what, job_wait))
            return failed;
        return KeepPicture(x_, window_, Artefact("frame_" + std::to_string(++angles_taken_)));
    }

    // The message that the text is no angle, answered; then the box has the
    // keys back, its text as it was selected.
    int AngleRefused(const std::string& what, const std::string& artefact)
    {
        if (const int failed = MessageShownIsAnswered("the message that " + what + " is no angle", artefact))
            return failed;
        if (const int failed = WaitUntil(
                zuview_, [&] { return ShowsSelection(x_.Grab(print_bar_), angle_box_); },
                "the angle box to have the keys back, its text selected"))
            return failed;
        return WaitForKeys(x_, zuview_, print_bar_, print_bar_name);
    }

    // The text the box holds mended: a click behind it puts the cursor at
    // its end (the main window takes End, the arrows and Home for the view),
    // its last characters taken off, more typed, and Enter.
    int MendAngle(int taken_off, const std::u32string& then_typed)
    {
        log_.NewLines();
        const QPoint behind_the_text(angle_box_.right() - 4, angle_box_.center().y());
        if (const int failed = ClickInTheAngleBox(behind_the_text))
            return failed;
        for (int i = 0; i < taken_off; ++i)
            x_.TypeKey(XK_BackSpace);
        if (!x_.TypeText(then_typed))
            return Fail("the keymap has no spare key to type the angle on");
        x_.TypeKey(XK_Return);
        return 0;
    }

    // The box's list opened with F4 once the box has the keys, and its item
    // `index` of `count` clicked. (A click on the box's arrow close after
    // one on the box would be a double click, which the window swallows.)
    int PickAngle(int index, int count, const std::string& what)
    {
        if (const int failed = ClickInTheAngleBox(angle_box_.center()))
            return failed;
        x_.TypeKey(XK_F4);
        return ClickItemOfTheList(index, count, "the angle history", what);
    }

    // Once the list a box opened shows, its item `index` of `count` clicked,
    // until the list has closed. A click reaches a list whatever a window
    // manager does, where keys typed before the list has taken the keyboard
    // would reach the box instead; the items stand one under another, each
    // a row of the list's height. (The list shows all its items.)
    int ClickItemOfTheList(int index, int count, const std::string& list, const std::string& what)
    {
        // The list is the popup as tall as its items at the least: a tip
        // that the pointer over the box brings shows as a popup too.
        TXConnection::TWindow popup = 0;
        QImage shown;
        const auto list_shown = [&] {
            for (const TXConnection::TWindow each : x_.ShownPopups()) {
                shown = x_.Grab(each);
                popup = each;
                if (shown.height() >= count * least_list_row)
                    return true;
            }
            return false;
        };
        if (const int failed = WaitUntil(zuview_, list_shown, list + " to open"))
            return failed;
        if (const int failed = WaitForDrawnPicture(
                x_, zuview_, popup, [&](const QImage& drawn) { return !(list_ = drawn).isNull(); },
                list + " to draw itself", Artefact("list_for_" + std::to_string(index))))
            return failed;
        const QPoint item(shown.width() / 2, shown.height() * (2 * index + 1) / (2 * count));
        if (const int failed = ClickAt(x_, zuview_, popup, item, list))
            return failed;
        const auto closed = [&] {
            const std::vector<TXConnection::TWindow> popups = x_.ShownPopups();
            return std::find(popups.begin(), popups.end(), popup) == popups.end();
        };
        return WaitUntil(zuview_, closed, list + " to close on " + what);
    }

    // --- The print toolbar's scale box and the free scale ---

    // The free scale's dialog, opened as a user with the keys would: a
    // click into the angle box, Shift+Tab back to the scale box (leaving
    // the angle box takes the angle it shows, the one in force), F4 for
    // its list, and its last item, "任意倍率", clicked. The dialog
    // once it has the keys; nothing, the failure told, when it does not
    // show.
    std::optional<TXConnection::TWindow> FreeScaleOpens()
    {
        if (ClickInTheAngleBox(angle_box_.center()) != 0)
            return std::nullopt;
        x_.TypeKeyWith(XK_Shift_L, XK_Tab);
        x_.TypeKey(XK_F4);
        if (ClickItemOfTheList(free_scale_item, scale_items, "the scale list", "任意倍率") != 0)
            return std::nullopt;
        const std::optional<TXConnection::TFound> dialog
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(free_scale_caption)), "the free scale's dialog");
        if (!dialog || WaitForKeys(x_, zuview_, dialog->window, "the free scale's dialog") != 0)
            return std::nullopt;
        return dialog->window;
    }

    // "abc" typed over the free scale's percentage, and the dialog
    // cancelled, by a click on "取消" or by Esc: it goes without a word.
    int FreeScaleCancelledQuietly(bool escape, const std::string& artefact)
    {
        const std::optional<TXConnection::TWindow> dialog = FreeScaleOpens();
        if (!dialog)
            return 1;
        if (!x_.TypeText(U"abc"))
            return Fail("the keymap has no spare key to type on");
        if (const int failed = KeepPicture(x_, *dialog, Artefact(artefact)))
            return failed;
        if (escape)
            x_.TypeKey(XK_Escape);
        else if (const int failed = ClickAt(x_, zuview_, *dialog, free_scale_cancel, "the free scale's dialog"))
            return failed;
        return GoesWithoutAWord(TitleIs(Utf8(free_scale_caption)), "the free scale's dialog");
    }

    // "abc" typed and "決定" clicked: the message that it is no number, told
    // once; the dialog stays, its editor's text selected, and "50" typed
    // over it and Enter take 50 %, which the scale box then shows: the
    // toolbar left of the angle box shows the text of the scale list's item
    // for 50 %, as the list showed it when it opened for the free scale.
    int FreeScaleRefusedOnceThenTaken()
    {
        const std::optional<TXConnection::TWindow> dialog = FreeScaleOpens();
        if (!dialog)
            return 1;
        const TInk fifty_percent = ItemText(list_, fifty_percent_item, scale_items);
        if (!x_.TypeText(U"abc"))
            return Fail("the keymap has no spare key to type on");
        if (const int failed = ClickAt(x_, zuview_, *dialog, free_scale_accept, "the free scale's dialog"))
            return failed;
        if (const int failed = MessageShownIsAnswered("the message that abc is no number", "free_scale_refused"))
            return failed;
        if (!x_.FindWindow(TitleIs(Utf8(free_scale_caption))))
            return Fail("the free scale's dialog closed on abc");
        if (const int failed = WaitUntil(
                zuview_, [&] { return ShowsSelection(x_.Grab(*dialog), free_scale_editor); },
                "the free scale's editor to have the keys back, its text selected"))
            return failed;
        if (const int failed = WaitForKeys(x_, zuview_, *dialog, "the free scale's dialog"))
            return failed;
        if (!x_.TypeText(U"50"))
            return Fail("the keymap has no spare key to type on");
        x_.TypeKey(XK_Return);
        if (const int failed = GoesWithoutAWord(TitleIs(Utf8(free_scale_caption)), "the free scale's dialog"))
            return failed;
        ParkPointer(x_);
        return WaitForDrawnPicture(
            x_, zuview_, print_bar_,
            [&](const QImage& bar) { return ShowsText(LeftOfTheAngleBox(bar), fifty_percent); },
            "the scale box to show 50 %, its list's item for it", Artefact("free_scale_taken"));
    }

    // The print toolbar's picture up to the angle box's frame: its buttons,
    // the scale box and the angle's label.
    QImage LeftOfTheAngleBox(const QImage& bar) const
    {
        return bar.copy(0, 0, std::max(angle_box_.left() - angle_box_frame, 1), bar.height());
    }

    // The output dialog again, by "ファイル設定", the first caption right of
    // the angle box's arrow: `typed` into its size box and "取消" clicked,
    // it goes without a word, and keeps nothing of the text (the size
    // history the program writes as it ends tells).
    int OutputDialogCancelledQuietly(const char32_t* typed, const std::string& artefact)
    {
        ParkPointer(x_);
        const auto settings_caption = [&](const QImage& bar) -> std::optional<QPoint> {
            const std::vector<QPoint> captions = CaptionCentres(bar);
            const auto settings = std::find_if(captions.begin(), captions.end(), [&](QPoint caption) {
                return caption.x() > angle_box_.right() + angle_box_arrow;
            });
            return settings == captions.end() ? std::nullopt : std::optional<QPoint>(*settings);
        };
        const std::optional<QPoint> settings = ReadPicture(x_, zuview_, print_bar_, settings_caption,
                                                           "the print toolbar to show a caption right of the angle box");
        if (!settings)
            return 1;
        if (const int failed = ClickAt(x_, zuview_, print_bar_, *settings, print_bar_name))
            return failed;
        const std::optional<TXConnection::TFound> dialog
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(output_dialog_caption)), "the output dialog again");
        if (!dialog)
            return 1;
        if (const int failed = ClickForKeys(x_, zuview_, dialog->window, size_box, output_dialog_name))
            return failed;
        x_.TypeKeyWith(XK_Control_L, XK_a);
        if (!x_.TypeText(typed))
            return Fail("the keymap has no spare key to type the size on");
        if (const int failed = KeepPicture(x_, dialog->window, Artefact(artefact)))
            return failed;
        if (const int failed = ClickAt(x_, zuview_, dialog->window, cancel_button, output_dialog_name))
            return failed;
        return GoesWithoutAWord(TitleIs(Utf8(output_dialog_caption)), "the output dialog");
    }

    // Until the window that `matches` has gone, no message showing
    // meanwhile, nor once the program has taken the input given after.
    int GoesWithoutAWord(const std::function<bool(const std::string&)>& matches, const std::string& what)
    {
        bool told = false;
        const auto gone = [&] {
            told = told || x_.FindWindow(TitleIs(message_caption)).has_value();
            return !x_.FindWindow(matches);
        };
        if (const int failed = WaitUntil(zuview_, gone, what + " to go"))
            return failed;
        return NoMessageOnceTheNextInputIsTaken(told, "as " + what + " went");
    }

    // What the program is to tell shows before it takes the input given
    // after: the keys given to the angle box, no message shows (`told`: one
    // showed before).
    int NoMessageOnceTheNextInputIsTaken(bool told, const std::string& when)
    {
        const int keys = ClickInTheAngleBox(angle_box_.center());
        if (told || x_.FindWindow(TitleIs(message_caption)))
            return Fail("a message showed " + when);
        return keys;
    }

    int ImageShowsTheSquare()
    {
        QImage image;
        if (!image.load(QString::fromStdString(output_file_.string())))
            return Fail("QImage cannot read " + output_file_.string());
        if (const int failed = SaveArtefact(image, Artefact("image")))
            return failed;
        std::printf("image: %d x %d pixels\n", image.width(), image.height());
        if (image.width() != expected_width || image.height() != expected_height)
            return Fail("the image is not " + std::to_string(expected_width) + " x "
                        + std::to_string(expected_height) + " pixels");
        return RunInTurn({ [&] { return ExpectLines(image); }, [&] { return ExpectBlank(image); },
                           [&] { return ExpectText(image); } });
    }

    // The progress dialog's picture changes while the image is drawn; the
    // main window meanwhile takes neither a close nor a click on the job
    // button. The program is held while the close and the click are given,
    // so that it takes them while it draws, however fast it draws.
    int ProgressShowsWhileTheMainWindowWaits()
    {
        if (const int failed = FindTheProgressDialog())
            return failed;
        int filled = 0;
        if (const int failed = HoldWhenTheElementBarFills(filled, "drawing", "the element bar to fill in part"))
            return failed;
        log_.NewLines();
        x_.RequestClose(window_);
        if (const int failed = ClickAt(x_, zuview_, print_bar_, job_button_, print_bar_name))
            return failed;
        ParkPointer(x_);
        zuview_.Resume();
        return HoldWhenTheElementBarFills(filled, "drawn_further", "the element bar to fill further");
    }

    // The progress dialog once it shows, kept as `progress_`.
    int FindTheProgressDialog()
    {
        const std::optional<TXConnection::TFound> progress
            = WaitForWindow(x_, zuview_, TitleIs(Utf8(progress_caption)), "the progress dialog");
        if (!progress)
            return 1;
        progress_ = progress->window;
        return 0;
    }

    // The message that the output stopped, its picture kept, answered with
    // Enter until it has gone; the program's log lines since the job began
    // in `lines`, which tell that the dialog took one abort.
    int TheStopIsToldAndAnswered(std::vector<std::string>& lines, const std::string& artefact = "stopped_message")
    {
        return MessageShownIsAnswered("the message that the output was stopped", artefact, [&] {
            lines = log_.NewLines();
            if (std::count(lines.begin(), lines.end(), "fmPrintAbortCancel()") != 1)
                return Fail("the progress dialog took no abort");
            return 0;
        });
    }

    // The program's message once it shows, its picture kept, `while_shown`
    // done, then answered with Enter until it has gone.
    int MessageShownIsAnswered(const std::string& what, const std::string& artefact,
                               const std::function<int()>& while_shown = [] { return 0; })
    {
        const auto is_message = TitleIs(message_caption);
        const std::optional<TXConnection::TWindow> message = MessageShown(is_message, what, artefact);
        if (!message)
            return 1;
        if (const int failed = while_shown())
            return failed;
        return AnswerMessage(*message, is_message);
    }

    // The window of the message whose title matches once it shows, its
    // picture kept as the artefact; nothing when it did not show or could
    // not be pictured (the failure said).
    std::optional<TXConnection::TWindow> MessageShown(const std::function<bool(const std::string&)>& matches,
                                                      const std::string& what, const std::string& artefact)
    {
        const std::optional<TXConnection::TFound> message = WaitForWindow(x_, zuview_, matches, what);
        if (!message || KeepPicture(x_, message->window, Artefact(artefact)) != 0)
            return std::nullopt;
        return message->window;
    }

    // Enter on the message, until it has gone.
    int AnswerMessage(TXConnection::TWindow message, const std::function<bool(const std::string&)>& matches)
    {
        x_.Activate(message);
        x_.TypeKey(XK_Return);
        return WaitWhileShown(x_, zuview_, matches, "the message", job_wait);
    }

    // Esc, given while the program is held in its drawing, stops the
    // drawing; the file is written with what was drawn, and the message
    // tells so.
    int EscapeStopsTheDrawing()
    {
        if (const int failed = GiveKeysToProgress())
            return failed;
        x_.TypeKey(XK_Escape);
        zuview_.Resume();
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines))
            return failed;
        if (std::count(lines.begin(), lines.end(), "OutputImage()") != 0)
            return Fail("the output job started again while it ran");
        if (!std::filesystem::exists(output_file_))
            return Fail("the stopped output wrote no " + output_file_.string());
        if (!WaitForWindow(x_, zuview_, TitleIs(caption_), "the main window with its caption from before the job"))
            return 1;
        return 0;
    }

    // Pictures of the progress dialog while it shows, a stage a change of
    // its state label; `at_picture` is asked at each picture whether to
    // stop filming. The film's pictures are kept: each state, and the
    // counts it ended on. With `running` given, the program is held while
    // each picture is taken and runs that long on a processor between
    // pictures (TChild::RunFor), so that a test held up by a busy machine
    // misses no stage the program spends longer than that in, and the job
    // goes on between any two pictures however long a busy machine makes
    // them, or keeps the program from a processor (FilmHeld).
    int FilmTheProgress(std::vector<TStage>& stages, const std::function<bool()>& at_picture = {},
                        std::optional<std::chrono::milliseconds> running = std::nullopt)
    {
        if (const int failed = FindTheProgressDialog())
            return failed;
        const int failed = running ? FilmHeld(stages, at_picture, *running)
                                   : WaitUntil(
                                       zuview_, [&] { return TakePicture(stages, at_picture); },
                                       "the progress dialog to go", job_wait, film_step);
        for (std::size_t i = 0; i < stages.size(); ++i) {
            SaveArtefact(stages[i].state, Artefact("state_" + std::to_string(i)));
            SaveArtefact(stages[i].elements.back(), Artefact("elements_" + std::to_string(i)));
            SaveArtefact(stages[i].pages.back(), Artefact("pages_" + std::to_string(i)));
            std::printf("stage %zu: %zu pictures of the element count, %zu of the page count\n", i,
                        stages[i].elements.size(), stages[i].pages.size());
        }
        return failed;
    }

    // The film of a program held while each picture is taken. The job goes
    // on only between pictures, so the time allowed is the time the program
    // was let go on; the clock bounds the film too (held_film_clock), so
    // that a program that hangs is told before CTest ends the test.
    int FilmHeld(std::vector<TStage>& stages, const std::function<bool()>& at_picture,
                 std::chrono::milliseconds running)
    {
        const auto filmed = [&] {
            if (!zuview_.Pause())
                return true;
            const bool done = TakePicture(stages, at_picture);
            if (done)
                zuview_.Resume();
            return done;
        };
        const TSteppedWait ended
            = ::WaitUntilStepped(filmed, [&] { zuview_.RunFor(running); }, running, job_wait, held_film_clock);
        if (ended == TSteppedWait::Held)
            return 0;
        zuview_.Resume();
        const std::string steps = std::to_string(WaitBound(job_wait) / running) + " steps of "
            + std::to_string(running.count()) + " ms on a processor";
        return Fail("the time allowed ended while the test waited for the progress dialog to go, the job let run "
                    + (ended == TSteppedWait::StepsSpent
                           ? "all its " + steps
                           : "for " + std::to_string(WaitBound(held_film_clock).count() / 1000)
                               + " s of the clock, short of its " + steps));
    }

    // One picture of the film; whether the film ends: the dialog has gone,
    // or `at_picture` says so.
    bool TakePicture(std::vector<TStage>& stages, const std::function<bool()>& at_picture)
    {
        const QImage picture = x_.Grab(progress_);
        if (picture.isNull() || !x_.FindWindow(TitleIs(Utf8(progress_caption))))
            return true;
        const QImage state = picture.copy(state_label);
        if (stages.empty() || stages.back().state != state) {
            stages.emplace_back();
            stages.back().state = state;
        }
        TStage& stage = stages.back();
        if (NoteChange(stage.elements, picture.copy(elements_label)))
            stage.element_changes.push_back(stage.shots);
        if (NoteChange(stage.pages, picture.copy(page_label)))
            stage.page_changes.push_back(stage.shots);
        ++stage.shots;
        return at_picture && at_picture();
    }

    // The dialog tells the stages of the job as they come: it shows its
    // state (making the image white, drawing, writing: most of the time of
    // a gigabyte's image) and its counts move between the first stage after
    // the start and the last, from nothing drawn of page 0 to the whole of
    // page 1; all the while the dialog is painted anew.
    int TheDialogTellsTheStagesAndTheCountsMove()
    {
        std::vector<TStage> stages;
        if (const int failed = FilmTheProgress(stages, {}, program_runs_between_pictures))
            return failed;
        if (stages.size() < 3)
            return Fail("the state label showed " + std::to_string(stages.size()) + " states, not its stages");
        const TStage& early = stages[1];
        const TStage& late = stages.back();
        if (early.elements.front() == late.elements.back() || early.pages.front() == late.pages.back())
            return Fail("the counts did not move between the first stage and the last");
        return TheOutputEndsWithItsFile();
    }

    // The job's end is logged, and its file is there.
    int TheOutputEndsWithItsFile()
    {
        const auto end_logged = [](const std::string& line) { return line == "</==== OUTPUT! ====>"; };
        if (const int failed = WaitForLogLine(log_, zuview_, end_logged, "the end of the output", job_wait))
            return failed;
        if (!std::filesystem::exists(output_file_))
            return Fail("the output wrote no " + output_file_.string());
        return 0;
    }

    // The counts come with each stage the state label tells: no stage shows
    // two page counts, and from the stage that shows the page done (the
    // file begun) the element count does not change either (TStage: but
    // for a picture in between at a stage's ends). The page count moves
    // twice: to its total once the elements are counted ("0 / 0" to
    // "0 / 1"), then to the page done once it is drawn. A film whose last
    // picture came before the second, the rest of the job run between two
    // pictures on a busy machine, saw no stage after the page was done.
    int TheCountsShowWithEachStage()
    {
        std::vector<TStage> stages;
        if (const int failed = FilmTheProgress(stages))
            return failed;
        std::vector<QImage> page_counts;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            if (stages[i].PagesChangedWithin())
                return Fail("the page count changed within stage " + std::to_string(i) + ", not with its state");
            for (const QImage& count : stages[i].pages)
                NoteChange(page_counts, count);
        }
        if (page_counts.size() < 2)
            return Fail("the page count never moved");
        // The stages after the first that showed the page done (the last
        // stage shows it at least).
        auto after_done = stages.end();
        if (page_counts.size() < 3) {
            std::printf("the film ended before the page count showed the page done\n");
        } else {
            const auto shows_done = [&](const TStage& stage) { return stage.pages.back() == page_counts.back(); };
            after_done = std::next(std::find_if(stages.begin(), stages.end(), shows_done));
        }
        for (auto stage = after_done; stage != stages.end(); ++stage) {
            if (stage->ElementsChangedWithin())
                return Fail("the element count changed in stage " + std::to_string(stage - stages.begin())
                            + ", after the page was done");
        }
        return TheOutputEndsWithItsFile();
    }

    // Esc at the dialog's first picture once the save dialog has gone,
    // given while the program is held there (preparing, counting or making
    // the image white; a later picture may come only once a fast build is
    // drawing): the program takes it at its next run of the events, before
    // its drawing begins; no file is written, and the user is told that the
    // output stopped.
    int EscapeBeforeTheDrawingWritesNothing() { return EscapeBeforeTheDrawing(1); }

    // Over the file that is there, the question whether to replace it
    // answered yes, Esc as soon as the dialog shows again: the job takes it
    // at its next run of the events, and nothing is written; the file stays
    // as it was, with no temporary file beside it.
    int EscapeAtOnceKeepsTheOldFile()
    {
        if (const int failed = AnswerTheQuestionToReplace())
            return failed;
        if (const int failed = EscapeBeforeTheDrawing(1))
            return failed;
        return TheOldFileStaysAlone();
    }

    // Over the file that is there, the question whether to replace it
    // answered yes, Esc once the drawing has ended and the file is being
    // written (the job's view ended in the log), the program held
    // meanwhile: the writing stops, the message says so, and the file stays
    // as it was, with no temporary file left beside it.
    int EscapeWhileWritingKeepsTheOldFile()
    {
        if (const int failed = AnswerTheQuestionToReplace())
            return failed;
        if (const int failed = FindTheProgressDialog())
            return failed;
        const auto drawn = [](const std::string& line) { return line == "</==== OUTPUT! ====>"; };
        if (const int failed = WaitForLogLine(log_, zuview_, drawn, "the end of the drawing", job_wait))
            return failed;
        if (const int failed = HoldWithTheKeysOnTheProgress())
            return failed;
        SaveArtefact(x_.Grab(progress_), Artefact("held_writing"));
        x_.TypeKey(XK_Escape);
        zuview_.Resume();
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines))
            return failed;
        return TheOldFileStaysAlone();
    }

    // Esc once the film has shown `stages_before` stages, the program held
    // meanwhile so that its next run of the events takes it wherever it is.
    int EscapeBeforeTheDrawing(std::size_t stages_before)
    {
        std::vector<TStage> stages;
        bool held = false;
        int failed_to_hold = 0;
        const int filmed = FilmTheProgress(stages, [&] {
            if (held || stages.size() < stages_before)
                return false;
            failed_to_hold = HoldWithTheKeysOnTheProgress();
            held = failed_to_hold == 0;
            if (held) {
                SaveArtefact(x_.Grab(progress_), Artefact("held"));
                x_.TypeKey(XK_Escape);
                zuview_.Resume();
            }
            return failed_to_hold != 0;
        });
        if (failed_to_hold)
            return failed_to_hold;
        if (filmed)
            return filmed;
        if (!held)
            return Fail("the job showed no stage to stop in");
        std::vector<std::string> lines;
        if (const int failed = TheStopIsToldAndAnswered(lines))
            return failed;
        // A job's drawing says "printer!" as it begins.
        if (std::count(lines.begin(), lines.end(), "printer!") != 0)
            return Fail("the drawing began although Esc was given before it");
        if (!had_old_file_ && std::filesystem::exists(output_file_))
            return Fail("the output stopped before its drawing wrote " + output_file_.string());
        return 0;
    }

    // Over the file that is there (the question whether to replace it
    // answered yes), under a file-size limit below the file's size or on a
    // file system without room for it: the program says it cannot write the
    // file, which stays as it was, with no temporary file left beside it.
    // A file refused before its work (`refusal` the log's words for it) is
    // never counted: the job's view is never set up.
    // `refusal`: what the log says of it; `before_the_work`: the file is
    // refused before the job's work begins, not as it is written.
    int ALimitIsToldAndTheOldFileStays(const char* refusal, bool before_the_work)
    {
        if (const int failed = AnswerTheQuestionToReplace())
            return failed;
        const auto is_error = TitleIs(Utf8(error_caption));
        const std::optional<TXConnection::TWindow> error
            = MessageShown(is_error, "the message that the file cannot be written", "cannot_write");
        if (!error)
            return 1;
        if (refusal) {
            const std::vector<std::string> lines = log_.NewLines();
            const auto says = [&](const char* words) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(words) != std::string::npos; });
            };
            if (!says(refusal))
                return Fail(std::string("the log does not say \"") + refusal + "\"");
            if (before_the_work && says(job_view_begun))
                return Fail("the job began its work before it refused the file");
        }
        if (const int failed = TheOldFileStaysAlone())
            return failed;
        return AnswerTheRefusal(*error);
    }

    // The file that is there before the job.
    int PutAnOldFile()
    {
        had_old_file_ = true;
        return WriteWholeFile(Seen(output_file_), std::string_view("old")) == TSaveStatus::Saved
            ? 0
            : Fail("could not write " + output_file_.string());
    }

    // From now on the test sees the program's files as the program does,
    // through its root: the program may have mounted a file system of its
    // own.
    void SeeFilesAsTheProgram() { program_root_ = "/proc/" + std::to_string(zuview_.Pid()) + "/root"; }

    // The job started, the question whether to replace the file that is
    // there answered yes.
    int AnswerTheQuestionToReplace()
    {
        if (const int failed = JobButtonStartsTheJob())
            return failed;
        const auto is_question = [](const std::string& title) { return title == message_caption; };
        const std::optional<TXConnection::TFound> question
            = WaitForWindow(x_, zuview_, is_question, "the question whether to replace the file");
        if (!question)
            return 1;
        x_.Activate(question->window);
        x_.TypeKey(XK_y);
        // Until it has gone, the dialog behind it takes no keys.
        return WaitWhileShown(x_, zuview_, is_question, "the question", window_wait);
    }

    // The file that was there as it was, and no temporary file beside it
    // once the program has dropped it (behind the job, on the thread that
    // wrote it, as soon as the disk lets that thread go).
    int TheOldFileStaysAlone() const
    {
        const std::filesystem::path file = Seen(output_file_);
        if (ReadFileBytes(file) != "old")
            return Fail("the file that was there changed: " + output_file_.string());
        const std::string temporary_start = file.filename().string() + ".";
        std::string temporary;
        const auto no_temporary = [&] {
            temporary.clear();
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
                if (entry.path().filename().string().starts_with(temporary_start))
                    temporary = entry.path().string();
            }
            return temporary.empty();
        };
        if (!WaitUntil(no_temporary, window_wait))
            return Fail("a temporary file was left: " + temporary);
        return 0;
    }

    // The job started on a name that is no regular file (`refusal` the
    // log's name for it): no question whether to replace it, the message
    // that the file cannot be written at once, the log telling the refusal
    // and no count or drawing begun; once it is answered the main window
    // is as before the job, and the name is as it was.
    int ANameItCannotWriteIsRefusedAtOnce(const std::string& refusal, const std::string& artefact)
    {
        const std::optional<TNode> before = NodeAt(output_file_);
        if (const int failed = JobButtonStartsTheJob())
            return failed;
        const auto is_error = TitleIs(Utf8(error_caption));
        bool asked = false;
        const auto told = [&] {
            asked = asked || x_.FindWindow(TitleIs(message_caption));
            return x_.FindWindow(is_error).has_value();
        };
        if (const int failed = WaitUntil(zuview_, told, "the message that the file cannot be written", job_wait,
                                         film_step))
            return failed;
        if (asked)
            return Fail("a question came before the refusal");
        const std::optional<TXConnection::TWindow> error
            = MessageShown(is_error, "the message that the file cannot be written", artefact);
        if (!error)
            return 1;
        const std::vector<std::string> lines = log_.NewLines();
        const std::string refusal_line = "<==== cannot replace the file: " + refusal + " ====>";
        if (std::count(lines.begin(), lines.end(), refusal_line) != 1)
            return Fail("the log does not say \"" + refusal_line + "\"");
        if (std::count(lines.begin(), lines.end(), job_view_begun) != 0)
            return Fail("the job began its work before it refused the name");
        if (const int failed = AnswerTheRefusal(*error))
            return failed;
        if (NodeAt(output_file_) != before)
            return Fail("the name refused changed: " + output_file_.string());
        return 0;
    }

    // The output goes to the file from now on.
    void OutputTo(const std::filesystem::path& file) { output_file_ = file; }

    // Over the file that is there (the question whether to replace it
    // answered yes), the signal once the drawing has ended and the new
    // file, with bytes in it, is being written: the program held meanwhile,
    // its folder shows the old file and, for a file `named` from the start,
    // its temporary name, else nothing new. The program ends by the signal,
    // the old file as it was and the folder as before the job.
    int ASignalWhileWritingLeavesTheOldFileAlone(int signal, bool named)
    {
        const std::vector<std::string> names = FolderNames();
        if (const int failed = HoldWhileTheNewFileIsWritten())
            return failed;
        const std::vector<std::string> held = FolderNames();
        std::printf("the folder while the file is written: %zu names, %zu before\n", held.size(), names.size());
        const std::string temporary_start = output_file_.filename().string() + ".";
        const bool temporary_named = held.size() == names.size() + 1
            && std::any_of(held.begin(), held.end(), [&](const std::string& name) {
                   return name.starts_with(temporary_start);
               });
        if (named ? !temporary_named : held != names)
            return Fail(named ? "no temporary name while the file is written"
                              : "a name beside the old file while the new one is written");
        kill(zuview_.Pid(), signal);
        zuview_.Resume();
        std::optional<int> status;
        const auto ended = [&] {
            status = zuview_.WaitStatus();
            return status.has_value();
        };
        if (!::WaitUntil(ended, exit_wait, poll_step))
            return Fail("zuview did not end by the signal");
        ended_ = true;
        std::printf("zuview ended: %s\n", DescribeStatus(*status).c_str());
        if (!WIFSIGNALED(*status) || WTERMSIG(*status) != signal)
            return Fail("zuview did not end by the signal: " + DescribeStatus(*status));
        if (ReadFileBytes(output_file_) != "old")
            return Fail("the file that was there changed: " + output_file_.string());
        if (FolderNames() != names)
            return Fail("the folder is not as it was before the job");
        return 0;
    }

    // Over the file that is there (the question whether to replace it
    // answered yes), the file made a FIFO while the new one is written,
    // the program held meanwhile: the new file is not put in its place, the
    // message that the file cannot be written shows, the log naming what
    // the name became, and the FIFO is left as it is, nothing beside it.
    int ATargetMadeAFifoWhileItIsWrittenIsLeftAndTold()
    {
        const std::vector<std::string> names = FolderNames();
        if (const int failed = HoldWhileTheNewFileIsWritten())
            return failed;
        std::filesystem::remove(output_file_);
        const bool made = MakeFifo(output_file_);
        zuview_.Resume();
        if (!made)
            return Fail("could not make the FIFO");
        const auto is_error = TitleIs(Utf8(error_caption));
        const std::optional<TXConnection::TWindow> error
            = MessageShown(is_error, "the message that the file cannot be written", "swapped");
        if (!error)
            return 1;
        const std::vector<std::string> lines = log_.NewLines();
        if (std::count(lines.begin(), lines.end(), written_into_a_fifo) != 1)
            return Fail(std::string("the log does not say \"") + written_into_a_fifo + "\"");
        if (const int failed = AnswerTheRefusal(*error))
            return failed;
        const std::optional<TNode> left = NodeAt(output_file_);
        if (!left || left->kind != S_IFIFO)
            return Fail("the FIFO was changed: " + output_file_.string());
        // The drop of the new file, behind the job, is waited for.
        if (const int failed = WaitUntil(zuview_, [&] { return FolderNames() == names; }, "the new file to be dropped"))
            return failed;
        return 0;
    }

    int Close() { return ended_ ? 0 : CloseAndExpectCleanEnd(x_, zuview_, window_); }

private:
    struct TBitmapHeader {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t bits = 0;
    };

    // BITMAPFILEHEADER (14 bytes), then BITMAPINFOHEADER: width at 18,
    // height at 22, bits per pixel at 28; nothing for a file that is no
    // BMP.
    std::optional<TBitmapHeader> ReadBitmapHeader() const
    {
        const std::string bytes = ReadFileBytes(output_file_);
        if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0)
            return std::nullopt;
        const auto little = [&](std::size_t at, int size) {
            std::uint32_t value = 0;
            for (int i = size - 1; i >= 0; --i)
                value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
            return value;
        };
        const TBitmapHeader header { little(18, 4), little(22, 4), little(28, 2) };
        std::printf("bitmap: %u x %u, %u bits per pixel\n", header.width, header.height, header.bits);
        return header;
    }

    std::string Artefact(const std::string& what) const { return run_.artefacts + what + ".png"; }

    // A name's node as lstat gives it: its kind and its number, a device's
    // numbers, a link's text. Nothing when there is no such name.
    struct TNode {
        unsigned kind = 0;
        ino_t number = 0;
        dev_t device = 0;
        std::string link;
        bool operator==(const TNode&) const = default;
    };
    static std::optional<TNode> NodeAt(const std::filesystem::path& path)
    {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0)
            return std::nullopt;
        std::error_code no_link;
        return TNode { status.st_mode & S_IFMT, status.st_ino, status.st_rdev,
                       S_ISLNK(status.st_mode) ? std::filesystem::read_symlink(path, no_link).string() : "" };
    }

    // The names in the output's folder, sorted.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(output_file_.parent_path(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The message that the file cannot be written answered, until the job's
    // dialog has gone and the main window shows its caption again: the main
    // window takes no close before.
    int AnswerTheRefusal(TXConnection::TWindow error)
    {
        const auto is_progress = TitleIs(Utf8(progress_caption));
        return RunInTurn({
            [&] { return AnswerMessage(error, TitleIs(Utf8(error_caption))); },
            [&] { return WaitWhileShown(x_, zuview_, is_progress, "the progress dialog", job_wait); },
            [&] { return WaitForWindow(x_, zuview_, TitleIs(caption_), "the main window's caption") ? 0 : 1; },
        });
    }

    // Over the file that is there (the question whether to replace it
    // answered yes), the program held once the drawing has ended and the
    // new file, with bytes in it, is being written.
    int HoldWhileTheNewFileIsWritten()
    {
        if (const int failed = AnswerTheQuestionToReplace())
            return failed;
        const auto drawn = [](const std::string& line) { return line == "</==== OUTPUT! ====>"; };
        if (const int failed = WaitForLogLine(log_, zuview_, drawn, "the end of the drawing", job_wait))
            return failed;
        if (const int failed = WaitUntil(zuview_, [&] { return WritingTheNewFile(); }, "the new file's first bytes",
                                         job_wait, log_poll))
            return failed;
        if (!zuview_.Pause())
            return Fail("the program ended before it could be held");
        if (!WritingTheNewFile())
            return Fail("the file was written before the program could be held");
        return 0;
    }

    // Whether the program has a file of the output's folder open, other
    // than the old file, with bytes in it: the new file, with a name or
    // without one (which the system shows as "#<number> (deleted)").
    bool WritingTheNewFile() const
    {
        const std::filesystem::path descriptors = "/proc/" + std::to_string(zuview_.Pid()) + "/fd";
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::canonical(output_file_.parent_path(), error);
        for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
            std::error_code unreadable;
            const std::filesystem::path open_file = std::filesystem::read_symlink(entry.path(), unreadable);
            struct stat status {};
            if (!unreadable && open_file.parent_path() == folder && open_file.filename() != output_file_.filename()
                && stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
                return true;
        }
        return false;
    }

    // The path as the program sees it.
    std::filesystem::path Seen(const std::filesystem::path& path) const
    {
        return program_root_.empty() ? path : program_root_ / path.relative_path();
    }

    // The captions of a floating bar once it shows `wanted` or more (it
    // may not be painted yet), or what it shows when the time is up; its
    // last picture is kept.
    std::vector<QPoint> WaitForCaptions(TXConnection::TWindow bar, std::size_t wanted, const std::string& artefact)
    {
        std::vector<QPoint> captions;
        const auto shown = [&](const QImage& picture) {
            captions = CaptionCentres(picture);
            return captions.size() >= wanted;
        };
        // The callers tell what the bar falls short of. A part of the bar
        // not drawn yet would be taken for a caption.
        static_cast<void>(WaitForDrawnPicture(x_, zuview_, bar, shown,
                                              "the bar to show " + std::to_string(wanted) + " captions", artefact));
        return captions;
    }

    // The keyboard's focus on the progress dialog, given by the X server
    // itself: also while the program is held, the keys then typed go to the
    // dialog.
    int GiveKeysToProgress()
    {
        x_.Activate(progress_);
        return WaitUntil(
            zuview_, [&] { return x_.FocusWindow() == progress_; }, "the progress dialog to take the keys",
            window_wait);
    }

    // Holds the program (TChild::Pause) where the progress dialog shows
    // last, the keys on the dialog.
    int HoldWithTheKeysOnTheProgress()
    {
        if (!zuview_.Pause())
            return Fail("the program ended before it could be held");
        return GiveKeysToProgress();
    }

    // Until the progress dialog's element bar is filled further than
    // `filled` and not whole, which `filled` then takes, and there holds
    // the program (TChild::Pause); the bar's picture is kept as
    // "progress_<picture>".
    int HoldWhenTheElementBarFills(int& filled, const std::string& picture_name, const std::string& what)
    {
        int now = 0;
        const auto fills = [&] {
            now = ElementBarFill(x_.Grab(progress_));
            return now > filled && now < element_bar.width() - 4;
        };
        if (const int failed = WaitUntil(zuview_, fills, what, job_wait, film_step))
            return failed;
        if (!zuview_.Pause())
            return Fail("the program ended before it could be held");
        // Held, the dialog shows what it last painted.
        const QImage held = x_.Grab(progress_);
        SaveArtefact(held, Artefact("progress_" + picture_name));
        now = ElementBarFill(held);
        if (now <= filled || now >= element_bar.width() - 4)
            return Fail(what + ": the bar held shows " + std::to_string(now) + " pixels");
        filled = now;
        return 0;
    }

    // A click opens the list, in the dialog; the keys move in it and Enter
    // takes the item.
    int ChooseFromList(QPoint list, const std::vector<unsigned long>& keys, const std::string& what)
    {
        if (const int failed = ClickAt(x_, zuview_, dialog_, list, output_dialog_name))
            return failed;
        if (const int failed = WaitForPopups(true, what + " to open"))
            return failed;
        for (const unsigned long key : keys)
            x_.TypeKey(key);
        x_.TypeKey(XK_Return);
        return WaitForPopups(false, what + " to close");
    }

    int WaitForPopups(bool shown, const std::string& what)
    {
        return smoke::WaitForPopups(x_, zuview_, shown, what);
    }

    // Points along the four sides and the diagonal, away from the corners.
    static int ExpectLines(const QImage& image)
    {
        std::vector<std::pair<std::string, TBPoint>> points;
        for (const double along : { -35.0, -10.0, 20.0, 40.0 }) {
            points.emplace_back("the bottom side", TBPoint(along, -half));
            points.emplace_back("the top side", TBPoint(along, half));
            points.emplace_back("the left side", TBPoint(-half, along));
            points.emplace_back("the right side", TBPoint(half, along));
            points.emplace_back("the diagonal", TBPoint(along, along));
        }
        for (const auto& [what, point] : points) {
            const QPoint pixel = PixelOf(image, point.GetX(), point.GetY());
            if (InkAround(image, pixel, tolerance) == 0)
                return Fail("no ink of " + what + " near pixel (" + std::to_string(pixel.x()) + ", "
                            + std::to_string(pixel.y()) + ")");
        }
        return 0;
    }

    // Inside the square away from its lines and the text, outside it, and
    // the image's corners.
    static int ExpectBlank(const QImage& image)
    {
        const TBPoint blanks[] = { TBPoint(25, -25), TBPoint(-25, -5), TBPoint(25, 35), TBPoint(-65, 0),
                                   TBPoint(65, 0),   TBPoint(0, 56),   TBPoint(0, -56) };
        for (const TBPoint& point : blanks) {
            const QPoint pixel = PixelOf(image, point.GetX(), point.GetY());
            if (InkAround(image, pixel, 3 * tolerance) != 0)
                return Fail("ink near pixel (" + std::to_string(pixel.x()) + ", " + std::to_string(pixel.y())
                            + "), where nothing is drawn");
        }
        for (const QPoint corner : { QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                     QPoint(image.width() - 1, image.height() - 1) }) {
            if (image.pixel(corner) != qRgb(255, 255, 255))
                return Fail("the image's corners are not white");
        }
        return 0;
    }

    // Some ink in the text's box; how much depends on the font.
    static int ExpectText(const QImage& image)
    {
        const QPoint first = PixelOf(image, text_start.GetX(), text_start.GetY() + text_height);
        const QPoint last
            = PixelOf(image, text_start.GetX() + text_height * text_characters, text_start.GetY());
        int ink = 0;
        for (int y = first.y(); y <= last.y(); ++y) {
            for (int x = first.x(); x <= last.x(); ++x)
                ink += IsInk(image, x, y);
        }
        std::printf("text: %d ink pixels in its box\n", ink);
        if (ink < 20)
            return Fail("the text's box holds no text");
        return 0;
    }

    TXConnection& x_;
    TChild& zuview_;
    TProgramLog log_;
    TXConnection::TWindow window_;
    std::string caption_;
    std::filesystem::path output_file_;
    // Whether the run put a file where the output goes before the job.
    bool had_old_file_ = false;
    // The program was ended by a signal as the test asked.
    bool ended_ = false;
    // The program's root, where the test sees its files; empty: the test's
    // own.
    std::filesystem::path program_root_;
    TOutputRun run_;
    TXConnection::TWindow file_bar_ = 0;
    TXConnection::TWindow dialog_ = 0;
    TXConnection::TWindow print_bar_ = 0;
    TXConnection::TWindow progress_ = 0;
    // The job button on the print toolbar.
    QPoint job_button_;
    int job_clicks_ = 0;
    int angle_clicks_ = 0;
    // The last list a box opened, as it drew itself before its item was
    // clicked.
    QImage list_;
    // The angle box's edit on the print toolbar, and the angles it took.
    QRect angle_box_;
    int angles_taken_ = 0;
};

// The run on the drawing: the program into image-output mode (`first`
// done in the dialog before the run's choice), then `job` from the job
// button on, and the program closed; the program started by the launcher,
// if any.
int RunOutput(TXConnection& x, const TempDir& folder, const std::filesystem::path& drawing,
              const TOutputRun& run_choice, const std::function<int(TOutput& output)>& job,
              const std::function<int(TOutput& output)>& first = [](TOutput&) { return 0; },
              const std::vector<std::string>& launcher = {})
{
    if (!WriteSettings(folder,
                       std::string(floating_file_toolbar_settings) + floating_sub_command_settings + run_choice.settings))
        return Fail("could not write the settings file");
    return RunOnDrawing(x, folder, drawing, std::string(run_choice.artefacts) + "debug.log",
                        [&](TDrawingRun& run) {
                            TOutput output(x, run.zuview, folder, run.window, run_choice);
                            return RunInTurn({ [&] { return output.Start(); },
                                               [&] { return output.ButtonOpensTheDialog(); },
                                               [&] { return first(output); },
                                               [&] { return output.DialogChoosesTheImage(); },
                                               [&] { return output.AcceptEntersOutputMode(); },
                                               [&] { return job(output); }, [&] { return output.Close(); } });
                        },
                        launcher);
}

int WritesTheSquare(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WriteSquareDrawing(folder), square_run, [](TOutput& output) {
        return RunInTurn({ [&] { return output.JobButtonWritesTheFile(); },
                           [&] { return output.FileIsA24BitBitmap(); },
                           [&] { return output.ImageShowsTheSquare(); } });
    });
}

// Started from another folder on the drawing's name relative to it, the
// program proposes the output's file in the drawing's folder, "$$$" before
// the drawing's name, although opening the drawing made that folder the
// program's current one: Enter in the save dialog takes the name, and the
// image is written there.
int AnOutputOfADrawingNamedRelativelyGoesBesideTheDrawing(TXConnection& x, const TempDir& folder)
{
    std::filesystem::create_directories(folder.File("start/data"));
    const std::filesystem::path start = std::filesystem::canonical(folder.File("start"));
    const std::filesystem::path drawing_file = start / "data/square.zhd";
    TZhdData drawing;
    MakeSquareDrawing(drawing, 0);
    if (drawing.SaveToFile(drawing_file.string()) != TSaveStatus::Saved)
        return Fail("could not write the drawing");
    return RunOutput(
        x, folder, drawing_file, relative_name_run,
        [&](TOutput& output) { return output.JobButtonWritesTheProposedFile(start / "data/$$$square.bmp"); },
        [](TOutput&) { return 0; }, InFolderOnName(start, "data/square.zhd"));
}

int SettleUnderAWindowManager(TXConnection& x, const TempDir& folder, std::optional<TChild>& manager,
                              TOutput& output);

// Started in a folder whose name from the root is longer than the system
// takes, on the drawing's name relative to it, the program cannot show the
// drawing's folder in the save dialog, whose caption says so, framed by a
// window manager from the output mode on.
int AnOutputOfADrawingInAFolderNamedTooLongGoesWhereTheUserSays(TXConnection& x, const TempDir& folder)
{
    std::optional<TChild> manager;
    const TDeepFolder deep(folder.Path());
    if (!deep.Made())
        return Fail("could not make the deep folder");
    {
        const TInDeepFolder in_deep(deep);
        std::filesystem::create_directories("data");
        TZhdData drawing;
        MakeSquareDrawing(drawing, 0);
        if (drawing.SaveToFile("data/square.zhd") != TSaveStatus::Saved)
            return Fail("could not write the drawing");
    }
    std::vector<std::string> launcher { "/usr/bin/env", "-C", deep.Above().string() };
    const std::vector<std::string> below = InFolderOnName(deep.FromAbove(), "data/square.zhd");
    launcher.insert(launcher.end(), below.begin(), below.end());
    const auto is_save_dialog = TitleIs(Utf8(u8"ファイル出力（フォルダの名前が長すぎて開けません）"));
    return RunOutput(
        x, folder, deep.Path() / "data/square.zhd", long_folder_run,
        [&](TOutput& output) {
            return RunInTurn({ [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
                               [&] { return output.TheSaveDialogIsCaptionedAndClosed(is_save_dialog); } });
        },
        [](TOutput&) { return 0; }, launcher);
}

int LongOutputStaysAliveAndStops(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WriteSquareDrawing(folder, long_output_solids), long_run, [](TOutput& output) {
        return RunInTurn({ [&] { return output.JobButtonStartsTheJob(); },
                           [&] { return output.ProgressShowsWhileTheMainWindowWaits(); },
                           [&] { return output.EscapeStopsTheDrawing(); } });
    });
}

// The plan: every kind of element, blocks placing blocks, an image; in
// rows of some 16 elements each.
std::filesystem::path WritePlanDrawing(const TempDir& folder, int rows = 20)
{
    TZhdData plan;
    MakePlanDrawing(plan, folder.Path(), rows);
    return SaveDrawing(plan, folder, "plan.zhd");
}

// The large plan: its drawing lasts longer than the film lets the program
// run between two pictures, in an optimised build too.
int APlansOutputTellsItsStages(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WritePlanDrawing(folder, large_plan_rows), plan_run, [](TOutput& output) {
        return RunInTurn({ [&] { return output.JobButtonStartsTheJob(); },
                           [&] { return output.TheDialogTellsTheStagesAndTheCountsMove(); } });
    });
}

// A window manager started for the rest of the run (kept in `manager`),
// and the print toolbar settled under it.
int SettleUnderAWindowManager(TXConnection& x, const TempDir& folder, std::optional<TChild>& manager,
                              TOutput& output)
{
    std::optional<TChild> started = StartWindowManager(x, folder);
    if (!started)
        return 1;
    manager.emplace(std::move(*started));
    return output.SettleUnderTheWindowManager();
}

// The sizes the run types are kept as the dialog took them: the size
// history in the settings file, written as the program ends, is the size
// taken alone, nothing of the size refused or of what was typed.
int TheHistoryHoldsAlone(const TempDir& folder, const std::string& size)
{
    const std::string settings = ReadFileBytes(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const std::size_t section = settings.find("[OutputSize]");
    if (section == std::string::npos)
        return Fail("the settings file has no size history");
    const std::string history = settings.substr(section, settings.find("\n[", section) - section);
    std::printf("size history: %s\n", history.c_str());
    if (history.find("History0=" + size + "\n") == std::string::npos || history.find("History1=") != std::string::npos)
        return Fail("the size history is not " + size + " alone");
    return 0;
}

int SizesAreTakenAsTheDialogShowsThem(TXConnection& x, const TempDir& folder)
{
    const int run = RunOutput(
        x, folder, WritePlanDrawing(folder), mended_size_run,
        [](TOutput& output) {
            return RunInTurn({ [&] { return output.JobButtonWritesTheFile(); }, [&] { return output.FileIsA1(); } });
        },
        [](TOutput& output) {
            return RunInTurn({ [&] { return output.RefusesASizeWithoutADot(); },
                               [&] {
                                   return output.RefusesASizeWithCharactersLeftOverAndKeepsIt(blank_inside_size,
                                                                                              "blank_inside");
                               },
                               [&] {
                                   return output.RefusesASizeWithCharactersLeftOverAndKeepsIt(left_over_size,
                                                                                              "left_over");
                               } });
        });
    return run != 0 ? run : TheHistoryHoldsAlone(folder, a1_taken);
}

// A size typed in full-width digits and comma, as an input method gives
// them, mended from one with a full-width letter left over, which "決定"
// refuses.
int AFullWidthSizeIsTakenAsItsNumbers(TXConnection& x, const TempDir& folder)
{
    const int run = RunOutput(
        x, folder, WritePlanDrawing(folder), full_width_run,
        [](TOutput& output) {
            return RunInTurn({ [&] { return output.JobButtonWritesTheFile(); }, [&] { return output.FileIsA1(); } });
        },
        [](TOutput& output) {
            return output.RefusesASizeWithCharactersLeftOverAndKeepsIt(full_width_left_over_size, "full_width");
        });
    return run != 0 ? run : TheHistoryHoldsAlone(folder, a1_taken);
}

// The angle history the settings file holds once the program has ended:
// its section's lines, the count and the entries in order.
int TheAngleHistoryIs(const TempDir& folder, const std::vector<std::string>& angles)
{
    const std::string settings = ReadFileBytes(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const std::size_t section = settings.find("[PrintAngle]\n");
    if (section == std::string::npos)
        return Fail("the settings file has no angle history");
    const std::size_t lines = section + std::string("[PrintAngle]\n").size();
    const std::size_t next_section = settings.find("\n[", lines);
    const std::string history
        = settings.substr(lines, next_section == std::string::npos ? std::string::npos : next_section + 1 - lines);
    std::string expected = "HistoryCount=" + std::to_string(angles.size()) + "\n";
    for (std::size_t i = 0; i < angles.size(); ++i)
        expected += "History" + std::to_string(i) + "=" + angles[i] + "\n";
    std::printf("angle history:\n%s", history.c_str());
    if (history.substr(0, expected.size()) != expected
        || history.find_first_not_of('\n', expected.size()) != std::string::npos)
        return Fail("the angle history is not\n" + expected);
    return 0;
}

// Started from a folder of its own, neither the drawing's nor the
// program's, under a window manager once the output mode is set (the
// clicks in the output dialog's lists assume none).
int TypedAnglesAreReadWhole(TXConnection& x, const TempDir& folder)
{
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::optional<TChild> manager;
    const int run = RunOutput(
        x, folder, WriteSquareDrawing(folder), angles_run,
        [&](TOutput& output) {
            return RunInTurn({
                [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
                [&] { return output.FindTheAngleBox(); },
                [&] { return output.TypeAngle(U"0-30", "typed_0-30"); },
                [&] { return output.AngleTaken("0-30 taken"); },
                [&] { return output.TypeAngle(U"0", "typed_0"); },
                [&] { return output.AngleTaken("0 taken"); },
                [&] { return output.TypeAngle(U"12a", "typed_12a"); },
                [&] { return output.AngleRefused("12a", "refused_12a"); },
                [&] { return output.MendAngle(1, U"-30"); },
                [&] { return output.AngleTaken("12a mended to 12-30 taken"); },
                // Blanks inside the numbers join none of them; around the
                // numbers and the mark they count for nothing.
                [&] { return output.TypeAngle(U"9 0-3 0", "typed_blanks_inside"); },
                [&] { return output.AngleRefused("9 0-3 0", "refused_blanks_inside"); },
                [&] { return output.MendAngle(7, U" ９０ － ３０ "); },
                [&] { return output.AngleTaken("9 0-3 0 mended to ９０ － ３０ taken"); },
                // The list: "90-30-0.00", "12-30-0.00", "0-0-0.00",
                // "0-30-0.00", "９０-0-0", "abc", "0-5-0.00".
                [&] { return output.PickAngle(5, 7, "the entry abc"); },
                [&] { return output.AngleRefused("the entry abc", "refused_abc"); },
                [&] { return output.NoMessageOnceTheNextInputIsTaken(false, "again for the entry abc"); },
                [&] { return output.PickAngle(4, 7, "the entry ９０-0-0"); },
                [&] { return output.AngleTaken("the entry ９０-0-0 taken"); },
                [&] { return output.FreeScaleCancelledQuietly(false, "free_scale_cancelled"); },
                [&] { return output.FreeScaleCancelledQuietly(true, "free_scale_escaped"); },
                [&] { return output.FreeScaleRefusedOnceThenTaken(); },
                [&] { return output.OutputDialogCancelledQuietly(U"abc", "dialog_cancelled_abc"); },
                [&] { return output.OutputDialogCancelledQuietly(U"300", "dialog_cancelled_300"); },
            });
        },
        [](TOutput&) { return 0; }, { "/usr/bin/env", "-C", elsewhere.string() });
    if (run != 0)
        return run;
    return RunInTurn({
        [&] {
            return TheAngleHistoryIs(folder, std::vector<std::string>(std::begin(angle_history_written),
                                                                      std::end(angle_history_written)));
        },
        [&] { return TheHistoryHoldsAlone(folder, "150 , 120"); },
    });
}

int ALargePlansBandedOutputShowsItsCountsWithEachStage(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WritePlanDrawing(folder, large_plan_rows), banded_plan_run, [](TOutput& output) {
        return RunInTurn({ [&] { return output.JobButtonStartsTheJob(); },
                           [&] { return output.TheCountsShowWithEachStage(); } });
    });
}

int APlansOutputStoppedBeforeItsDrawingWritesNothing(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WritePlanDrawing(folder), stopped_plan_run, [](TOutput& output) {
        return RunInTurn({ [&] { return output.JobButtonStartsTheJob(); },
                           [&] { return output.EscapeBeforeTheDrawingWritesNothing(); } });
    });
}

int APlansOutputStoppedWhileWritingKeepsTheFileThatWasThere(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WritePlanDrawing(folder), stopped_writing_run, [](TOutput& output) {
        return RunInTurn(
            { [&] { return output.PutAnOldFile(); }, [&] { return output.EscapeWhileWritingKeepsTheOldFile(); } });
    });
}

int APlansOutputStoppedAtOnceKeepsTheFileThatWasThere(TXConnection& x, const TempDir& folder)
{
    return RunOutput(x, folder, WritePlanDrawing(folder), stopped_over_file_run, [](TOutput& output) {
        return RunInTurn(
            { [&] { return output.PutAnOldFile(); }, [&] { return output.EscapeAtOnceKeepsTheOldFile(); } });
    });
}

// `count` short lines across the square: a large drawing, quick to load
// and to draw.
std::filesystem::path WriteLinesDrawing(const TempDir& folder, int count)
{
    TZhdData drawing;
    MakeSquareDrawing(drawing, 0);
    const int columns = 1000;
    for (int i = 0; i < count; ++i) {
        const double x = -half + side * (i % columns) / columns;
        const double y = -half + side * (i / columns % columns) / columns;
        AppendLine(drawing, TBPoint(x, y), TBPoint(x + 0.05, y + 0.05), 1);
    }
    return SaveDrawing(drawing, folder, "lines.zhd");
}

// An output of a million lines stopped while it prepares, by Esc and then
// by the dialog's close, each told as a stop before anything was asked or
// written; then Esc in the save dialog, told the same. The window manager
// that a user has, which maps a window a while after the program asks,
// takes over once the output mode is set (the test's clicks in the output
// dialog's lists assume none).
int AnOutputStoppedBeforeItsSaveDialogIsToldAsOne(TXConnection& x, const TempDir& folder)
{
    std::optional<TChild> manager;
    return RunOutput(x, folder, WriteLinesDrawing(folder, million_lines), lines_run, [&](TOutput& output) {
        return RunInTurn({
            [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
            [&] { return output.StopWhilePreparing(TOutput::TStop::Escape); },
            [&] { return output.StopWhilePreparing(TOutput::TStop::Close); },
            [&] { return output.EscapeInTheSaveDialogIsAStop(); },
        });
    });
}

// The program started from a folder of its own, neither the drawing's nor
// the build's.
std::vector<std::string> FromAnotherFolder(const TempDir& folder)
{
    const std::filesystem::path elsewhere = folder.File("elsewhere");
    std::filesystem::create_directory(elsewhere);
    return { "/bin/sh", "-c", "cd '" + elsewhere.string() + "' && exec \"$0\" \"$@\"" };
}

// Over a file that is there, under a window manager, the program started
// from another folder: the output stopped by Esc and by the window
// manager's close of the progress dialog, each while the save dialog is
// built and as it shows, is told as a stop that wrote nothing; the save
// dialog's Cancel and its close end the output without a word; Esc in the
// save dialog is a stop.
int AnOutputStoppedAsItsSaveDialogComesWritesNothing(TXConnection& x, const TempDir& folder,
                                                      const std::filesystem::path& drawing, const TOutputRun& run,
                                                      bool in_the_save_dialog)
{
    std::optional<TChild> manager;
    using TAt = TOutput::TAtSaveDialog;
    using TStop = TOutput::TStop;
    return RunOutput(
        x, folder, drawing, run,
        [&](TOutput& output) {
            return RunInTurn({
                [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
                [&] { return output.PutAnOldFile(); },
                [&] { return output.StopAsTheSaveDialogComes(TAt::Building, TStop::Escape); },
                [&] { return output.StopAsTheSaveDialogComes(TAt::Building, TStop::Close); },
                [&] { return output.StopAsTheSaveDialogComes(TAt::Shown, TStop::Escape); },
                [&] { return output.StopAsTheSaveDialogComes(TAt::Shown, TStop::Close); },
                [&] { return in_the_save_dialog ? output.CancelInTheSaveDialogIsQuiet() : 0; },
                [&] { return in_the_save_dialog ? output.EscapeInTheSaveDialogIsAStop() : 0; },
                [&] { return output.TheOldFileStaysAlone(); },
            });
        },
        [](TOutput&) { return 0; }, FromAnotherFolder(folder));
}

// Under a window manager, the square's output: its save dialog keeps the
// keys whatever window of the program is clicked, and the file written is
// the name typed, none under the name proposed ("$$$" before the
// drawing's name, beside it); then a click on the abort button while the
// save dialog shows stops the output.
int TheSaveDialogOverTheJobKeepsTheKeys(TXConnection& x, const TempDir& folder)
{
    std::optional<TChild> manager;
    const std::filesystem::path drawing = WriteSquareDrawing(folder);
    const std::filesystem::path proposed = drawing.parent_path() / ("$$$" + drawing.stem().string() + ".bmp");
    return RunOutput(x, folder, drawing, keys_run, [&](TOutput& output) {
        return RunInTurn({
            [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
            [&] { return output.TheSaveDialogKeepsTheKeysWhateverIsClicked(name_typed_in_parts, proposed); },
            [&] { return output.AClickOnTheAbortButtonOverTheSaveDialogStopsTheOutput(); },
        });
    });
}

// Under a window manager, over a file that is there, the square's output:
// the question whether to replace the file, and then the message that a
// FIFO cannot be written, keep the keys whatever window of the program is
// clicked.
int TheMessagesOverTheJobKeepTheKeys(TXConnection& x, const TempDir& folder)
{
    const std::filesystem::path fifo = folder.File("keys-fifo.bmp");
    if (!MakeFifo(fifo))
        return Fail("could not make the FIFO " + fifo.string());
    std::optional<TChild> manager;
    return RunOutput(x, folder, WriteSquareDrawing(folder), message_keys_run, [&](TOutput& output) {
        return RunInTurn({
            [&] { return SettleUnderAWindowManager(x, folder, manager, output); },
            [&] { return output.PutAnOldFile(); },
            [&] { return output.TheMessagesOverTheJobKeepTheKeysWhateverIsClicked(fifo); },
        });
    });
}

// The square with the picture of noise inside, which no file compresses
// below the limit.
std::filesystem::path WriteNoiseDrawing(const TempDir& folder)
{
    TBitmap noise(noise_width, noise_height, TPixelFormat::Rgb24);
    std::uint32_t state = 12345;
    for (int y = 0; y < noise_height; ++y) {
        for (int x = 0; x < noise_width; ++x) {
            state = state * 1664525u + 1013904223u;
            noise.SetPixel(x, y, (state >> 8) & 0xFFFFFF);
        }
    }
    if (WriteBmpFile(folder.File("noise.bmp"), noise) != TSaveStatus::Saved)
        return {};
    TZhdData drawing;
    MakeSquareDrawing(drawing, 0);
    AppendText(drawing, noise_corner, noise_text, text_height).SetPenColor(1);
    return SaveDrawing(drawing, folder, "noise.zhd");
}

// The program under the shell's file-size limit, with the signal of the
// limit as the system gives it (a test runner may have it ignored, which a
// child would keep).
int ALimitedOutputIsACannotWrite(TXConnection& x, const TempDir& folder, const TOutputRun& run, const char* refusal,
                                 bool before_the_work)
{
    std::signal(SIGXFSZ, SIG_DFL);
    const std::vector<std::string> launcher { "/bin/sh", "-c",
                                              "ulimit -f " + std::to_string(file_size_limit_blocks)
                                                  + " && exec \"$0\" \"$@\"" };
    return RunOutput(
        x, folder, WriteNoiseDrawing(folder), run,
        [refusal, before_the_work](TOutput& output) {
            return RunInTurn({ [&] { return output.PutAnOldFile(); },
                               [&] { return output.ALimitIsToldAndTheOldFileStays(refusal, before_the_work); } });
        },
        [](TOutput&) { return 0; }, launcher);
}

// The mount of a tmpfs of room_size over the test's folder "room", as a
// command of the shell.
std::string MountTheSmallFileSystem(const TempDir& folder)
{
    return "mount -t tmpfs -o size=" + std::string(room_size) + " zuview-room '" + folder.File(room_folder).string()
        + "'";
}

// The program in a user and mount namespace of its own, with the small file
// system mounted (the test's folder "room" stays empty for the test, which
// sees the program's through its root).
std::vector<std::string> OnASmallFileSystem(const TempDir& folder)
{
    // Each program execs the next: the process is the program's.
    return { "/usr/bin/env", "unshare",  "--user", "--map-root-user", "--mount", "/bin/sh",
             "-c",           MountTheSmallFileSystem(folder) + " && exec \"$0\" \"$@\"" };
}

// Whether this machine lets a process mount a file system of its own so.
bool SmallFileSystemsCanBeMade(const TempDir& folder)
{
    const std::string probe = "unshare --user --map-root-user --mount /bin/sh -c \"" + MountTheSmallFileSystem(folder)
        + "\" >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

int AnOutputOnAFullFileSystemIsACannotWrite(TXConnection& x, const TempDir& folder, const TOutputRun& run,
                                            const char* refusal, bool before_the_work)
{
    std::filesystem::create_directory(folder.File(room_folder));
    if (!SmallFileSystemsCanBeMade(folder)) {
        std::printf("no file system of its own can be mounted here: skipped\n");
        return skipped;
    }
    return RunOutput(
        x, folder, WriteNoiseDrawing(folder), run,
        [refusal, before_the_work](TOutput& output) {
            output.SeeFilesAsTheProgram();
            return RunInTurn({ [&] { return output.PutAnOldFile(); },
                               [&] { return output.ALimitIsToldAndTheOldFileStays(refusal, before_the_work); } });
        },
        [](TOutput&) { return 0; }, OnASmallFileSystem(folder));
}

// A name in the test's folder output to, and what the log says of its
// refusal.
struct TName {
    std::string file;
    std::string refusal;
};

// Each name output to in turn, and refused at once.
int OutputsAreRefusedAtOnce(TOutput& output, const TempDir& folder, const std::vector<TName>& names)
{
    for (const TName& name : names) {
        std::printf("output to %s\n", name.file.c_str());
        output.OutputTo(folder.File(name.file));
        if (const int failed = output.ANameItCannotWriteIsRefusedAtOnce(
                name.refusal, "refused_" + std::filesystem::path(name.file).stem().string()))
            return failed;
    }
    return 0;
}

// A FIFO, a socket and a device node (each where it can be made) and a
// link to each, a link to itself and a chain of 41 links, each output to
// in turn.
int NamesThatAreNoFileAreRefusedAtOnce(TXConnection& x, const TempDir& folder)
{
    std::vector<TName> names;
    const struct {
        const char* kind;
        bool (*make)(const std::filesystem::path&);
    } kinds[] = { { "fifo", MakeFifo }, { "socket", MakeSocket }, { "device", MakeNullDevice } };
    for (const auto& kind : kinds) {
        const std::string file = std::string(kind.kind) + ".bmp";
        if (!kind.make(folder.File(file))) {
            std::printf("no %s can be made here: left out\n", kind.kind);
            continue;
        }
        std::filesystem::create_symlink(file, folder.File("to-" + file));
        names.push_back({ file, kind.kind });
        names.push_back({ "to-" + file, kind.kind });
    }
    std::filesystem::create_symlink("loop.bmp", folder.File("loop.bmp"));
    names.push_back({ "loop.bmp", "link loop" });
    // The chain's links kept in a folder of their own: the save dialog
    // offers no completion of the name typed.
    std::filesystem::create_directory(folder.File("links"));
    if (!MakeLinkChain(folder.File("links") / "chain", 40)
        || !MakeLink(folder.File("chain.bmp"), std::filesystem::path("links") / "chain"))
        return Fail("could not make the chain of links");
    names.push_back({ "chain.bmp", "too many links" });
    return RunOutput(x, folder, WriteSquareDrawing(folder), refused_run, [&](TOutput& output) {
        return OutputsAreRefusedAtOnce(output, folder, names);
    });
}

// The program run as "nobody" on the square: a file writable by all in a
// folder the user may not write, and root's file writable by all in a
// shared folder (mode 1777), are refused at once, each as it is, the
// settings and the trace the user's.
int FilesAUserMayNotReplaceAreRefusedAtOnce(TXConnection& x, const TempDir& folder)
{
    if (geteuid() != 0) {
        std::printf("not root: no other user to run the program as here: skipped\n");
        return skipped;
    }
    const std::vector<TName> names { { "locked/old.bmp", "no permission" }, { "shared/other.bmp", "not owner" } };
    for (const TName& name : names) {
        const std::filesystem::path file = folder.File(name.file);
        std::filesystem::create_directories(file.parent_path());
        if (WriteWholeFile(file, std::string_view("old")) != TSaveStatus::Saved)
            return Fail("could not write " + file.string());
        chmod(file.c_str(), 0666);
    }
    chmod(folder.File("shared").c_str(), 01777);
    chmod(folder.Path().c_str(), 0755);
    const std::string own = "mkdir -p '" + folder.File("config").string() + "' '" + folder.File("state").string()
        + "' && chown -R 65534:65534 '" + folder.File("config").string() + "' '" + folder.File("state").string() + "'";
    const std::vector<std::string> as_nobody {
        "/bin/sh", "-c", own + " && exec /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\""
    };
    return RunOutput(
        x, folder, WriteSquareDrawing(folder), refused_run,
        [&](TOutput& output) {
            if (const int failed = OutputsAreRefusedAtOnce(output, folder, names))
                return failed;
            for (const TName& name : names) {
                if (ReadFileBytes(folder.File(name.file)) != "old")
                    return Fail(name.file + " was changed");
            }
            return 0;
        },
        [](TOutput&) { return 0; }, as_nobody);
}

// The plan's output over a file that is there, the program ended by the
// signal while it writes; `named`: as on a file system that makes no file
// without a name (skipped where that cannot be had).
int ASignalWhileWritingLeavesTheOldFileAlone(TXConnection& x, const TempDir& folder, int signal, bool named,
                                             const std::string& part)
{
    std::vector<std::string> launcher;
    if (named) {
        const std::string probe
            = std::string(ZUVIEW_NO_UNNAMED_FILES) + " --probe '" + folder.Path().string() + "' 2>/dev/null";
        if (std::system(probe.c_str()) != 0) {
            std::printf("no file system without unnamed files can be had here: skipped\n");
            return skipped;
        }
        launcher = { ZUVIEW_NO_UNNAMED_FILES };
    }
    // As a desktop starts the program: a test runner may have the signal
    // ignored, which the program would keep.
    std::signal(signal, SIG_DFL);
    const std::string artefacts = "zuview_" + part + "_";
    TOutputRun run = ended_run;
    run.artefacts = artefacts.c_str();
    return RunOutput(
        x, folder, WritePlanDrawing(folder), run,
        [&](TOutput& output) {
            return RunInTurn({ [&] { return output.PutAnOldFile(); },
                               [&] { return output.ASignalWhileWritingLeavesTheOldFileAlone(signal, named); } });
        },
        [](TOutput&) { return 0; }, launcher);
}

// The plan's output over a file that is there, the file made a FIFO while
// the new one is written.
int ATargetMadeAFifoAsItIsWrittenIsLeftAsItBecame(TXConnection& x, const TempDir& folder)
{
    TOutputRun run = ended_run;
    run.artefacts = "zuview_swapped_";
    return RunOutput(x, folder, WritePlanDrawing(folder), run, [&](TOutput& output) {
        return RunInTurn({ [&] { return output.PutAnOldFile(); },
                           [&] { return output.ATargetMadeAFifoWhileItIsWrittenIsLeftAndTold(); } });
    });
}

} // namespace

// Each part is a test of its own (CTest's smoke.output.<part>), far inside
// the bound of one.
int main(int argc, char** argv)
{
    return RunNamedPart(argc, argv, {
        { "square", WritesTheSquare },
        { "relative_name", AnOutputOfADrawingNamedRelativelyGoesBesideTheDrawing },
        { "long_folder", AnOutputOfADrawingInAFolderNamedTooLongGoesWhereTheUserSays },
        { "long", LongOutputStaysAliveAndStops },
        { "plan", APlansOutputTellsItsStages },
        { "plan_banded", ALargePlansBandedOutputShowsItsCountsWithEachStage },
        { "plan_stopped", APlansOutputStoppedBeforeItsDrawingWritesNothing },
        { "plan_stopped_at_once", APlansOutputStoppedAtOnceKeepsTheFileThatWasThere },
        { "plan_stopped_writing", APlansOutputStoppedWhileWritingKeepsTheFileThatWasThere },
        { "stopped_preparing", AnOutputStoppedBeforeItsSaveDialogIsToldAsOne },
        { "stopped_save_dialog", [](TXConnection& x, const TempDir& folder) {
             return AnOutputStoppedAsItsSaveDialogComesWritesNothing(
                 x, folder, WritePlanDrawing(folder, twenty_thousand_rows), save_dialog_stop_run, true);
         } },
        { "stopped_save_dialog_lines", [](TXConnection& x, const TempDir& folder) {
             return AnOutputStoppedAsItsSaveDialogComesWritesNothing(
                 x, folder, WriteLinesDrawing(folder, million_lines), lines_save_dialog_stop_run, false);
         } },
        { "save_dialog_keys", TheSaveDialogOverTheJobKeepsTheKeys },
        { "message_keys", TheMessagesOverTheJobKeepTheKeys },
        { "sizes", SizesAreTakenAsTheDialogShowsThem },
        { "full_width_size", AFullWidthSizeIsTakenAsItsNumbers },
        { "typed_angles", TypedAnglesAreReadWhole },
        { "limited_bmp", [](TXConnection& x, const TempDir& folder) {
             return ALimitedOutputIsACannotWrite(x, folder, limited_bmp_run, over_the_limit, true);
         } },
        { "limited_jpg", [](TXConnection& x, const TempDir& folder) {
             return ALimitedOutputIsACannotWrite(x, folder, limited_jpeg_run, written_over_the_limit, false);
         } },
        { "limited_emf", [](TXConnection& x, const TempDir& folder) {
             return ALimitedOutputIsACannotWrite(x, folder, limited_emf_run, written_over_the_limit, false);
         } },
        { "limited_room_bmp", [](TXConnection& x, const TempDir& folder) {
             return AnOutputOnAFullFileSystemIsACannotWrite(x, folder, room_bmp_run, over_the_free_space, true);
         } },
        { "limited_room_jpg", [](TXConnection& x, const TempDir& folder) {
             return AnOutputOnAFullFileSystemIsACannotWrite(x, folder, room_jpeg_run, written_without_room, false);
         } },
        { "refused_names", NamesThatAreNoFileAreRefusedAtOnce },
        { "refused_as_a_user", FilesAUserMayNotReplaceAreRefusedAtOnce },
        { "swapped_fifo", ATargetMadeAFifoAsItIsWrittenIsLeftAsItBecame },
        { "ended_term", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGTERM, false, "ended_term");
         } },
        { "ended_int", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGINT, false, "ended_int");
         } },
        { "ended_hup", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGHUP, false, "ended_hup");
         } },
        { "ended_kill", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGKILL, false, "ended_kill");
         } },
        { "ended_named_term", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGTERM, true, "ended_named_term");
         } },
        { "ended_named_int", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGINT, true, "ended_named_int");
         } },
        { "ended_named_hup", [](TXConnection& x, const TempDir& folder) {
             return ASignalWhileWritingLeavesTheOldFileAlone(x, folder, SIGHUP, true, "ended_named_hup");
         } },
    });
}
