#include "dialogs.h"

#include "accessibility.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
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

// A box asking for a line of text or one item of a list: the caption, the control, OK and
// Cancelar, named like the message boxes' buttons.
class InputBox
{
public:
    InputBox(const QString &title, const QString &text, const char *name)
        : m_dialog(parentWindow)
    {
        m_dialog.setObjectName(QLatin1String(name));
        m_dialog.setWindowTitle(title);
        m_layout = new QVBoxLayout(&m_dialog);
        m_caption = new QLabel(text, &m_dialog);
        m_caption->setObjectName(QStringLiteral("lb_pergunta"));
        m_caption->setWordWrap(true);
        m_layout->addWidget(m_caption);
    }
    template <typename Control> Control *add(const char *name)
    {
        auto *control = new Control(&m_dialog);
        control->setObjectName(QLatin1String(name));
        control->setAccessibleName(m_caption->text());
        m_caption->setBuddy(control);
        m_layout->addWidget(control);
        return control;
    }
    void acceptOn(QListWidget *list)
    {
        QObject::connect(list, &QListWidget::itemActivated, &m_dialog, &QDialog::accept);
    }
    bool exec()
    {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             &m_dialog);
        const struct
        {
            QDialogButtonBox::StandardButton button;
            const char *name, *text;
        } named[] = {{QDialogButtonBox::Ok, "bt_ok", "OK"},
                     {QDialogButtonBox::Cancel, "bt_cancelar", "Cancelar"}};
        for (const auto &b : named) {
            QPushButton *button = buttons->button(b.button);
            button->setObjectName(QLatin1String(b.name));
            button->setText(QLatin1String(b.text));
            button->setAccessibleName(QLatin1String(b.text));
        }
        QObject::connect(buttons, &QDialogButtonBox::accepted, &m_dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &m_dialog, &QDialog::reject);
        m_layout->addWidget(buttons);
        m_dialog.resize(qMax(420, m_dialog.sizeHint().width()), m_dialog.sizeHint().height());
        Accessibility::exposeObjectNames(&m_dialog);
        return m_dialog.exec() == QDialog::Accepted;
    }

private:
    QDialog m_dialog;
    QVBoxLayout *m_layout;
    QLabel *m_caption;
};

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

    std::optional<QString> askText(const QString &text, const QString &initial,
                                   int maxLength) override
    {
        InputBox box(title(), text, "dlg_texto");
        auto *edit = box.add<QLineEdit>("ed_texto");
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        edit->setText(initial);
        if (!box.exec())
            return std::nullopt;
        return edit->text();
    }

    std::optional<int> choose(const QString &text, const QStringList &items) override
    {
        InputBox box(title(), text, "dlg_escolha");
        auto *list = box.add<QListWidget>("lst_escolha");
        list->addItems(items);
        list->setCurrentRow(0);
        box.acceptOn(list); // a double-click takes the item
        list->setMinimumHeight(qMin(12, int(items.size()) + 1) * 20);
        if (!box.exec() || list->currentRow() < 0)
            return std::nullopt;
        return list->currentRow();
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
