/*
 * Turns laid-out report pages into paint calls and drives every output that uses them. PaintPage
 * converts each object's millimetre box to device pixels and draws it. Render and ExportPdf run it
 * over all pages with a page break between them, and PageImage draws one page on white.
 * ReportPreview::Show runs the report and hands the pages to a test hook or to a print preview
 * with a PDF button. Print, PDF and image all share the one drawing routine, so they show the same
 * layout.
 */
#include "bills/ui/ReportPainter.h"

#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace {
// Picks one font family for Chinese text, once per process. It takes the first installed name from
// a fixed preference list, else the first family listed for Simplified Chinese, else an empty name
// when there is none.
QString chineseFamily()
{
    static const QString family = [] {
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const char* f : { "Noto Sans CJK SC", "Noto Serif CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                 "Microsoft YaHei", "SimSun" })
            if (chinese.contains(QLatin1String(f)))
                return QString::fromLatin1(f);
        return chinese.value(0);
    }();
    return family;
}

QFont fontOf(const ReportObject& o)
{
    // An empty family falls back to the Chinese family, and a size of zero or less falls back to
    // 10 points.
    QFont f(o.fontFamily.isEmpty() ? chineseFamily() : o.fontFamily);
    f.setPointSizeF(o.fontSize > 0 ? o.fontSize : 10);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    return f;
}

// Any value other than center or right, including an empty one, aligns left.
Qt::Alignment alignOf(const QString& align)
{
    if (align == u"center")
        return Qt::AlignHCenter;
    if (align == u"right")
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Embedded bytes win. The file is tried only when there are no bytes or they do not decode, and a
// relative file name is resolved against folder. A null result means nothing could be loaded.
QImage pictureOf(const ReportObject& o, const QString& folder)
{
    QImage img;
    if (!o.pictureData.isEmpty())
        img.loadFromData(o.pictureData);
    if (img.isNull() && !o.pictureFile.isEmpty()) {
        const QString path
            = QFileInfo(o.pictureFile).isAbsolute() ? o.pictureFile : QDir(folder).filePath(o.pictureFile);
        img.load(path);
    }
    return img;
}
} // namespace

void ReportPainter::PaintPage(QPainter& p, const ReportPage& page, const QString& pictureFolder)
{
    QPaintDevice* dev = p.device();
    // Millimetres become device pixels as dots per inch divided by 25.4; at 300 dpi one millimetre
    // is about 11.81 pixels, so a 10 mm wide object spans about 118 pixels.
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    // The painter state is saved and restored so that the pens and fonts set per object do not
    // leak to the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ReportObject& o : page.objects) {
        const QRectF r(o.x * sx, o.y * sy, o.w * sx, o.h * sy);
        QPen pen(Qt::black);
        // Negative widths become zero, which Qt draws as a cosmetic one-pixel line; the width is
        // given in millimetres like the boxes.
        pen.setWidthF(std::max(0.0, o.lineWidth) * sx);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (o.type) {
        case ReportObject::Type::Line:
            // A line runs corner to corner of its box, so a horizontal line is a box of zero
            // height.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportObject::Type::Rect:
            p.drawRect(r);
            break;
        case ReportObject::Type::Picture: {
            const QImage img = pictureOf(o, pictureFolder);
            if (img.isNull())
                break;
            // The image is fitted into the box keeping its aspect ratio and drawn from the top
            // left, so any spare room is left at the right or bottom.
            QSizeF s = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), img);
            break;
        }
        case ReportObject::Type::Text: {
            if (o.border)
                p.drawRect(r);
            p.setFont(fontOf(o));
            // The border used the object's line pen, but text is always drawn in plain black.
            p.setPen(Qt::black);
            // The text is inset 0.8 mm on each side so that it does not touch a border.
            const QRectF inner = r.adjusted(0.8 * sx, 0, -0.8 * sx, 0);
            p.drawText(inner, int(alignOf(o.align) | Qt::AlignVCenter | Qt::TextWordWrap), o.text);
            break;
        }
        }
    }
    p.restore();
}

void ReportPainter::SetupPrinter(QPrinter* printer, const ReportLayout& layout)
{
    // Full-page mode with zero margins puts the painter's origin at the paper corner, which is
    // where the layout's millimetres are measured from.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter),
        layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

void ReportPainter::Render(
    QPagedPaintDevice* device, const ReportLayout&, const ReportResult& result, const QString& pictureFolder)
{
    // One painter spans all pages, and newPage is called only between pages, so the output never
    // ends with a blank page.
    QPainter p(device);
    for (qsizetype i = 0; i < result.pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        PaintPage(p, result.pages[i], pictureFolder);
    }
}

bool ReportPainter::ExportPdf(const QString& fileName, const ReportLayout& layout, const ReportResult& result,
    const QString& pictureFolder, QString* error)
{
    QPdfWriter pdf(fileName);
    // At 300 dpi, PaintPage's scale on the PDF is about 11.81 pixels per millimetre.
    pdf.setResolution(300);
    pdf.setTitle(layout.title);
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight), QPageSize::Millimeter),
        layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // begin fails when the file cannot be opened for writing; this is the only case that returns
    // false, with the file name in the message.
    QPainter probe;
    if (!probe.begin(&pdf)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(fileName);
        return false;
    }
    for (qsizetype i = 0; i < result.pages.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        PaintPage(probe, result.pages[i], pictureFolder);
    }
    probe.end();
    return true;
}

QImage ReportPainter::PageImage(const ReportLayout& layout, const ReportPage& page, double dpi, const QString& folder)
{
    const double s = dpi / 25.4;
    // Pixel size is the paper size in millimetres times dots per millimetre; a 210 mm width at 96
    // dpi gives int(793.7), which is 793 pixels.
    QImage img(QSize(int(layout.paperWidth() * s), int(layout.paperHeight() * s)), QImage::Format_RGB32);
    // The image's dots per metre are set to the same resolution so that PaintPage, which reads
    // logical DPI from the device, scales to match; 96 dpi is int(3779.5), which is 3779 dots per
    // metre.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    PaintPage(p, page, folder);
    return img;
}

void ReportPreview::Show(QWidget* parent, const QString& title, const ReportLayout& layout, const ReportData& data,
    const QString& pictureFolder)
{
    // The report is laid out before the hook check, so tests receive the same pages a user would
    // see.
    const ReportResult result = RunReport(layout, data);
    if (Hook) {
        Hook(title, layout, result);
        return;
    }
    // The printer lives on the heap because the dialog keeps using it after Show returns; it is
    // deleted when the dialog is destroyed.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(title);
    ReportPainter::SetupPrinter(printer, layout);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(QStringLiteral("打印预览 - %1").arg(title));
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // Each repaint renders the lambda's own copies of layout, result and folder, so the preview
    // does not depend on the caller's objects.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
        [layout, result, pictureFolder](QPrinter* pr) { ReportPainter::Render(pr, layout, result, pictureFolder); });
    // The PDF action goes on the first tool bar found in the preview; if there is none, the
    // preview has no export button.
    if (QToolBar* bar = dialog->findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("导出PDF"));
        pdf->setObjectName(QStringLiteral("actExportPdf"));
        // The guard turns null if the preview is destroyed, so the file dialog and error box never
        // get a dangling parent.
        QPointer<QPrintPreviewDialog> guard(dialog);
        QObject::connect(pdf, &QAction::triggered, dialog, [guard, title, layout, result, pictureFolder] {
            const QString file = QFileDialog::getSaveFileName(
                guard, QStringLiteral("导出PDF"), title + QStringLiteral(".pdf"), QStringLiteral("PDF 文件 (*.pdf)"));
            // A cancelled file dialog returns an empty name, and nothing is exported.
            if (file.isEmpty())
                return;
            QString error;
            if (!ReportPainter::ExportPdf(file, layout, result, pictureFolder, &error))
                Prompter::instance().error(guard, error);
        });
    }
    WindowHost::open(dialog);
}
