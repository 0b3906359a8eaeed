/*
 * Tests the patient photo flow: the patient screen's photo button, the WebCamWindow it opens, and
 * the photo stored in c_paciente.foto_pac. init installs a Camera factory that builds a
 * ScriptedCamera for each window, and keeps the last one in camera. frame() makes it emit one
 * frame at a time. Helpers read and write the photo column over their own connection, make a
 * patient current through the list, and open the window by clicking Button1 and finding the
 * visible f_web_cam top-level. cleanup deletes leftover photo windows and clears the factory
 * before the screen and dm go. Two tests use a camera directly, one on its own thread.
 */
#include "camera.h"
#include "clientdataset.h"
#include "dbimage.h"
#include "livepicture.h"
#include "patientphoto.h"
#include "patientscreen.h"
#include "photobytes.h"
#include "qtcamera.h"
#include "scriptedcamera.h"
#include "scripteddialogs.h"
#include "sqltext.h"
#include "testdatabase.h"
#include "webcamwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <thread>

namespace {

// Encodes the image in the given format into a byte array in memory, for storing as a photo
// directly.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A single-colour RGB888 image, 40x30 unless a size is given.
QImage solid(QColor colour, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// Mean difference per channel, 0 to 255; JPEG leaves a few units.
double difference(const QImage &a, const QImage &b)
{
    // Images of different sizes count as wholly different.
    if (a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Example: 1x1 pixels (10,20,30) and (13,20,24) give (3 + 0 + 6) / 3 = 3.
    return sum / (3.0 * x.width() * x.height());
}

void settle()
{
    // Several rounds let events posted by earlier handlers run as well.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // processEvents does not run deferred deletes, so this step makes windows removed with
    // deleteLater actually go and their QPointers read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The photo window and the patient's photo, with scripted cameras and the real database.
class TestWebCam : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<PatientScreen> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Device names each ScriptedCamera made by the factory is given; a test changes them before
    // opening a window.
    QStringList cameraNames;
    ScriptedCamera *camera = nullptr; // the last one a window made

    QPushButton *button(QWidget *parent, const char *name)
    {
        return parent->findChild<QPushButton *>(QLatin1String(name));
    }

    // Reads through its own connection rather than through dm's datasets. SQL NULL gives an empty
    // array; row 0 is taken as existing.
    QByteArray storedPhoto(int patient)
    {
        auto connection = TestDatabase::connect();
        auto rows = connection->select(
            QStringLiteral("select foto_pac from c_paciente where Id_paciente=%1").arg(patient));
        const char *row = rows->row(0);
        return RowStore::isNull(row, 0) ? QByteArray() : RowStore::bytes(row, 0).toByteArray();
    }

    // SqlText::literal writes the bytes as a blob literal for this connection.
    void storePhoto(int patient, const QByteArray &bytes)
    {
        auto connection = TestDatabase::connect();
        connection->execute(QStringLiteral("update c_paciente set foto_pac=") +
                            SqlText::literal(*connection, bytes, FieldKind::Blob) +
                            QStringLiteral(" where Id_paciente=") + QString::number(patient));
    }

    // Lists every patient and makes the given one current.
    void choose(int patient)
    {
        // Lists every patient, then walks the list. Returning on the match leaves that patient as
        // the current record.
        screen->bt_lista_pacClick();
        ClientDataSet &list = *dm->cds_pac;
        for (list.first(); !list.eof(); list.next())
            if (list.value("Id_paciente").toInt() == patient)
                return;
        QFAIL("patient not listed");
    }

    // Returns null when the photo button is missing or hidden, or when no visible f_web_cam is
    // left after the click, as happens when no camera is found.
    WebCamWindow *openWindow()
    {
        QPushButton *photo = button(screen.get(), "Button1");
        if (!photo || !photo->isVisible())
            return nullptr;
        QTest::mouseClick(photo, Qt::LeftButton);
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("f_web_cam") && w->isVisible())
                return qobject_cast<WebCamWindow *>(w);
        return nullptr;
    }

    void frame()
    {
        QVERIFY(camera);
        // produce() emits one scripted frame; settle() lets the window handle and draw it.
        camera->produce();
        settle();
    }

private slots:
    void init()
    {
        TestDatabase::reset();
        TestDatabase::run(QStringLiteral(
            "insert into c_paciente (Id_paciente, nome_pac) values "
            "(1, 'Maria Aparecida'), (2, 'Ana Souza'), (3, 'Carlos Mariano'), (4, 'Joana');"));
        dialogs = std::make_unique<ScriptedDialogs>();
        cameraNames = {QStringLiteral("Camera A"), QStringLiteral("Camera B")};
        camera = nullptr;
        // Installed before the screen is built, so every camera a window asks Camera for is
        // scripted with the current cameraNames.
        Camera::setFactory([this] {
            auto made = std::make_unique<ScriptedCamera>(cameraNames);
            camera = made.get();
            return made;
        });
        dm = TestDatabase::makeDm();
        screen = std::make_unique<PatientScreen>(*dm);
        screen->resize(1284, 741);
        screen->show();
    }

    void cleanup()
    {
        // QPointer turns windows already deleted along the way into nulls, which qDeleteAll skips.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("f_web_cam"))
                windows.append(w);
        qDeleteAll(windows);
        // Cleared before the screen goes, so the factory's lambda no longer refers to this object.
        Camera::setFactory({});
        screen.reset();
        dm.reset();
        dialogs.reset();
    }

    void windowLayout()
    {
        choose(1);
        QPointer<WebCamWindow> window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("f_web_cam"));
        QCOMPARE(window->size(), QSize(1179, 540));
        QCOMPARE(window->font().pixelSize(), 11);
        QCOMPARE(window->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(!window->font().bold());
        QVERIFY(window->isModal());
        QCOMPARE(window->PaintBox3->geometry(), QRect(0, 0, 1179, 540));
        QCOMPARE(window->ComboBox1->geometry(), QRect(147, 490, 145, 21));
        QCOMPARE(window->Button1->geometry(), QRect(329, 488, 129, 25));
        QCOMPARE(window->Button2->geometry(), QRect(464, 488, 137, 25));
        QCOMPARE(window->Button3->geometry(), QRect(648, 488, 129, 25));
        QCOMPARE(window->Image2->geometry(), QRect(648, 0, 105, 105));
        QCOMPARE(window->Label1->pos(), QPoint(20, 493));
        QCOMPARE(window->Label1->text(), QStringLiteral("Escolha a Camera"));
        QCOMPARE(window->Button1->text(), QStringLiteral("Capture"));
        QCOMPARE(window->Button2->text(), QStringLiteral("Salve"));
        QCOMPARE(window->Button3->text(), QStringLiteral("Cancela"));
        // Tab order is Button1, Button2, the combo box, then Button3. The combo box is editable,
        // so its line edit carries the chain on.
        QCOMPARE(window->Button1->nextInFocusChain(), window->Button2);
        QCOMPARE(window->Button2->nextInFocusChain(), window->ComboBox1);
        QCOMPARE(window->ComboBox1->lineEdit()->nextInFocusChain(), window->Button3);
        // Image2 lies over the live picture.
        QVERIFY(window->children().indexOf(static_cast<QObject *>(window->Image2)) >
                window->children().indexOf(static_cast<QObject *>(window->PaintBox3)));
        // Cancel deletes the window: after settle() the QPointer is null.
        window->Button3Click();
        settle();
        QVERIFY(!window);
        // A second opening must give a fresh window, not the deleted one.
        QVERIFY2(openWindow() != nullptr, "every opening makes a new window");
    }

    void noCameraClosesOnlyThePhotoWindow()
    {
        // No device names, so the window finds no camera.
        cameraNames.clear();
        choose(2);
        dm->cds_pac->edit();
        dm->cds_pac->setValue("nome_pac", QStringLiteral("Ana Souza Lima"));
        // The photo window does not stay open. The error says so, and the patient screen keeps its
        // pending name edit with the dataset still editing.
        QVERIFY(!openWindow());
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral(
                                       "Nao localizou camera.\nA janela de foto sera fechada.")});
        QCOMPARE(dialogs->shown.first().kind, ScriptedDialogs::Shown::Error);
        QVERIFY(screen->isVisible());
        QCOMPARE(dm->cds_pac->value("nome_pac").toString(), QStringLiteral("Ana Souza Lima"));
        QVERIFY(dm->cds_pac->isEditing());
    }

    void twoCamerasFirstLiveThenTheChosenOne()
    {
        choose(1);
        WebCamWindow *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->ComboBox1->count(), 2);
        QCOMPARE(window->ComboBox1->itemText(0), cameraNames[0]);
        QCOMPARE(window->ComboBox1->itemText(1), cameraNames[1]);
        QCOMPARE(window->ComboBox1->currentIndex(), 0);
        QVERIFY(window->Button1->isEnabled());
        QVERIFY(window->Button2->isEnabled());
        // Opening starts the first device, and started() lists both starts.
        QCOMPARE(camera->started(), (QStringList{cameraNames[0], cameraNames[0]}));
        frame();
        // The mark's first value follows the chosen camera's index, and its number counts frames.
        QCOMPARE(ScriptedCamera::read(window->PaintBox3->canvas()), (ScriptedCamera::Mark{0, 1}));

        window->ComboBox1->setFocus();
        // Down selects index 1, which must start the second device.
        QTest::keyClick(window->ComboBox1, Qt::Key_Down);
        settle();
        QCOMPARE(camera->started().last(), cameraNames[1]);
        frame();
        // After the switch the camera index is 1 and the count goes on to 2.
        QCOMPARE(ScriptedCamera::read(window->PaintBox3->canvas()), (ScriptedCamera::Mark{1, 2}));
        // Drawn at its own size from the top left.
        const QImage drawn = window->PaintBox3->canvas().copy(0, 0, 320, 240);
        // The frame is drawn unscaled at the top left, so the 320x240 corner matches exactly.
        QCOMPARE(difference(drawn, ScriptedCamera::frame({1, 2}, {320, 240})), 0.0);
    }

    void captureTwiceThenSaveStoresTheSecondStill()
    {
        choose(3);
        WebCamWindow *window = openWindow();
        QVERIFY(window);
        frame();
        // Frame 1 is captured, then frame 2 is captured over it; frame 3 below is only shown live.
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        frame();
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        // Image2 takes the still's 320x240 size, not its 105x105 layout size.
        QCOMPARE(window->Image2->size(), QSize(320, 240));
        frame(); // live, not captured
        QTest::mouseClick(window->Button2, Qt::LeftButton);
        settle();
        QVERIFY(dialogs->texts().isEmpty());

        const QByteArray bytes = storedPhoto(3);
        QVERIFY(bytes.startsWith("\xFF\xD8"));
        // The stored JPEG must stay within 65535 bytes, the same bound storedPhotoFitsTheColumn
        // checks.
        QVERIFY(bytes.size() <= 65535);
        const QImage stored = QImage::fromData(bytes);
        QCOMPARE(ScriptedCamera::read(stored), (ScriptedCamera::Mark{0, 2}));
        // A mean difference below 4 allows for JPEG loss.
        QVERIFY(difference(stored, ScriptedCamera::frame({0, 2}, {320, 240})) < 4);
        // Patient 1 is untouched; only the current patient's photo is written.
        QVERIFY(storedPhoto(1).isEmpty());
        // The patient screen's DBImage1 shows the saved still too.
        QCOMPARE(ScriptedCamera::read(screen->findChild<DbImage *>("DBImage1")->image()),
                 (ScriptedCamera::Mark{0, 2}));
    }

    void cancelOrCloseBoxStoresNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancela") << false;
        QTest::newRow("close box") << true;
    }
    // A captured still that is cancelled or closed away must leave the stored red PNG and the
    // screen's image as they were, with no dialog.
    void cancelOrCloseBoxStoresNothing()
    {
        QFETCH(bool, closeBox);
        const QByteArray before = encoded(solid(Qt::red), "PNG");
        storePhoto(4, before);
        choose(4);
        QPointer<WebCamWindow> window = openWindow();
        QVERIFY(window);
        frame();
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        if (closeBox)
            window->close();
        else
            QTest::mouseClick(window->Button3, Qt::LeftButton);
        settle();
        QVERIFY(!window);
        QCOMPARE(storedPhoto(4), before);
        QCOMPARE(screen->findChild<DbImage *>("DBImage1")->image().pixelColor(0, 0),
                 QColor(Qt::red));
        QVERIFY(dialogs->texts().isEmpty());
    }

    void saveWithoutAStillSaysSoAndKeepsThePhoto_data()
    {
        QTest::addColumn<bool>("captureBeforeAnyFrame");
        QTest::newRow("no Capture") << false;
        QTest::newRow("Capture before the first frame") << true;
    }
    // Save with no captured still gives one message and keeps the stored photo. Capture pressed
    // before any frame arrives counts as no still.
    void saveWithoutAStillSaysSoAndKeepsThePhoto()
    {
        QFETCH(bool, captureBeforeAnyFrame);
        const QByteArray before = encoded(solid(Qt::blue), "PNG");
        storePhoto(2, before);
        choose(2);
        WebCamWindow *window = openWindow();
        QVERIFY(window);
        if (captureBeforeAnyFrame)
            QTest::mouseClick(window->Button1, Qt::LeftButton);
        frame();
        QTest::mouseClick(window->Button2, Qt::LeftButton);
        settle();
        QCOMPARE(dialogs->texts(), QStringList{QStringLiteral("Nenhuma foto foi capturada.")});
        QCOMPARE(storedPhoto(2), before);
        QCOMPARE(screen->findChild<DbImage *>("DBImage1")->image().pixelColor(0, 0),
                 QColor(Qt::blue));
    }

    // Whatever closes the window, the list is read again as "Cancelar" does, refused when
    // typing is pending; a confirmed photo is stored either way.
    void closingRefreshesTheList_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("typingPending");
        QTest::newRow("Salve") << true << false;
        QTest::newRow("Cancela") << false << false;
        QTest::newRow("Salve, typing pending") << true << true;
        QTest::newRow("Cancela, typing pending") << false << true;
    }
    // Closing by either button re-reads the patient list. The photo is stored only by Salve,
    // patient 3 stays current, and pending typing blocks the refresh with a message but is kept.
    void closingRefreshesTheList()
    {
        QFETCH(bool, save);
        QFETCH(bool, typingPending);
        choose(3);
        if (typingPending) {
            dm->cds_pac->edit();
            dm->cds_pac->setValue("nome_pac", QStringLiteral("Carlos Mariano Filho"));
        } else { // changed at another workstation: the refresh shows it
            // Changed behind dm's back, so only a refresh can show the new value.
            TestDatabase::run(
                QStringLiteral("update c_paciente set mae_pac='Zilda' where Id_paciente=3"));
        }
        WebCamWindow *window = openWindow();
        QVERIFY(window);
        frame();
        QTest::mouseClick(window->Button1, Qt::LeftButton);
        QTest::mouseClick(save ? window->Button2 : window->Button3, Qt::LeftButton);
        settle();
        // A photo is stored exactly when Salve was pressed.
        QCOMPARE(storedPhoto(3).isEmpty(), !save);
        if (typingPending) {
            QCOMPARE(dialogs->texts(), QStringList{QStringLiteral(
                                           "cds_pac: Must apply updates before refreshing data.")});
            QCOMPARE(dm->cds_pac->value("nome_pac").toString(),
                     QStringLiteral("Carlos Mariano Filho"));
        } else {
            QVERIFY(dialogs->texts().isEmpty());
            QCOMPARE(dm->cds_pac->value("mae_pac").toString(), QStringLiteral("Zilda"));
        }
        QCOMPARE(dm->cds_pac->value("Id_paciente").toInt(), 3);
        const ScriptedCamera::Mark shown =
            ScriptedCamera::read(screen->findChild<DbImage *>("DBImage1")->image());
        // The saved still is frame 1 of the first camera. Without a save patient 3 has no photo,
        // so an empty Mark is read.
        QCOMPARE(shown, (save ? ScriptedCamera::Mark{0, 1} : ScriptedCamera::Mark{}));
        if (typingPending) {
            // Saving the typing afterwards keeps the photo.
            screen->bt_salva_pacClick();
            QCOMPARE(TestDatabase::scalar("select nome_pac from c_paciente where Id_paciente=3"),
                     QStringLiteral("Carlos Mariano Filho"));
            QCOMPARE(storedPhoto(3).isEmpty(), !save);
        }
    }

    // Frame 1 is handled. During its handler frames 2 to 4 arrive from another thread and none of
    // them is handled. The next frame, 5, is handled once, and the handler reads number 5 from
    // latestFrame().
    void framesDuringASlowHandlerAreDropped()
    {
        ScriptedCamera source({QStringLiteral("Camera A")});
        QVERIFY(source.start(QStringLiteral("Camera A")));
        QList<int> handled;
        connect(&source, &Camera::newFrame, this, [&] {
            handled.append(ScriptedCamera::read(source.latestFrame()).number);
            if (handled.size() == 1) {
                // Three frames from the capture thread while this one is being handled.
                std::thread capture([&] {
                    for (int i = 0; i < 3; ++i)
                        source.produce();
                });
                capture.join();
                settle();
            }
        });
        source.produce();
        settle();
        QCOMPARE(handled, QList<int>{1});
        source.produce();
        settle();
        QCOMPARE(handled, (QList<int>{1, 5}));
    }

    // The system's cameras through Qt Multimedia: a name that no device has starts nothing.
    void systemCameraStartsOnlyADeviceItLists()
    {
        // With the factory cleared, create() gives the system camera, not a scripted one.
        Camera::setFactory({});
        const std::unique_ptr<Camera> system = Camera::create();
        QVERIFY(!qobject_cast<ScriptedCamera *>(system.get()));
        QVERIFY(!system->devices().contains(QStringLiteral("Camera inexistente")));
        QVERIFY(!system->start(QStringLiteral("Camera inexistente")));
        // Stopping twice without a successful start must not fail, and no frame is left behind.
        system->stop();
        system->stop();
        QVERIFY(system->latestFrame().isNull());
    }

    // Qt Multimedia is a module the program loads on the first photo; the build puts it
    // where the program finds it.
    void systemCameraModuleIsFound() { QVERIFY(QtCamera::moduleFound()); }

    void storedPhotoFitsTheColumn_data()
    {
        QTest::addColumn<QImage>("picture");
        // 1600x1200 random pixels, which JPEG compresses worst.
        QImage noise(1600, 1200, QImage::Format_RGB888);
        auto *random = QRandomGenerator::global();
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random->generate());
        QTest::newRow("noise") << noise;
        QTest::newRow("frame") << ScriptedCamera::frame({1, 7}, {1920, 1080});
        // An alpha format, which JPEG cannot hold.
        QTest::newRow("transparent") << QImage(300, 200, QImage::Format_ARGB32);
    }
    void storedPhotoFitsTheColumn()
    {
        QFETCH(QImage, picture);
        // jpegWithin must give non-empty bytes, at most 65535 of them, that decode as JPEG.
        const QByteArray bytes = PhotoBytes::jpegWithin(picture);
        QVERIFY(!bytes.isEmpty());
        QVERIFY2(bytes.size() <= 65535, QByteArray::number(bytes.size()));
        QVERIFY(!QImage::fromData(bytes, "JPEG").isNull());
    }

    void photoFollowsTheCurrentPatient()
    {
        // Three stored formats, BMP, PNG and JPEG, must all show. Patient 2 has no photo.
        storePhoto(1, encoded(solid(Qt::red), "BMP"));
        storePhoto(3, encoded(solid(Qt::green), "PNG"));
        storePhoto(4, encoded(solid(Qt::blue), "JPEG"));
        // Patient 2 is visited again after photos were shown, and patient 1 at the end, so an
        // image must clear and reload as the current patient changes.
        const QList<QPair<int, QColor>> expected = {{1, Qt::red},  {2, QColor()}, {3, Qt::green},
                                                    {4, Qt::blue}, {2, QColor()}, {1, Qt::red}};
        for (const auto &[patient, colour] : expected) {
            choose(patient);
            const QImage shown = screen->findChild<DbImage *>("DBImage1")->image();
            QCOMPARE(shown.isNull(), !colour.isValid());
            if (colour.isValid()) {
                // Centre of the 40x30 image. The tolerance of 8 allows for JPEG loss.
                const QColor pixel = shown.pixelColor(20, 15);
                QVERIFY2(std::abs(pixel.red() - colour.red()) < 8 &&
                             std::abs(pixel.green() - colour.green()) < 8 &&
                             std::abs(pixel.blue() - colour.blue()) < 8,
                         qPrintable(QString::number(patient)));
            }
            QVERIFY(button(screen.get(), "Button1")->isVisible());
        }
        QTest::mouseClick(button(screen.get(), "bt_novo_pac"), Qt::LeftButton);
        // New hides the photo button and empties DBImage1.
        QVERIFY2(!button(screen.get(), "Button1")->isVisible(), "a new patient has no record yet");
        QVERIFY(screen->findChild<DbImage *>("DBImage1")->image().isNull());
    }
};

QTEST_MAIN(TestWebCam)
#include "tst_webcam.moc"
