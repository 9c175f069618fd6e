#include "ui/print/PrintAbort.h"

#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "elements/KLine.h"
#include "platform/MessagePump.h"
#include "platform/ShiftJis.h"
#include "platform/ui/QtText.h"
#include "tests/support/QtWait.h"
#include "tests/support/Refusal.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/print/StandInJobLinks.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The dialog's progress poll (Timer1) ticks every 50 ms.
constexpr int progress_poll_ms = 50;

// Counts the ticks of the dialog's progress poll, so that a test waits for
// the next tick itself.
class TPollTicks {
public:
    explicit TPollTicks(TfmPrintAbort& dialog)
    {
        for (QTimer* timer : dialog.findChildren<QTimer*>()) {
            if (timer->interval() == progress_poll_ms)
                ticked_.push_back(QObject::connect(timer, &QTimer::timeout, [this] { ++ticks_; }));
        }
    }
    ~TPollTicks()
    {
        for (const QMetaObject::Connection& connection : ticked_)
            QObject::disconnect(connection);
    }
    TPollTicks(const TPollTicks&) = delete;
    TPollTicks& operator=(const TPollTicks&) = delete;

    bool Found() const { return ticked_.size() == 1; }
    int Ticks() const { return ticks_; }
    // Runs the events until the poll has ticked once more.
    bool WaitForNext()
    {
        const int seen = ticks_;
        return WaitFor([&] { return ticks_ > seen; });
    }

private:
    std::vector<QMetaObject::Connection> ticked_;
    int ticks_ = 0;
};

// A job of `pages` pages of 10 elements each that lets the dialog's events
// run at the start of each page, as the page loop does, until the progress
// poll has ticked, and stops after the page on which it finds the abort
// flag.
struct TFakeJob {
    // The events until the next tick of the poll.
    std::function<void()> wait_for_poll;
    int pages = 3;
    // Runs inside the job's pump at the start of the page (0-based).
    std::function<void(int page, TZhdData& copy)> at_page;
    TJobResult result = TJobResult::Done;
    int runs = 0;
    int pages_printed = 0;

    TJobResult operator()(TZhdData& copy)
    {
        ++runs;
        pages_printed = 0;
        TInfoREG& info = copy.GetInfoRegPtr();
        info.PageTotal = pages;
        for (int page = 0; page < pages; ++page) {
            info.ElementsDrawn = 0;
            info.ElementTotal = 10;
            wait_for_poll();
            if (at_page)
                at_page(page, copy);
            info.ElementsDrawn = 10;
            info.PagesDone = page + 1;
            ++pages_printed;
            if (info.AbortFlag != 0) {
                info.AbortFlag = 0;
                break;
            }
        }
        return result;
    }
};

class PrintAbortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            auto line = boost::make_shared<TKLine>();
            line->SetLine(TBPoint(0.0, static_cast<double>(i)), TBPoint(10.0, static_cast<double>(i)));
            displayed.GetElemListPtr().Append(line);
        }
        dialog.SetLinks(Links());
        ASSERT_TRUE(poll.Found());
        job.wait_for_poll = [this] { EXPECT_TRUE(poll.WaitForNext()); };
    }

    // Every link, both jobs the fake job.
    TPrintAbortLinks Links()
    {
        TPrintAbortLinks links
            = StandInJobLinks(displayed, working_copy, kind, [this](TZhdData& copy) { return job(copy); });
        links.Printer.BeginDocument = [this](const QString& title) {
            titles.push_back(title);
            return begin_succeeds;
        };
        links.Printer.EndDocument = [this] {
            ++documents_ended;
            return true;
        };
        return links;
    }

    // One print job, as the main window starts it.
    int RunPrintJob()
    {
        kind = 1;
        return dialog.exec();
    }

    TZhdData displayed;
    TZhdData working_copy;
    int kind = 0;
    std::vector<QString> titles;
    bool begin_succeeds = true;
    int documents_ended = 0;
    TFakeJob job;
    TfmPrintAbort dialog;
    TPollTicks poll { dialog };
};

} // namespace

TEST_F(PrintAbortTest, AnAbortOnTheLastPageClosesWithCancelAfterTheJobAndStillEndsTheDocument)
{
    struct Seen {
        int copied_elements = -1;
        bool shown_after_poll = false;
        int ended_during_job = -1;
        QString caption, file, printer, port, hint;
    } seen;
    job.at_page = [&](int page, TZhdData& copy) {
        if (page != job.pages - 1)
            return;
        seen.caption = dialog.windowTitle();
        seen.file = dialog.Label2()->text();
        seen.printer = dialog.Label4()->text();
        seen.port = dialog.Label5()->text();
        seen.hint = dialog.btnAbort()->toolTip();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // The poll asks for Cancel meanwhile; the dialog, the document and
        // the working copy stay until the job has returned.
        EXPECT_TRUE(poll.WaitForNext());
        seen.copied_elements = copy.GetElemListPtr().Size();
        seen.shown_after_poll = dialog.isVisible();
        seen.ended_during_job = documents_ended;
    };

    EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
    EXPECT_EQ(job.pages_printed, 3);
    EXPECT_TRUE(seen.shown_after_poll);
    EXPECT_EQ(seen.ended_during_job, 0);
    EXPECT_EQ(documents_ended, 1);
    EXPECT_EQ(seen.copied_elements, 2);
    EXPECT_EQ(working_copy.GetElemListPtr().Size(), 0);
    EXPECT_EQ(displayed.GetElemListPtr().Size(), 2);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(titles, std::vector<QString> { QStringLiteral("$$$plan.zhd") });
    EXPECT_EQ(seen.caption, QtText(u8"Zuviewα版  - ファイル印刷 -"));
    EXPECT_EQ(seen.file, QStringLiteral("plan.zhd"));
    EXPECT_EQ(seen.printer, QStringLiteral("office"));
    EXPECT_EQ(seen.port, QtText(u8"ipp://printhost/office へ出力中"));
    // What a user here can do: cancel the job where the system queues it.
    EXPECT_EQ(seen.hint, QtText(u8"印刷をここで打ち切りますが，\n印刷データはプリンタへ送られている可能性があります．\n"
                                u8"不要であればシステムの印刷キューからジョブを取り消して下さい．"));
}

namespace {

// What the dialog showed as the window system was asked to show it (its
// window's show event comes just before), and in its first picture.
class TFirstPictures : public QObject {
public:
    struct TSeen {
        QString title;
        QString state;
        QString hint;
        int copied = -1;
    };

    TFirstPictures(TfmPrintAbort& dialog, const TZhdData& working_copy)
        : dialog_(dialog)
        , working_copy_(working_copy)
    {
        dialog.winId();
        dialog.windowHandle()->installEventFilter(this);
        dialog.installEventFilter(this);
    }
    ~TFirstPictures() override
    {
        dialog_.windowHandle()->removeEventFilter(this);
        dialog_.removeEventFilter(this);
    }

    std::optional<TSeen> shown;
    std::optional<TSeen> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_.windowHandle() && event->type() == QEvent::Show && !shown)
            shown = Seen();
        else if (watched == &dialog_ && event->type() == QEvent::Paint && !painted)
            painted = Seen();
        return false;
    }

private:
    TSeen Seen() const
    {
        return { dialog_.windowTitle(), dialog_.Label1()->text(), dialog_.btnAbort()->toolTip(),
                 working_copy_.GetElemListPtr().Size() };
    }

    TfmPrintAbort& dialog_;
    const TZhdData& working_copy_;
};

} // namespace

// The dialog is the job's from its first picture: its title, its state and
// its abort button's hint are set before the window system shows it, and
// it is painted before the drawing is copied. An image output's hint tells
// what a stop leaves of its file; a print's, where its pages may be.
TEST_F(PrintAbortTest, TheDialogIsTheJobsFromItsFirstPicture)
{
    const struct {
        const char* job;
        int kind;
        const char8_t* state;
        const char8_t* title;
        const char8_t* hint;
    } jobs[] = {
        { "print", 1, u8"印刷中", u8"Zuviewα版  - ファイル印刷 -",
          u8"印刷をここで打ち切りますが，\n印刷データはプリンタへ送られている可能性があります．\n"
          u8"不要であればシステムの印刷キューからジョブを取り消して下さい．" },
        { "image output", 2, u8"出力準備中", u8"Zuviewα版  - ファイル出力 -",
          u8"出力を中止します．\n「出力中」に中止すると，それまでに出力した図面を\n"
          u8"ファイルへ書き込みます．それ以外の時に中止すると，\n何も書き込まれず，既存のファイルは元のまま残ります．" },
    };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.job);
        dialog.PrepareLabels(QtText(j.state), QStringLiteral("elements"));
        const TFirstPictures pictures(dialog, working_copy);
        kind = j.kind;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        for (const auto& seen : { pictures.shown, pictures.painted }) {
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(seen->title, QtText(j.title));
            EXPECT_EQ(seen->state, QtText(j.state));
            EXPECT_EQ(seen->hint, QtText(j.hint));
            EXPECT_EQ(seen->copied, 0);
        }
    }
}

// A link left empty is the window's own mistake: refused as it is given,
// never a showing that passes for a job it did not run. The dialog keeps
// the links it had.
TEST_F(PrintAbortTest, LinksWithOneLeftEmptyAreRefusedNamingIt)
{
    using L = TPrintAbortLinks;
    ExpectEachLeftOutLinkRefused<L>(Links(), {
        { "the displayed drawing", [](L& l) { l.Displayed = nullptr; } },
        { "the working copy", [](L& l) { l.WorkingCopy = nullptr; } },
        { "the job kind", [](L& l) { l.JobKind = nullptr; } },
        { "the drawing's path", [](L& l) { l.DrawingPath = {}; } },
        { "the print title", [](L& l) { l.PrintTitle = {}; } },
        { "the printer's name", [](L& l) { l.Printer.Name = {}; } },
        { "the printer's port", [](L& l) { l.Printer.Port = {}; } },
        { "begin the printer's document", [](L& l) { l.Printer.BeginDocument = {}; } },
        { "end the printer's document", [](L& l) { l.Printer.EndDocument = {}; } },
        { "the print job", [](L& l) { l.Print = {}; } },
        { "the image output", [](L& l) { l.Output = {}; } },
        { "the output's file", [](L& l) { l.OutputFileName = {}; } },
    }, [&](const L& links) { dialog.SetLinks(links); });
    // Each job the dialog finishes is one it ran.
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(job.runs, 1);
    kind = 2;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(job.runs, 2);
}

// One showing is one job: shown without one, the dialog would close as
// finished for a job it never ran. Every way of showing it is refused
// before it shows, without an exception through Qt: the outcome says so,
// the debug log names what it lacks, and the next job runs as ever.
TEST_F(PrintAbortTest, AShowingWithoutAJobIsRefusedNamingWhatItLacks)
{
    TfmPrintAbort unlinked;
    const struct {
        const char* name;
        TfmPrintAbort& shown;
        const char* logged;
    } lacks[] = {
        { "no job kind", dialog, "the progress dialog was shown without a job kind to run" },
        { "never linked", unlinked, "the progress dialog was shown without its links" },
    };
    const struct {
        const char* name;
        std::function<void(TfmPrintAbort&)> show;
    } ways[] = {
        { "exec", [](TfmPrintAbort& d) { EXPECT_EQ(d.exec(), QDialog::Rejected); } },
        { "show", [](TfmPrintAbort& d) { d.show(); } },
        { "open", [](TfmPrintAbort& d) { d.open(); } },
        { "setVisible", [](TfmPrintAbort& d) { d.setVisible(true); } },
    };
    for (const auto& lack : lacks) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(lack.name) + ", " + way.name);
            kind = 0;
            // Shown all the same, it is closed at once: no test waits for a
            // job that never comes.
            QTimer close_if_shown;
            close_if_shown.setSingleShot(true);
            QObject::connect(&close_if_shown, &QTimer::timeout, &lack.shown,
                             [&lack] { lack.shown.done(QDialog::Rejected); });
            close_if_shown.start(0);
            std::ostringstream log;
            RedirectDebugLog(&log);
            EXPECT_NO_THROW(way.show(lack.shown));
            RedirectDebugLog(nullptr);
            close_if_shown.stop();
            const bool shown = lack.shown.isVisible();
            EXPECT_FALSE(shown);
            if (shown)
                lack.shown.done(QDialog::Rejected);
            EXPECT_EQ(lack.shown.Outcome(), TJobOutcome::Refused);
            EXPECT_EQ(log.str(), std::string(lack.logged) + "\n");
            EXPECT_EQ(job.runs, 0);
            EXPECT_EQ(documents_ended, 0);
        }
    }
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
    EXPECT_EQ(job.runs, 1);
}

// The output line keeps to its label: a long path gives way at its folders,
// the file and the words stay.
TEST_F(PrintAbortTest, APrintersLongFileIsShortenedToTheOutputLine)
{
    const QString pdf =
        QStringLiteral("/home/user/") + QStringLiteral("drawings of the year/").repeated(6) + QStringLiteral("print.pdf");
    TPrintAbortLinks links = Links();
    links.Printer.Name = [pdf] { return pdf; };
    links.Printer.Port = [pdf] { return pdf; };
    dialog.SetLinks(links);
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    for (const QLabel* label : { dialog.Label4(), dialog.Label5() }) {
        const QString line = label->text();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
        EXPECT_TRUE(line.startsWith(QStringLiteral("/.../"))) << line.toStdString();
    }
    EXPECT_TRUE(dialog.Label5()->text().endsWith(QtText(u8"/print.pdf へ出力中")));
}

// A path longer than its line, in deep folders and with names longer than
// the line: every line that shows a path or a file keeps to its label, and
// what it leaves out of a name is marked with "…".
TEST_F(PrintAbortTest, EveryPathLineKeepsToItsLabelMarkingWhatItLeavesOut)
{
    const auto long_path = [](const char* extension) {
        QString path = QStringLiteral("/home/user/") + QStringLiteral("level01/").repeated(14)
            + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdef/ground_floor_plan_of_the_east_wing_revision_12")
            + QLatin1String(extension);
        EXPECT_EQ(path.size(), 207);
        return path;
    };
    const QString drawing = long_path(".zhd");
    const QString pdf = long_path(".pdf");
    const QString image = long_path(".bmp");
    TPrintAbortLinks links = Links();
    links.DrawingPath = [drawing] { return drawing.toStdString(); };
    links.Printer.Name = [pdf] { return pdf; };
    links.Printer.Port = [pdf] { return pdf; };
    links.OutputFileName = [image] { return image; };
    dialog.SetLinks(links);
    const struct {
        const char* job;
        int kind;
    } jobs[] = { { "print", 1 }, { "image output", 2 } };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.job);
        dialog.PrepareLabels(QStringLiteral("state"), QStringLiteral("elements"));
        kind = j.kind;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        const struct {
            const char* line;
            const QLabel* label;
        } lines[] = {
            { "drawing", dialog.Label2() },
            { "printer or folder", dialog.Label4() },
            { "output", dialog.Label5() },
        };
        for (const auto& l : lines) {
            const QString text = l.label->text();
            SCOPED_TRACE(std::string(l.line) + ": " + text.toStdString());
            EXPECT_LE(l.label->fontMetrics().horizontalAdvance(text), l.label->width());
            EXPECT_TRUE(text.contains(QChar(0x2026)));
        }
        EXPECT_TRUE(dialog.Label5()->text().endsWith(QtText(u8" へ出力中")));
    }
}

TEST_F(PrintAbortTest, CountersPastTheirTotalShowTotalOfTotal)
{
    QString elements;
    QString pages;
    job.pages = 1;
    job.at_page = [&](int, TZhdData& copy) {
        TInfoREG& info = copy.GetInfoRegPtr();
        info.ElementsDrawn = 15;
        info.ElementTotal = 10;
        info.PagesDone = 3;
        info.PageTotal = 2;
        EXPECT_TRUE(poll.WaitForNext());
        elements = dialog.Label6()->text();
        pages = dialog.Label7()->text();
        EXPECT_EQ(dialog.ProgressBar1()->value(), dialog.ProgressBar1()->maximum());
    };
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(elements, QStringLiteral("10 / 10"));
    EXPECT_EQ(pages, QStringLiteral("2 / 2"));
}

// The drawing of a job runs the events as it goes (platform/MessagePump.h)
// and nothing else does: there the progress poll shows the counts as they
// are, and an abort click is taken.
TEST_F(PrintAbortTest, TheDrawingOfAJobRunsTheDialogsEvents)
{
    const auto pump_until = [](const std::function<bool()>& condition) {
        return WaitUntil([&] {
            ProcessPendingMessages();
            return condition();
        });
    };
    job.pages = 1;
    QString elements;
    job.at_page = [&](int, TZhdData& copy) {
        TInfoREG& info = copy.GetInfoRegPtr();
        info.ElementsDrawn = 4;
        const int ticks = poll.Ticks();
        EXPECT_TRUE(pump_until([&] { return poll.Ticks() > ticks; }));
        elements = dialog.Label6()->text();
        QMetaObject::invokeMethod(dialog.btnAbort(), &QPushButton::click, Qt::QueuedConnection);
        EXPECT_TRUE(pump_until([&] { return info.AbortFlag != 0; }));
    };
    EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
    EXPECT_EQ(elements, QStringLiteral("4 / 10"));
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
}

TEST_F(PrintAbortTest, AJobAfterAnAbortedOneRunsToTheEnd)
{
    job.at_page = [&](int page, TZhdData&) {
        if (page == 0)
            QTest::mouseClick(dialog.btnAbort(), Qt::LeftButton);
    };
    EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
    EXPECT_EQ(job.pages_printed, 1);

    job.at_page = nullptr;
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
    EXPECT_EQ(job.runs, 2);
    EXPECT_EQ(job.pages_printed, 3);
    EXPECT_EQ(documents_ended, 2);
    EXPECT_TRUE(dialog.btnAbort()->isEnabled());
}

// Esc as soon as the dialog shows.
class TEscapeOnShow : public QObject {
public:
    explicit TEscapeOnShow(QWidget& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    ~TEscapeOnShow() override { dialog_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTest::keyClick(&dialog_, Qt::Key_Escape);
        return false;
    }

private:
    QWidget& dialog_;
};

// Asked to stop before its job began, the dialog begins none: no document
// is started and nothing printed. The next showing runs its job.
TEST_F(PrintAbortTest, AnAbortBeforeTheJobBeganRunsNoJob)
{
    {
        const TEscapeOnShow escape(dialog);
        EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
    }
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
    EXPECT_EQ(job.runs, 0);
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(documents_ended, 0);
    EXPECT_EQ(kind, 0);

    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(job.runs, 1);
    EXPECT_EQ(job.pages_printed, 3);
}

// A dialog the job shows over the progress dialog, which keeps its stop
// meanwhile (the image output's save dialog): a stop, by Esc, the abort
// button or the dialog's close, closes it as cancelled, also one built and
// not yet shown, and the job stops after its page.
TEST_F(PrintAbortTest, AStopClosesTheDialogsTheJobShowsOverIt)
{
    const struct {
        const char* how;
        std::function<void()> stop;
    } stops[] = {
        { "Esc", [this] { QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape); } },
        { "the abort button",
          [this] {
              QPushButton& button = *dialog.btnAbort();
              QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, button.mapTo(&dialog, button.rect().center()));
          } },
        { "the dialog's close", [this] { dialog.close(); } },
    };
    for (const bool shown : { true, false }) {
        for (const auto& s : stops) {
            SCOPED_TRACE(std::string(s.how) + (shown ? ", the dialog over it shown" : ", the dialog over it built"));
            int answer = -1;
            bool left_up = true;
            job.at_page = [&](int page, TZhdData&) {
                if (page != 0)
                    return;
                QDialog over(&dialog);
                QObject::connect(&over, &QDialog::finished, [&](int result) { answer = result; });
                if (shown) {
                    over.show();
                    ASSERT_TRUE(WaitForExposed(over));
                }
                s.stop();
                left_up = over.isVisible();
            };
            EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
            EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
            EXPECT_EQ(answer, QDialog::Rejected);
            EXPECT_FALSE(left_up);
            EXPECT_EQ(job.pages_printed, 1);
        }
    }
}

TEST_F(PrintAbortTest, APrinterFailureIsNeitherFinishedNorAborted)
{
    const struct {
        bool begin_succeeds;
        TJobResult result;
        int runs;
        int documents_ended;
    } cases[] = {
        // The document never started: no job, nothing to end.
        { false, TJobResult::Done, 0, 0 },
        // A page failed: the started document is ended all the same.
        { true, TJobResult::PrinterFailed, 1, 1 },
    };
    for (const auto& c : cases) {
        begin_succeeds = c.begin_succeeds;
        job.result = c.result;
        job.runs = 0;
        documents_ended = 0;
        EXPECT_EQ(RunPrintJob(), QDialog::Rejected);
        EXPECT_EQ(dialog.Outcome(), TJobOutcome::PrinterFailed);
        EXPECT_EQ(job.runs, c.runs);
        EXPECT_EQ(documents_ended, c.documents_ended);
        EXPECT_EQ(kind, 0);
    }
}

TEST_F(PrintAbortTest, AnImageOutputShowsItsFolderAndFileOnceChosen)
{
    TPrintAbortLinks links = Links();
    QString chosen;
    links.OutputFileName = [&] { return chosen; };
    QString caption, folder, file;
    links.Output = [&](TZhdData&) {
        EXPECT_TRUE(poll.WaitForNext());
        // The save dialog is still open: nothing to show yet.
        EXPECT_TRUE(dialog.Label4()->text().isEmpty());
        chosen = QStringLiteral("/home/user/images/plan.bmp");
        EXPECT_TRUE(poll.WaitForNext());
        caption = dialog.windowTitle();
        folder = dialog.Label4()->text();
        file = dialog.Label5()->text();
        return TJobResult::Done;
    };
    dialog.SetLinks(links);
    dialog.Label4()->clear();
    kind = 2;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(titles.size(), 0u);
    EXPECT_EQ(documents_ended, 0);
    EXPECT_EQ(caption, QtText(u8"Zuviewα版  - ファイル出力 -"));
    EXPECT_EQ(folder, QStringLiteral("/home/user/images"));
    EXPECT_EQ(file, QtText(u8"plan.bmp へ出力中"));
}

// A printer without a name of its own is named as it is: never by the file
// of an earlier image output.
TEST_F(PrintAbortTest, APrintIsNeverNamedByAnEarlierImageFile)
{
    TPrintAbortLinks links = Links();
    links.Printer.Name = [] { return QString(); };
    links.Printer.Port = [] { return QStringLiteral("/home/user/out.pdf"); };
    links.OutputFileName = [] { return QStringLiteral("/home/user/images/plan.bmp"); };
    QString folder, file;
    links.Print = [&](TZhdData&) {
        EXPECT_TRUE(poll.WaitForNext());
        folder = dialog.Label4()->text();
        file = dialog.Label5()->text();
        return TJobResult::Done;
    };
    dialog.SetLinks(links);
    dialog.Label4()->clear();
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
    EXPECT_EQ(folder, QString());
    EXPECT_EQ(file, QtText(u8"/home/user/out.pdf へ出力中"));
}

TEST(PrintAbort, TheJobTitleIsTheFileNameWithoutControlCharacters)
{
    const struct {
        std::string print_title;
        const char8_t* title;
    } cases[] = {
        { "/home/user/drawings/$$$plan.zhd", u8"$$$plan.zhd" },
        { "C:\\CAD\\$$$a\tb\x01.zhd", u8"$$$ab.zhd" },
        { Utf8ToSjis("/図面/$$$１階\r\n平面.zhd"), u8"$$$１階平面.zhd" },
        { "/home/user/drawings/", u8"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterJobTitle(c.print_title), QtText(c.title)) << c.print_title;
}

// The dialog shows only with a job: it is taken as a print shows it.
TEST_F(PrintAbortTest, Screenshot)
{
    EXPECT_EQ(dialog.size(), QSize(292, 229));
    dialog.PrepareLabels(QtText(u8"印刷中"), QtText(u8"印刷要素"));
    job.at_page = [&](int page, TZhdData&) {
        if (page == 0)
            CheckScreenshot(dialog, "PrintAbort",
                            { QtText(u8"Zuviewα版  - ファイル印刷 -"), QtText(u8"印刷中"), "plan.zhd", QtText(u8"を"),
                              "office", QtText(u8"ipp://printhost/office へ出力中"), QtText(u8"印刷要素"),
                              QtText(u8"ペ ー ジ"), QtText(u8"印刷中止") });
    };
    EXPECT_EQ(RunPrintJob(), QDialog::Accepted);
}
