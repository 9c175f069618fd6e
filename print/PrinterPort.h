#pragma once

// What the progress dialog, the failure message and the printer report call
// a printer: its name, and where it prints to (the device URI that CUPS
// reports for the printer). A printer that writes a file (the PDF output,
// or a printer told to print to a file) is named by its file, both times.

#include <QString>

class QPrinter;

// The printer's name, or its output file when it prints to a file.
QString PrinterDeviceName(const QPrinter& printer);

QString PrinterPort(const QPrinter& printer);

// The device URI in the answer of "lpstat -v <printer>"
// ("device for NAME: URI"); empty when the answer names none.
QString DeviceUriOf(const QString& lpstat_answer, const QString& printer_name);
