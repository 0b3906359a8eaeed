#include "dbnavigator.h"

#include "clientdataset.h"
#include "dialogs.h"
#include "handler.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Face
{
    const char *objectName;
    const char *symbol;
    const char *name; // what a screen reader says
};

const Face faces[DbNavigator::ButtonCount] = {
    {"nbFirst", "|<", "Primeiro"},      {"nbPrior", "<", "Anterior"},
    {"nbNext", ">", "Proximo"},         {"nbLast", ">|", "Ultimo"},
    {"nbInsert", "+", "Inserir"},       {"nbDelete", "-", "Excluir"},
    {"nbEdit", "\u25b2", "Editar"},     {"nbPost", "\u2713", "Gravar"},
    {"nbCancel", "\u2717", "Cancelar"}, {"nbRefresh", "\u21bb", "Atualizar"},
};

} // namespace

DbNavigator::DbNavigator(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Navegador"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(faces[i].objectName));
        button->setText(QString::fromUtf8(faces[i].symbol));
        button->setToolTip(QLatin1String(faces[i].name));
        button->setAccessibleName(QLatin1String(faces[i].name));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
        layout->addWidget(button);
        m_buttons[i] = button;
    }
    connect(&m_link, &DataLink::reset, this, &DbNavigator::updateButtons);
    connect(&m_link, &DataLink::currentChanged, this, &DbNavigator::updateButtons);
    connect(&m_link, &DataLink::stateChanged, this, &DbNavigator::updateButtons);
    updateButtons();
}

void DbNavigator::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbNavigator::updateButtons()
{
    const ClientDataSet *ds = m_link.dataSet();
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool up = active && ds->recNo() > 0;
    const bool down = active && ds->recNo() >= 0 && ds->recNo() < ds->recordCount() - 1;
    const bool enabled[ButtonCount] = {
        up,
        up,
        down,
        down,
        active,
        active && !ds->isEmpty(),
        active && !editing,
        editing,
        editing,
        active && !editing,
    };
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(enabled[i]);
}

void DbNavigator::press(Button which)
{
    ClientDataSet *ds = m_link.dataSet();
    if (!ds)
        return;
    if (which == Delete &&
        Dialogs::current().ask(QStringLiteral("Delete record?"), Dialogs::Buttons::OkCancel) !=
            Dialogs::Answer::Ok)
        return;
    Handler::run([this, which] { act(which); });
}

void DbNavigator::act(Button which)
{
    ClientDataSet *ds = m_link.dataSet();
    switch (which) {
    case First:
        ds->first();
        break;
    case Prior:
        ds->prior();
        break;
    case Next:
        ds->next();
        break;
    case Last:
        ds->last();
        break;
    case Insert:
        ds->append();
        break;
    case Delete:
        ds->deleteRecord();
        break;
    case Edit:
        ds->edit();
        break;
    case Post:
        ds->post();
        break;
    case Cancel:
        ds->cancel();
        break;
    case Refresh:
        ds->refresh();
        break;
    case ButtonCount:
        break;
    }
}
