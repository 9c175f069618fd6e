/*
 * Pins Qt's default locale to Japanese and the C library's number format to C's, whatever the
 * environment sets.
 */
#include "ui/app/ProgramLocale.h"

#include <QLocale>

#include <clocale>

void UseProgramLocale()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    std::setlocale(LC_NUMERIC, "C");
}
