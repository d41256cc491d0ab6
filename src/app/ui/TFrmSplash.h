#pragma once

#include <QPixmap>
#include <QWidget>

// The borderless picture shown while the program starts.
class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    // Reads Config/DataType of the program folder's Config.ini to choose its picture.
    explicit TFrmSplash(const QString& programFolder, QWidget* parent = nullptr);

    // The picture's path for a database kind: img/splash.bmp for the embedded file,
    // img/splash1.bmp for anything else.
    static QString PicturePath(const QString& programFolder, const QString& dataType);
    // True when the picture was found (otherwise a plain splash with the program's name is drawn).
    bool hasPicture() const { return !m_picture.isNull(); }
    // Shows the window centred on the screen and paints it at once.
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
