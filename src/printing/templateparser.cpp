#include "templateparser.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Carries the position of the fault up to the one place that names the file.
struct Fault : std::runtime_error
{
    explicit Fault(const QString &what) : std::runtime_error(what.toStdString()) {}
};

QString where(int page, int element)
{
    return QStringLiteral("pagina %1, elemento %2: ").arg(page).arg(element);
}

class ElementReader
{
public:
    ElementReader(const QJsonObject &object, QString context)
        : object(object), context(std::move(context))
    {}

    double number(const char *key) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isDouble())
            fail(QStringLiteral("falta o numero \"%1\"").arg(QLatin1String(key)));
        if (value.toDouble() < 0)
            fail(QStringLiteral("\"%1\" nao pode ser negativo").arg(QLatin1String(key)));
        return value.toDouble();
    }

    QString text(const char *key, bool required = true) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() && !required)
            return {};
        if (!value.isString())
            fail(QStringLiteral("falta o texto \"%1\"").arg(QLatin1String(key)));
        return value.toString();
    }

    template <typename T>
    T choice(const char *key, std::initializer_list<std::pair<const char *, T>> options,
             T fallback) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        QStringList names;
        for (const auto &[name, option] : options) {
            if (value.toString() == QLatin1String(name))
                return option;
            names.append(QLatin1String(name));
        }
        fail(QStringLiteral("\"%1\" deve ser %2").arg(QLatin1String(key), names.join(" ou ")));
    }

    [[noreturn]] void fail(const QString &what) const { throw Fault(context + what); }

    const QJsonObject object;
    const QString context;
};

QString fieldParam(const ElementReader &reader)
{
    const QString field = reader.text("field");
    if (!field.startsWith(QLatin1String("Param.")) || field.size() <= 6)
        reader.fail(QStringLiteral("o campo \"%1\" nao e da forma Param.<nome>").arg(field));
    return field.mid(6);
}

TemplateFont readFont(const ElementReader &reader)
{
    TemplateFont font;
    const QJsonValue value = reader.object.value(QLatin1String("font"));
    if (!value.isObject())
        reader.fail(QStringLiteral("falta a fonte \"font\""));
    const ElementReader fontReader(value.toObject(), reader.context + QStringLiteral("fonte: "));
    const QString family = fontReader.text("name", false);
    if (!family.isEmpty())
        font.family = family;
    font.size = fontReader.number("size");
    if (font.size <= 0)
        fontReader.fail(QStringLiteral("\"size\" deve ser maior que zero"));
    font.bold = fontReader.object.value(QLatin1String("bold")).toBool(false);
    return font;
}

using Kind = TemplateElement::Kind;
using Align = TemplateElement::Align;

TemplateElement readElement(const QJsonValue &value, const QString &context)
{
    if (!value.isObject())
        throw Fault(context + QStringLiteral("um elemento deve ser um objeto"));
    const ElementReader reader(value.toObject(), context);
    TemplateElement element;
    element.kind = reader.choice<Kind>("type",
                                       {{"text", Kind::Text},
                                        {"memo", Kind::Memo},
                                        {"line", Kind::Line},
                                        {"picture", Kind::Picture},
                                        {"barcode", Kind::Barcode}},
                                       Kind(-1));
    if (int(element.kind) < 0)
        reader.fail(QStringLiteral("falta o tipo \"type\""));
    element.left = reader.number("left");
    element.top = reader.number("top");

    switch (element.kind) {
    case Kind::Text:
        element.width = reader.number("width");
        element.font = readFont(reader);
        element.align = reader.choice<Align>(
            "align", {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}},
            Align::Left);
        if (reader.object.contains(QLatin1String("field")))
            element.param = fieldParam(reader);
        else
            element.text = reader.text("text");
        break;
    case Kind::Memo: {
        element.width = reader.number("width");
        element.height = reader.number("height");
        element.font = readFont(reader);
        element.align = Align::Justify;
        if (reader.object.contains(QLatin1String("lineHeight")))
            element.lineHeight = reader.number("lineHeight");
        const QJsonValue lines = reader.object.value(QLatin1String("lines"));
        if (!lines.isArray())
            reader.fail(QStringLiteral("falta a lista de linhas \"lines\""));
        QStringList texts;
        for (const QJsonValue &line : lines.toArray()) {
            if (!line.isString())
                reader.fail(QStringLiteral("cada linha de \"lines\" deve ser um texto"));
            texts.append(line.toString());
        }
        element.text = texts.join(QLatin1Char('\n'));
        break;
    }
    case Kind::Line:
        element.vertical =
            reader.choice<bool>("direction", {{"horizontal", false}, {"vertical", true}}, false);
        (element.vertical ? element.height : element.width) = reader.number("length");
        element.penPixels = int(reader.number("pixels"));
        if (element.penPixels < 1)
            reader.fail(QStringLiteral("\"pixels\" deve ser ao menos 1"));
        break;
    case Kind::Picture:
        element.width = reader.number("width");
        element.height = reader.number("height");
        element.image = reader.text("image");
        element.stretch = reader.choice<bool>("fit", {{"width", false}, {"stretch", true}}, false);
        break;
    case Kind::Barcode:
        element.symbology = reader.choice<BarcodeKind>(
            "symbology",
            {{"code128", BarcodeKind::Code128}, {"i2of5", BarcodeKind::Interleaved2of5}},
            BarcodeKind::Code128);
        element.param = fieldParam(reader);
        element.showDigits = reader.object.value(QLatin1String("digits")).toBool(false);
        break;
    }
    return element;
}

void readPaper(const QJsonObject &root, ReportTemplate &report)
{
    const QJsonValue value = root.value(QLatin1String("paper"));
    if (!value.isObject())
        throw Fault(QStringLiteral("falta o papel \"paper\""));
    const ElementReader reader(value.toObject(), QStringLiteral("papel: "));
    report.landscape =
        reader.choice<bool>("orientation", {{"portrait", false}, {"landscape", true}}, false);
    if (reader.object.contains(QLatin1String("size"))) {
        if (reader.text("size") != QLatin1String("A4"))
            reader.fail(QStringLiteral("\"size\" deve ser A4, ou use \"width\" e \"height\""));
        report.a4 = true;
        report.paperWidth = report.landscape ? 29.7 : 21.0;
        report.paperHeight = report.landscape ? 21.0 : 29.7;
        return;
    }
    report.paperWidth = reader.number("width");
    report.paperHeight = reader.number("height");
    if (report.paperWidth <= 0 || report.paperHeight <= 0)
        reader.fail(QStringLiteral("largura e altura devem ser maiores que zero"));
    // A custom size is given as it lies on the page, so landscape means wider than tall.
    if (report.landscape != (report.paperWidth > report.paperHeight))
        reader.fail(QStringLiteral("a orientacao nao combina com largura %1 e altura %2")
                        .arg(report.paperWidth)
                        .arg(report.paperHeight));
}

ReportTemplate readTemplate(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QByteArray before = json.left(parseError.offset);
        const int line = int(before.count('\n')) + 1;
        const int column = int(parseError.offset - (before.lastIndexOf('\n') + 1)) + 1;
        throw Fault(QStringLiteral("linha %1, coluna %2: JSON invalido (%3)")
                        .arg(line)
                        .arg(column)
                        .arg(parseError.errorString()));
    }
    if (!document.isObject())
        throw Fault(QStringLiteral("o modelo deve ser um objeto JSON"));
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String("tolvana-report"))
        throw Fault(QStringLiteral("nao e um modelo de relatorio (falta \"format\": "
                                   "\"tolvana-report\")"));
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble())
        throw Fault(QStringLiteral("falta a versao \"version\""));
    if (version.toDouble() != ReportTemplate::formatVersion)
        throw Fault(QStringLiteral("versao %1 nao suportada (esta versao le a %2)")
                        .arg(version.toDouble())
                        .arg(ReportTemplate::formatVersion));

    ReportTemplate report;
    report.name = root.value(QLatin1String("name")).toString();
    const QJsonValue taken = root.value(QLatin1String("taken"));
    if (!taken.isUndefined()) {
        report.taken = QDateTime::fromString(taken.toString(), Qt::ISODate);
        if (!report.taken.isValid())
            throw Fault(QStringLiteral("\"taken\" deve ser uma data e hora ISO 8601"));
    }
    readPaper(root, report);

    const QJsonValue pages = root.value(QLatin1String("pages"));
    if (!pages.isArray() || pages.toArray().isEmpty())
        throw Fault(QStringLiteral("falta a lista de paginas \"pages\""));
    int pageNumber = 0;
    for (const QJsonValue &pageValue : pages.toArray()) {
        ++pageNumber;
        if (!pageValue.isArray())
            throw Fault(
                QStringLiteral("pagina %1: deve ser uma lista de elementos").arg(pageNumber));
        TemplatePage page;
        int elementNumber = 0;
        for (const QJsonValue &elementValue : pageValue.toArray())
            page.elements.append(readElement(elementValue, where(pageNumber, ++elementNumber)));
        report.pages.append(page);
    }
    return report;
}

} // namespace

TemplateParser::Result TemplateParser::parse(const QByteArray &json, const QString &fileName)
{
    Result result;
    try {
        result.report = readTemplate(json);
    } catch (const Fault &fault) {
        result.error = QStringLiteral("Modelo de relatorio invalido \"%1\": %2")
                           .arg(fileName, QString::fromStdString(fault.what()));
    }
    return result;
}

TemplateParser::Result TemplateParser::parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.error = QStringLiteral("Modelo de relatorio \"%1\" nao pode ser lido: %2")
                           .arg(path, file.errorString());
        return result;
    }
    Result result = parse(file.readAll(), path);
    if (result.ok())
        result.report.sourceDir = QFileInfo(path).absolutePath();
    return result;
}
