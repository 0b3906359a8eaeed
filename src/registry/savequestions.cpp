#include "savequestions.h"

#include "clientdataset.h"
#include "cpf.h"
#include "dialogs.h"
#include "duplicatepatients.h"

SaveQuestions::SaveQuestions(ClientDataSet &list, const QString &cpfField, QObject *parent)
    : QObject(parent), m_list(list), m_cpfField(cpfField)
{
    connect(&list, &ClientDataSet::stateChanged, this, &SaveQuestions::stateChanged);
}

void SaveQuestions::stateChanged()
{
    if (m_list.state() == ClientDataSet::State::Edit)
        m_cpfAtEdit = m_list.value(m_cpfField);
    else
        m_cpfAtEdit.clear();
}

bool SaveQuestions::rowIsNew() const
{
    return m_list.state() == ClientDataSet::State::Insert;
}

bool SaveQuestions::cpfAccepted()
{
    if (!m_list.isEditing())
        return true;
    // The box being typed in holds its text until the row is posted: write it now, so the
    // questions see what the user sees (a refused value stops the save here, told as usual).
    emit m_list.updateRecord();
    const QVariant cpf = m_list.value(m_cpfField);
    const bool changed = rowIsNew() || cpf.toString() != m_cpfAtEdit.toString();
    if (!changed || Cpf::check(cpf.toString()) != Cpf::Check::Invalid)
        return true;
    return Dialogs::current().ask(Cpf::invalidQuestion(), Dialogs::Buttons::YesNo, true,
                                  Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

bool SaveQuestions::duplicatesAccepted(Connection &connection)
{
    if (!rowIsNew() || !m_list.isModified())
        return true;
    const auto matches =
        DuplicatePatients::find(connection, m_list.value(m_cpfField).toString(),
                                m_list.value(QStringLiteral("nome_pac")).toString(),
                                m_list.value(QStringLiteral("nascimento")).toDate());
    if (matches.isEmpty())
        return true;
    return Dialogs::current().ask(DuplicatePatients::question(matches), Dialogs::Buttons::YesNo,
                                  true, Dialogs::Answer::No) == Dialogs::Answer::Yes;
}
