#pragma once

#include <QWidget>

class DbText;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The scheduling screen pn_agendamento: a patient looked up by number, with the name, birth
// date, mother's name and CPF shown. It only reads; nothing is booked here.
class SchedulingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SchedulingScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Agendar" on the patient screen, once the main window has brought this screen to the
    // front: the current patient's number goes into the field and is looked up.
    void bt_agendarClick();
    void bt_dados_agendClick();

    QLabel *Label78;
    QLineEdit *ed_busca_dados_agend;
    QPushButton *bt_dados_agend;
    DbText *DBText1;
    DbText *DBText2;
    DbText *DBText3;
    DbText *DBText4;

private:
    Tdm &m_dm;
};
