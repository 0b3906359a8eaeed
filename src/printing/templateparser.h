#pragma once

#include "reporttemplate.h"

#include <QByteArray>
#include <QString>

// Reads the JSON form of a report layout. A malformed layout gives an error that names the
// file and what is wrong, never a partial layout.
class TemplateParser
{
public:
    struct Result
    {
        ReportTemplate report;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Result parse(const QByteArray &json, const QString &fileName);
    static Result parseFile(const QString &path);
};
