#include "webcamwindow.h"

#include "accessibility.h"
#include "camera.h"
#include "dialogs.h"
#include "handler.h"
#include "livepicture.h"
#include "pixelfont.h"
#include "place.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize emptyStill(105, 105);

// The hourglass for the camera search; put back however the search ends.
class BusyPointer
{
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    void again() const
    {
        if (m_on)
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    void release()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

WebCamWindow::WebCamWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_web_cam"));
    setWindowTitle(QStringLiteral("f_web_cam"));
    setAccessibleName(QStringLiteral("f_web_cam"));
    setFont(tahoma(11));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    PaintBox3 = place<LivePicture>(this, "PaintBox3", QStringLiteral("Imagem da camera"),
                                   QRect(0, 0, 105, 105));

    // A picture, not a text: it is named as any control is.
    Image2 = place<QLabel>(this, "Image2", QString(), QRect(QPoint(648, 0), emptyStill));
    Image2->setAccessibleName(QStringLiteral("Foto capturada"));

    Label1 = place<QLabel>(this, "Label1", QStringLiteral("Escolha a Camera"), QPoint(20, 493));

    ComboBox1 = place<QComboBox>(this, "ComboBox1", QString(), QRect(147, 490, 145, 21));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Accessibility::setCaption(ComboBox1, Label1);

    Button1 = place<QPushButton>(this, "Button1", QStringLiteral("Capture"), {329, 488, 129, 25});
    Button2 = place<QPushButton>(this, "Button2", QStringLiteral("Salve"), {464, 488, 137, 25});
    Button3 = place<QPushButton>(this, "Button3", QStringLiteral("Cancela"), {648, 488, 129, 25});
    for (QPushButton *b : {Button1, Button2, Button3})
        b->setAutoDefault(false);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, ComboBox1);
    setTabOrder(ComboBox1, Button3);

    Handler::on(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    Handler::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Handler::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Handler::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    resize(1179, 540);
}

WebCamWindow::~WebCamWindow()
{
    if (fVideoImage)
        fVideoImage->stop();
}

QString WebCamWindow::noCameraMessage()
{
    return QStringLiteral("Nao localizou camera.\nA janela de foto sera fechada.");
}

void WebCamWindow::FormActivate()
{
    if (fActivated)
        return;
    fActivated = true;
    BusyPointer busy;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    FVideoBitmap = QImage();
    fVideoImage = Camera::create();
    Handler::on(fVideoImage.get(), &Camera::newFrame, this, [this] { OnNewVideoFrame(); });
    busy.again();
    QCoreApplication::processEvents();
    if (!isVisible())
        return; // closed meanwhile
    const QStringList found = fVideoImage->devices();
    if (!found.isEmpty())
        fVideoImage->start(found.first());
    busy.release();

    const QStringList names = fVideoImage->devices();
    if (names.isEmpty()) {
        // Only this window ends: the program and any unsaved typing go on.
        Dialogs::current().error(noCameraMessage());
        reject();
        return;
    }
    m_cameraFound = true;
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(0);
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    QCoreApplication::processEvents();
    if (!isVisible())
        return;
    fVideoImage->start(ComboBox1->currentText());
}

void WebCamWindow::OnNewVideoFrame()
{
    if (!fVideoImage)
        return;
    FVideoBitmap = fVideoImage->latestFrame();
    PaintBox3->draw(FVideoBitmap);
}

void WebCamWindow::ComboBox1Click()
{
    fVideoImage->stop();
    fVideoImage->start(ComboBox1->currentText());
}

void WebCamWindow::Button1Click()
{
    m_still = FVideoBitmap;
    if (m_still.isNull()) {
        Image2->clear();
        Image2->resize(emptyStill);
        return;
    }
    Image2->setPixmap(QPixmap::fromImage(m_still));
    Image2->resize(m_still.size());
}

void WebCamWindow::Button2Click()
{
    accept();
}

void WebCamWindow::Button3Click()
{
    reject();
}

void WebCamWindow::done(int result)
{
    if (fVideoImage)
        fVideoImage->stop();
    QDialog::done(result);
}

void WebCamWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Some platforms never activate a window (offscreen): search on the next turn anyway.
    QMetaObject::invokeMethod(
        this, [this] { Handler::run([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void WebCamWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !fActivated)
        QMetaObject::invokeMethod(
            this, [this] { Handler::run([this] { FormActivate(); }); }, Qt::QueuedConnection);
}

void WebCamWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PaintBox3->setGeometry(rect());
}
