#pragma once

// What the tests of the main window share: drawings written with our own
// document code, a dialog service that answers from a script, a redraw
// clock whose time the test moves, and waiting until the view shows its
// newest picture.

#include "document/ZhdData.h"
#include "elements/KLine.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"
#include "print/ImageOutputSettings.h"
#include "tests/support/FocusRound.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempDir.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/print/Printing.h"
#include "ui/window/MainForm.h"
#include "ui/window/RedrawClock.h"
#include "ui/window/ViewRedraw.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A drawing of one horizontal and one vertical line through the origin, in
// pen colour `pen`, on A3 paper. Colours are packed red first, as pens keep
// them.
inline std::filesystem::path WriteCrossDrawing(const std::filesystem::path& path, int pen = 2,
                                               double half_length = 100)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(3);
    // The drawing's screen pens: a dark blue background, pen 2 red.
    TVect<TZhdPen> pens = drawing.GetHeadPtr().GetPens();
    pens.Set(0, TZhdPen(0x400000, 1));
    pens.Set(2, TZhdPen(0x0000ff, 1));
    drawing.GetHeadPtr().SetPens(pens);
    for (const auto& [start, end] : { std::pair { TBPoint(-half_length, 0.0), TBPoint(half_length, 0.0) },
                                      std::pair { TBPoint(0.0, -half_length), TBPoint(0.0, half_length) } }) {
        auto line = boost::make_shared<TKLine>();
        line->SetLine(start, end);
        line->SetPenColor(static_cast<std::uint16_t>(pen));
        line->SetPenStyle(1);
        drawing.GetElemListPtr().Append(line);
    }
    EXPECT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    return path;
}
// The cross drawing as `name` in the folder.
inline std::filesystem::path WriteCrossDrawing(const TempDir& folder, const std::string& name, int pen = 2,
                                               double half_length = 100)
{
    return WriteCrossDrawing(folder.File(name), pen, half_length);
}

// The printer writes a PDF file whose whole page is printable, so the paper
// is the page size.
inline void UsePdfPrinter(QPrinter& printer, const std::filesystem::path& file,
                          QPageSize::PageSizeId size = QPageSize::A4)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathText(file));
    printer.setPageLayout(QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF()));
}

// An image output of 20 x 15 mm at 254 dpi, 200 x 150 pixels, of the type
// of the extension.
inline TImageOutputSettings SmallFrame(const std::string& extension)
{
    TImageOutputSettings settings;
    settings.Extension = extension;
    settings.WidthMm = 20;
    settings.HeightMm = 15;
    settings.PixelWidth = 200;
    settings.PixelHeight = 150;
    settings.Dpi = 254;
    return settings;
}

// The window's image outputs write with `settings`, whatever the output
// settings dialog chose.
inline void UseOutputSettings(TForm1& form, const TImageOutputSettings& settings)
{
    TImageOutputJob::TLinks links = form.ImageOutput().Links();
    links.Settings = [settings] { return settings; };
    form.ImageOutput().ReplaceLinksForTest(std::move(links));
}

// The window's print jobs run `print` on the working copy instead of the
// page loop.
inline void UsePrintJob(TForm1& form, std::function<TJobResult(TZhdData&)> print)
{
    TPrintAbortLinks links = form.Printing().JobLinks();
    links.Print = std::move(print);
    form.Printing().ReplaceJobLinksForTest(std::move(links));
}

// Answers open and save dialogs with the queued names (empty: cancelled),
// dialogs that open several files with the queued lists (none: cancelled),
// message boxes with the queued buttons (OK when none is left) and the print
// dialog with the queued answers (accepted when none is left; an accepted
// dialog or page set-up applies `choose_printer`); keeps the texts of the
// messages.
class TScriptedDialogs : public TDialogService {
public:
    struct TScript {
        std::deque<QString> file_names;
        std::deque<QMessageBox::StandardButton> answers;
        QStringList messages;
        // Whether the busy cursor showed with each message (kept when the
        // texts are cleared: the last is the last message's).
        QList<bool> busy;
        // The captions of the message boxes.
        QStringList captions;
        // The titles of the dialogs that open or save one file, and the
        // names the file dialogs proposed.
        QStringList file_titles;
        QStringList proposals;
        QStringList filters;
        // Dialogs that open several files: their answers and their titles.
        std::deque<QStringList> file_lists;
        QStringList list_titles;
        int beeps = 0;
        std::deque<bool> print_answers;
        std::function<void(QPrinter&)> choose_printer;
        int print_dialogs = 0;
        int page_setups = 0;
    };

    explicit TScriptedDialogs(std::shared_ptr<TScript> script)
        : script_(std::move(script))
    {
    }

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        script_->messages.append(text);
        script_->busy.append(QApplication::overrideCursor() != nullptr);
        script_->captions.append(caption);
        if (script_->answers.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = script_->answers.front();
        script_->answers.pop_front();
        return answer;
    }
    QString OpenFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override
    {
        return Next(caption, folder, filter);
    }
    QString SaveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                         TDialogOver) override
    {
        return Next(caption, folder, filter);
    }
    QStringList OpenFileNames(QWidget*, const QString& caption, const QString& folder, const QString& filter) override
    {
        script_->list_titles.append(caption);
        script_->proposals.append(folder);
        script_->filters.append(filter);
        if (script_->file_lists.empty())
            return {};
        QStringList names = script_->file_lists.front();
        script_->file_lists.pop_front();
        return names;
    }
    void Beep() override { ++script_->beeps; }
    bool PrintDialog(QWidget*, QPrinter& printer) override
    {
        ++script_->print_dialogs;
        bool accepted = true;
        if (!script_->print_answers.empty()) {
            accepted = script_->print_answers.front();
            script_->print_answers.pop_front();
        }
        if (accepted && script_->choose_printer)
            script_->choose_printer(printer);
        return accepted;
    }
    bool PageSetupDialog(QWidget*, QPrinter& printer) override
    {
        ++script_->page_setups;
        if (script_->choose_printer)
            script_->choose_printer(printer);
        return true;
    }

private:
    QString Next(const QString& caption, const QString& folder, const QString& filter)
    {
        script_->file_titles.append(caption);
        script_->proposals.append(folder);
        script_->filters.append(filter);
        if (script_->file_names.empty())
            return {};
        QString name = script_->file_names.front();
        script_->file_names.pop_front();
        return name;
    }

    std::shared_ptr<TScript> script_;
};

class TScriptedDialogsInstalled {
public:
    TScriptedDialogsInstalled() { SetDialogService(std::make_unique<TScriptedDialogs>(script)); }
    ~TScriptedDialogsInstalled() { SetDialogService(nullptr); }
    TScriptedDialogsInstalled(const TScriptedDialogsInstalled&) = delete;
    TScriptedDialogsInstalled& operator=(const TScriptedDialogsInstalled&) = delete;

    std::shared_ptr<TScriptedDialogs::TScript> script = std::make_shared<TScriptedDialogs::TScript>();
};

// A redraw clock that stands still until the test moves it; a call that
// falls due runs while it is moved.
class TManualRedrawClock : public TRedrawClock {
public:
    struct TTime {
        std::uint32_t now = 0;
        std::uint32_t due_at = 0;
        std::function<void()> due;
    };

    explicit TManualRedrawClock(std::shared_ptr<TTime> time)
        : time_(std::move(time))
    {
    }

    std::uint32_t Now() const override { return time_->now; }
    void CallAfter(int milliseconds, std::function<void()> due) override
    {
        time_->due_at = time_->now + static_cast<std::uint32_t>(milliseconds);
        time_->due = std::move(due);
    }
    void Cancel() override { time_->due = nullptr; }

private:
    std::shared_ptr<TTime> time_;
};

// The views whose redraw gate goes by a clock the test moves: a redraw put
// off there waits for the test, not for the event loop.
inline std::set<const TViewRedraw*>& ViewsOnTheTestsClock()
{
    static std::set<const TViewRedraw*> views;
    return views;
}

// Puts a manual clock into the form's view, starting at `start`, and moves
// it on.
class TRedrawTime {
public:
    TRedrawTime(TForm1& form, std::uint32_t start)
        : view_(form.View())
    {
        time_->now = start;
        view_.UseClock(std::make_unique<TManualRedrawClock>(time_));
        ViewsOnTheTestsClock().insert(&view_);
    }
    ~TRedrawTime() { ViewsOnTheTestsClock().erase(&view_); }
    TRedrawTime(const TRedrawTime&) = delete;
    TRedrawTime& operator=(const TRedrawTime&) = delete;

    std::uint32_t Now() const { return time_->now; }
    bool CallPending() const { return static_cast<bool>(time_->due); }
    // Moves the time on by `milliseconds`, running the pending call when it
    // falls due on the way.
    void Advance(std::uint32_t milliseconds)
    {
        const std::uint32_t target = time_->now + milliseconds;
        if (time_->due && time_->due_at - time_->now <= milliseconds) {
            time_->now = time_->due_at;
            const std::function<void()> due = std::move(time_->due);
            time_->due = nullptr;
            due();
        }
        time_->now = target;
    }

private:
    TViewRedraw& view_;
    std::shared_ptr<TManualRedrawClock::TTime> time_ = std::make_shared<TManualRedrawClock::TTime>();
};

// The controls that show on a bar's client: its showing widgets with nothing
// showing inside them. Bare widgets are left out: an empty scroll view or
// row shows nothing.
inline QList<QWidget*> ShowingControls(QWidget* client)
{
    QList<QWidget*> controls;
    for (QWidget* widget : client->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(client) || widget->metaObject() == &QWidget::staticMetaObject)
            continue;
        const QList<QWidget*> inside = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (std::none_of(inside.begin(), inside.end(), [client](QWidget* child) { return child->isVisibleTo(client); }))
            controls << widget;
    }
    return controls;
}

// Sends a wheel turn to the widget, at its centre, as the window system
// delivers one.
inline void TurnWheel(QWidget* widget, int angle_delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle_delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

// Counts the events the application delivers, but the timers' ticks: a
// round of the event loop that delivers none has nothing left to do that
// was posted (a layout, a queued arrangement of a bar, a paint).
class TDeliveredEvents : public QObject {
public:
    TDeliveredEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~TDeliveredEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    TDeliveredEvents(const TDeliveredEvents&) = delete;
    TDeliveredEvents& operator=(const TDeliveredEvents&) = delete;

    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

// Lets the posted layouts and paints and the put-off redraws run until the
// view is set up for its present size, no redraw waits for the gate (but
// on the test's clock, which the test moves) and a round of the event loop
// finds nothing posted to deliver.
inline void SettleView(TForm1& form)
{
    const TDeliveredEvents delivered;
    const TViewRedraw& view = form.View();
    const bool on_the_tests_clock = ViewsOnTheTestsClock().contains(&view);
    EXPECT_TRUE(WaitFor([&view, &delivered, on_the_tests_clock] {
        const int before = delivered.Count();
        QCoreApplication::processEvents();
        return delivered.Count() == before && view.Initialised() && (on_the_tests_clock || !view.RedrawPutOff());
    }));
}
