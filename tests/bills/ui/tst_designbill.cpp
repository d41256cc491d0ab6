#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/WindowHost.h"
#include "bills/ReportLayout.h"
#include "bills/ui/TFrmDesignBill.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPointer>
#include <QUndoStack>
#include <QtTest>
#include <memory>

void RegisterPrintCommands();

// The layout designer: objects inserted, moved by mouse and keyboard, resized, aligned, changed in
// the property panel and deleted; undo and redo; the file written on every change and read back.
class TestDesignBill : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<ScriptedPrompter> m_p;
    QPointer<TFrmDesignBill> m_d;

    QString file() const { return QDir(m_t->programFolder()).filePath(ReportFiles::Bill); }
    ReportLayout onFile() const
    {
        QString error;
        const ReportLayout l = ReportLayout::loadOr(file(), ReportLayout(), &error);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return l;
    }
    TFrmDesignBill* open()
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        CommandRegistry::run(QStringLiteral("DesignBill"), nullptr);
        auto* d = qobject_cast<TFrmDesignBill*>(WindowHost::lastOpened());
        if (!d || d == before)
            qFatal("no designer");
        m_d = d;
        return d;
    }
    void trigger(const char* action) { m_d->findChild<QAction*>(QLatin1String(action))->trigger(); }
    const ReportObject& obj(int band, int object) const { return m_d->layout().bands[band].objects[object]; }
    // Drags with the left button held, as the window system sends it.
    void drag(const QPoint& from, const QPoint& to)
    {
        QWidget* vp = m_d->view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }
    QPoint viewPos(const QPointF& scene) const { return m_d->view()->mapFromScene(scene); }

private slots:
    void initTestCase()
    {
        WindowHost::setNonBlocking(true);
        RegisterPrintCommands();
    }
    void init()
    {
        m_t = std::make_unique<TestDb>();
        qputenv("QOZT_HOME", m_t->programFolder().toLocal8Bit());
        Session::current().db = m_t->db();
        m_p = std::make_unique<ScriptedPrompter>();
    }
    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        delete m_d.data();
        m_p.reset();
        Session::current().db = Database();
        m_t.reset();
        qunsetenv("QOZT_HOME");
    }

    void insertMoveChangeUndoSave()
    {
        TFrmDesignBill* d = open();
        d->resize(1200, 900);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(d->layout().bands == ReportLayout::builtInBill().bands); // no file yet: the built-in layout
        QVERIFY(!QFileInfo::exists(file()));
        QVERIFY(!d->previewImage().isNull());

        // Insert a text into the summary band: written to the file at once.
        const int summary = 4;
        d->select(summary, 0);
        const int n = static_cast<int>(d->layout().bands[summary].objects.size());
        trigger("actInsertText");
        QCOMPARE(d->layout().bands[summary].objects.size(), n + 1);
        QCOMPARE(d->selection(), (QList<QPair<int, int>> { { summary, n } }));
        QCOMPARE(obj(summary, n).text, QStringLiteral("文本"));
        QVERIFY(onFile() == d->layout());

        // Drag it 20 mm right and 2 mm down (4 scene units a millimetre) at the zoom of the view.
        d->view()->centerOn(d->scenePos(summary, n));
        const QPoint from = viewPos(d->scenePos(summary, n) + QPointF(20, 10));
        drag(from, viewPos(d->scenePos(summary, n) + QPointF(20 + 80, 10 + 8)));
        QCOMPARE(obj(summary, n).x, 20.0);
        QCOMPARE(obj(summary, n).y, 2.0);
        // Resize from the lower right corner: 30 × 6 becomes 40 × 8.
        const QPointF corner = d->scenePos(summary, n) + QPointF(30 * 4 - 1, 6 * 4 - 1);
        drag(viewPos(corner), viewPos(corner + QPointF(40, 8)));
        QCOMPARE(obj(summary, n).w, 40.0);
        QCOMPARE(obj(summary, n).h, 8.0);
        // The keyboard: arrows move by half a millimetre, Shift+arrows resize.
        d->view()->setFocus();
        QTest::keyClick(d->view(), Qt::Key_Right);
        QTest::keyClick(d->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(obj(summary, n).x, 20.5);
        QCOMPARE(obj(summary, n).h, 8.5);

        // Properties: text with an expression, bold, border, format.
        auto* text = d->findChild<QLineEdit*>(QStringLiteral("EditText"));
        text->setText(QStringLiteral("电话："));
        emit text->editingFinished();
        auto* expr = d->findChild<QComboBox*>(QStringLiteral("ComboExpression"));
        const int tel = expr->findText(QStringLiteral("[Cust.\"tel\"]"));
        QVERIFY(tel > 0);
        emit expr->activated(tel);
        QCOMPARE(obj(summary, n).text, QStringLiteral("电话：[Cust.\"tel\"]"));
        d->findChild<QCheckBox*>(QStringLiteral("CheckBold"))->setChecked(true);
        d->findChild<QComboBox*>(QStringLiteral("ComboFormat"))->setCurrentText(QStringLiteral("money:2"));
        QVERIFY(obj(summary, n).bold);
        QCOMPARE(obj(summary, n).format, QStringLiteral("money:2"));
        QVERIFY(onFile() == d->layout());

        // Undo the format and the bold, then redo the bold; the file follows.
        const ReportLayout full = d->layout();
        trigger("actUndo");
        trigger("actUndo");
        QVERIFY(!obj(summary, n).bold);
        QVERIFY(obj(summary, n).format.isEmpty());
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("EditText"))->text(), QStringLiteral("电话：[Cust.\"tel\"]"));
        QVERIFY(onFile() == d->layout());
        trigger("actRedo");
        QVERIFY(obj(summary, n).bold);
        trigger("actRedo");
        QVERIFY(d->layout() == full);

        // Align two objects on the first one's left edge, then delete with the Delete key.
        d->select(summary, n);
        for (QGraphicsItem* i : d->view()->scene()->items())
            if (i->flags() & QGraphicsItem::ItemIsSelectable && i->pos() == d->scenePos(summary, 0))
                i->setSelected(true);
        QCOMPARE(d->selection().size(), 2);
        trigger("actAlignLeft");
        QCOMPARE(obj(summary, 0).x, 20.5);
        d->select(summary, n);
        QTest::keyClick(d->view(), Qt::Key_Delete);
        QCOMPARE(d->layout().bands[summary].objects.size(), n);
        QVERIFY(d->selection().isEmpty());

        // Closing saves; opening the file again gives the same layout.
        const ReportLayout last = d->layout();
        trigger("actClose");
        QVERIFY(onFile() == last);
        TFrmDesignBill* again = open();
        QVERIFY(again->layout() == last);
        QVERIFY(again->loadError().isEmpty());
    }

    // An embedded picture travels in the file.
    void insertPicture()
    {
        QTemporaryDir dir;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(png));
        TFrmDesignBill::PictureChooser = [png](QWidget*) { return png; };
        TFrmDesignBill* d = open();
        d->select(0, 0);
        trigger("actInsertPicture");
        TFrmDesignBill::PictureChooser = nullptr;
        const ReportObject& o = d->layout().bands[0].objects.last();
        QCOMPARE(o.type, ReportObject::Type::Picture);
        QCOMPARE(o.w, 30.0);
        QImage back;
        QVERIFY(back.loadFromData(o.pictureData));
        QCOMPARE(back.size(), QSize(40, 20));
        QVERIFY(onFile() == d->layout());
    }

    // A broken file is reported and the designer opens on the built-in layout; nothing is written
    // until the first change.
    void brokenFile()
    {
        QDir().mkpath(QFileInfo(file()).path());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<report><band kind=\"detail\"><text x=\"12\"");
        f.close();
        TFrmDesignBill* d = open();
        QCOMPARE(m_p->messages.size(), 1);
        QVERIFY(m_p->lastText().contains(QStringLiteral("使用内置格式")));
        QVERIFY(d->layout().bands == ReportLayout::builtInBill().bands);
        QCOMPARE(f.size(), 40);
    }
};

QTEST_MAIN(TestDesignBill)
#include "tst_designbill.moc"
