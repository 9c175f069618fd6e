#pragma once

// TQtPrinterDevice: a QPrinter as the print job's device. Beginning the
// document is QPainter::begin on the printer, a new page QPrinter::newPage,
// ending it QPainter::end; each answers whether the printer took it.
//
// The page is the printer's printable area in its own pixels (QPrinter's
// paint device metrics with full-page mode off) at its resolution; the
// paper's orientation and margins are the printer's, kept in the painter's
// device transform and out of the drawing's view.
//
// From the beginning of the document to its end, the document is marked as
// a print job's, whose pages deflate at zlib's fastest level
// (print/PageDeflate.h).

#include "platform/Canvas.h"
#include "print/PageDeflate.h"
#include "print/PrintDevice.h"

#include <QPainter>

#include <memory>
#include <optional>

class QPrinter;
class TPainterCanvas;

class TQtPrinterDevice final : public TPrintDevice {
public:
    // The printer must outlive the device.
    explicit TQtPrinterDevice(QPrinter& printer);
    ~TQtPrinterDevice() override;
    TQtPrinterDevice(const TQtPrinterDevice&) = delete;
    TQtPrinterDevice& operator=(const TQtPrinterDevice&) = delete;

    // The printer's name, or the output file's name for a printer that
    // writes a file.
    std::string Name() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override;
    int DpiY() const override;

    bool BeginDoc(const std::string& title) override;
    bool NewPage() override;
    bool EndDoc() override;
    bool Printing() const override;
    TCanvas& Canvas() override;

private:
    QPrinter& printer_;
    QPainter painter_;
    // Made for each document, on the page size it begins with; flushed at
    // each page's end.
    std::unique_ptr<TPainterCanvas> page_canvas_;
    // The canvas outside a document.
    TNullCanvas idle_canvas_;
    // While a document is open.
    std::optional<TPrintJobDocumentMark> document_mark_;
};
