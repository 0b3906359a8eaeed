-- The clinic database tolvana_qerm. The program creates no table: a clinic's
-- server is set up with this file, and running it again changes nothing.

CREATE TABLE IF NOT EXISTS `c_paciente` (
  `Id_paciente` INT NOT NULL AUTO_INCREMENT,
  `nome_pac` VARCHAR(50) DEFAULT NULL,
  `nome_social_pac` VARCHAR(50) DEFAULT NULL,
  `nascimento` DATE DEFAULT NULL,
  `convenio` INT DEFAULT NULL,
  `estado_civil` VARCHAR(20) DEFAULT NULL,
  `mae_pac` VARCHAR(50) DEFAULT NULL,
  `raca` VARCHAR(15) DEFAULT NULL,
  `naturalidade` VARCHAR(40) DEFAULT NULL,
  `uf_naturalidade` VARCHAR(2) DEFAULT NULL,
  `cpf` VARCHAR(14) DEFAULT NULL,
  `rg_pac` VARCHAR(20) DEFAULT NULL,
  `profissao` VARCHAR(30) DEFAULT NULL,
  `email_pac` VARCHAR(40) DEFAULT NULL,
  `cel_pac` VARCHAR(14) DEFAULT NULL,
  `tel_fixo_pac` VARCHAR(14) DEFAULT NULL,
  `indicacao` VARCHAR(30) DEFAULT NULL,
  `logradouro_pac` VARCHAR(30) DEFAULT NULL,
  `numero_pac` INT DEFAULT NULL,
  `complemento_pac` VARCHAR(20) DEFAULT NULL,
  `uf_pac` VARCHAR(2) DEFAULT NULL,
  `cidade_pac` VARCHAR(40) DEFAULT NULL,
  `bairro_pac` VARCHAR(30) DEFAULT NULL,
  `cep_pac` INT DEFAULT NULL,
  `foto_pac` LONGBLOB DEFAULT NULL,
  `dt_cad_pac` DATETIME DEFAULT NULL,
  `cns_pac` VARCHAR(20) DEFAULT NULL,
  -- The digits of the CPF, for the duplicate check of a new patient. Computed by the
  -- server and invisible: select * and inserts without a column list do not see it.
  `cpf_digitos` VARCHAR(14) GENERATED ALWAYS AS (regexp_replace(`cpf`, '[^0-9]', '')) VIRTUAL INVISIBLE,
  PRIMARY KEY (`Id_paciente`),
  -- The patient search names this index in its statement.
  KEY `nome_paciente` (`nome_pac`),
  KEY `cpf_digitos` (`cpf_digitos`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `c_convenio` (
  `id_convenio` INT NOT NULL AUTO_INCREMENT,
  `nome_convenio` VARCHAR(50) DEFAULT NULL,
  `tabela_convenio` INT DEFAULT NULL,
  PRIMARY KEY (`id_convenio`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `c_prof` (
  `id_prof` INT NOT NULL AUTO_INCREMENT,
  `nome_prof` VARCHAR(50) DEFAULT NULL,
  `senha_prof` VARCHAR(10) DEFAULT NULL,
  `profissao_prof` INT DEFAULT NULL,
  `conselho_prof` VARCHAR(6) DEFAULT NULL,
  `num_conselho_prof` INT DEFAULT NULL,
  `uf_conselho` VARCHAR(2) DEFAULT NULL,
  `cpf_prof` VARCHAR(14) DEFAULT NULL,
  `esp_prof` VARCHAR(25) DEFAULT NULL,
  `esp_prof2` VARCHAR(25) DEFAULT NULL,
  `id_empresa_prof` INT DEFAULT NULL,
  `id_relacionamento_prof` INT DEFAULT NULL,
  `mae_prof` VARCHAR(50) DEFAULT NULL,
  `rg_prof` VARCHAR(15) DEFAULT NULL,
  `tel_cel_prof` VARCHAR(14) DEFAULT NULL,
  `tel_fixo_prof` VARCHAR(14) DEFAULT NULL,
  `end_prof` VARCHAR(50) DEFAULT NULL,
  `num_end_prof` INT DEFAULT NULL,
  `compl_end_prof` VARCHAR(20) DEFAULT NULL,
  `cep_end_prof` VARCHAR(9) DEFAULT NULL,
  `bairro_end_prof` VARCHAR(30) DEFAULT NULL,
  `cidade_prof` VARCHAR(50) DEFAULT NULL,
  `foto_prof` LONGBLOB DEFAULT NULL,
  `email_prof` VARCHAR(70) DEFAULT NULL,
  `cns_prof` VARCHAR(255) DEFAULT NULL,
  `nasc_prof` DATE DEFAULT NULL,
  -- The registry never writes the login columns: a professional it creates
  -- starts inactive, attendance-only and without a password.
  `status_prof` VARCHAR(1) DEFAULT '0',
  `tipo_prof` VARCHAR(1) DEFAULT '2',
  PRIMARY KEY (`id_prof`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `c_profissao` (
  `id_profissao` INT NOT NULL AUTO_INCREMENT,
  `nome_profissao` VARCHAR(25) DEFAULT NULL,
  `nome_conselho` VARCHAR(10) DEFAULT NULL,
  PRIMARY KEY (`id_profissao`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `espec_prof` (
  `id_esp` INT NOT NULL AUTO_INCREMENT,
  `especialidade` VARCHAR(25) DEFAULT NULL,
  `subespecialidade` VARCHAR(30) DEFAULT NULL,
  `profissao_id` INT DEFAULT NULL,
  PRIMARY KEY (`id_esp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `proced_tab` (
  `Id_proced` INT NOT NULL AUTO_INCREMENT,
  `codigo_p` VARCHAR(15) DEFAULT NULL,
  `convenio_id` INT DEFAULT NULL,
  `nome_proced` VARCHAR(70) DEFAULT NULL,
  `valor_proced` DOUBLE DEFAULT NULL,
  `vl_p_inst` DOUBLE DEFAULT NULL,
  `vl_prof` DOUBLE DEFAULT NULL,
  `vl_prof_anest` DOUBLE DEFAULT NULL,
  `vl_equipamento_anest` DOUBLE DEFAULT NULL,
  `vl_protese` DOUBLE DEFAULT NULL,
  `compet_proced` DATE DEFAULT NULL,
  `detalhe_proced` VARCHAR(150) DEFAULT NULL,
  `orgao_proced` VARCHAR(10) DEFAULT NULL,
  `jejum_proced` VARCHAR(3) DEFAULT NULL,
  `acomp_proced` VARCHAR(3) DEFAULT NULL,
  PRIMARY KEY (`Id_proced`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `agenda` (
  `id_agenda` INT NOT NULL AUTO_INCREMENT,
  `data_agenda` DATE DEFAULT NULL,
  `hora_agenda` TIME DEFAULT NULL,
  `id_profissional` INT DEFAULT NULL,
  -- The booked patient's Id_paciente; NULL on a free slot and on an old booking kept
  -- by name only. Meaningful only while nome_pac_agenda is set.
  `id_paciente_agenda` INT DEFAULT NULL,
  -- A slot is free while nome_pac_agenda is NULL.
  `nome_pac_agenda` VARCHAR(70) DEFAULT NULL,
  `nome_proced_agenda` VARCHAR(70) DEFAULT NULL,
  -- NULL booked, 'C' arrived, 'E' in attendance, 'A' attended, 'F' missed.
  `situacao_agenda` CHAR(1) DEFAULT NULL,
  PRIMARY KEY (`id_agenda`),
  -- One slot per professional, day and time, whichever workstation (or server of
  -- a cluster) adds it; the slot insert skips the slots this key finds.
  -- An older database gets it from db/migrations/001-agenda-unique-slot.sql.
  UNIQUE KEY `agenda_prof_data_hora` (`id_profissional`, `data_agenda`, `hora_agenda`),
  -- A patient's bookings. The patient number, status, this key and agenda_historico
  -- reach an older database from db/migrations/004-agenda-patient-status.sql.
  KEY `agenda_paciente_data` (`id_paciente_agenda`, `data_agenda`),
  -- Old bookings kept by name only.
  KEY `agenda_nome_data` (`nome_pac_agenda`, `data_agenda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per booking, cancellation, undo and status change, written in the same
-- transaction as the change.
CREATE TABLE IF NOT EXISTS `agenda_historico` (
  `id_historico` INT NOT NULL AUTO_INCREMENT,
  `quando_historico` DATETIME NOT NULL,
  -- The logged-in professional (c_prof.id_prof) and the workstation's host name.
  `id_usuario_historico` INT DEFAULT NULL,
  `estacao_historico` VARCHAR(64) DEFAULT NULL,
  -- 'marcado', 'desmarcado', 'desfeito', the new status ('C', 'E', 'A', 'F') or 'B'
  -- (a status taken back: booked again).
  `acao_historico` VARCHAR(12) NOT NULL,
  `id_agenda` INT NOT NULL,
  `data_agenda` DATE DEFAULT NULL,
  `hora_agenda` TIME DEFAULT NULL,
  `id_profissional` INT DEFAULT NULL,
  `id_paciente_agenda` INT DEFAULT NULL,
  `nome_pac_agenda` VARCHAR(70) DEFAULT NULL,
  `nome_proced_agenda` VARCHAR(70) DEFAULT NULL,
  `motivo_historico` VARCHAR(200) DEFAULT NULL,
  PRIMARY KEY (`id_historico`),
  KEY `agenda_historico_slot` (`id_agenda`, `quando_historico`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
