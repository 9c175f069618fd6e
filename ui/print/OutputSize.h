#pragma once

// The image output's size: "width , height" in millimetres, or one number
// for a square, as the output settings dialog's size box holds it, its
// history keeps it in the settings file and "決定" keeps it in the view
// state. Every one of those texts is read by the one reader below, as a
// text typed into the box (platform/ui/NumberFormat.h): full-width forms
// as their ASCII ones, a comma or a ".." between the sides ("420..297";
// each ".." separates as a comma does), blanks around a side but none
// inside one ("420 297" is no 420297), and each side a number whole, with
// a point. A size is written back as the numbers it is taken as
// ("420.50" is "420.5 , 420.5"), which reads as that same size.

#include <QString>

#include <optional>
#include <utility>

// What a size text reads as. `sides` is the size: the first side alone is
// both. Nothing when a side is left empty ("420,", or a blank text) or is
// no number; `no_number` tells the latter, and a third side, which make
// the text no size at all rather than one not finished.
struct TTypedOutputSize {
    std::optional<std::pair<double, double>> sides;
    bool no_number = false;
};
TTypedOutputSize ReadOutputSize(const QString& text);
// ReadOutputSize's sides.
std::optional<std::pair<double, double>> TypedOutputSize(const QString& text);

// The text of a size, "width , height": each side the shortest text that
// reads back as that side.
QString OutputSizeText(const std::pair<double, double>& size);
// The size text as the box shows it once it is left: the size read as
// "width , height", or the text as typed when it gives no size, an empty
// one when it is blank. Normalising it again gives the same text.
QString NormaliseOutputSizeText(const QString& typed);

// Whether a size gives a paper: both sides above 0 (and finite).
bool GivesOutputPaper(const std::pair<double, double>& paper);
