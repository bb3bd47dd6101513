-- Enlazures' data dictionary over a PostgreSQL database's declared foreign keys.
-- Run once in the database, as its owner:  psql -d DATABASE -f postgresql.sql
-- It creates schema pub with two read-only views: g_filec, one row per table, and g_filer, one
-- row per foreign key (cod_fil the referenced table, cod_fild the referencing one, join_fir
-- the join condition in key order). Tables of every schema but the system's are shown; a table
-- name found in two schemas shows twice. The reading role rdrUSER, when it exists, may read
-- them. Running it again replaces the views.

CREATE SCHEMA IF NOT EXISTS pub;

CREATE OR REPLACE VIEW pub.g_filec AS
SELECT c.relname::text AS cod_fil,
       n.nspname::text AS cod_bas,
       coalesce(obj_description(c.oid, 'pg_class'), 'Tabla ' || c.relname) AS desl_fil
FROM pg_catalog.pg_class c
JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
WHERE c.relkind IN ('r', 'p')
  AND NOT c.relispartition
  AND n.nspname NOT IN ('pg_catalog', 'information_schema')
  AND n.nspname NOT LIKE 'pg\_%'
ORDER BY c.relname, n.nspname;

-- A key declared on a partitioned table is copied to each partition (conparentid): only the
-- declared one counts.
CREATE OR REPLACE VIEW pub.g_filer AS
SELECT referenced.relname::text AS cod_fil,
       referencing.relname::text AS cod_fild,
       (SELECT string_agg(referenced.relname || '.' || ra.attname || ' = ' ||
                          referencing.relname || '.' || ca.attname, ' and ' ORDER BY k.position)
        FROM unnest(con.confkey, con.conkey) WITH ORDINALITY AS k(referenced_column,
                                                                  referencing_column, position)
        JOIN pg_catalog.pg_attribute ra
          ON ra.attrelid = con.confrelid AND ra.attnum = k.referenced_column
        JOIN pg_catalog.pg_attribute ca
          ON ca.attrelid = con.conrelid AND ca.attnum = k.referencing_column) AS join_fir
FROM pg_catalog.pg_constraint con
JOIN pg_catalog.pg_class referenced ON referenced.oid = con.confrelid
JOIN pg_catalog.pg_class referencing ON referencing.oid = con.conrelid
WHERE con.contype = 'f'
  AND con.conparentid = 0
ORDER BY referenced.relname, referencing.relname, con.conname;

DO $grant$
BEGIN
  IF EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'rdrUSER') THEN
    GRANT USAGE ON SCHEMA pub TO "rdrUSER";
    GRANT SELECT ON pub.g_filec, pub.g_filer TO "rdrUSER";
  END IF;
END
$grant$;
