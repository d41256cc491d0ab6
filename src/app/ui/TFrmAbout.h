#pragma once

#include <QDialog>

struct VendorInfo;

// The about box "关于我们": program name and version, database version, picture, vendor lines.
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    // `picture`: a picture file of the program folder; a missing one is replaced by a drawn banner.
    TFrmAbout(const QString& softName, const QString& version, const QString& dbVersion, const VendorInfo& vendor,
        const QString& picture, QWidget* parent = nullptr);
};
