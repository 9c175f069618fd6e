#pragma once

// TNumericEdit: what the integer edit (TNumberEdit) and the decimal edit
// (TFloatEdit) do alike. Without the focus the edit shows its value
// formatted: grouped with the locale's separator when Comma, after a yen
// sign when Yen; Abs keeps the value non-negative. With the focus it shows
// the plain value, selected when AutoSelect, and takes whatever is typed;
// Enter inserts nothing and presses no default button. Leaving it reads
// the text back through the one reader of its kind of number
// (platform/ui/NumberFormat.h), full-width digits, signs and points as
// their ASCII forms; a blank text is 0.
//
// A text left that is no number is refused, whatever it holds, a letter
// or a comma typed in ASCII as in full width: the value stays, the text
// stays as typed, the user is told (after the focus change, in a message
// of the edit's kind) and the focus comes back to the edit, its text
// selected, for the user to mend. No character is dropped as it is typed,
// so that "0,5" is never taken as 5. The edit holds the refused text until
// it is left with a number or given a value; a form that takes the value
// on a button asks Refused first, so that it never takes the old value
// behind the user's back.
//
// Texts are Unicode here, so the prefix is the yen sign itself rather than
// the backslash byte that Japanese fonts drew as one.

#include <QLineEdit>

#include <initializer_list>

class TNumericEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool Comma READ Comma WRITE SetComma)
    Q_PROPERTY(bool Yen READ Yen WRITE SetYen)
    Q_PROPERTY(bool Abs READ Abs WRITE SetAbs)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
public:
    bool Comma() const { return comma_; }
    void SetComma(bool comma);
    bool Yen() const { return yen_; }
    void SetYen(bool yen);
    bool Abs() const { return abs_; }
    // With Abs a negative value is stored positive; the text is reformatted.
    void SetAbs(bool abs);
    bool AutoSelect() const { return auto_select_; }
    void SetAutoSelect(bool auto_select) { auto_select_ = auto_select; }

    // The text shown.
    QString Text() const { return text(); }
    // Reads the text as leaving the edit does into the value; a text that
    // is no number changes nothing: the value stays and shows again, and
    // the user is told.
    void SetText(const QString& text);
    // Whether the edit holds a text it refused when it was left (see above).
    bool Refused() const { return refused_; }

signals:
    // The focus left the edit and its text was read back as a number.
    void Left();

protected:
    // Starts with an empty text, right-aligned, without the input method.
    explicit TNumericEdit(QWidget* parent);

    // Stores the value it holds again, under the flags now set, and shows it.
    virtual void ShowValue() = 0;
    // The value as the edit shows it while it has the focus.
    virtual QString PlainText() const = 0;
    // Stores the number a text typed is and shows it; false, nothing
    // changed, when the text is no number.
    virtual bool ReadNumber(const QString& typed) = 0;
    // What the user is told of a text typed that is no number.
    virtual QString NoNumberMessage(const QString& typed) const = 0;

    // The formatted value, after the yen sign when Yen: the text shown, a
    // refused one replaced.
    QString WithYen(QString shown) const;
    void ShowFormatted(const QString& shown);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Told once the focus has settled, the focus then back in the edit.
    void Refuse(const QString& typed);

    bool refused_ = false;
    bool comma_ = false;
    bool yen_ = false;
    bool abs_ = false;
    bool auto_select_ = true;
};

// The width a line edit needs to show the text whole, without scrolling it,
// in its font, frame and margins.
int WidthToShow(const QLineEdit& edit, const QString& text);
// Widens the edit, if it is narrower, to show each of the texts whole (the
// widest values it takes): its least width, and its greatest when that was
// fixed below it. A wider edit stays as it is.
void WidenToShow(QLineEdit& edit, std::initializer_list<QString> texts);

// Whether one of the edits a form shows holds a text it refused: the form's
// OK waits for it to be mended, so that it never takes the old value behind
// the user's back.
bool AnyShownEditRefused(std::initializer_list<const TNumericEdit*> edits);
