#pragma once

#include <QString>

class ClientDataSet;
class Query;

// The scheduling and attendance screens look one patient up by the number typed in a
// number field: the patient's dataset is closed first, so its fields stay empty until a
// patient is found, and a number of no patient leaves them empty without a word.
namespace PatientLoad {

// The number of a number field; throws std::runtime_error with the message for the user
// when the field is empty or holds more than a patient number can.
int number(const QString &text);

// Closes patients and query, sets the integer parameter to the number in text and opens
// patients again. Throws the message of number() with the dataset left closed.
void load(ClientDataSet &patients, Query &query, const QString &parameter, const QString &text);

} // namespace PatientLoad
