/*
 * Checks what a name typed or pasted into the patients' nome_pac field leaves in the database
 * after saving. The text goes into each of four bound controls: an edit, a memo, a drop-down's
 * line edit and a grid cell editor. nameBox builds a fresh shown screen, binds the chosen control,
 * opens the patients on the second row and returns the focused widget that takes the text. enter
 * replaces that text by keystrokes or by pasting from the clipboard. save commits the grid editor,
 * then posts and applies updates inside Handler::run, so failures become scripted dialog texts.
 * stored reads the saved name as hex, so control characters compare exactly.
 */
#include "accessibility.h"
#include "clinicdata.h"
#include "dbcombobox.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbmemo.h"
#include "handler.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Which bound control receives the text; Grid means the editor the grid opens over its cell.
enum class Control
{
    Edit,
    Memo,
    DropDown,
    Grid
};

enum class Way
{
    Typed,
    Pasted
};

// The error text expected when a control character would reach nome_pac; cutAt50 is the notice
// expected for an over-long text.
const QString refusal =
    QStringLiteral("O campo Nome contem caracteres de controle; apague-os e digite de novo.");
const QString cutAt50 = QStringLiteral("Texto cortado em 50 caracteres (tamanho do campo).");

// Reads the patient that nameBox selects: the literal NULL for a null name, otherwise the
// uppercase hex of the stored bytes.
QString stored()
{
    return TestDatabase::scalar(
        QStringLiteral("select ifnull(hex(nome_pac),'NULL') from c_paciente where Id_paciente=2"));
}

// Encodes as UTF-8 before hex so expected values match the stored name's hex; for example, Ana
// gives 416E61.
QString hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

} // namespace

// Registered so the enums can serve as QTest data columns.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Way)

// What the field controls let through to the database when a text is typed or pasted:
// never a control character, never more than the column holds without a word.
class TestTypedText : public QObject
{
    Q_OBJECT
    std::unique_ptr<Tdm> dm;
    // Kept as a member so the screen outlives nameBox; cleanup destroys it before the dialogs and
    // the data module.
    std::unique_ptr<QWidget> screen;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Ana Souza's name in the chosen control, captioned "Nome:" (the grid's column "Nome"),
    // with the keyboard focus in the box that takes the text.
    QWidget *nameBox(Control control)
    {
        // Replacing screen deletes any earlier screen along with its controls.
        screen = std::make_unique<QWidget>();
        auto *caption = new QLabel(QStringLiteral("Nome:"), screen.get());
        auto *other = new QLineEdit(screen.get()); // somewhere for the focus to go
        other->setObjectName(QStringLiteral("outro"));
        other->move(0, 200);
        QWidget *box = nullptr;
        QWidget *typing = nullptr;
        switch (control) {
        case Control::Edit: {
            auto *edit = new DbEdit(screen.get());
            edit->setDataSource(dm->ds_pac);
            edit->setDataField(QStringLiteral("nome_pac"));
            box = typing = edit;
            break;
        }
        case Control::Memo: {
            auto *memo = new DbMemo(screen.get());
            memo->setDataSource(dm->ds_pac);
            memo->setDataField(QStringLiteral("nome_pac"));
            box = typing = memo;
            break;
        }
        case Control::DropDown: {
            auto *drop = new DbComboBox(screen.get());
            drop->addItems({QString(), QStringLiteral("Ana Souza")});
            drop->setDataSource(dm->ds_pac);
            drop->setDataField(QStringLiteral("nome_pac"));
            box = drop;
            // A drop-down takes text in its line edit, so that is the widget to type into.
            typing = drop->lineEdit();
            break;
        }
        case Control::Grid: {
            auto *grid = new DbGrid(screen.get());
            grid->setDataSource(dm->ds_pac);
            grid->addColumn(QStringLiteral("Id_paciente"), QStringLiteral("Id_paciente"));
            grid->addColumn(QStringLiteral("nome_pac"), QStringLiteral("Nome"));
            grid->resize(600, 150);
            box = grid;
            break;
        }
        }
        box->setObjectName(QStringLiteral("nome"));
        box->move(0, 20);
        Accessibility::setCaption(box, caption);
        screen->show();
        // Keystrokes need a shown, exposed window; a null return makes the caller's QVERIFY fail.
        if (!QTest::qWaitForWindowExposed(screen.get()))
            return nullptr;
        ClinicData::openPatients(*dm);
        dm->cds_pac->moveTo(1); // Ana Souza
        if (control == Control::Grid) {
            auto *grid = static_cast<DbGrid *>(box);
            // Row 1, column 1 is the Nome cell of the selected patient; edit opens a QLineEdit
            // editor in the viewport, and that editor takes the text.
            const QModelIndex cell = grid->model()->index(1, 1);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            typing = grid->viewport()->findChild<QLineEdit *>();
            if (!typing)
                return nullptr;
        }
        typing->setFocus();
        return typing;
    }

    static void selectAll(QWidget *typing)
    {
        // Ctrl+A selects everything, so the entered text replaces the current name.
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    }
    static void enter(QWidget *typing, Way way, const QString &text)
    {
        selectAll(typing);
        if (way == Way::Pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(typing, Qt::Key_V, Qt::ControlModifier);
            return;
        }
        // One key at a time, as a keyboard sends them; Qt sends what it does not print too.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // What a receptionist does next: the grid's Enter, then Salvar for every control.
    void save(Control control, QWidget *typing)
    {
        if (control == Control::Grid) {
            QTest::keyClick(typing, Qt::Key_Return);
            QCoreApplication::processEvents(); // the delegate commits from the event queue
        }
        // post is called only while in Edit, then applyUpdates writes to the database; any
        // exception becomes an error text in the scripted dialogs.
        Handler::run([this] {
            if (dm->cds_pac->isEditing())
                dm->cds_pac->post();
            dm->cds_pac->applyUpdates();
        });
    }

private slots:
    void init()
    {
        ClinicData::seed();
        dm = TestDatabase::makeDm();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The screen goes first, so its bound widgets are deleted while their data source still
        // exists.
        screen.reset();
        dialogs.reset();
        dm.reset();
    }

    void controlCharactersNeverReachTheDatabase_data()
    {
        QTest::addColumn<Control>("control");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept"); // empty: refused, the name stays as it was
        const QString nul = QStringLiteral("Ana") + QChar(0) + QStringLiteral("Paula");
        const QString escape = QStringLiteral("Ana\x1bPaula");
        const QString del = QStringLiteral("Ana\x7fPaula");
        const QString tab = QStringLiteral("Ana\tPaula");
        const QString lines = QStringLiteral("Ana\nPaula");
        const struct
        {
            const char *name;
            Control control;
        } controls[] = {{"edit", Control::Edit},
                        {"memo", Control::Memo},
                        {"drop-down", Control::DropDown},
                        {"grid cell", Control::Grid}};
        for (const auto &c : controls) {
            const auto row = [&](const char *what, Way way, const QString &text,
                                 const QString &kept) {
                QTest::addRow("%s, %s", c.name, what) << c.control << way << text << kept;
            };
            // Pasted control characters are refused whole and the old name stays; typed ones are
            // dropped key by key, so the remaining letters arrive joined.
            row("pasted NUL", Way::Pasted, nul, QString());
            row("pasted escape", Way::Pasted, escape, QString());
            row("pasted DEL", Way::Pasted, del, QString());
            row("typed NUL", Way::Typed, nul, QStringLiteral("AnaPaula"));
            row("typed escape", Way::Typed, escape, QStringLiteral("AnaPaula"));
            row("pasted letters", Way::Pasted, QStringLiteral("Ana Paula"),
                QStringLiteral("Ana Paula"));
            // Only the memo keeps tabs and line breaks; the other controls refuse them.
            const bool multiLine = c.control == Control::Memo;
            row("pasted tab", Way::Pasted, tab, multiLine ? tab : QString());
            row("pasted line break", Way::Pasted, lines, multiLine ? lines : QString());
        }
    }
    void controlCharactersNeverReachTheDatabase()
    {
        QFETCH(Control, control);
        QFETCH(Way, way);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QWidget *typing = nameBox(control);
        QVERIFY(typing);
        enter(typing, way, text);
        save(control, typing);
        if (kept.isEmpty()) {
            QCOMPARE(dialogs->texts(), QStringList{refusal});
            QCOMPARE(stored(), hex(QStringLiteral("Ana Souza")));
        } else {
            QCOMPARE(dialogs->texts(), QStringList());
            QCOMPARE(stored(), hex(kept));
        }
    }

    void aTextLongerThanTheFieldIsCutWithANotice_data()
    {
        QTest::addColumn<Control>("control");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("text");
        // Ten thousand pasted characters and a 55-character typed name both exceed the column;
        // only the first 50 may be stored.
        const QString pasted = QStringLiteral("0123456789").repeated(1000);
        const QString typed =
            QStringLiteral("Ana Paula de Souza Lima Oliveira Santos Pereira Cardoso");
        for (const auto &[name, control] :
             {std::pair{"edit", Control::Edit}, std::pair{"memo", Control::Memo},
              std::pair{"drop-down", Control::DropDown}, std::pair{"grid cell", Control::Grid}}) {
            QTest::addRow("%s, pasted 10000", name) << control << Way::Pasted << pasted;
            QTest::addRow("%s, typed 55", name) << control << Way::Typed << typed;
        }
    }
    void aTextLongerThanTheFieldIsCutWithANotice()
    {
        QFETCH(Control, control);
        QFETCH(Way, way);
        QFETCH(QString, text);
        QWidget *typing = nameBox(control);
        QVERIFY(typing);
        enter(typing, way, text);
        QVERIFY2(!dialogs->shown.isEmpty(), "the cut is told");
        for (const ScriptedDialogs::Shown &shown : dialogs->shown) {
            QCOMPARE(shown.text, cutAt50);
            QCOMPARE(shown.kind, ScriptedDialogs::Shown::Notice); // no box to close
        }
        // Typing goes on where it was (a drop-down holds the focus for its line edit).
        QVERIFY(QApplication::focusWidget() == typing ||
                QApplication::focusWidget() == typing->parentWidget());
        // The cut notices are cleared so the save is checked against its own dialogs alone.
        dialogs->clear();
        save(control, typing);
        QCOMPARE(dialogs->texts(), QStringList());
        // For example, the typed name keeps its first 50 of 55 characters.
        QCOMPARE(stored(), hex(text.left(50)));
    }
};

QTEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"
