/*
 * Shows a picture scaled into a frame and, when bound through a FieldLink, keeps it in step with a
 * blob field. Each changed signal of the link decodes the field's bytes into the picture. Paste
 * and cut encode a picture back into the field. The key handler wraps these writes in
 * Handler::run, while copy only reads m_image.
 */
#include "dbimage.h"

#include "clientdataset.h"
#include "handler.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

DbImage::DbImage(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_link, &FieldLink::changed, this, &DbImage::showField);
}

void DbImage::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbImage::setDataField(const QString &name)
{
    m_link.setDataField(name);
}

void DbImage::showField()
{
    if (!m_link.dataSource() || m_link.dataField().isEmpty())
        return; // unbound: the picture is the one set by code
    // Bytes that do not decode give a null image, so only the frame is drawn.
    setImage(QImage::fromData(m_link.value().toByteArray()));
}

void DbImage::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect DbImage::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QRect box = contentsRect();
    // Example: a 200×100 image in a 100×100 box becomes 100×50, centred with 25 pixels above and
    // below.
    const QSize size = m_image.size().scaled(box.size(), Qt::KeepAspectRatio);
    QRect picture(QPoint(), size);
    picture.moveCenter(box.center());
    return picture;
}

void DbImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_image);
}

void DbImage::writePicture(const QImage &image)
{
    QByteArray bytes;
    // A set encoder is used instead of PNG. A null image produces no bytes, which clears the
    // field.
    if (!image.isNull() && m_encoder) {
        bytes = m_encoder(image);
    } else if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Encoding happens before edit(), so an encoder that throws leaves the row out of editing and
    // the field unchanged.
    m_link.edit();
    // Empty bytes are stored as a null value, not as an empty array.
    m_link.dataSet()->setValue(m_link.dataField(), bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

void DbImage::copyToClipboard() const
{
    if (!m_image.isNull())
        QApplication::clipboard()->setImage(m_image);
}

void DbImage::pasteFromClipboard()
{
    const QImage image = QApplication::clipboard()->image();
    if (!image.isNull())
        writePicture(image);
}

void DbImage::cutToClipboard()
{
    copyToClipboard();
    writePicture(QImage());
}

void DbImage::keyPressEvent(QKeyEvent *event)
{
    // Copy works without editing rights; paste and cut act only when the link allows editing, and
    // otherwise the key goes to QFrame.
    const bool bound = m_link.canEdit();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (event->matches(QKeySequence::Copy) ||
        (key == Qt::Key_Insert && mods == Qt::ControlModifier)) {
        copyToClipboard();
    } else if (bound && (event->matches(QKeySequence::Paste) ||
                         (key == Qt::Key_Insert && mods == Qt::ShiftModifier))) {
        Handler::run([this] { pasteFromClipboard(); });
    } else if (bound && (event->matches(QKeySequence::Cut) ||
                         (key == Qt::Key_Delete && mods == Qt::ShiftModifier))) {
        Handler::run([this] { cutToClipboard(); });
    } else {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}
