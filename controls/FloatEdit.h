#pragma once

// TFloatEdit: a numeric edit (controls/NumericEdit.h) holding a double.
// Without the focus it shows the value with Place decimals and a "+" before
// values of at least 0 when Sign (after the yen sign); with the focus it
// shows the plain shortest form. Leaving it reads the text back
// (ReadTypedNumber), with the locale's decimal separator or "."; a text
// that is no number ("0,5" where the separator is ".", "1.2.3") is refused
// with "'<text>' は浮動小数点数ではありません".

#include "controls/NumericEdit.h"

// "'<text>' は浮動小数点数ではありません".
QString FloatConversionMessage(const QString& text);

class TFloatEdit : public TNumericEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(int Place READ Place WRITE SetPlace)
    Q_PROPERTY(bool Sign READ Sign WRITE SetSign)
public:
    // Starts with an empty text and the value 0.
    explicit TFloatEdit(QWidget* parent = nullptr);

    double Value() const { return value_; }
    // With Abs a value below 0 is stored positive; the text is reformatted.
    void SetValue(double value);
    int Place() const { return place_; }
    // Stores the number of decimals without its sign.
    void SetPlace(int place);
    bool Sign() const { return sign_; }
    void SetSign(bool sign);

protected:
    void ShowValue() override { SetValue(value_); }
    QString PlainText() const override;
    bool ReadNumber(const QString& typed) override;
    QString NoNumberMessage(const QString& typed) const override { return FloatConversionMessage(typed); }

private:
    double value_ = 0;
    int place_ = 0;
    bool sign_ = false;
};
