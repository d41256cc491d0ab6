/*
 * Builds the fixed-size about dialog: a picture or, failing that, a drawn banner, then the program
 * name and version in an enlarged bold font, the database version and three selectable vendor
 * lines, closed by an OK button.
 */
#include "app/ui/TFrmAbout.h"

#include "app/ui/AppIcons.h"
#include "app/ui/VendorInfo.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPixmap drawnBanner(const QString& softName)
{
    // Banner layout on a 400 by 120 pixmap: three 52-pixel tiles at x = 22, 82 and 142 leave x at
    // 202, so the name is drawn word-wrapped and vertically centred in the 182-pixel band from 210
    // to 392.
    const int w = 400;
    const int h = 120;
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0.0, QColor(0x1f, 0x4f, 0x9c));
    g.setColorAt(1.0, QColor(0x1f, 0x8a, 0x9e));
    p.fillRect(pm.rect(), g);
    const QList<std::pair<AppIcons::Group, QString>> tiles = { { AppIcons::Group::Purchase, QStringLiteral("进") },
        { AppIcons::Group::Sale, QStringLiteral("销") }, { AppIcons::Group::Warehouse, QStringLiteral("存") } };
    int x = 22;
    for (const auto& [group, glyph] : tiles) {
        p.drawPixmap(x, 34, AppIcons::tilePixmap(AppIcons::colour(group), glyph, 52));
        x += 60;
    }
    QFont f;
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(x + 8, 0, w - x - 16, h), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, softName);
    return pm;
}
} // namespace

TFrmAbout::TFrmAbout(const QString& softName, const QString& version, const QString& dbVersion,
    const VendorInfo& vendor, const QString& picture, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于我们"));

    auto* layout = new QVBoxLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    // The picture is loaded only when the path is non-empty and the file exists; a failed load
    // leaves the pixmap null, which also falls back to the drawn banner.
    QPixmap pm;
    if (!picture.isEmpty() && QFile::exists(picture))
        pm.load(picture);
    image->setPixmap(pm.isNull() ? drawnBanner(softName) : pm);
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);

    auto* name = new QLabel(softName + QStringLiteral(" ") + version, this);
    name->setObjectName(QStringLiteral("LabelName"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);

    auto* db = new QLabel(QStringLiteral("数据库版本号 ") + dbVersion, this);
    db->setObjectName(QStringLiteral("LabelDBVersion"));
    layout->addWidget(db);

    for (const QString& line :
        { vendor.name, QStringLiteral("邮箱：") + vendor.mail, QStringLiteral("网站：") + vendor.web }) {
        auto* l = new QLabel(line, this);
        // Vendor lines can be selected with the mouse, so the mail and web text can be copied.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(l);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
