#pragma once

#include "webcamwindow.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class Tdm;
class DbImage;
class QPushButton;

// The patient's photo on the patient screen: the photo button is offered while a saved
// patient is current and opens the photo window; a still confirmed there is stored in that
// patient's foto_pac at once, and the photo box always shows the current patient's photo.
class PatientPhoto : public QObject
{
    Q_OBJECT
public:
    // `refresh` re-reads the patient list as "Cancelar" does.
    PatientPhoto(Tdm &dm, DbImage *box, QPushButton *button, std::function<void()> refresh,
                 QObject *parent = nullptr);

    // Opens a new photo window, modal but without waiting: the rest runs when it closes.
    void Button1Click();
    // The window open now, if any.
    WebCamWindow *f_web_cam() const { return m_window; }

    static QString nothingCapturedMessage();

private:
    qint64 currentPatient() const; // -1 when no saved patient is current
    void follow();
    void windowClosed(WebCamWindow *window, qint64 patient, int result);
    void store(qint64 patient, const QByteArray &jpeg);

    Tdm &m_dm;
    DbImage *m_box;
    QPushButton *m_button;
    std::function<void()> m_refresh;
    QPointer<WebCamWindow> m_window;
    // Photos stored since the list was last read, ahead of the list's copy.
    QHash<qint64, QByteArray> m_stored;
};
