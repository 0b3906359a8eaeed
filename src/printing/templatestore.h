#pragma once

#include "templateparser.h"

#include <QStringList>

// The layouts carried inside the program, and where their pictures come from.
class TemplateStore
{
public:
    static QStringList builtInNames();
    static bool isBuiltIn(const QString &name);
    static TemplateParser::Result loadBuiltIn(const QString &name);
    static QString builtInPath(const QString &name);

    // A picture beside a layout file wins over the built-in one of the same name.
    static QString picturePath(const ReportTemplate &report, const QString &image);
};
