#include "dialogs.h"

#include "accessibility.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

QPointer<QWidget> parentWindow;

QMessageBox::StandardButton standardButton(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok:
        return QMessageBox::Ok;
    case Dialogs::Answer::Yes:
        return QMessageBox::Yes;
    case Dialogs::Answer::No:
        return QMessageBox::No;
    case Dialogs::Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

// A box is only as wide as its text and buttons, and some window managers cut a title
// that does not fit short ("Tolv..."). A spacer as wide as the title and the title bar's
// icon and buttons keeps it whole.
void fitTitle(QMessageBox &box)
{
    // The title bar's font is the system's, often larger and bold: count it a fifth wider.
    constexpr int titleBarButtons = 110;
    const int titleWidth =
        box.fontMetrics().horizontalAdvance(box.windowTitle()) * 6 / 5 + titleBarButtons;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int wanted = std::min(titleWidth, 640);
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Our own button texts, without accents like every text of the program (Qt's translation
// says "Não"), and names that screen readers and acceptance checks can find.
int run(QMessageBox &box, const char *name)
{
    box.setObjectName(QLatin1String(name));
    const struct
    {
        QMessageBox::StandardButton button;
        const char *name, *text, *spoken;
    } buttons[] = {
        {QMessageBox::Ok, "bt_ok", "OK", "OK"},
        {QMessageBox::Yes, "bt_sim", "&Sim", "Sim"},
        {QMessageBox::No, "bt_nao", "&Nao", "Nao"},
        {QMessageBox::Cancel, "bt_cancelar", "Cancelar", "Cancelar"},
        {QMessageBox::Save, "bt_salvar", "&Salvar", "Salvar"},
        {QMessageBox::Discard, "bt_descartar", "&Descartar", "Descartar"},
    };
    for (const auto &b : buttons) {
        if (QAbstractButton *button = box.button(b.button)) {
            button->setObjectName(QLatin1String(b.name));
            button->setText(QLatin1String(b.text));
            button->setAccessibleName(QLatin1String(b.spoken));
        }
    }
    fitTitle(box);
    Accessibility::exposeObjectNames(&box);
    return box.exec();
}

class MessageBoxDialogs final : public Dialogs
{
public:
    void inform(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parentWindow);
        run(box, "dlg_mensagem");
    }

    void error(const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, parentWindow);
        run(box, "dlg_erro");
    }

    Answer ask(const QString &text, Buttons buttons, bool withIcon,
               std::optional<Answer> defaultAnswer) override
    {
        QMessageBox::StandardButtons standard;
        switch (buttons) {
        case Buttons::Ok:
            standard = QMessageBox::Ok;
            break;
        case Buttons::OkCancel:
            standard = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::YesCancel:
            standard = QMessageBox::Yes | QMessageBox::Cancel;
            break;
        case Buttons::YesNo:
            standard = QMessageBox::Yes | QMessageBox::No;
            break;
        }
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, title(), text,
                        standard, parentWindow);
        if (defaultAnswer)
            box.setDefaultButton(standardButton(*defaultAnswer));
        switch (run(box, "dlg_pergunta")) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

    SaveChoice askToSave(const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, title(), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        parentWindow);
        box.setDefaultButton(QMessageBox::Save);
        switch (run(box, "dlg_gravar")) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
        }
    }

    void notice(const QString &text, QWidget *near) override
    {
        if (near && near->isVisible())
            QToolTip::showText(near->mapToGlobal(QPoint(0, near->height())), text, near);
    }

private:
    static QString title()
    {
        return parentWindow ? parentWindow->windowTitle() : QStringLiteral("Tolvana");
    }
};

MessageBoxDialogs messageBoxes;
Dialogs *installed = nullptr;

} // namespace

Dialogs &Dialogs::current()
{
    return installed ? *installed : messageBoxes;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}

void Dialogs::setParentWindow(QWidget *window)
{
    parentWindow = window;
}
