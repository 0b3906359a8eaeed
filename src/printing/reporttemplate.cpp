#include "reporttemplate.h"

QStringList ReportTemplate::parameterNames() const
{
    QStringList names;
    for (const TemplatePage &page : pages)
        for (const TemplateElement &element : page.elements)
            if (!element.param.isEmpty() && !names.contains(element.param))
                names.append(element.param);
    return names;
}
