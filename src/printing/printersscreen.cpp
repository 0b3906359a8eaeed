#include "printersscreen.h"

#include "handler.h"
#include "place.h"
#include "printerdevice.h"
#include "printerroles.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <stdexcept>

namespace {

// The list box's lines are 13 pixels high whatever the font and style ask for.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 13);
    }
};

} // namespace

PrintersScreen::PrintersScreen(PrinterRoles &roles, QWidget *parent)
    : Screen(parent), m_roles(roles)
{
    setObjectName(QStringLiteral("pn_impressoras"));
    setAutoFillBackground(true);

    listarimpressoras = place<QPushButton>(
        this, "listarimpressoras", QStringLiteral("Listar impressoras"), QRect(82, 17, 138, 25));
    ListBoxlocal = place<QListWidget>(this, "ListBoxlocal", QStringLiteral("Impressoras"),
                                      QRect(24, 48, 252, 312));
    ListBoxlocal->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxlocal->setUniformItemSizes(true);
    ListBoxlocal->setItemDelegate(new FixedHeightDelegate(ListBoxlocal));
    bt_def_imp_a4 = place<QPushButton>(
        this, "bt_def_imp_a4", QStringLiteral("Define impressora de A4"), QRect(288, 48, 221, 25));
    bt_def_imp_etic = place<QPushButton>(
        this, "bt_def_imp_etic", QStringLiteral("Define impressora de Etiqueta de envelope"),
        QRect(288, 79, 221, 25));
    bt_def_imp_puls =
        place<QPushButton>(this, "bt_def_imp_puls", QStringLiteral("Define impressora de pulseira"),
                           QRect(288, 110, 221, 25));
    Label67 =
        place<QLabel>(this, "Label67", QStringLiteral("Impressoras definidas:"), QPoint(527, 29));
    Label67->resize(129, 13);
    lb_imp_a4 = place<QLabel>(this, "lb_imp_a4", QStringLiteral("."), QPoint(527, 53));
    lb_imp_etic = place<QLabel>(this, "lb_imp_etic", QStringLiteral("."), QPoint(527, 82));
    lb_imp_pulseira = place<QLabel>(this, "lb_imp_pulseira", QStringLiteral("."), QPoint(527, 117));

    Handler::on(listarimpressoras, &QPushButton::clicked, this,
                [this] { listarimpressorasClick(); });
    Handler::on(bt_def_imp_a4, &QPushButton::clicked, this, [this] { bt_def_imp_a4Click(); });
    for (QPushButton *labelButton : {bt_def_imp_etic, bt_def_imp_puls})
        Handler::on(labelButton, &QPushButton::clicked, this,
                    [this, labelButton] { bt_def_imp_eticClick(labelButton); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusChanged(now); });
}

void PrintersScreen::enter()
{
    listarimpressorasClick();
    refreshLabels();
}

void PrintersScreen::listarimpressorasClick()
{
    ListBoxlocal->clear();
    ListBoxlocal->addItems(PrinterDevice::shared().printers());
}

void PrintersScreen::bt_def_imp_a4Click()
{
    m_roles.imp_a4 = selectedLine();
    refreshLabels();
}

void PrintersScreen::bt_def_imp_eticClick(QObject *sender)
{
    const QString printer = selectedLine();
    if (sender == bt_def_imp_etic)
        m_roles.imp_etic = printer;
    else if (sender == bt_def_imp_puls)
        m_roles.imp_pulseira = printer;
    refreshLabels();
}

void PrintersScreen::refreshLabels()
{
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->adjustSize();
    };
    show(lb_imp_a4, m_roles.imp_a4);
    show(lb_imp_etic, m_roles.imp_etic);
    show(lb_imp_pulseira, m_roles.imp_pulseira);
}

QString PrintersScreen::selectedLine() const
{
    // The selected line, not the current one: a list box that takes the focus marks its
    // first line current without selecting it.
    const QList<QListWidgetItem *> selected = ListBoxlocal->selectedItems();
    if (selected.isEmpty())
        throw std::out_of_range("List index out of bounds (-1)");
    return selected.first()->text();
}

void PrintersScreen::focusChanged(QWidget *now)
{
    if (!now || now->window() != window())
        return;
    const auto inside = [this](const QWidget *widget) {
        return widget && (widget == this || isAncestorOf(widget));
    };
    const bool entering = inside(now) && !inside(m_lastFocus);
    m_lastFocus = now;
    if (entering)
        Handler::run([this] { listarimpressorasClick(); });
}
