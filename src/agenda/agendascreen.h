#pragma once

#include "generationinputs.h"
#include "monthoccupancy.h"
#include "occupancycalendar.h"
#include "screen.h"

#include <optional>

class DbGrid;
class DbLookupComboBox;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class RadioGroup;
class Tdm;

// The agenda screen: a professional's slots are generated from step-by-step inputs, a
// month calendar shows how full each day is, and a day's slots are listed and deleted.
class AgendaScreen : public Screen
{
    Q_OBJECT
public:
    AgendaScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Abrir agenda profissional": the professionals are read again.
    void enter() override;

    void dbl_prof_cria_agClick();
    void chb_domClick();
    void cb_hr_ini_agendaChange();
    void cb_hr_fim_agendaChange();
    void rg_int_ageClick();
    void dtp_ini_agChange();
    void bt_gera_agendaClick();
    std::optional<OccupancyCalendar::DayLook> cal_gera_ageDrawDayItem(QDate date);
    void cal_gera_ageDblClick();
    void dbg_abre_agendaDrawColumnCell(QPainter *painter, const QRect &rect, int row, int column,
                                       bool selected);
    void Deletarhorario1Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void setTabOrders();
    // The professional of the current row of cds_cria_ag, the one every agenda action uses.
    std::optional<int> currentProfessional() const;
    GenerationInputs readInputs() const;

    Tdm &m_dm;
    MonthOccupancy m_month;

    QLabel *Label49 = nullptr;
    QLabel *Label50 = nullptr;
    DbLookupComboBox *dbl_prof_cria_ag = nullptr;
    QLabel *Label54 = nullptr;
    QDateEdit *dtp_ini_ag = nullptr;
    QDateEdit *dtp_fim_ag = nullptr;
    QLabel *Label55 = nullptr;
    QCheckBox *chb_dom = nullptr;
    QCheckBox *chb_seg = nullptr;
    QCheckBox *chb_ter = nullptr;
    QCheckBox *chb_qua = nullptr;
    QCheckBox *chb_qui = nullptr;
    QCheckBox *chb_sex = nullptr;
    QCheckBox *chb_sab = nullptr;
    QLabel *Label52 = nullptr;
    QComboBox *cb_hr_ini_agenda = nullptr;
    QLabel *Label57 = nullptr;
    QComboBox *cb_hr_fim_agenda = nullptr;
    RadioGroup *rg_int_age = nullptr;
    QLabel *Label56 = nullptr;
    QComboBox *cb_alm_ini = nullptr;
    QComboBox *cb_alm_fim = nullptr;
    QPushButton *bt_gera_agenda = nullptr;
    QLabel *Label60 = nullptr;
    OccupancyCalendar *cal_gera_age = nullptr;
    QListWidget *ListBox1 = nullptr;
    DbGrid *dbg_abre_agenda = nullptr;
    QMenu *pop_del_agenda = nullptr;
    QAction *Deletarhorario1 = nullptr;
};
