#pragma once

// TNumberEdit: a numeric edit (controls/NumericEdit.h) holding a 32-bit
// integer. Leaving it reads the text back (ReadTypedInteger): a decimal
// integer past either end of 32 bits gives that end; a text that is no
// integer (letters, a point, a comma) is refused with
// "'<text>' は整数ではありません".

#include "controls/NumericEdit.h"

struct TSettingRange;

class TNumberEdit : public TNumericEdit {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
public:
    // Starts with an empty text and the value 0.
    explicit TNumberEdit(QWidget* parent = nullptr);

    int Value() const { return value_; }
    // With Abs a negative value is stored positive; the text is reformatted.
    void SetValue(int value);
    // The text the edit shows for the value without the focus (as stored:
    // Abs aside).
    QString ShownText(int value) const;
    // Widens the edit, if it is narrower, to show either end of the range
    // of values it takes whole.
    void WidenForRange(const TSettingRange& range);

protected:
    void ShowValue() override { SetValue(value_); }
    QString PlainText() const override { return QString::number(value_); }
    bool ReadNumber(const QString& typed) override;
    QString NoNumberMessage(const QString& typed) const override;

private:
    int value_ = 0;
};
