#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class Tdm;
class DbGrid;
class RecordCommands;
class StatusLine;

// The insurer registry pn_convenio_cad: the insurers of c_convenio with their name and
// table number. Its list cds_convenio is also the patient screen's insurer box.
class InsurerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit InsurerScreen(Tdm &dm, QWidget *parent = nullptr);

    // Handlers; the menu command brings the panel to the front first.
    void Cadastro1Click();
    void bt_novo_convClick();
    void bt_editar_convClick();
    void bt_cancel_convenioClick();
    void bt_salva_convenioClick();

    // A row being edited or changes not yet saved.
    bool hasUnsavedChanges() const;
    // Saves as "Salva" does; true when everything was stored.
    bool saveChanges();

    DbGrid *DBGrid2;
    StatusLine *lb_status_convenio;

private:
    Tdm &m_dm;
    RecordCommands *m_commands = nullptr;
    QList<QPair<QString, QString>> m_captions; // field and caption, for messages
};
