/*
 * Reads a printer's name and its page and paper geometry in device pixels into TPrinterFacts, the
 * figures the printer report turns into capabilities.
 */
#include "print/PrinterFacts.h"

#include "platform/ShiftJis.h"
#include "print/PrinterPort.h"

#include <QPageLayout>
#include <QPrinter>

std::optional<TPrinterFacts> PrinterFactsOf(const QPrinter& printer)
{
    const QString name = PrinterDeviceName(printer);
    // A printer with neither a name nor an output file, or one Qt calls invalid, gives no facts.
    if (name.isEmpty() || !printer.isValid())
        return std::nullopt;
    TPrinterFacts facts;
    facts.name = Utf8ToSjis(name.toStdString());
    facts.dpi_x = printer.logicalDpiX();
    facts.dpi_y = printer.logicalDpiY();
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect paper = layout.fullRectPixels(resolution);
    facts.page_width = paint.width();
    facts.page_height = paint.height();
    facts.paper_width = paper.width();
    facts.paper_height = paper.height();
    // The printable area's corner from the paper's corner, in pixels: a paint rectangle starting
    // at 50 on paper starting at 0 gives 50.
    facts.offset_x = paint.left() - paper.left();
    facts.offset_y = paint.top() - paper.top();
    facts.colour = printer.colorMode() == QPrinter::Color;
    return facts;
}
