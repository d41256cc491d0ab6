#pragma once

#include "bills/ReportEngine.h"
#include "bills/ReportLayout.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QUndoStack;
class DesignItem;

// The print layout designer: the page and its bands on a graphics scene, objects inserted, moved,
// resized, aligned and deleted with the mouse and the keyboard, a property panel, undo and redo,
// a live preview of the first page, and the layout written to its file after every change.
class TFrmDesignBill : public QDialog {
    Q_OBJECT
public:
    // Designs the layout in `fileName` (the built-in layout when it is missing or unreadable);
    // `fields` lists the data sets' fields offered as expressions, `variables` the variables, and
    // `preview` is the data the live preview shows.
    TFrmDesignBill(const QString& fileName, const ReportLayout& builtIn, const QMap<QString, QStringList>& fields,
        const QStringList& variables, const ReportData& preview, QWidget* parent = nullptr);
    ~TFrmDesignBill() override;

    const ReportLayout& layout() const { return m_layout; }
    QString fileName() const { return m_fileName; }
    QUndoStack* undoStack() const { return m_undo; }
    QGraphicsView* view() const { return m_view; }
    // Chooses the picture file to insert; a file dialog unless a test sets it.
    inline static std::function<QString(QWidget* parent)> PictureChooser;
    // The message given when the file could not be read (empty when it read or was missing).
    QString loadError() const { return m_loadError; }
    // The selected objects as (band, object) indexes; the first is the current one.
    QList<QPair<int, int>> selection() const;
    void select(int band, int object);
    // The scene position of an object's top left corner.
    QPointF scenePos(int band, int object) const;
    // The current preview page.
    QImage previewImage() const { return m_previewImage; }

    // Changes the layout as one undoable step.
    void change(const ReportLayout& after, const QString& what);
    // An object moved or resized on the scene, in millimetres within its band.
    void commitGeometry(int band, int object, const QRectF& mm);

public slots:
    void InsertText();
    void InsertLine();
    void InsertRect();
    void InsertPicture();
    void DeleteSelected();
    void AlignLeft();
    void AlignTop();
    void SaveLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    friend class LayoutCommand;
    void build(const QMap<QString, QStringList>& fields, const QStringList& variables);
    void setLayout(const ReportLayout& layout);
    void rebuildScene();
    void showProperties();
    void applyProperty();
    void updatePreview();
    void insertObject(ReportObject o);
    int targetBand() const;
    void nudge(double dx, double dy, double dw, double dh);

    QString m_fileName;
    ReportLayout m_layout;
    ReportData m_preview;
    QString m_loadError;
    QUndoStack* m_undo = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QList<double> m_bandTop; // scene y of each band's area, mm
    QList<QPair<int, int>> m_selected;
    bool m_updating = false;
    bool m_ready = false; // set up: changes go to the file from now on
    QImage m_previewImage;

    QComboBox* m_band = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_expression = nullptr;
    QFontComboBox* m_font = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_border = nullptr;
    QComboBox* m_format = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_w = nullptr;
    QDoubleSpinBox* m_h = nullptr;
    QLabel* m_previewLabel = nullptr;
};
