// What a printer is called and where it prints to: its name and the device
// URI CUPS reports, or the file it writes.

#include "print/PrinterPort.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(PrinterPort, TheDeviceUriComesFromTheLineOfThePrinter)
{
    const QString answer = QStringLiteral("device for Other: ipp://host/a\ndevice for Office: socket://10.0.0.5:9100\n");
    EXPECT_EQ(DeviceUriOf(answer, QStringLiteral("Office")), QStringLiteral("socket://10.0.0.5:9100"));
    EXPECT_EQ(DeviceUriOf(answer, QStringLiteral("Off")), QString());
    EXPECT_EQ(DeviceUriOf(QStringLiteral("lpstat: Invalid destination name"), QStringLiteral("Office")), QString());
}

// The PDF output has no name of its own: its file is its name and its port.
TEST(PrinterPort, APdfFileIsItsOwnNameAndPort)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/tmp/zuview-port.pdf"));
    EXPECT_EQ(PrinterDeviceName(printer), QStringLiteral("/tmp/zuview-port.pdf"));
    EXPECT_EQ(PrinterPort(printer), QStringLiteral("/tmp/zuview-port.pdf"));
}

// With the CUPS PDF queue that CI starts: the queue's name and device, or,
// told to print to a file, that file for both.
TEST(PrinterPort, ACupsPrinterNamesItsDeviceOrItsFile)
{
    const char* queue = std::getenv("ZUVIEW_CUPS_PDF_QUEUE");
    if (!queue || !*queue)
        GTEST_SKIP() << "no CUPS PDF queue named in ZUVIEW_CUPS_PDF_QUEUE";
    QPrinter printer(QPrinterInfo::printerInfo(QString::fromLocal8Bit(queue)), QPrinter::HighResolution);
    EXPECT_EQ(PrinterDeviceName(printer), QString::fromLocal8Bit(queue));
    EXPECT_EQ(PrinterPort(printer), QStringLiteral("cups-pdf:/"));

    printer.setOutputFileName(QStringLiteral("/tmp/zuview-port.ps"));
    EXPECT_EQ(PrinterDeviceName(printer), QStringLiteral("/tmp/zuview-port.ps"));
    EXPECT_EQ(PrinterPort(printer), QStringLiteral("/tmp/zuview-port.ps"));
}
