#include "templateparser.h"
#include "templatestore.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A valid one-page layout with one element, to be broken one fault at a time.
QByteArray
layout(const QByteArray &element,
       const QByteArray &paper = R"({"width": 10, "height": 5.5, "orientation": "landscape"})",
       const QByteArray &head = R"("format": "tolvana-report", "version": 1)")
{
    return "{" + head + ", \"paper\": " + paper + ", \"pages\": [[" + element + "]]}";
}

const QByteArray goodText =
    R"({"type": "text", "left": 1, "top": 2, "width": 3, "font": {"size": 10}, "text": "x"})";

} // namespace

class TestTemplateParser : public QObject
{
    Q_OBJECT
private slots:
    void builtInLayoutsLoad();
    void malformedLayoutIsNamed_data();
    void malformedLayoutIsNamed();
    void unreadableFileIsNamed();
};

void TestTemplateParser::builtInLayoutsLoad()
{
    for (const QString &name : TemplateStore::builtInNames()) {
        const TemplateParser::Result result = TemplateStore::loadBuiltIn(name);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.report.name, name);
        QVERIFY2(result.report.taken.isValid(), "a built-in copy carries the time it was taken");
    }
}

void TestTemplateParser::malformedLayoutIsNamed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fault");

    QTest::newRow("not JSON") << QByteArray("{\n  \"format\": \"tolvana-report\",\n  oops\n}")
                              << "linha 3, coluna 4: JSON invalido";
    QTest::newRow("not a layout") << layout(goodText, R"({"size": "A4"})", R"("version": 1)")
                                  << "nao e um modelo de relatorio";
    QTest::newRow("newer format version")
        << layout(goodText, R"({"size": "A4"})", R"("format": "tolvana-report", "version": 2)")
        << "versao 2 nao suportada (esta versao le a 1)";
    QTest::newRow("missing position")
        << layout(R"({"type": "text", "top": 2, "width": 3, "font": {"size": 10}, "text": "x"})")
        << "pagina 1, elemento 1: falta o numero \"left\"";
    QTest::newRow("unknown element") << layout(R"({"type": "chart", "left": 1, "top": 1})")
                                     << "pagina 1, elemento 1: \"type\" deve ser text ou memo";
    QTest::newRow("field not a parameter")
        << layout(R"({"type": "barcode", "left": 1, "top": 1, "field": "nomepac"})")
        << "o campo \"nomepac\" nao e da forma Param.<nome>";
    QTest::newRow("font without size")
        << layout(R"({"type": "text", "left": 1, "top": 2, "width": 3, "font": {}, "text": "x"})")
        << "fonte: falta o numero \"size\"";
    QTest::newRow("landscape paper taller than wide")
        << layout(goodText, R"({"width": 5.5, "height": 10, "orientation": "landscape"})")
        << "papel: a orientacao nao combina com largura 5.5 e altura 10";
    QTest::newRow("no pages") << QByteArray(R"({"format": "tolvana-report", "version": 1,
                                     "paper": {"size": "A4"}, "pages": []})")
                              << "falta a lista de paginas \"pages\"";
}

void TestTemplateParser::malformedLayoutIsNamed()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fault);
    const TemplateParser::Result result = TemplateParser::parse(json, "/modelos/etiqueta.json");
    QVERIFY(!result.ok());
    QVERIFY2(result.error.startsWith(
                 QLatin1String("Modelo de relatorio invalido \"/modelos/etiqueta.json\": ")),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(fault), qPrintable(result.error));
}

void TestTemplateParser::unreadableFileIsNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prontuario.json");
    const TemplateParser::Result result = TemplateParser::parseFile(path);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
}

QTEST_GUILESS_MAIN(TestTemplateParser)
#include "tst_templateparser.moc"
