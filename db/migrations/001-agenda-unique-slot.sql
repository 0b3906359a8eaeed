-- One slot per professional, day and time, kept by the database: the agenda index
-- agenda_prof_data_hora becomes UNIQUE.
--
-- Slots that share a professional, day and time are reduced to one first: the booked
-- one stays (the lowest id_agenda when several are booked), else the lowest id_agenda.
-- Every removed row is copied into agenda_duplicados, so no booking is lost for good.
--
-- Safe to run again: once the key is unique, every step does nothing. Run it while no
-- workstation is generating agenda; if one was, it stops with "Duplicate entry" and
-- running it again finishes.

SET @slot_key_unique := (SELECT COUNT(*) FROM information_schema.statistics
    WHERE table_schema = DATABASE() AND table_name = 'agenda'
      AND index_name = 'agenda_prof_data_hora' AND non_unique = 0);
SET @slot_key_plain := (SELECT COUNT(*) FROM information_schema.statistics
    WHERE table_schema = DATABASE() AND table_name = 'agenda'
      AND index_name = 'agenda_prof_data_hora' AND non_unique = 1);

-- A row goes when another of its slot is booked while it is free, or is in the same
-- state with a lower id.
SET @slot_extra := '(b.nome_pac_agenda IS NOT NULL AND a.nome_pac_agenda IS NULL
      OR (b.nome_pac_agenda IS NULL) = (a.nome_pac_agenda IS NULL) AND b.id_agenda < a.id_agenda)';
SET @slot_same := 'b.id_profissional = a.id_profissional AND b.data_agenda = a.data_agenda
      AND b.hora_agenda = a.hora_agenda AND b.id_agenda <> a.id_agenda';

SET @step := IF(@slot_key_unique > 0, 'DO 0',
    'CREATE TABLE IF NOT EXISTS agenda_duplicados LIKE agenda');
PREPARE slot_step FROM @step;
EXECUTE slot_step;

SET @step := IF(@slot_key_unique > 0, 'DO 0',
    CONCAT('REPLACE INTO agenda_duplicados SELECT a.* FROM agenda a WHERE EXISTS ',
           '(SELECT 1 FROM agenda b WHERE ', @slot_same, ' AND ', @slot_extra, ')'));
PREPARE slot_step FROM @step;
EXECUTE slot_step;

SET @step := IF(@slot_key_unique > 0, 'DO 0',
    CONCAT('DELETE a FROM agenda a JOIN agenda b ON ', @slot_same, ' WHERE ', @slot_extra));
PREPARE slot_step FROM @step;
EXECUTE slot_step;

SET @step := CASE
    WHEN @slot_key_unique > 0 THEN 'DO 0'
    WHEN @slot_key_plain > 0 THEN 'ALTER TABLE agenda DROP INDEX agenda_prof_data_hora,
        ADD UNIQUE KEY agenda_prof_data_hora (id_profissional, data_agenda, hora_agenda)'
    ELSE 'ALTER TABLE agenda
        ADD UNIQUE KEY agenda_prof_data_hora (id_profissional, data_agenda, hora_agenda)'
    END;
PREPARE slot_step FROM @step;
EXECUTE slot_step;
DEALLOCATE PREPARE slot_step;
