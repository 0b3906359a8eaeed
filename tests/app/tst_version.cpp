#include "elfnotes.h"
#include "version.h"
#include "versionrecord/versionnote.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <elf.h>
#include <type_traits>

using Ehdr = std::conditional_t<sizeof(void *) == 8, Elf64_Ehdr, Elf32_Ehdr>;

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    void versionTextOfFile_data();
    void versionTextOfFile();
    void pegaversaoReadsTheRunningExecutable();
    void recordCarriesProductVersionAndNames();

private:
    QString writeFile(const QString &name, const QByteArray &contents);

    QTemporaryDir m_dir;
};

static QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename T> static QByteArray patched(QByteArray bytes, qsizetype offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
}

QString TestVersion::writeFile(const QString &name, const QByteArray &contents)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

void TestVersion::versionTextOfFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QByteArray withRecord = fileContents(VERSION_HELPER_PROJECT);
    QVERIFY(!withRecord.isEmpty());
    // Where the record's note starts: its name is preceded by namesz, descsz and type.
    const qsizetype owner = withRecord.indexOf(QByteArray("Tolvana", 8));
    QVERIFY(owner > 12);
    const qsizetype note = owner - 12;

    QTest::newRow("record of the project version") << VERSION_HELPER_PROJECT << "20.12.21.1";
    QTest::newRow("parts up to 65535 print unsigned") << VERSION_HELPER_MAX << "65535.0.65535.7";
    QTest::newRow("no record gives empty text") << VERSION_HELPER_NONE << "";
    QTest::newRow("missing file gives empty text") << m_dir.filePath("missing") << "";
    QTest::newRow("empty file") << writeFile("empty", {}) << "";
    QTest::newRow("not an ELF file") << writeFile("text", "just some text\n") << "";
    QTest::newRow("truncated inside the ELF header")
        << writeFile("cut-header", withRecord.left(20)) << "";
    QTest::newRow("truncated inside the program headers")
        << writeFile("cut-phdrs", withRecord.left(100)) << "";
    QTest::newRow("truncated inside the record")
        << writeFile("cut-record", withRecord.left(owner + 12)) << "";
    QTest::newRow("descriptor size beyond its section")
        << writeFile("big-descsz", patched(withRecord, note + 4, quint32(0x7ffffff0))) << "";
    QTest::newRow("name size beyond its section")
        << writeFile("big-namesz", patched(withRecord, note, quint32(0xfffffff0))) << "";
    QTest::newRow("record of another type is not the version")
        << writeFile("other-type", patched(withRecord, note + 8, quint32(versionnote::type + 1)))
        << "";
    QTest::newRow("broken section headers fall back to the note segments")
        << writeFile("bad-shoff", patched(withRecord, offsetof(Ehdr, e_shoff),
                                          decltype(Ehdr::e_shoff)(0x7ffffff0)))
        << "20.12.21.1";
}

void TestVersion::versionTextOfFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(versionTextOf(path), expected);
}

void TestVersion::pegaversaoReadsTheRunningExecutable()
{
    // This test program carries a record of its own, unlike any compiled-in constant.
    QCOMPARE(pegaversao(), QStringLiteral("3.4.5.6"));
}

void TestVersion::recordCarriesProductVersionAndNames()
{
    const auto desc =
        findElfNote(VERSION_HELPER_PROJECT, versionnote::ownerName, versionnote::type);
    QVERIFY(desc);
    quint32 words[4];
    QVERIFY(desc->size() > qsizetype(sizeof(words)));
    std::memcpy(words, desc->constData(), sizeof(words));
    QCOMPARE(words[2], words[0]);
    QCOMPARE(words[3], words[1]);
    QCOMPARE(desc->mid(sizeof(words)), QByteArray("tolvana_windows\0tolvana_windows\0", 32));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
