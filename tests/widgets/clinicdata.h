#pragma once

#include "testdatabase.h"

// A few rows of every registry, the same for each widget test.
namespace ClinicData {

inline void seed()
{
    TestDatabase::reset();
    TestDatabase::run(QStringLiteral(
        "insert into c_convenio (id_convenio, nome_convenio, tabela_convenio) values "
        "(1, 'Unimed', 10), (2, 'Bradesco Saude', 20), (3, 'Amil', 30);\n"
        "insert into c_paciente (Id_paciente, nome_pac, nascimento, convenio, cpf, "
        "cel_pac) values "
        "(1, 'Maria da Silva', '1950-03-04', 1, '111.111.111-11', '(31)98765-4321'),"
        "(2, 'Ana Souza', NULL, NULL, NULL, NULL),"
        "(3, 'Bruno Lima', '1980-12-01', 3, '333.333.333-33', NULL);\n"
        "insert into c_prof (id_prof, nome_prof, status_prof, tipo_prof, tel_cel_prof) values "
        "(1, 'Ana Prado', '1', '1', '31999990000'), (2, 'Carlos Melo', '1', '2', NULL),"
        "(3, 'Beatriz Reis', '1', '1', NULL);"));
}

// Every patient, by number.
inline void openPatients(Tdm &dm)
{
    dm.cds_pac->close();
    dm.sq_pac->close();
    dm.sq_pac->setSql(QStringLiteral("select * from c_paciente order by id_paciente"));
    dm.cds_pac->open();
}

} // namespace ClinicData
