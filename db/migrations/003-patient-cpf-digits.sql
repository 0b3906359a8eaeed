-- The digits of a patient's CPF, whatever punctuation it was typed with, in an indexed
-- column c_paciente.cpf_digitos, so that a new patient whose CPF is already stored is found
-- at once.
--
-- The column is computed by the server from cpf (nothing to fill in, nothing to keep up to
-- date) and INVISIBLE: "select *" does not return it and an INSERT without a column list
-- does not expect it, so other programs reading the table see it as before. Safe to run
-- again: a column or index already there is left alone.

SET @cpf_column := (SELECT COUNT(*) FROM information_schema.columns
    WHERE table_schema = DATABASE() AND table_name = 'c_paciente'
      AND column_name = 'cpf_digitos');
SET @step := IF(@cpf_column > 0, 'DO 0',
    'ALTER TABLE c_paciente ADD COLUMN cpf_digitos VARCHAR(14)
        GENERATED ALWAYS AS (regexp_replace(cpf, ''[^0-9]'', '''')) VIRTUAL INVISIBLE');
PREPARE cpf_step FROM @step;
EXECUTE cpf_step;

SET @cpf_index := (SELECT COUNT(*) FROM information_schema.statistics
    WHERE table_schema = DATABASE() AND table_name = 'c_paciente'
      AND index_name = 'cpf_digitos');
SET @step := IF(@cpf_index > 0, 'DO 0',
    'ALTER TABLE c_paciente ADD KEY cpf_digitos (cpf_digitos)');
PREPARE cpf_step FROM @step;
EXECUTE cpf_step;
DEALLOCATE PREPARE cpf_step;
