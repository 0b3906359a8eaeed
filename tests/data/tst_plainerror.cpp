/*
 * Checks PlainError::of, which turns an exception into the text shown in the error box. Each row
 * names the exception to build (DataSetError, InputError, DatabaseError with a server error code,
 * or std::runtime_error) and the exact text expected. The program's own sentences pass unchanged,
 * with parenthesised asides removed, including nested asides and asides on a line of their own.
 * Known server codes map to fixed sentences, and an unrecognised library message becomes a generic
 * sentence.
 */
#include "databaseerror.h"
#include "inputerror.h"
#include "plainerror.h"

#include <QTest>
#include <stdexcept>

// The error box's words: the program's own sentences pass, technical asides go to the log,
// and a server's or library's English becomes a sentence for the staff.
class TestPlainError : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("kind"); // dataset, input, server or library
        QTest::addColumn<QString>("message");
        // The server error number; only server rows use it, and it is 0 elsewhere.
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QString>("shown");
        // The own-sentence row below with its parenthesised aside cut out.
        const QString mayBeStored =
            "Conexao com o banco de dados perdida; a operacao pode nao ter sido gravada";
        // A data set's refusal is shown as worded, prefixed by the data set's name and a colon.
        QTest::newRow("the list's refusal as worded")
            << "dataset"
            << "Must apply updates before refreshing data" << 0u
            << "cds_pac: Must apply updates before refreshing data";
        QTest::newRow("typed value")
            << "input"
            << "'31/02/2000' nao e uma data valida" << 0u << "'31/02/2000' nao e uma data valida";
        QTest::newRow("own sentence") << "server"
                                      << "O banco de dados nao respondeu em 5 segundos" << 2013u
                                      << "O banco de dados nao respondeu em 5 segundos";
        QTest::newRow("own sentence, server's words aside")
            << "server"
            << "Conexao com o banco de dados perdida (Lost connection to server during query); "
               "a operacao pode nao ter sido gravada"
            << 2013u << mayBeStored;
        // With nested parentheses the aside runs to its matching close, so "(111)" goes with it.
        QTest::newRow("aside within an aside")
            << "server"
            << "Sem conexao com o banco de dados (Can't connect to server on "
               "'127.0.0.1' (111))"
            << 2006u << "Sem conexao com o banco de dados";
        // An aside after a blank line is dropped together with the line breaks before it.
        QTest::newRow("aside on a line of its own")
            << "library"
            << "Clique em Salvar para tentar outra vez.\n\n(Server has gone away)" << 0u
            << "Clique em Salvar para tentar outra vez.";
        // The server's English is replaced: 1146 gets a sentence that names the code and asks for
        // support.
        QTest::newRow("missing table")
            << "server"
            << "Table 'tolvana_qerm.c_paciente' doesn't exist" << 1146u
            << "O banco de dados nao esta como o programa espera (codigo 1146). Chame o suporte.";
        // 1062 maps to a fixed sentence with no code in it.
        QTest::newRow("duplicate") << "server"
                                   << "Duplicate entry '1' for key 'PRIMARY'" << 1062u
                                   << "Ja existe um cadastro com esse valor.";
        // The same code 2006 as the nested-aside row, but with no own sentence, gives the
        // connection sentence with advice.
        QTest::newRow("lost") << "server"
                              << "Server has gone away" << 2006u
                              << "Sem conexao com o banco de dados. Verifique a rede e tente de "
                                 "novo.";
        // Any other server code gets the generic refusal naming the code.
        QTest::newRow("other refusal") << "server"
                                       << "Check constraint 'x' is violated" << 4025u
                                       << "O banco de dados recusou a operacao (codigo 4025).";
        // An unrecognised library message becomes the generic sentence.
        QTest::newRow("library") << "library"
                                 << "std::bad_alloc" << 0u
                                 << "A operacao nao foi concluida por um erro inesperado.";
        // This library message is shown as worded, like the data set's refusal.
        QTest::newRow("a list's refusal as worded")
            << "library"
            << "List index out of bounds (-1)" << 0u << "List index out of bounds (-1)";
        QTest::newRow("library, own sentence")
            << "library"
            << "A foto nao cabe no cadastro do profissional; use uma imagem menor." << 0u
            << "A foto nao cabe no cadastro do profissional; use uma imagem menor.";
    }
    void errorBoxText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(unsigned, code);
        QFETCH(QString, shown);
        QString text;
        // The kind string picks the exception; anything other than dataset, input or server
        // becomes std::runtime_error, which is how the library rows are built.
        if (kind == "dataset")
            text = PlainError::of(DataSetError("cds_pac", message));
        else if (kind == "input")
            text = PlainError::of(InputError(message));
        else if (kind == "server")
            text = PlainError::of(DatabaseError("EMySqlException", "my_tolvana", message, code));
        else
            text = PlainError::of(std::runtime_error(message.toStdString()));
        QCOMPARE(text, shown);
    }
};

QTEST_GUILESS_MAIN(TestPlainError)
#include "tst_plainerror.moc"
