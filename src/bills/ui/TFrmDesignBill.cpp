/*
 * Edits a bill's print layout on a graphics scene: each band is drawn as a caption strip above its
 * area, and each report object as a DesignItem placed at millimetres times S. Every edit, by
 * mouse, arrow keys, the property panel or the tool bar, copies m_layout, changes the copy and
 * pushes a LayoutCommand, whose redo and undo call setLayout; that rebuilds the scene, refreshes
 * the panel and the first-page preview, and writes the file. The selection is kept as (band,
 * object) index pairs in m_selected, in the order they were picked. m_updating stops widget
 * changes made by code from coming back as edits.
 */
#include "bills/ui/TFrmDesignBill.h"

#include "app/ui/Prompter.h"
#include "bills/ui/ReportPainter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace {
// E.g. an object 40 mm wide is 160 scene units across.
constexpr double S = 4.0; // scene units per millimetre
constexpr double kCaption = 5.0; // the band's title strip, mm

// Rounds to the nearest half millimetre: 12.3 gives 12.5 and 12.2 gives 12.0.
double snap(double mm)
{
    return std::round(mm * 2.0) / 2.0;
}
} // namespace

// One object of the layout on the scene. It draws the object as the page shows it, with its
// expressions unevaluated; dragging moves it, dragging the lower right corner resizes it.
class DesignItem : public QGraphicsItem {
public:
    // Holds a copy of the object and its index pair; the pair is all the designer gets back, so
    // items are rebuilt whenever indices may shift.
    DesignItem(TFrmDesignBill* designer, int band, int object, const ReportObject& o)
        : m_designer(designer)
        , m_band(band)
        , m_object(object)
        , m_o(o)
        , m_size(o.w * S, o.h * S)
    {
        setFlags(ItemIsSelectable | ItemIsMovable);
        setAcceptHoverEvents(true);
    }
    int band() const { return m_band; }
    int object() const { return m_object; }

    QRectF boundingRect() const override
    {
        // Normalized keeps the rectangle valid for a line of zero height, and the margin leaves
        // room for the pen around the edge.
        return QRectF(0, 0, m_size.width(), m_size.height()).normalized().adjusted(-3, -3, 3, 3);
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r(0, 0, m_size.width(), m_size.height());
        QPen pen(Qt::black);
        // Line width goes from millimetres to scene units and is never thinner than one unit.
        pen.setWidthF(std::max(1.0, m_o.lineWidth * S));
        p->setPen(pen);
        switch (m_o.type) {
        case ReportObject::Type::Line:
            // A line runs corner to corner across its box; with height 0 it is horizontal.
            p->drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportObject::Type::Rect:
            p->drawRect(r);
            break;
        case ReportObject::Type::Picture: {
            QImage img;
            if (!m_o.pictureData.isEmpty())
                img.loadFromData(m_o.pictureData);
            // Embedded bytes are tried first; a file name is used only when they are absent or do
            // not load, a relative name resolving against the layout file's folder.
            if (img.isNull() && !m_o.pictureFile.isEmpty())
                img.load(QFileInfo(m_o.pictureFile).isAbsolute()
                        ? m_o.pictureFile
                        : QFileInfo(m_designer->fileName()).dir().filePath(m_o.pictureFile));
            p->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            p->drawRect(r);
            if (img.isNull())
                p->drawText(r, Qt::AlignCenter, QStringLiteral("图片"));
            else
                p->drawImage(QRectF(r.topLeft(), img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio)), img);
            break;
        }
        case ReportObject::Type::Text: {
            if (m_o.border)
                p->drawRect(r);
            else {
                p->setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
                p->drawRect(r);
            }
            QFont f(m_o.fontFamily.isEmpty() ? QStringLiteral("Noto Sans CJK SC") : m_o.fontFamily);
            // Points to scene units: pt × 25.4/72 gives millimetres and × S gives units, so 10 pt
            // is about 3.53 mm or 14 units; nothing goes below 6.
            f.setPixelSize(std::max(6, int(m_o.fontSize * 25.4 / 72.0 * S)));
            f.setBold(m_o.bold);
            p->setFont(f);
            p->setPen(Qt::black);
            const int align = m_o.align == u"center" ? Qt::AlignHCenter
                : m_o.align == u"right"              ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            p->drawText(r.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter | Qt::TextWordWrap, m_o.text);
            break;
        }
        }
        // The selection frame and the filled square at the lower right corner mark where a drag
        // resizes.
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            p->setBrush(QColor(0, 120, 215));
            p->drawRect(QRectF(r.bottomRight() - QPointF(4, 4), QSizeF(8, 8)));
        }
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        m_startPos = pos();
        // A press within 10 units, counted as Manhattan distance, of the lower right corner starts
        // a resize instead of a move.
        m_resizing = (e->pos() - QPointF(m_size.width(), m_size.height())).manhattanLength() < 10;
        QGraphicsItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!m_resizing) {
            QGraphicsItem::mouseMoveEvent(e);
            return;
        }
        prepareGeometryChange();
        // The mouse's item-local position becomes the size; text, rectangles and pictures keep at
        // least 2 mm of width, while a line may shrink to zero.
        m_size = QSizeF(
            std::max(m_o.type == ReportObject::Type::Line ? 0.0 : 2 * S, e->pos().x()), std::max(0.0, e->pos().y()));
        update();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsItem::mouseReleaseEvent(e);
        const QPointF moved = pos() - m_startPos;
        // The move and the size go back to millimetres; an unchanged rectangle means a plain
        // click, which commits nothing.
        QRectF mm(m_o.x + moved.x() / S, m_o.y + moved.y() / S, m_size.width() / S, m_size.height() / S);
        if (mm == QRectF(m_o.x, m_o.y, m_o.w, m_o.h))
            return;
        // The scene is rebuilt from the layout: not while this item is still handling its event.
        TFrmDesignBill* d = m_designer;
        const int band = m_band, object = m_object;
        // Everything is captured by value because the item may be deleted before the queued call
        // runs.
        QMetaObject::invokeMethod(
            d, [d, band, object, mm] { d->commitGeometry(band, object, mm); }, Qt::QueuedConnection);
    }

private:
    TFrmDesignBill* m_designer;
    int m_band;
    int m_object;
    ReportObject m_o;
    QSizeF m_size;
    QPointF m_startPos;
    bool m_resizing = false;
};

// One change of the layout: the layouts before and after it.
class LayoutCommand : public QUndoCommand {
public:
    // Holds full copies of both layouts, so undo and redo each just install one through setLayout.
    LayoutCommand(TFrmDesignBill* designer, ReportLayout before, ReportLayout after, const QString& text)
        : QUndoCommand(text)
        , m_d(designer)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    // QUndoStack::push calls redo at once, so pushing a command is what applies a change.
    void redo() override { m_d->setLayout(m_after); }
    void undo() override { m_d->setLayout(m_before); }

private:
    TFrmDesignBill* m_d;
    ReportLayout m_before;
    ReportLayout m_after;
};

TFrmDesignBill::TFrmDesignBill(const QString& fileName, const ReportLayout& builtIn,
    const QMap<QString, QStringList>& fields, const QStringList& variables, const ReportData& preview, QWidget* parent)
    : QDialog(parent)
    , m_fileName(fileName)
    , m_preview(preview)
{
    setObjectName(QStringLiteral("FrmDesignBill"));
    setWindowTitle(QStringLiteral("单据打印设计 - %1").arg(QFileInfo(fileName).fileName()));
    // m_loadError receives the message from loading the file; builtIn is passed along to loadOr.
    m_layout = ReportLayout::loadOr(fileName, builtIn, &m_loadError);
    // Every kind of band is offered; those the layout lacks start empty.
    using K = ReportBand::Kind;
    QList<ReportBand> bands;
    // Bands are rebuilt in this fixed order, and every band index in the designer follows it.
    for (K k : { K::ReportTitle, K::PageHeader, K::ColumnHeader, K::Detail, K::Summary, K::PageFooter }) {
        if (const ReportBand* b = m_layout.band(k))
            bands << *b;
        else {
            ReportBand empty;
            empty.kind = k;
            empty.height = 0;
            // An empty detail band takes its dataset from the built-in layout, so its rows keep a
            // source.
            if (k == K::Detail)
                empty.dataset = builtIn.band(K::Detail) ? builtIn.band(K::Detail)->dataset : QString();
            bands << empty;
        }
    }
    m_layout.bands = bands;
    m_undo = new QUndoStack(this);
    build(fields, variables);
    setLayout(m_layout);
    // Set only after the first setLayout, so opening the designer does not write the file.
    m_ready = true;
    resize(1200, 800);
}

TFrmDesignBill::~TFrmDesignBill()
{
    // The scene goes after the panel: its last selection change must not reach the panel.
    m_scene->disconnect(this);
}

void TFrmDesignBill::build(const QMap<QString, QStringList>& fields, const QStringList& variables)
{
    auto* top = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    top->addWidget(bar);
    // Each action is also added to the dialog so its shortcut works while focus is in the side
    // panel.
    auto act = [&](const char* name, const QString& text, const QKeySequence& key, void (TFrmDesignBill::*slot)()) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    act("actInsertText", QStringLiteral("插入文本"), QKeySequence(Qt::CTRL | Qt::Key_T), &TFrmDesignBill::InsertText);
    act("actInsertLine", QStringLiteral("插入线条"), QKeySequence(Qt::CTRL | Qt::Key_L), &TFrmDesignBill::InsertLine);
    act("actInsertRect", QStringLiteral("插入矩形"), QKeySequence(Qt::CTRL | Qt::Key_R), &TFrmDesignBill::InsertRect);
    act("actInsertPicture", QStringLiteral("插入图片"), {}, &TFrmDesignBill::InsertPicture);
    act("actDelete", QStringLiteral("删除"), {}, &TFrmDesignBill::DeleteSelected);
    bar->addSeparator();
    act("actAlignLeft", QStringLiteral("左对齐"), {}, &TFrmDesignBill::AlignLeft);
    act("actAlignTop", QStringLiteral("顶对齐"), {}, &TFrmDesignBill::AlignTop);
    bar->addSeparator();
    // The stack's own actions enable and relabel themselves as commands are pushed and undone.
    QAction* undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    addAction(undo);
    addAction(redo);
    bar->addSeparator();
    act("actSave", QStringLiteral("保存"), QKeySequence::Save, &TFrmDesignBill::SaveLayout);
    QAction* close = bar->addAction(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("actClose"));
    // Closing goes through accept and so through done(), which saves once more.
    connect(close, &QAction::triggered, this, &QDialog::accept);

    auto* split = new QSplitter(this);
    top->addWidget(split, 1);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, split);
    m_view->setObjectName(QStringLiteral("DesignView"));
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setBackgroundBrush(QColor(160, 160, 160));
    // Arrow keys and Delete are caught on the view and its viewport before the view scrolls with
    // them; see eventFilter.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        // Changes caused by rebuildScene or select are ignored; those set m_selected themselves.
        if (m_updating)
            return;
        QList<QPair<int, int>> now;
        for (QGraphicsItem* i : m_scene->selectedItems())
            if (auto* d = dynamic_cast<DesignItem*>(i))
                now << qMakePair(d->band(), d->object());
        // Pairs already selected keep their order and new ones go last, so the first picked stays
        // the anchor for the panel and for aligning; e.g. picking A, then adding B, keeps A first.
        QList<QPair<int, int>> ordered;
        for (const auto& s : std::as_const(m_selected))
            if (now.contains(s))
                ordered << s;
        for (const auto& s : std::as_const(now))
            if (!ordered.contains(s))
                ordered << s;
        m_selected = ordered;
        showProperties();
    });

    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    auto* form = new QFormLayout;
    sideLayout->addLayout(form);
    // With keyboard tracking off a typed value applies once when editing ends, not on every digit.
    auto spin = [&](const char* name, double max, int decimals = 1) {
        auto* s = new QDoubleSpinBox(side);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        s->setDecimals(decimals);
        s->setSingleStep(0.5);
        s->setKeyboardTracking(false);
        connect(s, &QDoubleSpinBox::valueChanged, this, &TFrmDesignBill::applyProperty);
        return s;
    };
    m_band = new QComboBox(side);
    m_band->setObjectName(QStringLiteral("ComboBand"));
    form->addRow(QStringLiteral("区域"), m_band);
    m_bandHeight = spin("EditBandHeight", 300);
    form->addRow(QStringLiteral("区域高度"), m_bandHeight);
    // Choosing a band only shows its height here; it is not an edit and pushes nothing.
    connect(m_band, &QComboBox::currentIndexChanged, this, [this] {
        if (m_updating || m_band->currentIndex() < 0)
            return;
        m_updating = true;
        m_bandHeight->setValue(m_layout.bands.value(m_band->currentIndex()).height);
        m_updating = false;
    });
    m_name = new QLineEdit(side);
    m_name->setObjectName(QStringLiteral("EditName"));
    form->addRow(QStringLiteral("名称"), m_name);
    m_text = new QLineEdit(side);
    m_text->setObjectName(QStringLiteral("EditText"));
    form->addRow(QStringLiteral("文本"), m_text);
    m_expression = new QComboBox(side);
    m_expression->setObjectName(QStringLiteral("ComboExpression"));
    m_expression->addItem(QStringLiteral("（插入表达式）"));
    // The offered expressions are the caller's variables, the page, line and date ones, every
    // dataset field, and SUM and PAGESUM for number and money fields.
    for (const QString& v : variables)
        m_expression->addItem(u'[' + v + u']');
    for (const char* v : { "Page", "Pages", "Line", "Date" })
        m_expression->addItem(u'[' + QLatin1String(v) + u']');
    for (auto it = fields.begin(); it != fields.end(); ++it)
        for (const QString& f : it.value())
            m_expression->addItem(QStringLiteral("[%1.\"%2\"]").arg(it.key(), f));
    for (auto it = fields.begin(); it != fields.end(); ++it)
        for (const char* f : { "number", "money" })
            if (it.value().contains(QLatin1String(f))) {
                m_expression->addItem(QStringLiteral("[SUM(%1.\"%2\")]").arg(it.key(), QLatin1String(f)));
                m_expression->addItem(QStringLiteral("[PAGESUM(%1.\"%2\")]").arg(it.key(), QLatin1String(f)));
            }
    form->addRow(QStringLiteral("表达式"), m_expression);
    // Fires only on a user's choice; the expression is appended to the text, the box returns to
    // its prompt item, and the change applies at once because the text box's editingFinished does
    // not fire.
    connect(m_expression, &QComboBox::activated, this, [this](int i) {
        if (i <= 0 || m_selected.isEmpty())
            return;
        m_text->setText(m_text->text() + m_expression->itemText(i));
        m_expression->setCurrentIndex(0);
        applyProperty();
    });
    m_font = new QFontComboBox(side);
    m_font->setObjectName(QStringLiteral("ComboFont"));
    form->addRow(QStringLiteral("字体"), m_font);
    m_size = spin("EditFontSize", 72);
    m_size->setMinimum(4);
    form->addRow(QStringLiteral("字号"), m_size);
    m_bold = new QCheckBox(QStringLiteral("粗体"), side);
    m_bold->setObjectName(QStringLiteral("CheckBold"));
    form->addRow(QString(), m_bold);
    m_align = new QComboBox(side);
    m_align->setObjectName(QStringLiteral("ComboAlign"));
    m_align->addItem(QStringLiteral("左对齐"), QStringLiteral("left"));
    m_align->addItem(QStringLiteral("居中"), QStringLiteral("center"));
    m_align->addItem(QStringLiteral("右对齐"), QStringLiteral("right"));
    form->addRow(QStringLiteral("对齐"), m_align);
    m_border = new QCheckBox(QStringLiteral("边框"), side);
    m_border->setObjectName(QStringLiteral("CheckBorder"));
    form->addRow(QString(), m_border);
    m_format = new QComboBox(side);
    m_format->setObjectName(QStringLiteral("ComboFormat"));
    m_format->setEditable(true);
    // Editable, so any format string can be typed; the empty item means no format.
    m_format->addItems({ QString(), QStringLiteral("money:2"), QStringLiteral("money:4"), QStringLiteral("number:2"),
        QStringLiteral("number:4"), QStringLiteral("date:yyyy-MM-dd"), QStringLiteral("date:yyyy年M月d日") });
    form->addRow(QStringLiteral("格式"), m_format);
    m_x = spin("EditX", 1000);
    m_y = spin("EditY", 1000);
    m_w = spin("EditW", 1000);
    m_h = spin("EditH", 1000);
    form->addRow(QStringLiteral("左 (mm)"), m_x);
    form->addRow(QStringLiteral("上 (mm)"), m_y);
    form->addRow(QStringLiteral("宽 (mm)"), m_w);
    form->addRow(QStringLiteral("高 (mm)"), m_h);
    connect(m_name, &QLineEdit::editingFinished, this, &TFrmDesignBill::applyProperty);
    connect(m_text, &QLineEdit::editingFinished, this, &TFrmDesignBill::applyProperty);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &TFrmDesignBill::applyProperty);
    connect(m_bold, &QCheckBox::toggled, this, &TFrmDesignBill::applyProperty);
    connect(m_border, &QCheckBox::toggled, this, &TFrmDesignBill::applyProperty);
    connect(m_align, &QComboBox::currentIndexChanged, this, &TFrmDesignBill::applyProperty);
    connect(m_format, &QComboBox::currentTextChanged, this, &TFrmDesignBill::applyProperty);

    auto* previewTitle = new QLabel(QStringLiteral("预览（第一页）"), side);
    sideLayout->addWidget(previewTitle);
    auto* scroll = new QScrollArea(side);
    m_previewLabel = new QLabel(scroll);
    m_previewLabel->setObjectName(QStringLiteral("LabelPreview"));
    scroll->setWidget(m_previewLabel);
    scroll->setWidgetResizable(true);
    m_previewLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    sideLayout->addWidget(scroll, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
}

void TFrmDesignBill::setLayout(const ReportLayout& layout)
{
    // Pairs that no longer exist after an undo or a delete are dropped before anything reads them.
    m_layout = layout;
    QList<QPair<int, int>> kept;
    for (const auto& s : std::as_const(m_selected))
        if (s.first < m_layout.bands.size() && s.second < m_layout.bands[s.first].objects.size())
            kept << s;
    m_selected = kept;
    rebuildScene();
    showProperties();
    updatePreview();
    if (!m_ready)
        return;
    // Every change, undo and redo included, is on file at once.
    QString error;
    if (m_layout.save(m_fileName, &error))
        setWindowTitle(QStringLiteral("单据打印设计 - %1").arg(QFileInfo(m_fileName).fileName()));
    else
        setWindowTitle(QStringLiteral("单据打印设计 - %1（未保存：%2）").arg(QFileInfo(m_fileName).fileName(), error));
}

void TFrmDesignBill::rebuildScene()
{
    // Held while items are created, because restoring each item's selection would otherwise
    // rewrite m_selected.
    m_updating = true;
    m_scene->clear();
    m_bandTop.clear();
    const double pageW = m_layout.paperWidth();
    // y walks down the page in millimetres: each band takes the caption strip, then its height,
    // then a 2 mm gap; e.g. top margin 10 and a band 20 high give caption 10–15, area 15–35, and
    // the next caption at 37.
    double y = m_layout.marginTop;
    QList<QGraphicsItem*> bandItems;
    for (int b = 0; b < m_layout.bands.size(); ++b) {
        const ReportBand& band = m_layout.bands[b];
        auto* cap = m_scene->addRect(QRectF(m_layout.marginLeft * S, y * S, m_layout.contentWidth() * S, kCaption * S),
            Qt::NoPen, QColor(225, 232, 245));
        cap->setZValue(1);
        auto* label = m_scene->addSimpleText(ReportBand::caption(band.kind)
            + (band.dataset.isEmpty() ? QString() : QStringLiteral("：") + band.dataset));
        label->setPos(m_layout.marginLeft * S + 4, y * S + 2);
        label->setZValue(2);
        y += kCaption;
        // m_bandTop[b] is the top of band b's area; object y values are relative to it.
        m_bandTop << y;
        auto* area
            = m_scene->addRect(QRectF(m_layout.marginLeft * S, y * S, m_layout.contentWidth() * S, band.height * S),
                QPen(QColor(150, 170, 210), 0, Qt::DashLine), Qt::NoBrush);
        area->setZValue(1);
        y += band.height + 2;
    }
    // The paper is drawn taller when the bands do not fit its height.
    const double pageH = std::max(m_layout.paperHeight(), y + m_layout.marginBottom);
    auto* paper = m_scene->addRect(QRectF(0, 0, pageW * S, pageH * S), QPen(Qt::black), Qt::white);
    paper->setZValue(0);
    for (int b = 0; b < m_layout.bands.size(); ++b)
        for (int o = 0; o < m_layout.bands[b].objects.size(); ++o) {
            const ReportObject& obj = m_layout.bands[b].objects[o];
            auto* item = new DesignItem(this, b, o, obj);
            item->setPos((m_layout.marginLeft + obj.x) * S, (m_bandTop[b] + obj.y) * S);
            item->setZValue(3);
            m_scene->addItem(item);
            // clear() deleted the old items, so each new item's selection is restored from
            // m_selected.
            item->setSelected(m_selected.contains(qMakePair(b, o)));
        }
    m_scene->setSceneRect(QRectF(-10, -10, pageW * S + 20, pageH * S + 20));
    // Refilled while m_updating holds, so the band box's index changes do not reload the height
    // box.
    m_band->clear();
    for (const ReportBand& band : std::as_const(m_layout.bands))
        m_band->addItem(ReportBand::caption(band.kind));
    m_updating = false;
}

QList<QPair<int, int>> TFrmDesignBill::selection() const
{
    return m_selected;
}

void TFrmDesignBill::select(int band, int object)
{
    // m_selected is set first because the scene's signal is muted while items change below.
    m_selected = { qMakePair(band, object) };
    m_updating = true;
    for (QGraphicsItem* i : m_scene->items())
        if (auto* d = dynamic_cast<DesignItem*>(i))
            d->setSelected(d->band() == band && d->object() == object);
    m_updating = false;
    showProperties();
}

QPointF TFrmDesignBill::scenePos(int band, int object) const
{
    const ReportObject& o = m_layout.bands[band].objects[object];
    // Same placement rule as rebuildScene, and valid only after the scene was built.
    return QPointF((m_layout.marginLeft + o.x) * S, (m_bandTop[band] + o.y) * S);
}

void TFrmDesignBill::showProperties()
{
    // Every widget change below runs under m_updating, so applyProperty ignores the signals they
    // raise.
    m_updating = true;
    const bool any = !m_selected.isEmpty();
    for (QWidget* w : { static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_text),
             static_cast<QWidget*>(m_expression), static_cast<QWidget*>(m_font), static_cast<QWidget*>(m_size),
             static_cast<QWidget*>(m_bold), static_cast<QWidget*>(m_align), static_cast<QWidget*>(m_border),
             static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_x), static_cast<QWidget*>(m_y),
             static_cast<QWidget*>(m_w), static_cast<QWidget*>(m_h) })
        w->setEnabled(any);
    if (any) {
        // Only the first selected object is shown in the panel and edited through it.
        const auto [b, i] = m_selected.first();
        const ReportObject& o = m_layout.bands[b].objects[i];
        m_band->setCurrentIndex(b);
        m_name->setText(o.name);
        m_text->setText(o.text);
        m_font->setCurrentFont(QFont(o.fontFamily.isEmpty() ? QStringLiteral("Noto Sans CJK SC") : o.fontFamily));
        m_size->setValue(o.fontSize);
        m_bold->setChecked(o.bold);
        m_align->setCurrentIndex(std::max(0, m_align->findData(o.align)));
        m_border->setChecked(o.border);
        m_format->setCurrentText(o.format);
        m_x->setValue(o.x);
        m_y->setValue(o.y);
        m_w->setValue(o.w);
        m_h->setValue(o.h);
    }
    // With nothing selected the band box falls back to the first band.
    if (m_band->currentIndex() < 0 && m_band->count() > 0)
        m_band->setCurrentIndex(0);
    // value() tolerates an index of -1 when there are no bands.
    m_bandHeight->setValue(m_layout.bands.value(m_band->currentIndex()).height);
    m_updating = false;
}

void TFrmDesignBill::applyProperty()
{
    if (m_updating)
        return;
    // The panel's values are copied into a copy of the layout, and only a copy that differs is
    // pushed, so signals that change nothing leave the undo stack alone.
    ReportLayout after = m_layout;
    const int bandIndex = m_band->currentIndex();
    if (bandIndex >= 0 && bandIndex < after.bands.size())
        after.bands[bandIndex].height = m_bandHeight->value();
    if (!m_selected.isEmpty()) {
        const auto [b, i] = m_selected.first();
        ReportObject& o = after.bands[b].objects[i];
        o.name = m_name->text().trimmed();
        o.text = m_text->text();
        const QString family = m_font->currentFont().family();
        // The family is stored only when the user picked another one, so an object without a
        // family does not receive the default just because the box shows it.
        if (family != QFont(o.fontFamily.isEmpty() ? QStringLiteral("Noto Sans CJK SC") : o.fontFamily).family())
            o.fontFamily = family;
        o.fontSize = m_size->value();
        o.bold = m_bold->isChecked();
        o.align = m_align->currentData().toString();
        o.border = m_border->isChecked();
        o.format = m_format->currentText().trimmed();
        o.x = m_x->value();
        o.y = m_y->value();
        o.w = m_w->value();
        o.h = m_h->value();
    }
    if (!(after == m_layout))
        change(after, QStringLiteral("修改属性"));
}

void TFrmDesignBill::change(const ReportLayout& after, const QString& what)
{
    // The current layout becomes the command's before state; push then applies the after state
    // through redo.
    m_undo->push(new LayoutCommand(this, m_layout, after, what));
}

void TFrmDesignBill::commitGeometry(int band, int object, const QRectF& mm)
{
    // A queued commit can arrive after the indices went away; it is dropped then.
    if (band >= m_layout.bands.size() || object >= m_layout.bands[band].objects.size())
        return;
    ReportLayout after = m_layout;
    ReportObject& o = after.bands[band].objects[object];
    o.x = std::max(0.0, snap(mm.x()));
    o.y = std::max(0.0, snap(mm.y()));
    o.w = std::max(0.0, snap(mm.width()));
    o.h = std::max(0.0, snap(mm.height()));
    m_selected = { qMakePair(band, object) };
    // A drag that snaps back to the stored values pushes nothing but still rebuilds the scene, so
    // the item jumps back to its snapped place.
    if (after == m_layout)
        rebuildScene();
    else
        change(after, QStringLiteral("移动"));
}

int TFrmDesignBill::targetBand() const
{
    // Insertions go to the band of the first selected object, else the band in the box, else band
    // 0.
    if (!m_selected.isEmpty())
        return m_selected.first().first;
    return std::max(0, m_band->currentIndex());
}

void TFrmDesignBill::insertObject(ReportObject o)
{
    const int b = targetBand();
    if (b >= m_layout.bands.size())
        return;
    ReportLayout after = m_layout;
    ReportBand& band = after.bands[b];
    // The band grows to hold the new object; e.g. a rectangle at y 0 and height 10 in a band 5
    // high makes it 10.
    if (band.height < o.h + o.y)
        band.height = o.y + o.h;
    band.objects << o;
    // The new object is last in its band and becomes the whole selection.
    m_selected = { qMakePair(b, int(band.objects.size()) - 1) };
    change(after, QStringLiteral("插入"));
}

void TFrmDesignBill::InsertText()
{
    ReportObject o;
    o.text = QStringLiteral("文本");
    insertObject(o);
}

void TFrmDesignBill::InsertLine()
{
    ReportObject o;
    o.type = ReportObject::Type::Line;
    o.w = 50;
    o.h = 0;
    insertObject(o);
}

void TFrmDesignBill::InsertRect()
{
    ReportObject o;
    o.type = ReportObject::Type::Rect;
    o.w = 40;
    o.h = 10;
    insertObject(o);
}

void TFrmDesignBill::InsertPicture()
{
    // PictureChooser, when set, is asked for the file instead of the file dialog.
    const QString file = PictureChooser ? PictureChooser(this)
                                        : QFileDialog::getOpenFileName(this, QStringLiteral("插入图片"), QString(),
                                            QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    QImage img;
    if (!f.open(QIODevice::ReadOnly) || !img.loadFromData(f.readAll())) {
        Prompter::instance().warn(this, QStringLiteral("无法读取图片 %1").arg(file));
        return;
    }
    // The file is read twice: once to check that it decodes, then again from the start for the
    // stored bytes.
    f.seek(0);
    ReportObject o;
    o.type = ReportObject::Type::Picture;
    o.name = QStringLiteral("logo");
    o.pictureData = f.readAll(); // embedded: the layout file travels alone
    o.h = 15;
    // Width follows the image's aspect at a height of 15 mm, capped at 60 mm; e.g. 200×100 gives
    // 30 mm and 400×100 gives 60.
    o.w = std::min(60.0, img.height() > 0 ? 15.0 * img.width() / img.height() : 15.0);
    insertObject(o);
}

void TFrmDesignBill::DeleteSelected()
{
    if (m_selected.isEmpty())
        return;
    ReportLayout after = m_layout;
    QList<QPair<int, int>> sorted = m_selected;
    // Removing from the highest pair down keeps lower indices in the same band valid; e.g. (0,3)
    // goes before (0,1).
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const auto& [b, i] : sorted)
        after.bands[b].objects.removeAt(i);
    m_selected.clear();
    change(after, QStringLiteral("删除"));
}

void TFrmDesignBill::AlignLeft()
{
    if (m_selected.size() < 2)
        return;
    ReportLayout after = m_layout;
    // The first selected object is the reference and keeps its own x.
    const double x = m_layout.bands[m_selected.first().first].objects[m_selected.first().second].x;
    for (const auto& [b, i] : std::as_const(m_selected))
        after.bands[b].objects[i].x = x;
    change(after, QStringLiteral("左对齐"));
}

void TFrmDesignBill::AlignTop()
{
    if (m_selected.size() < 2)
        return;
    ReportLayout after = m_layout;
    const double y = m_layout.bands[m_selected.first().first].objects[m_selected.first().second].y;
    for (const auto& [b, i] : std::as_const(m_selected))
        after.bands[b].objects[i].y = y;
    change(after, QStringLiteral("顶对齐"));
}

void TFrmDesignBill::nudge(double dx, double dy, double dw, double dh)
{
    if (m_selected.isEmpty())
        return;
    ReportLayout after = m_layout;
    for (const auto& [b, i] : std::as_const(m_selected)) {
        ReportObject& o = after.bands[b].objects[i];
        // Each value clamps at zero, so nudging left at x 0 stays at 0; every call is one undo
        // step.
        o.x = std::max(0.0, o.x + dx);
        o.y = std::max(0.0, o.y + dy);
        o.w = std::max(0.0, o.w + dw);
        o.h = std::max(0.0, o.h + dh);
    }
    change(after, QStringLiteral("移动"));
}

bool TFrmDesignBill::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_view || watched == m_view->viewport()) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Shift turns moving into resizing; each press changes the value by 0.5 mm.
        const bool resize = k->modifiers() & Qt::ShiftModifier;
        const double step = 0.5;
        switch (k->key()) {
        case Qt::Key_Left:
            resize ? nudge(0, 0, -step, 0) : nudge(-step, 0, 0, 0);
            // Arrow keys are consumed even with nothing selected, so the view never scrolls with
            // them.
            return true;
        case Qt::Key_Right:
            resize ? nudge(0, 0, step, 0) : nudge(step, 0, 0, 0);
            return true;
        case Qt::Key_Up:
            resize ? nudge(0, 0, 0, -step) : nudge(0, -step, 0, 0);
            return true;
        case Qt::Key_Down:
            resize ? nudge(0, 0, 0, step) : nudge(0, step, 0, 0);
            return true;
        case Qt::Key_Delete:
            DeleteSelected();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmDesignBill::updatePreview()
{
    const ReportResult r = RunReport(m_layout, m_preview);
    // Without pages the previous preview image stays.
    if (r.pages.isEmpty())
        return;
    m_previewImage = ReportPainter::PageImage(m_layout, r.pages.first(), 60, QFileInfo(m_fileName).absolutePath());
    // At the panel's width; the page at full size is the print preview's.
    m_previewLabel->setPixmap(QPixmap::fromImage(m_previewImage.scaledToWidth(280, Qt::SmoothTransformation)));
}

void TFrmDesignBill::SaveLayout()
{
    QString error;
    // A successful save also removes an earlier 未保存 note from the title.
    if (m_layout.save(m_fileName, &error))
        setWindowTitle(QStringLiteral("单据打印设计 - %1").arg(QFileInfo(m_fileName).fileName()));
    else
        Prompter::instance().error(this, error);
}

void TFrmDesignBill::done(int result)
{
    QString error;
    // Written once more on close; an error is reported, but the dialog closes anyway.
    if (!m_layout.save(m_fileName, &error))
        Prompter::instance().error(this, error);
    QDialog::done(result);
}
