-- A professional's specialities hold the whole name of a speciality: c_prof.esp_prof and
-- esp_prof2 grow to 25 characters, the size of espec_prof.especialidade, so a longer name
-- is no longer cut (or refused) when it is saved.
--
-- Only widens: a column that already holds 25 characters or more is left as it is, and
-- each column keeps its kind (CHAR or VARCHAR), character set, collation, nullability and
-- default. The values stored stay as they are. Safe to run again: then it does nothing.

SET @speciality_column := (SELECT CONCAT('ALTER TABLE c_prof MODIFY esp_prof ',
        IF(DATA_TYPE = 'char', 'CHAR(25)', 'VARCHAR(25)'),
        IFNULL(CONCAT(' CHARACTER SET ', CHARACTER_SET_NAME), ''),
        IFNULL(CONCAT(' COLLATE ', COLLATION_NAME), ''),
        IF(IS_NULLABLE = 'NO', ' NOT NULL', ' NULL'),
        IFNULL(CONCAT(' DEFAULT ', COLUMN_DEFAULT), ''))
    FROM information_schema.columns
    WHERE table_schema = DATABASE() AND table_name = 'c_prof' AND column_name = 'esp_prof'
      AND character_maximum_length < 25);
SET @step := IFNULL(@speciality_column, 'DO 0');
PREPARE speciality_step FROM @step;
EXECUTE speciality_step;

SET @speciality_column := (SELECT CONCAT('ALTER TABLE c_prof MODIFY esp_prof2 ',
        IF(DATA_TYPE = 'char', 'CHAR(25)', 'VARCHAR(25)'),
        IFNULL(CONCAT(' CHARACTER SET ', CHARACTER_SET_NAME), ''),
        IFNULL(CONCAT(' COLLATE ', COLLATION_NAME), ''),
        IF(IS_NULLABLE = 'NO', ' NOT NULL', ' NULL'),
        IFNULL(CONCAT(' DEFAULT ', COLUMN_DEFAULT), ''))
    FROM information_schema.columns
    WHERE table_schema = DATABASE() AND table_name = 'c_prof' AND column_name = 'esp_prof2'
      AND character_maximum_length < 25);
SET @step := IFNULL(@speciality_column, 'DO 0');
PREPARE speciality_step FROM @step;
EXECUTE speciality_step;
DEALLOCATE PREPARE speciality_step;
