-- Enlazures' data dictionary over a MariaDB server's declared foreign keys.
-- Run once, as an administrator:  mariadb < mariadb.sql
-- It creates database PUB with two read-only views: g_filec, one row per table, and g_filer,
-- one row per foreign key (cod_fil the referenced table, cod_fild the referencing one, join_fir
-- the join condition in key order). Tables of every database but the system's are shown; a
-- table name found in two databases shows twice. The views run with their creator's rights, so
-- a reader granted SELECT on PUB.* sees every table without rights on the tables themselves.
-- Running it again replaces the views.
--
-- Names are compared as written (nopad_bin), as on the other servers: letter case and
-- trailing spaces count.

CREATE DATABASE IF NOT EXISTS PUB CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW PUB.g_filec AS
SELECT CONVERT(t.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_nopad_bin AS cod_fil,
       CONVERT(t.TABLE_SCHEMA USING utf8mb4) COLLATE utf8mb4_nopad_bin AS cod_bas,
       CONVERT(COALESCE(NULLIF(t.TABLE_COMMENT, ''), CONCAT('Tabla ', t.TABLE_NAME))
               USING utf8mb4) COLLATE utf8mb4_nopad_bin AS desl_fil
FROM information_schema.TABLES t
WHERE t.TABLE_TYPE = 'BASE TABLE'
  AND t.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')
ORDER BY t.TABLE_NAME, t.TABLE_SCHEMA;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW PUB.g_filer AS
SELECT CONVERT(k.REFERENCED_TABLE_NAME USING utf8mb4) COLLATE utf8mb4_nopad_bin AS cod_fil,
       CONVERT(k.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_nopad_bin AS cod_fild,
       CONVERT(GROUP_CONCAT(CONCAT(k.REFERENCED_TABLE_NAME, '.', k.REFERENCED_COLUMN_NAME, ' = ',
                                   k.TABLE_NAME, '.', k.COLUMN_NAME)
                            ORDER BY k.ORDINAL_POSITION SEPARATOR ' and ')
               USING utf8mb4) COLLATE utf8mb4_nopad_bin AS join_fir
FROM information_schema.KEY_COLUMN_USAGE k
WHERE k.REFERENCED_TABLE_NAME IS NOT NULL
  AND k.TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')
GROUP BY k.REFERENCED_TABLE_SCHEMA, k.REFERENCED_TABLE_NAME, k.TABLE_SCHEMA, k.TABLE_NAME,
         k.CONSTRAINT_NAME
ORDER BY k.REFERENCED_TABLE_NAME, k.TABLE_NAME, k.CONSTRAINT_NAME;
