#include "camerabackend.h"
#include "programmodule.h"
#include "updatenetwork.h"

#include <QTest>

// The program's modules are found beside the program (here, where the build put them), and
// a module or an entry that is not there gives no function and a reason.
class TestProgramModule : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("reason");
        QTest::newRow("camera") << QStringLiteral("tolvana-camera.so")
                                << QByteArray(cameraBackendEntry) << true << QString();
        QTest::newRow("network") << QString::fromLatin1(updateNetworkModule)
                                 << QByteArray(updateNetworkEntry) << true << QString();
        QTest::newRow("no such module")
            << QStringLiteral("tolvana-nenhum.so") << QByteArray("tolvana_nenhum") << false
            << QStringLiteral("tolvana-nenhum.so nao encontrado");
        QTest::newRow("no such entry")
            << QString::fromLatin1(updateNetworkModule) << QByteArray("tolvana_nenhum") << false
            << QStringLiteral("tolvana_nenhum");
    }
    void resolve()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, entry);
        QFETCH(bool, found);
        QFETCH(QString, reason);
        QString error;
        const QFunctionPointer first = ProgramModule::resolve(module, entry.constData(), &error);
        QCOMPARE(first != nullptr, found);
        QVERIFY2(reason.isEmpty() ? error.isEmpty() : error.contains(reason), qPrintable(error));
        // Asked again, the same answer without loading anything anew.
        QString again;
        QVERIFY(ProgramModule::resolve(module, entry.constData(), &again) == first);
        QCOMPARE(again, error);
    }
};

QTEST_MAIN(TestProgramModule)
#include "tst_programmodule.moc"
