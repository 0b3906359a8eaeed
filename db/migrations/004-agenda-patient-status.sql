-- A booking holds the patient's number besides the name, and a status; every booking,
-- cancellation, undo and status change leaves a row in agenda_historico.
--
-- agenda.id_paciente_agenda: the booked patient's c_paciente.Id_paciente (NULL on a free
--   slot and on an old booking whose name no single patient holds).
-- agenda.situacao_agenda: NULL booked, 'C' arrived, 'E' in attendance, 'A' attended,
--   'F' missed. A free slot and an old booking read as booked.
-- Indexes agenda_paciente_data (number, date) and agenda_nome_data (name, date): a
--   patient's next bookings are found without reading the agenda, the old ones by name.
--
-- Old bookings get the number of the one patient whose name is exactly theirs; a name
-- held by no patient or by several stays by name only (the program then matches it by
-- name). The filled and unmatched counts are the two selects at the end.
--
-- Only adds: safe to run again (then it adds nothing and fills only bookings written by
-- name alone since).

ALTER TABLE agenda
    ADD COLUMN IF NOT EXISTS id_paciente_agenda INT DEFAULT NULL AFTER id_profissional,
    ADD COLUMN IF NOT EXISTS situacao_agenda CHAR(1) DEFAULT NULL AFTER nome_proced_agenda;

ALTER TABLE agenda ADD INDEX IF NOT EXISTS agenda_paciente_data (id_paciente_agenda, data_agenda);
ALTER TABLE agenda ADD INDEX IF NOT EXISTS agenda_nome_data (nome_pac_agenda, data_agenda);

CREATE TABLE IF NOT EXISTS agenda_historico (
    id_historico INT NOT NULL AUTO_INCREMENT,
    quando_historico DATETIME NOT NULL,
    -- The logged-in professional (c_prof.id_prof) and the workstation's host name.
    id_usuario_historico INT DEFAULT NULL,
    estacao_historico VARCHAR(64) DEFAULT NULL,
    -- 'marcado', 'desmarcado', 'desfeito', the new status ('C', 'E', 'A', 'F') or 'B'
    -- (a status taken back: booked again).
    acao_historico VARCHAR(12) NOT NULL,
    id_agenda INT NOT NULL,
    data_agenda DATE DEFAULT NULL,
    hora_agenda TIME DEFAULT NULL,
    id_profissional INT DEFAULT NULL,
    id_paciente_agenda INT DEFAULT NULL,
    nome_pac_agenda VARCHAR(70) DEFAULT NULL,
    nome_proced_agenda VARCHAR(70) DEFAULT NULL,
    motivo_historico VARCHAR(200) DEFAULT NULL,
    PRIMARY KEY (id_historico),
    KEY agenda_historico_slot (id_agenda, quando_historico)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

UPDATE agenda a
    JOIN (SELECT nome_pac COLLATE utf8mb4_bin AS nome, MIN(Id_paciente) AS id
          FROM c_paciente WHERE nome_pac IS NOT NULL
          GROUP BY nome_pac COLLATE utf8mb4_bin HAVING COUNT(*) = 1) p
      ON a.nome_pac_agenda COLLATE utf8mb4_bin = p.nome
SET a.id_paciente_agenda = p.id
WHERE a.id_paciente_agenda IS NULL AND a.nome_pac_agenda IS NOT NULL;

SELECT COUNT(*) AS bookings_by_number FROM agenda
    WHERE nome_pac_agenda IS NOT NULL AND id_paciente_agenda IS NOT NULL;
SELECT COUNT(*) AS bookings_by_name_only FROM agenda
    WHERE nome_pac_agenda IS NOT NULL AND id_paciente_agenda IS NULL;
