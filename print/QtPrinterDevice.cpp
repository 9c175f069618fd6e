/*
 * Drives a QPrinter through one painter, whose active state is the document's open state and which
 * every call checks first. BeginDoc puts the mark in place, begins the painter and makes the page
 * canvas; NewPage flushes that canvas before asking for the next page; EndDoc drops the canvas
 * before ending the painter, then takes the mark back.
 */
#include "print/QtPrinterDevice.h"

#include "platform/ShiftJis.h"
#include "print/PainterCanvas.h"
#include "print/PrinterPort.h"

#include <QPrinter>

TQtPrinterDevice::TQtPrinterDevice(QPrinter& printer)
    : printer_(printer)
{
}

TQtPrinterDevice::~TQtPrinterDevice()
{
    // Same order as EndDoc: the canvas goes while the painter is still active, the mark last.
    page_canvas_.reset();
    if (painter_.isActive())
        painter_.end();
    document_mark_.reset();
}

std::string TQtPrinterDevice::Name() const
{
    return Utf8ToSjis(PrinterDeviceName(printer_).toStdString());
}

int TQtPrinterDevice::PageWidth() const
{
    return printer_.width();
}

int TQtPrinterDevice::PageHeight() const
{
    return printer_.height();
}

int TQtPrinterDevice::DpiX() const
{
    return printer_.logicalDpiX();
}

int TQtPrinterDevice::DpiY() const
{
    return printer_.logicalDpiY();
}

bool TQtPrinterDevice::BeginDoc(const std::string& title)
{
    // A second BeginDoc while a document is open answers false.
    if (painter_.isActive())
        return false;
    printer_.setFullPage(false);
    printer_.setDocName(QString::fromStdString(SjisToUtf8(title)));
    // The mark is in place before the painter begins and is taken back when the printer refuses to
    // begin.
    document_mark_.emplace();
    if (!painter_.begin(&printer_)) {
        document_mark_.reset();
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Sized once, on the page the document begins with.
    page_canvas_ = std::make_unique<TPainterCanvas>(painter_, PageWidth(), PageHeight());
    return true;
}

bool TQtPrinterDevice::NewPage()
{
    if (!painter_.isActive())
        return false;
    // The canvas's pending drawing lands on this page before the printer moves on.
    page_canvas_->Flush();
    return printer_.newPage();
}

bool TQtPrinterDevice::EndDoc()
{
    if (!painter_.isActive())
        return false;
    page_canvas_.reset();
    // The engine writes the last page and the fonts as the painter ends.
    const bool ended = painter_.end();
    document_mark_.reset();
    return ended;
}

bool TQtPrinterDevice::Printing() const
{
    return painter_.isActive();
}

TCanvas& TQtPrinterDevice::Canvas()
{
    if (page_canvas_)
        return *page_canvas_;
    // Outside a document, drawing goes nowhere.
    return idle_canvas_;
}
