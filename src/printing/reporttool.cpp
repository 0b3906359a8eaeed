// tolvana-report: renders a report layout to a PDF file without the program's windows.
#include "commandline.h"
#include "connection.h"
#include "databaseerror.h"
#include "daylistprint.h"
#include "reportrenderer.h"
#include "settings.h"
#include "tdm.h"
#include "templatestore.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

const char usageText[] =
    "uso: tolvana-report MODELO SAIDA.pdf [nome=valor ...]\n"
    "     tolvana-report --agenda-do-dia DATA [--profissional NUMERO] SAIDA.pdf\n"
    "     tolvana-report --list\n"
    "     tolvana-report --version | --help\n"
    "MODELO e o nome de um modelo embutido (veja --list) ou o caminho de um arquivo "
    "de modelo.\n"
    "--agenda-do-dia le a agenda do banco de dados da configuracao (DATA como dd/mm/aaaa ou "
    "aaaa-mm-dd) e escreve a Agenda do dia de todos os profissionais, ou so de um.\n";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << usageText;
    err().flush();
    return 2;
}

int list()
{
    for (const QString &name : TemplateStore::builtInNames()) {
        const TemplateParser::Result loaded = TemplateStore::loadBuiltIn(name);
        if (!loaded.ok()) {
            err() << loaded.error << '\n';
            return 1;
        }
        out() << name << ": " << loaded.report.parameterNames().join(QLatin1Char(' ')) << '\n';
    }
    return 0;
}

TemplateParser::Result load(const QString &nameOrPath)
{
    if (TemplateStore::isBuiltIn(nameOrPath) && !QFileInfo::exists(nameOrPath))
        return TemplateStore::loadBuiltIn(nameOrPath);
    if (!QFileInfo::exists(nameOrPath)) {
        TemplateParser::Result missing;
        missing.error = QStringLiteral("Modelo \"%1\" nao existe: nem modelo embutido (%2), "
                                       "nem arquivo")
                            .arg(nameOrPath, TemplateStore::builtInNames().join(", "));
        return missing;
    }
    return TemplateParser::parseFile(nameOrPath);
}

// --agenda-do-dia DATA [--profissional NUMERO] SAIDA.pdf
int dayList(QStringList args)
{
    int professional = 0;
    const qsizetype option = args.indexOf(QStringLiteral("--profissional"));
    if (option >= 0) {
        bool ok = false;
        professional = args.value(option + 1).toInt(&ok);
        if (!ok || professional <= 0) {
            err() << "--profissional precisa do numero do profissional\n";
            return usage();
        }
        args.remove(option, 2);
    }
    if (args.size() != 2)
        return usage();
    QDate day = QDate::fromString(args.at(0), QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = QDate::fromString(args.at(0), Qt::ISODate);
    if (!day.isValid()) {
        err() << "data invalida: " << args.at(0) << '\n';
        return usage();
    }
    try {
        Connection connection(QStringLiteral("report"));
        connection.open(Tdm::connectionParams(Settings::load()));
        const QString error = ReportRenderer::renderPdf(
            DayListLayout::build(day, DayListPrint::lines(connection, day, professional)), {},
            args.at(1), QLatin1String(DayListLayout::title));
        if (!error.isEmpty()) {
            err() << error << '\n';
            return 1;
        }
    } catch (const SettingsError &e) {
        err() << e.message() << '\n';
        return 1;
    } catch (const DatabaseError &e) {
        err() << e.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const int answered =
        CommandLine::answer(argc, argv, "tolvana-report", usageText, CommandLine::Arguments::Own);
    if (answered >= 0)
        return answered;
    // Runs headless when there is no display to talk to.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args == QStringList{QStringLiteral("--list")})
        return list();
    if (!args.isEmpty() && args.first() == QLatin1String("--agenda-do-dia"))
        return dayList(args.mid(1));
    if (!args.isEmpty() && args.first().startsWith(QLatin1String("-"))) {
        err() << "tolvana-report: argumento desconhecido: " << args.first() << '\n';
        return usage();
    }
    if (args.size() < 2)
        return usage();

    ReportParams params;
    for (const QString &pair : args.mid(2)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            err() << "parametro sem nome=valor: " << pair << '\n';
            return usage();
        }
        params.insert(pair.left(equals), pair.mid(equals + 1));
    }

    const TemplateParser::Result loaded = load(args.at(0));
    if (!loaded.ok()) {
        err() << loaded.error << '\n';
        return 1;
    }
    const QString error = ReportRenderer::renderPdf(loaded.report, params, args.at(1));
    if (!error.isEmpty()) {
        err() << error << '\n';
        return 1;
    }
    return 0;
}
