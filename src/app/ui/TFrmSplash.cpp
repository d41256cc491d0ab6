/*
 * Shows a fixed-size, borderless, always-on-top start-up window whose picture depends on the
 * DataType setting in the program folder's Config.ini. The constructor reads that setting and
 * loads the picture. showNow centres the window and paints it at once. paintEvent draws the
 * picture stretched to the window, or a gradient with the program's name when the picture could
 * not be loaded.
 */
#include "app/ui/TFrmSplash.h"

#include "app/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TFrmSplash::TFrmSplash(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setFixedSize(487, 286);
    const IniFile ini(QDir(programFolder).filePath(QStringLiteral("Config.ini")));
    // The picture is loaded once. A failed load leaves m_picture null, which both paintEvent and
    // hasPicture test.
    m_picture.load(PicturePath(programFolder, ini.readString(QStringLiteral("Config"), QStringLiteral("DataType"))));
}

QString TFrmSplash::PicturePath(const QString& programFolder, const QString& dataType)
{
    // Only the exact text "SQLite" picks splash.bmp. An empty or missing DataType also gets
    // splash1.bmp.
    return QDir(programFolder)
        .filePath(
            dataType == QLatin1String("SQLite") ? QStringLiteral("img/splash.bmp") : QStringLiteral("img/splash1.bmp"));
}

void TFrmSplash::showNow()
{
    // Centring relies on the fixed size set in the constructor. With no primary screen the window
    // keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint paints now instead of queueing a paint. processEvents then lets the window system
    // show it while discarding clicks and keys, so the splash is visible before control returns.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
        return;
    }
    // No picture in the program folder: a plain face with the program's name.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    g.setColorAt(1, QColor(0x17, 0x33, 0x5c));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(36);
    f.setBold(true);
    p.setFont(f);
    // The bottom inset of 40 lifts the name above the centre, and the top inset of 80 below puts
    // the waiting text under it.
    p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("简易进销存管理系统"));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, QStringLiteral("正在启动，请稍候……"));
}
