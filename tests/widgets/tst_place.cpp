#include "place.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Every control placed by hand is found by its system name and read by its caption.
class TestPlace : public QObject
{
    Q_OBJECT

    template <typename Control> static QWidget *made(QWidget *parent)
    {
        return place<Control>(parent, "control", QStringLiteral("Salvar"), QRect(10, 20, 120, 30));
    }

private slots:
    void namesAndPlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");  // the text or title on screen
        QTest::addColumn<QString>("spoken"); // the accessible name it is given
        // A label is read by its text, which may change later: it keeps no fixed name.
        QTest::newRow("label") << "QLabel"
                               << "Salvar"
                               << "";
        QTest::newRow("button") << "QPushButton"
                                << "Salvar"
                                << "Salvar";
        QTest::newRow("group box") << "QGroupBox"
                                   << "Salvar"
                                   << "Salvar";
        QTest::newRow("edit") << "QLineEdit"
                              << ""
                              << "Salvar";
    }
    void namesAndPlaces()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, spoken);
        QWidget parent;
        QWidget *control = kind == QLatin1String("QLabel")        ? made<QLabel>(&parent)
                           : kind == QLatin1String("QPushButton") ? made<QPushButton>(&parent)
                           : kind == QLatin1String("QGroupBox")   ? made<QGroupBox>(&parent)
                                                                  : made<QLineEdit>(&parent);
        QCOMPARE(control->metaObject()->className(), kind);
        QCOMPARE(control->parentWidget(), &parent);
        QCOMPARE(control->objectName(), QStringLiteral("control"));
        QCOMPARE(control->accessibleName(), spoken);
        QCOMPARE(control->geometry(), QRect(10, 20, 120, 30));
        QString text;
        if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(control))
            text = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            text = box->title();
        else
            text = static_cast<QLineEdit *>(control)->text();
        QCOMPARE(text, shown);
    }

    // Placed at a point, a label is as large as its text.
    void aLabelAtAPointTakesItsTextsSize()
    {
        QWidget parent;
        auto *label =
            place<QLabel>(&parent, "Label1", QStringLiteral("Escolha a Camera"), QPoint(20, 493));
        QCOMPARE(label->pos(), QPoint(20, 493));
        QCOMPARE(label->size(), label->sizeHint());
    }
};

QTEST_MAIN(TestPlace)
#include "tst_place.moc"
