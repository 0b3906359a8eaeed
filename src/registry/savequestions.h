#pragma once

#include <QObject>
#include <QVariant>

class ClientDataSet;
class Connection;

// The questions a registry screen asks before its save, about the row being saved: a CPF
// whose check digits fail and, for a new patient, patients already stored that look like
// the same person. Each asks "Sim"/"Nao"; "Nao" stops the save with everything still typed.
class SaveQuestions : public QObject
{
    Q_OBJECT
public:
    // Follows `list` to know the CPF a row had when its editing started.
    SaveQuestions(ClientDataSet &list, const QString &cpfField, QObject *parent = nullptr);

    // Writes what the boxes hold into the row, then asks about its CPF when the row is new
    // or its CPF was changed and fails the check. An old record keeps a wrong CPF it
    // already had without a question. False when the user answers "Nao".
    bool cpfAccepted();
    // For a new patient: asks when stored patients have the same CPF, or the same name
    // and birth date, naming them. False when the user answers "Nao".
    bool duplicatesAccepted(Connection &connection);

private:
    void stateChanged();
    bool rowIsNew() const;

    ClientDataSet &m_list;
    QString m_cpfField;
    QVariant m_cpfAtEdit;
};
