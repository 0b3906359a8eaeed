#include "patientphoto.h"

#include "clientdataset.h"
#include "dbimage.h"
#include "dialogs.h"
#include "handler.h"
#include "photobytes.h"
#include "sqltext.h"
#include "tdm.h"
#include "webcamwindow.h"
#include "writerunner.h"

#include <QPushButton>

PatientPhoto::PatientPhoto(Tdm &dm, DbImage *box, QPushButton *button,
                           std::function<void()> refresh, QObject *parent)
    : QObject(parent), m_dm(dm), m_box(box), m_button(button), m_refresh(std::move(refresh))
{
    ClientDataSet *list = dm.cds_pac;
    for (auto signal : {&ClientDataSet::reset, &ClientDataSet::stateChanged})
        connect(list, signal, this, [this] { follow(); });
    connect(list, &ClientDataSet::currentChanged, this, [this] { follow(); });
    Handler::on(button, &QPushButton::clicked, this, [this] { Button1Click(); });
    follow();
}

QString PatientPhoto::nothingCapturedMessage()
{
    return QStringLiteral("Nenhuma foto foi capturada.");
}

qint64 PatientPhoto::currentPatient() const
{
    const ClientDataSet &list = *m_dm.cds_pac;
    if (!list.isActive() || list.recNo() < 0 || list.state() == ClientDataSet::State::Insert)
        return -1;
    const QVariant id = list.value(QStringLiteral("Id_paciente"));
    return id.isNull() ? -1 : id.toLongLong();
}

void PatientPhoto::follow()
{
    if (!m_dm.cds_pac->isActive())
        m_stored.clear(); // the list will be read again, photos included
    const qint64 patient = currentPatient();
    m_button->setVisible(patient >= 0);
    if (patient < 0) {
        m_box->setImage({});
        return;
    }
    const QByteArray bytes = m_stored.contains(patient)
                                 ? m_stored.value(patient)
                                 : m_dm.cds_pac->value(QStringLiteral("foto_pac")).toByteArray();
    // BMP, PNG or JPEG, whatever stored it: the format is read from the bytes.
    m_box->setImage(QImage::fromData(bytes));
}

void PatientPhoto::Button1Click()
{
    const qint64 patient = currentPatient();
    if (patient < 0)
        return;
    auto *window = new WebCamWindow; // the application's, not the screen's
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &QDialog::finished, this, [this, window, patient](int result) {
        Handler::run([&] { windowClosed(window, patient, result); });
    });
    m_window = window;
    window->show();
}

void PatientPhoto::windowClosed(WebCamWindow *window, qint64 patient, int result)
{
    if (!window->cameraFound())
        return; // the window only said there is no camera; the list is left alone
    if (result == QDialog::Accepted) {
        const QImage still = window->still();
        if (still.isNull()) {
            Dialogs::current().error(nothingCapturedMessage());
            return;
        }
        store(patient, PhotoBytes::jpegWithin(still));
        m_box->setImage(still);
    }
    m_refresh();
    m_stored.remove(patient); // the list now holds what the database holds
    follow();
}

void PatientPhoto::store(qint64 patient, const QByteArray &jpeg)
{
    Connection &connection = m_dm.my_tolvana;
    // Its own statement, apart from the list's pending changes, so that the photo is kept
    // whatever becomes of them. Should its outcome be unknown, the list shows what the
    // database holds.
    const WriteRunner writes(connection, [this] { m_refresh(); });
    writes.run({.name = QStringLiteral("photo"),
                .statement = QStringLiteral("update c_paciente set foto_pac=") +
                             SqlText::literal(connection, jpeg, FieldKind::Blob) +
                             QStringLiteral(" where Id_paciente=") + QString::number(patient)});
    m_stored.insert(patient, jpeg);
}
