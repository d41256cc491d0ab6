#pragma once

#include "bills/ReportEngine.h"

#include <QImage>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Paints the pages the report engine laid out. Lengths in the layout are millimetres from the
// paper's corner; the painter's device gives the resolution.
namespace ReportPainter {
// One page on an open painter; `pictureFolder` resolves relative picture files.
void PaintPage(QPainter& painter, const ReportPage& page, const QString& pictureFolder);
// Every page on a printer or PDF writer set to the layout's paper (full page, no margins).
void Render(
    QPagedPaintDevice* device, const ReportLayout& layout, const ReportResult& result, const QString& pictureFolder);
// Sets a printer to the layout's paper size and orientation.
void SetupPrinter(QPrinter* printer, const ReportLayout& layout);
// The pages as a PDF file; false with a message when it cannot be written.
bool ExportPdf(const QString& fileName, const ReportLayout& layout, const ReportResult& result,
    const QString& pictureFolder, QString* error);
// One page as an image at `dpi` dots per inch, white paper.
QImage PageImage(const ReportLayout& layout, const ReportPage& page, double dpi, const QString& pictureFolder);
} // namespace ReportPainter

// The print preview with printing and PDF export. Tests replace it with a hook that receives the
// pages instead of showing them.
namespace ReportPreview {
inline std::function<void(const QString& title, const ReportLayout& layout, const ReportResult& result)> Hook;
// Lays out the pages and shows them (or hands them to the hook).
void Show(QWidget* parent, const QString& title, const ReportLayout& layout, const ReportData& data,
    const QString& pictureFolder);
} // namespace ReportPreview
