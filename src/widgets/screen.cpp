#include "screen.h"

Screen::Screen(QWidget *parent) : QWidget(parent) {}

void Screen::enter() {}

void Screen::setLoggedInProfessional(std::optional<int> professional)
{
    (void)professional;
}

bool Screen::hasUnsavedChanges() const
{
    return false;
}

bool Screen::saveChanges()
{
    return true;
}
