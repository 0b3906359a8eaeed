#pragma once

#include <QWidget>
#include <optional>

// One full-window screen of the main window. Its objectName is its panel name ("pn_pac").
// The main window builds a screen the first time it brings it to the front, runs enter()
// each time a menu command or another screen's request brings it there, and asks the
// screens that exist about unsaved changes on the way out. A screen asks for another
// screen by a signal, never by reaching into it.
class Screen : public QWidget
{
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);

    // The entry steps, once the screen is in front: what it reads again or where the focus
    // goes. Bringing a screen to the front alone does neither.
    virtual void enter();

    // The professional whose login was accepted at this workstation; none before login.
    virtual void setLoggedInProfessional(std::optional<int> professional);

    // A row being edited or changes not yet saved (the registries).
    virtual bool hasUnsavedChanges() const;
    // Saves as the screen's own save button does; true when everything was stored.
    virtual bool saveChanges();
};
