#pragma once

#include "fieldlink.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <functional>

class DataSource;

// Image box: a picture scaled to the box with its proportions kept, centred. It shows an
// image set by code or, when bound, the picture held in a blob field. A bound box also
// pastes (Ctrl+V, Shift+Insert), copies (Ctrl+C, Ctrl+Insert) and cuts (Ctrl+X,
// Shift+Delete) through the clipboard; a pasted or cut picture puts the row into editing.
class DbImage : public QFrame
{
    Q_OBJECT
public:
    explicit DbImage(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString &name);
    QString dataField() const { return m_link.dataField(); }

    // How a pasted picture becomes the field's bytes (PNG unless set); an encoder throws
    // when the picture cannot be stored, and the field is left as it was.
    using Encoder = std::function<QByteArray(const QImage &)>;
    void setEncoder(Encoder encoder) { m_encoder = std::move(encoder); }

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    // Where the picture is drawn inside the box.
    QRect pictureRect() const;

    void copyToClipboard() const;
    // Paste and cut write the field; they throw the dataset's error.
    void pasteFromClipboard();
    void cutToClipboard();

    QSize sizeHint() const override { return {105, 105}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField();
    void writePicture(const QImage &image);

    FieldLink m_link;
    QImage m_image;
    Encoder m_encoder;
};
