#pragma once

#include "screen.h"

#include <QList>
#include <QPair>

class Tdm;
class DbGrid;
class RecordCommands;
class StatusLine;

// The insurer registry pn_convenio_cad: the insurers of c_convenio with their name and
// table number. Its list cds_convenio is also the patient screen's insurer box.
class InsurerScreen : public Screen
{
    Q_OBJECT
public:
    explicit InsurerScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Cadastro de Convenio": the list is read again.
    void enter() override;

    // Handlers.
    void bt_novo_convClick();
    void bt_editar_convClick();
    void bt_cancel_convenioClick();
    void bt_salva_convenioClick();

    bool hasUnsavedChanges() const override;
    // Saves as "Salva" does.
    bool saveChanges() override;

private:
    DbGrid *DBGrid2;
    StatusLine *lb_status_convenio;

    Tdm &m_dm;
    RecordCommands *m_commands = nullptr;
    QList<QPair<QString, QString>> m_captions; // field and caption, for messages
};
