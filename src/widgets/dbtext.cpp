#include "dbtext.h"

#include <QAccessibleWidget>

namespace {

// A field label's caption is its accessible name (Accessibility::setCaption), which would
// hide the value from screen readers: the value is offered as the accessible value, as the
// description when no other is set, and as the label's text.
class DbTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DbTextAccessible(DbText *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString given;
        switch (kind) {
        case QAccessible::Name:
            given = widget()->accessibleName();
            break;
        case QAccessible::Description:
            given = widget()->accessibleDescription();
            break;
        case QAccessible::Value:
            break;
        default:
            return QAccessibleWidget::text(kind);
        }
        return given.isEmpty() ? value() : given;
    }

    // The text of a read-only label.
    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return int(value().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    QString value() const { return static_cast<const DbText *>(widget())->text(); }
};

QAccessibleInterface *dbTextAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("DbText"))
        if (auto *label = qobject_cast<DbText *>(object))
            return new DbTextAccessible(label);
    return nullptr;
}

} // namespace

DbText::DbText(QWidget *parent) : QLabel(parent)
{
    static const bool accessible = (QAccessible::installFactory(dbTextAccessible), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText);
    connect(&m_link, &FieldLink::changed, this, [this] { setText(m_link.displayText()); });
}

void DbText::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DbText::setDataField(const QString &name)
{
    m_link.setDataField(name);
}
