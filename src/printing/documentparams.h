#pragma once

#include "document.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantMap>

using ParamList = QList<QPair<QString, QString>>;

// The parameters a print command sets, in the order it sets them, from the patient's row
// (column name -> value; a null value for an empty column, `conv` the insurer's name) and the
// day of printing.
ParamList documentParams(Document document, const QVariantMap &patient, const QDate &today);

// A column's value as the printouts show it: dates in the workstation's short form, integers
// as plain digits, nothing for an empty column.
QString printedValue(const QVariant &value);
