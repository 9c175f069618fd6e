#include "controls/NumericEdit.h"

#include "platform/ui/DialogService.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr QChar yen_prefix { 0x00A5 };

// Qt's line edit leaves this many pixels between its contents rectangle and
// its text on either side, and keeps one more after the text for the
// cursor; a text wider than what is left scrolls.
constexpr int line_edit_text_margin = 2;
constexpr int line_edit_cursor_width = 1;

// The style option a line edit paints its frame with; QLineEdit fills it in
// a protected function, reached through this class's name.
struct TLineEditStyleOption : QLineEdit {
    using QLineEdit::initStyleOption;
};

// Opening a popup (a context menu) takes the focus for a moment without
// leaving the edit; every other focus change enters or leaves it.
bool EntersOrLeavesEdit(const QFocusEvent& event)
{
    return event.reason() != Qt::PopupFocusReason;
}

} // namespace

TNumericEdit::TNumericEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TNumericEdit::SetComma(bool comma)
{
    comma_ = comma;
    ShowValue();
}

void TNumericEdit::SetYen(bool yen)
{
    yen_ = yen;
    ShowValue();
}

void TNumericEdit::SetAbs(bool abs)
{
    abs_ = abs;
    ShowValue();
}

QString TNumericEdit::WithYen(QString shown) const
{
    if (yen_)
        shown.prepend(yen_prefix);
    return shown;
}

void TNumericEdit::ShowFormatted(const QString& shown)
{
    refused_ = false;
    setText(shown);
}

void TNumericEdit::SetText(const QString& text)
{
    if (ReadNumber(text))
        return;
    ShowValue();
    ShowMessage(window(), NoNumberMessage(text), QMessageBox::Warning);
}

// An edit gone with its window (the main window closed) tells nothing; the
// focus comes back only to an edit still showing the text refused, not to
// one given a value meanwhile.
void TNumericEdit::Refuse(const QString& typed)
{
    refused_ = true;
    TellRefusedOnceFocusSettles(*this, nullptr, NoNumberMessage(typed), [this] { return refused_; });
}

// Enter would otherwise end up as a line break or a default-button press;
// the edit keeps it, as a multi-line edit would. Every other key is the
// line edit's.
void TNumericEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->text().contains(u'\r')) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A refused text stays for the user to mend, selected.
void TNumericEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!EntersOrLeavesEdit(*event))
        return;
    if (!refused_)
        setText(PlainText());
    if (auto_select_ || refused_)
        selectAll();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event)
{
    bool taken = false;
    if (EntersOrLeavesEdit(*event)) {
        const QString typed = text();
        taken = ReadNumber(typed);
        if (!taken)
            Refuse(typed);
    }
    QLineEdit::focusOutEvent(event);
    if (taken)
        emit Left();
}

// Qt right-aligns a text only when it fits with room for the worst
// overhang of any glyph of the font on either side: for a font with
// combining marks that is several digits' room. A text that fits without
// it still shows whole, from the edit's left; the width leaves that room
// out, so that an edit for six digits is not made as wide as one for ten.
int WidthToShow(const QLineEdit& edit, const QString& text)
{
    const QMargins margins = edit.textMargins();
    const int text_width = edit.fontMetrics().horizontalAdvance(text) + line_edit_cursor_width
        + 2 * line_edit_text_margin + margins.left() + margins.right();
    QStyleOptionFrame option;
    (edit.*(&TLineEditStyleOption::initStyleOption))(&option);
    const QSize contents(text_width, edit.height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width();
}

void WidenToShow(QLineEdit& edit, std::initializer_list<QString> texts)
{
    int width = edit.minimumWidth();
    for (const QString& text : texts)
        width = std::max(width, WidthToShow(edit, text));
    edit.setMaximumWidth(std::max(edit.maximumWidth(), width));
    edit.setMinimumWidth(width);
}

bool AnyShownEditRefused(std::initializer_list<const TNumericEdit*> edits)
{
    return std::any_of(edits.begin(), edits.end(),
                       [](const TNumericEdit* edit) { return !edit->isHidden() && edit->Refused(); });
}
