-- The data dictionary's two tables as the tests create them, on every engine alike.
-- Columns are nullable so that the tests can store NULLs where the system reads text.
CREATE TABLE PUB.g_filec (
  cod_fil  VARCHAR(40),
  cod_bas  VARCHAR(8),
  desl_fil VARCHAR(60),
  desc_fil VARCHAR(20)
);
CREATE TABLE PUB.g_filer (
  cod_fil  VARCHAR(40),
  num_rel  INTEGER,
  cod_fild VARCHAR(40),
  join_fir TEXT
);
