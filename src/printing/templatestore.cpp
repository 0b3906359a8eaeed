#include "templatestore.h"

#include <QDir>
#include <QFile>

// Resources of a static library are not registered until someone asks; the declaration that
// Q_INIT_RESOURCE makes must sit in the global namespace.
static void initResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(templates);
        done = true;
    }
}

QStringList TemplateStore::builtInNames()
{
    return {QStringLiteral("prontuario"),   QStringLiteral("etiqueta"),
            QStringLiteral("acompanhante"), QStringLiteral("pulseira_direto"),
            QStringLiteral("ori_catarata"), QStringLiteral("tcle_catarata")};
}

bool TemplateStore::isBuiltIn(const QString &name)
{
    return builtInNames().contains(name);
}

QString TemplateStore::builtInPath(const QString &name)
{
    return QStringLiteral(":/templates/%1.json").arg(name);
}

TemplateParser::Result TemplateStore::loadBuiltIn(const QString &name)
{
    initResources();
    if (!isBuiltIn(name)) {
        TemplateParser::Result result;
        result.error = QStringLiteral("Modelo de relatorio desconhecido \"%1\"").arg(name);
        return result;
    }
    TemplateParser::Result result = TemplateParser::parseFile(builtInPath(name));
    result.report.sourceDir.clear();
    return result;
}

QString TemplateStore::picturePath(const ReportTemplate &report, const QString &image)
{
    initResources();
    if (!report.sourceDir.isEmpty()) {
        const QString beside = QDir(report.sourceDir).filePath(image);
        if (QFile::exists(beside))
            return beside;
    }
    return QStringLiteral(":/templates/") + image;
}
