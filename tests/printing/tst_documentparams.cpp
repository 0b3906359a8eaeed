#include "documentparams.h"

#include <QLocale>
#include <QTest>

using Params = ParamList;

static QVariantMap demoPatient()
{
    return {
        {"Id_paciente", 123},
        {"nome_pac", "Maria José dos Santos"},
        {"nascimento", QDate(1938, 6, 28)},
        {"cpf", "669.087.659-46"},
        {"tel_fixo_pac", "(31)3795-4735"},
        {"cel_pac", "(31)95681-4401"},
        {"logradouro_pac", "Rua Itaú"},
        {"numero_pac", 388},
        {"complemento_pac", QVariant()},
        {"bairro_pac", "Alvorada"},
        {"cidade_pac", "Contagem"},
        {"uf_pac", "MG"},
        {"mae_pac", "Bruna Sant'Ana"},
        {"cep_pac", 32108312},
        {"convenio", 6},
        {"conv", "Saude Total"},
        {"cns_pac", "715968771743593"},
    };
}

class TestDocumentParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paramsInOrder_data();
    void paramsInOrder();
    void addressKeepsBothSeparators_data();
    void addressKeepsBothSeparators();
    void postalCodeIsTheIntegersDigits();
};

void TestDocumentParams::initTestCase()
{
    QVERIFY2(QLocale().name() == QLatin1String("pt_BR"),
             "birth dates follow the workstation's format: run with LANG=pt_BR.UTF-8");
}

void TestDocumentParams::paramsInOrder_data()
{
    QTest::addColumn<int>("document");
    QTest::addColumn<QVariantMap>("patient");
    QTest::addColumn<Params>("expected");

    const QVariantMap demo = demoPatient();
    const QVariantMap none;

    QTest::newRow("record sheet") << int(Document::Prontuario) << demo
                                  << Params{{"npront", "123"},
                                            {"barra", "123"},
                                            {"nomepac", "Maria José dos Santos"},
                                            {"dn", "28/06/1938"},
                                            {"cpf", "669.087.659-46"},
                                            {"fixo", "(31)3795-4735"},
                                            {"celular", "(31)95681-4401"},
                                            {"endereco", "Rua Itaú - 388 - "},
                                            {"bairro", "Alvorada"},
                                            {"cidade", "Contagem"},
                                            {"uf", "MG"},
                                            {"maenome", "Bruna Sant'Ana"},
                                            {"cep", "32108312"},
                                            {"convenio", "Saude Total"},
                                            {"cartaosus", "715968771743593"}};
    QTest::newRow("envelope") << int(Document::Etiqueta) << demo
                              << Params{{"npront", "123"},
                                        {"barra", "123"},
                                        {"nomepac", "Maria José dos Santos"},
                                        {"dn", "28/06/1938"},
                                        {"cpf", "669.087.659-46"},
                                        {"maenome", "Bruna Sant'Ana"},
                                        {"cartaosus", "715968771743593"}};
    QTest::newRow("companion") << int(Document::Acompanhante) << demo
                               << Params{{"barra", "123"},
                                         {"nomepac", "Maria José dos Santos"},
                                         {"data", "07-03-2026"}};
    QTest::newRow("wristband") << int(Document::Pulseira) << demo
                               << Params{{"pront", "123"},
                                         {"barra", "123"},
                                         {"nomepac", "Maria José dos Santos"},
                                         {"dnpac", "28/06/1938"},
                                         {"hoje", "07-03-2026"}};
    QTest::newRow("orientations") << int(Document::OriCatarata) << demo
                                  << Params{{"nomepac", "Maria José dos Santos"},
                                            {"data", "07-03-2026"}};
    QTest::newRow("consent term") << int(Document::TcleCatarata) << demo
                                  << Params{{"nomepac", "Maria José dos Santos"},
                                            {"cpfpac", "669.087.659-46"},
                                            {"data", "Contagem(MG) ____/_____/_____"}};

    // No current patient: every value empty, the dates and the place line still printed.
    QTest::newRow("record sheet, no patient")
        << int(Document::Prontuario) << none
        << Params{{"npront", ""}, {"barra", ""},    {"nomepac", ""},  {"dn", ""},
                  {"cpf", ""},    {"fixo", ""},     {"celular", ""},  {"endereco", " -  - "},
                  {"bairro", ""}, {"cidade", ""},   {"uf", ""},       {"maenome", ""},
                  {"cep", ""},    {"convenio", ""}, {"cartaosus", ""}};
    QTest::newRow("wristband, no patient") << int(Document::Pulseira) << none
                                           << Params{{"pront", ""},
                                                     {"barra", ""},
                                                     {"nomepac", ""},
                                                     {"dnpac", ""},
                                                     {"hoje", "07-03-2026"}};
    QTest::newRow("consent term, no patient")
        << int(Document::TcleCatarata) << none
        << Params{{"nomepac", ""}, {"cpfpac", ""}, {"data", "Contagem(MG) ____/_____/_____"}};
}

void TestDocumentParams::paramsInOrder()
{
    QFETCH(int, document);
    QFETCH(QVariantMap, patient);
    QFETCH(Params, expected);
    QCOMPARE(documentParams(Document(document), patient, QDate(2026, 3, 7)), expected);
}

void TestDocumentParams::addressKeepsBothSeparators_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("complement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all parts") << QVariant(38) << QVariant("Casa 2")
                               << "Rua Ouro Preto - 38 - Casa 2";
    QTest::newRow("no complement") << QVariant(38) << QVariant() << "Rua Ouro Preto - 38 - ";
    QTest::newRow("no number, no complement") << QVariant() << QVariant() << "Rua Ouro Preto -  - ";
}

void TestDocumentParams::addressKeepsBothSeparators()
{
    QFETCH(QVariant, number);
    QFETCH(QVariant, complement);
    QFETCH(QString, expected);
    const QVariantMap patient{{"logradouro_pac", "Rua Ouro Preto"},
                              {"numero_pac", number},
                              {"complemento_pac", complement}};
    const ParamList params = documentParams(Document::Prontuario, patient, QDate(2026, 3, 7));
    QCOMPARE(params.at(7).first, QStringLiteral("endereco"));
    QCOMPARE(params.at(7).second, expected);
}

void TestDocumentParams::postalCodeIsTheIntegersDigits()
{
    // A postal code that begins with zero comes back from the integer column without it.
    const QVariantMap patient{{"cep_pac", 1310100}};
    const ParamList params = documentParams(Document::Prontuario, patient, QDate(2026, 3, 7));
    QCOMPARE(params.at(12), (QPair<QString, QString>("cep", "1310100")));
}

QTEST_GUILESS_MAIN(TestDocumentParams)
#include "tst_documentparams.moc"
