#pragma once

#include "reporttemplate.h"

#include <QDate>
#include <QList>
#include <QString>

// The printed day sheet "Agenda do dia": an A4 page (lying down) or more per professional, a
// line per slot with time, patient, age, insurer, procedure and phone.
namespace DayListLayout {

inline constexpr char title[] = "Agenda do dia";

struct Line
{
    QString professional;
    QString time;    // "08:30"
    QString patient; // empty: a free slot
    int age = -1;
    QString insurer;
    QString procedure;
    QString phones;
    QString status;
};

// The lines of each professional on pages of their own, in the order given; a day without
// lines prints one page saying so.
ReportTemplate build(const QDate &day, const QList<Line> &lines);

// Lines that fit one page below the heading.
int linesPerPage();

} // namespace DayListLayout
