#pragma once

#include <QString>

// The printers chosen for each role; they last for one run.
extern QString imp_a4;
extern QString imp_etic;
extern QString imp_pulseira;
