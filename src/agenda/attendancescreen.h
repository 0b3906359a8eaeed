#pragma once

#include <QWidget>

class DbEdit;
class DbGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdm;

// The attendance screen pn_atendimento: the patient whose number is typed under
// "Prontuario: " is shown, read-only, when the agenda grid is double-clicked. The grid
// lists nothing and "Inicar atendimento" records nothing.
class AttendanceScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceScreen(Tdm &dm, QWidget *parent = nullptr);

    void DBGrid1DblClick();

    QLabel *Label77;
    DbGrid *DBGrid1;
    QPushButton *Button3;
    QLabel *Label66;
    QLineEdit *ed_pront_pac;

private:
    Tdm &m_dm;
};
