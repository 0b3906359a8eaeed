#include "schedulingscreen.h"

#include "accessibility.h"
#include "dbtext.h"
#include "handler.h"
#include "numberedit.h"
#include "patientload.h"
#include "tdm.h"

#include <QLabel>
#include <QPushButton>

SchedulingScreen::SchedulingScreen(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("pn_agendamento"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    resize(1284, 741);

    Label78 = new QLabel(QStringLiteral("Numero do paciente a ser agendado: "), this);
    Label78->setObjectName(QStringLiteral("Label78"));
    Label78->move(11, 17);
    Label78->adjustSize();

    ed_busca_dados_agend = new NumberEdit(this);
    ed_busca_dados_agend->setObjectName(QStringLiteral("ed_busca_dados_agend"));
    ed_busca_dados_agend->setGeometry(226, 14, 64, 21);
    ed_busca_dados_agend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Accessibility::setCaption(ed_busca_dados_agend, Label78);

    bt_dados_agend = new QPushButton(QStringLiteral("Busaca dados"), this);
    bt_dados_agend->setObjectName(QStringLiteral("bt_dados_agend"));
    bt_dados_agend->setAccessibleName(bt_dados_agend->text());
    bt_dados_agend->setGeometry(296, 13, 100, 25);

    // The four texts have no captions on screen; screen readers still name them.
    const struct
    {
        DbText *&control;
        const char *name, *field, *spoken;
        int top;
    } texts[] = {
        {DBText1, "DBText1", "nome_pac", "Nome do paciente", 49},
        {DBText2, "DBText2", "nascimento", "Nascimento", 69},
        {DBText3, "DBText3", "mae_pac", "Nome da mae", 89},
        {DBText4, "DBText4", "cpf", "CPF", 110},
    };
    for (const auto &text : texts) {
        text.control = new DbText(this);
        text.control->setObjectName(QLatin1String(text.name));
        text.control->setAccessibleName(QLatin1String(text.spoken));
        text.control->setGeometry(106, text.top, 290, 17);
        text.control->setDataSource(dm.ds_agend);
        text.control->setDataField(QLatin1String(text.field));
    }

    Handler::on(bt_dados_agend, &QPushButton::clicked, this, [this] { bt_dados_agendClick(); });
    Accessibility::exposeObjectNames(this);
}

void SchedulingScreen::bt_agendarClick()
{
    // No current patient (the list not loaded, or a new row not saved yet) reads as 0,
    // which is no patient.
    ed_busca_dados_agend->setText(
        QString::number(m_dm.cds_pac->value(QStringLiteral("Id_paciente")).toInt()));
    bt_dados_agend->click();
}

void SchedulingScreen::bt_dados_agendClick()
{
    PatientLoad::load(*m_dm.cds_agend, *m_dm.sq_agend, QStringLiteral("id_pac_agend"),
                      ed_busca_dados_agend->text());
}
