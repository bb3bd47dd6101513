-- Enlazures' data dictionary over an SQLite database's declared foreign keys.
-- Run once on the database file:  sqlite3 DATABASE < sqlite.sql
-- It creates two read-only views in the file: g_filec, one row per table, and g_filer, one row
-- per foreign key (cod_fil the referenced table, cod_fild the referencing one, join_fir the join
-- condition in key order). The viewer reaches them as PUB.g_filec and PUB.g_filer through the
-- SQLite ODBC driver with LoadExt=.../libenlazures_pubschema.so, which names the file's main
-- schema PUB. Running it again replaces the views.

DROP VIEW IF EXISTS g_filec;
CREATE VIEW g_filec AS
SELECT name AS cod_fil, 'PUB' AS cod_bas, 'Tabla ' || name AS desl_fil
FROM sqlite_master
WHERE type = 'table' AND name NOT LIKE 'sqlite\_%' ESCAPE '\'
ORDER BY name;

-- A key that names no referenced columns refers to the referenced table's primary key, in its
-- order; the referenced table is named as the table itself is, whatever letters the key used.
DROP VIEW IF EXISTS g_filer;
CREATE VIEW g_filer AS
WITH RECURSIVE
  key_column(referencing, id, seq, referenced, referenced_column, referencing_column) AS (
    SELECT m.name, f.id, f.seq,
           coalesce((SELECT t.name FROM sqlite_master t
                     WHERE t.type = 'table' AND t.name = f."table" COLLATE NOCASE),
                    f."table"),
           coalesce(f."to", (SELECT p.name FROM pragma_table_info(f."table") p
                             WHERE p.pk = f.seq + 1)),
           f."from"
    FROM sqlite_master m, pragma_foreign_key_list(m.name) f
    WHERE m.type = 'table'),
  joined(referencing, id, seq, referenced, condition) AS (
    SELECT referencing, id, seq, referenced,
           referenced || '.' || referenced_column || ' = ' || referencing || '.' ||
             referencing_column
    FROM key_column WHERE seq = 0
    UNION ALL
    SELECT j.referencing, j.id, k.seq, j.referenced,
           j.condition || ' and ' || k.referenced || '.' || k.referenced_column || ' = ' ||
             k.referencing || '.' || k.referencing_column
    FROM joined j
    JOIN key_column k ON k.referencing = j.referencing AND k.id = j.id AND k.seq = j.seq + 1)
SELECT referenced AS cod_fil, referencing AS cod_fild, condition AS join_fir
FROM joined j
WHERE NOT EXISTS (SELECT 1 FROM key_column k
                  WHERE k.referencing = j.referencing AND k.id = j.id AND k.seq = j.seq + 1)
ORDER BY referenced, referencing, id DESC;
