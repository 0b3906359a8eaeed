#pragma once

#include "screen.h"

#include <QList>
#include <QPair>

class Tdm;
class DbGrid;
class DbEdit;
class DbText;
class DbComboBox;
class DbLookupComboBox;
class DbImage;
class QGridLayout;
class RecordCommands;
class StatusLine;
class SaveQuestions;

// The professional registry pn_cad_prof: the clinic's professionals, who are also the
// program's users, with their profession, council, specialities and photo.
class ProfessionalScreen : public Screen
{
    Q_OBJECT
public:
    explicit ProfessionalScreen(Tdm &dm, QWidget *parent = nullptr);

    // "Cadastro": the professionals and their lists are read again.
    void enter() override;

    // Handlers.
    void dblc_profissaoClick();
    void dbg_profTitleClick(int column);
    void bt_novo_profClick();
    void bt_edita_profClick();
    void bt_cancela_profClick();
    void bt_salva_profClick();

    bool hasUnsavedChanges() const override;
    // Saves as "Salva" does.
    bool saveChanges() override;

private:
    DbGrid *dbg_prof;
    DbText *dbt_id_prof;
    DbLookupComboBox *dblc_profissao;
    DbText *dbt_conselho;
    DbEdit *dbe_n_cons;
    DbComboBox *dbc_crm_prof;
    DbLookupComboBox *dblc_especialidade;
    DbLookupComboBox *dblc_especialidade2;
    DbEdit *dbe_mail_prof;
    DbImage *DBImage2;
    StatusLine *lb_status_prof;

    void buildFields(QGridLayout *grid);
    // The council name of the profession the current professional holds; null for none.
    QVariant councilName() const;
    // That council as conselho_prof keeps it.
    QVariant ownCouncil() const;
    void showCouncil();

    Tdm &m_dm;
    RecordCommands *m_commands = nullptr;
    SaveQuestions *m_questions = nullptr;
    QList<QPair<QString, QString>> m_captions; // field and caption in screen order, for messages
};
