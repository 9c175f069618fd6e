#pragma once

// The print job's pages deflate at zlib's fastest level.
//
// Qt's PDF engine deflates each page's content, and the fonts it embeds, at
// zlib's default level and offers no setting. On a page of a million
// elements that costs more than drawing it: the fastest level takes a fifth
// of the time for a file about a third larger. The program's executable
// therefore answers zlib's deflateInit_ itself (ui/app/PageDeflate.cpp): a
// stream begun at the default level while a print job's document is open
// on a printer device, from the device's begin of the document to its end,
// takes the fastest level. Outside that span every deflate in the process
// (zlib's compress, qCompress, image writers, a PDF that other code writes)
// keeps the level it asks for; a program without that entry point prints at
// zlib's default level.

// Whether a print job's document is open now.
bool PrintJobDocumentOpen();

// Marks a print job's document as open for as long as it lives. Marks may
// overlap; the span ends with the last.
class TPrintJobDocumentMark {
public:
    TPrintJobDocumentMark();
    ~TPrintJobDocumentMark();
    TPrintJobDocumentMark(const TPrintJobDocumentMark&) = delete;
    TPrintJobDocumentMark& operator=(const TPrintJobDocumentMark&) = delete;
};
