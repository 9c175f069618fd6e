#include "platform/ui/DialogService.h"
#include "platform/PathFromRoot.h"
#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/KeysOverRunningJob.h"
#include "platform/ui/MessageWrap.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace {

// The widest the box's layout may need with its text unbroken before Qt
// breaks the text itself (QMessageBox's own limit, of its screen).
int UnbrokenBoxWidth(const QMessageBox& box)
{
    const QScreen* screen = box.screen();
    return std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 500, 500);
}

// How wide a line of the box's text may be for the box to keep within
// UnbrokenBoxWidth: what the icon, the margins and the spacing take beside
// the text, measured with a line as wide as the whole box may be, which
// outweighs the buttons' row below (on a screen narrower than the row
// itself, the row makes the measure larger and the room narrower, never
// wider). None, rather than less, on a screen so narrow that the icon and
// the margins take the whole width.
int LineRoom(QMessageBox& box, const QFontMetrics& metrics)
{
    const int box_width = UnbrokenBoxWidth(box);
    const QString probe(box_width / std::max(metrics.horizontalAdvance(u'x'), 1) + 1, u'x');
    box.setText(probe);
    box.layout()->activate();
    const int beside = box.layout()->totalMinimumSize().width() - MessageLineWidth(probe, metrics);
    return std::max(box_width - beside, 0);
}

// The frame around a window as Qt knows it.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return { inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
             frame.bottom() - inside.bottom() };
}

// The frame around the box: its own once Qt knows it; before the window
// manager has framed the box, the frame of its parent's window, or else of
// another window of the program, as the box will be framed alike; with no
// window framed yet, the frame Qt guesses as it places a dialog
// (QDialog::adjustPosition): borders of 10 pixels, a title bar of 40.
QMargins BoxFrame(const QWidget& box)
{
    std::vector<const QWidget*> framed { &box };
    if (box.parentWidget() != nullptr)
        framed.push_back(box.parentWidget()->window());
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            framed.push_back(window);
    }
    for (const QWidget* window : framed) {
        if (const QMargins frame = FrameMargins(*window); !frame.isNull())
            return frame;
    }
    return { 10, 40, 10, 10 };
}

// The message box, its whole frame kept within the free area of its
// screen. Qt sizes the box to its layout as it shows it, and places it
// centred over its parent (or the screen), keeping the top left corner of
// its frame on the screen, but neither bounds its height nor counts the
// frame's bottom and right edges: a text of many lines (a name some
// thousand bytes long from the root) made a box taller than the screen,
// its last lines and buttons below the screen's edge.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(QMessageBox::Icon icon, const QString& caption, QMessageBox::StandardButtons buttons,
                QWidget* parent, const QString& text)
        : QMessageBox(icon, caption, QString(), buttons, parent)
        , text_(text)
    {
    }

    // Breaks the text to the room its lines have (MessageWrap.h), once the
    // box's fonts, a style's included, are known.
    void Wrap()
    {
        ensurePolished();
        room_ = LineRoom(*this, Metrics());
        setText(WrapMessageText(text_, Metrics(), room_));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous())
            BoundHeight();
        // Sizes the box, then places it.
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            KeepFrameInside();
    }

private:
    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    QFontMetrics Metrics() const
    {
        const QLabel* label = Label();
        return label != nullptr ? label->fontMetrics() : fontMetrics();
    }

    // A box taller than its screen's free area, its frame counted, shows
    // its text in a scroll area as high as leaves the box room, the text's
    // lines broken again to leave the scroll bar room beside them. At
    // least a line of text shows, on a screen too low for it even so.
    // (QMessageBox lays its label out anew as its icon, check box or
    // further texts are set, and as its style changes, none of which
    // happens to a box of the program once it shows.)
    void BoundHeight()
    {
        const QScreen* on = screen();
        auto* grid = qobject_cast<QGridLayout*>(layout());
        QLabel* label = Label();
        if (on == nullptr || grid == nullptr || label == nullptr || label->parentWidget() != this)
            return;
        const QMargins frame = BoxFrame(*this);
        const int free_height = on->availableGeometry().height() - frame.top() - frame.bottom();
        grid->activate();
        if (grid->totalMinimumSize().height() <= free_height)
            return;
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        setText(WrapMessageText(text_, Metrics(), std::max(room_ - bar, 0)));
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        grid->removeWidget(label);
        scroll->setWidget(label);
        scroll->setWidgetResizable(true);
        scroll->setMinimumWidth(label->sizeHint().width() + bar);
        // Measured as high as the whole text, which outweighs the icon
        // beside it, then lowered by what the box has too much.
        const int whole = label->sizeHint().height();
        scroll->setFixedHeight(whole);
        grid->addWidget(scroll, row, column, rows, columns);
        // Made as the box shows: shown now, so that the box is sized to it.
        scroll->show();
        grid->activate();
        const int line = label->fontMetrics().height();
        scroll->setFixedHeight(std::max(whole + free_height - grid->totalMinimumSize().height(), line));
    }

    // Moves the box as little as keeps its frame within its screen's free
    // area where the box fits it, its top left corner on it where not.
    // The frame's corner is the box's place (move) whether or not Qt knows
    // the frame yet: a window manager puts the frame where the window was
    // placed.
    void KeepFrameInside()
    {
        const QScreen* on = screen();
        if (on == nullptr)
            return;
        const QRect area = on->availableGeometry();
        const QMargins frame = BoxFrame(*this);
        // Qt makes the box no narrower than its buttons' row, the whole
        // width of a screen narrower than that (a hundred pixels), its
        // frame then past the edges: the row is squeezed to the room.
        const QSize room = area.size().shrunkBy(frame);
        if (width() > room.width() || height() > room.height())
            setFixedSize(size().boundedTo(room).expandedTo(QSize(1, 1)));
        const QPoint at = KeptWithin(pos(), size().grownBy(frame), area);
        if (at != pos())
            move(at);
    }

    QString text_;
    int room_ = 0;
};

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button)
{
    auto box = std::make_unique<TMessageBox>(icon, caption, buttons, parent, text);
    box->setDefaultButton(default_button);
    // A message is plain text, a file's name in it too, whatever marks it holds.
    box->setTextFormat(Qt::PlainText);
    box->Wrap();
    return box;
}

QMessageBox::StandardButton TDialogService::Message(QWidget* parent, QMessageBox::Icon icon,
                                                    const QString& caption, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton default_button)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, icon, caption, text, buttons, default_button);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

namespace {

// Notes an Esc given to the dialog from its press until Qt has handled it:
// Qt rejects a dialog as it handles the key (in the dialog's own key
// handler, or in its list's), so a rejection while the note holds was the
// Esc's. An Esc another window takes (the name's completion list) is not
// the dialog's.
class TEscapeNote : public QObject {
public:
    explicit TEscapeNote(const QWidget& dialog)
        : dialog_(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEscapeNote() override { QCoreApplication::instance()->removeEventFilter(this); }
    TEscapeNote(const TEscapeNote&) = delete;
    TEscapeNote& operator=(const TEscapeNote&) = delete;

    // Whether the note holds; it holds once only.
    bool Take()
    {
        const bool held = held_;
        held_ = false;
        return held;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (held_ || event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return false;
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (widget == nullptr || widget->window() != &dialog_)
            return false;
        held_ = true;
        // Posted: it runs once the key has been handled.
        QMetaObject::invokeMethod(this, [this] { held_ = false; }, Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget& dialog_;
    bool held_ = false;
};

// The dialog over the window a job runs in (TDialogOver::RunningJob),
// whose child it is: the window, modal, does not block its own child, and
// the dialog, not modal, leaves the window its stop; the keys stay with
// the dialog while it shows. Whether a file was chosen.
bool ExecOverRunningJob(QFileDialog& dialog, QWidget& job_window)
{
    QObject answer_watch;
    bool answered = false;
    QObject::connect(&dialog, &QDialog::finished, &answer_watch, [&answered] { answered = true; });
    // What the window was given while the dialog was built is taken now: a
    // stop closes the dialog before it shows.
    QCoreApplication::processEvents();
    if (!answered) {
        TEscapeNote escape(dialog);
        const TKeysOverRunningJob keys(dialog, job_window);
        // The Esc that closed the dialog is given to the window too.
        QObject::connect(&dialog, &QDialog::rejected, &escape, [&escape, &job_window] {
            if (!escape.Take())
                return;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&job_window, &key);
        });
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        if (!answered)
            loop.exec(QEventLoop::DialogExec);
    }
    return dialog.result() == QDialog::Accepted;
}

// The dialog's caption. The dialog cannot show a folder whose name from the
// root is too long for the system (it shows the computer's drives instead):
// the caption then says why the folder it was given is not there. `folder`
// names the file proposed in a save dialog.
QString CaptionFor(const QString& caption, const QString& folder, QFileDialog::AcceptMode accept)
{
    const std::filesystem::path given = PathFromText(folder);
    if (!IsTooLongForTheSystem(accept == QFileDialog::AcceptSave ? given.parent_path() : given))
        return caption;
    return caption + QtText(u8"（フォルダの名前が長すぎて開けません）");
}

// Qt's own file dialog, never the desktop's, which speaks the machine's
// language; with the size and date columns in the program's locale. The
// chosen files, none when cancelled.
QStringList ChooseFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, QFileDialog::Options options,
                        TDialogOver over = TDialogOver::Window)
{
    QFileDialog dialog(parent, CaptionFor(caption, folder, accept), folder, filter);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // The dialog takes the proxy as its child.
    dialog.setProxyModel(new TFileDialogColumns(&dialog));
    const bool chosen = over == TDialogOver::RunningJob && parent != nullptr
        ? ExecOverRunningJob(dialog, *parent)
        : dialog.exec() == QDialog::Accepted;
    if (!chosen)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString TDialogService::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, {})
        .value(0);
}

QStringList TDialogService::OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter)
{
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, {});
}

QString TDialogService::SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter, TDialogOver over)
{
    // ChooseFileToWrite asks about an existing file once it knows the name
    // that is really written (an extension may still be changed).
    return ChooseFiles(parent, caption, folder, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave,
                       QFileDialog::DontConfirmOverwrite, over)
        .value(0);
}

void TDialogService::Beep()
{
    QApplication::beep();
}

bool TDialogService::ChooseColor(QWidget* parent, QColor& color)
{
    // Qt's own, as the file dialogs are.
    const QColor chosen = QColorDialog::getColor(color, parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool TDialogService::PrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TDialogService::PageSetupDialog(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

std::unique_ptr<TDialogService>& InstalledService()
{
    static std::unique_ptr<TDialogService> service = std::make_unique<TDialogService>();
    return service;
}

} // namespace

bool ConfirmOverwrite(QWidget* parent, const QString& path, TFileWrite write)
{
    // Only a file the save may write is asked about: the answer to a
    // question about any other changes nothing.
    const TReplaceTarget target = ExamineReplaceTarget(PathFromText(path), write);
    if (target.refusal != TFileRefusal::None || !target.replaced)
        return true;
    const QString question = path + QtText(u8" は既に存在します．\n上書きしますか？");
    return DialogService().Message(parent, QMessageBox::Question, QApplication::applicationDisplayName(), question,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

TDialogService& DialogService()
{
    return *InstalledService();
}

std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service)
{
    std::unique_ptr<TDialogService> replaced = std::move(InstalledService());
    InstalledService() = service ? std::move(service) : std::make_unique<TDialogService>();
    return replaced;
}

QString ChooseFileToWrite(QWidget* parent, const QString& caption, const QString& proposal, const QString& filter,
                          const std::function<QString(const QString&)>& written, TDialogOver over, TFileWrite write)
{
    QString proposed = proposal;
    for (;;) {
        const QString chosen = DialogService().SaveFileName(parent, caption, proposed, filter, over);
        if (chosen.isEmpty())
            return {};
        const QString file = written ? written(chosen) : chosen;
        if (ConfirmOverwrite(parent, file, write))
            return file;
        proposed = file;
    }
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    DialogService().Message(parent, icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                            QMessageBox::Ok);
}

namespace {

// Set on a control from the moment its refusal is to be told until the
// telling is done: while it waits for the focus to settle, and while its
// message shows.
constexpr char refusal_told[] = "zuviewRefusalTold";

// The control's text selected, for the user to type over.
void SelectText(QWidget& control)
{
    auto* edit = qobject_cast<QLineEdit*>(&control);
    if (auto* box = qobject_cast<QComboBox*>(&control))
        edit = box->lineEdit();
    if (edit != nullptr)
        edit->selectAll();
}

// The controls whose refusal was told, until the user next presses a key
// or a button anywhere in the program. As the message goes, a window
// manager hands the keys to a window of its choice (the main window
// rather than a floating toolbar) while the control's window asks for them
// back: the control, left for that window and given the keys again, was
// left by no act of the user's. Its refusal then is not told again, and
// given the keys again its text is selected again, as it was after the
// message.
class TAnsweredRefusals : public QObject {
public:
    static TAnsweredRefusals& Instance()
    {
        static TAnsweredRefusals* const instance = new TAnsweredRefusals(qApp);
        return *instance;
    }

    void Add(QWidget& control, std::function<bool()> still_refused)
    {
        if (answered_.empty())
            qApp->installEventFilter(this);
        answered_.push_back({ &control, std::move(still_refused) });
    }

    // The control's refusal was told, and it is left for another window
    // since, before the user pressed anything.
    bool LeftForAnotherWindow(const QWidget& control) const
    {
        return Holds(control) && QApplication::activeWindow() != control.window();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // A key a shortcut takes comes as its override alone.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            answered_.clear();
            qApp->removeEventFilter(this);
            break;
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
                SelectAgainOnceTaken(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct TAnswered {
        QPointer<QWidget> control;
        std::function<bool()> still_refused;
    };

    using QObject::QObject;

    bool Holds(const QObject& control) const
    {
        return std::any_of(answered_.begin(), answered_.end(),
                           [&control](const TAnswered& each) { return each.control == &control; });
    }

    // After the control has taken the focus event, unless the user has
    // pressed something since.
    void SelectAgainOnceTaken(QObject* watched)
    {
        for (const TAnswered& each : answered_) {
            if (each.control != watched || !each.still_refused())
                continue;
            QMetaObject::invokeMethod(
                this,
                [this, control = each.control] {
                    if (control && Holds(*control))
                        SelectText(*control);
                },
                Qt::QueuedConnection);
        }
    }

    std::vector<TAnswered> answered_;
};

} // namespace

// A control left with the text of an item of its list refuses it twice in
// one go (once as left, once as the item picked); one that has the focus
// as its refusal is told (an item picked from its list) is left for the
// message, which makes it refuse its text again: the one telling is
// enough for both, and for a refusal as the window manager moves the keys
// about after it. A control left as its window goes (a dialog cancelled
// with the keys in it) tells nothing then, nor when the window shows
// again.
void TellRefusedOnceFocusSettles(QWidget& control, QWidget* parent, const QString& message,
                                 std::function<bool()> still_refused)
{
    // A window being hidden is still visible as it takes the focus from
    // its controls.
    if (!control.isVisible() || control.window()->isHidden() || control.property(refusal_told).toBool()
        || TAnsweredRefusals::Instance().LeftForAnotherWindow(control))
        return;
    control.setProperty(refusal_told, true);
    QMetaObject::invokeMethod(
        &control,
        [told = QPointer<QWidget>(&control), over = QPointer<QWidget>(parent), message,
         still_refused = std::move(still_refused)] {
            const auto done = qScopeGuard([&told] {
                if (told)
                    told->setProperty(refusal_told, false);
            });
            if (!told->isVisible())
                return;
            ShowMessage(over != nullptr ? over.data() : told->window(), message, QMessageBox::Warning);
            if (!told)
                return;
            TAnsweredRefusals::Instance().Add(*told, still_refused);
            if (!told->isVisible() || !still_refused())
                return;
            told->window()->activateWindow();
            told->setFocus(Qt::OtherFocusReason);
            SelectText(*told);
        },
        Qt::QueuedConnection);
}
