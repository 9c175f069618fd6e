#include "print/QtPrinterDevice.h"

#include "platform/ShiftJis.h"
#include "print/PainterCanvas.h"
#include "print/PrinterPort.h"

#include <QPrinter>

#include <zlib.h>

TQtPrinterDevice::TQtPrinterDevice(QPrinter& printer)
    : printer_(printer)
{
}

TQtPrinterDevice::~TQtPrinterDevice()
{
    page_canvas_.reset();
    if (painter_.isActive())
        painter_.end();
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
    if (painter_.isActive())
        return false;
    printer_.setFullPage(false);
    printer_.setDocName(QString::fromStdString(SjisToUtf8(title)));
    if (!painter_.begin(&printer_))
        return false;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    page_canvas_ = std::make_unique<TPainterCanvas>(painter_, PageWidth(), PageHeight());
    return true;
}

bool TQtPrinterDevice::NewPage()
{
    if (!painter_.isActive())
        return false;
    page_canvas_->Flush();
    return printer_.newPage();
}

bool TQtPrinterDevice::EndDoc()
{
    if (!painter_.isActive())
        return false;
    page_canvas_.reset();
    return painter_.end();
}

bool TQtPrinterDevice::Printing() const
{
    return painter_.isActive();
}

TCanvas& TQtPrinterDevice::Canvas()
{
    if (page_canvas_)
        return *page_canvas_;
    return idle_canvas_;
}

// Qt's PDF engine deflates every page's content at zlib's default level. On
// a page of a million elements that costs more than drawing it: the fastest
// level takes a fifth of the time for a file about a third larger. The
// engine offers no setting, so the program answers zlib's entry point for a
// default-level stream itself (a program's own definition is the one its
// libraries bind to). A caller that names a level keeps it.
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}
